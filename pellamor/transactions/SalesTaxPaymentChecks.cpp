/*
 * Sets up the query-only collection of sales-tax payment checks by handing a policy to
 * BankingCollection, and publishes its members by name to automation clients. The queries
 * themselves run in the base classes.
 */
#include "pellamor/transactions/SalesTaxPaymentChecks.h"

#include "pellamor/base/CollectionMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

namespace {

// With both key settings None, an answer is stored without a key; txnIdOf is how the shared
// collection code reads a check's id.
constexpr TxnPolicy kSalesTaxPaymentChecks{
    .type = SalesTaxPaymentCheck::kType,
    .txnIdOf = &TxnIdOf<SalesTaxPaymentCheck>,
    .keys = TxnKeys::None,
    .readKey = ReadKey::None,
};

}  // namespace

SalesTaxPaymentChecks::SalesTaxPaymentChecks() : BankingCollection(kSalesTaxPaymentChecks) {}

// The table is a function static, built on the first call and shared by all instances. GetByTxnID
// is taken from this class because its typed wrapper returns a SalesTaxPaymentCheck.
const automation::MemberTable* SalesTaxPaymentChecks::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using S = SalesTaxPaymentChecks;
  // clang-format off
  static const MemberTable table("SalesTaxPaymentChecks", {
      collection_members::MembershipOf<S>(),
      Method<&B::GetByDateMacro>("GetByDateMacro"),
      Method<&B::GetByDateSpan>("GetByDateSpan"),
      Method<&B::GetByEntity>("GetByEntity"),
      Method<&B::GetByAccount>("GetByAccount"),
      Method<&B::GetByRefNumber>("GetByRefNumber"),
      Method<&B::GetByRefNumberMatch>("GetByRefNumberMatch"),
      Method<&B::GetAll>("GetAll"),
      Method<&S::GetByTxnID>("GetByTxnID"),
      Method<&B::GetBySingleEntity>("GetBySingleEntity"),
      Method<&B::GetBySingleAccount>("GetBySingleAccount"),
      Method<&T::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
