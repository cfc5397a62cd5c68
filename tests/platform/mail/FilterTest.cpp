/*
 * Parses filter strings and checks which of them match one fixed contact, how the property names
 * in them are resolved, and which texts are refused. A filter reads the contact through Lookup, a
 * callback from property name to value, so no store or item is needed. Parsing and matching are
 * separate steps: a malformed condition raises at Parse, but a date that cannot be read raises
 * only when Matches needs it.
 */
#include "platform/mail/Filter.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/automation/Date.h"
#include "platform/mail/MailErrors.h"
#include "tests/support/ComErrors.h"

namespace pellamor::mail {
namespace {

using automation::Date;
using automation::Variant;

// A contact as a filter sees it.
const std::map<std::string, Variant, std::less<>> kContact = {
    {"MessageClass", "IPM.Contact"},
    {"Sensitivity", int32_t{2}},
    {"Categories", "Customer, Personal"},
    {"FileAs", "O'Neill, Pat"},
    {"LastName", "O'Neill"},
    {"LastModificationTime", Date::FromParts(2026, 12, 14, 21, 52, 40)},
};

// The property must be a key of kContact, since the result of find is dereferenced without a
// check. [Modified] works because Parse has already turned it into LastModificationTime.
Variant Lookup(std::string_view property) { return kContact.find(property)->second; }

struct FilterCase {
  const char* filter;
  bool matches;
};

// Categories are compared entry by entry: 'Personal' matches "Customer, Personal" but 'Person'
// does not. Times are compared by the minute: the contact's 21:52:40 is not later than 09:52 PM,
// but it is >= 09:52 PM.
TEST(FilterTest, MatchesTheFormsThatCallersUse) {
  const FilterCase cases[] = {
      {"[MessageClass] = \"IPM.Contact\"", true},
      {"[MessageClass] = \"ipm.contact\"", true},
      {"[MessageClass] = \"IPM.DistList\"", false},
      {"[Sensitivity] <> 'Private' AND [MessageClass] = \"IPM.Contact\"", false},
      {"[Sensitivity] <> 'Normal' and [MessageClass] = \"IPM.Contact\"", true},
      {"[Categories] = 'Personal'", true},
      {"[Categories] = 'Person'", false},
      {"[Categories] <> 'Personal'", false},
      {"[FileAs] <> 'x'", true},
      {"[File As] = 'O''Neill, Pat'", true},
      {"[File As] = \"O'Neill, Pat\"", true},
      {"[LastName] = 'o''neill'", true},
      {"[Modified] > \"Mon 12/14/2026 09:51 PM\"", true},
      {"[Modified] > \"Mon 12/14/2026 09:52 PM\"", false},
      {"[Modified] >= \"Mon 12/14/2026 09:52 PM\"", true},
      {"[Modified] < \"Tue 12/15/2026 12:00 AM\"", true},
  };
  for (const FilterCase& c : cases) EXPECT_EQ(Filter::Parse(c.filter).Matches(Lookup), c.matches) << c.filter;
}

TEST(FilterTest, NamesPropertiesByWhatTheClientShows) {
  const Filter filter = Filter::Parse("[File As] = 'a' AND [Modified] > \"1/1/2000 1:00 AM\"");
  ASSERT_EQ(filter.Conditions().size(), 2u);
  EXPECT_EQ(filter.Conditions()[0].property, "FileAs");
  EXPECT_EQ(filter.Conditions()[1].property, "LastModificationTime");
  EXPECT_EQ(filter.Conditions()[1].comparison, Comparison::Greater);
}

TEST(FilterTest, RefusesTextThatIsNotAFilter) {
  const char* const filters[] = {
      "[FileAs] <> 'O'Neill'",      // an apostrophe that is not doubled
      "[FileAs] <> 'open",          // no closing quote
      "FileAs = 'x'",               // no brackets
      "[FileAs] ~ 'x'",             // no such operator
      "[FileAs] = 'x' OR [A] = 'y'",
      "[FileAs] = x",
      "",
  };
  for (const char* filter : filters)
    EXPECT_THAT([&] { Filter::Parse(filter); }, ::pellamor::test_support::RaisesError(errors::CannotParseCondition)) << filter;
  const Filter badDate = Filter::Parse("[Modified] > \"someday\"");
  EXPECT_THAT([&] { badDate.Matches(Lookup); }, ::pellamor::test_support::RaisesError(errors::CannotParseCondition));
}

}  // namespace
}  // namespace pellamor::mail
