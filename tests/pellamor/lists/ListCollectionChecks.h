// Shared by the list collections' tests: the requests that a collection's
// queries write, checked case by case, and the member slots that the
// employees' and the other names' interfaces share.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor::test_support {

// One query of a new collection of class C and the messages its request holds.
template <class C> struct QueryCase {
  const char* name;
  std::function<void(C&)> query;
  std::string request;
};

// Each case on a new collection (after prepare), answered with `answer`.
template <class C>
void ExpectQueryRequests(ScriptedProcessor& processor, const std::string& answer,
                         std::span<const QueryCase<C>> cases, const std::function<void(C&)>& prepare = {}) {
  for (const QueryCase<C>& c : cases) {
    processor.Answer(answer);
    const automation::Ref<C> collection = automation::New<C>();
    if (prepare) prepare(*collection);
    c.query(*collection);
    EXPECT_EQ(MessagesIn(processor.Calls().back().request), c.request) << c.name;
  }
}

// From IncludeDataExtensions to Validate, as the employees' and the other
// names' interfaces list them (the employees' has CustomFieldNames first).
inline std::vector<Slot> NameListSlots() {
  constexpr auto G = automation::MemberKind::Get;
  constexpr auto L = automation::MemberKind::Let;
  constexpr auto M = automation::MemberKind::Method;
  std::vector<Slot> slots = {{"IncludeDataExtensions", G}, {"IncludeDataExtensions", L}, {"Errors", G},
                             {"ItemExists", G}, {"Item", M}, {"Count", G}, {"NewEnum", G}};
  for (const char* method : {"Remove", "Clear", "Add", "Delete", "GetAll", "GetActive", "GetByFullName",
                             "GetByListID", "GetByNameRange", "GetByNameMatch", "GetByDateSpan", "Commit2", "Commit",
                             "SaveToXml", "LoadFromXml"})
    slots.push_back({method, M});
  for (const char* bound : {"XMLSaveStart", "XMLSaveEnd"}) {
    slots.push_back({bound, G});
    slots.push_back({bound, L});
  }
  slots.push_back({"Validate", M});
  return slots;
}

}  // namespace pellamor::test_support
