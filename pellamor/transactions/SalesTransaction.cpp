/*
 * Holds the behaviour that sales records share, with a SalesTraits value deciding where the kinds
 * differ. Setters ask a rule, then assign; those that touch the tax also mark the amounts stale,
 * and the amount getters recompute through Refresh when they are next read. Item lines report back
 * through an event sink owned by a keeper, which marks the amounts stale as well. After a read the
 * product's figures stand, while the tax settings wait to be resolved. Lines absent from a read
 * are fetched by ItemLines into a second record and then traded into this one.
 */
#include "pellamor/transactions/SalesTransaction.h"

#include <algorithm>

#include "pellamor/base/Company.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/base/pmEventSink.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/transactions/SalesFields.h"
#include "platform/automation/CurrencyInDouble.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;
using T = SalesFields;

namespace {

// The company of the session, when there is one: a record made outside a
// session (a save file read in a test, say) takes no preferences.
Ref<Company> SessionCompany() { return Session().company.As<Company>(); }

}  // namespace

// ---- The lines' events ----

// Connected to its own sink for as long as it lives: a line a client still
// holds keeps the sink, which must not call back into a record that is gone.
// A reload hands the keeper to the record that takes the lines over.
class SalesTransaction::LineEventKeeper final : public pmEventSinkEvents {
public:
  // The sink must be declared before the cookie: members are initialised in declaration order, and
  // the cookie comes from connecting to the sink.
  explicit LineEventKeeper(SalesTransaction& owner)
      : owner_(&owner), sink_(automation::New<pmEventSink>()), cookie_(sink_->Events().Connect(*this)) {}
  ~LineEventKeeper() { sink_->Events().Disconnect(cookie_); }
  // The connection is registered for this object's address, and a copy would disconnect the same
  // cookie a second time.
  LineEventKeeper(const LineEventKeeper&) = delete;
  LineEventKeeper& operator=(const LineEventKeeper&) = delete;

  const Ref<pmEventSink>& Sink() const noexcept { return sink_; }
  // Redirects the callbacks without reconnecting, so the lines go on using the sink they already
  // hold.
  void Rebind(SalesTransaction& owner) noexcept { owner_ = &owner; }
  // Both arguments are passed on by reference: when OnLineEvent empties the parameter, the sender
  // of the event sees that as its answer.
  void foEvent(foEnumEventTypes& EventId, std::string& EventParam) override {
    owner_->OnLineEvent(EventId, EventParam);
  }

private:
  // Not owned: the record owns the keeper, so this pointer has to follow the keeper whenever it
  // changes hands.
  SalesTransaction* owner_;
  Ref<pmEventSink> sink_;
  automation::EventSource<pmEventSinkEvents>::Cookie cookie_;
};

// ---- Creation ----

SalesTransaction::SalesTransaction(const RecordType& type, const RecordTables& tables, const SalesTraits& traits)
    : RecordOfMembers(type, NewRecordKey::FullName, tables),
      traits_(traits),
      txnDate_(winsys::CurrentClock().Now()),
      totalsStale_(true),
      keeper_(std::make_unique<LineEventKeeper>(*this)),
      itemLines_(automation::New<txnItemLines>()),
      linkedTxns_(type.objectType),
      fields_(type.objectType) {
  itemLines_->SetOwnerType(type.objectType);
  itemLines_->SetEventSink(keeper_->Sink());
  if (traits_.takesPreferences) TakeCreationDefaults();
}

// Defined here because LineEventKeeper is complete only in this source file, and destroying the
// keeper needs the complete type.
SalesTransaction::~SalesTransaction() = default;

// The preferences by name alone (see the class's comment): the lookups wait
// for the first computation of the amounts. The due and ship dates start as
// the record's date.
void SalesTransaction::TakeCreationDefaults() {
  dueDate_ = txnDate_;
  shipDate_ = txnDate_;
  const Ref<Company> company = SessionCompany();
  // Without a session the two dates above are still set, and the other fields keep their initial
  // values.
  if (!company) return;
  const Ref<Preferences> preferences = company->Preferences();
  // The names go straight into the references, past Store, so no setter rule is asked for a
  // default.
  record::RefOf(*this, T::SalesTaxCode).SetFullName(preferences->DefaultTaxableSalesTaxCode());
  record::RefOf(*this, T::SalesTaxItem).SetFullName(preferences->DefaultItemSalesTax());
  record::RefOf(*this, T::ShipMethod).SetFullName(preferences->DefaultShipMethod());
  fob_ = preferences->DefaultFOB();
  isToBePrinted_ = preferences->IsMarkedToBePrinted();
}

