/*
 * Implements vendor transactions as one shared record class, with bills, vendor credits and item
 * receipts differing in their tables and a few overrides. The tables give the add and modify
 * bodies, the saved form, the extra elements read back and the validation rules. Setters first
 * check that the change is allowed, then store through record::Assign; on a bill, a new vendor,
 * terms or transaction date goes on to recompute the due date. The lines report changes through a
 * callback that refreshes the amount without touching the record's state, which is why
 * RequestAtCommit looks at the lines separately.
 */
#include "pellamor/transactions/VendorTransaction.h"

#include <cmath>

#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/DueDates.h"
#include "pellamor/transactions/ExpenseAndItemLines.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/ItemLinesRow.h"
#include "pellamor/transactions/RowChecks.h"
#include "pellamor/transactions/UsedLines.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Currency;
using automation::Date;
using automation::Ref;
using automation::Variant;

namespace {

// Used once, by the shared constructor: a record made on 1 March starts with a due date of 11
// March. Credits and receipts get the value too, but only a bill's bodies write it.
constexpr int kDaysDueWithoutTerms = 10;

}  // namespace

// The fields a bill holds, its bodies and its rules.
struct VendorFields : record::Table<VendorTransaction> {
  using V = VendorTransaction;

  // The class's gate (CheckModifiable) runs first; a change it lets pass
  // makes a read record Dirty.
  static constexpr SetterRule kGate = Setter::AnyVersion;

  // TxnID and TxnNumber carry no kGate: no setter here assigns them.
  static constexpr Field TxnID = Field::Value("TxnID", &V::txnId_);
  static constexpr Field TxnNumber = Field::Value("TxnNumber", &V::txnNumber_);
  // The list named in a reference field is the one Name searches, so the setter and the field
  // cannot disagree about where a name must exist.
  static constexpr Field Vendor = Field::Reference(Keys::Vendor, "VendorRef", &V::vendor_, foListVendors, kGate);
  static constexpr Field APAccount =
      Field::Reference(Keys::APAccount, "APAccountRef", &V::apAccount_, foListAccounts, kGate);
  static constexpr Field Terms = Field::Reference(Keys::Terms, "TermsRef", &V::terms_, foListTerms, kGate);
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &V::txnDate_, kGate);
  static constexpr Field DueDate = Field::Property(Keys::DueDate, &V::dueDate_, kGate);
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &V::refNumber_, kGate);
  static constexpr Field Memo = Field::Property(Keys::Memo, &V::memo_, kGate);
  // AmountDue and CreditAmount are two names for the one amount_ member, which RecalcAmount fills.
  // A bill's saved form uses the first and a credit's the second; a receipt's writes neither.
  static constexpr Field AmountDue = Field::Property(Keys::AmountDue, &V::amount_);
  static constexpr Field CreditAmount = Field::Property(Keys::Amount, &V::amount_).Element("CreditAmount");
  static constexpr Field OpenAmount = Field::Property(Keys::OpenAmount, &V::openAmount_);
  static constexpr Field IsPaid = Field::Property(Keys::IsPaid, &V::isPaid_);

  // The expense lines, then the item lines, in their add, modify or saved form.
  using LineRows = ExpenseAndItemLinesRow<V, &V::lines_>;
  // The three forms differ only in the LineBody they ask for. Vendor credits use the added and
  // saved forms but not the modified one, as their modify body is a refusal.
  static constexpr Step AddedLines = Steps(LineRows::kBody<record::LineBody::Add>);
  static constexpr Step ModifiedLines = Steps(LineRows::kBody<record::LineBody::Modify>);
  static constexpr Step SavedLines = Steps(LineRows::kBody<record::LineBody::Saved>);
  // A request names each transaction the bill receives by its TxnID.
  static void WriteLinkToTxnIDs(const V& record, xmlBldr& builder) {
    // Positions start at 1, as in the line collections. With no linked transactions the loop does
    // not run and no element is written.
    for (int32_t position = 1; position <= record.linkedTxns_.Count(); ++position)
      builder.CreateElement("LinkToTxnID", record.linkedTxns_.Made().Item(Variant(position))->TxnId());
  }
  // The saved form writes the links themselves, where a request gives just their TxnIDs.
  static void WriteLinkedTxns(const V& record, xmlBldr& builder) { record.linkedTxns_.Write(builder); }

  // Called once for each LinkedTxn element and only adds, so it relies on BeforeRead having
  // emptied the links of an earlier read.
  static void ReadLinkedTxn(V& record, const RowNode& element) { record.linkedTxns_.Made().AddRead(element); }
  // A bill has no public custom fields: their values are kept apart, so that
  // a query with custom fields still reads the record.
  static void ReadDataExtRet(V& record, const RowNode& element) {
    ParseDataExtRet(record, element, *record.fields_.Custom());
  }

  // The three saved forms open with these steps, so a change to the order here changes all of
  // them.
  static constexpr Step Stamps[] = {Always(TxnID), Always(TimeCreated), Always(TimeModified), Always(EditSequence),
                                    Always(TxnNumber)};
  // What a record of `type` reads besides what its saved form writes.
  template <const RecordType& type> static constexpr Reader AlsoReadsOf[] = {
      Reads("ExpenseLineRet", LineRows::kExpenseField),
      Reads("ItemLineRet", LineRows::kField),
      Reads("ItemGroupLineRet", LineRows::kField),
      Reads("LinkedTxn", &ReadLinkedTxn).CheckedBy(&CheckLinkedTxn),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<type>),
  };

  // ---- The rules ----

  static void CheckVendor(V& record) {
    // A missing vendor is entered in Errors and not thrown, unlike an unknown name given to
    // SetVendor.
    if (record.Vendor().empty()) record.Errors()->Add(errors::VendorRequired, "Vendor");
  }
  // With ReceivesLinks (a bill, an item receipt), item lines that only receive another
  // transaction's line stay, and a transaction that receives another needs
  // no line of its own.
  template <bool ReceivesLinks> static void CheckLines(V& record) {
    // This local hides the errors namespace only for plain use: a name before :: is looked up
    // among namespaces and types, so errors::NeedsLine below still resolves.
    pmErrors& errors = *record.Errors();
    txnItemLines& items = record.lines_->HeldItems();
    txnExpenseLines& expenses = record.lines_->HeldExpenses();
    KeepUsedLines(items, errors, [](const txnItemLine& line) {
      return !line.Item().empty() || (ReceivesLinks && !line.LinkedTxnId().empty());
    });
    // Keeps the number of expense lines walked, which after the removal can be larger than
    // expenses.Count().
    const int32_t expenseLines =
        KeepUsedLines(expenses, errors, [](const txnExpenseLine& line) { return !line.Account().empty(); });
    // Links count only for the types that receive them; a credit needs a line of its own whatever
    // it is linked to.
    const bool linked = ReceivesLinks && record.linkedTxns_.Count() > 0;
    // Tested after the removals, so blank lines do not satisfy the rule, while a failed line does
    // because it was kept. The text is the count before removal: two blank expense lines and
    // nothing else give "2".
    if (items.Count() == 0 && expenses.Count() == 0 && !linked)
      errors.Add(errors::NeedsLine, std::to_string(expenseLines));
  }
};

