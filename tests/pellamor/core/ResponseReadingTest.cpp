// The decoding of the entities that the builder writes, and the numbers
// and status of an answer.
#include <gtest/gtest.h>

#include <optional>

#include "pellamor/core/ResponseReading.h"
#include "platform/automation/VbConvert.h"

namespace pellamor {
namespace {

TEST(ResponseReading, XMLUnescapeDecodesTheBuildersSixEntitiesOnce) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"&lt;b&gt;", "<b>"},           {"&amp;amp;", "&amp;"},  {"&#64;", "@"},
      {"&quot;x&apos;", "\"x'"},      {"R&lt Co", "R&lt Co"}, {"&#233; & &", "&#233; & &"},
      {"", ""},                       {"&", "&"},
  };
  for (const auto& c : cases) EXPECT_EQ(XMLUnescape(c.text), c.decoded) << c.text;
}

// A requestID and a statusCode read as Val reads a numeric text, whatever
// their form; a text that is not numeric gives no requestID and status 0.
TEST(ResponseReading, AnAnswersNumbersReadAsValReadsThem) {
  const struct {
    const char* text;
    std::optional<int32_t> number;
  } cases[] = {
      {"7", 7},
      {"0", 0},
      {"007", 7},
      {"123456789", 123456789},
      {"2147483647", 2147483647},
      {" 12", 12},
      {"-3", -3},
      {"1e2", 100},
      {"&H10", 16},
      {"", std::nullopt},
      {"x1", std::nullopt},
      {"12x", std::nullopt},
  };
  for (const auto& c : cases) {
    const Answer answer = AnswerOf(c.text, c.text, "message", "Warn");
    EXPECT_EQ(answer.requestID, c.number) << c.text;
    EXPECT_EQ(answer.status, c.number.value_or(0)) << c.text;
    EXPECT_EQ(answer.warning, c.number.value_or(0) != 0) << c.text;
    if (automation::IsNumericText(c.text)) {
      EXPECT_EQ(answer.requestID, automation::CLng(automation::Val(c.text))) << c.text;
    }
  }
}

}  // namespace
}  // namespace pellamor
