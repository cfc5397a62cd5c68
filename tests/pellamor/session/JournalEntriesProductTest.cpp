// Journal entries against the simulated product holding the sample company:
// a balanced entry added and read back with its memo and lines, an entry the
// product finds unbalanced refused with its reason, the queries (by date
// macro on the product's clock too), a void and a deletion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "platform/system/Clock.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

// Entries go in through master, while most reads go through a separate collection made with New,
// so that what a test checks comes from the product and not from the objects master already holds.
class JournalEntriesAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    // The company file is written before Connect, so that the connection finds the sample data
    // when it opens. The collection of journal entries comes from the connected company and so has
    // to be taken last.
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 1});
    connection->Connect("", "Journal entry tests", fwOpenModeDontCare);
    Session().errorMode = false;
    master = TypedCollections(connection->Company()).JournalEntries();
  }

  // Rent paid from the checking account, committed; its TxnID.
  std::string CommitRentEntry(const std::string& refNumber, const std::string& amount) {
    // The entry balances because both lines carry the same amount, one as a debit and the other as
    // a credit.
    const Ref<JournalEntry> entry =
        master->Add({.TxnDate = Date::FromParts(2024, 5, 31), .RefNumber = refNumber, .Memo = "May rent"});
    entry->Lines()->Add({.Account = "Rent", .Amount = Currency::Parse(amount), .IsDebit = true, .Memo = "office"});
    entry->Lines()->Add({.Account = "Checking", .Amount = Currency::Parse(amount), .IsDebit = false});
    // A commit returns 0 when it succeeds. This is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value. The error count is looked at first, since a commit can fail
    // with no error on this entry.
    EXPECT_EQ(master->Commit(), 0) << (entry->Errors()->Count() ? entry->Errors()->Item(Variant(1))->Description() : "");
    return entry->TxnId();
  }

  // The company's master: only it adds and commits.
  Ref<JournalEntries> master;
};

TEST_F(JournalEntriesAgainstProduct, ABalancedEntryIsAddedAndReadBackWithItsMemoAndLines) {
  const std::string txnId = CommitRentEntry("J-1", "1250");
  ASSERT_FALSE(txnId.empty());
  // An id that is merely not empty would not be enough: a key built from the class name is ruled
  // out too.
  EXPECT_FALSE(txnId.starts_with("JournalEntry"));

  // A new collection has to fetch the entry by its TxnID, so the values below have been through
  // the product.
  const auto reader = New<JournalEntries>();
  const Ref<JournalEntry> read = reader->GetByTxnID(txnId);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->CollectionKey(), txnId);
  EXPECT_EQ(read->Memo(), "May rent");
  EXPECT_EQ(read->RefNumber(), "J-1");
  EXPECT_EQ(read->TxnDate(), Date::FromParts(2024, 5, 31));
  const auto lines = read->Lines();
  // This stops the test before the lines are used if one is missing. Positions count from 1, in
  // the order the lines were added.
  ASSERT_EQ(lines->Count(), 2);
  EXPECT_TRUE(lines->Item(Variant(1))->IsDebit());
  EXPECT_EQ(lines->Item(Variant(1))->Account(), "Rent");
  EXPECT_EQ(lines->Item(Variant(1))->Memo(), "office");
  // The credit line's amount is positive too: the side is told by IsDebit and not by a sign.
  EXPECT_EQ(lines->Item(Variant(2))->Amount(), Currency::Parse("1250"));
  EXPECT_FALSE(lines->Item(Variant(2))->TxnLineId().empty());
}

