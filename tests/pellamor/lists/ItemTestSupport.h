// What the tests of the item classes share: the member kinds of their slot
// lists (test_support::slot_kinds), and a session at fwXML 3.0, where every
// item setter and body is open.
#pragma once

#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor::test_support {

class ItemTest : public SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }
};

}  // namespace pellamor::test_support
