/*
 * Checks how an event source calls its connected sinks. Raise runs a callback on the sinks in the
 * order they were connected, and arguments captured by reference carry a handler's answer back to
 * the raiser. A handler may raise again or disconnect a sink while a raise is still running.
 */
#include "platform/automation/Events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellamor::automation {
namespace {

// An event interface with a by-reference argument, like a Before... event
// whose handler may cancel.
class ChangeSink {
public:
  virtual ~ChangeSink() = default;
  virtual void BeforeChange(const std::string& field, bool& cancel) = 0;
};

class RecordingSink : public ChangeSink {
public:
  // The log is held by reference and shared between sinks, so it shows the order of calls across
  // them and must outlive them.
  RecordingSink(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void BeforeChange(const std::string& field, bool& cancel) override {
    // The entry is written before onCall runs, so a nested raise logs after the call that started
    // it.
    log_.push_back(name_ + ":" + field);
    if (onCall) onCall(cancel);
  }
  std::function<void(bool&)> onCall;

private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST(Events, SinksAreCalledInConnectionOrderAndWriteBack) {
  std::vector<std::string> log;
  RecordingSink first("first", log), second("second", log);
  second.onCall = [](bool& cancel) { cancel = true; };
  EventSource<ChangeSink> source;
  source.Connect(first);
  source.Connect(second);

  bool cancel = false;
  source.Raise([&](ChangeSink& s) { s.BeforeChange("Name", cancel); });
  EXPECT_TRUE(cancel);
  EXPECT_EQ(log, (std::vector<std::string>{"first:Name", "second:Name"}));
}

TEST(Events, ReentrantRaiseAndDisconnectDuringRaise) {
  std::vector<std::string> log;
  EventSource<ChangeSink> source;
  RecordingSink outer("outer", log), victim("victim", log);
  bool raisedInside = false;
  EventSource<ChangeSink>::Cookie victimCookie = 0;
  outer.onCall = [&](bool&) {
    // The nested raise calls this handler again. The flag, set before that raise, ends the second
    // call and prevents endless recursion.
    if (raisedInside) return;
    raisedInside = true;
    bool inner = false;
    source.Raise([&](ChangeSink& s) { s.BeforeChange("Inner", inner); });
    source.Disconnect(victimCookie);
  };
  source.Connect(outer);
  // The handler captured the cookie by reference, so it sees the value stored here once an event
  // is raised.
  victimCookie = source.Connect(victim);

  bool cancel = false;
  source.Raise([&](ChangeSink& s) { s.BeforeChange("Outer", cancel); });
  // The nested raise reached both sinks; the disconnected one missed the rest of the outer raise.
  EXPECT_EQ(log, (std::vector<std::string>{"outer:Outer", "outer:Inner", "victim:Inner"}));
  EXPECT_EQ(source.Count(), 1u);
}

TEST(Events, DisconnectingAnUnknownCookieIsAnError) {
  EventSource<ChangeSink> source;
  try {
    source.Disconnect(7);
    FAIL() << "expected an error";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), errors::InvalidProcedureCall);
  }
}

}  // namespace
}  // namespace pellamor::automation
