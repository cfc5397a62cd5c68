// One general-journal transaction: a date, an entry number (RefNumber), a
// memo and debit and credit lines that must balance. Made by the company's
// journal entries (JournalEntries.Add) or read from a response; its fields
// and bodies are a table (record::Table), its lines a LineSet of
// JournalEntryLine.
//
// A journal entry is added once and otherwise only read, deleted or voided:
// its header setters refuse a record that is not New (0x800403EA from
// "Journal Entry"), nothing makes it Dirty, and a modify request is refused.
// The add body carries TxnDate, RefNumber and Memo, then the debit lines and
// then the credit lines, each group in the order of Lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/Record.h"
#include "pellamor/base/RecordPart.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class JournalEntryLine;
class JournalEntryLines;

class PELLAMOR_API JournalEntry : public RecordOfMembers {
public:
  // A journal entry belongs to no list: its type has no list type.
  static constexpr RecordType kType{"JournalEntry", foObjectTypeJournalEntry, {}, &NewRecord<JournalEntry>};

  JournalEntry();

  const std::string& TxnId() const noexcept { return txnId_; }
  // The key given by the first SetTxnId, else the TxnID.
  std::string CollectionKey() const override { return key_.empty() ? txnId_ : key_; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  int32_t TxnNumber() const noexcept { return txnNumber_; }
  // The entry's lines; an entry read without them first reads them through
  // the company's journal entries into an entry of its own, whose lines move
  // over (PendingLines): the header stays as it was read.
  automation::Ref<JournalEntryLines> Lines();
  // The debit amounts less the credit amounts, over every line.
  automation::Currency RemainingAmount() const;
  std::string_view RecordWord() const override { return "Journal Entry"; }
  // The connected application's custom fields of the entry; a journal entry
  // has no public ones.
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  bool SaveDataExtensions(const std::string& ListOrTxnId) override { return fields_.CommitApplication(ListOrTxnId); }

  // ---- Library-internal ----

  // The identifier; the first one given to a record without a key becomes
  // its key for good.
  void SetTxnId(const std::string& value);
  record::LineSet& LineSet() noexcept { return lines_; }
  const record::LineSet& LineSet() const noexcept { return lines_; }
  JournalEntryLine& LineAt(size_t index) const;
  // The commit's answer, read keeping the lines a client holds, with their
  // TxnLineIDs (ReadKeepingHeldLines).
  void ReadCommitAnswer(const RowRef& row) override;

  const automation::MemberTable* Members() const noexcept override;

protected:
  void BeforeRead() override { pendingLines_.MarkMissing(); }

private:
  friend struct JournalEntryTable;
  std::string txnId_;
  std::string key_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  std::string refNumber_;
  std::string memo_;
  record::LineSet lines_;
  PendingLines pendingLines_;
  NameRecordFields fields_{kType.objectType};
};

}  // namespace pellamor