// A bill: the accounts-payable account from fwXML 2.0 on; the saved form
// writes everything the reader reads, so that a save file loses nothing.
struct BillTable : VendorFields {
  // clang-format off
  static constexpr Step Header[] = {
      ByName(Vendor), ByName(APAccount).From(FwXML(2)), Always(TxnDate), Always(DueDate),
      Always(RefNumber),             ByName(Terms),                    Always(Memo),    Write(&WriteLinkToTxnIDs),
  };
  // clang-format on
  static constexpr Step AddBody[] = {Steps(Header), AddedLines};
  // A modify request names the record by TxnID and EditSequence, then repeats the header steps of
  // the add request, so a new header step reaches both.
  static constexpr Step ModBody[] = {Always(TxnID), Always(EditSequence), Steps(Header),
                                     ModifiedLines};
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(Stamps),    ByName(Vendor), ByName(APAccount), Always(TxnDate),          Always(DueDate),
      Always(AmountDue), Always(RefNumber), ByName(Terms), Always(Memo),             Always(IsPaid),
      Write(&WriteLinkedTxns), SavedLines, Always(OpenAmount), UnlessEmpty(UserData),
  };
  // clang-format on
  static constexpr const auto& AlsoReads = AlsoReadsOf<Bill::kType>;
  // CheckLines<true> lets a bill pass without lines when it has a linked transaction.
  static constexpr Check Checks[] = {Check::Rule(&CheckVendor), Check::Rule(&CheckLines<true>)};
};

