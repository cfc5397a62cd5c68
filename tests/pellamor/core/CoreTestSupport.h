// Shared by the request core's tests: a clean session per test, and a
// request processor whose answers the test writes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmBase.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/support/ProductAnswers.h"

namespace pellamor::test_support {

// Gives each test the session state it had before, whatever the test set.
class SessionTest : public ::testing::Test {
protected:
  void TearDown() override { Session() = saved_; }

  // The session at fwXML `version` ("2.0", "CA3.0", or "" before any connection).
  static void SetVersion(const std::string& version, const char* number) {
    Session().fwXMLVersion = version;
    Session().fwXMLVersionNumber = automation::Currency::Parse(number);
  }

private:
  SessionState saved_ = Session();
};

// A request processor as the product's is reached: late-bound, by name. It
// answers from a script of responses (or failures) and records every call.
class ScriptedProcessor : public automation::Object {
public:
  static constexpr const char* ProgId = "PellamorTest.ScriptedProcessor";

  struct Call {
    std::string method;
    std::string ticket;
    std::string request;
  };

  void Answer(std::string response) { script_.push_back(Step{std::move(response), std::nullopt}); }
  void Fail(automation::ComError failure) { script_.push_back(Step{{}, std::move(failure)}); }
  const std::vector<Call>& Calls() const { return calls_; }
  // The requests of the calls from the from-th on, in the order they came.
  std::vector<std::string> Requests(size_t from = 0) const {
    std::vector<std::string> requests;
    for (size_t at = from; at < calls_.size(); ++at) requests.push_back(calls_[at].request);
    return requests;
  }

  std::string ProcessRequest(const std::string& ticket, const std::string& request) {
    return Next(Call{"ProcessRequest", ticket, request});
  }
  std::string ProcessSubscription(const std::string& request) {
    return Next(Call{"ProcessSubscription", {}, request});
  }

  const automation::MemberTable* Members() const noexcept override {
    // Qualified: a test of the batch may name a Method of its own.
    // clang-format off
    static const automation::MemberTable table("ScriptedProcessor", {
        automation::Method<&ScriptedProcessor::ProcessRequest>("ProcessRequest"),
        automation::Method<&ScriptedProcessor::ProcessSubscription>("ProcessSubscription"),
    });
    // clang-format on
    return &table;
  }

  // A processor created through the class registry, as the library creates
  // the product's, made the session's with `ticket`.
  static automation::Ref<ScriptedProcessor> InstallInSession(const std::string& ticket = "ticket-1") {
    automation::RegisterClass(ProgId, &automation::Create<ScriptedProcessor>);
    automation::Ref<automation::Object> created = automation::CreateObject(ProgId);
    Session().requestProcessor = created;
    Session().ticket = ticket;
    return created.As<ScriptedProcessor>();
  }

private:
  struct Step {
    std::string response;
    std::optional<automation::ComError> failure;
  };

  std::string Next(Call call) {
    calls_.push_back(std::move(call));
    if (script_.empty()) throw automation::ComError(1, "ScriptedProcessor", "No response scripted");
    Step step = std::move(script_.front());
    script_.pop_front();
    if (step.failure) throw *step.failure;
    return step.response;
  }

  std::deque<Step> script_;
  std::vector<Call> calls_;
};

// The numbers of the entries of an error collection, in order.
// A response document factory for the parser seam: no parser can be made.
inline xmldom::Document NoParser() { throw automation::RuntimeError(automation::errors::CannotCreateObject); }

inline std::vector<int32_t> ErrorNumbers(const pmErrors& errors) {
  std::vector<int32_t> numbers;
  for (int32_t at = 1; at <= errors.Count(); ++at)
    numbers.push_back(static_cast<int32_t>(errors.Item(automation::Variant(at))->Number()));
  return numbers;
}

// The document element of an XML text, which must be well formed.
inline xmldom::Node ElementOf(const std::string& xml) {
  xmldom::Document document = xmldom::Document::New();
  EXPECT_TRUE(document.LoadXml(xml)) << xml;
  return document.DocumentElement();
}

// What a record or part writes of itself.
template <class Writer>
std::string XmlOf(const Writer& writer) {
  const auto builder = automation::New<xmlBldr>();
  writer.ToXML(*builder);
  return builder->GetXML();
}

// A whole response of one customer query holding the given records.
inline std::string CustomerQueryAnswer(const std::string& rets,
                                       const std::string& attributes = R"(requestID="1" statusCode="0")") {
  return CompactResponseOf("<CustomerQueryRs " + attributes + ">" + rets + "</CustomerQueryRs>");
}

// The texts of one column of a two-dimensional array, row by row.
inline std::vector<std::string> ColumnOf(const automation::BoundedArray<std::string>& values, int32_t column) {
  std::vector<std::string> cells;
  for (int32_t row = values.LBound(2); row <= values.UBound(2); ++row) cells.push_back(values(column, row));
  return cells;
}

// What a request holds inside its message set.
inline std::string MessagesIn(const std::string& request) {
  const size_t open = request.find('>', request.find("<FWXMLMsgsRq")) + 1;
  return request.substr(open, request.find("</FWXMLMsgsRq>") - open);
}

// A record that writes which body it was asked for ("add", "modify" or
// "saved") and, when it has one, its name.
class StubRecord : public pmBase {
public:
  explicit StubRecord(foEnumListObjectType type, std::string name = {}) : type_(type), name_(std::move(name)) {}

protected:
  int32_t pmBase_XMLInsert(const automation::Ref<xmlBldr>& b) override { return Write(*b, "add"); }
  int32_t pmBase_XMLQueryRs(const automation::Ref<xmlBldr>& b) override { return Write(*b, "saved"); }
  int32_t pmBase_XMLModify(const automation::Ref<xmlBldr>& b) override { return Write(*b, "modify"); }
  foEnumListObjectType pmBase_ObjectType() const override { return type_; }

private:
  int32_t Write(xmlBldr& builder, const std::string& body) const {
    builder.CreateElement("Body", body);
    if (!name_.empty()) builder.CreateElement("Name", name_);
    return 0;
  }

  foEnumListObjectType type_;
  std::string name_;
};

}  // namespace pellamor::test_support
