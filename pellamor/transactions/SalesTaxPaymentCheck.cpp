/*
 * Holds sales tax payment checks read from the product, with their lines, and offers them to
 * automation clients. Field tables tie each value to its element, its storage and its setter rule,
 * and drive reading, saving and assignment. A check keeps its lines in a separate collection
 * object. Reading a check first empties that object and marks the lines missing; each line element
 * then fills it and marks them read. Lines() completes missing lines by a reload before handing
 * the collection out.
 */
#include "pellamor/transactions/SalesTaxPaymentCheck.h"

#include <type_traits>
#include <utility>

#include "pellamor/base/Address.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/transactions/AmountInWords.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/LinePositions.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {
constexpr std::string_view kLineClass = "salesTaxCheckLine";
// Differs from kLinesSource in the case of its first letter. Index errors and the member table use
// this one, Remove's state check the other, so merging them would change the source an error
// carries.
constexpr std::string_view kLinesClass = "salesTaxCheckLines";
// The source the lines' gate refuses from.
constexpr std::string_view kLinesSource = "SalesTaxCheckLines";
}  // namespace

// ---- A line ----

struct salesTaxCheckLineTable : record::Table<salesTaxCheckLine> {
  using L = salesTaxCheckLine;
  static constexpr Field TxnLineID = Field::Value("TxnLineID", &L::txnLineId_);
  // The line names no setter rule, unlike the check's references: its tax item comes only from
  // reading.
  static constexpr Field SalesTaxItem =
      Field::Reference(Keys::SalesTaxItem, "ItemSalesTaxRef", &L::salesTaxItem_, foListItems);
  static constexpr Field Amount = Field::Value("Amount", &L::amount_);

  // A line is never sent; its saved form is everything it reads.
  static constexpr Step RetForm[] = {Always(TxnLineID), ByName(SalesTaxItem), Always(Amount)};
  // A reference to RetForm, not a copy. The bound 3 must equal RetForm's length, so a step added
  // there fails to compile until both bounds are raised.
  static constexpr const Step (&AddBody)[3] = RetForm;
  static constexpr const Step (&ModBody)[3] = RetForm;
  static constexpr std::span<const Reader> AlsoReads{};
  static constexpr std::span<const Check> Checks{};
};

const record::LineKind salesTaxCheckLine::kLineKind =
    record::LineKindOf<salesTaxCheckLine, salesTaxCheckLineTable>();

salesTaxCheckLine::salesTaxCheckLine() = default;
salesTaxCheckLine::~salesTaxCheckLine() = default;

// The field's own rule is ignored: whatever it says, the line must be New.
void salesTaxCheckLine::Admit(const SetterRule&) const { state_.RequireNew(kLineClass); }

std::string salesTaxCheckLine::SalesTaxItem() const {
  return record::RefOf(*this, salesTaxCheckLineTable::SalesTaxItem).FullName();
}

// Uses the same reader as the lines collection, so both ways of filling a line stay alike. The
// temporary RowRef lives until the end of the statement, and so through the whole read.
void salesTaxCheckLine::FromDom(const xmldom::Node& obj) { kLineKind.read(*this, RowRef::OfElement(obj).Node()); }

// UserData is the one value a client can set directly; the others have a Get alone and change
// through FromDom.
const automation::MemberTable* salesTaxCheckLine::Members() const noexcept {
  using namespace automation;
  using L = salesTaxCheckLine;
  // clang-format off
  static const MemberTable table(kLineClass, {
      Let<&L::SetUserData>("UserData"),
      Get<&L::UserData>("UserData"),
      Get<&L::Errors>("Errors"),
      Get<&L::TxnLineId>("TxnLineId"),
      Get<&L::SalesTaxItem>("SalesTaxItem"),
      Get<&L::Amount>("Amount"),
      Method<&L::FromDom>("FromDom"),
  });
  // clang-format on
  return &table;
}

// ---- The lines ----

salesTaxCheckLines::salesTaxCheckLines() = default;
salesTaxCheckLines::~salesTaxCheckLines() = default;

bool salesTaxCheckLines::ItemExists(const Variant& vntIndexKey) const {
  return LineExists(vntIndexKey, lines_.Count());
}

// Only the count goes into resolving the index: lines are found by position, not by TxnLineID or
// tax item.
Ref<salesTaxCheckLine> salesTaxCheckLines::Item(const Variant& vntIndexKey) const {
  return Ref<salesTaxCheckLine>(&LineAt(LineIndexOf(vntIndexKey, lines_.Count(), kLinesClass)));
}

Ref<automation::Object> salesTaxCheckLines::NewEnum() const { return LineEnumerator(lines_); }

// The state is checked before the index, so lines that were read from the product refuse removal
// even when the index is bad too.
void salesTaxCheckLines::Remove(const Variant& vntIndexKey) {
  state_.RequireNew(kLinesSource);
  lines_.RemoveAt(LineIndexOf(vntIndexKey, lines_.Count(), kLinesClass));
}