// A vendor credit: no terms and no dates but its own; the product keeps it
// as it was added, so it has no modify request.
struct VendorCreditTable : VendorFields {
  // clang-format off
  static constexpr Step AddBody[] = {
      ByName(Vendor), ByName(APAccount).From(FwXML(2)), Always(TxnDate), Always(RefNumber), Always(Memo),
      AddedLines,
  };
  // clang-format on
  static constexpr Step ModBody[] = {Refuses<&errors::ModRqNotSupported>()};
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(Stamps),     ByName(Vendor), ByName(APAccount),       Always(TxnDate),
      Always(CreditAmount), Always(RefNumber), Always(Memo),      Write(&WriteLinkedTxns),
      SavedLines, Always(OpenAmount), UnlessEmpty(UserData),
  };
  // clang-format on
  static constexpr const auto& AlsoReads = AlsoReadsOf<VendorCredit::kType>;
  // With false, an item line that has a LinkedTxnId but no Item counts as blank and is removed if
  // it is at the end.
  static constexpr Check Checks[] = {Check::Rule(&CheckVendor), Check::Rule(&CheckLines<false>)};
};

// An item receipt: a bill's header without its terms and dates but the
// transaction date; the saved form, as a bill's, writes what the reader reads.
struct ItemReceiptTable : VendorFields {
  // clang-format off
  static constexpr Step Header[] = {
      ByName(Vendor), ByName(APAccount).From(FwXML(2)), Always(TxnDate),
      Always(RefNumber), Always(Memo),                  Write(&WriteLinkToTxnIDs),
  };
  // clang-format on
  static constexpr Step AddBody[] = {Steps(Header), AddedLines};
  // As in a bill's modify request, the two identifying fields come before the shared header.
  static constexpr Step ModBody[] = {Always(TxnID), Always(EditSequence), Steps(Header),
                                     ModifiedLines};
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(Stamps), ByName(Vendor),          ByName(APAccount),               Always(TxnDate),
      Always(RefNumber), Always(Memo),        Write(&WriteLinkedTxns),         SavedLines,
      UnlessEmpty(UserData),
  };
  // clang-format on
  static constexpr const auto& AlsoReads = AlsoReadsOf<ItemReceipt::kType>;
  // Receipts follow the bill's line rule: a line with just a LinkedTxnId is kept.
  static constexpr Check Checks[] = {Check::Rule(&CheckVendor), Check::Rule(&CheckLines<true>)};
};

// ---- The record ----

VendorTransaction::VendorTransaction(const RecordType& type, const RecordTables& tables, CompanyCollection master)
    : RecordOfMembers(type, NewRecordKey::FullName, tables),
      dueDate_(winsys::CurrentClock().Now().AddDays(kDaysDueWithoutTerms)),
      master_(master),
      txnDate_(winsys::CurrentClock().Now()),
      lines_(std::make_unique<ExpenseAndItemLines>(type.objectType, [this] { RecalcAmount(); })),
      linkedTxns_(type.objectType),
      fields_(type.objectType) {}

// Defaulted here, where ExpenseAndItemLines is a complete type and lines_ can be destroyed.
VendorTransaction::~VendorTransaction() = default;

// The answer is read into this record with both held line collections passed along, item lines
// first, so the reader has the objects already in use.
void VendorTransaction::ReadCommitAnswer(const RowRef& row) {
  ReadKeepingHeldLines(*this, row, lines_->HeldItems(), lines_->HeldExpenses());
}

// Lines and links are emptied together; links left from an earlier read would otherwise stay
// beside the new ones, since reading only adds.
void VendorTransaction::BeforeRead() {
  lines_->ClearForRead();
  linkedTxns_.Clear();
}

// Shared by the vendor and terms setters. The lookup comes before CheckModifiable, so an unknown
// name on a locked record raises the unknown-name error. Either throw leaves the field as it was.
void VendorTransaction::Name(const record::Field<VendorTransaction>& field, const std::string& fullName,
                             const LibraryError& unknown) {
  if (!FindListObjectByName(fullName, field.list)) throw unknown.Error("Pellamor:" + std::string(RecordWord()));
  CheckModifiable();
  record::Assign(*this, field, fullName);
}

// The date has its own check because an item receipt locks it separately. TxnDateChanged must
// follow the store: a bill's version reads TxnDate() to work out the due date.
void VendorTransaction::SetTxnDate(Date value) {
  CheckTxnDateModifiable();
  record::Assign(*this, VendorFields::TxnDate, value);
  TxnDateChanged();
}

std::string VendorTransaction::Vendor() const { return record::RefOf(*this, VendorFields::Vendor).FullName(); }

