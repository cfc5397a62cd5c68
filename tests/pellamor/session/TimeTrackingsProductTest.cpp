// Time entries against the simulated product holding the sample company (its
// four entries of the first week of December 2023): entries added through
// the company's master and read back by another collection (the duration
// the product keeps in its own form read as hours and minutes), the queries
// by entity and by date macro on the product's clock, a deletion, and the
// entries saved to a file and loaded back with the names they were read with.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/TimeTrackings.h"
#include "platform/fenwold/SampleCompany.h"
#include "platform/system/Clock.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace time_trackings_product {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

class TimeTrackingsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 1});
    connection->Connect("", "Time tracking tests", fwOpenModeDontCare);
    Session().errorMode = false;
    master = TypedCollections(connection->Company()).TimeTrackings();
    const auto sample = New<TimeTrackings>();
    EXPECT_EQ(sample->GetAll(), 4);
    worker = sample->Item(Variant(1))->Entity();
    customer = sample->Item(Variant(1))->Customer();
  }

  Ref<TimeTracking> CommitEntry(int16_t hours, int16_t minutes, Date date, const std::string& notes) {
    const Ref<TimeTracking> entry = master->Add({.DurationHours = hours, .DurationMinutes = minutes, .Entity = worker,
                                                 .TxnDate = date, .Customer = customer, .ServiceItem = "Consulting",
                                                 .Notes = notes, .IsBillable = true});
    EXPECT_EQ(master->Commit(entry), 0);
    return entry;
  }

  Ref<TimeTrackings> master;
  std::string worker;
  std::string customer;
};

TEST_F(TimeTrackingsAgainstProduct, AnAddedEntryIsReadBackWithItsDurationAsHoursAndMinutes) {
  const Ref<TimeTracking> added = CommitEntry(2, 75, Date::FromParts(2024, 6, 10), "Survey & report");
  ASSERT_EQ(added->ObjectState(), foObjectStateClean) << added->Errors()->Count();
  EXPECT_FALSE(added->TxnId().empty());

  const Ref<TimeTracking> read = New<TimeTrackings>()->GetByTxnID(added->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Hours(), 3) << "the product keeps whole hours and the minutes below 60";
  EXPECT_EQ(read->Minutes(), 15);
  EXPECT_EQ(read->Duration(), "PT3H15M");
  EXPECT_EQ(read->Entity(), worker);
  EXPECT_EQ(read->Customer(), customer);
  EXPECT_EQ(read->ItemService(), "Consulting");
  EXPECT_EQ(read->Notes(), "Survey & report");
  EXPECT_TRUE(read->IsBillable());
  EXPECT_FALSE(read->IsBilled());
  EXPECT_EQ(read->TxnDate(), Date::FromParts(2024, 6, 10));
}

// Monday 10 June 2024: this week to date holds the entry of that day, this
// month to date the one of 3 June as well.
TEST_F(TimeTrackingsAgainstProduct, TheQueriesFindEntriesByEntityAndByDateMacro) {
  winsys::FakeClock clock(Date::FromParts(2024, 6, 10, 11, 0, 0));
  winsys::ScopedClock today(clock);
  CommitEntry(1, 0, Date::FromParts(2024, 6, 10), "Monday");
  CommitEntry(0, 30, Date::FromParts(2024, 6, 3), "Week before");
  CommitEntry(4, 0, Date::FromParts(2024, 5, 20), "May");

  const auto reader = New<TimeTrackings>();
  EXPECT_EQ(reader->GetByDateMacro(ThisWeekToDate, false), 1);
  EXPECT_EQ(reader->Item(Variant(1))->Notes(), "Monday");
  EXPECT_EQ(reader->GetByDateMacro(ThisMonthToDate, false), 2);
  EXPECT_EQ(reader->GetByDateMacro(ThisMonthToDate, true), 3) << "all three were entered today";

  const int32_t sampleEntriesOfWorker = [&] {
    const auto sample = New<TimeTrackings>();
    sample->GetBySingleEntity(worker, false);
    return sample->Count() - 3;
  }();
  EXPECT_EQ(reader->GetByEntity(automation::BoundedArray<std::string>{worker}, false), 0);
  EXPECT_EQ(reader->Count(), sampleEntriesOfWorker + 3);
  EXPECT_EQ(reader->Errors()->Count(), 0);
  EXPECT_EQ(reader->GetAll({.MaxReturned = 2}), 2);
}

TEST_F(TimeTrackingsAgainstProduct, ADeletedEntryIsGone) {
  const Ref<TimeTracking> added = CommitEntry(1, 0, Date::FromParts(2024, 6, 10), "Gone soon");
  EXPECT_EQ(master->Delete(added->TxnId()), 0);
  EXPECT_EQ(New<TimeTrackings>()->GetAll(), 4);
  EXPECT_EQ(New<TimeTrackings>()->GetByTxnID(added->TxnId()), nullptr);
}

TEST_F(TimeTrackingsAgainstProduct, EntriesSavedToAFileLoadBackWithEveryName) {
  const auto read = New<TimeTrackings>();
  ASSERT_EQ(read->GetAll(), 4);
  const Ref<TimeTrackings> loaded = SavedAndLoaded(*read, "time-entries.xml");
  ASSERT_EQ(loaded->Count(), 4);
  for (int32_t position = 1; position <= 4; ++position) {
    const Ref<TimeTracking> original = read->Item(Variant(position));
    const Ref<TimeTracking> again = loaded->Item(Variant(position));
    EXPECT_EQ(again->Entity(), original->Entity());
    EXPECT_EQ(again->Customer(), original->Customer());
    EXPECT_EQ(again->ItemService(), original->ItemService());
    EXPECT_EQ(again->Class(), original->Class());
    EXPECT_EQ(again->PayrollItemWage(), original->PayrollItemWage());
  }
  EXPECT_EQ(loaded->Item(Variant(1))->Entity(), worker);
  EXPECT_EQ(loaded->Item(Variant(1))->Customer(), customer);
}

}  // namespace
}  // namespace time_trackings_product
}  // namespace pellamor
