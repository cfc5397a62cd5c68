// The module as its host loads it: its classes are there to create by ProgID.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Variant.h"
#include "tests/support/BuiltPaths.h"

namespace pellamor::kantrell {
namespace {

// No function of the module is called between dlopen and the checks, so the registration has to
// come from loading alone. RTLD_NOW resolves the module's functions at once, so a missing symbol
// fails here with dlerror's text and not at a later call.
TEST(KantrellModule, RegistersItsClassesWhenLoaded) {
  // Kept loaded: the registered factories lie in it.
  ASSERT_NE(dlopen(pellamor::test_support::BuiltPath("KANTRELL_MODULE"), RTLD_NOW), nullptr) << dlerror();
  for (const char* progId :
       {"Tandera.Connect", "Kantrell.clsMerrowin", "Kantrell.clsIssues", "Kantrell.clsIssue", "Kantrell.clsErrorObj",
        "Kantrell.clsConflictObj", "Kantrell.clsConflictItems", "Kantrell.clsConflictItem", "Kantrell.clsFolderWrapper",
        "Kantrell.clsFolderWrappers"})
    EXPECT_TRUE(automation::IsClassRegistered(progId)) << progId;
  const automation::Ref<automation::Object> items = automation::CreateObject("Kantrell.clsConflictItems");
  automation::Invoke(items, "Add",
                     {automation::Variant("Spouse"), automation::Variant("Carl"), automation::Variant("Alt Contact"),
                      automation::Variant("Dora")});
  EXPECT_EQ(automation::Invoke(items, "Count").ToLong(), 1);
  // Add takes the Outlook value second, and Item counts from 1, so the single entry gives back
  // Carl. The calls go by name, without the class's header.
  EXPECT_EQ(automation::Invoke(automation::Invoke(items, "Item", {automation::Variant(1)}).AsObject(), "OutlookValue")
                .ToString(),
            "Carl");
}

}  // namespace
}  // namespace pellamor::kantrell