void VendorTransaction::SetVendor(const std::string& value) {
  // Throws for an unknown vendor, so the hook below runs only after a name has been stored.
  Name(VendorFields::Vendor, value, errors::VendorDoesNotExist);
  // VendorObject reads the reference just stored; when it gives no object, the hook is skipped and
  // a bill keeps its terms and due date.
  if (const Ref<automation::Object> vendor = VendorObject()) VendorChanged(*vendor);
}

Ref<automation::Object> VendorTransaction::VendorObject() const {
  // An empty name returns before the reference is asked for its object.
  if (Vendor().empty()) return {};
  return record::RefOf(*this, VendorFields::Vendor).Object();
}

std::string VendorTransaction::APAccount() const {
  // Even reading the account needs fwXML 2.0, in step with the request bodies, which write it from
  // that version on.
  RequireVersion(FwXML(2));
  return record::RefOf(*this, VendorFields::APAccount).FullName();
}

// The checks run from version to account to account type to CheckModifiable, and the first to fail
// decides the error. On a vendor credit that is no longer New, an account of another type raises
// PayablesAccountRequired, not FieldCannotBeModified.
void VendorTransaction::SetAPAccount(const std::string& value) {
  RequireVersion(FwXML(2));
  const Ref<pmListObject> found = FindListObjectByName(value, foListAccounts);
  const std::string raiser = "Pellamor:" + std::string(RecordWord());
  const Ref<Account> account = found.As<Account>();
  // Tests the typed reference, so a list object that is not an Account is refused here, before
  // AccountType() is called.
  if (!account) throw errors::BadAccount.Error(raiser);
  if (account->AccountType() != fwAccountsPayable) throw errors::PayablesAccountRequired.Error(raiser);
  CheckModifiable();
  record::Assign(*this, VendorFields::APAccount, value);
}

// Like SetMemo, this stores one field and sets off no recomputation.
void VendorTransaction::SetRefNumber(const std::string& value) {
  CheckModifiable();
  record::Assign(*this, VendorFields::RefNumber, value);
}
void VendorTransaction::SetMemo(const std::string& value) {
  CheckModifiable();
  record::Assign(*this, VendorFields::Memo, value);
}

// Passes the same adopter as ExpenseLines, so a reload started from either collection brings in
// both kinds of line. The last argument says whether the record has linked transactions.
Ref<txnItemLines> VendorTransaction::ItemLines() {
  return lines_->Items(*this, master_, LinesAdopter(), linkedTxns_.Count() > 0);
}

Ref<txnExpenseLines> VendorTransaction::ExpenseLines() {
  return lines_->Expenses(*this, master_, LinesAdopter(), linkedTxns_.Count() > 0);
}

// The callback captures this, so it must not outlive the record. The cast is unchecked: the
// reloaded record has to be a VendorTransaction. Lines and links are traded in one go, so that
// both come from the same reload.
PendingLines::AdoptLines VendorTransaction::LinesAdopter() {
  return [this](Record& reloaded) {
    auto& same = static_cast<VendorTransaction&>(reloaded);
    lines_->TradeWith(*same.lines_);
    linkedTxns_.TradeWith(same.linkedTxns_);
  };
}

Ref<txnLinkedTransactions> VendorTransaction::LinkedTxns() const { return linkedTxns_.Held(); }

Ref<automation::Object> VendorTransaction::TermsObject() const {
  pmListObjectRef& terms = record::RefOf(*this, VendorFields::Terms);
  // Unlike VendorObject, this gives up only when the ListID is empty too: terms known by ListID
  // alone are still resolved.
  if (terms.FullName().empty() && terms.ListID().empty()) return {};
  return terms.Object();
}

// Written straight, without the setter's rule: a line change recomputes
// the amount of a record read from the product too.
void VendorTransaction::RecalcAmount() {
  // Runs through the callback given to the lines in the constructor. The amount is taken afresh
  // from the lines' total, not adjusted by the change.
  BodiesChanged();
  amount_ = lines_->Total();
}

// The lines keep a state of their own, so the mark is passed on to them after the record's.
void VendorTransaction::MarkLoadedAsNew() {
  Record::MarkLoadedAsNew();
  lines_->MarkLoadedAsNew();
}

Record::CommitRequest VendorTransaction::RequestAtCommit() const {
  // A line change sets amount_ directly and can leave the record clean, so without this test the
  // edited lines would not be sent. Other cases follow the base rule. For a vendor credit, the
  // modify body refuses with ModRqNotSupported.
  if (ObjectState() == foObjectStateClean && lines_->Changed()) return CommitRequest::Modify;
  return Record::RequestAtCommit();
}

