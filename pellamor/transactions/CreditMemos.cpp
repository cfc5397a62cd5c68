#include "pellamor/transactions/CreditMemos.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

constexpr TxnPolicy kCreditMemoPolicy{
    .type = CreditMemo::kType,
    .txnIdOf = &TxnIdOf<SalesTransaction>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::TxnID,
    .readKey = ReadKey::TxnID,
    .commitKeys = CommitKeys::Stored,
};

using P = AddParameter;
using A = CreditMemoAdd::Slot;
// clang-format off
constexpr P kCreditMemosAddRows[] = {
    P::Given(A::ARAccount), P::Given(A::Customer), P::Always(A::RefNumber), P::Given(A::TxnDate),
    P::Address(A::BillAddressLine1, "BillTo"), P::Address(A::ShipAddressLine1, "ShipTo"), P::Always(A::Class),
    P::Always(A::CustomerMessage), P::Always(A::DueDate), P::Always(A::FOB), P::Always(A::IsPending),
    P::Always(A::IsToBePrinted), P::Always(A::Memo), P::Always(A::PONumber), P::Always(A::SalesRep),
    P::Always(A::ShipDate), P::Always(A::ShipMethod),
};
// clang-format on

}  // namespace

const TxnAdds CreditMemos::kAdds{.rows = {kCreditMemosAddRows, A::kCount}, .setTxnId = &SetTxnIdOf<SalesTransaction>};

CreditMemos::CreditMemos() : SalesCollectionOf(kCreditMemoPolicy) {}

Ref<CreditMemo> CreditMemos::Add(const CreditMemoAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<CreditMemo>();
}

const automation::MemberTable* CreditMemos::Members() const noexcept {
  namespace m = sales_members;
  static constexpr auto members = m::Collection<CreditMemos>();
  static const automation::MemberTable table = m::CollectionTableOf("CreditMemos", members);
  return &table;
}

}  // namespace pellamor