// ---- State ----

foEnumObjectState SalesTransaction::ObjectState() const {
  // Without roll-up the record's stored state is the whole answer. Otherwise a Clean record with
  // Dirty lines reports Dirty, while a New record with Dirty lines stays New, since the lines can
  // only change a Clean result.
  if (traits_.rollUp == SalesRollUp::None) return StoredState();
  const foEnumObjectState state = Record::ObjectState();
  if (state == foObjectStateClean && itemLines_->ObjectState() == foObjectStateDirty) return foObjectStateDirty;
  return state;
}

// Clears what an earlier read left and presumes that the lines are missing, so that an answer
// without lines leaves them to be fetched by ItemLines.
void SalesTransaction::BeforeRead() {
  pendingLines_.MarkMissing();
  itemLines_->ClearForRead();
  linkedTxns_.Drop();
}

// The amounts are the product's until something changes; the tax code read
// decides, from then on, whether the record is taxable and the lines'
// header code.
void SalesTransaction::AfterRead() {
  // Not stale means that Refresh does nothing, and the getters return the figures as read until a
  // setter or a line event sets the flag again.
  totalsStale_ = false;
  taxSettingsPending_ = true;
  // An answer without a total gets it from its parts: a subtotal of 100.00 and a sales tax of 8.25
  // give 108.25.
  if (!traits_.answerCarriesTotal) total_ = subtotal_ + salesTaxTotal_;
}

void SalesTransaction::MarkLoadedAsNew() {
  Record::MarkLoadedAsNew();
  // The lines loaded are all there are: a new record has none waiting in the product, so ItemLines
  // must not try to fetch them.
  pendingLines_.MarkRead();
}

void SalesTransaction::SetTxnId(const std::string& value) {
  BodiesChanged();
  txnId_ = value;
  // The id becomes the key only where there is none; a key already set is kept.
  if (key_.empty()) key_ = value;
}

// ---- The setters' rules ----

const SetterRule& SalesTransaction::RuleOf(std::string_view property) const {
  // A property listed in the traits' ungated entries follows its own rule; any other falls back to
  // the common gate.
  const auto own = std::ranges::find(traits_.ungated, property, &SalesSetterRule::property);
  return own == traits_.ungated.end() ? traits_.gate : own->rule;
}

// The rule is asked before the assignment, so a refusal raised by Admit leaves the field as it
// was. The amounts are not marked stale here: a setter whose field enters into them has to do that
// itself.
template <class F, class V> void SalesTransaction::Store(const F& field, V value) {
  Admit(RuleOf(field.property));
  record::Assign(*this, field, std::move(value));
}

// ---- Plain setters ----

void SalesTransaction::SetTxnDate(automation::Date value) { Store(T::TxnDate, value); }
void SalesTransaction::SetRefNumber(const std::string& value) { Store(T::RefNumber, value); }
void SalesTransaction::SetFOB(const std::string& value) { Store(T::FOB, value); }
void SalesTransaction::SetMemo(const std::string& value) { Store(T::Memo, value); }
void SalesTransaction::SetPONumber(const std::string& value) { Store(T::PONumber, value); }
void SalesTransaction::SetCheckNumber(const std::string& value) { Store(T::CheckNumber, value); }
void SalesTransaction::SetIsPending(bool value) { Store(T::IsPending, value); }
void SalesTransaction::SetIsToBePrinted(bool value) { Store(T::IsToBePrinted, value); }
void SalesTransaction::SetDueDate(automation::Date value) { Store(T::DueDate, value); }
void SalesTransaction::SetShipDate(automation::Date value) { Store(T::ShipDate, value); }
void SalesTransaction::SetIsActive(bool value) { Store(T::IsActive, value); }
void SalesTransaction::SetIsManuallyClosed(bool value) { Store(T::IsManuallyClosed, value); }
void SalesTransaction::SetIsFullyInvoiced(bool value) { Store(T::IsFullyInvoiced, value); }

bool SalesTransaction::IsPaid() const {
  RequireVersion(FwXML(2));
  return isPaid_;
}

// ---- References ----

