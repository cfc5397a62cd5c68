/*
 * Holds check and card payments in one collection and turns each public query into request
 * elements. A constant policy tells the base collection how to key the records and which two
 * product types to ask; the reader tied to each type stamps the payment method on what it reads.
 * The query methods build their filter as a callback, add the optional elements and leave sending
 * and storing to the base. Add builds a payment from a table of argument rows, while AddPayment
 * takes in one that already exists.
 */
#include "pellamor/transactions/BillPayments.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

// The responses carry no kind: the query that read a payment gives it.
template <int32_t Kind> void ReadAs(Record& record) { static_cast<BillPayment&>(record).TakePaymentMethod(Kind); }
// The unchecked cast holds because the policy's record type makes BillPayment objects, and
// AddPayment accepts nothing else.
std::string_view KindNameOf(const Record& record) { return static_cast<const BillPayment&>(record).KindName(); }

// clang-format off
constexpr ProductType kKinds[] = {
    {"BillPaymentCheck", &ReadAs<BillPayment::kCheck>},
    {"BillPaymentCreditCard", &ReadAs<BillPayment::kCreditCard>},
};
// clang-format on

constexpr TxnPolicy kBillPayments{
    .type = BillPayment::kType,
    .txnIdOf = &TxnIdOf<BillPayment>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .readKey = ReadKey::TxnID,
    .commitKeys = CommitKeys::PositionsThenTxnID,
    .setCollectionKey = &SetCollectionKeyOf<BillPayment>,
    .productTypes = kKinds,
    .productTypeOf = &KindNameOf,
};

using P = AddParameter;
using BillPaymentSlot = BillPaymentAdd::Slot;
// clang-format off
constexpr P kBillPaymentsAddRows[] = {
    P::Always(BillPaymentSlot::Payee), P::Always(BillPaymentSlot::Amount), P::Given(BillPaymentSlot::TxnDate),
    P::Always(BillPaymentSlot::APAccount), P::Always(BillPaymentSlot::BankAccount),
    P::Always(BillPaymentSlot::CreditCardAccount), P::Always(BillPaymentSlot::IsToBePrinted),
    P::Always(BillPaymentSlot::Memo), P::Always(BillPaymentSlot::PaymentMethod), P::Always(BillPaymentSlot::RefNumber),
};
// clang-format on

}  // namespace

// The rows set the order of the setters, so an unknown account raises before a bad PaymentMethod
// does. An Always row calls its setter even for an argument left out, which is how a missing
// PaymentMethod arrives as 0 and is refused. TxnDate is the one Given row: left out, it keeps the
// date from the constructor.
const TxnAdds BillPayments::kAdds{.rows = {kBillPaymentsAddRows, BillPaymentSlot::kCount},
                                  .errors = Adds::Errors::Kept};

BillPayments::BillPayments() : TransactionCollection(kBillPayments) {}

Ref<BillPayment> BillPayments::Add(const BillPaymentAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<BillPayment>();
}

int32_t BillPayments::AddPayment(const Ref<BillPayment>& payment) {
  // The test stands before Join, so an empty reference raises with the members unchanged. Join
  // gets the caller's object itself, so later changes to it show in the collection.
  if (!payment) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "BillPayments");
  return Join(payment);
}

// ---- Queries ----

int32_t BillPayments::Filtered(const ListQueries::Elements& filter, const PaidTxnQuery& given) {
  // An empty callable means that there is nothing to write, as for a PaidStatus of all, hence the
  // tests before the calls below. The callback captures locals by reference, so it must not be
  // kept beyond QueryList.
  const ListQueries::Elements paid = PaidStatusFilter(given.PaidStatus);
  return QueryList(
      [&](xmlBldr& builder) {
        // The order of these calls is the order of the elements: limit, filter, paid status, line
        // items. A filter must therefore write only its own elements.
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        if (filter) filter(builder);
        if (paid) paid(builder);
        // Only a missing value becomes true; a False given by the caller is kept.
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
      },
      given.sMDBPath);
}

int32_t BillPayments::GetByDateMacro(fwEnumDateMacro DateMacro, const TxnQuery& given) {
  // Filtered takes the paid form of the arguments, so the plain ones are converted first. The
  // filter refers to DateMacro on this frame, which lives until Filtered returns.
  return Filtered([&](xmlBldr& builder) { WriteDateMacro(builder, DateMacro); }, QueryOf<PaidTxnQuery>(given));
}

int32_t BillPayments::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                    const PaidDateSpanQuery& given) {
  // UseModifiedDate is read from the caller's arguments and not from the converted ones, and
  // counts as false when left out. The dates are passed on in the order given, with no swap.
  return Filtered(
      [&](xmlBldr& builder) { WriteDateSpan(builder, FromDate, ToDate, given.UseModifiedDate.value_or(false)); },
      QueryOf<PaidTxnQuery>(given));
}