// The lines a client added are the entry's after its commit, with the
// TxnLineIDs the product gave them, Clean.
TEST_F(JournalEntriesAgainstProduct, AfterACommitTheLinesAClientHoldsAreTheEntrysAsTheProductHoldsThem) {
  const Ref<JournalEntry> entry = master->Add({.TxnDate = Date::FromParts(2024, 5, 31), .Memo = "May rent"});
  // A braced list is evaluated from left to right, so held[0] is the Rent line and held[1] the
  // Checking line, as the loop below needs.
  const Ref<JournalEntryLine> held[] = {
      entry->Lines()->Add({.Account = "Rent", .Amount = Currency::Parse("1250"), .IsDebit = true}),
      entry->Lines()->Add({.Account = "Checking", .Amount = Currency::Parse("1250"), .IsDebit = false})};
  ASSERT_EQ(master->Commit(), 0);
  const auto read = New<JournalEntries>()->GetByTxnID(entry->TxnId())->Lines();
  ASSERT_EQ(entry->Lines()->Count(), 2);
  for (int32_t position = 1; position <= 2; ++position) {
    const Ref<JournalEntryLine>& line = held[position - 1];
    // The pointers are compared, not the values: the commit has to update the line objects the
    // client holds and not put new ones in their place.
    EXPECT_EQ(entry->Lines()->Item(Variant(position)).get(), line.get()) << position;
    EXPECT_EQ(line->TxnLineId(), read->Item(Variant(position))->TxnLineId()) << position;
    EXPECT_FALSE(line->TxnLineId().empty()) << position;
    EXPECT_EQ(line->ObjectState(), foObjectStateClean) << position;
  }
}

// Half cents would balance in the library, which counts in ten-thousandths,
// but not in the product, which counts amounts to the cent: a half cent is
// refused where it is set.
TEST_F(JournalEntriesAgainstProduct, AHalfCentIsRefusedWhereItIsSet) {
  const Ref<JournalEntry> entry = master->Add({.TxnDate = Date::FromParts(2024, 6, 1), .RefNumber = "J-2"});
  // Half a cent is 50 ten-thousandths, where a cent is 100. Nothing is committed in this test, so
  // the error has to come before the product is given the entry.
  EXPECT_THAT([&] { entry->Lines()->Add({.Account = "Rent", .Amount = Currency::Parse("0.005"), .IsDebit = true}); },
              test_support::RaisesError(automation::errors::InvalidProcedureCall));
}

TEST_F(JournalEntriesAgainstProduct, TheQueriesFindTheEntriesByNumberDateAndAll) {
  const std::string first = CommitRentEntry("J-10", "100");
  const std::string second = CommitRentEntry("K-20", "200");
  const auto reader = New<JournalEntries>();
  EXPECT_EQ(reader->GetAll(), 2);
  EXPECT_TRUE(reader->ItemExists(Variant(first)));
  EXPECT_TRUE(reader->ItemExists(Variant(second)));
  // J-10 lies between the two numbers and K-20 after them. The match on the ending below picks
  // K-20 alone, and as each query replaces what the one before it found, Item(1) is then the
  // second entry.
  EXPECT_EQ(reader->GetByRefNumber("J-00", "J-99"), 1);
  EXPECT_EQ(reader->Item(Variant(1))->TxnId(), first);
  EXPECT_EQ(reader->GetByRefNumberMatch("20", fwMatchEndsWith), 1);
  EXPECT_EQ(reader->Item(Variant(1))->TxnId(), second);
  // Both entries are dated 31 May, so this also shows that the last day of a span belongs to it.
  EXPECT_EQ(reader->GetByDateSpan(Date::FromParts(2024, 5, 1), Date::FromParts(2024, 5, 31)), 2);
  EXPECT_EQ(reader->GetByDateSpan(Date::FromParts(2024, 6, 1), Date::FromParts(2024, 6, 30)), 0);
  EXPECT_EQ(reader->GetByAccount(automation::BoundedArray<std::string>{"Rent"}, false), 2);
  // The return value tells what this query found, not what the collection holds: after this 0 the
  // count is still the 2 that the query for Rent left.
  EXPECT_EQ(reader->GetBySingleAccount("Checking", false), 0);
  EXPECT_EQ(reader->Count(), 2);
  EXPECT_EQ(reader->Errors()->Count(), 0);
  // Without its lines an entry reads its header alone, and its lines when
  // they are asked for.
  EXPECT_EQ(reader->GetAll({.IncludeLineItems = false}), 2);
  // LineSet shows the lines already read and Lines fetches them when they are missing, so LineSet
  // has to be checked first.
  EXPECT_EQ(reader->Item(Variant(1))->LineSet().Count(), 0u);
  EXPECT_EQ(reader->Item(Variant(1))->Lines()->Count(), 2);
}

