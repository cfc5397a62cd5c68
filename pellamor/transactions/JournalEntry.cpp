#include "pellamor/transactions/JournalEntry.h"

#include <utility>

#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/HeldLines.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "pellamor/transactions/RowChecks.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Currency;

namespace {
// The longest RefNumber and Memo the product keeps, in characters.
constexpr size_t kLongestRefNumber = 11;
constexpr size_t kLongestMemo = 4095;
}  // namespace

struct JournalEntryTable : record::Table<JournalEntry> {
  using E = JournalEntry;

  static constexpr Field TxnID = Field::Value("TxnID", &E::txnId_);
  static constexpr Field TxnNumber = Field::Value("TxnNumber", &E::txnNumber_);
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &E::txnDate_, Setter::WhileNew);
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &E::refNumber_, Setter::WhileNew);
  static constexpr Field Memo = Field::Property(Keys::Memo, &E::memo_, Setter::WhileNew);

  // A line read is a debit or a credit by its element's name.
  static void ReadDebitOrCredit(void*, record::LineSet& lines, const RowNode& element) {
    auto& line = static_cast<JournalEntryLine&>(lines.Append(JournalEntryLine::kLineKind));
    line.SetIsDebit(element.ElementBaseName() == "JournalDebitLine");
    JournalEntryLine::kLineKind.read(line, element);
  }
  static void ReadLine(E& entry, const RowNode& element) {
    entry.lines_.ReadOrWait(element, {&ReadDebitOrCredit});
    entry.pendingLines_.MarkRead();
  }
  // Debit and credit lines share one set; each line knows its element.
  static constexpr Field DebitAndCreditLines =
      Field::Lines({}, &E::lines_, JournalEntryLine::kLineKind).ReadBy(&ReadLine);

  // The debit lines in the order they are held, then the credit lines; the add
  // body and the saved form write a line alike.
  static bool IsDebit(const automation::Object& line) { return static_cast<const JournalEntryLine&>(line).IsDebit(); }
  static bool IsCredit(const automation::Object& line) { return !IsDebit(line); }
  static constexpr Step DebitsThenCredits[] = {Lines(DebitAndCreditLines, record::LineBody::Add).OnlyLines(&IsDebit),
                                               Lines(DebitAndCreditLines, record::LineBody::Add).OnlyLines(&IsCredit)};

  // Values of the public owner ("0") fail the read: the entry has no
  // CustomFields to take them.
  static void ReadDataExtRet(E& entry, const RowNode& element) { ParseDataExtRet(entry, element); }

  static constexpr Step AddBody[] = {Always(TxnDate), Always(RefNumber), Always(Memo), Steps(DebitsThenCredits)};
  // The product keeps a journal entry as it was added.
  static constexpr Step ModBody[] = {Refuses<&errors::ModRqNotSupported>()};
  // clang-format off
  static constexpr Step RetForm[] = {
      Always(TxnID),     Always(TimeCreated), Always(TimeModified), Always(EditSequence), Always(TxnNumber),
      Always(TxnDate),   Always(RefNumber),   Always(Memo),         Steps(DebitsThenCredits), UnlessEmpty(UserData),
  };
  // clang-format on
  // The line readers name the row of lines, so that a read replaces them
  // and leaves them Clean with the entry.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads("JournalDebitLine", DebitAndCreditLines),
      Reads("JournalCreditLine", DebitAndCreditLines),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckOnNew<E, &ReadDataExtRet>),
      Skips("ExchangeRate"),
  };
  // clang-format on

  // Every line counts towards the balance, which must be exactly 0; a line
  // that says something is checked and named by its position; the blank
  // lines behind the last such line go, whatever else failed.
  static void CheckLines(E& entry) {
    pmErrors& errors = *entry.Errors();
    Currency balance;
    size_t used = 0;
    for (size_t at = 0; at < entry.lines_.Count(); ++at) {
      JournalEntryLine& line = entry.LineAt(at);
      balance += line.IsDebit() ? -line.Amount() : line.Amount();
      if (line.IsBlank()) continue;
      used = at + 1;
      if (!line.Validate()) errors.Add(errors::ValidateFailed, std::to_string(at + 1));
    }
    if (balance != Currency()) errors.Add(errors::JournalUnbalanced, "TotalBalance");
    if (used == 0) {
      errors.Add(errors::NeedsLine, "JournalEntryLines");
      return;
    }
    while (entry.lines_.Count() > used) entry.lines_.RemoveAt(entry.lines_.Count() - 1);
  }
  // clang-format off
  static constexpr Check Checks[] = {
      Check::Length("Memo", Memo, kLongestMemo, errors::MemoTooLong),
      Check::Length("RefNumber", RefNumber, kLongestRefNumber, errors::EntryNumberTooLong),
      Check::Rule(&CheckLines),
  };
  // clang-format on
};

JournalEntry::JournalEntry()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<JournalEntry, JournalEntryTable>()) {}

void JournalEntry::SetTxnDate(automation::Date value) { record::Assign(*this, JournalEntryTable::TxnDate, value); }
void JournalEntry::SetRefNumber(const std::string& value) {
  record::Assign(*this, JournalEntryTable::RefNumber, value);
}
void JournalEntry::SetMemo(const std::string& value) { record::Assign(*this, JournalEntryTable::Memo, value); }

void JournalEntry::SetTxnId(const std::string& value) {
  BodiesChanged();
  txnId_ = value;
  if (key_.empty()) key_ = value;
}

automation::Ref<JournalEntryLines> JournalEntry::Lines() {
  pendingLines_.Complete(*this, CompanyCollection::JournalEntries, [this](Record& reloaded) {
    std::swap(lines_, static_cast<JournalEntry&>(reloaded).lines_);
  });
  return automation::New<JournalEntryLines>(automation::Ref<JournalEntry>(this));
}

void JournalEntry::ReadCommitAnswer(const RowRef& row) {
  ReadKeepingHeldLines(*this, row, RecordLines<JournalEntryLine>{lines_});
}

JournalEntryLine& JournalEntry::LineAt(size_t index) const {
  return static_cast<JournalEntryLine&>(lines_.At(index));
}

Currency JournalEntry::RemainingAmount() const {
  Currency remaining;
  for (size_t at = 0; at < lines_.Count(); ++at) {
    const JournalEntryLine& line = LineAt(at);
    remaining += line.IsDebit() ? line.Amount() : -line.Amount();
  }
  return remaining;
}

const automation::MemberTable* JournalEntry::Members() const noexcept {
  using namespace automation;
  using T = JournalEntryTable;
  // clang-format off
  static const MemberTable table("JournalEntry", {
      Get<&JournalEntry::ApplicationFields>("ApplicationFields"),
      Method<&JournalEntry::SaveDataExtensions>("SaveDataExtensions"),
      record::members::ObjectState,
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&JournalEntry::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      Get<&JournalEntry::Lines>("Lines"),
      record::Property<&T::RefNumber>(),
      record::Property<&T::TxnDate>(),
      record::Property<&T::Memo>(),
      record::members::CollectionKey,
      record::members::Validate,
      Method<&JournalEntry::RemainingAmount>("RemainingAmount"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
