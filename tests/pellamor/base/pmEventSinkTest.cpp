/*
 * Drives an event sink that passes an event's code and text to its connected handlers. Both travel
 * by reference, so a handler's change reaches whoever raised the event, directly or late bound.
 * The handler here logs each event as "code:text" and blanks the text of a tax-code query. Connect
 * returns the cookie that Disconnect needs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/pmEventSink.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {
namespace {

using automation::New;

// A transaction's handler: records the events, and refuses sales-tax items
// by emptying their name.
class Transaction final : public pmEventSinkEvents {
public:
  void foEvent(foEnumEventTypes& EventId, std::string& EventParam) override {
    // Logged before the text is cleared, so the log keeps what was raised.
    seen.push_back(std::to_string(EventId) + ":" + EventParam);
    if (EventId == foEventItemTaxCodeQuery) EventParam.clear();
  }
  std::vector<std::string> seen;
};

TEST(pmEventSink, RaiseReachesTheHandlersUnlessDisabled) {
  const auto sink = New<pmEventSink>();
  Transaction transaction;
  const auto cookie = sink->Events().Connect(transaction);

  foEnumEventTypes id = foEventItemTaxCodeQuery;
  std::string param = "State Tax";
  EXPECT_TRUE(sink->Raise(id, param).IsEmpty());
  EXPECT_EQ(param, "");

  sink->SetDisabled(true);
  id = foEventAmountChange;
  // Raised while disabled, so it must be missing from the log checked below.
  sink->Raise(id, param);
  EXPECT_TRUE(sink->Disabled());
  sink->SetDisabled(false);
  id = foEventNoQuantity;
  param = "Widgets:Blue";
  sink->Raise(id, param);
  EXPECT_THAT(transaction.seen, testing::ElementsAre("2:State Tax", "4:Widgets:Blue"));

  sink->Events().Disconnect(cookie);
  // Raising with no handler left is allowed.
  EXPECT_NO_THROW(sink->Raise(id, param));
}

TEST(pmEventSink, LateBoundRaiseGivesBackWhatTheHandlerChanged) {
  const auto sink = New<pmEventSink>();
  Transaction transaction;
  sink->Events().Connect(transaction);
  // A named list, because the handler's change comes back in args[1].
  automation::Arguments args{automation::Variant(int32_t{foEventItemTaxCodeQuery}), automation::Variant("City Tax")};
  automation::Invoke(*sink, "Raise", args);
  EXPECT_EQ(args[1].ToString(), "");
  automation::PutProperty(*sink, "Disabled", automation::Variant(true));
  EXPECT_TRUE(automation::Invoke(sink, "Disabled").ToBool());
}

}  // namespace
}  // namespace pellamor
