// The item lines of one transaction, in order, or the member lines of one
// item-group line (its GroupLines). Positions from 1, no keys.
//
// Total is the heart of it: one pass over the lines, in their order, that
// recomputes the amounts that depend on the lines before them (percentage
// items, subtotals, groups, discounts, payments, sales-tax items and
// groups) and adds them up; TaxableTotal is what the last pass found
// taxable.
//
// New until it is read from a response, then Clean; Add makes a Clean one
// Dirty, and Remove and Clear refuse a collection that is not New while the
// session's fwXML version is 2.0 or lower (0x800403EA). A Clean collection
// reports Dirty while any of its lines is not Clean.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pellamor/base/RecordPart.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/HeldLines.h"
#include "pellamor/transactions/LineState.h"
#include "pellamor/transactions/txnItemLine.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class DataExtensions;
class pmEventSink;
class pmListObjectRef;
class xmlBldr;

// Add's arguments, in the interface's order.
#define PELLAMOR_ITEM_LINE_ADD(X)                                                                              \
  X(std::string, Item)                                                                                         \
  X(automation::Currency, Quantity) X(std::string, Description) X(std::string, Class) X(std::string, Customer) \
      X(automation::Date, ServiceDate) X(int16_t, BeforeIndex)
PELLAMOR_NAMED_ARGUMENTS(ItemLineAdd, PELLAMOR_ITEM_LINE_ADD);

class PELLAMOR_API txnItemLines : public LibraryObject {
public:
  txnItemLines();
  ~txnItemLines() override;

  // ---- Public members ----

