// The late-bound members of the journal entry classes stand in the order of
// their interfaces, slot by slot: a client that binds by position finds each
// member where the type library puts it.
#include <gtest/gtest.h>

#include <vector>

#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace journal_interfaces {
namespace {

using namespace interface_slots;

// Each accessor fills a slot of its own, so a read-write property takes two, and which comes first
// differs by property: IsDebit, Amount and Memo put kLet before kGet, while Account, Class and
// Entity put kGet first. Swapping such a pair breaks the order although no name changes.
TEST(JournalEntryLineInterface, StandsInItsSlotOrder) {
  ExpectSlots(*New<JournalEntryLine>()->Members(),
              {{"TxnLineId", kGet},      {"IsDebit", kLet},        {"IsDebit", kGet},   {"Amount", kLet},
               {"Amount", kGet},         {"AmountAsString", kLet}, {"AmountAsString", kGet},
               {"Errors", kGet},         {"UserData", kLet},       {"UserData", kGet},  {"Account", kGet},
               {"Account", kLet},        {"Class", kGet},          {"Class", kLet},     {"Entity", kGet},
               {"Entity", kLet},         {"Memo", kLet},           {"Memo", kGet}});
}

TEST(JournalEntryLinesInterface, StandsInItsSlotOrder) {
  // The lines are built for an entry, so a fresh one is passed in; as a temporary it lives until
  // the whole ExpectSlots call is done. ItemExists is listed as kGet although Item beside it is
  // kMethod: the kind is part of what is expected.
  ExpectSlots(*New<JournalEntryLines>(New<JournalEntry>())->Members(),
              {{"ObjectState", kGet}, {"Errors", kGet}, {"Clear", kMethod}, {"Add", kMethod}, {"ItemExists", kGet},
               {"Item", kMethod}, {"Count", kGet}, {"NewEnum", kGet}, {"Remove", kMethod}});
}

// Lines has a kGet and no kLet, so a client changes the lines through the collection it gets and
// cannot put another in its place. RefNumber, TxnDate and Memo have both, kLet first.
TEST(JournalEntryInterface, StandsInItsSlotOrder) {
  ExpectSlots(*New<JournalEntry>()->Members(),
              {{"ApplicationFields", kGet}, {"SaveDataExtensions", kMethod}, {"ObjectState", kGet},
               {"ObjectType", kGet},        {"Errors", kGet},                {"UserData", kLet},
               {"UserData", kGet},          {"TxnId", kGet},                 {"TimeCreated", kGet},
               {"TimeModified", kGet},      {"EditSequence", kGet},          {"Lines", kGet},
               {"RefNumber", kLet},         {"RefNumber", kGet},             {"TxnDate", kLet},
               {"TxnDate", kGet},           {"Memo", kLet},                  {"Memo", kGet},
               {"CollectionKey", kGet},     {"Validate", kMethod},           {"RemainingAmount", kMethod}});
}

// The queries are not grouped by name: GetBySingleEntity and GetBySingleAccount come after
// GetByTxnID, apart from GetByEntity and GetByAccount. A member added among them would move each
// one behind it by a slot. IncludeDataExtensions and the two XMLSave properties put kGet before
// kLet, the reverse of the entry's read-write properties.
TEST(JournalEntriesInterface, StandsInItsSlotOrder) {
  ExpectSlots(*New<JournalEntries>()->Members(),
              {{"IncludeDataExtensions", kGet},  {"IncludeDataExtensions", kLet}, {"Errors", kGet},
               {"ItemExists", kGet},             {"Item", kMethod},               {"Count", kGet},
               {"NewEnum", kGet},                {"Remove", kMethod},             {"Clear", kMethod},
               {"Add", kMethod},                 {"Delete", kMethod},             {"Void", kMethod},
               {"GetByDateMacro", kMethod},      {"GetByDateSpan", kMethod},      {"GetByEntity", kMethod},
               {"GetByAccountAndEntity", kMethod}, {"GetByAccount", kMethod},     {"GetByRefNumber", kMethod},
               {"GetByRefNumberMatch", kMethod}, {"GetAll", kMethod},             {"GetByTxnID", kMethod},
               {"GetBySingleEntity", kMethod},   {"GetBySingleAccount", kMethod}, {"CommitAll", kMethod},
               {"Commit2", kMethod},             {"Commit", kMethod},             {"SaveToXml", kMethod},
               {"XMLSaveStart", kGet},           {"XMLSaveStart", kLet},          {"XMLSaveEnd", kGet},
               {"XMLSaveEnd", kLet},             {"Validate", kMethod}});
}

}  // namespace
}  // namespace journal_interfaces
}  // namespace pellamor
