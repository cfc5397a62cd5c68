// Shared by the tests of the company root: a session whose company is fresh
// and whose request processor the test scripts, with the example list
// standing in the company's Lists for a list type the test names.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pellamor/base/Company.h"
#include "pellamor/base/Lists.h"
#include "pellamor/core/SessionState.h"
#include "tests/pellamor/base/ExampleList.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor::test_support {

// The envelope around every request of a fwXML 3.0 session.
inline constexpr const char* kRequestHead =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 3.0//EN' >"
    "<FWXML><FWXMLMsgsRq onError = \"continueOnError\">";
inline constexpr const char* kRequestTail = "</FWXMLMsgsRq></FWXML>";

inline std::string Request(const std::string& body) { return kRequestHead + body + kRequestTail; }

// One response message with its status and content.
inline std::string Message(const std::string& name, const std::string& code, const std::string& content = "") {
  return ProductAnswer{.message = name, .ret = content, .code = code, .status = code == "0" ? "Status OK" : "Refused"}
             .Element() +
         "\r\n";
}

// A ship method as the example list reads it.
inline std::string ShipMethodRet(const std::string& name, const std::string& listID) {
  return "<ShipMethodRet><ListID>" + listID + "</ListID><EditSequence>9</EditSequence><Name>" + name +
         "</Name><IsActive>true</IsActive></ShipMethodRet>";
}

class CompanySessionTest : public SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().company = company;
  }

  // A new example list registered in the company's Lists under `key`.
  automation::Ref<example::ExampleList> RegisterList(const std::string& key = "ShipMethod") {
    const auto list = automation::New<example::ExampleList>();
    list->SetIsMaster(true);
    company->Lists()->AddObject(list, key);
    return list;
  }

  // Scripts the answer to one ship-method query.
  void AnswerShipMethodQuery(const std::string& rets, const std::string& code = "0") {
    processor->Answer(ResponseOf(Message("ShipMethodQueryRs", code, rets)));
  }

  std::string LastRequest() const { return processor->Calls().back().request; }

  automation::Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
  automation::Ref<Company> company = automation::New<Company>();
};

}  // namespace pellamor::test_support
