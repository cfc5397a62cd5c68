#include "pellamor/transactions/Invoice.h"

#include "pellamor/base/Address.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmEventSink.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/Account.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/UsedLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/CurrencyInDouble.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"
#include "platform/xml/Dom.h"

namespace pellamor {

template <> inline constexpr bool record::kReadsRows<Invoice> = true;

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {

constexpr std::string_view kRaiser = "Pellamor:Invoice";

// The company of the session, when there is one: a record made outside a
// session (a save file read in a test, say) takes no preferences.
Ref<Company> SessionCompany() { return Session().company.As<Company>(); }

// The company's default sales tax item, which decides whether an add names
// the invoice's.
bool CompanyHasDefaultTaxItem() {
  const Ref<Company> company = SessionCompany();
  return company && !company->Preferences()->DefaultItemSalesTax().empty();
}

}  // namespace

struct InvoiceTable : record::Table<Invoice> {
  using I = Invoice;

  // An invoice has no name; the row only gives ListRecord its rule.
  static constexpr Field Name = Field::Value("Name", &I::name_);
  static constexpr Field TxnID = Field::Value("TxnID", &I::txnId_);
  static constexpr Field TxnNumber = Field::Value("TxnNumber", &I::txnNumber_);
  // Every field setter is gated alike: a loaded invoice refuses at fwXML 2.0
  // and below and turns Dirty above.
  static constexpr SetterRule Gate = Setter::From(FwXML(2, 1));
  static constexpr Field Customer =
      Field::Reference(Keys::Customer, "CustomerRef", &I::customer_, foListCustomers, Gate).RenameSendsName();
  static constexpr Field Class =
      Field::Reference(Keys::Class, "ClassRef", &I::class_, foListClasses, Gate).RenameSendsName();
  static constexpr Field ARAccount =
      Field::Reference(Keys::ARAccount, "ARAccountRef", &I::arAccount_, foListAccounts, Gate).RenameSendsName();
  static constexpr Field Template =
      Field::Reference(Keys::Template, "TemplateRef", &I::template_, foListTemplates, Gate).RenameSendsName();
  static constexpr Field Terms =
      Field::Reference(Keys::Terms, "TermsRef", &I::terms_, foListTerms, Gate).RenameSendsName();
  static constexpr Field SalesRep =
      Field::Reference(Keys::SalesRep, "SalesRepRef", &I::salesRep_, foListSalesRep, Gate).RenameSendsName();
  static constexpr Field ShipMethod =
      Field::Reference(Keys::ShipMethod, "ShipMethodRef", &I::shipMethod_, foListShipMethods, Gate)
          .RenameSendsName();
  static constexpr Field SalesTaxItem =
      Field::Reference(Keys::SalesTaxItem, "ItemSalesTaxRef", &I::salesTaxItem_, foListItems, Gate)
          .RenameSendsName();
  static constexpr Field CustomerMessage =
      Field::Reference(Keys::CustomerMessage, "CustomerMsgRef", &I::customerMessage_, foListCustomerMessages, Gate)
          .RenameSendsName();
  static constexpr Field SalesTaxCode =
      Field::Reference(Keys::SalesTaxCode, "CustomerSalesTaxCodeRef", &I::salesTaxCode_, foListSalesTaxCodes, Gate)
          .RenameSendsName();
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &I::txnDate_, Gate);
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &I::refNumber_, Gate);
  static constexpr Field FOB = Field::Property(Keys::FOB, &I::fob_, Gate);
  static constexpr Field Memo = Field::Property(Keys::Memo, &I::memo_, Gate);
  static constexpr Field PONumber = Field::Property(Keys::PONumber, &I::poNumber_, Gate);
  static constexpr Field IsPending = Field::Property(Keys::IsPending, &I::isPending_, Gate);
  static constexpr Field IsToBePrinted = Field::Property(Keys::IsToBePrinted, &I::isToBePrinted_, Gate);
  static constexpr Field DueDate = Field::Property(Keys::DueDate, &I::dueDate_, Gate);
  static constexpr Field ShipDate = Field::Property(Keys::ShipDate, &I::shipDate_, Gate);
  static constexpr Field IsFinanceCharge = Field::Value("IsFinanceCharge", &I::isFinanceCharge_);
  static constexpr Field IsPaid = Field::Value("IsPaid", &I::isPaid_);
  static constexpr Field Subtotal = Field::Value("Subtotal", &I::subtotal_);
  static constexpr Field SalesTaxPercentage = Field::Value("SalesTaxPercentage", &I::salesTaxPercentage_);
  static constexpr Field SalesTaxTotal = Field::Value("SalesTaxTotal", &I::salesTaxTotal_);
  static constexpr Field AppliedAmount = Field::Value("AppliedAmount", &I::appliedAmount_);
  static constexpr Field BalanceRemaining = Field::Value("BalanceRemaining", &I::balanceRemaining_);
  static constexpr Field SuggestedDiscountAmount =
      Field::Value("SuggestedDiscountAmount", &I::suggestedDiscountAmount_);
  static constexpr Field SuggestedDiscountDate = Field::Value("SuggestedDiscountDate", &I::suggestedDiscountDate_);
  static constexpr Field Tax1Total = Field::Value("Tax1Total", &I::tax1Total_);
  static constexpr Field Tax2Total = Field::Value("Tax2Total", &I::tax2Total_);
  // The addresses' own setters mark a loaded address Dirty, which the
  // invoice then reports.
  static constexpr Field BillTo =
      Field::Part({}, "BillAddress", &I::billTo_, ::pellamor::Address::kPartKind).ReportsDirty();
  static constexpr Field ShipTo =
      Field::Part({}, "ShipAddress", &I::shipTo_, ::pellamor::Address::kPartKind).ReportsDirty();

  // ---- Hooks ----

  template <bool IsRet, bool IsMod> static void WriteLines(const I& record, xmlBldr& builder) {
    record.itemLines_->ToXML(builder, IsRet, IsMod);
  }
  static void WriteLinkedTxns(const I& record, xmlBldr& builder) { record.linkedTxns_->ToXML(builder); }
  // The saved form holds the amounts as they stand, not as they were last read.
  static void BringAmountsUpToDate(const I& record, xmlBldr&) { const_cast<I&>(record).Refresh(); }
  static bool NamesTaxItemInUS(const I& record) { return InUSEdition(record) && CompanyHasDefaultTaxItem(); }

  // Both line elements choose plain or group by their name.
  static void ReadItemLine(I& record, const RowNode& element) {
    record.itemLines_->AddFromDom(element);
    record.pendingLines_.MarkRead();
  }
  static void ReadLinkedTxn(I& record, const RowNode& element) {
    const xmldom::Document document = record::detail::DomOfElement(element);
    record.linkedTxns_->AddFromDom(document.DocumentElement());
  }
  static void ReadExchangeRate(I& record, const RowNode& element) {
    record.exchangeRate_ = ModConvertDtypes::StrToSingle(element.Text());
  }
  static void ReadDataExtRet(I& record, const RowNode& element) {
    ParseDataExtRet(record, element, *record.fields_.Custom());
  }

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

  // ---- The rules ----

  static void CheckARAccount(I& record) {
    const pmListObjectRef& reference = RefOf(record, ARAccount);
    if (reference.FullName().empty()) return;
    const Ref<pellamor::Account> account = const_cast<pmListObjectRef&>(reference).Object().As<pellamor::Account>();
    if (!account)
      record.Errors()->Add(errors::BadAccount, "ARAccount");
    else if (account->AccountType() != fwAccountsReceivable)
      record.Errors()->Add(errors::ReceivablesAccountRequired, "ARAccount");
  }
  static void CheckCustomer(I& record) {
    if (RefOf(record, Customer).FullName().empty()) record.Errors()->Add(errors::InvalidCustomer, "Customer");
  }
  // A line with an item or a description is used; the blank ones after the
  // last used or failed line go.
  static void CheckLines(I& record) {
    const int32_t walked = KeepUsedLines(*record.itemLines_, *record.Errors(), [](const txnItemLine& line) {
      return !line.Item().empty() || !line.Description().empty();
    });
    if (record.itemLines_->Count() == 0) record.Errors()->Add(errors::NeedsLine, std::to_string(walked));
  }
  static constexpr Check Checks[] = {Check::Rule(&CheckARAccount), Check::Rule(&CheckCustomer),
                                     Check::Rule(&CheckLines)};
};