std::string SalesTransaction::Class() const { return record::RefOf(*this, T::Class).FullName(); }
void SalesTransaction::SetClass(const std::string& value) { Store(T::Class, value); }
std::string SalesTransaction::SalesRep() const { return record::RefOf(*this, T::SalesRep).FullName(); }
void SalesTransaction::SetSalesRep(const std::string& value) { Store(T::SalesRep, value); }
std::string SalesTransaction::ShipMethod() const { return record::RefOf(*this, T::ShipMethod).FullName(); }
void SalesTransaction::SetShipMethod(const std::string& value) { Store(T::ShipMethod, value); }
std::string SalesTransaction::CustomerMessage() const { return record::RefOf(*this, T::CustomerMessage).FullName(); }
void SalesTransaction::SetCustomerMessage(const std::string& value) { Store(T::CustomerMessage, value); }
std::string SalesTransaction::Template() const { return record::RefOf(*this, T::Template).FullName(); }
void SalesTransaction::SetTemplate(const std::string& value) { Store(T::Template, value); }
std::string SalesTransaction::PaymentMethod() const { return record::RefOf(*this, T::PaymentMethod).FullName(); }
void SalesTransaction::SetPaymentMethod(const std::string& value) { Store(T::PaymentMethod, value); }
std::string SalesTransaction::DepositToAccount() const {
  return record::RefOf(*this, T::DepositToAccount).FullName();
}
void SalesTransaction::SetDepositToAccount(const std::string& value) { Store(T::DepositToAccount, value); }
std::string SalesTransaction::Customer() const { return record::RefOf(*this, T::Customer).FullName(); }
std::string SalesTransaction::Terms() const { return record::RefOf(*this, T::Terms).FullName(); }
std::string SalesTransaction::ARAccount() const { return record::RefOf(*this, T::ARAccount).FullName(); }
std::string SalesTransaction::SalesTaxCode() const { return record::RefOf(*this, T::SalesTaxCode).FullName(); }
std::string SalesTransaction::SalesTaxItem() const { return record::RefOf(*this, T::SalesTaxItem).FullName(); }

// The customer's defaults go through the record's own setters, in this
// order; an error of one leaves the customer and the earlier ones in place.
void SalesTransaction::SetCustomer(const std::string& value) {
  // An empty name is ignored, so the customer cannot be cleared this way. An unknown name raises
  // before anything is stored.
  if (value.empty()) return;
  const Ref<pellamor::Customer> customer = FindListObjectByName(value, foListCustomers).As<pellamor::Customer>();
  if (!customer) throw errors::InvalidCustomer.Error(traits_.raiser);
  Store(T::Customer, value);
  const Ref<automation::Object> asObject = customer;
  // SetTerms ignores an empty name, so a customer without terms leaves the record's terms in
  // place. The two tax setters do assign an empty name, replacing what the record held.
  if (traits_.terms != SalesTerms::None) SetTerms(automation::Invoke(asObject, "Terms").ToString());
  SetSalesTaxCode(automation::Invoke(asObject, "SalesTaxCode").ToString());
  SetSalesTaxItem(automation::Invoke(asObject, "SalesTaxItem").ToString());
  customer->BillTo()->CopyAddress(BillTo());
  customer->ShipTo()->CopyAddress(ShipTo());
}

void SalesTransaction::SetTerms(const std::string& value) {
  if (value.empty()) return;
  if (!FindListObjectByName(value, foListTerms)) throw errors::TermCodeDoesNotExist.Error(traits_.raiser);
  Store(T::Terms, value);
  // Must follow Store, because the dates are worked out from the terms reference just stored.
  UpdateTermDates();
}

// The rule is asked before the lookup, so a refused setter raises its refusal whatever the name
// is. Since Admit has then already run, the value is assigned directly and not through Store.
void SalesTransaction::SetARAccount(const std::string& value) {
  Admit(RuleOf(T::ARAccount.property));
  const Ref<pellamor::Account> account = FindListObjectByName(value, foListAccounts).As<pellamor::Account>();
  if (!account) throw errors::InvalidAccount.Error(traits_.raiser);
  if (account->AccountType() != fwAccountsReceivable) throw errors::ReceivablesAccountRequired.Error(traits_.raiser);
  record::Assign(*this, T::ARAccount, value);
}

