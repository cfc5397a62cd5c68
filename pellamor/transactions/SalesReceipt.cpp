#include "pellamor/transactions/SalesReceipt.h"

#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/SalesFields.h"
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
  using R = SalesReceipt;
  static const MemberTable table("SalesReceipt", {
      Get<&R::Template>("Template"),
      Let<&R::SetTemplate>("Template"),
      Get<&R::CustomFields>("CustomFields"),
      Get<&R::ApplicationFields>("ApplicationFields"),
      Method<&R::SaveDataExtensions>("SaveDataExtensions"),
      Let<&R::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      Get<&R::ObjectState>("ObjectState"),
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&R::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      Let<&R::SetTxnDate>("TxnDate"),
      Get<&R::TxnDate>("TxnDate"),
      Get<&R::ItemLines>("ItemLines"),
      Let<&R::SetRefNumber>("RefNumber"),
      Default(Get<&R::RefNumber>("RefNumber")),
      Let<&R::SetFOB>("FOB"),
      Get<&R::FOB>("FOB"),
      Let<&R::SetMemo>("Memo"),
      Get<&R::Memo>("Memo"),
      Get<&R::Class>("Class"),
      Let<&R::SetClass>("Class"),
      Get<&R::BillTo>("BillTo"),
      Get<&R::ShipTo>("ShipTo"),
      Let<&R::SetIsPending>("IsPending"),
      Get<&R::IsPending>("IsPending"),
      Get<&R::CheckNumber>("CheckNumber"),
      Let<&R::SetCheckNumber>("CheckNumber"),
      Get<&R::PaymentMethod>("PaymentMethod"),
      Let<&R::SetPaymentMethod>("PaymentMethod"),
      Let<&R::SetIsToBePrinted>("IsToBePrinted"),
      Get<&R::IsToBePrinted>("IsToBePrinted"),
      Let<&R::SetShipMethod>("ShipMethod"),
      Get<&R::ShipMethod>("ShipMethod"),
      Let<&R::SetCustomer>("Customer"),
      Get<&R::Customer>("Customer"),
      Let<&R::SetSalesRep>("SalesRep"),
      Get<&R::SalesRep>("SalesRep"),
      Let<&R::SetSalesTaxItem>("SalesTaxItem"),
      Get<&R::SalesTaxItem>("SalesTaxItem"),
      Let<&R::SetCustomerMessage>("CustomerMessage"),
      Get<&R::CustomerMessage>("CustomerMessage"),
      Let<&R::SetSalesTaxCode>("SalesTaxCode"),
      Get<&R::SalesTaxCode>("SalesTaxCode"),
      Let<&R::SetDueDate>("DueDate"),
      Get<&R::DueDate>("DueDate"),
      Let<&R::SetShipDate>("ShipDate"),
      Get<&R::ShipDate>("ShipDate"),
      Get<&R::Subtotal>("Subtotal"),
      Get<&R::SalesTaxPercentage>("SalesTaxPercentage"),
      Get<&R::SalesTaxTotal>("SalesTaxTotal"),
      Get<&R::Total>("Total"),
      Get<&R::DepositToAccount>("DepositToAccount"),
      Let<&R::SetDepositToAccount>("DepositToAccount"),
      record::members::Validate,
  });
  return &table;
}

}  // namespace pellamor