using T = InvoiceTable;

// ---- The lines' events ----

// Connected to its own sink for as long as it lives: a line a client still
// holds keeps the sink, which must not call back into a record that is gone.
// A reload hands the keeper to the record that takes the lines over.
class Invoice::LineEventKeeper : public pmEventSinkEvents {
public:
  explicit LineEventKeeper(Invoice& owner)
      : owner_(&owner), sink_(automation::New<pmEventSink>()), cookie_(sink_->Events().Connect(*this)) {}
  ~LineEventKeeper() { sink_->Events().Disconnect(cookie_); }
  LineEventKeeper(const LineEventKeeper&) = delete;
  LineEventKeeper& operator=(const LineEventKeeper&) = delete;

  const Ref<pmEventSink>& Sink() const noexcept { return sink_; }
  void Rebind(Invoice& owner) noexcept { owner_ = &owner; }
  void foEvent(foEnumEventTypes& EventId, std::string& EventParam) override { owner_->OnLineEvent(EventId, EventParam); }

private:
  Invoice* owner_;
  Ref<pmEventSink> sink_;
  automation::EventSource<pmEventSinkEvents>::Cookie cookie_;
};

// ---- Creation ----

Invoice::Invoice()
    : ListRecord(kType, NewRecordKey::FullName, record::TablesOf<Invoice, InvoiceTable>()),
      txnDate_(winsys::CurrentClock().Now()),
      dueDate_(txnDate_),
      shipDate_(txnDate_),
      totalsStale_(true),
      keeper_(std::make_unique<LineEventKeeper>(*this)),
      itemLines_(automation::New<txnItemLines>()),
      linkedTxns_(automation::New<txnLinkedTransactions>()),
      fields_(kType.objectType) {
  itemLines_->SetOwnerType(kType.objectType);
  itemLines_->SetEventSink(keeper_->Sink());
  linkedTxns_->SetOwnerType(kType.objectType);
  // The defaults by name alone (see the class's comment): the lookups wait
  // for the first computation of the amounts.
  if (const Ref<Company> company = SessionCompany()) {
    const Ref<Preferences> preferences = company->Preferences();
    record::RefOf(*this, T::SalesTaxCode).SetFullName(preferences->DefaultTaxableSalesTaxCode());
    record::RefOf(*this, T::SalesTaxItem).SetFullName(preferences->DefaultItemSalesTax());
    record::RefOf(*this, T::ShipMethod).SetFullName(preferences->DefaultShipMethod());
    fob_ = preferences->DefaultFOB();
    isToBePrinted_ = preferences->IsMarkedToBePrinted();
  }
}

