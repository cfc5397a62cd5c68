// One item line of a transaction: an item with its quantity, cost or rate,
// amount, description, class, customer and sales tax code. The same class
// serves every transaction with item lines; its owner type (the owning
// transaction's object type) decides which values it takes and where its
// costs and descriptions come from (pellamor/transactions/LineOwners.h). A
// line whose item is an item group owns the member lines the group expands
// to, in its GroupLines.
//
// Lines are made only by a txnItemLines collection, which hands each one the
// owner type, the transaction's event sink and the header's sales tax code.
// A line tells its transaction through the sink when its amount changes
// (foEventAmountChange), when it is about to take a sales-tax item
// (foEventItemTaxCodeQuery: the transaction refuses by emptying the name),
// when a sales line takes an item that posts to an expense account
// (foEventWarning) and when stock runs short (foEventNoQuantity).
//
// A line is New until it is read from a response, then Clean; a setter on a
// line that is not New makes it Dirty, except that an add-only value is
// refused (0x800403EA) while the session's fwXML version is 2.0 or lower.
//
// The class's definitions stand in four files, one job each: the values,
// the item rules, the amounts and the tax codes in txnItemLine.cpp; the
// member lines of a group line in txnItemLineGroup.cpp, the only way the
// values and rules reach the members; the grid methods in
// txnItemLineGrid.cpp; and in txnItemLineForms.cpp the values a line's
// elements carry and the bodies it writes (four families, plain and group),
// a record table (txnItemLineTable; pellamor/base/RecordTable.h), with the
// reading and writing of a line and of its members.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pellamor/base/RecordPart.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/LineState.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Events.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class pmEventSink;
// The columns of an editing grid over item lines, one per value a line shows.
// Only the grid methods below take them, so they stand with the line.
enum foEnumFldTxn : int32_t {
  foFldTxnItem = 1,
  foFldTxnQuantity = 2,
  foFldTxnDescription = 3,
  foFldTxnCost = 4,
  foFldTxnServiceDate = 5,
  foFldTxnClass = 6,
  foFldTxnAmount = 7,
  foFldTxnTax = 8,
  foFldTxnMarkup = 9,
  foFldTxnCustomer = 10,
};

class DataExtensions;
class ItemInventory;
struct LineValues;
class pmItem;
class pmListObject;
class pmListObjectRef;
class txnItemLines;
class xmlBldr;

// The line's own event: a sales line asked for more of an inventory item
// than is on hand and not promised to sales orders.
class PELLAMOR_API txnItemLineEvents {
public:
  virtual void InsuficientQuantity(automation::Ref<ItemInventory>& InventoryItem) = 0;

protected:
  ~txnItemLineEvents() = default;
};

class PELLAMOR_API txnItemLine : public LibraryObject {
public:
  txnItemLine();
  ~txnItemLine() override;

  // ---- Public members ----