void SalesTransaction::SetSalesTaxCode(const std::string& value) {
  Admit(RuleOf(T::SalesTaxCode.property));
  // Settings still waiting after a read are resolved while the old code is in place. Left until
  // after the assignment, ResolveTaxSettings would find the record changed and replace the
  // percentage read from the product with the tax item's present rate.
  if (taxSettingsPending_) ResolveTaxSettings();
  const Ref<pellamor::SalesTaxCode> code =
      value.empty() ? nullptr : FindListObjectByName(value, foListSalesTaxCodes).As<pellamor::SalesTaxCode>();
  if (!value.empty() && !code) throw errors::SalesTaxCodeDoesNotExist.Error(traits_.raiser);
  // An empty name is assigned without a lookup and leaves isTaxable_ as it was.
  if (code) isTaxable_ = code->IsTaxable();
  record::Assign(*this, T::SalesTaxCode, value);
  // The lines hold the header's code for themselves, so they are given it again after the
  // assignment.
  itemLines_->SetHeaderTaxCode(salesTaxCode_);
  totalsStale_ = true;
}

void SalesTransaction::SetSalesTaxItem(const std::string& value) {
  Admit(RuleOf(T::SalesTaxItem.property));
  if (taxSettingsPending_) ResolveTaxSettings();
  const Ref<pmListObject> found = value.empty() ? nullptr : FindListObjectByName(value, foListItems);
  if (!value.empty() && !found) throw errors::SalesTaxCodeDoesNotExist.Error(traits_.raiser);
  const Ref<pmItemTax> taxItem = found.As<pmItemTax>();
  if (found && !taxItem) throw automation::RuntimeError(automation::errors::TypeMismatch, std::string(traits_.raiser));
  // Like the checks above, this runs before the assignment, so a refused item leaves the earlier
  // item and its percentage in place.
  if (taxItem) RefuseTaxItemOnLines(*taxItem);
  record::Assign(*this, T::SalesTaxItem, value);
  // The percentage follows the item at once: a tax item with a rate of 8.25 gives 8.25, and an
  // empty name gives zero.
  salesTaxPercentage_ = taxItem ? taxItem->TaxRate() : Currency();
  totalsStale_ = true;
}

// A tax item the lines already charge, on a line of their own or in a
// group's members, would charge it twice.
void SalesTransaction::RefuseTaxItemOnLines(const pmItemTax& taxItem) {
  // A line counts when its own item is a sales-tax item and the header's item contains it; an
  // ordinary item is passed over before ContainsTax is asked.
  const auto charges = [&taxItem](const txnItemLine& line) {
    return line.ItemObject().As<pmItemTax>() && taxItem.ContainsTax(line.Item());
  };
  for (const Ref<txnItemLine>& line : *itemLines_) {
    if (charges(*line)) throw errors::TaxItemInLines.Error(traits_.raiser);
    const Ref<txnItemLines> members = line->GroupLines();
    if (!members) continue;
    // Item takes a position from 1, hence the loop up to and including Count. The search goes one
    // level deep: a member's own group lines are not visited.
    for (int32_t member = 1; member <= members->Count(); ++member)
      if (charges(*members->Item(Variant(member)))) throw errors::TaxItemInLines.Error(traits_.raiser);
  }
}

Ref<Address> SalesTransaction::BillTo() const { return record::PartOf<Address>(*this, T::BillTo); }
Ref<Address> SalesTransaction::ShipTo() const { return record::PartOf<Address>(*this, T::ShipTo); }

// ---- The amounts ----

Ref<pmItemTax> SalesTransaction::HeaderTaxItem() const {
  // Null when the reference yields no object or one that is not a sales-tax item; the callers take
  // null as no tax.
  return record::RefOf(*this, T::SalesTaxItem).Object().As<pmItemTax>();
}

void SalesTransaction::ResolveTaxSettings() {
  // Cleared before the lookups, so they are made once for each read, even if one of them raises.
  taxSettingsPending_ = false;
  const Ref<pellamor::SalesTaxCode> code = record::RefOf(*this, T::SalesTaxCode).Object().As<pellamor::SalesTaxCode>();
  // A record whose tax code is not found counts as not taxable.
  isTaxable_ = code && code->IsTaxable();
  itemLines_->SetHeaderTaxCode(salesTaxCode_);
  // Asks the record's own state, not the override that rolls the lines up: with changed lines but
  // an unchanged header, the percentage stays as the product gave it.
  if (Record::ObjectState() == foObjectStateClean) return;
  const Ref<pmItemTax> taxItem = HeaderTaxItem();
  salesTaxPercentage_ = taxItem ? taxItem->TaxRate() : Currency();
}

