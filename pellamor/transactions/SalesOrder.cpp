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

// The run from the state to the memo is the other types', but that the
// number is no default member.
const automation::MemberTable* SalesOrder::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using O = SalesOrder;
  static const MemberTable table("SalesOrder", {
      m::Template,
      m::CustomFields,
      m::ApplicationFields,
      m::SaveDataExtensions,
      Let<&O::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      Get<&O::ObjectState>("ObjectState"),
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&O::TxnId>("TxnId"),
      record::members::Times,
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
      m::Addresses,
      Let<&O::SetIsFullyInvoiced>("IsFullyInvoiced"),
      Get<&O::IsFullyInvoiced>("IsFullyInvoiced"),
      Let<&O::SetIsManuallyClosed>("IsManuallyClosed"),
      Get<&O::IsManuallyClosed>("IsManuallyClosed"),
      Get<&O::IsFinanceCharge>("IsFinanceCharge"),
      m::PrintingToCustomer,
      m::SalesRepToTaxCode,
      m::PONumber,
      m::DatesToTax,
      Get<&O::LinkedTxns>("LinkedTxns"),
      Get<&O::Total>("TotalAmount"),
      record::members::Validate,
  });
  return &table;
}

}  // namespace pellamor