  // The tax code of a non-US edition; empty on a line made while the
  // session was a US edition.
  std::string TaxCode() const;
  // The line's custom-field values (owner "0"), made on first use; every
  // read points them at the owner's type. A response's values of another
  // owner are not kept: a line has no application fields.
  automation::Ref<DataExtensions> CustomFields();
  std::string LinkedTxnId() const { return linkedTxnId_; }
  void SetLinkedTxnId(const std::string& value);
  std::string LinkedTxnLineId() const { return linkedTxnLineId_; }
  void SetLinkedTxnLineId(const std::string& value);
  std::string Other1() const { return other1_; }
  void SetOther1(const std::string& value) { other1_ = value; }
  std::string Other2() const { return other2_; }
  void SetOther2(const std::string& value) { other2_ = value; }
  // Needs fwXML 2.0; only bills, credit-card charges and credits and vendor
  // credits take one; add-only.
  fwEnumBillableStatus BillableStatus() const;
  void SetBillableStatus(fwEnumBillableStatus value);
  std::string TxnLineId() const { return txnLineId_; }
  void SetUserData(const automation::Variant& value) { userData_ = value; }
  automation::Variant UserData() const { return userData_; }
  foEnumObjectState ObjectState() const noexcept { return state_.ObjectState(); }
  // The item the item reference names; Nothing when it names none.
  automation::Ref<pmItem> ItemObject() const;
  automation::Ref<pmErrors> Errors() const;
  // The group flag: set on an item-group line and on each of its members.
  bool IsGroup() const noexcept { return groupFlag_; }
  // A percentage only on purchase orders and sales other than sales orders.
  void SetCostIsPercent(bool value);
  bool CostIsPercent() const noexcept { return costIsPercent_; }
  // Refused on a subtotal line (0x800407D6); sets Cost to the amount for one
  // unit and recomputes.
  void SetAmount(automation::Currency value);
  automation::Currency Amount() const noexcept { return amount_; }
  void SetDescription(const std::string& value);
  std::string Description() const { return description_; }
  // On a group line every member takes its share of the group's quantity;
  // on any other line the stock is checked.
  void SetQuantity(automation::Currency value);
  automation::Currency Quantity() const noexcept { return quantity_; }
  void SetCost(automation::Currency value);
  automation::Currency Cost() const noexcept { return cost_; }
  // Not looked up.
  void SetClass(const std::string& fullName);
  std::string Class() const;
  // Purchase lines only; a name the company has no customer of is refused
  // (0x800407DC).
  void SetCustomer(const std::string& fullName);
  std::string Customer() const;
  // Takes the item and what comes with it, by the item's type and the
  // owner's kind (the item rules); a name that is no item raises 0x800407D1.
  void SetItem(const std::string& fullName);
  std::string Item() const;
  automation::Date ServiceDate() const noexcept { return serviceDate_; }
  void SetServiceDate(automation::Date value);
  automation::Currency ReceivedQuantity() const noexcept { return receivedQuantity_; }
  std::string SalesTaxCode() const;
  // Sales lines only; takes the code's taxability. A name the company has no
  // code of is refused (0x800407DF).
  void SetSalesTaxCode(const std::string& fullName);
  bool MarkupIsPercent() const noexcept { return markupIsPercent_; }
  void SetMarkupIsPercent(bool value);
  automation::Currency Markup() const noexcept { return markup_; }
  void SetMarkup(automation::Currency value);
  bool PrintItemsInGroup() const noexcept { return printItemsInGroup_; }
  automation::Ref<txnItemLines> GroupLines() const;
  // Whether the line bears sales tax: a sales line whose sales tax code is a
  // taxable one, wherever the code came from (a read, the header's code,
  // the setter).
  bool IsTaxable() const;
  automation::Currency Invoiced() const noexcept { return invoiced_; }
  void SetInvoiced(automation::Currency value);
  // A truth value typed as currency: -1 for a closed line, else 0.
  automation::Currency IsManuallyClosed() const;
  void SetIsManuallyClosed(automation::Currency value);
  // A member of a group: the group flag on a line whose item is no group.
  bool IsGroupMemberLine() const;
  // Whether a grid may edit that column of the line: nothing of a stored
  // line below fwXML 2.1, anything of a line without an item, else by the
  // item's type.
  bool FieldCanBeUpdated(foEnumFldTxn& iFld) const;
  // The column's text as a grid shows it; empty where the item's type shows
  // nothing.
  std::string FieldDisplayString(foEnumFldTxn& iFld) const;
  // Applies a column's edited text through the public setters, with their
  // rules and errors; False, and nothing changed, for the text the column
  // shows already. A percent sign that makes a cost a percentage is taken
  // off the caller's text.
  automation::Variant FieldUpdate(foEnumFldTxn& iFld, std::string& sData);

  automation::EventSource<txnItemLineEvents>& Events() noexcept { return events_; }

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of a line ----

