// The collections that keep their members in a VB collection raise its key
// and position errors as their own: from the collection's class, naming the
// key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/base/Lists.h"
#include "pellamor/base/pmIdList.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/pmErrors.h"
#include "tests/pellamor/base/ExampleList.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Variant;
using ::pellamor::test_support::RaisesError;

TEST(KeyedErrors, ComeFromTheCollectionAndNameTheKey) {
  // Each collection starts with one member, which gives the duplicate cases something to collide
  // with and puts position 2 just past the end of the error entries.
  const auto ids = New<pmIdList>();
  ids->Add("80-1");
  const auto lists = New<Lists>();
  lists->AddObject(New<example::ExampleList>(), "ShipMethod");
  const auto refs = New<pmListObjectRefs>();
  refs->Add("Ground", foListShipMethods);
  const auto entries = New<pmErrors>();
  entries->Add(5, "Name", "Name is missing");

  // The key is appended in quotes as the caller spelled it: adding 'SHIPMETHOD' collides with the
  // stored "ShipMethod", since case does not count, and the message shows the caller's capitals.
  const std::string taken = "This key is already associated with an element of this collection: ";
  const std::string missing = "Invalid procedure call or argument: no item has the key ";
  // The actions capture the collections by reference and run only in the loop below, all on the
  // same four objects. A row that changed a collection would therefore affect the rows after it.
  // The position error is the one row whose description names no key.
  const struct {
    const char* what;
    std::function<void()> action;
    int32_t number;
    std::string source;
    std::string description;
  } cases[] = {
      {"an ID twice", [&] { ids->Add("80-1"); }, automation::errors::DuplicateKey, "pmIdList", taken + "'80-1'"},
      {"an ID not there", [&] { ids->Item(Variant("80-2")); }, automation::errors::InvalidProcedureCall, "pmIdList",
       missing + "'80-2'"},
      {"a list under a taken key", [&] { lists->AddObject(New<example::ExampleList>(), "SHIPMETHOD"); },
       automation::errors::DuplicateKey, "Lists", taken + "'SHIPMETHOD'"},
      {"a list not there", [&] { lists->Item(Variant("Terms")); }, automation::errors::InvalidProcedureCall, "Lists",
       missing + "'Terms'"},
      {"a reference twice", [&] { refs->Add("ground", foListShipMethods); }, automation::errors::DuplicateKey,
       "pmListObjectRefs", taken + "'ground'"},
      {"a reference not there", [&] { refs->Item(Variant("Sled")); }, automation::errors::InvalidProcedureCall,
       "pmListObjectRefs", missing + "'Sled'"},
      {"an error past the last", [&] { entries->Item(Variant(2)); }, automation::errors::SubscriptOutOfRange,
       "pmErrors", "Subscript out of range"},
  };
  // The matcher receives the action itself, not a result, so that it can run it and compare the
  // error's number, source and description.
  for (const auto& c : cases) EXPECT_THAT(c.action, RaisesError(c.number, c.source, c.description)) << c.what;
}

}  // namespace
}  // namespace pellamor
