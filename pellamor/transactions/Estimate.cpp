#include "pellamor/transactions/Estimate.h"

#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/SalesFields.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

namespace {

// The template takes the gate as every other setter: a changed template is
// an edit the product must be sent.
constexpr SalesTraits kEstimateTraits{
    .master = CompanyCollection::Estimates,
    .raiser = "Pellamor:Estimate",
    .gate = SetterRule::Gated(FwXML(3)),
    .terms = SalesTerms::Due,
    .lineEvents = SalesLineEvents::Warnings,
};

}  // namespace

// What an estimate lacks, in its header and its saved form alike: the
// receivables account, the ship address, the pending flag and the shipping.
struct EstimateFields : SalesFields {
  static constexpr auto EstimateOf(const auto& family) {
    return family.Without(ARAccount, ShipTo, IsPending, ShipDate, ShipMethod);
  }
};

struct EstimateTable : EstimateFields {
  // No printing flag; the active flag after the bill address.
  static constexpr auto Header =
      EstimateOf(SalesHeader).Without(IsToBePrinted).After(BillTo, Always(IsActive).From(FwXML(3)));
  static constexpr auto ModHeader = Header.Replacing(Template, TemplateAlwaysNamed);
  static constexpr auto AddBody = AddBodyOf(Header);
  static constexpr auto ModBody = ModBodyOf(ModHeader);
  static constexpr auto SavedHeader = EstimateOf(SalesSavedHeader);
  static constexpr auto RetForm = RetFormOf(SavedHeader);
  // Read besides what the saved form writes.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads(Template),
      Reads(IsActive),
      Reads("EstimateLineRet", ItemLines),
      Reads("EstimateLineGroupRet", ItemLines),
      Reads("LinkedTxn", &ReadLinkedTxn).CheckedBy(&CheckLinkedTxn),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<Estimate::kType>),
  };
  // clang-format on
};

// A new estimate is active: an inactive one would be hidden in the product
// from the moment it is added.
Estimate::Estimate() : SalesTransaction(kType, record::TablesOf<SalesTransaction, EstimateTable>(), kEstimateTraits) {
  SetIsActive(true);
}

// No public custom fields, ship address, pending flag, ship method,
// receivables account or ship date; the active flag after the total.
const automation::MemberTable* Estimate::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using E = Estimate;
  static constexpr auto members =
      m::Record.Without(m::CustomFields, m::ShipTo, m::IsPending, m::ShipMethod, m::ARAccount, m::ShipDate)
          .After(m::Total, Get<&E::IsActive>("IsActive"), Let<&E::SetIsActive>("IsActive"));
  static const MemberTable table = m::TableOf("Estimate", members);
  return &table;
}

}  // namespace pellamor