  // The owning transaction's object type; the member lines and the custom
  // fields take it too.
  void SetOwnerType(int32_t value);
  int32_t OwnerType() const noexcept { return state_.OwnerType(); }
  void SetEventSink(const automation::Ref<pmEventSink>& value);
  // False also empties the member lines.
  void SetIsGroup(bool value);
  // Set while the line is built as a member of its group.
  void SetInGroupBuild(bool value) noexcept { inGroupBuild_ = value; }
  // A member's quantity for one unit of its group.
  void SetBaseQuantity(automation::Currency value) noexcept { baseQuantity_ = value; }
  // Quantity := BaseQuantity × GroupQuantity, without checks or events.
  void ScaleQuantity(automation::Currency GroupQuantity);
  // An amount the collection's totals computed: no check, no state, no event.
  void SetComputedAmount(automation::Currency value) noexcept { amount_ = value; }
  void SetObjectState(foEnumObjectState value) noexcept { state_.SetObjectState(value); }
  // Takes what the product computed for the line, as `answered` (the line
  // read at its position from its record's commit answer) holds it: its
  // TxnLineID, description (the item's when none was given), quantity, rate
  // or cost, markup and amount, each rounded as the product rounds it; a
  // group line also its print flag and its members, each member the line
  // holds taking the answered member of its item at its position
  // (txnItemLines::TakeAnsweredLines). Ends Clean, as a line read.
  void TakeAnswered(const txnItemLine& answered);
  // Whether `line`, read at this line's position from its record's commit
  // answer, answers this line: a line of the same item.
  bool IsAnsweredBy(const txnItemLine& line) const { return Item() == line.Item(); }
  // Keeps the transaction's header code, derives the line's code from it,
  // and hands it on to the member lines.
  void SetHeaderTaxCode(const automation::Ref<pmListObjectRef>& value);
  // The line's sales tax code from its item's and the header's: see the .cpp.
  void DeriveTaxCode();
  // Empties Errors; a line with an amount needs an item (0x800407E5). True
  // when Errors stays empty.
  bool Validate();
  // Whether the owner buys; 0x800403EB for an owner without a row.
  bool IsPurchaseOwner() const;
  // Whether the owner's lines take `value` (its row, LineOwners.h).
  bool OwnerTakes(bool LineValues::*value) const;
  // The item's type, or fwItemEmpty when the item reference names none.
  fwEnumItemType ItemTypeCode() const;
  // Commits the values of the line's custom fields under the transaction's
  // identifier and the line's; a line never asked for them holds none.
  // True when the commit reported failures.
  bool CommitCustomFields(const std::string& txnId);
  // The line's custom fields, null when they were never asked for.
  const automation::Ref<DataExtensions>& CustomFieldsIfMade() const noexcept { return customFields_; }
  // The amount from Cost, Quantity and Markup (or a group's members).
  void Recalculate();
  // The elements an owner's lines are read from (its row's), each with the
  // kind of line of the row's forms that writes it: the plain line's first,
  // then the group line's; the general family's for an owner without a row.
  // The request elements are named after them ("InvoiceLineAdd").
  static std::span<const record::LineElement, 2> ElementsRead(int32_t ownerType);
  // Reads a line element of a response or a save file. The children of the
  // owner's group element named as the owner's lines are its member lines,
  // read into GroupLines; the line ends Clean, without its item's rules, a
  // recomputation or a stock check.
  void ParseRet(const RowNode& element);
  // ParseRet of an element already found among the owner's `elements`, the
  // group line's when `groupElement`: its name is not looked at again.
  void ReadElement(const RowNode& element, std::span<const record::LineElement, 2> elements, bool groupElement);
  // An item line as its owner's lines row holds it: written in the body of
  // the owner's family and under the element of the form that its owner's
  // type and its group flag choose (the saved form, the modify request's or
  // the add request's). A new line written into a modify takes the TxnLineID
  // "-1" and keeps it.
  static const record::LineKind kLineKind;

private:
  // What the line's own refusals are raised from; the add-only refusal and
  // the library errors name the bare class.
  static constexpr std::string_view kRaiser = "Pellamor:txnItemLine";
  static constexpr std::string_view kClassName = "txnItemLine";

