// The sales transactions (invoices, sales receipts, credit memos, and the
// types that follow them) are one record, SalesTransaction, and a row per
// type of the ways they differ (SalesTraits). The record holds every value a
// sales transaction has: its header (customer, terms, accounts, the sales tax
// code and item, the other references, two addresses, dates, flags and
// texts), its item lines and the transactions linked to it, and the amounts
// derived from them (subtotal, sales tax, balance, suggested discount), which
// it keeps up to date while a client edits it. Each type's class names the
// members of its interface and a table of its bodies over the shared fields
// (pellamor/transactions/SalesFields.h); docs/adding-a-transaction-class.md
// tells how a type is added.
//
// Every field setter goes through the gate of its type's row before it
// stores: the invoice's refuses a loaded record at fwXML 2.0 and below
// (0x800403EA from the type's name) and turns it Dirty above; a receipt's
// refuses a loaded record at every version. Customer, Terms, ARAccount,
// SalesTaxCode and SalesTaxItem look the name up first and refuse a name the
// company lacks; a customer brings its terms (where the type has them), its
// tax code and item and its two addresses.
//
// The amounts are kept lazily: a line event or a change of the tax code
// marks them stale, and they are computed when next read (Totals). A Clean
// record shows what the product answered until something changes.
//
// Reading a record never fails because a preference's default tax code or
// tax item cannot be resolved: a new record of a type that takes the
// preferences takes the company's default names as they are, without a
// lookup, and what they imply (whether the record is taxable, the tax item's
// rate) is worked out when the amounts are first computed, where a name that
// resolves to nothing gives no tax. A record made to hold a query's answer
// therefore costs no lookup at all, and after a read the tax code the
// product answered decides the taxable flag and the lines' header code.
//
// A line that takes a sales-tax item the header's tax item already charges
// is refused by the line itself, whatever the type: the record empties the
// name the line asks about (event 2), and the line raises 0x800407E0 from
// "Pellamor:txnItemLine". No sales type raises an error of its own there.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pellamor/base/CompanyCollections.h"
#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/Record.h"
#include "pellamor/base/RecordPart.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/transactions/LinkedTxnsSlot.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Events.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Address;
class pmItemTax;
class pmTerm;
class pmListObjectRef;
class txnItemLines;
class txnLinkedTransactions;

// What a type's terms decide when they are set.
enum class SalesTerms : uint8_t {
  DueAndDiscount,  // the due date, the discount date and the discount (invoices)
  Due,             // the due date only
  Kept,            // stored and sent, deciding nothing (credit memos)
  None,            // the type has no terms; a customer's are not copied (sales receipts)
};

// Whether a Clean record reports Dirty for its parts: changed addresses and
// lines (which its commit then sends as a modify), or never.
enum class SalesRollUp : uint8_t { AddressesAndLines, None };

// Which custom fields SaveDataExtensions writes back.
enum class SalesCustomFields : uint8_t {
  PublicAndLines,   // the public values, each line's, then the application's (invoices)
  ApplicationOnly,  // the application's only
};

// Which of the lines' events reach the record's own events; the others are
// ignored.
enum class SalesLineEvents : uint8_t {
  WarningsAndShortages,  // a line's warnings (event 3) and its items short in stock (event 4) (invoices)
  Warnings,              // a line's warnings only
  None,                  // neither (sales receipts, credit memos)
};

// A setter that does not take the type's gate, and the rule it takes
// instead (by its property's name).
struct SalesSetterRule {
  std::string_view property;
  SetterRule rule;
};

// The row of one sales type: the ways the record's behaviour differs. A
// type's row names what it has otherwise than the values given here.
struct SalesTraits {
  // The company's master collection of the type, which reads a record's
  // missing lines.
  CompanyCollection master;
  // The source of the errors the record raises itself ("Pellamor:Invoice").
  std::string_view raiser;
  // The rule of every field setter but those of `ungated`.
  SetterRule gate;
  std::span<const SalesSetterRule> ungated = {};
  // A new record takes the company's default tax code and item, ship
  // method, FOB and to-be-printed flag, and its due and ship dates are its
  // date; otherwise they start empty.
  bool takesPreferences = false;
  SalesTerms terms = SalesTerms::Kept;
  SalesRollUp rollUp = SalesRollUp::AddressesAndLines;
  SalesLineEvents lineEvents = SalesLineEvents::None;
  // What Validate enters for a record without a customer.
  const LibraryError& missingCustomer = errors::InvalidCustomer;
  SalesCustomFields customFields = SalesCustomFields::ApplicationOnly;
  // CollectionKey gives the TxnID while no key is stored (credit memos).
  bool keyFallsBackToTxnId = false;
  // Whether the product's answer carries the total (TotalAmount). The total
  // is the subtotal and the sales tax whenever the amounts are computed (a
  // new or changed record); after a read it is the answer's, or the answer's
  // subtotal and tax where the answer carries none (invoices).
  bool answerCarriesTotal = true;
};