// The sample company's fiscal year begins in April; today is Monday 10 June 2024.
TEST_F(JournalEntriesAgainstProduct, AQueryByDateMacroTakesTheEntriesOfItsSpanOnTheProductsClock) {
  // The clock is declared before the scope that installs it, so it is still alive when that scope
  // ends. SetUp has already connected by then, on the clock in place before this one.
  winsys::FakeClock clock(Date::FromParts(2024, 6, 10, 11, 0, 0));
  winsys::ScopedClock today(clock);
  const struct {
    const char* ref;
    Date date;
  } entries[] = {{"J-1", Date::FromParts(2024, 3, 15)},
                 {"J-2", Date::FromParts(2024, 5, 31)},
                 {"J-3", Date::FromParts(2024, 6, 3)},
                 {"J-4", Date::FromParts(2024, 6, 10)}};
  for (const auto& given : entries) {
    const Ref<JournalEntry> entry = master->Add({.TxnDate = given.date, .RefNumber = given.ref});
    entry->Lines()->Add({.Account = "Rent", .Amount = Currency::Parse("10"), .IsDebit = true});
    entry->Lines()->Add({.Account = "Checking", .Amount = Currency::Parse("10"), .IsDebit = false});
  }
  ASSERT_EQ(master->Commit(), 0);

  // With the year starting in April, the current quarter and year both run from 1 April to 10 June
  // and leave out only J-1. The last quarter is January to March 2024 and the last year April 2023
  // to March 2024, so 15 March falls in both. Monday 3 June is in last week whether weeks start on
  // Sunday or Monday.
  const struct {
    fwEnumDateMacro macro;
    std::vector<std::string> refs;
  } cases[] = {
      {ThisWeekToDate, {"J-4"}},
      {ThisMonthToDate, {"J-3", "J-4"}},
      {ThisFiscalQuarterToDate, {"J-2", "J-3", "J-4"}},
      {ThisFiscalYearToDate, {"J-2", "J-3", "J-4"}},
      {LastWeek, {"J-3"}},
      {LastMonth, {"J-2"}},
      {LastFiscalQuarter, {"J-1"}},
      {LastFiscalYear, {"J-1"}},
  };
  const auto reader = New<JournalEntries>();
  for (const auto& c : cases) {
    EXPECT_EQ(reader->GetByDateMacro(c.macro), static_cast<int32_t>(c.refs.size())) << c.macro;
    std::vector<std::string> refs;
    for (const Ref<JournalEntry>& entry : *reader) refs.push_back(entry->RefNumber());
    // The vectors are compared in order, so the collection also has to give the entries in the
    // order listed, which is by date.
    EXPECT_EQ(refs, c.refs) << c.macro;
    EXPECT_EQ(reader->Errors()->Count(), 0) << c.macro;
  }
}

