// What the tests of the classes' interfaces share: the slot lists' words and
// the kinds of member, by the short names the tests write their lists in.
#pragma once

#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor::interface_slots {

using automation::MemberKind;
using automation::New;
using test_support::ExpectSlots;
using test_support::Gets;
using test_support::GetsThenLets;
using test_support::Joined;
using test_support::LetsThenGets;
using test_support::Slot;

inline constexpr MemberKind kGet = MemberKind::Get;
inline constexpr MemberKind kLet = MemberKind::Let;
inline constexpr MemberKind kMethod = MemberKind::Method;

// The first library object of a thread runs the library's start-up, which
// turns ErrorMode on: the session is restored after each test, so that the
// tests that run after these find it as they expect.
using InterfaceTest = test_support::SessionTest;

}  // namespace pellamor::interface_slots
