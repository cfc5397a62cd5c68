#include "pellamor/transactions/Invoice.h"

#include "pellamor/base/Company.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/SalesFields.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

constexpr SalesTraits kInvoiceTraits{
    .master = CompanyCollection::Invoices,
    .raiser = "Pellamor:Invoice",
    .gate = SetterRule::Gated(FwXML(2, 1)),
    .takesPreferences = true,
    .terms = SalesTerms::DueAndDiscount,
    .rollUp = SalesRollUp::AddressesAndLines,
    .raisesWarning = true,
    .raisesNoQuantity = true,
    .missingCustomer = errors::InvalidCustomer,
    .customFields = SalesCustomFields::PublicAndLines,
};

}  // namespace

struct InvoiceTable : SalesFields {
  static bool NamesTaxItemInUS(const S& record) { return InUSEdition(record) && CompanyHasDefaultTaxItem(record); }

  // ---- Bodies ----

  // The header of an add, and of a modify after its TxnID and EditSequence.
  static constexpr Step Header[] = {
      ByName(Customer),
      ByName(Class),
      ByName(ARAccount),
      ByName(Template).From(FwXML(3)),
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
      ByName(SalesTaxItem).When(&NamesTaxItemInUS),
      Always(Memo),
      ByName(CustomerMessage),
      Always(IsToBePrinted),
      ByName(SalesTaxCode).When(&InUSEdition),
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
      ByName(ARAccount),
      Always(TxnDate),
      Always(RefNumber),
      Always(BillTo),
      Always(ShipTo),
      Always(IsPending),
      Always(IsFinanceCharge),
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
      Always(AppliedAmount),
      Always(BalanceRemaining),
      Always(Memo),
      ByName(CustomerMessage),
      Always(IsToBePrinted),
      ByName(SalesTaxCode),
      Always(SuggestedDiscountAmount),
      Always(SuggestedDiscountDate),
      Write(&WriteLinkedTxns),
      Write(&WriteLines<true, false>),
      UnlessEmpty(UserData),
  };
  // Read besides what the saved form writes.
  static constexpr Reader AlsoReads[] = {
      Reads(Template),
      Reads(IsPaid),
      Reads(Tax1Total),
      Reads(Tax2Total),
      Reads("ExchangeRate", &ReadExchangeRate),
      Reads("InvoiceLineRet", &ReadItemLine),
      Reads("InvoiceLineGroupRet", &ReadItemLine),
      Reads("LinkedTxn", &ReadLinkedTxn),
      Reads("DataExtRet", &ReadDataExtRet),
  };
};

using T = InvoiceTable;

Invoice::Invoice() : SalesTransaction(kType, record::TablesOf<SalesTransaction, InvoiceTable>(), kInvoiceTraits) {}

// ---- The saved bill ----

int32_t Invoice::SaveAsfBill(const std::string& FilePath) {
  const Ref<ListRecord> terms = record::RefOf<SalesTransaction>(*this, T::Terms).Object().As<ListRecord>();
  if (!terms) throw errors::TermCodeDoesNotExist.Error(Traits().raiser);
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->IOClear();
  builder->InsertQueryRs(terms, 1);
  Session().company.As<Company>()->XMLVendorQueryRs(builder, 2);
  builder->InsertQueryRs(Ref<Invoice>(this), 3);
  builder->SaveToFile(FilePath);
  return 0;
}

// ---- Members ----

const automation::MemberTable* Invoice::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using I = Invoice;
  static const MemberTable table("Invoice", {
      Get<&I::ExchangeRate>("ExchangeRate"),
      Get<&I::GSTTaxTotal>("GSTTaxTotal"),
      Get<&I::PSTTaxTotal>("PSTTaxTotal"),
      m::Template,
      m::CustomFields,
      m::ApplicationFields,
      Method<&I::CommitCustomFields>("CommitCustomFields"),
      m::SaveDataExtensions,
      Let<&I::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      m::State,
      Get<&I::Class>("Class"),
      Let<&I::SetClass>("Class"),
      Get<&I::Terms>("Terms"),
      Let<&I::SetTerms>("Terms"),
      m::Addresses,
      m::IsPending,
      Get<&I::IsPaid>("IsPaid"),
      Get<&I::IsFinanceCharge>("IsFinanceCharge"),
      m::PrintingToCustomer,
      m::ARAccount,
      m::SalesRepToTaxCode,
      m::PONumber,
      m::DatesToTax,
      Get<&I::AppliedAmount>("AppliedAmount"),
      Get<&I::BalanceRemaining>("BalanceRemaining"),
      Get<&I::SuggestedDiscountAmount>("SuggestedDiscountAmount"),
      Get<&I::SuggestedDiscountDate>("SuggestedDiscountDate"),
      Get<&I::LinkedTxns>("LinkedTxns"),
      record::members::Validate,
      Method<&I::SaveAsfBill>("SaveAsfBill"),
  });
  return &table;
}

}  // namespace pellamor
