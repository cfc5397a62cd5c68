/*
 * Queries the payments waiting for deposit and, when asked, completes each with details of the
 * transaction that took it in. UndepositedFundTable ties XML elements to a fund's fields, so the
 * list query alone can fill everything but the payment method. GetAll runs that query first and
 * then FillPaymentDetails, which works on whatever members the collection holds at that moment.
 * The completion takes one kind of transaction at a time: it gathers the funds of that kind, sends
 * their TxnIDs in one request and matches the records back to the funds by TxnID.
 */
#include "pellamor/transactions/UndepositedFunds.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/AddOnlyItems.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Ref;

// ---- A fund ----

struct UndepositedFundTable : record::Table<UndepositedFund> {
  using F = UndepositedFund;
  static constexpr Field TxnID = Field::Value("TxnID", &F::txnId_);
  static constexpr Field TxnLineID = Field::Value("TxnLineID", &F::txnLineId_);
  static constexpr Field TxnType =
      Field::Value("TxnType", &F::txnType_).Codes(foeTxnType).WrittenAs(record::Form::EnumXMLTag);
  static constexpr Field Customer = Field::Reference({}, "CustomerRef", &F::customer_, foListCustomers);
  static constexpr Field TxnDate = Field::Value("TxnDate", &F::txnDate_);
  static constexpr Field RefNumber = Field::Value("RefNumber", &F::refNumber_);
  static constexpr Field Amount = Field::Value("Amount", &F::amount_);

  // The product keeps no fund of the library's: nothing is ever added or changed.
  static constexpr std::span<const Step> AddBody = EmptyXMLBody;
  // A change is refused with an error, while the add body above is merely empty.
  static constexpr Step ModBody[] = {Refuses<&errors::ModRqNotSupported>()};
  // Everything the reader takes, so that a save file loses nothing of it.
  // clang-format off
  static constexpr Step RetForm[] = {
      Always(TxnID),   UnlessEmpty(TxnLineID), Always(TxnType), ByName(Customer),
      Always(TxnDate), Always(RefNumber),      Always(Amount),  UnlessEmpty(UserData),
  };
  // clang-format on
  static constexpr std::span<const Reader> AlsoReads{};
  static constexpr std::span<const Check> Checks{};
};

UndepositedFund::UndepositedFund()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<UndepositedFund, UndepositedFundTable>()) {}

// Built from the two ids at each call. The completion sets neither of them, so a fund's key stays
// the same while its details are filled in.
std::string UndepositedFund::CollectionKey() const { return txnLineId_.empty() ? txnId_ : txnId_ + ":" + txnLineId_; }

std::string UndepositedFund::Customer() const {
  return record::RefOf(*this, UndepositedFundTable::Customer).FullName();
}

// RefNumber is part of RetForm, so a new value has to be announced through BodiesChanged;
// SetPaymentMethod needs no such call.
void UndepositedFund::SetRefNumber(const std::string& value) {
  BodiesChanged();
  refNumber_ = value;
}

// The table has no field for the payment method, so no written form of the fund depends on it.
void UndepositedFund::SetPaymentMethod(const std::string& value) { paymentMethod_ = value; }

