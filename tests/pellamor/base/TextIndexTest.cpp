// The index of texts: the first value under a text stays, a text it was
// told passes is copied, and it finds every text through its growth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/TextIndex.h"

namespace pellamor {
namespace {

using NumbersByText = TextIndex<int>;

TEST(TextIndexTest, TheFirstValueUnderATextStaysAndAbsentTextsAreNotFound) {
  NumbersByText index;
  const std::vector<NumbersByText::Added> added = {
      {"80-1", 1, NumbersByText::Text::Lasting}, {"80-2", 2, NumbersByText::Text::Lasting}, {"80-1", 3, NumbersByText::Text::Lasting}};
  index.TryAddAll(added);
  EXPECT_EQ(index.Count(), 2U);
  EXPECT_EQ(*index.Find("80-1"), 1);
  EXPECT_EQ(*index.Find("80-2"), 2);
  for (const char* absent : {"80-3", "", "80-", "80-10", "80-1 "}) EXPECT_EQ(index.Find(absent), nullptr) << absent;
  index.Clear();
  EXPECT_EQ(index.Count(), 0U);
  EXPECT_EQ(index.Find("80-1"), nullptr);
}

TEST(TextIndexTest, APassingTextIsCopiedAndOutlivesItsSource) {
  NumbersByText index;
  {
    std::string passing = "8000002A-1234567890";
    index.TryAddAll(std::vector<NumbersByText::Added>{{passing, 7, NumbersByText::Text::Passing}});
    passing.assign(passing.size(), 'x');
  }
  ASSERT_NE(index.Find("8000002A-1234567890"), nullptr);
  EXPECT_EQ(*index.Find("8000002A-1234567890"), 7);
}

// A look-up that asks for what it reads of a hit finds what the plain one
// finds, having been shown the value found before its text was compared.
TEST(TextIndexTest, ALookUpThatAsksAheadFindsWhatThePlainOneFinds) {
  NumbersByText index;
  const std::vector<NumbersByText::Added> added = {{"80-1", 1, NumbersByText::Text::Lasting},
                                                   {"80-2", 2, NumbersByText::Text::Lasting}};
  index.TryAddAll(added);
  for (const char* text : {"80-1", "80-2", "80-3"}) {
    std::vector<int> asked;
    const int* found = index.Find(text, [&asked](int value) noexcept { asked.push_back(value); });
    EXPECT_EQ(found, index.Find(text)) << text;
    if (found) {
      EXPECT_EQ(asked.back(), *found) << text;
    }
  }
}

// Texts of every length around the eight bytes hashed at once, added in
// batches of every size, the table growing past its first size many times.
TEST(TextIndexTest, EveryTextIsFoundThroughTheTablesGrowth) {
  std::vector<std::string> texts;
  for (int at = 0; at < 5000; ++at) texts.push_back(std::string(static_cast<size_t>(at % 19), 'A') + std::to_string(at));
  NumbersByText index;
  size_t added = 0;
  for (size_t batch = 1; added < texts.size(); ++batch) {
    std::vector<NumbersByText::Added> adds;
    for (; adds.size() < batch && added < texts.size(); ++added)
      adds.push_back({texts[added], static_cast<int>(added), NumbersByText::Text::Lasting});
    index.TryAddAll(adds);
  }
  ASSERT_EQ(index.Count(), texts.size());
  for (size_t at = 0; at < texts.size(); ++at) {
    const int* found = index.Find(texts[at]);
    ASSERT_NE(found, nullptr) << texts[at];
    EXPECT_EQ(*found, static_cast<int>(at));
  }
  EXPECT_EQ(index.Find("A5000"), nullptr);
}

}  // namespace
}  // namespace pellamor