Invoice::~Invoice() = default;

// ---- State ----

foEnumObjectState Invoice::ObjectState() const {
  const foEnumObjectState state = ListRecord::ObjectState();
  if (state == foObjectStateClean && itemLines_->ObjectState() == foObjectStateDirty) return foObjectStateDirty;
  return state;
}

void Invoice::BeforeRead() {
  pendingLines_.MarkMissing();
  itemLines_->ClearForRead();
  linkedTxns_ = automation::New<txnLinkedTransactions>();
  linkedTxns_->SetOwnerType(kType.objectType);
}

// The amounts are the product's until something changes; the tax code read
// decides, from then on, whether the invoice is taxable and the lines'
// header code.
void Invoice::AfterRead() {
  totalsStale_ = false;
  taxSettingsPending_ = true;
}

void Invoice::MarkLoadedAsNew() {
  ListRecord::MarkLoadedAsNew();
  pendingLines_.MarkRead();
  for (int32_t position = 1; position <= itemLines_->Count(); ++position)
    itemLines_->Item(Variant(position))->SetObjectState(foObjectStateNew);
}

// ---- Plain setters ----

void Invoice::SetTxnDate(automation::Date value) { record::Assign(*this, T::TxnDate, value); }
void Invoice::SetRefNumber(const std::string& value) { record::Assign(*this, T::RefNumber, value); }
void Invoice::SetFOB(const std::string& value) { record::Assign(*this, T::FOB, value); }
void Invoice::SetMemo(const std::string& value) { record::Assign(*this, T::Memo, value); }
void Invoice::SetPONumber(const std::string& value) { record::Assign(*this, T::PONumber, value); }
void Invoice::SetIsPending(bool value) { record::Assign(*this, T::IsPending, value); }
void Invoice::SetIsToBePrinted(bool value) { record::Assign(*this, T::IsToBePrinted, value); }
void Invoice::SetDueDate(automation::Date value) { record::Assign(*this, T::DueDate, value); }
void Invoice::SetShipDate(automation::Date value) { record::Assign(*this, T::ShipDate, value); }