// The collection turns Clean as soon as an element arrives, even if its reading is put off. The
// reader is bound to this object, so the object must stay alive while elements wait;
// SalesTaxPaymentCheck::Lines swaps whole collections, which leaves that binding intact.
void salesTaxCheckLines::AddRead(const RowNode& element) {
  state_.SetObjectState(foObjectStateClean);
  lines_.ReadOrWait(element, record::LineReader::Of<&salesTaxCheckLines::ReadLine>(this));
}

// The line is appended first and filled in place, so positions follow the order in which elements
// are read.
void salesTaxCheckLines::ReadLine(const RowNode& element) {
  salesTaxCheckLine::kLineKind.read(lines_.Append(salesTaxCheckLine::kLineKind), element);
}

// Item is not the default member and the enumerator is not published as one:
// a client walks the lines by position.
const automation::MemberTable* salesTaxCheckLines::Members() const noexcept {
  using namespace automation;
  using C = salesTaxCheckLines;
  // clang-format off
  static const MemberTable table(kLinesClass, {
      Get<&C::ObjectState>("ObjectState"),
      Get<&C::Errors>("Errors"),
      Get<&C::ItemExists>("ItemExists"),
      Method<&C::Item>("Item"),
      Get<&C::Count>("Count"),
      Get<&C::NewEnum>("NewEnum"),
      Method<&C::Clear>("Clear"),
      Method<&C::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

// ---- The check ----

struct SalesTaxPaymentCheckTable : record::Table<SalesTaxPaymentCheck> {
  using S = SalesTaxPaymentCheck;

  static constexpr Field TxnID = Field::Value("TxnID", &S::txnId_);
  // Read and saved, but not in the member table, so automation clients do not see it.
  static constexpr Field TxnNumber = Field::Value("TxnNumber", &S::txnNumber_);
  // WhileNew lets the payee be assigned only until the check is no longer New; the fields below
  // that carry it follow the same rule.
  static constexpr Field PayeeEntity =
      Field::Reference(Keys::PayeeEntity, "PayeeEntityRef", &S::payee_, foListEntity, Setter::WhileNew);
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &S::txnDate_, Setter::WhileNew);
  static constexpr Field Account =
      Field::Reference(Keys::Account, "BankAccountRef", &S::account_, foListAccounts, Setter::WhileNew);
  static constexpr Field Amount = Field::Property(Keys::Amount, &S::amount_, Setter::WhileNew);
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &S::refNumber_, Setter::WhileNew);
  static constexpr Field Memo = Field::Property(Keys::Memo, &S::memo_, Setter::WhileNew);
  static constexpr Field Address = Field::Part({}, "Address", &S::address_, ::pellamor::Address::kPartKind);
  static constexpr Field IsToBePrinted = Field::Property(Keys::IsToBePrinted, &S::isToBePrinted_, Setter::WhileNew);

  // Goes to lines_ directly and not through Lines(), so a walk over the table's fields does not
  // start a reload.
  static record::LineSet& LinesOf(S& check) { return check.lines_->HeldLines(); }
  // One line element is enough to mark the lines read. A response with two lines marks them twice,
  // harmlessly; one with none leaves the mark BeforeRead set, and Lines() then has them completed.
  static void ReadLine(S& check, const RowNode& element) {
    check.lines_->AddRead(element);
    check.pendingLines_.MarkRead();
  }
  // Copy leaves the lines to the check.
  static constexpr Field PaymentLines =
      Field::Lines("SalesTaxPaymentCheckLineRet", &LinesOf, salesTaxCheckLine::kLineKind).ReadBy(&ReadLine).NotCopied();
  // Values of the public owner ("0") fail the read: the check has no
  // CustomFields to take them.
  static void ReadDataExtRet(S& check, const RowNode& element) { ParseDataExtRet(check, element); }

  // The product keeps no check of the library's: nothing is ever added or changed.
  static constexpr std::span<const Step> AddBody = EmptyXMLBody;
  // Unlike the add body, which is merely empty, a modify request is refused with an error.
  static constexpr Step ModBody[] = {Refuses<&errors::ModRqNotSupported>()};
  // Everything the reader takes, so that a saved form loses nothing.
  // clang-format off
  static constexpr Step RetForm[] = {
      Always(TxnID),     Always(TimeCreated), Always(TimeModified),   Always(EditSequence), Always(TxnNumber),
      ByName(PayeeEntity), Always(TxnDate),   ByName(Account),        Always(Amount),       Always(RefNumber),
      Always(Memo),      Always(Address),     Always(IsToBePrinted),
      Lines(PaymentLines, record::LineBody::Saved), UnlessEmpty(UserData),
  };
  // Custom field values have no step in RetForm, so their element needs its own reader here.
  static constexpr Reader AlsoReads[] = {
      Reads("DataExtRet", &ReadDataExtRet),
  };
  // clang-format on
  // A check the library only reads has no rules.
  static constexpr std::span<const Check> Checks{};
};

// A new check is dated today, without the time of day. The lines collection is created at once
// because BeforeRead, LinesOf and ReadLine use lines_ without a null check.
SalesTaxPaymentCheck::SalesTaxPaymentCheck()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<SalesTaxPaymentCheck, SalesTaxPaymentCheckTable>()),
      txnDate_(winsys::CurrentClock().Now().DatePart()),
      lines_(automation::New<salesTaxCheckLines>()) {}

