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
    .lineEvents = SalesLineEvents::WarningsAndShortages,
    .customFields = SalesCustomFields::PublicAndLines,
    .answerCarriesTotal = false,
};

}  // namespace

struct InvoiceTable : SalesFields {
  static bool NamesTaxItemInUS(const S& record) { return InUSEdition(record) && CompanyHasDefaultTaxItem(record); }

  // ---- Bodies ----

  // The tax item and the tax code only where the US edition takes them.
  static constexpr auto Header = SalesHeader.Replacing(SalesTaxItem, ByName(SalesTaxItem).When(&NamesTaxItemInUS))
                                     .Replacing(SalesTaxCode, ByName(SalesTaxCode).When(&InUSEdition));
  static constexpr auto AddBody = AddBodyOf(Header);
  static constexpr auto ModBody = ModBodyOf(Header);
  // The finance charge flag; what is applied and left instead of the total;
  // the suggested discount.
  static constexpr auto SavedHeader =
      SalesSavedHeader.After(IsPending, Always(IsFinanceCharge))
          .Replacing(TotalAmount, Always(AppliedAmount), Always(BalanceRemaining))
          .After(SalesTaxCode, Always(SuggestedDiscountAmount), Always(SuggestedDiscountDate));
  static constexpr auto RetForm = RetFormWithLinksOf(SavedHeader);
  // Read besides what the saved form writes.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads(Template),
      Reads(IsPaid),
      Reads(Tax1Total),
      Reads(Tax2Total),
      Reads("ExchangeRate", &ReadExchangeRate).CheckedBy(&CheckExchangeRate),
      Reads("InvoiceLineRet", ItemLines),
      Reads("InvoiceLineGroupRet", ItemLines),
      Reads("LinkedTxn", &ReadLinkedTxn).CheckedBy(&CheckLinkedTxn),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<Invoice::kType>),
  };
  // clang-format on
};

Invoice::Invoice() : SalesTransaction(kType, record::TablesOf<SalesTransaction, InvoiceTable>(), kInvoiceTraits) {}

// ---- The saved bill ----

int32_t Invoice::SaveAsfBill(const std::string& FilePath) {
  const Ref<Record> terms = record::RefOf<SalesTransaction>(*this, InvoiceTable::Terms).Object().As<Record>();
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

// The exchange rate and the other editions' taxes first; the line custom
// fields' commit; the paid and finance charge flags after the pending one;
// what is applied and left and the suggested discount where the others have
// the total; the saved bill last.
const automation::MemberTable* Invoice::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using I = Invoice;
  static constexpr auto members =
      m::Record
          .Before(m::Template, Get<&I::ExchangeRate>("ExchangeRate"), Get<&I::GSTTaxTotal>("GSTTaxTotal"),
                  Get<&I::PSTTaxTotal>("PSTTaxTotal"))
          .After(m::ApplicationFields, Method<&I::CommitCustomFields>("CommitCustomFields"))
          .After(m::IsPending, Get<&I::IsPaid>("IsPaid"), m::IsFinanceCharge)
          .Replacing(m::Total, Get<&I::AppliedAmount>("AppliedAmount"), Get<&I::BalanceRemaining>("BalanceRemaining"),
                     Get<&I::SuggestedDiscountAmount>("SuggestedDiscountAmount"),
                     Get<&I::SuggestedDiscountDate>("SuggestedDiscountDate"))
          .After(record::members::Validate, Method<&I::SaveAsfBill>("SaveAsfBill"));
  static const MemberTable table = m::TableOf("Invoice", members);
  return &table;
}

}  // namespace pellamor