void SalesTransaction::UpdateSalesTax() {
  const Ref<pmItemTax> taxItem = HeaderTaxItem();
  // Zero unless there is a tax item and the record is taxable; the tax is worked out on the
  // taxable part of the lines, not on the subtotal.
  salesTaxTotal_ = taxItem && isTaxable_ ? taxItem->CalculateTax(itemLines_->TaxableTotal()) : Currency();
}

// The balance is what the customer owes: the subtotal and the sales tax,
// less what was applied (the product gives the applied amount as a negative
// figure, so it is added).
void SalesTransaction::UpdateTotals() {
  // Cleared first, so that an amount change reported by a line during the computation sets it
  // again and leads to a new run at the next Refresh.
  totalsStale_ = false;
  // Has to come before the sums, since it sets isTaxable_ and gives the lines the header's tax
  // code.
  if (taxSettingsPending_) ResolveTaxSettings();
  subtotal_ = itemLines_->Total();
  UpdateSalesTax();
  // Needs the subtotal set above. When no terms are found, the suggested discount keeps its
  // earlier value.
  if (traits_.terms == SalesTerms::DueAndDiscount)
    if (const Ref<pmTerm> terms = record::RefOf(*this, T::Terms).Object().As<pmTerm>()) UpdateDiscount(*terms);
  total_ = subtotal_ + salesTaxTotal_;
  // With lines of 200.00, a sales tax of 16.50 and an applied amount of -50.00, the total is
  // 216.50 and the balance 166.50.
  balanceRemaining_ = total_ + appliedAmount_;
}

// The discount is the terms' percentage of the subtotal, formed in double
// precision, whether the terms or the lines came last.
void SalesTransaction::UpdateDiscount(const pmTerm& terms) {
  // The percent figure is divided by 100 first: a subtotal of 250.00 with a discount percent of 2
  // gives 250.00 times 0.02, or 5.00.
  suggestedDiscountAmount_ = automation::TimesInDouble(subtotal_, terms.DiscountPercent().ToDouble() / 100);
}

// Lets any number of changes cost one computation, made when an amount is next asked for.
void SalesTransaction::Refresh() {
  if (totalsStale_) UpdateTotals();
}

void SalesTransaction::UpdateTermDates() {
  // Other kinds of terms have no dates to work out. Due sets the due date alone, and
  // DueAndDiscount adds the discount date and amount. The dates count from the record's date as it
  // stands at this call.
  if (traits_.terms != SalesTerms::DueAndDiscount && traits_.terms != SalesTerms::Due) return;
  const Ref<pmTerm> terms = record::RefOf(*this, T::Terms).Object().As<pmTerm>();
  if (!terms) return;
  // UpdateDiscount below multiplies the subtotal, which must be current by then.
  Refresh();
  dueDate_ = terms->CalculateDueDate(txnDate_);
  if (traits_.terms != SalesTerms::DueAndDiscount) return;
  suggestedDiscountDate_ = terms->CalculateDiscountDate(txnDate_);
  // Needed even after Refresh: when the amounts were not stale, Refresh did nothing and the
  // discount is still that of the earlier terms.
  UpdateDiscount(*terms);
}

// Not const, as are the other amount getters, because reading an amount may compute all of them.
Currency SalesTransaction::Subtotal() {
  Refresh();
  return subtotal_;
}
Currency SalesTransaction::SalesTaxPercentage() {
  Refresh();
  return salesTaxPercentage_;
}
Currency SalesTransaction::SalesTaxTotal() {
  Refresh();
  return salesTaxTotal_;
}
Currency SalesTransaction::Total() {
  Refresh();
  return total_;
}
Currency SalesTransaction::BalanceRemaining() {
  Refresh();
  return balanceRemaining_;
}
Currency SalesTransaction::SuggestedDiscountAmount() {
  Refresh();
  return suggestedDiscountAmount_;
}

// ---- Line events ----

