// The product's terms, sales tax codes, sales reps and to-do notes: both
// kinds of terms in one name space and one query, reps named by their
// initials and pointing at any name record, and to-dos without names,
// selected by their done status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::fenwold::test_support {
namespace {

using ::pellamor::test_support::RaisesError;
using ::testing::ElementsAre;

// Each test sends XML requests to a known company and reads the answers by path, checking either a
// status code, a count of elements or a returned text. The constructor runs again for each test
// and seeds one term of each kind and two to-dos, so a test body starts from those records plus
// whatever the base fixture holds. Refusals come in two forms: a well-formed request the company
// cannot fulfil is answered with a status code, while a malformed one makes Send raise an error.
class TermsAndOtherListsTest : public KnownCompanyTest {
protected:
  // The two to-dos carry the same note on purpose: only the done status and the reminder date tell
  // them apart, so a query on done status has to be judged by a count or by ReminderDate.
  TermsAndOtherListsTest() {
    Send("<StandardTermsAddRq><StandardTermsAdd><Name>Net 30</Name><IsActive>true</IsActive>"
         "<StdDueDays>30</StdDueDays><DiscountPct>2</DiscountPct></StandardTermsAdd></StandardTermsAddRq>"
         "<DateDrivenTermsAddRq><DateDrivenTermsAdd><Name>15th</Name><IsActive>1</IsActive>"
         "<DayOfMonthDue>15</DayOfMonthDue></DateDrivenTermsAdd></DateDrivenTermsAddRq>"
         "<ToDoAddRq><ToDoAdd><Notes>Call Acme</Notes><IsActive>1</IsActive><IsDone>0</IsDone></ToDoAdd></ToDoAddRq>"
         "<ToDoAddRq><ToDoAdd><Notes>Call Acme</Notes><IsActive>1</IsActive><IsDone>1</IsDone>"
         "<ReminderDate>2024-04-01</ReminderDate></ToDoAdd></ToDoAddRq>");
  }