// The public events of a sales type, raised from its lines' events as its
// row lets them: a warning of a line (a code of the warnings table and its
// description), and an inventory item the company's Items hold that is short.
class PELLAMOR_API SalesEvents {
public:
  virtual void Warning(int32_t Code, const std::string& Message) = 0;
  virtual void NoQuantity(const automation::Ref<automation::Object>& Item) = 0;

protected:
  ~SalesEvents() = default;
};

class PELLAMOR_API SalesTransaction : public RecordOfMembers {
public:
  ~SalesTransaction() override;

  const std::string& TxnId() const noexcept { return txnId_; }
  // Stored, never interpreted; empty until the client or a commit sets it.
  // A type whose row says so gives its TxnID while the key is empty.
  std::string CollectionKey() const override {
    return key_.empty() && traits_.keyFallsBackToTxnId ? txnId_ : key_;
  }
  void SetCollectionKey(const std::string& value) { key_ = value; }
  foEnumObjectState ObjectState() const override;

  // ---- The header ----

  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  std::string FOB() const { return fob_; }
  void SetFOB(const std::string& value);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  std::string PONumber() const { return poNumber_; }
  void SetPONumber(const std::string& value);
  std::string CheckNumber() const { return checkNumber_; }
  void SetCheckNumber(const std::string& value);
  bool IsPending() const noexcept { return isPending_; }
  void SetIsPending(bool value);
  bool IsToBePrinted() const noexcept { return isToBePrinted_; }
  void SetIsToBePrinted(bool value);
  automation::Date DueDate() const noexcept { return dueDate_; }
  void SetDueDate(automation::Date value);
  automation::Date ShipDate() const noexcept { return shipDate_; }
  void SetShipDate(automation::Date value);
  // An estimate's; a new estimate is active.
  bool IsActive() const noexcept { return isActive_; }
  void SetIsActive(bool value);
  // A sales order's: closed by hand, and fully invoiced as the product says.
  bool IsManuallyClosed() const noexcept { return isManuallyClosed_; }
  void SetIsManuallyClosed(bool value);
  bool IsFullyInvoiced() const noexcept { return isFullyInvoiced_; }
  void SetIsFullyInvoiced(bool value);
  // Needs fwXML 2.0 (0x800403ED below it).
  bool IsPaid() const;
  bool IsFinanceCharge() const noexcept { return isFinanceCharge_; }

  // The references by full name. Class, SalesRep, ShipMethod,
  // CustomerMessage, Template, PaymentMethod and DepositToAccount are stored
  // unchecked.
  std::string Class() const;
  void SetClass(const std::string& value);
  std::string SalesRep() const;
  void SetSalesRep(const std::string& value);
  std::string ShipMethod() const;
  void SetShipMethod(const std::string& value);
  std::string CustomerMessage() const;
  void SetCustomerMessage(const std::string& value);
  std::string Template() const;
  void SetTemplate(const std::string& value);
  std::string PaymentMethod() const;
  void SetPaymentMethod(const std::string& value);
  std::string DepositToAccount() const;
  void SetDepositToAccount(const std::string& value);
  // An empty name changes nothing; one the company lacks raises 0x800407E2.
  // A customer found brings its terms (where the type has them), tax code,
  // tax item and addresses.
  std::string Customer() const;
  void SetCustomer(const std::string& value);
  // An empty name changes nothing; one the company lacks raises 0x800407D4.
  // Terms found set the dates and the discount the type's row names.
  std::string Terms() const;
  void SetTerms(const std::string& value);
  // Must name an accounts-receivable account (0x800407E3, 0x800407E4).
  std::string ARAccount() const;
  void SetARAccount(const std::string& value);
  // A name the company lacks raises 0x800407DF; the code found decides
  // whether the record is taxable, and the lines derive their codes from it.
  std::string SalesTaxCode() const;
  void SetSalesTaxCode(const std::string& value);
  // A name the company lacks raises 0x800407DF; a tax item that contains the
  // item of a sales-tax line raises 0x800407E1.
  std::string SalesTaxItem() const;
  void SetSalesTaxItem(const std::string& value);
  // Always the same objects; their setters mark a loaded address Dirty,
  // which a type whose row rolls its parts up reports (ObjectState).
  automation::Ref<Address> BillTo() const;
  automation::Ref<Address> ShipTo() const;

  // ---- The amounts ----

  automation::Currency Subtotal();
  automation::Currency SalesTaxPercentage();
  automation::Currency SalesTaxTotal();
  automation::Currency AppliedAmount() const noexcept { return appliedAmount_; }
  automation::Currency BalanceRemaining();
  automation::Currency SuggestedDiscountAmount();
  automation::Date SuggestedDiscountDate() const noexcept { return suggestedDiscountDate_; }
  // What the product answered, or computed where the type's row says so.
  automation::Currency Total();
  automation::Currency CreditRemaining() const noexcept { return creditRemaining_; }
  // What the product's non-US editions answer; 0 otherwise.
  automation::Currency GSTTaxTotal() const noexcept { return tax1Total_; }
  automation::Currency PSTTaxTotal() const noexcept { return tax2Total_; }
  float ExchangeRate() const noexcept { return exchangeRate_; }

  // ---- Lines, links and custom fields ----