  foEnumObjectState ObjectState() const;
  automation::Ref<pmErrors> Errors() const;
  // Recomputes the amounts that depend on other lines and returns the sum;
  // lines that hold what the product answered keep its amounts (see the .cpp).
  // While Add builds a line and while RemoveFrom removes all but the last
  // of its lines it returns the totals of its last pass instead: the owner's
  // handler, which reads Total on every amount event, then runs one pass
  // for each of them, at the event that ends it (see the .cpp).
  automation::Currency Total();
  automation::Currency TaxableTotal() const noexcept { return taxableTotal_; }
  // A new line through its setters, in this order, each only when given:
  // Class, Customer, Quantity, Item, ServiceDate, Description. A line that
  // a setter refuses is not inserted; one that fails validation neither,
  // and Add returns Nothing. At the end, or in front of the line at
  // position BeforeIndex. Every argument may be left out, as late-bound
  // callers may: Add({.Item = "Paper Ream", .Quantity = quantity}).
  automation::Ref<txnItemLine> Add(const ItemLineAdd& given = {});
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // By position from 1; any other index raises 9.
  automation::Ref<txnItemLine> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(lines_.Count()); }
  automation::Ref<automation::Object> NewEnum() const;
  void Clear();
  void Remove(const automation::Variant& vntIndexKey);

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of the collection ----

  // Lines made afterwards take these; lines already there keep their own.
  void SetOwnerType(int32_t value) noexcept { state_.SetOwnerType(value); }
  int32_t OwnerType() const noexcept { return state_.OwnerType(); }
  void SetEventSink(const automation::Ref<pmEventSink>& value);
  // Kept for new lines and handed to every line there is, in order.
  void SetHeaderTaxCode(const automation::Ref<pmListObjectRef>& value);
  // The collection holds the member lines of a group.
  void SetMemberCollection(bool value) noexcept { memberCollection_ = value; }
  // Set while a group line fills its members from the group item.
  void SetGroupBuild(bool value) noexcept { groupBuild_ = value; }
  // The gate of a change: see Remove and Clear.
  void MarkChanged(bool addOnly);
  // Removes the lines from that position (from 1) on, the first of them
  // first, each as Remove does it (its gate, its event): how an owner's
  // validation drops the blank lines at its end.
  void RemoveFrom(int32_t position);
  bool IsPurchaseOwner() const;
  // Appends a line read from its element when the element is one of the
  // owner's lines (txnItemLine::ElementsRead): a group line when it is the
  // group's element, and always in a group's member collection (member lines
  // carry the group flag). A group line or member read raises no events, so
  // it gets no sink. Another element is left, as a reader leaves an element
  // it does not know. The collection ends Clean; the line may wait in its
  // row (record::LineSet::ReadOrWait).
  void AddRead(const RowNode& element);
  // Empties the lines before a read, whatever the state and version: the
  // answer of a commit is read whatever the version allows clients.
  void ClearForRead() noexcept;
  // The lines as a client may hold them, in order, and their places kept
  // across the read of the record's commit answer, a group line's and its
  // members' too (HeldLines.h).
  std::vector<automation::Ref<txnItemLine>> HeldInOrder() const { return HeldLinesOf<txnItemLine>(lines_); }
  bool KeepHeld(const std::vector<automation::Ref<txnItemLine>>& held) {
    return KeepHeldLines(lines_, held,
                         [](txnItemLine& line, const txnItemLine& answered) { line.TakeAnswered(answered); });
  }
  // The member lines of a group line the client holds take those of the
  // group line read from the commit's answer (`answered`): the answered
  // lines, each held line kept in place of the answered one of its item at
  // its position (KeepHeld). The collection ends Clean, as one read.
  void TakeAnsweredLines(const txnItemLines& answered);
  // What the member lines of a group add up to: each member's amount is
  // its quantity times its cost (a member priced by a percentage takes that
  // share of the member before it, as a line does of the line before; a
  // subtotal's the sum before it), and the
  // group's the sum of them; a following percentage tax is computed on the
  // last member's amount when it is taxable, else on 0. While the group
  // line holds what the product answered (`groupAsAnswered`) and so do its
  // members (the collection Clean), each member keeps the amount the
  // product gave it and only the sums are formed.
  struct MemberSums {
    automation::Currency sum;
    automation::Currency taxable;
    std::optional<automation::Currency> taxBase;  // none without members
  };
  MemberSums SumMembers(bool groupAsAnswered);
  // The lines themselves, as their owner's lines row reaches them.
  record::LineSet& HeldLines() noexcept { return lines_; }
  // The line at an index from 0.
  txnItemLine& LineAt(size_t index) const { return static_cast<txnItemLine&>(lines_.At(index)); }
  // Every line's custom fields, in line order (null for a line whose values
  // were never asked for): what a commit holds while the answer it reads
  // replaces the lines with new ones. None when no line has values.
  std::vector<automation::Ref<DataExtensions>> CustomFieldsInOrder() const;
  // The values held for each position set on the line now there, by name:
  // lines are matched by position alone, and a position that either side
  // lacks carries nothing.
  void CarryCustomFieldsOver(const std::vector<automation::Ref<DataExtensions>>& held) const;

private:
  // The line of an element that AddRead took, read at the end of the lines.
  void ReadLine(const RowNode& element);
  // Refuses a change of a group's members outside the group's own build.
  void RequireNotMember() const;
  // A new line of the collection's, through the setters that Add names.
  automation::Ref<txnItemLine> BuildLine(const ItemLineAdd& given) const;
  // The index of a position from 1; raises 9 for none.
  size_t IndexOf(const automation::Variant& vntIndexKey) const;
  // Calls visit with each line in order.
  template <class Visit> void ForEachLine(Visit visit) const {
    for (size_t at = 0; at < lines_.Count(); ++at) visit(LineAt(at));
  }

  record::LineSet lines_;
  LineState state_;
  // Open TotalSuspensions (see Add).
  int32_t totalSuspensions_ = 0;
  bool memberCollection_ = false;
  bool groupBuild_ = false;
  automation::Ref<pmListObjectRef> headerTaxCode_;
  automation::Currency total_;
  automation::Currency taxableTotal_;
};

}  // namespace pellamor