  std::string StatusOf(std::string_view messages) { return Find(Send(messages), "//@statusCode"); }
};

TEST_F(TermsAndOtherListsTest, BothKindsOfTermsShareOneQueryAndOneNameSpace) {
  // Net 30 was added first yet 15th is expected first, so the merged answer follows the names and
  // not the order of entry or the kind of term.
  EXPECT_THAT(Names(Send("<TermsQueryRq><ActiveStatus>All</ActiveStatus></TermsQueryRq>")),
              ElementsAre("15th", "Net 30"));
  EXPECT_THAT(Names(Send("<DateDrivenTermsQueryRq/>")), ElementsAre("15th"));
  // The lower-case spelling checks that a FullName is matched without regard to case.
  const std::string net30 = Send("<TermsQueryRq><FullName>net 30</FullName></TermsQueryRq>");
  EXPECT_EQ(Find(net30, "//StandardTermsRet/DiscountPct"), "2.00");
  EXPECT_EQ(StatusOf("<DateDrivenTermsAddRq><DateDrivenTermsAdd><Name>Net 30</Name></DateDrivenTermsAdd>"
                     "</DateDrivenTermsAddRq>"),
            "3100");
  // The ListID is that of 15th, a date-driven term. Deleting it as StandardTerms must fail,
  // because an ID counts only together with its own list type, although the two kinds share their
  // names.
  EXPECT_EQ(StatusOf("<ListDelRq><ListDelType>StandardTerms</ListDelType><ListID>" +
                     Find(Send("<DateDrivenTermsQueryRq/>"), "//ListID") + "</ListID></ListDelRq>"),
            "3120");
}

TEST_F(TermsAndOtherListsTest, ARepIsNamedByItsInitialsAndStandsForAnyNameRecord) {
  const std::string added =
      Send("<SalesRepAddRq><SalesRepAdd><Initial>PC</Initial><IsActive>true</IsActive><SalesRepEntityRef>"
           "<FullName>Petty Cash</FullName></SalesRepEntityRef></SalesRepAdd></SalesRepAddRq>");
  EXPECT_EQ(Find(added, "//SalesRepRet/Initial"), "PC");
  // The initials take the place of a name, so the Ret element must carry no Name at all.
  EXPECT_EQ(Count(added, "//SalesRepRet/Name"), 0);
  EXPECT_EQ(Find(added, "//SalesRepEntityRef/FullName"), "Petty Cash");
  EXPECT_EQ(Find(Send("<SalesRepQueryRq><FullName>pc</FullName></SalesRepQueryRq>"), "//Initial"), "PC");
  // The entity differs from the first rep's, which leaves the repeated initials as the reason for
  // the refusal.
  EXPECT_EQ(StatusOf("<SalesRepAddRq><SalesRepAdd><Initial>PC</Initial><SalesRepEntityRef><FullName>Acme"
                     "</FullName></SalesRepEntityRef></SalesRepAdd></SalesRepAddRq>"),
            "3100");
  EXPECT_THAT([&] { Send("<SalesRepAddRq><SalesRepAdd><IsActive>true</IsActive></SalesRepAdd></SalesRepAddRq>"); },
              RaisesError(processor_errors::MalformedRequest));
  // XX is unused and the request is complete, so the status comes from the entity reference that
  // matches no record.
  EXPECT_EQ(StatusOf("<SalesRepAddRq><SalesRepAdd><Initial>XX</Initial><SalesRepEntityRef><FullName>Nobody"
                     "</FullName></SalesRepEntityRef></SalesRepAdd></SalesRepAddRq>"),
            "3140");
}

TEST_F(TermsAndOtherListsTest, ToDosHaveNoNamesAndAreSelectedByTheirDoneStatus) {
  const std::string all = Send("<ToDoQueryRq/>");
  EXPECT_EQ(Count(all, "//ToDoRet"), 2);
  EXPECT_EQ(Count(all, "//ToDoRet/Name"), 0);
  // Only the finished to-do was given a reminder date, so finding that date shows which of the two
  // was selected.
  EXPECT_EQ(Find(Send("<ToDoQueryRq><DoneStatus>DoneOnly</DoneStatus></ToDoQueryRq>"), "//ReminderDate"),
            "2024-04-01");
  EXPECT_EQ(Count(Send("<ToDoQueryRq><MaxReturned>5</MaxReturned><DoneStatus>NotDoneOnly</DoneStatus>"
                       "</ToDoQueryRq>"),
                  "//ToDoRet"),
            1);
  EXPECT_EQ(Count(Send("<ToDoQueryRq><DoneStatus>All</DoneStatus></ToDoQueryRq>"), "//ToDoRet"), 2);
  // The first request has a value outside the known ones; the second has a valid value in a query
  // for a list that takes no such filter.
  for (const char* refused : {"<ToDoQueryRq><DoneStatus>Someday</DoneStatus></ToDoQueryRq>",
                              "<SalesTaxCodeQueryRq><DoneStatus>DoneOnly</DoneStatus></SalesTaxCodeQueryRq>"})
    EXPECT_THAT([&] { Send(refused); }, RaisesError(processor_errors::MalformedRequest)) << refused;
}

// A to-do has no name to show once deleted: its deletion still carries a
// FullName, empty.
TEST_F(TermsAndOtherListsTest, ADeletedToDoIsAnsweredWithAnEmptyFullName) {
  // The ID is read before the deletion, as the later checks compare the deletion record with it.
  const std::string listId = Find(Send("<ToDoQueryRq/>"), "//ToDoRet/ListID");
  EXPECT_EQ(StatusOf("<ListDelRq><ListDelType>ToDo</ListDelType><ListID>" + listId + "</ListID></ListDelRq>"), "0");
  const std::string deleted = Send("<ListDeletedQueryRq><ListDelType>ToDo</ListDelType></ListDeletedQueryRq>", "2.0");
  EXPECT_EQ(Find(deleted, "//ListDeletedRet/ListID"), listId);
  // The count shows that the element is present, and the check after it shows that it is empty.
  EXPECT_EQ(Count(deleted, "//ListDeletedRet/FullName"), 1) << deleted;
  EXPECT_EQ(Find(deleted, "//ListDeletedRet/FullName"), "");
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
