// The product's date macros: the journal entries a query by each macro
// selects, the fiscal year's first month as the company record names it, and
// the refusal of a macro the product does not know.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/RequestProcessor.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"
#include "tests/platform/system/DateMacroSpans.h"

namespace pellamor::fenwold::test_support {
namespace {

using winsys::test_support::kNovember;
using winsys::test_support::kNovemberSpans;
using winsys::test_support::MacroSpan;
using winsys::test_support::MacroToday;

// Entries dated on the days where the spans begin and end, and beside them,
// each with its date as its RefNumber.
constexpr const char* kEntryDates[] = {
    "2023-10-31", "2023-11-01", "2024-10-31", "2024-11-01", "2024-12-31", "2025-01-01", "2025-01-31",
    "2025-02-01", "2025-02-08", "2025-02-09", "2025-02-11", "2025-02-12", "2025-02-13", "2025-02-15",
    "2025-02-16", "2025-03-13", "2025-03-14", "2025-04-30", "2025-05-01", "2025-07-31", "2025-08-01",
    "2025-10-31", "2025-11-01", "2026-10-31", "2026-11-01",
};

// Each test gets its own set of 25 journal entries and a clock set to the day the spans are worked
// out from. The base class and the clock members are ready before the constructor body runs, so
// the entries are already added under the fake clock.
class DateMacroQueriesTest : public KnownCompanyTest {
protected:
  DateMacroQueriesTest() {
    // Equal debit and credit amounts keep each entry balanced. The amounts play no part in the
    // tests, which tell entries apart by RefNumber.
    for (const char* date : kEntryDates)
      Send("<JournalEntryAddRq><JournalEntryAdd><TxnDate>" + std::string(date) + "</TxnDate><RefNumber>" + date +
           "</RefNumber><JournalDebitLine><AccountRef><FullName>Wages</FullName></AccountRef><Amount>1</Amount>"
           "</JournalDebitLine><JournalCreditLine><AccountRef><FullName>Checking</FullName></AccountRef>"
           "<Amount>1</Amount></JournalCreditLine></JournalEntryAdd></JournalEntryAddRq>");
  }

  // The RefNumbers of the entries a query by the macro answers, in order.
  std::vector<std::string> Selected(std::string_view macro) {
    return RefNumbers(Send("<JournalEntryQueryRq><TxnDateRangeFilter><DateMacro>" + std::string(macro) +
                           "</DateMacro></TxnDateRangeFilter></JournalEntryQueryRq>"));
  }

  void SetFirstFiscalMonth(const std::string& month) {
    {
      // Writes the company record straight into the file. The inner block closes this CompanyFile
      // before Reopen, so the session queried afterwards begins with the new record in place.
      CompanyFile file(CompanyPath());
      file.SetCompanyRet("<CompanyRet><CompanyName>Harbour Lights</CompanyName>" + month + "</CompanyRet>");
    }
    Reopen();
  }

  // Declared before onToday_, which refers to it; members are destroyed in reverse order, so the
  // clock outlives its use.
  winsys::FakeClock today_{MacroToday()};
  winsys::ScopedClock onToday_{today_};
};

TEST_F(DateMacroQueriesTest, AQueryByAMacroSelectsTheEntriesDatedInItsSpan) {
  SetFirstFiscalMonth("<FirstMonthFiscalYear>November</FirstMonthFiscalYear>");
  for (const MacroSpan& row : kNovemberSpans) {
    std::vector<std::string> within;
    // The expected entries are worked out from the span table, an empty side leaving that end
    // open. Copying each date into a std::string makes the comparisons go by text and not by
    // pointer, and YYYY-MM-DD text sorts in date order.
    for (const std::string date : kEntryDates)
      if ((*row.first == '\0' || date >= row.first) && (*row.last == '\0' || date <= row.last))
        within.push_back(date);
    EXPECT_EQ(Selected(row.macro), within) << row.macro;
  }
}

TEST_F(DateMacroQueriesTest, TheFiscalYearBeginsInJanuaryWhenTheCompanyNamesNoMonth) {
  // The entries from 1 January up to today: 2024-12-31 falls before the year and 2025-02-13 after
  // today.
  const std::vector<std::string> calendarYear = {"2025-01-01", "2025-01-31", "2025-02-01", "2025-02-08",
                                                 "2025-02-09", "2025-02-11", "2025-02-12"};
  SetFirstFiscalMonth("");
  EXPECT_EQ(Selected("ThisFiscalYearToDate"), calendarYear);
  EXPECT_EQ(CompanyFile(CompanyPath()).FirstMonthOfFiscalYear(), 1);
  SetFirstFiscalMonth("<FirstMonthFiscalYear>November</FirstMonthFiscalYear>");
  EXPECT_EQ(CompanyFile(CompanyPath()).FirstMonthOfFiscalYear(), kNovember);
  // With November as the first month, the same macro reaches back into the previous calendar year.
  EXPECT_EQ(Selected("ThisFiscalYearToDate").front(), "2024-11-01");
}

TEST_F(DateMacroQueriesTest, AMacroTheProductDoesNotKnowOrOneBesideDatesIsRefused) {
  // In order: an unknown name, an empty name, a macro beside a date, and two macros. Each is
  // refused as malformed, not answered with an empty result.
  for (const char* filter : {"<DateMacro>ThisDecade</DateMacro>", "<DateMacro></DateMacro>",
                             "<FromTxnDate>2025-01-01</FromTxnDate><DateMacro>Today</DateMacro>",
                             "<DateMacro>Today</DateMacro><DateMacro>Today</DateMacro>"})
    EXPECT_THAT([&] {
      Send("<JournalEntryQueryRq><TxnDateRangeFilter>" + std::string(filter) +
           "</TxnDateRangeFilter></JournalEntryQueryRq>");
    }, RaisesError(processor_errors::MalformedRequest)) << filter;
  // The modification dates take a macro alone too.
  EXPECT_THAT([&] {
    // Today is a known macro, so the date beside it causes the refusal.
    Send("<JournalEntryQueryRq><ModifiedDateRangeFilter><FromModifiedDate>2025-01-01</FromModifiedDate>"
         "<DateMacro>Today</DateMacro></ModifiedDateRangeFilter></JournalEntryQueryRq>");
  }, RaisesError(processor_errors::MalformedRequest));
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
