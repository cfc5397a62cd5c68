// The late-bound members of the journal entry classes stand in the order of
// their interfaces, slot by slot: a client that binds by position finds each
// member where the type library puts it.
#include <gtest/gtest.h>

#include <vector>

#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "tests/pellamor/base/RecordTableChecks.h"

namespace pellamor {
namespace journal_interfaces {
namespace {

using automation::MemberKind;
using automation::New;
using test_support::ExpectSlots;
using test_support::Slot;

constexpr MemberKind Get = MemberKind::Get;
constexpr MemberKind Let = MemberKind::Let;
constexpr MemberKind Method = MemberKind::Method;

TEST(JournalEntryLineInterface, StandsInItsSlotOrder) {
  ExpectSlots(*New<JournalEntryLine>()->Members(),
              {{"TxnLineId", Get},      {"IsDebit", Let},        {"IsDebit", Get},   {"Amount", Let},
               {"Amount", Get},         {"AmountAsString", Let}, {"AmountAsString", Get},
               {"Errors", Get},         {"UserData", Let},       {"UserData", Get},  {"Account", Get},
               {"Account", Let},        {"Class", Get},          {"Class", Let},     {"Entity", Get},
               {"Entity", Let},         {"Memo", Let},           {"Memo", Get}});
}

TEST(JournalEntryLinesInterface, StandsInItsSlotOrder) {
  ExpectSlots(*New<JournalEntryLines>(New<JournalEntry>())->Members(),
              {{"ObjectState", Get}, {"Errors", Get}, {"Clear", Method}, {"Add", Method}, {"ItemExists", Get},
               {"Item", Method}, {"Count", Get}, {"NewEnum", Get}, {"Remove", Method}});
}

TEST(JournalEntryInterface, StandsInItsSlotOrder) {
  ExpectSlots(*New<JournalEntry>()->Members(),
              {{"ApplicationFields", Get}, {"SaveDataExtensions", Method}, {"ObjectState", Get},
               {"ObjectType", Get},        {"Errors", Get},                {"UserData", Let},
               {"UserData", Get},          {"TxnId", Get},                 {"TimeCreated", Get},
               {"TimeModified", Get},      {"EditSequence", Get},          {"Lines", Get},
               {"RefNumber", Let},         {"RefNumber", Get},             {"TxnDate", Let},
               {"TxnDate", Get},           {"Memo", Let},                  {"Memo", Get},
               {"CollectionKey", Get},     {"Validate", Method},           {"RemainingAmount", Method}});
}

TEST(JournalEntriesInterface, StandsInItsSlotOrder) {
  ExpectSlots(*New<JournalEntries>()->Members(),
              {{"IncludeDataExtensions", Get},  {"IncludeDataExtensions", Let}, {"Errors", Get},
               {"ItemExists", Get},             {"Item", Method},               {"Count", Get},
               {"NewEnum", Get},                {"Remove", Method},             {"Clear", Method},
               {"Add", Method},                 {"Delete", Method},             {"Void", Method},
               {"GetByDateMacro", Method},      {"GetByDateSpan", Method},      {"GetByEntity", Method},
               {"GetByAccountAndEntity", Method}, {"GetByAccount", Method},     {"GetByRefNumber", Method},
               {"GetByRefNumberMatch", Method}, {"GetAll", Method},             {"GetByTxnID", Method},
               {"GetBySingleEntity", Method},   {"GetBySingleAccount", Method}, {"CommitAll", Method},
               {"Commit2", Method},             {"Commit", Method},             {"SaveToXml", Method},
               {"XMLSaveStart", Get},           {"XMLSaveStart", Let},          {"XMLSaveEnd", Get},
               {"XMLSaveEnd", Let},             {"Validate", Method}});
}

}  // namespace
}  // namespace journal_interfaces
}  // namespace pellamor