// QueryByNames takes the names and their filter itself, so this does not go through Filtered and
// its callback holds only the elements that follow the names. MaxReturned is not passed on.
int32_t BillPayments::ByNames(std::string_view query, NameFilter filter,
                              const automation::BoundedArray<std::string>& names, bool WithChildren,
                              const PaidTxnQuery& given) {
  const ListQueries::Elements paid = PaidStatusFilter(given.PaidStatus);
  return QueryByNames(
      query, filter, names, WithChildren, std::nullopt,
      [&](xmlBldr& builder) {
        if (paid) paid(builder);
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
      },
      given.sMDBPath);
}

int32_t BillPayments::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                                  const PaidTxnQuery& given) {
  return ByNames("GetByEntity", NameFilter::Entity, EntityList, WithChildren, given);
}

int32_t BillPayments::GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                                   const PaidTxnQuery& given) {
  return ByNames("GetByAccount", NameFilter::Account, AccountList, WithChildren, given);
}

int32_t BillPayments::GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                                     const PaidTxnQuery& given) {
  const ListQueries::Elements paid = PaidStatusFilter(given.PaidStatus);
  // Filtered cannot serve here, because it would write paid status before line items. For numbers
  // 100 to 200 the callback writes the limit, the range, the line item choice and then the paid
  // status, if one is asked for.
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        WriteRefNumberRange(builder, FromRefNumber, ToRefNumber);
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
        if (paid) paid(builder);
      },
      given.sMDBPath);
}

int32_t BillPayments::GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                          const PaidTxnQuery& given) {
  // The filter comes ready made as a callable, and the arguments are already in the form that
  // Filtered takes, so PaidStatus applies here too.
  return Filtered(RefNumberMatchFilter(MatchString, MatchType), given);
}

// The empty filter is skipped by the test in Filtered, so the request holds only the limit and the
// line item choice besides any paid status.
int32_t BillPayments::GetAll(const TxnQuery& given) { return Filtered({}, QueryOf<PaidTxnQuery>(given)); }

Ref<BillPayment> BillPayments::GetByTxnID(const std::string& TxnId, const LineItemsQuery& given) {
  // The class name before the call is needed: without it the call would find this same method and
  // recurse without end.
  return TransactionCollection::GetByTxnID(TxnId, given).As<BillPayment>();
}

int32_t BillPayments::BySingleName(NameFilter filter, const std::string& name, bool WithChildren,
                                   const LineItemsQuery& given) {
  // The count that QueryList gives is dropped on purpose of the interface, which promises 0. With
  // three checks and two card payments found, the result is 0 and Count is 5, so callers must look
  // at Count.
  QueryList(
      [&](xmlBldr& builder) {
        // These queries write neither a limit nor a paid status, only the name filter and the line
        // item choice.
        WriteOneNameFilter(builder, filter, name, WithChildren);
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
      },
      given.sMDBPath);
  return 0;
}

int32_t BillPayments::GetBySingleEntity(const std::string& Entity, bool WithChildren, const LineItemsQuery& given) {
  return BySingleName(NameFilter::Entity, Entity, WithChildren, given);
}

int32_t BillPayments::GetBySingleAccount(const std::string& Account, bool WithChildren, const LineItemsQuery& given) {
  return BySingleName(NameFilter::Account, Account, WithChildren, given);
}

// ---- Members ----

const automation::MemberTable* BillPayments::Members() const noexcept {
  using namespace automation;
  using C = TransactionCollection;
  using S = BillPayments;
  // clang-format off
  static const MemberTable table("BillPayments", {
      Get<&C::Errors>("Errors"),
      Get<&C::ItemExists>("ItemExists"),
      Default(Method<&S::Item>("Item")),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Method<&C::Remove>("Remove"),
      Method<&C::Clear>("Clear"),
      AddMemberOf<S>(),
      Method<&C::Delete>("Delete"),
      Method<&S::GetByDateMacro>("GetByDateMacro"),
      Method<&S::GetByDateSpan>("GetByDateSpan"),
      Method<&S::GetByEntity>("GetByEntity"),
      Method<&S::GetByAccount>("GetByAccount"),
      Method<&S::GetByRefNumber>("GetByRefNumber"),
      Method<&S::GetByRefNumberMatch>("GetByRefNumberMatch"),
      Method<&S::GetAll>("GetAll"),
      Method<&S::GetByTxnID>("GetByTxnID"),
      Method<&S::GetBySingleEntity>("GetBySingleEntity"),
      Method<&S::GetBySingleAccount>("GetBySingleAccount"),
      Method<&C::Commit2>("Commit2"),
      Method<&C::Commit>("Commit"),
      MemberLine(C::SaveFileMembers()),
      Method<&C::Validate>("Validate"),
      // The vendor record's way in: not in the interface's slots.
      Method<&S::AddPayment>("AddPayment"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
