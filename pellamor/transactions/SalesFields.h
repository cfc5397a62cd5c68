// The fields every sales transaction holds, the hooks and checks their
// tables share, and the family's header and saved form: each sales type's
// table (InvoiceTable, SalesReceiptTable, CreditMemoTable, ...) derives from
// SalesFields and states its bodies as the family's with its own
// differences, and its own readers.
//
// The fields store without a rule of their own: the gate differs by type, so
// the record's setters admit the change by their type's row
// (SalesTransaction::RuleOf) before they store through the field.
#pragma once

#include <string>

#include "pellamor/base/Address.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/Sequence.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/ItemLinesRow.h"
#include "pellamor/transactions/RowChecks.h"
#include "pellamor/transactions/SalesTransaction.h"
#include "pellamor/transactions/UsedLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"

namespace pellamor {

// A reference whose setter the type's row admits; a client's rename sends
// the new name.
template <class Key, class Member>
constexpr record::Field<SalesTransaction> RowReference(const Key& key, std::string_view element, Member member,
                                                       foEnumListType list) {
  return record::Field<SalesTransaction>::Reference(key, element, member, list, SetterRule::Plain())
      .RenameSendsName();
}

struct SalesFields : record::Table<SalesTransaction> {
  using S = SalesTransaction;

  static constexpr Field TxnID = Field::Value("TxnID", &S::txnId_);
  static constexpr Field TxnNumber = Field::Value("TxnNumber", &S::txnNumber_);
  static constexpr Field Customer = RowReference(Keys::Customer, "CustomerRef", &S::customer_, foListCustomers);
  static constexpr Field Class = RowReference(Keys::Class, "ClassRef", &S::class_, foListClasses);
  static constexpr Field ARAccount = RowReference(Keys::ARAccount, "ARAccountRef", &S::arAccount_, foListAccounts);
  static constexpr Field Template = RowReference(Keys::Template, "TemplateRef", &S::template_, foListTemplates);
  static constexpr Field Terms = RowReference(Keys::Terms, "TermsRef", &S::terms_, foListTerms);
  static constexpr Field SalesRep = RowReference(Keys::SalesRep, "SalesRepRef", &S::salesRep_, foListSalesRep);
  static constexpr Field ShipMethod =
      RowReference(Keys::ShipMethod, "ShipMethodRef", &S::shipMethod_, foListShipMethods);
  static constexpr Field SalesTaxItem =
      RowReference(Keys::SalesTaxItem, "ItemSalesTaxRef", &S::salesTaxItem_, foListItems);
  static constexpr Field CustomerMessage =
      RowReference(Keys::CustomerMessage, "CustomerMsgRef", &S::customerMessage_, foListCustomerMessages);
  static constexpr Field SalesTaxCode =
      RowReference(Keys::SalesTaxCode, "CustomerSalesTaxCodeRef", &S::salesTaxCode_, foListSalesTaxCodes);
  static constexpr Field PaymentMethod =
      RowReference(Keys::PaymentMethod, "PaymentMethodRef", &S::paymentMethod_, foListPaymentMethods);
  static constexpr Field DepositToAccount =
      RowReference(Keys::DepositToAccount, "DepositToAccountRef", &S::depositToAccount_, foListAccounts);
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &S::txnDate_, SetterRule::Plain());
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &S::refNumber_, SetterRule::Plain());
  static constexpr Field FOB = Field::Property(Keys::FOB, &S::fob_, SetterRule::Plain());
  static constexpr Field Memo = Field::Property(Keys::Memo, &S::memo_, SetterRule::Plain());
  static constexpr Field PONumber = Field::Property(Keys::PONumber, &S::poNumber_, SetterRule::Plain());
  static constexpr Field CheckNumber = Field::Property(Keys::CheckNumber, &S::checkNumber_, SetterRule::Plain());
  static constexpr Field IsPending = Field::Property(Keys::IsPending, &S::isPending_, SetterRule::Plain());
  static constexpr Field IsToBePrinted = Field::Property(Keys::IsToBePrinted, &S::isToBePrinted_, SetterRule::Plain());
  static constexpr Field DueDate = Field::Property(Keys::DueDate, &S::dueDate_, SetterRule::Plain());
  static constexpr Field ShipDate = Field::Property(Keys::ShipDate, &S::shipDate_, SetterRule::Plain());
  static constexpr Field IsActive = Field::Property(Keys::IsActive, &S::isActive_, SetterRule::Plain());
  static constexpr Field IsManuallyClosed =
      Field::Property(Keys::IsManuallyClosed, &S::isManuallyClosed_, SetterRule::Plain());
  static constexpr Field IsFullyInvoiced =
      Field::Property(Keys::IsFullyInvoiced, &S::isFullyInvoiced_, SetterRule::Plain());
  static constexpr Field IsFinanceCharge = Field::Value("IsFinanceCharge", &S::isFinanceCharge_);
  static constexpr Field IsPaid = Field::Value("IsPaid", &S::isPaid_);
  static constexpr Field Subtotal = Field::Value("Subtotal", &S::subtotal_);
  static constexpr Field SalesTaxPercentage = Field::Value("SalesTaxPercentage", &S::salesTaxPercentage_);
  static constexpr Field SalesTaxTotal = Field::Value("SalesTaxTotal", &S::salesTaxTotal_);
  static constexpr Field AppliedAmount = Field::Value("AppliedAmount", &S::appliedAmount_);
  static constexpr Field BalanceRemaining = Field::Value("BalanceRemaining", &S::balanceRemaining_);
  static constexpr Field SuggestedDiscountAmount =
      Field::Value("SuggestedDiscountAmount", &S::suggestedDiscountAmount_);
  static constexpr Field SuggestedDiscountDate = Field::Value("SuggestedDiscountDate", &S::suggestedDiscountDate_);
  static constexpr Field TotalAmount = Field::Value("TotalAmount", &S::total_);
  static constexpr Field CreditRemaining = Field::Value("CreditRemaining", &S::creditRemaining_);
  static constexpr Field Tax1Total = Field::Value("Tax1Total", &S::tax1Total_);
  static constexpr Field Tax2Total = Field::Value("Tax2Total", &S::tax2Total_);
  // Each type's readers name the row for its two line elements.
  static constexpr Field ItemLines = ItemLinesRow<S, &S::itemLines_, &S::pendingLines_>::kField;
  // The addresses' own setters mark a loaded address Dirty, which the
  // record reports where its type's row rolls its parts up.
  static constexpr Field BillTo =
      Field::Part({}, "BillAddress", &S::billTo_, ::pellamor::Address::kPartKind).ReportsDirty();
  static constexpr Field ShipTo =
      Field::Part({}, "ShipAddress", &S::shipTo_, ::pellamor::Address::kPartKind).ReportsDirty();

  // ---- Hooks ----

  static void WriteLinkedTxns(const S& record, xmlBldr& builder) { record.linkedTxns_.Write(builder); }
  // The saved form holds the amounts as they stand, not as they were last read.
  static void BringAmountsUpToDate(const S& record, xmlBldr&) { const_cast<S&>(record).Refresh(); }

  static void ReadLinkedTxn(S& record, const RowNode& element) { record.linkedTxns_.Made().AddRead(element); }
  static void ReadExchangeRate(S& record, const RowNode& element) {
    record.exchangeRate_ = ModConvertDtypes::StrToSingle(element.Text());
  }
  static void ReadDataExtRet(S& record, const RowNode& element) {
    ParseDataExtRet(record, element, *record.fields_.Custom());
  }

  // ---- Checking hooks ----

  // What ReadExchangeRate raises for its element (the other hooks' checks
  // are the transactions', RowChecks.h).
  static void CheckExchangeRate(const RowNode& element) {
    static_cast<void>(ModConvertDtypes::StrToSingle(element.Text()));
  }

  // The company's default sales tax item, which decides whether an add
  // names the record's.
  static bool CompanyHasDefaultTaxItem(const S&) {
    const automation::Ref<Company> company = Session().company.As<Company>();
    return company && !company->Preferences()->DefaultItemSalesTax().empty();
  }

  // ---- The family's bodies ----

  // From the date to the terms, as the header and the saved form write them.
  static constexpr Step DateToTerms[] = {Always(TxnDate),   Always(RefNumber), Always(BillTo), Always(ShipTo),
                                         Always(IsPending), Always(PONumber),  ByName(Terms)};

  // The header of an add, and of a modify after its TxnID and EditSequence,
  // as the credit memo writes it; each type's is this one with its own
  // differences.
  static constexpr auto SalesHeader = record::Join<Step>(
      ByName(Customer),
      ByName(Class),
      ByName(ARAccount),
      ByName(Template).From(FwXML(3)),
      DateToTerms,
      UnlessEmpty(DueDate),
      ByName(SalesRep),
      Always(FOB),
      UnlessEmpty(ShipDate),
      ByName(ShipMethod),
      ByName(SalesTaxItem),
      Always(Memo),
      ByName(CustomerMessage),
      Always(IsToBePrinted),
      ByName(SalesTaxCode));
  // The fields of the saved form, as the credit memo writes them.
  static constexpr auto SalesSavedHeader = record::Join<Step>(
      Always(TxnID),
      Always(TimeCreated),
      Always(TimeModified),
      Always(EditSequence),
      Always(TxnNumber),
      ByName(Customer),
      ByName(Class),
      ByName(ARAccount),
      DateToTerms,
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
      ByName(SalesTaxCode));
  // The template of a type whose modify always names it, an empty name too,
  // so that a cleared template reaches the product.
  static constexpr Step TemplateAlwaysNamed = ByNameAlways(Template).From(FwXML(3));
  // The tax item named only where the company has a default one.
  static constexpr Step TaxItemBesideDefault = ByName(SalesTaxItem).When(&CompanyHasDefaultTaxItem);

  // An add: the type's header, then each line as added.
  static constexpr record::Sequence<Step, 2> AddBodyOf(std::span<const Step> header) {
    return {Steps(header), Lines(ItemLines, record::LineBody::Add)};
  }
  // A modify: the record's identity, the type's header, then each line as
  // modified.
  static constexpr record::Sequence<Step, 4> ModBodyOf(std::span<const Step> header) {
    return {Always(TxnID), Always(EditSequence), Steps(header), Lines(ItemLines, record::LineBody::Modify)};
  }
  // The saved form: the amounts brought up to date, the type's saved
  // header, each line as saved, and the client's data.
  static constexpr record::Sequence<Step, 4> RetFormOf(std::span<const Step> savedHeader) {
    return {Write(&BringAmountsUpToDate), Steps(savedHeader), Lines(ItemLines, record::LineBody::Saved),
            UnlessEmpty(UserData)};
  }
  // The same with the linked transactions before the lines.
  static constexpr record::Sequence<Step, 5> RetFormWithLinksOf(std::span<const Step> savedHeader) {
    return {Write(&BringAmountsUpToDate), Steps(savedHeader), Write(&WriteLinkedTxns),
            Lines(ItemLines, record::LineBody::Saved), UnlessEmpty(UserData)};
  }

  // ---- The rules every sales type checks ----

  static void CheckARAccount(S& record) {
    const pmListObjectRef& reference = RefOf(record, ARAccount);
    if (reference.FullName().empty()) return;
    const automation::Ref<pellamor::Account> account =
        const_cast<pmListObjectRef&>(reference).Object().As<pellamor::Account>();
    if (!account)
      record.Errors()->Add(errors::BadAccount, "ARAccount");
    else if (account->AccountType() != fwAccountsReceivable)
      record.Errors()->Add(errors::ReceivablesAccountRequired, "ARAccount");
  }
  static void CheckCustomer(S& record) {
    if (RefOf(record, Customer).FullName().empty())
      record.Errors()->Add(record.traits_.missingCustomer, "Customer");
  }
  // A line with an item or a description is used, whatever the type: a
  // description-only line is the client's comment. The blank ones after the
  // last used or failed line go.
  static void CheckLines(S& record) {
    const int32_t walked = KeepUsedLines(*record.itemLines_, *record.Errors(), [](const txnItemLine& line) {
      return !line.Item().empty() || !line.Description().empty();
    });
    if (record.itemLines_->Count() == 0) record.Errors()->Add(errors::NeedsLine, std::to_string(walked));
  }
  static constexpr Check Checks[] = {Check::Rule(&CheckARAccount), Check::Rule(&CheckCustomer),
                                     Check::Rule(&CheckLines)};
};

}  // namespace pellamor