// ---- Bills ----

Bill::Bill() : VendorTransaction(kType, record::TablesOf<VendorTransaction, BillTable>(), CompanyCollection::Bills) {}

// A bill read from the product may be changed from fwXML 2.1 on.
void Bill::CheckModifiable() const {
  // A New bill passes at any version. For others the comparison includes 2.0 itself, so 2.0 is
  // refused and 2.1 is accepted.
  if (ObjectState() != foObjectStateNew && Session().fwXMLVersionNumber <= FwXML(2))
    throw errors::FieldCannotBeModified.Error(RecordWord());
}

// The date stands only until TxnDate, Terms or Vendor is set, as these can recompute it; set
// DueDate after them.
void Bill::SetDueDate(Date value) {
  CheckModifiable();
  // The template argument is spelled out because *this is a Bill while the field belongs to
  // VendorTransaction.
  record::Assign<VendorTransaction>(*this, VendorFields::DueDate, value);
}

std::string Bill::Terms() const { return record::RefOf<VendorTransaction>(*this, VendorFields::Terms).FullName(); }

void Bill::SetTerms(const std::string& value) {
  // An empty name is ignored, so terms cannot be cleared here. A vendor without terms therefore
  // leaves the bill's terms and due date alone.
  if (value.empty()) return;
  Name(VendorFields::Terms, value, errors::TermCodeDoesNotExist);
  // Must follow Name, since the calculation reads the stored terms.
  RecalcDueDate();
}

// Replaces a due date set earlier by hand, even when the new transaction date equals the old one.
void Bill::TxnDateChanged() { RecalcDueDate(); }

void Bill::VendorChanged(automation::Object& vendor) {
  automation::Arguments none;
  // The vendor arrives as a plain automation object, so its Terms are fetched by name. SetTerms
  // then applies its usual checks and recomputes the due date; if it throws, the vendor has
  // already been stored.
  SetTerms(automation::Invoke(vendor, "Terms", none).ToString());
}

bool Bill::IsPaid() const {
  // The version limits this property alone: the saved form writes IsPaid without a version
  // condition.
  RequireVersion(FwXML(2));
  return isPaid_;
}

void Bill::RecalcDueDate() {
  const Ref<automation::Object> terms = TermsObject();
  // Without terms the cast yields null, and DueDateFromTerms is called with that null. The member
  // is written directly because the setters leading here have already made their checks.
  dueDate_ = DueDateFromTerms(TxnDate(), dynamic_cast<const pmTerm*>(terms.get()));
}

Date Bill::DiscountDate() const {
  const Ref<automation::Object> terms = TermsObject();
  const auto* term = dynamic_cast<const pmTerm*>(terms.get());
  // Without terms the result is an empty Date, not the transaction date.
  return term ? term->CalculateDiscountDate(TxnDate()) : Date();
}

// The thousandth added makes half a cent round up where the binary value
// of a half cent lies just below it.
Currency Bill::DiscountAmount() const {
  const Ref<automation::Object> terms = TermsObject();
  const auto* term = dynamic_cast<const pmTerm*>(terms.get());
  // No terms means no discount, so the amount is zero.
  if (!term) return Currency();
  // Two percent of 100.25 is 2.005; with the thousandth it is 2.006, and 200.6 rounds to 201,
  // giving 2.01. Without it, 200.5 or a value just below would round to 200 in the default mode.
  // The percentage applies to the full amount, not to OpenAmount.
  const double discount = term->DiscountPercent().ToDouble() * amount_.ToDouble() / 100 + 0.001;
  return Currency::FromDouble(std::nearbyint(discount * 100) / 100);
}

// ---- Vendor credits ----

VendorCredit::VendorCredit()
    : VendorTransaction(kType, record::TablesOf<VendorTransaction, VendorCreditTable>(),
                        CompanyCollection::VendorCredits) {}

// The product keeps a credit as it was added.
void VendorCredit::CheckModifiable() const {
  // Unlike a bill's check, this has no version that opens a credit once it is no longer New.
  if (ObjectState() != foObjectStateNew) throw errors::FieldCannotBeModified.Error(RecordWord());
}

// ---- Item receipts ----

ItemReceipt::ItemReceipt()
    : VendorTransaction(kType, record::TablesOf<VendorTransaction, ItemReceiptTable>(),
                        CompanyCollection::ItemReceipts) {}