  // The add-only gate at the start of a setter.
  void CheckModifiable(bool addOnly);
  // A reference the line keeps, made on first use into `list`; one never
  // made names nothing, as the writers of the line's table take it.
  static pmListObjectRef& MadeReference(automation::Ref<pmListObjectRef>& held, foEnumListType list);
  static std::string NameIn(const automation::Ref<pmListObjectRef>& held);
  // A reference element that a read gave, kept as its texts until the
  // reference is first needed: the item and the tax code of a read line are
  // mostly asked for by name alone, and each reference is an object of its own.
  struct ReadReference {
    std::string listID;
    std::string fullName;
    bool given = false;
    // Takes the element's ListID and FullName, as a reference reads them.
    void Read(const RowNode& element);
  };
  // The reference held, made first from what a read gave when it was not.
  static automation::Ref<pmListObjectRef>& MadeFromRead(automation::Ref<pmListObjectRef>& held, ReadReference& read,
                                                        foEnumListType list);
  // The full name, without making the reference.
  static std::string NameIn(const automation::Ref<pmListObjectRef>& held, const ReadReference& read);
  automation::Ref<pmListObjectRef>& ItemReference() const { return MadeFromRead(item_, itemRead_, foListItems); }
  automation::Ref<pmListObjectRef>& SalesTaxCodeReference() const {
    return MadeFromRead(salesTaxCode_, salesTaxCodeRead_, foListSalesTaxCodes);
  }
  // The line, with the references a read left as texts made: the line's
  // table writes, copies and validates it through its members.
  static const txnItemLine& WithReadReferences(const automation::Object& line);
  // Refuses a setter unless the owner's lines take `value` (its row,
  // LineOwners.h); a line of no owner raises 0x800403EB.
  void RequireOwnerTaking(bool LineValues::*value) const;
  // Raises one event through the sink, whose handler may change param;
  // nothing without a sink.
  void Raise(foEnumEventTypes event, std::string& param);
  // The item rules of SetItem after the gate, by the item's type.
  void TakeGroup(pmItem& item, const automation::Ref<pmListObjectRef>& reference);
  void TakeItem(pmItem& item, const automation::Ref<pmListObjectRef>& reference);
  void TakeTaxItem(const std::string& description, automation::Currency rate,
                   const automation::Ref<pmListObjectRef>& reference);
  // Whether the transaction lets the line take a sales-tax item of that name.
  bool QueryTaxItem(std::string name);
  void CheckInventory();
  // The grid's edits of a cost and an amount (txnItemLineGrid.cpp).
  void UpdateCost(std::string& sData);
  void UpdateAmount(const std::string& sData);

  // ---- The line's forms (txnItemLineForms.cpp) ----

  // Whether the line writes its group form: a group line whose item is still a group.
  bool WritesAsGroup() const;
  // The kind that writes the line's form.
  const record::LineKind& FormKind() const;
  // The form's element in a body ("InvoiceLineGroupMod").
  std::string ElementName(record::LineBody body) const;

  // ---- The member lines of a group line (txnItemLineGroup.cpp) ----

  // Made on first use: most lines are no group's.
  txnItemLines& MemberLines() const;
  // Empties them, when there are any.
  void ClearMembers();
  // Each member takes its share of the group's new quantity.
  void ScaleMembers(automation::Currency groupQuantity);
  // The group's amount: the sum of its members as the totals compute it.
  automation::Currency MembersAmount();
  // A group line's part of TakeAnswered: the print flag and the members.
  void TakeAnsweredMembers(const txnItemLine& answered);
  // Hand the owner's type and the header's tax code on to the members.
  void SetMembersOwnerType(int32_t value);
  void SetMembersHeaderTaxCode(const automation::Ref<pmListObjectRef>& value);

  friend struct txnItemLineTable;

  LineState state_;
  std::string txnLineId_;
  std::string description_;
  std::string other1_;
  std::string other2_;
  std::string linkedTxnId_;
  std::string linkedTxnLineId_;
  automation::Currency quantity_ = automation::Currency::FromInteger(1);
  bool quantitySet_ = false;
  automation::Currency cost_;
  bool costIsPercent_ = false;
  automation::Currency amount_;
  automation::Currency markup_;
  bool markupIsPercent_ = false;
  automation::Date serviceDate_;
  automation::Currency receivedQuantity_;
  automation::Currency invoiced_;
  bool printItemsInGroup_ = false;
  bool isManuallyClosed_ = false;
  automation::Currency baseQuantity_;
  bool inGroupBuild_ = false;
  bool groupFlag_ = false;
  int32_t billableStatus_ = 0;  // a fwEnumBillableStatus
  mutable automation::Ref<pmListObjectRef> item_;
  automation::Ref<pmListObjectRef> class_;
  automation::Ref<pmListObjectRef> customer_;
  mutable automation::Ref<pmListObjectRef> salesTaxCode_;
  mutable ReadReference itemRead_;
  mutable ReadReference salesTaxCodeRead_;
  automation::Ref<pmListObjectRef> headerTaxCode_;
  automation::Ref<pmListObjectRef> taxCode_;
  mutable automation::Ref<txnItemLines> groupLines_;
  // The record the item's type was last read from, and that type: a record's
  // type is its class's, so it is read again only once the reference finds
  // another record (held, so that no other record takes its address).
  mutable automation::Ref<pmListObject> typedItem_;
  mutable fwEnumItemType typedItemType_ = fwItemEmpty;
  automation::Ref<DataExtensions> customFields_;
  automation::Variant userData_;
  automation::EventSource<txnItemLineEvents> events_;
};

}  // namespace pellamor
