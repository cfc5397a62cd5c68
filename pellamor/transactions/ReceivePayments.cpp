/*
 * Gathers customer payments into a collection, leaving most of the work to the shared banking and
 * transaction collections. A constant policy tells the base how these records are identified and
 * keyed, and a table of rows drives Add, which builds a payment from named arguments. The queries
 * written here supply the elements of a request as a callback, and the base class runs the request
 * around it. A member table then offers the methods by name to automation callers.
 */
#include "pellamor/transactions/ReceivePayments.h"

#include "pellamor/base/CollectionMembers.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

// The two function pointers are instantiated for ReceivePayment, so the base can read a payment's
// TxnID and set its CollectionKey without knowing the record's class.
constexpr TxnPolicy kReceivePayments{
    .type = ReceivePayment::kType,
    .txnIdOf = &TxnIdOf<ReceivePayment>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .readKey = ReadKey::TxnID,
    .commitKeys = CommitKeys::PositionsThenTxnID,
    .setCollectionKey = &SetCollectionKeyOf<ReceivePayment>,
};


// A new payment takes the company's default receivables account, which no
// argument names.
void TakeDefaultARAccount(Record& record, const automation::Variant&) {
  // The cast is unchecked, so this step must stand only in rows that are run on a ReceivePayment.
  static_cast<ReceivePayment&>(record).TakeARAccount(TransactionCollection::DefaultARAccount());
}

using P = AddParameter;
using ReceivePaymentSlot = ReceivePaymentAdd::Slot;
// clang-format off
constexpr P kReceivePaymentsAddRows[] = {
    P::Step("ARAccount", &TakeDefaultARAccount), P::Always(ReceivePaymentSlot::Customer),
    P::Always(ReceivePaymentSlot::DepositToAccount), P::Always(ReceivePaymentSlot::PaymentMethod),
    P::Always(ReceivePaymentSlot::RefNumber), P::Given(ReceivePaymentSlot::TxnDate),
    P::Always(ReceivePaymentSlot::Memo), P::Always(ReceivePaymentSlot::Total),
    P::Always(ReceivePaymentSlot::IsAutoApply),
};
// clang-format on

}  // namespace

// Rows run in table order, not argument order: RefNumber is the second argument, yet its row
// follows those of DepositToAccount and PaymentMethod, the fourth and fifth.
const TxnAdds ReceivePayments::kAdds{.rows = {kReceivePaymentsAddRows, ReceivePaymentSlot::kCount}};

ReceivePayments::ReceivePayments() : BankingCollection(kReceivePayments) {}

Ref<ReceivePayment> ReceivePayments::Add(const ReceivePaymentAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<ReceivePayment>();
}

int32_t ReceivePayments::GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                                        const PaidTxnQuery& given) {
  const ListQueries::Elements paidStatus = PaidStatusFilter(given.PaidStatus);
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        WriteRefNumberRange(builder, FromRefNumber, ToRefNumber);
        // An argument left out counts as True, so lines are left out of the answer only when the
        // caller passes False.
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
        paidStatus(builder);
      },
      given.sMDBPath);
}

automation::Variant ReceivePayments::GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                                 const LineItemsQuery& given) {
  QueryMultiple(
      TxnIds, [&](xmlBldr& builder) { WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true)); },
      given.sMDBPath);
  return {};
}

// The table is a function-local static, built on the first call and shared by every instance, so
// callers may keep the pointer. GetByRefNumber, GetMultiple and GetByTxnID must be bound through R
// to reach this class's own versions.
const automation::MemberTable* ReceivePayments::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using R = ReceivePayments;
  // clang-format off
  static const MemberTable table("ReceivePayments", {
      collection_members::MembershipOf<R>(),
      AddMemberOf<R>(),
      Method<&T::Delete>("Delete"),
      Method<&B::GetByDateMacro>("GetByDateMacro"),
      Method<&B::GetByDateSpan>("GetByDateSpan"),
      Method<&B::GetByEntity>("GetByEntity"),
      Method<&B::GetByAccount>("GetByAccount"),
      Method<&R::GetByRefNumber>("GetByRefNumber"),
      Method<&B::GetByRefNumberMatch>("GetByRefNumberMatch"),
      Method<&B::GetAll>("GetAll"),
      Method<&R::GetMultiple>("GetMultiple"),
      Method<&R::GetByTxnID>("GetByTxnID"),
      Method<&B::GetBySingleEntity>("GetBySingleEntity"),
      Method<&B::GetBySingleAccount>("GetBySingleAccount"),
      Method<&T::Commit2>("Commit2"),
      Method<&T::Commit>("Commit"),
      MemberLine(T::SaveFileMembers()),
      Method<&T::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
