/*
 * Checks a list of IDs in which each ID is also its own key, reached by that key or by a position
 * counted from 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pellamor/base/pmIdList.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;

TEST(pmIdList, IdsAreTheirOwnKeysComparedWithoutCase) {
  const auto list = automation::New<pmIdList>();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(ErrorNumberOf([&] { list->Item(Variant(1)); }), automation::errors::SubscriptOutOfRange);

  list->Add("abc");
  EXPECT_EQ(ErrorNumberOf([&] { list->Add("ABC"); }), automation::errors::DuplicateKey);
  list->Add("80-1");
  EXPECT_EQ(list->Item(Variant("ABC")), "abc");
  EXPECT_EQ(list->Item(Variant(2)), "80-1");
  // An unknown key and a position out of range raise different errors.
  EXPECT_EQ(ErrorNumberOf([&] { list->Item(Variant("zzz")); }), automation::errors::InvalidProcedureCall);

  // Removal closes the gap: "80-1" moves from position 2 to 1.
  list->Remove(Variant("abc"));
  EXPECT_EQ(list->Item(Variant(1)), "80-1");
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
}

}  // namespace
}  // namespace pellamor