// Locks the transaction date alone, at any version; the vendor, reference number and memo setters
// go through CheckModifiable.
void ItemReceipt::CheckTxnDateModifiable() const {
  if (ObjectState() != foObjectStateNew) throw errors::FieldCannotBeModified.Error(RecordWord());
}

namespace {

using V = VendorTransaction;

// The members the interfaces open with, in their order; UserData and Errors
// follow in an order of each class's own.
// clang-format off
constexpr automation::Member kHead[] = {
    automation::Get<&V::ApplicationFields>("ApplicationFields"),
    automation::Method<&V::SaveDataExtensions>("SaveDataExtensions"),
    automation::Let<&V::SetCollectionKey>("CollectionKey"),
    record::members::CollectionKey,
    record::members::ObjectState,
    record::members::ObjectType,
};
// Shared by the three member tables below, so inserting or moving an entry shifts the members of
// all three classes.
constexpr automation::Member kTxnIdToLines[] = {
    automation::Get<&V::TxnId>("TxnId"),
    record::members::TimeCreated,
    record::members::TimeModified,
    record::members::EditSequence,
    automation::Let<&V::SetTxnDate>("TxnDate"),
    automation::Get<&V::TxnDate>("TxnDate"),
    automation::Get<&V::ItemLines>("ItemLines"),
    automation::Get<&V::ExpenseLines>("ExpenseLines"),
    automation::Get<&V::APAccount>("APAccount"),
    automation::Let<&V::SetAPAccount>("APAccount"),
};
// clang-format on

}  // namespace

// RefNumber's getter is the default member. AmountDue, OpenAmount, IsPaid and the discount members
// have no Let entry, so clients can only read them.
const automation::MemberTable* Bill::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Bill", {
      kHead,
      record::members::Errors,
      Get<&Record::UserData>("UserData"),
      Let<&Record::SetUserData>("UserData"),
      kTxnIdToLines,
      Get<&Bill::IsPaid>("IsPaid"),
      Let<&V::SetVendor>("Vendor"),
      Get<&V::Vendor>("Vendor"),
      Get<&V::VendorObject>("VendorObject"),
      Let<&Bill::SetDueDate>("DueDate"),
      Get<&Bill::DueDate>("DueDate"),
      Get<&Bill::AmountDue>("AmountDue"),
      Let<&V::SetRefNumber>("RefNumber"),
      Default(Get<&V::RefNumber>("RefNumber")),
      Let<&Bill::SetTerms>("Terms"),
      Get<&Bill::Terms>("Terms"),
      Let<&V::SetMemo>("Memo"),
      Get<&V::Memo>("Memo"),
      Get<&V::OpenAmount>("OpenAmount"),
      Get<&Bill::DiscountDate>("DiscountDate"),
      Get<&Bill::DiscountAmount>("DiscountAmount"),
      Get<&V::LinkedTxns>("LinkedTxns"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

// RefNumber is the default member, as for a bill. UserData's Let comes before its Get here, the
// reverse of the other two tables, and VendorObject is not offered.
const automation::MemberTable* VendorCredit::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("VendorCredit", {
      kHead,
      record::members::Errors,
      Let<&Record::SetUserData>("UserData"),
      Get<&Record::UserData>("UserData"),
      kTxnIdToLines,
      Let<&V::SetVendor>("Vendor"),
      Get<&V::Vendor>("Vendor"),
      Get<&VendorCredit::Amount>("Amount"),
      Let<&V::SetRefNumber>("RefNumber"),
      Default(Get<&V::RefNumber>("RefNumber")),
      Let<&V::SetMemo>("Memo"),
      Get<&V::Memo>("Memo"),
      Get<&V::OpenAmount>("OpenAmount"),
      Get<&V::LinkedTxns>("LinkedTxns"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

// No default member.
const automation::MemberTable* ItemReceipt::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("ItemReceipt", {
      kHead,
      Get<&Record::UserData>("UserData"),
      Let<&Record::SetUserData>("UserData"),
      record::members::Errors,
      kTxnIdToLines,
      Let<&V::SetVendor>("Vendor"),
      Get<&V::Vendor>("Vendor"),
      Get<&V::VendorObject>("VendorObject"),
      Let<&V::SetRefNumber>("RefNumber"),
      Get<&V::RefNumber>("RefNumber"),
      Let<&V::SetMemo>("Memo"),
      Get<&V::Memo>("Memo"),
      Get<&V::LinkedTxns>("LinkedTxns"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
