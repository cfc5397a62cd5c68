#include "pellamor/transactions/SalesReceipt.h"

#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/SalesFields.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

namespace {

// The deposit account is the receipt's own note of where the money went:
// set on any receipt, it changes nothing the product keeps.
constexpr SalesSetterRule kReceiptUngated[] = {{"DepositToAccount", SetterRule::Plain()}};

constexpr SalesTraits kSalesReceiptTraits{
    .master = CompanyCollection::SalesReceipts,
    .raiser = "Pellamor:SalesReceipt",
    .gate = SetterRule::WhileNew(),
    .ungated = kReceiptUngated,
    .takesPreferences = false,
    .terms = SalesTerms::None,
    .rollUp = SalesRollUp::None,
    .raisesWarning = false,
    .raisesNoQuantity = false,
    .missingCustomer = errors::CustomerRequired,
    .customFields = SalesCustomFields::ApplicationOnly,
};

}  // namespace

struct SalesReceiptTable : SalesFields {
  // The product keeps a receipt as it was added.
  static void RefuseModify(const S& record, xmlBldr&) { RaiseLibError(record.RecordWord(), errors::ModRqNotSupported); }

  static constexpr Step AddBody[] = {
      ByName(Customer),
      ByName(Class),
      ByName(Template).From(FwXML(3)),
      Always(TxnDate),
      Always(RefNumber),
      Always(BillTo),
      Always(ShipTo),
      Always(IsPending),
      Always(CheckNumber),
      ByName(PaymentMethod),
      UnlessEmpty(DueDate),
      ByName(SalesRep),
      UnlessEmpty(ShipDate),
      ByName(ShipMethod),
      Always(FOB),
      ByName(SalesTaxItem).When(&CompanyHasDefaultTaxItem),
      Always(Memo),
      ByName(CustomerMessage),
      Always(IsToBePrinted),
      ByName(SalesTaxCode),
      ByName(DepositToAccount),
      Write(&WriteLines<false, false>),
  };
  static constexpr Step ModBody[] = {Write(&RefuseModify)};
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
      Always(IsPending),
      Always(CheckNumber),
      ByName(PaymentMethod),
      Always(DueDate),
      ByName(SalesRep),
      Always(ShipDate),
      ByName(ShipMethod),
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
      ByName(DepositToAccount),
      Write(&WriteLines<true, false>),
      UnlessEmpty(UserData),
  };
  // Read besides what the saved form writes.
  static constexpr Reader AlsoReads[] = {
      Reads(Template),
      Reads("SalesReceiptLineRet", &ReadItemLine),
      Reads("SalesReceiptLineGroupRet", &ReadItemLine),
      Reads("DataExtRet", &ReadDataExtRet),
  };
};

SalesReceipt::SalesReceipt()
    : SalesTransaction(kType, record::TablesOf<SalesTransaction, SalesReceiptTable>(), kSalesReceiptTraits) {}

const automation::MemberTable* SalesReceipt::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using R = SalesReceipt;
  static const MemberTable table("SalesReceipt", {
      m::Template,
      m::CustomFields,
      m::ApplicationFields,
      m::SaveDataExtensions,
      Let<&R::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      m::State,
      Get<&R::Class>("Class"),
      Let<&R::SetClass>("Class"),
      m::Addresses,
      m::IsPending,
      Get<&R::CheckNumber>("CheckNumber"),
      Let<&R::SetCheckNumber>("CheckNumber"),
      Get<&R::PaymentMethod>("PaymentMethod"),
      Let<&R::SetPaymentMethod>("PaymentMethod"),
      m::PrintingToCustomer,
      m::SalesRepToTaxCode,
      m::DatesToTax,
      Get<&R::Total>("Total"),
      Get<&R::DepositToAccount>("DepositToAccount"),
      Let<&R::SetDepositToAccount>("DepositToAccount"),
      record::members::Validate,
  });
  return &table;
}

}  // namespace pellamor