  // A record read without its lines reads them first, into a record of its
  // own whose lines move over (AdoptLinesOf): the header keeps whatever the
  // client changed since the read.
  automation::Ref<txnItemLines> ItemLines();
  automation::Ref<txnLinkedTransactions> LinkedTxns() const;
  // The public values (owner "0") and the connected application's.
  automation::Ref<automation::Object> CustomFields() const { return fields_.Custom(); }
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  // The record's public values, then each top-level line's, by its TxnLineID.
  void CommitCustomFields() { CommitPublicAndLineFields(); }
  // The custom fields the type's row names; the application's last. True
  // when a commit of them reported failures.
  bool SaveDataExtensions(const std::string& ListOrTxnId) override;
  // The values set on the lines are carried over to the lines the answer
  // gives, by position, for SaveDataExtensions to send.
  void ReadCommitAnswer(const RowRef& row) override;

  automation::EventSource<SalesEvents>& Events() noexcept { return events_; }

  // ---- Library-internal ----

  const SalesTraits& Traits() const noexcept { return traits_; }
  // The key a collection's Add generates, as the TxnID until the product
  // gives one; an empty CollectionKey takes it too.
  void SetTxnId(const std::string& value);
  int32_t TxnNumber() const noexcept { return txnNumber_; }
  // A record read from a save file is New with its lines as the file gave them.
  void MarkLoadedAsNew() override;

protected:
  SalesTransaction(const RecordType& type, const RecordTables& tables, const SalesTraits& traits);

  void BeforeRead() override;
  void AfterRead() override;

private:
  friend struct SalesFields;
  // The lines' event sink, whose events it hands to OnLineEvent.
  class LineEventKeeper;

  // The type's rule for a property's setter: its row's gate, or the rule the
  // row gives the property instead.
  const SetterRule& RuleOf(std::string_view property) const;
  // The rule, then the value through the field (of SalesFields).
  template <class F, class V> void Store(const F& field, V value);
  void TakeCreationDefaults();
  // CommitCustomFields; true when a commit reported failures.
  bool CommitPublicAndLineFields();
  void OnLineEvent(foEnumEventTypes event, std::string& param);
  // Every amount from the lines, the tax settings and the terms.
  void UpdateTotals();
  void UpdateSalesTax();
  void UpdateDiscount(const pmTerm& terms);
  // The amounts computed when they are stale.
  void Refresh();
  // The taxable flag, the lines' header code and the tax rate from the
  // references as they stand, once after a creation or a read.
  void ResolveTaxSettings();
  void UpdateTermDates();
  automation::Ref<pmItemTax> HeaderTaxItem() const;
  // The lines and linked transactions of the same record read again.
  void AdoptLinesOf(SalesTransaction& reloaded);
  void RefuseTaxItemOnLines(const pmItemTax& taxItem);

  const SalesTraits& traits_;
  std::string txnId_;
  std::string key_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  std::string refNumber_;
  std::string fob_;
  std::string memo_;
  std::string poNumber_;
  std::string checkNumber_;
  bool isPending_ = false;
  bool isToBePrinted_ = false;
  bool isPaid_ = false;
  bool isFinanceCharge_ = false;
  bool isActive_ = false;
  bool isManuallyClosed_ = false;
  bool isFullyInvoiced_ = false;
  automation::Date dueDate_;
  automation::Date shipDate_;
  automation::Date suggestedDiscountDate_;
  automation::Ref<pmListObjectRef> customer_;
  automation::Ref<pmListObjectRef> class_;
  automation::Ref<pmListObjectRef> arAccount_;
  automation::Ref<pmListObjectRef> template_;
  automation::Ref<pmListObjectRef> terms_;
  automation::Ref<pmListObjectRef> salesRep_;
  automation::Ref<pmListObjectRef> shipMethod_;
  automation::Ref<pmListObjectRef> salesTaxItem_;
  automation::Ref<pmListObjectRef> customerMessage_;
  automation::Ref<pmListObjectRef> salesTaxCode_;
  automation::Ref<pmListObjectRef> paymentMethod_;
  automation::Ref<pmListObjectRef> depositToAccount_;
  record::PartSlot billTo_;
  record::PartSlot shipTo_;
  automation::Currency subtotal_;
  automation::Currency salesTaxPercentage_;
  automation::Currency salesTaxTotal_;
  automation::Currency appliedAmount_;
  automation::Currency balanceRemaining_;
  automation::Currency suggestedDiscountAmount_;
  automation::Currency total_;
  automation::Currency creditRemaining_;
  automation::Currency tax1Total_;
  automation::Currency tax2Total_;
  float exchangeRate_ = 0;
  bool isTaxable_ = false;
  // The amounts wait for their next read to be computed.
  bool totalsStale_ = false;
  // The tax settings wait to be resolved from the references.
  bool taxSettingsPending_ = true;
  std::unique_ptr<LineEventKeeper> keeper_;
  automation::Ref<txnItemLines> itemLines_;
  LinkedTxnsSlot linkedTxns_;
  PendingLines pendingLines_;
  NameRecordFields fields_;
  automation::EventSource<SalesEvents> events_;
};

}  // namespace pellamor