SalesTaxPaymentCheck::~SalesTaxPaymentCheck() = default;

// Must run before the line elements are read. Without the Clear, reading a check of three lines a
// second time would leave six; without the mark, a response that omits lines would pass for a
// check that has none.
void SalesTaxPaymentCheck::BeforeRead() {
  lines_->Clear();
  pendingLines_.MarkMissing();
}

Ref<salesTaxCheckLines> SalesTaxPaymentCheck::Lines() {
  // Takes over the reloaded check's collection and leaves it the old one. A client that kept a
  // reference to the earlier collection will not see the new lines there, so lines_ is returned
  // only after this step.
  pendingLines_.Complete(*this, CompanyCollection::SalesTaxPaymentChecks, [this](Record& reloaded) {
    std::swap(lines_, static_cast<SalesTaxPaymentCheck&>(reloaded).lines_);
  });
  return lines_;
}

// This and the setters below go through record::Assign with the table's field, so its WhileNew
// rule is applied; writing the member directly would bypass it.
void SalesTaxPaymentCheck::SetTxnDate(automation::Date value) {
  record::Assign(*this, SalesTaxPaymentCheckTable::TxnDate, value);
}
void SalesTaxPaymentCheck::SetIsToBePrinted(bool value) {
  record::Assign(*this, SalesTaxPaymentCheckTable::IsToBePrinted, value);
}
std::string SalesTaxPaymentCheck::Account() const {
  return record::RefOf(*this, SalesTaxPaymentCheckTable::Account).FullName();
}
void SalesTaxPaymentCheck::SetAccount(const std::string& value) {
  record::Assign(*this, SalesTaxPaymentCheckTable::Account, value);
}
std::string SalesTaxPaymentCheck::PayeeEntity() const {
  return record::RefOf(*this, SalesTaxPaymentCheckTable::PayeeEntity).FullName();
}
void SalesTaxPaymentCheck::SetPayeeEntity(const std::string& value) {
  record::Assign(*this, SalesTaxPaymentCheckTable::PayeeEntity, value);
}
Ref<Address> SalesTaxPaymentCheck::Address() const {
  // Inside this method the bare name Address finds the method itself, hence the qualified class
  // name.
  return record::PartOf<pellamor::Address>(*this, SalesTaxPaymentCheckTable::Address);
}
void SalesTaxPaymentCheck::SetRefNumber(const std::string& value) {
  record::Assign(*this, SalesTaxPaymentCheckTable::RefNumber, value);
}
void SalesTaxPaymentCheck::SetAmount(Currency value) {
  record::Assign(*this, SalesTaxPaymentCheckTable::Amount, value);
}
// Worked out from amount_ at every call and never stored, so it cannot fall behind SetAmount.
std::string SalesTaxPaymentCheck::AmountAsString() const { return AmountInWords(amount_); }
void SalesTaxPaymentCheck::SetMemo(const std::string& value) {
  record::Assign(*this, SalesTaxPaymentCheckTable::Memo, value);
}

// Entries made with record::Property are built from the table's field, not from the setters above:
// logic added to SetMemo would not reach automation clients. Account is the one WhileNew field
// listed by its own Get and Let, so its methods do serve them.
const automation::MemberTable* SalesTaxPaymentCheck::Members() const noexcept {
  using namespace automation;
  using S = SalesTaxPaymentCheck;
  using T = SalesTaxPaymentCheckTable;
  // clang-format off
  static const MemberTable table("SalesTaxPaymentCheck", {
      Get<&S::ApplicationFields>("ApplicationFields"),
      Method<&S::SaveDataExtensions>("SaveDataExtensions"),
      Let<&S::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      record::members::ObjectState,
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&S::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      record::Property<&T::TxnDate>(),
      Get<&S::Lines>("Lines"),
      record::Property<&T::IsToBePrinted>(),
      Get<&S::Account>("Account"),
      Let<&S::SetAccount>("Account"),
      record::Property<&T::PayeeEntity>(),
      Get<&S::Address>("Address"),
      record::Property<&T::RefNumber>(),
      record::Property<&T::Amount>(),
      Get<&S::AmountAsString>("AmountAsString"),
      record::Property<&T::Memo>(),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
