#include "pellamor/transactions/SalesOrder.h"

#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/SalesFields.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

namespace {

// The number is no add-only field: an order may be renumbered at any
// version, which makes it Dirty.
constexpr SalesSetterRule kSalesOrderUngated[] = {{"RefNumber", SetterRule::Gated(FwXML(0))}};

constexpr SalesTraits kSalesOrderTraits{
    .master = CompanyCollection::SalesOrders,
    .raiser = "Pellamor:SalesOrder",
    .gate = SetterRule::Gated(FwXML(3)),
    .ungated = kSalesOrderUngated,
    .takesPreferences = true,
    .terms = SalesTerms::Due,
    .lineEvents = SalesLineEvents::Warnings,
};

}  // namespace

// What an order writes otherwise than the family, in its header and its
// saved form alike: no receivables account or pending flag, and the printing
// flag as a word.
struct OrderFields : SalesFields {
  static constexpr Step FlagWord(const Field& flag) { return Always(flag).As(record::Form::FlagWord); }
  static constexpr auto OrderOf(const auto& family) {
    return family.Without(ARAccount, IsPending).Replacing(IsToBePrinted, FlagWord(IsToBePrinted));
  }
};

struct SalesOrderTable : OrderFields {
  // The tax item where the company has a default one; the closing flag after it.
  static constexpr auto Header = OrderOf(SalesHeader)
                                     .Replacing(SalesTaxItem, TaxItemBesideDefault)
                                     .After(SalesTaxItem, FlagWord(IsManuallyClosed));
  static constexpr auto AddBody = AddBodyOf(Header);
  static constexpr auto ModBody = ModBodyOf(Header);
  // The closing flags where the others have the total.
  static constexpr auto SavedHeader =
      OrderOf(SalesSavedHeader).Replacing(TotalAmount, FlagWord(IsManuallyClosed), FlagWord(IsFullyInvoiced));
  static constexpr auto RetForm = RetFormWithLinksOf(SavedHeader);
  // Read besides what the saved form writes.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads(Template),
      Reads(TotalAmount),
      Reads("SalesOrderLineRet", ItemLines),
      Reads("SalesOrderLineGroupRet", ItemLines),
      Reads("LinkedTxn", &ReadLinkedTxn).CheckedBy(&CheckLinkedTxn),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<SalesOrder::kType>),
  };
  // clang-format on
};

SalesOrder::SalesOrder()
    : SalesTransaction(kType, record::TablesOf<SalesTransaction, SalesOrderTable>(), kSalesOrderTraits) {}

// The number is no default member; the closing flags and the finance
// charge follow the addresses; no pending flag or receivables account; the
// total, by the name of its saved element, follows the linked transactions.
const automation::MemberTable* SalesOrder::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using O = SalesOrder;
  static constexpr auto members =
      m::Record.Replacing(m::RefNumber, Get<&O::RefNumber>("RefNumber"))
          .Without(m::IsPending, m::ARAccount, m::Total)
          .After(m::ShipTo, Let<&O::SetIsFullyInvoiced>("IsFullyInvoiced"), Get<&O::IsFullyInvoiced>("IsFullyInvoiced"),
                 Let<&O::SetIsManuallyClosed>("IsManuallyClosed"), Get<&O::IsManuallyClosed>("IsManuallyClosed"),
                 m::IsFinanceCharge)
          .After(m::LinkedTxns, Get<&O::Total>("TotalAmount"));
  static const MemberTable table = m::TableOf("SalesOrder", members);
  return &table;
}

}  // namespace pellamor
