#include "pellamor/core/RequestText.h"

#include <gtest/gtest.h>

#include <string>

namespace pellamor {
namespace {

// A text given room at once that its allocator maps afresh holds exactly
// what is written into it, and is handed over as written: within the room
// (mapped a step at a time as it is reached), and past it (the text moved
// to a larger block, mapped again from where the text stands).
TEST(RequestText, ALongTextGivenItsRoomAtOnceHoldsWhatWasWritten) {
  const std::string piece(1 << 20, 'x');
  for (const int pieces : {34, 44}) {
    SCOPED_TRACE(pieces);
    RequestText text;
    text.append("<head>");
    text.reserve(40u << 20);
    std::string expected = "<head>";
    for (int count = 0; count < pieces; ++count) {
      const char mark = static_cast<char>('a' + count % 26);
      text.append(piece);
      text += mark;
      expected.append(piece) += mark;
    }
    EXPECT_EQ(text.View(), expected);
    EXPECT_EQ(text.Take(), expected);
    EXPECT_TRUE(text.empty());
    text.append("<next/>");
    EXPECT_EQ(text.View(), "<next/>");
  }
}

}  // namespace
}  // namespace pellamor