TEST_F(JournalEntriesAgainstProduct, AVoidedEntryStaysWithNothingAndADeletedOneIsGone) {
  const std::string voided = CommitRentEntry("J-30", "75");
  const std::string deleted = CommitRentEntry("J-31", "80");
  const auto reader = New<JournalEntries>();
  ASSERT_EQ(reader->GetAll(), 2);

  EXPECT_EQ(reader->Void(voided), 0);
  // Voiding takes the entry out of this collection, so the read that follows fetches it again as
  // the product now holds it: its lines remain, with amounts of zero.
  EXPECT_FALSE(reader->ItemExists(Variant(voided)));
  const Ref<JournalEntry> read = reader->GetByTxnID(voided);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Memo(), "VOID: May rent");
  EXPECT_EQ(read->Lines()->Item(Variant(1))->Amount(), Currency());

  // With false the entry is deleted in the product but stays in this collection, as the next check
  // shows.
  EXPECT_EQ(reader->Delete(deleted, false), 0);
  EXPECT_TRUE(reader->ItemExists(Variant(deleted)));
  // Without this the entry still held here could answer the query below. Once it is gone, an id
  // the product no longer knows gives null and one error.
  reader->Clear();
  EXPECT_EQ(reader->GetByTxnID(deleted), nullptr);
  EXPECT_EQ(reader->Errors()->Count(), 1);
  try {
    reader->Delete(deleted);
    // Reached only when Delete returns normally, so a missing error fails the test instead of
    // passing unnoticed.
    ADD_FAILURE() << "a deleted entry was deleted again";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), errors::DeleteRefused.number);
    EXPECT_EQ(error.Source(), "JournalEntry");
  }
}

// A session whose connection registered the application's identifier first.
class JournalEntryFieldsAgainstProduct : public JournalEntriesAgainstProduct {
protected:
  void SetUp() override {
    connection->RegisterDataExtensionsGUID("{5E2A7C41-9B3D-4F60-A1C8-2D7E6B0F9A13}");
    // The base SetUp is what calls Connect, so it has to come after the registration.
    JournalEntriesAgainstProduct::SetUp();
  }

  // Finds the field by name, on an entry just added as well as on one read back. The tests have to
  // commit the definition of Approver first.
  static Ref<DataExtension> ApproverOf(const JournalEntry& entry) {
    return entry.ApplicationFields().As<DataExtensions>()->Item(Variant("Approver"));
  }
};

// The commit saves the entry's application field under the product's TxnID;
// a query that asks for custom fields reads it back, one that does not
// leaves it empty.
TEST_F(JournalEntryFieldsAgainstProduct, AnEntrysApplicationFieldIsSavedByItsCommitAndReadBack) {
  const auto definitions = connection->Company()->ApplicationFields().As<DataExtensionDefinitions>();
  // The field is assigned to journal entries, and the definition is committed before the entry is
  // added, so that the entry can carry a value for it.
  definitions->Add("Approver", fwDataExtTypeSTR255TYPE)->AssignedTos()->Add(foObjectTypeJournalEntry);
  ASSERT_EQ(definitions->Commit(), 0);

  const Ref<JournalEntry> entry =
      master->Add({.TxnDate = Date::FromParts(2024, 6, 30), .RefNumber = "J-40", .Memo = "June rent"});
  entry->Lines()->Add({.Account = "Rent", .Amount = Currency::Parse("900"), .IsDebit = true});
  entry->Lines()->Add({.Account = "Checking", .Amount = Currency::Parse("900"), .IsDebit = false});
  ApproverOf(*entry)->SetValue(Variant("Dana"));
  ASSERT_EQ(master->Commit(), 0);
  // Saved by the commit: nothing is left to save.
  EXPECT_EQ(ApproverOf(*entry)->ObjectState(), foObjectStateClean);

  const auto asking = New<JournalEntries>();
  // The setting has to be made before the query, since it decides what the query asks the product
  // for.
  asking->SetIncludeDataExtensions(true);
  ASSERT_EQ(asking->GetAll(), 1);
  EXPECT_EQ(ApproverOf(*asking->Item(Variant(entry->TxnId())))->Value().ToString(), "Dana");

  // A second collection is used because the first has the setting on. The field can still be
  // looked up here, and only its value is empty.
  const auto plain = New<JournalEntries>();
  ASSERT_EQ(plain->GetAll(), 1);
  EXPECT_EQ(ApproverOf(*plain->Item(Variant(entry->TxnId())))->Value().ToString(), "");
}

}  // namespace
}  // namespace pellamor