bool Invoice::IsPaid() const {
  RequireVersion(FwXML(2));
  return isPaid_;
}

// ---- References ----

std::string Invoice::Class() const { return record::RefOf(*this, T::Class).FullName(); }
void Invoice::SetClass(const std::string& value) { record::Assign(*this, T::Class, value); }
std::string Invoice::SalesRep() const { return record::RefOf(*this, T::SalesRep).FullName(); }
void Invoice::SetSalesRep(const std::string& value) { record::Assign(*this, T::SalesRep, value); }
std::string Invoice::ShipMethod() const { return record::RefOf(*this, T::ShipMethod).FullName(); }
void Invoice::SetShipMethod(const std::string& value) { record::Assign(*this, T::ShipMethod, value); }
std::string Invoice::CustomerMessage() const { return record::RefOf(*this, T::CustomerMessage).FullName(); }
void Invoice::SetCustomerMessage(const std::string& value) { record::Assign(*this, T::CustomerMessage, value); }
std::string Invoice::Template() const { return record::RefOf(*this, T::Template).FullName(); }
void Invoice::SetTemplate(const std::string& value) { record::Assign(*this, T::Template, value); }
std::string Invoice::Customer() const { return record::RefOf(*this, T::Customer).FullName(); }
std::string Invoice::Terms() const { return record::RefOf(*this, T::Terms).FullName(); }
std::string Invoice::ARAccount() const { return record::RefOf(*this, T::ARAccount).FullName(); }
std::string Invoice::SalesTaxCode() const { return record::RefOf(*this, T::SalesTaxCode).FullName(); }
std::string Invoice::SalesTaxItem() const { return record::RefOf(*this, T::SalesTaxItem).FullName(); }

// The customer's defaults go through the invoice's own setters, in this
// order; an error of one leaves the customer and the earlier ones in place.
void Invoice::SetCustomer(const std::string& value) {
  if (value.empty()) return;
  const Ref<pellamor::Customer> customer = FindListObjectByName(value, foListCustomers).As<pellamor::Customer>();
  if (!customer) throw errors::InvalidCustomer.Error(kRaiser);
  record::Assign(*this, T::Customer, value);
  const Ref<automation::Object> asObject = customer;
  SetTerms(automation::Invoke(asObject, "Terms").ToString());
  SetSalesTaxCode(automation::Invoke(asObject, "SalesTaxCode").ToString());
  SetSalesTaxItem(automation::Invoke(asObject, "SalesTaxItem").ToString());
  customer->BillTo()->CopyAddress(BillTo());
  customer->ShipTo()->CopyAddress(ShipTo());
}

void Invoice::SetTerms(const std::string& value) {
  if (value.empty()) return;
  if (!FindListObjectByName(value, foListTerms)) throw errors::TermCodeDoesNotExist.Error(kRaiser);
  record::Assign(*this, T::Terms, value);
  UpdateTermDates();
}

void Invoice::SetARAccount(const std::string& value) {
  Admit(T::ARAccount.setter);
  const Ref<pellamor::Account> account = FindListObjectByName(value, foListAccounts).As<pellamor::Account>();
  if (!account) throw errors::InvalidAccount.Error(kRaiser);
  if (account->AccountType() != fwAccountsReceivable) throw errors::ReceivablesAccountRequired.Error(kRaiser);
  record::Assign(*this, T::ARAccount, value);
}

