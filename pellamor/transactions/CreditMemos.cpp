/*
 * Sets up the credit memo collection mostly as data for the shared sales collection. The policy
 * goes to the base constructor, and a table of rows says how each argument of Add reaches the new
 * record. Add itself only hands its arguments and that table to AddFrom.
 */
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
using CreditMemoSlot = CreditMemoAdd::Slot;
// clang-format off
constexpr P kCreditMemosAddRows[] = {
    P::Given(CreditMemoSlot::ARAccount), P::Given(CreditMemoSlot::Customer), P::Always(CreditMemoSlot::RefNumber),
    P::Given(CreditMemoSlot::TxnDate), P::Address(CreditMemoSlot::BillAddressLine1, "BillTo"),
    P::Address(CreditMemoSlot::ShipAddressLine1, "ShipTo"), P::Always(CreditMemoSlot::Class),
    P::Always(CreditMemoSlot::CustomerMessage), P::Always(CreditMemoSlot::DueDate), P::Always(CreditMemoSlot::FOB),
    P::Always(CreditMemoSlot::IsPending), P::Always(CreditMemoSlot::IsToBePrinted), P::Always(CreditMemoSlot::Memo),
    P::Always(CreditMemoSlot::PONumber), P::Always(CreditMemoSlot::SalesRep), P::Always(CreditMemoSlot::ShipDate),
    P::Always(CreditMemoSlot::ShipMethod),
};
// clang-format on

}  // namespace

// Row order matters: Customer stands before the two address rows, because the customer brings its
// own addresses and those given must replace them. Given rows are passed over for an omitted
// argument, so the date stays; Always rows are set regardless, so an omitted Memo becomes empty.
const TxnAdds CreditMemos::kAdds{.rows = {kCreditMemosAddRows, CreditMemoSlot::kCount},
                                 .setTxnId = &SetTxnIdOf<SalesTransaction>};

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
