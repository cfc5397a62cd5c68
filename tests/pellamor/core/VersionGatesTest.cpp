// The fwXML version gates of setters and features, and the personal-data check.
#include <gtest/gtest.h>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::ComError;
using ::pellamor::test_support::ErrorNumberOf;

// Checks how the session's fwXML version decides whether a feature may be used, whether an object
// may be changed and what state it is then in, and whether personal data may be read. The
// functions under test are given a minimum version at most and take the current one from the
// session, so each test calls SetVersion before them.
class VersionGates : public test_support::SessionTest {};

TEST_F(VersionGates, GateSettersAndFeatures) {
  SetVersion("2.0", "2");
  // A version equal to the minimum is enough: 2.0 satisfies 2 but not 2.1.
  EXPECT_NO_THROW(RequireVersion(FwXML(2)));
  EXPECT_EQ(ErrorNumberOf([] { RequireVersion(FwXML(2, 1)); }), errors::FeatureNotSupported.number);

  // The session stays at 2.0. A minimum of 3 is refused only for clean and dirty objects; a new
  // one, or one in the unlisted state 7, passes unchanged. When the minimum is met, a clean object
  // becomes dirty and the other states stay as they are. A refusal must leave the state untouched.
  const struct {
    foEnumObjectState before;
    const char* minimum;
    foEnumObjectState after;
    bool refused;
  } cases[] = {
      {foObjectStateNew, "3", foObjectStateNew, false},
      {foObjectStateClean, "3", foObjectStateClean, true},
      {foObjectStateDirty, "3", foObjectStateDirty, true},
      {static_cast<foEnumObjectState>(7), "3", static_cast<foEnumObjectState>(7), false},
      {foObjectStateNew, "2", foObjectStateNew, false},
      {foObjectStateClean, "2", foObjectStateDirty, false},
      {foObjectStateDirty, "1.1", foObjectStateDirty, false},
  };
  for (const auto& c : cases) {
    foEnumObjectState state = c.before;
    const int32_t error = ErrorNumberOf([&] { MarkDirtyForVersion(automation::Currency::Parse(c.minimum), state); });
    EXPECT_EQ(error, c.refused ? errors::FeatureNotSupported.number : 0) << c.before << " " << c.minimum;
    EXPECT_EQ(state, c.after) << c.before << " " << c.minimum;
  }

  foEnumObjectState clean = foObjectStateClean;
  try {
    // This gate raises the error and source that its caller names, in place of the general
    // FeatureNotSupported.
    GateChange(FwXML(3), clean, errors::FieldCannotBeModified, "Customer");
    FAIL() << "the gate let the change through";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), errors::FieldCannotBeModified.number);
    EXPECT_EQ(e.Source(), "Customer");
  }
}

TEST_F(VersionGates, PersonalDataNeedsThePreferencesFromFwXML2) {
  // Below 2.0 the permission is not consulted, so 1.1 passes without it. From 2.0 on, access
  // without it is refused.
  const struct {
    const char* version;
    bool allowed;
    bool refused;
  } cases[] = {{"1.1", false, false}, {"2.0", false, true}, {"2.0", true, false}, {"3.0", false, true}};
  for (const auto& c : cases) {
    SetVersion(c.version, c.version);
    Session().personalDataAccess = c.allowed;
    EXPECT_EQ(ErrorNumberOf([] { CheckSensitiveDataAccess(); }), c.refused ? errors::AccessDenied.number : 0)
        << c.version << " " << c.allowed;
  }
}

}  // namespace
}  // namespace pellamor