void Invoice::SetSalesTaxCode(const std::string& value) {
  Admit(T::SalesTaxCode.setter);
  if (taxSettingsPending_) ResolveTaxSettings();
  const Ref<pellamor::SalesTaxCode> code =
      value.empty() ? nullptr : FindListObjectByName(value, foListSalesTaxCodes).As<pellamor::SalesTaxCode>();
  if (!value.empty() && !code) throw errors::SalesTaxCodeDoesNotExist.Error(kRaiser);
  if (code) isTaxable_ = code->IsTaxable();
  record::Assign(*this, T::SalesTaxCode, value);
  itemLines_->SetHeaderTaxCode(salesTaxCode_);
  totalsStale_ = true;
}

void Invoice::SetSalesTaxItem(const std::string& value) {
  Admit(T::SalesTaxItem.setter);
  if (taxSettingsPending_) ResolveTaxSettings();
  const Ref<pmListObject> found = value.empty() ? nullptr : FindListObjectByName(value, foListItems);
  if (!value.empty() && !found) throw errors::SalesTaxCodeDoesNotExist.Error(kRaiser);
  const Ref<pmItemTax> taxItem = found.As<pmItemTax>();
  if (found && !taxItem) throw automation::RuntimeError(automation::errors::TypeMismatch, std::string(kRaiser));
  if (taxItem) RefuseTaxItemOnLines(*taxItem);
  record::Assign(*this, T::SalesTaxItem, value);
  salesTaxPercentage_ = taxItem ? taxItem->TaxRate() : Currency();
  totalsStale_ = true;
}

// A tax item the lines already charge, on a line of their own or in a
// group's members, would charge it twice.
void Invoice::RefuseTaxItemOnLines(const pmItemTax& taxItem) {
  const auto charges = [&taxItem](const txnItemLine& line) {
    return line.ItemObject().As<pmItemTax>() && taxItem.ContainsTax(line.Item());
  };
  for (int32_t position = 1; position <= itemLines_->Count(); ++position) {
    const Ref<txnItemLine> line = itemLines_->Item(Variant(position));
    if (charges(*line)) throw errors::TaxItemInLines.Error(kRaiser);
    const Ref<txnItemLines> members = line->GroupLines();
    if (!members) continue;
    for (int32_t member = 1; member <= members->Count(); ++member)
      if (charges(*members->Item(Variant(member)))) throw errors::TaxItemInLines.Error(kRaiser);
  }
}

Ref<Address> Invoice::BillTo() const { return record::PartOf<Address>(*this, T::BillTo); }
Ref<Address> Invoice::ShipTo() const { return record::PartOf<Address>(*this, T::ShipTo); }

// ---- The amounts ----

Ref<pmItemTax> Invoice::HeaderTaxItem() const { return record::RefOf(*this, T::SalesTaxItem).Object().As<pmItemTax>(); }

void Invoice::ResolveTaxSettings() {
  taxSettingsPending_ = false;
  const Ref<pellamor::SalesTaxCode> code = record::RefOf(*this, T::SalesTaxCode).Object().As<pellamor::SalesTaxCode>();
  isTaxable_ = code && code->IsTaxable();
  itemLines_->SetHeaderTaxCode(salesTaxCode_);
  if (ListRecord::ObjectState() == foObjectStateClean) return;
  const Ref<pmItemTax> taxItem = HeaderTaxItem();
  salesTaxPercentage_ = taxItem ? taxItem->TaxRate() : Currency();
}

void Invoice::UpdateSalesTax() {
  const Ref<pmItemTax> taxItem = HeaderTaxItem();
  salesTaxTotal_ = taxItem && isTaxable_ ? taxItem->CalculateTax(itemLines_->TaxableTotal()) : Currency();
}

