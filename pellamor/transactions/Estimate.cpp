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
    .takesPreferences = false,
    .terms = SalesTerms::Due,
    .rollUp = SalesRollUp::AddressesAndLines,
    .raisesWarning = true,
    .raisesNoQuantity = false,
    .missingCustomer = errors::InvalidCustomer,
    .customFields = SalesCustomFields::ApplicationOnly,
    .computesTotal = true,
};

}  // namespace

struct EstimateTable : SalesFields {
  // The header of an add and of a modify, split where the template stands:
  // a modify always names it, so that a cleared template reaches the product.
  static constexpr Step BeforeTemplate[] = {ByName(Customer), ByName(Class)};
  static constexpr Step AfterTemplate[] = {
      Always(TxnDate),
      Always(RefNumber),
      Always(BillTo),
      Always(IsActive).From(FwXML(3)),
      Always(PONumber),
      ByName(Terms),
      UnlessEmpty(DueDate),
      ByName(SalesRep),
      Always(FOB),
      ByName(SalesTaxItem),
      Always(Memo),
      ByName(CustomerMessage),
      ByName(SalesTaxCode),
  };
  static constexpr Step AddBody[] = {Steps(BeforeTemplate), ByName(Template).From(FwXML(3)), Steps(AfterTemplate),
                                     Write(&WriteLines<false, false>)};
  static constexpr Step ModBody[] = {Always(TxnID),
                                     Always(EditSequence),
                                     Steps(BeforeTemplate),
                                     ByNameAlways(Template).From(FwXML(3)),
                                     Steps(AfterTemplate),
                                     Write(&WriteLines<false, true>)};
  static constexpr Step RetForm[] = {
      Write(&BringAmountsUpToDate),
      Always(TxnID),
      Always(TimeCreated),
      Always(TimeModified),
      Always(EditSequence),
      Always(TxnNumber),
      ByName(Customer),
      ByName(Class),
      Always(TxnDate),
      Always(RefNumber),
      Always(BillTo),
      Always(PONumber),
      ByName(Terms),
      Always(DueDate),
      ByName(SalesRep),
      Always(FOB),
      Always(Subtotal),
      ByName(SalesTaxItem),
      Always(SalesTaxPercentage),
      Always(SalesTaxTotal),
      Always(TotalAmount),
      Always(Memo),
      ByName(CustomerMessage),
      Always(IsToBePrinted),
      ByName(SalesTaxCode),
      Write(&WriteLines<true, false>),
      UnlessEmpty(UserData),
  };
  // Read besides what the saved form writes.
  static constexpr Reader AlsoReads[] = {
      Reads(Template),
      Reads(IsActive),
      Reads("EstimateLineRet", &ReadItemLine),
      Reads("EstimateLineGroupRet", &ReadItemLine),
      Reads("LinkedTxn", &ReadLinkedTxn),
      Reads("DataExtRet", &ReadDataExtRet),
  };
};

// A new estimate is active: an inactive one would be hidden in the product
// from the moment it is added.
Estimate::Estimate() : SalesTransaction(kType, record::TablesOf<SalesTransaction, EstimateTable>(), kEstimateTraits) {
  SetIsActive(true);
}

const automation::MemberTable* Estimate::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using E = Estimate;
  static const MemberTable table("Estimate", {
      m::Template,
      m::ApplicationFields,
      m::SaveDataExtensions,
      Let<&E::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      m::State,
      Get<&E::Class>("Class"),
      Let<&E::SetClass>("Class"),
      Get<&E::Terms>("Terms"),
      Let<&E::SetTerms>("Terms"),
      Get<&E::BillTo>("BillTo"),
      Let<&E::SetIsToBePrinted>("IsToBePrinted"),
      Get<&E::IsToBePrinted>("IsToBePrinted"),
      Let<&E::SetCustomer>("Customer"),
      Get<&E::Customer>("Customer"),
      m::SalesRepToTaxCode,
      m::PONumber,
      Let<&E::SetDueDate>("DueDate"),
      Get<&E::DueDate>("DueDate"),
      Get<&E::Subtotal>("Subtotal"),
      Get<&E::SalesTaxPercentage>("SalesTaxPercentage"),
      Get<&E::SalesTaxTotal>("SalesTaxTotal"),
      Get<&E::Total>("Total"),
      Get<&E::IsActive>("IsActive"),
      Let<&E::SetIsActive>("IsActive"),
      Get<&E::LinkedTxns>("LinkedTxns"),
      record::members::Validate,
  });
  return &table;
}

}  // namespace pellamor
