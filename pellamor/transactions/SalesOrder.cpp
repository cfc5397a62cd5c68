#include "pellamor/transactions/SalesOrder.h"

#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/SalesFields.h"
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
    .rollUp = SalesRollUp::AddressesAndLines,
    .raisesWarning = true,
    .raisesNoQuantity = false,
    .missingCustomer = errors::InvalidCustomer,
    .customFields = SalesCustomFields::ApplicationOnly,
    .computesTotal = true,
};

}  // namespace

struct SalesOrderTable : SalesFields {
  using F = record::Form;

  // The header of an add, and of a modify after its TxnID and EditSequence.
  static constexpr Step Header[] = {
      ByName(Customer),
      ByName(Class),
      ByName(Template).From(FwXML(3)),
      Always(TxnDate),
      Always(RefNumber),
      Always(BillTo),
      Always(ShipTo),
      Always(PONumber),
      ByName(Terms),
      UnlessEmpty(DueDate),
      ByName(SalesRep),
      Always(FOB),
      UnlessEmpty(ShipDate),
      ByName(ShipMethod),
      ByName(SalesTaxItem).When(&CompanyHasDefaultTaxItem),
      Always(IsManuallyClosed).As(F::FlagWord),
      Always(Memo),
      ByName(CustomerMessage),
      Always(IsToBePrinted).As(F::FlagWord),
      ByName(SalesTaxCode),
  };
  static constexpr Step AddBody[] = {Steps(Header), Write(&WriteLines<false, false>)};
  static constexpr Step ModBody[] = {Always(TxnID), Always(EditSequence), Steps(Header),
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
      Always(ShipTo),
      Always(PONumber),
      ByName(Terms),
      Always(DueDate),
      ByName(SalesRep),
      Always(FOB),
      Always(ShipDate),
      ByName(ShipMethod),
      Always(Subtotal),
      ByName(SalesTaxItem),
      Always(SalesTaxPercentage),
      Always(SalesTaxTotal),
      Always(IsManuallyClosed).As(F::FlagWord),
      Always(IsFullyInvoiced).As(F::FlagWord),
      Always(Memo),
      ByName(CustomerMessage),
      Always(IsToBePrinted).As(F::FlagWord),
      ByName(SalesTaxCode),
      Write(&WriteLinkedTxns),
      Write(&WriteLines<true, false>),
      UnlessEmpty(UserData),
  };
  // Read besides what the saved form writes.
  static constexpr Reader AlsoReads[] = {
      Reads(Template),
      Reads(TotalAmount),
      Reads("SalesOrderLineRet", &ReadItemLine),
      Reads("SalesOrderLineGroupRet", &ReadItemLine),
      Reads("LinkedTxn", &ReadLinkedTxn),
      Reads("DataExtRet", &ReadDataExtRet),
  };
};

SalesOrder::SalesOrder()
    : SalesTransaction(kType, record::TablesOf<SalesTransaction, SalesOrderTable>(), kSalesOrderTraits) {}

const automation::MemberTable* SalesOrder::Members() const noexcept {
  using namespace automation;
  using O = SalesOrder;
  static const MemberTable table("SalesOrder", {
      Get<&O::Template>("Template"),
      Let<&O::SetTemplate>("Template"),
      Get<&O::CustomFields>("CustomFields"),
      Get<&O::ApplicationFields>("ApplicationFields"),
      Method<&O::SaveDataExtensions>("SaveDataExtensions"),
      Let<&O::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      Get<&O::ObjectState>("ObjectState"),
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&O::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      Let<&O::SetTxnDate>("TxnDate"),
      Get<&O::TxnDate>("TxnDate"),
      Get<&O::ItemLines>("ItemLines"),
      Let<&O::SetRefNumber>("RefNumber"),
      Get<&O::RefNumber>("RefNumber"),
      Let<&O::SetFOB>("FOB"),
      Get<&O::FOB>("FOB"),
      Let<&O::SetMemo>("Memo"),
      Get<&O::Memo>("Memo"),
      Get<&O::Class>("Class"),
      Let<&O::SetClass>("Class"),
      Get<&O::Terms>("Terms"),
      Let<&O::SetTerms>("Terms"),
      Get<&O::BillTo>("BillTo"),
      Get<&O::ShipTo>("ShipTo"),
      Let<&O::SetIsFullyInvoiced>("IsFullyInvoiced"),
      Get<&O::IsFullyInvoiced>("IsFullyInvoiced"),
      Let<&O::SetIsManuallyClosed>("IsManuallyClosed"),
      Get<&O::IsManuallyClosed>("IsManuallyClosed"),
      Get<&O::IsFinanceCharge>("IsFinanceCharge"),
      Let<&O::SetIsToBePrinted>("IsToBePrinted"),
      Get<&O::IsToBePrinted>("IsToBePrinted"),
      Let<&O::SetShipMethod>("ShipMethod"),
      Get<&O::ShipMethod>("ShipMethod"),
      Let<&O::SetCustomer>("Customer"),
      Get<&O::Customer>("Customer"),
      Let<&O::SetSalesRep>("SalesRep"),
      Get<&O::SalesRep>("SalesRep"),
      Let<&O::SetSalesTaxItem>("SalesTaxItem"),
      Get<&O::SalesTaxItem>("SalesTaxItem"),
      Let<&O::SetCustomerMessage>("CustomerMessage"),
      Get<&O::CustomerMessage>("CustomerMessage"),
      Let<&O::SetSalesTaxCode>("SalesTaxCode"),
      Get<&O::SalesTaxCode>("SalesTaxCode"),
      Let<&O::SetPONumber>("PONumber"),
      Get<&O::PONumber>("PONumber"),
      Let<&O::SetDueDate>("DueDate"),
      Get<&O::DueDate>("DueDate"),
      Let<&O::SetShipDate>("ShipDate"),
      Get<&O::ShipDate>("ShipDate"),
      Get<&O::Subtotal>("Subtotal"),
      Get<&O::SalesTaxPercentage>("SalesTaxPercentage"),
      Get<&O::SalesTaxTotal>("SalesTaxTotal"),
      Get<&O::LinkedTxns>("LinkedTxns"),
      Get<&O::Total>("TotalAmount"),
      record::members::Validate,
  });
  return &table;
}

}  // namespace pellamor