// The discount is the terms' percentage of the subtotal, formed in double
// precision; the balance leaves the sales tax out.
void Invoice::UpdateTotals() {
  totalsStale_ = false;
  if (taxSettingsPending_) ResolveTaxSettings();
  subtotal_ = itemLines_->Total();
  UpdateSalesTax();
  if (const Ref<pmTerm> terms = record::RefOf(*this, T::Terms).Object().As<pmTerm>())
    suggestedDiscountAmount_ = automation::TimesInDouble(subtotal_, terms->DiscountPercent().ToDouble() / 100);
  balanceRemaining_ = subtotal_ - appliedAmount_;
}

void Invoice::Refresh() {
  if (totalsStale_) UpdateTotals();
}

void Invoice::UpdateTermDates() {
  const Ref<pmTerm> terms = record::RefOf(*this, T::Terms).Object().As<pmTerm>();
  if (!terms) return;
  Refresh();
  dueDate_ = terms->CalculateDueDate(txnDate_);
  suggestedDiscountDate_ = terms->CalculateDiscountDate(txnDate_);
  suggestedDiscountAmount_ = automation::DividedInDouble(terms->DiscountPercent() * balanceRemaining_, 100);
}

Currency Invoice::Subtotal() {
  Refresh();
  return subtotal_;
}
Currency Invoice::SalesTaxPercentage() {
  Refresh();
  return salesTaxPercentage_;
}
Currency Invoice::SalesTaxTotal() {
  Refresh();
  return salesTaxTotal_;
}
Currency Invoice::BalanceRemaining() {
  Refresh();
  return balanceRemaining_;
}
Currency Invoice::SuggestedDiscountAmount() {
  Refresh();
  return suggestedDiscountAmount_;
}

// ---- Line events ----

void Invoice::OnLineEvent(foEnumEventTypes event, std::string& param) {
  switch (event) {
    case foEventAmountChange:
      totalsStale_ = true;
      return;
    case foEventItemTaxCodeQuery: {
      const Ref<pmItemTax> taxItem = HeaderTaxItem();
      if (!taxItem || !taxItem->ContainsTax(param)) return;
      param.clear();
      throw errors::TaxItemInHeader.Error(kRaiser);
    }
    case foEventWarning: {
      const int32_t code = automation::Variant(param).ToLong();
      const std::string message = EnumToDescription(code, foeWarnings);
      events_.Raise([&](InvoiceEvents& sink) { sink.Warning(code, message); });
      return;
    }
    case foEventNoQuantity: {
      const Ref<Company> company = SessionCompany();
      if (!company) return;
      const Ref<Items> items = company->Collection(CompanyCollection::Items).As<Items>();
      if (!items->ItemExists(Variant(param))) return;
      const Ref<automation::Object> item = items->Item(Variant(param));
      events_.Raise([&](InvoiceEvents& sink) { sink.NoQuantity(item); });
      return;
    }
    default:
      return;
  }
}

// ---- Lines ----

Ref<txnItemLines> Invoice::ItemLines() {
  pendingLines_.Complete(*this, CompanyCollection::Invoices,
                         [this](ListRecord& reloaded) { AdoptLinesOf(static_cast<Invoice&>(reloaded)); });
  return itemLines_;
}

// The lines arrive with the event sink of the record they were read into:
// the two records trade lines and keepers, so that the lines' events reach
// this one.
void Invoice::AdoptLinesOf(Invoice& reloaded) {
  std::swap(itemLines_, reloaded.itemLines_);
  std::swap(keeper_, reloaded.keeper_);
  keeper_->Rebind(*this);
  reloaded.keeper_->Rebind(reloaded);
  std::swap(linkedTxns_, reloaded.linkedTxns_);
  itemLines_->SetHeaderTaxCode(salesTaxCode_);
}

Ref<txnLinkedTransactions> Invoice::LinkedTxns() const { return linkedTxns_; }

// ---- Custom fields ----

void Invoice::CommitCustomFields() {
  const Ref<DataExtensions> custom = fields_.Custom().As<DataExtensions>();
  custom->Commit(txnId_);
  for (int32_t position = 1; position <= itemLines_->Count(); ++position) {
    const Ref<txnItemLine> line = itemLines_->Item(Variant(position));
    line->SetOwnerType(kType.objectType);
    line->CustomFields()->Commit(txnId_, line->TxnLineId());
  }
}