// The table is built at the first call and shared by all funds. It lists getters but neither
// setter, so automation callers can't change the completed values.
const automation::MemberTable* UndepositedFund::Members() const noexcept {
  using namespace automation;
  using F = UndepositedFund;
  // clang-format off
  static const MemberTable table("UndepositedFund", {
      record::members::CollectionKey,
      record::members::ObjectState,
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&F::TxnId>("TxnId"),
      Get<&F::TxnDate>("TxnDate"),
      Get<&F::RefNumber>("RefNumber"),
      Get<&F::Customer>("Customer"),
      Get<&F::Amount>("Amount"),
      Get<&F::TxnType>("TxnType"),
      Get<&F::PaymentMethod>("PaymentMethod"),
      Get<&F::TxnLineId>("TxnLineId"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

// ---- The collection ----

namespace {

// Funds that wait line by line can share the TxnID that txnIdOf gives; only CollectionKey tells
// them apart.
constexpr TxnPolicy kUndepositedFunds{
    .type = UndepositedFund::kType,
    .txnIdOf = &TxnIdOf<UndepositedFund>,
    .queryStem = "ReceivePaymentToDeposit",
};

// The kinds of transaction whose payments the completion looks up, each in
// a request of its own; an invoice's fund is the line of its payment item.
struct Lookup {
  fwEnumTxnType type;
  std::string_view request;
  // Decides both whether the request asks for line items and where FillPaymentDetails reads the
  // payment method: from the record itself, or through the fund's own line.
  bool withLines;
};
// clang-format off
constexpr Lookup kLookups[] = {
    {fwTxnReceivePayment, "ReceivePaymentQueryRq", false},
    {fwTxnSalesReceipt, "SalesReceiptQueryRq", false},
    {fwTxnInvoice, "InvoiceQueryRq", true},
};
// clang-format on

// The product's records of the TxnIDs, in a builder of their own.
xmldom::Document QueryTransactions(const Lookup& lookup, const std::vector<std::string>& txnIds) {
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  builder->OpenAggregateOnly(std::string(lookup.request));
  for (const std::string& txnId : txnIds) builder->CreateElement("TxnID", txnId);
  // PaymentItemMethod searches these lines; an answer without them would leave the funds' payment
  // method as it was.
  if (lookup.withLines) builder->CreateElement("IncludeLineItems", "true");
  builder->EndAggregate(lookup.request);
  return builder->NewSendRequest();
}

// The payment method of the payment item on the invoice line that holds the
// fund; nothing when no line of the invoice does.
std::optional<std::string> PaymentItemMethod(const xmldom::Node& invoice, const std::string& txnLineId) {
  for (const xmldom::Node& line : invoice.ChildElements()) {
    // Both tests must pass: other children of the invoice are skipped, and so are lines that hold
    // another fund or none.
    if (line.ElementBaseName() != "InvoiceLineRet" || line.ChildText("TxnLineID") != txnLineId) continue;
    const std::string item = line.Child("ItemRef").ChildText("FullName");
    const Ref<ItemPayment> payment = FindListObjectByName(item, foListItems).As<ItemPayment>();
    // An item of another kind makes the cast come back null. The error leaves through
    // FillPaymentDetails and GetAll, and funds completed before it keep their new values.
    if (!payment) throw automation::RuntimeError(automation::errors::TypeMismatch, "UndepositedFunds");
    return payment->PaymentMethod();
  }
  // Differs from an empty string: the caller then leaves the fund's payment method untouched.
  return std::nullopt;
}

}  // namespace

UndepositedFunds::UndepositedFunds() : TransactionCollection(kUndepositedFunds) {}

int32_t UndepositedFunds::GetAll(bool IncludeTxns, const ExportQuery& given) {
  // With a database path the members stay, so the completion and the returned count concern those
  // already held: with 3 members held and 10 funds exported, the result is 3.
  QueryList({}, given.sMDBPath);
  if (IncludeTxns) FillPaymentDetails();
  return Count();
}

void UndepositedFunds::FillPaymentDetails() {
  for (const Lookup& lookup : kLookups) {
    std::vector<Ref<UndepositedFund>> funds;
    std::vector<std::string> txnIds;
    // Positions start at 1, and the Variant holds a number, so Item looks up by position and not
    // by key.
    for (int32_t position = 1; position <= Count(); ++position) {
      const Ref<UndepositedFund> fund = Item(automation::Variant(position));
      if (fund->TxnType() != lookup.type) continue;
      // Keeps every fund, while txnIds keeps each transaction once: lines L1 and L2 of invoice A
      // give two funds but one TxnID.
      funds.push_back(fund);
      // The lines of one transaction waiting apart ask for it once.
      if (std::find(txnIds.begin(), txnIds.end(), fund->TxnId()) == txnIds.end()) txnIds.push_back(fund->TxnId());
    }
    // Without this, a kind with no funds would send a query with no TxnID to narrow it.
    if (funds.empty()) continue;
    const xmldom::Document answer = QueryTransactions(lookup, txnIds);
    const xmldom::Node records = answer.DocumentElement().Child("FWXMLMsgsRs").Child();
    for (const xmldom::Node& record : records.ChildElements()) {
      const std::string txnId = record.ChildText("TxnID");
      // Doesn't stop at the first match, since one record may serve several funds. Each invoice
      // fund passes its own TxnLineID, so two lines of one invoice can get different payment
      // methods.
      for (const Ref<UndepositedFund>& fund : funds) {
        if (fund->TxnId() != txnId) continue;
        fund->SetRefNumber(record.ChildText("RefNumber"));
        if (!lookup.withLines)
          fund->SetPaymentMethod(record.Child("PaymentMethodRef").ChildText("FullName"));
        else if (const auto method = PaymentItemMethod(record, fund->TxnLineId()))
          fund->SetPaymentMethod(*method);
      }
    }
  }
}

// Item and GetAll come from this class and the other named members from the base; this Item hides
// the base's and hands out the member as an UndepositedFund.
const automation::MemberTable* UndepositedFunds::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using U = UndepositedFunds;
  // clang-format off
  static const MemberTable table("UndepositedFunds", {
      Get<&T::Errors>("Errors"),
      Get<&T::ItemExists>("ItemExists"),
      Default(Method<&U::Item>("Item")),
      Get<&T::Count>("Count"),
      EnumeratorMember(Get<&T::NewEnum>("NewEnum")),
      Method<&T::Remove>("Remove"),
      Method<&T::Clear>("Clear"),
      Method<&U::GetAll>("GetAll"),
      MemberLine(T::SaveFileMembers()),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