// A sales-tax item the header's tax item charges is refused by the line
// that asks (the class's comment): the record only empties the name.
void SalesTransaction::OnLineEvent(foEnumEventTypes event, std::string& param) {
  switch (event) {
    case foEventAmountChange:
      // Marks and returns: computing here would repeat the sums for each of a run of line changes.
      totalsStale_ = true;
      return;
    case foEventItemTaxCodeQuery: {
      const Ref<pmItemTax> taxItem = HeaderTaxItem();
      // The emptied name is the answer, and it travels back to the line through the reference; a
      // name left as it was means no objection.
      if (taxItem && taxItem->ContainsTax(param)) param.clear();
      return;
    }
    case foEventWarning: {
      if (traits_.lineEvents == SalesLineEvents::None) return;
      // The parameter carries the warning's number as text, which is turned back into a number to
      // find its description.
      const int32_t code = automation::Variant(param).ToLong();
      const std::string message = EnumToDescription(code, foeWarnings);
      events_.Raise([&](SalesEvents& sink) { sink.Warning(code, message); });
      return;
    }
    case foEventNoQuantity: {
      const Ref<Company> company = SessionCompany();
      if (traits_.lineEvents != SalesLineEvents::WarningsAndShortages || !company) return;
      const Ref<Items> items = company->Collection(CompanyCollection::Items).As<Items>();
      // The parameter is the item's key in the company's Items; an item not found there raises no
      // event.
      if (!items->ItemExists(Variant(param))) return;
      const Ref<automation::Object> item = items->Item(Variant(param));
      events_.Raise([&](SalesEvents& sink) { sink.NoQuantity(item); });
      return;
    }
    default:
      return;
  }
}

// ---- Lines ----

Ref<txnItemLines> SalesTransaction::ItemLines() {
  // Completing the lines may swap itemLines_ for another collection through AdoptLinesOf, so the
  // member is returned only afterwards.
  pendingLines_.Complete(
      *this, traits_.master, [this](Record& reloaded) { AdoptLinesOf(static_cast<SalesTransaction&>(reloaded)); },
      linkedTxns_.Count() > 0);
  return itemLines_;
}

// The lines arrive with the event sink of the record they were read into:
// the two records trade lines and keepers, so that the lines' events reach
// this one.
void SalesTransaction::AdoptLinesOf(SalesTransaction& reloaded) {
  std::swap(itemLines_, reloaded.itemLines_);
  std::swap(keeper_, reloaded.keeper_);
  // After the swap each keeper still points at the record it came from. Both are rebound:
  // otherwise this record's line events would go to the reloaded one, and would reach a destroyed
  // object once that is gone.
  keeper_->Rebind(*this);
  reloaded.keeper_->Rebind(reloaded);
  linkedTxns_.TradeWith(reloaded.linkedTxns_);
  // The lines come with the header code of the record they were read into, while this record's
  // code may have been changed since.
  itemLines_->SetHeaderTaxCode(salesTaxCode_);
}

Ref<txnLinkedTransactions> SalesTransaction::LinkedTxns() const { return linkedTxns_.Held(); }

// ---- Custom fields ----

// The collections never asked for hold no value, and are not made to send none.
bool SalesTransaction::CommitPublicAndLineFields() {
  bool failed = fields_.CommitPublic(txnId_);
  for (const Ref<txnItemLine>& line : *itemLines_) {
    line->SetOwnerType(ObjectType());
    // The commit stands left of the or, so the remaining lines are still saved after one has
    // failed. True means that something failed.
    failed = line->CommitCustomFields(txnId_) || failed;
  }
  return failed;
}

bool SalesTransaction::SaveDataExtensions(const std::string& ListOrTxnId) {
  if (traits_.customFields == SalesCustomFields::ApplicationOnly) return fields_.CommitApplication(ListOrTxnId);
  const bool failed = CommitPublicAndLineFields();
  // Here too the commit comes first, so the application's fields are saved even if the public or
  // line fields failed. Either failure makes the result true.
  return fields_.CommitApplication(ListOrTxnId) || failed;
}

void SalesTransaction::ReadCommitAnswer(const RowRef& row) {
  // Taken before the read, which refills the lines, and handed back afterwards by position.
  // Records with application fields alone have none to carry, so the list stays empty.
  const std::vector<Ref<DataExtensions>> held = traits_.customFields == SalesCustomFields::ApplicationOnly
                                                    ? std::vector<Ref<DataExtensions>>()
                                                    : itemLines_->CustomFieldsInOrder();
  ReadKeepingHeldLines(*this, row, *itemLines_);
  itemLines_->CarryCustomFieldsOver(held);
}

}  // namespace pellamor
