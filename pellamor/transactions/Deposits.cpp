/*
 * Fills in what sets deposits apart from the other banking collections: the policy the base works
 * by, the table that tells Add how to treat each argument, and the members offered to automation
 * clients. Add and the queries leave the work to the base classes, and Add then narrows the result
 * to a Deposit. A new Add argument needs its own row in the table.
 */
#include "pellamor/transactions/Deposits.h"

#include "pellamor/base/CollectionMembers.h"
#include "pellamor/base/Company.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

constexpr TxnPolicy kDeposits{
    .type = Deposit::kType,
    .txnIdOf = &TxnIdOf<Deposit>,
    .refusals = {.field = "Fenwold: "},
    .readKey = ReadKey::TxnID,
};

// The company's first bank account, for a deposit that names none.
automation::Variant DefaultBankAccount() {
  // Runs at Add time, since the row holds this function's address and not a value. With no company
  // in the session the name is the empty text.
  const automation::Ref<Company> company = Session().company.As<Company>();
  return automation::Variant(company ? company->DefaultBankAccount() : std::string());
}

using P = AddParameter;
using DepositSlot = DepositAdd::Slot;
// clang-format off
constexpr P kDepositsAddRows[] = {
    P::OrElse(DepositSlot::DepositToAccount, &DefaultBankAccount), P::Always(DepositSlot::Memo),
    P::Given(DepositSlot::TxnDate), P::Always(DepositSlot::CashBackAccount), P::Always(DepositSlot::CashBackMemo),
    P::Always(DepositSlot::CashBackTotal),
};
// clang-format on

}  // namespace

const TxnAdds Deposits::kAdds{.rows = {kDepositsAddRows, DepositSlot::kCount}, .setTxnId = &SetTxnIdOf<Deposit>};

Deposits::Deposits() : BankingCollection(kDeposits) {}

Ref<Deposit> Deposits::Add(const DepositAdd& given) { return AddFrom(kAdds, given.Arguments()).As<Deposit>(); }

// QueryOf turns the query into the argument type the base takes. The call is qualified because
// this GetAll hides the base's.
int32_t Deposits::GetAll(const TxnQuery& given) { return BankingCollection::GetAll(QueryOf<PaidTxnQuery>(given)); }

automation::Variant Deposits::GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                          const LineItemsQuery& given) {
  // Line items are asked for unless the caller passes false. The lambda holds `given` by
  // reference, so it must not outlive this call.
  QueryMultiple(
      TxnIds, [&](xmlBldr& builder) { WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true)); },
      given.sMDBPath);
  return {};
}

// GetAll is bound from Deposits, not from BankingCollection, so that clients get the version
// without PaidStatus. The table is static, so the returned pointer stays valid.
const automation::MemberTable* Deposits::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using D = Deposits;
  // clang-format off
  static const MemberTable table("Deposits", {
      collection_members::MembershipOf<D>(),
      AddMemberOf<D>(),
      Method<&T::Delete>("Delete"),
      Method<&B::GetByDateMacro>("GetByDateMacro"),
      Method<&B::GetByDateSpan>("GetByDateSpan"),
      Method<&B::GetByEntity>("GetByEntity"),
      Method<&B::GetByAccount>("GetByAccount"),
      Method<&D::GetAll>("GetAll"),
      Method<&D::GetMultiple>("GetMultiple"),
      Method<&D::GetByTxnID>("GetByTxnID"),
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