bool Invoice::SaveDataExtensions(const std::string& ListOrTxnId) {
  CommitCustomFields();
  fields_.CommitApplication(ListOrTxnId);
  return false;
}

// ---- The saved bill ----

int32_t Invoice::SaveAsfBill(const std::string& FilePath) {
  const Ref<ListRecord> terms = record::RefOf(*this, T::Terms).Object().As<ListRecord>();
  if (!terms) throw errors::TermCodeDoesNotExist.Error(kRaiser);
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->IOClear();
  builder->InsertQueryRs(terms, 1);
  SessionCompany()->XMLVendorQueryRs(builder, 2);
  builder->InsertQueryRs(Ref<Invoice>(this), 3);
  builder->SaveToFile(FilePath);
  return 0;
}

// ---- Members ----

const automation::MemberTable* Invoice::Members() const noexcept {
  using namespace automation;
  using I = Invoice;
  static const MemberTable table("Invoice", {
      Get<&I::ExchangeRate>("ExchangeRate"),
      Get<&I::GSTTaxTotal>("GSTTaxTotal"),
      Get<&I::PSTTaxTotal>("PSTTaxTotal"),
      Get<&I::Template>("Template"),
      Let<&I::SetTemplate>("Template"),
      Get<&I::CustomFields>("CustomFields"),
      Get<&I::ApplicationFields>("ApplicationFields"),
      Method<&I::CommitCustomFields>("CommitCustomFields"),
      Method<&I::SaveDataExtensions>("SaveDataExtensions"),
      Let<&I::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      Get<&I::ObjectState>("ObjectState"),
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&I::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      Let<&I::SetTxnDate>("TxnDate"),
      Get<&I::TxnDate>("TxnDate"),
      Get<&I::ItemLines>("ItemLines"),
      Let<&I::SetRefNumber>("RefNumber"),
      Default(Get<&I::RefNumber>("RefNumber")),
      Let<&I::SetFOB>("FOB"),
      Get<&I::FOB>("FOB"),
      Let<&I::SetMemo>("Memo"),
      Get<&I::Memo>("Memo"),
      Get<&I::Class>("Class"),
      Let<&I::SetClass>("Class"),
      Get<&I::Terms>("Terms"),
      Let<&I::SetTerms>("Terms"),
      Get<&I::BillTo>("BillTo"),
      Get<&I::ShipTo>("ShipTo"),
      Let<&I::SetIsPending>("IsPending"),
      Get<&I::IsPending>("IsPending"),
      Get<&I::IsPaid>("IsPaid"),
      Get<&I::IsFinanceCharge>("IsFinanceCharge"),
      Let<&I::SetIsToBePrinted>("IsToBePrinted"),
      Get<&I::IsToBePrinted>("IsToBePrinted"),
      Let<&I::SetShipMethod>("ShipMethod"),
      Get<&I::ShipMethod>("ShipMethod"),
      Let<&I::SetCustomer>("Customer"),
      Get<&I::Customer>("Customer"),
      Let<&I::SetARAccount>("ARAccount"),
      Get<&I::ARAccount>("ARAccount"),
      Let<&I::SetSalesRep>("SalesRep"),
      Get<&I::SalesRep>("SalesRep"),
      Let<&I::SetSalesTaxItem>("SalesTaxItem"),
      Get<&I::SalesTaxItem>("SalesTaxItem"),
      Let<&I::SetCustomerMessage>("CustomerMessage"),
      Get<&I::CustomerMessage>("CustomerMessage"),
      Let<&I::SetSalesTaxCode>("SalesTaxCode"),
      Get<&I::SalesTaxCode>("SalesTaxCode"),
      Let<&I::SetPONumber>("PONumber"),
      Get<&I::PONumber>("PONumber"),
      Let<&I::SetDueDate>("DueDate"),
      Get<&I::DueDate>("DueDate"),
      Let<&I::SetShipDate>("ShipDate"),
      Get<&I::ShipDate>("ShipDate"),
      Get<&I::Subtotal>("Subtotal"),
      Get<&I::SalesTaxPercentage>("SalesTaxPercentage"),
      Get<&I::SalesTaxTotal>("SalesTaxTotal"),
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
