#include "pellamor/core/RequestText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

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

// A text written in full, as a request is.
void WriteRequest(RequestText& text, char mark) {
  text.clear();
  for (int piece = 0; piece < 4000; ++piece) text.append(std::string(25, mark));
}

// A shared text's block is never written into while it is held, and serves
// the texts written after once its last holder lets go of it, on any thread.
TEST(RequestText, ASharedTextsBlockServesAgainOnceLetGoOf) {
  for (const bool elsewhere : {false, true}) {
    RequestText text;
    WriteRequest(text, 'a');
    std::shared_ptr<const std::string> first = text.Share();
    std::shared_ptr<const std::string> second = first;
    const std::string asShared = *first;
    WriteRequest(text, 'b');
    EXPECT_NE(text.View().data(), first->data()) << elsewhere;
    EXPECT_EQ(*first, asShared) << elsewhere;
    const char* const block = first->data();
    first.reset();
    EXPECT_EQ(*second, asShared) << elsewhere;
    if (elsewhere)
      std::thread([last = std::move(second)]() mutable { last.reset(); }).join();
    else
      second.reset();
    // The text of its own goes; the next is written into the block.
    text.Take();
    WriteRequest(text, 'c');
    EXPECT_EQ(text.View().data(), block) << elsewhere;
    EXPECT_EQ(text.View(), std::string(100'000, 'c')) << elsewhere;
  }
}

// A shared text let go of after the text it came from is gone is freed.
TEST(RequestText, ASharedTextOutlivesItsWriter) {
  std::shared_ptr<const std::string> shared;
  {
    RequestText text;
    WriteRequest(text, 'a');
    shared = text.Share();
  }
  EXPECT_EQ(*shared, std::string(100'000, 'a'));
  shared.reset();
}

}  // namespace
}  // namespace pellamor
