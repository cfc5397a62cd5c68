#include "pellamor/transactions/CreditMemo.h"

#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/SalesFields.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

namespace {

// The template is gated like every other setter: a changed template is an
// edit the product must be sent.
constexpr SalesTraits kCreditMemoTraits{
    .master = CompanyCollection::CreditMemos,
    .raiser = "Pellamor:CreditMemo",
    .gate = SetterRule::Gated(FwXML(2, 1)),
    .takesPreferences = false,
    .terms = SalesTerms::Kept,
    .rollUp = SalesRollUp::AddressesAndLines,
    .raisesWarning = false,
    .raisesNoQuantity = false,
    .missingCustomer = errors::InvalidCustomer,
    .customFields = SalesCustomFields::ApplicationOnly,
    .keyFallsBackToTxnId = true,
};

}  // namespace

struct CreditMemoTable : SalesFields {
  // The header of an add and of a modify, split where the template stands:
  // a modify always names it, so that a cleared template reaches the product.
  static constexpr Step BeforeTemplate[] = {ByName(Customer), ByName(Class), ByName(ARAccount)};
  static constexpr Step AfterTemplate[] = {
      Always(TxnDate),
      Always(RefNumber),
      Always(BillTo),
      Always(ShipTo),
      Always(IsPending),
      Always(PONumber),
      ByName(Terms),
      UnlessEmpty(DueDate),
      ByName(SalesRep),
      Always(FOB),
      UnlessEmpty(ShipDate),
      ByName(ShipMethod),
      ByName(SalesTaxItem),
      Always(Memo),
      ByName(CustomerMessage),
      Always(IsToBePrinted),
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
      ByName(ARAccount),
      Always(TxnDate),
      Always(RefNumber),
      Always(BillTo),
      Always(ShipTo),
      Always(IsPending),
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
      Always(TotalAmount),
      Always(Memo),
      ByName(CustomerMessage),
      Always(IsToBePrinted),
      ByName(SalesTaxCode),
      Write(&WriteLinkedTxns),
      Write(&WriteLines<true, false>),
      UnlessEmpty(UserData),
  };
  // Read besides what the saved form writes.
  static constexpr Reader AlsoReads[] = {
      Reads(Template),
      Reads(CreditRemaining),
      Reads("CreditMemoLineRet", &ReadItemLine),
      Reads("CreditMemoLineGroupRet", &ReadItemLine),
      Reads("LinkedTxn", &ReadLinkedTxn),
      Reads("DataExtRet", &ReadDataExtRet),
  };
};

CreditMemo::CreditMemo()
    : SalesTransaction(kType, record::TablesOf<SalesTransaction, CreditMemoTable>(), kCreditMemoTraits) {}

const automation::MemberTable* CreditMemo::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using C = CreditMemo;
  static const MemberTable table("CreditMemo", {
      m::Template,
      m::CustomFields,
      m::ApplicationFields,
      m::SaveDataExtensions,
      record::members::CollectionKey,
      m::State,
      Get<&C::Class>("Class"),
      Let<&C::SetClass>("Class"),
      Get<&C::Terms>("Terms"),
      Let<&C::SetTerms>("Terms"),
      m::Addresses,
      m::IsPending,
      m::PrintingToCustomer,
      m::ARAccount,
      m::SalesRepToTaxCode,
      m::PONumber,
      m::DatesToTax,
      Get<&C::Total>("Total"),
      Get<&C::LinkedTxns>("LinkedTxns"),
      Get<&C::CreditRemaining>("CreditRemaining"),
      record::members::Validate,
  });
  return &table;
}

}  // namespace pellamor
