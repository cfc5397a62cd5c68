// What the tests of the item classes share: the member kinds of their slot
// lists, and a session at fwXML 3.0, where every item setter and body is open.
#pragma once

#include "platform/automation/Dispatch.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor::test_support {

namespace slot_kinds {
inline constexpr automation::MemberKind G = automation::MemberKind::Get;
inline constexpr automation::MemberKind L = automation::MemberKind::Let;
inline constexpr automation::MemberKind M = automation::MemberKind::Method;
}  // namespace slot_kinds

class ItemTest : public SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }
};

}  // namespace pellamor::test_support
