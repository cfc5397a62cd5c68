// The platform errors that the request core raises itself come from the
// class that raised them, so that a caller knows whom to ask.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/Enumerations.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/system/TextFile.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using ::pellamor::test_support::RaisesError;

// Provokes six errors and checks the number, source and description of each. The failing calls are
// kept as functions in one table and run in its order by a single loop, inside a session fixture
// that adds a temporary folder for the one case that needs a file.
class RaisedErrorSources : public test_support::SessionTest {
protected:
  // As a member it lasts for the whole test, so the file written into it is still there when its
  // case runs.
  winsys::test_support::TemporaryFolder folder;
};

TEST_F(RaisedErrorSources, AreTheClassesThatRaisedThem) {
  const std::string empty = (folder.Path() / "empty.xml").string();
  // The file has to exist and be empty, so that the read fails at the end of its input and not on
  // a missing file.
  winsys::WriteTextFile(empty, "");
  Ref<pmError> nothing;
  const struct {
    const char* what;
    // Nothing runs while the table is being built. The actions that capture by reference use the
    // empty path and the null entry, which are declared before the table and outlive it.
    std::function<void()> action;
    int32_t number;
    std::string source;
    std::string description;
  } cases[] = {
      {"an error that is Nothing", [&] { New<pmErrors>()->AddObject(nothing); }, automation::errors::ObjectVariableNotSet,
       "pmErrors", "Object variable or With block variable not set"},
      {"a row that is Nothing", [] { New<PMEnum>()->AddObject(nullptr); }, automation::errors::ObjectVariableNotSet, "PMEnum",
       "Object variable or With block variable not set"},
      {"a table past the last", [] { ThreadEnumerations().Item(static_cast<foEnumerationType>(999)); },
       automation::errors::SubscriptOutOfRange, "Enumerations", "Subscript out of range"},
      {"a request for Nothing", [] { New<xmlBldr>()->InsertAddRq(nullptr, 1); }, automation::errors::ObjectVariableNotSet,
       "XMLBldr", "Object variable or With block variable not set"},
      {"an empty save file", [&] { New<xmlBldr>()->ReadXml(empty); }, automation::errors::InputPastEndOfFile, "XMLBldr",
       "Input past end of file: " + empty + " is empty"},
      {"a send before a connect",
       [] {
         // This takes effect only when the case runs and then stays in the session, so a case that
         // needs a processor belongs before this one or has to set its own.
         Session().requestProcessor = nullptr;
         New<xmlBldr>()->XMLSendToFW();
       },
       automation::errors::ObjectVariableNotSet, "XMLBldr",
       "Object variable or With block variable not set: the session has no request processor: connect with "
       "FWConnection first"},
  };
  for (const auto& c : cases) EXPECT_THAT(c.action, RaisesError(c.number, c.source, c.description)) << c.what;
}

}  // namespace
}  // namespace pellamor
