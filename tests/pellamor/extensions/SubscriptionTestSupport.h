// Shared by the subscription tests: a session at fwXML 4.0 with a registered
// subscriber and a scripted processor, the requests as the builder writes
// them in either message set, and answers as the product writes them.
#pragma once

#include <string>
#include <vector>

#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/SessionState.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor::test_support {

inline constexpr char kSubscriber[] = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";

inline std::string RequestHead() {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
         "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 4.0//EN' ><FWXML>";
}

// Whole requests around their messages: the subscription set, and the
// ordinary set.
inline std::string SubscriptionRequest(const std::string& messages) {
  return RequestHead() + "<FWXMLSubscriptionMsgsRq>" + messages + "</FWXMLSubscriptionMsgsRq></FWXML>";
}
inline std::string OrdinaryRequest(const std::string& messages) {
  return RequestHead() + "<FWXMLMsgsRq onError = \"continueOnError\">" + messages + "</FWXMLMsgsRq></FWXML>";
}

inline std::string SubscriptionResponseOf(const std::string& answers) {
  return "<?xml version=\"1.0\" ?><FWXML><FWXMLSubscriptionMsgsRs>" + answers + "</FWXMLSubscriptionMsgsRs></FWXML>";
}

// One answer element with its status, holding content.
inline std::string AnswerElement(const std::string& name, int requestID, int status, const std::string& content = "",
                                 const std::string& message = "Status OK") {
  return ProductAnswer{.message = name,
                .ret = content,
                .requestID = std::to_string(requestID),
                .code = std::to_string(status),
                .severity = status == 0 ? "Info" : "Error",
                .status = message}
      .Element();
}

// A subscription element as the product answers it, for a subscriber.
inline std::string SubscriptionRet(const std::string& name, const std::string& subscriber = kSubscriber) {
  return "<" + name + "><SubscriberID>" + subscriber +
         "</SubscriberID><COMCallbackInfo><AppName>Ledger Bell</AppName><ProgID>Ledger.Bell</ProgID>"
         "</COMCallbackInfo><DeliveryPolicy>DeliverAlways</DeliveryPolicy></" + name + ">";
}

// The interface of every subscription collection, slot by slot.
inline std::vector<::pellamor::test_support::Slot> CollectionSlots() {
  const auto G = automation::MemberKind::Get;
  const auto M = automation::MemberKind::Method;
  return {{"Errors", G}, {"ItemExists", G}, {"Item", M},    {"Count", G},   {"NewEnum", G},
          {"Remove", M}, {"Clear", M},      {"Add", M},     {"Delete", M},  {"GetAll", M},
          {"Commit2", M}, {"Commit", M},    {"Validate", M}};
}

// The interface of a subscription with a subscriber and a delivery policy:
// those five properties, the kind's own, then ObjectState and Validate.
inline std::vector<::pellamor::test_support::Slot> DeliveredSlots(const std::vector<::pellamor::test_support::Slot>& own) {
  const auto G = automation::MemberKind::Get;
  const auto L = automation::MemberKind::Let;
  std::vector<::pellamor::test_support::Slot> slots = {
      {"SubscriberId", G}, {"SubscriberId", L}, {"AppName", G}, {"AppName", L},        {"CLSID", G},
      {"CLSID", L},        {"ProgId", G},       {"ProgId", L},  {"DeliveryAlways", G}, {"DeliveryAlways", L}};
  slots.insert(slots.end(), own.begin(), own.end());
  slots.insert(slots.end(), {{"ObjectState", G}, {"Validate", automation::MemberKind::Method}});
  return slots;
}

class SubscriptionTest : public SessionTest {
protected:
  // After the fixture's members are made: the first object of the library
  // starts it on the thread, which sets the session's defaults.
  void SetUp() override {
    EnsureLibraryStarted();
    SetVersion("4.0", "4");
    Session().errorMode = false;
    Session().eventSubscriberGUID = kSubscriber;
  }

  const ScriptedProcessor::Call& LastCall() const { return processor->Calls().back(); }

  automation::Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
};

}  // namespace pellamor::test_support
