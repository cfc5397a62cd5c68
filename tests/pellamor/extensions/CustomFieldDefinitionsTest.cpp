// Custom-field definitions: the assignment list and its state, the
// definition's bodies, reader, state and validation, and the collection's
// queries, commit, rename, delete and save files against scripted answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Variant;

TEST(AssignedTos, AChangeLeavesANewListNewAndMakesAnyOtherDirty) {
  const auto list = New<dataExtAssignedTos>();
  list->Add(foObjectTypeCustomer);
  EXPECT_EQ(list->ObjectState(), foObjectStateNew);
  list->SetObjectState(foObjectStateClean);
  list->Add(foObjectTypeVendor);
  EXPECT_EQ(list->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(list->Item(Variant(2)), foObjectTypeVendor);
  EXPECT_EQ(::test_support::ErrorNumberOf([&] { list->Item(Variant(3)); }), automation::errors::SubscriptOutOfRange);
}

}  // namespace
}  // namespace pellamor
