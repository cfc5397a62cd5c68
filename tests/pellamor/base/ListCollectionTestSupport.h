// The collection engine's tests on the example list, shared by the tests of
// each component the engine is assembled from: a session with a scripted
// product, the list as master, and the answers the product gives.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pellamor/base/ListCollection.h"
#include "pellamor/base/MemberSet.h"
#include "pellamor/base/ResponseRows.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/TextFile.h"
#include "tests/pellamor/base/ExampleList.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::engine_test {

using automation::ComError;
using automation::New;
using automation::Ref;
using automation::Variant;
using example::ExampleList;
using example::ExampleRecord;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;
using ::pellamor::test_support::ElementOf;
using ::pellamor::test_support::ErrorNumberOf;
using ::pellamor::test_support::RaisesError;
using testing::ElementsAre;
using testing::StartsWith;

// The tests compare whole requests as kHead plus body plus kTail, so the spaces around the equals
// sign and before the closing bracket have to match what the library writes. The head ends inside
// the open FWXMLMsgsRq, which kTail closes.
inline constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 3.0//EN' >"
    "<FWXML><FWXMLMsgsRq onError = \"continueOnError\">";
inline constexpr const char* kTail = "</FWXMLMsgsRq></FWXML>";

// The name goes into the markup as it stands, so a caller escapes it first, as in "Cask &amp; Co".
inline std::string Ret(const std::string& name, const std::string& listID) {
  return "<ShipMethodRet><ListID>" + listID + "</ListID><EditSequence>9</EditSequence><Name>" + name +
         "</Name><IsActive>true</IsActive></ShipMethodRet>";
}

// The rets loaded into members as a query's rows, each record made when
// first needed and every row taken as checked.
inline void LoadRets(MemberSet& members, const std::string& rets) {
  // The rows are shared and handed over together with their list, because a record can be made
  // from its row after this function has returned.
  const auto rows = std::make_shared<const ResponseRows>(
      ResponseRows::Read("<FWXML><FWXMLMsgsRs><Rs>" + rets + "</Rs></FWXMLMsgsRs></FWXML>", RowKeyRule::FullName));
  members.LoadRows(rows, rows->Rows(),
                   {[](const MemberSet::LoadedRow& row) {
                      const Ref<ExampleRecord> record = New<ExampleRecord>();
                      record->ReadLoadedRow(row.row, row.checked);
                      return Ref<Record>(record);
                    },
                    [](const RowNode&) { return true; }});
}

// The status code comes before its text, and an answer without rets leaves the last argument out.
// The result is a single message element, so ResponseOf has to wrap it before a processor can
// answer with it.
inline std::string Answer(const std::string& message, const std::string& requestID, const std::string& code,
                          const std::string& statusMessage, const std::string& rets = "") {
  return test_support::ProductAnswer{
             .message = message, .ret = rets, .requestID = requestID, .code = code, .status = statusMessage}
             .Element() +
         "\r\n";
}

inline std::string QueryAnswer(const std::string& rets, const std::string& code = "0",
                        const std::string& message = "Status OK") {
  return ResponseOf(Answer("ShipMethodQueryRs", "1", code, message, rets));
}

// The list is made master in SetUp, since Add raises MasterOnly on a list that is not. A second
// list that a test makes for itself starts without that.
class ListCollectionEngine : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().errorMode = true;
    list->SetIsMaster(true);
  }

  // Loads Clean records through a query.
  void Load(const std::vector<std::string>& names) {
    // The identifiers start again at 80-1 on each call: after Load({"Acme", "Bolt"}),
    // Load({"Cask", "Bolt"}) gives 80-1 to Cask. The answer is scripted before GetAll sends the
    // request that takes it.
    std::string rets;
    int id = 1;
    for (const std::string& name : names) rets += Ret(name, "80-" + std::to_string(id++));
    processor->Answer(QueryAnswer(rets));
    list->GetAll();
  }

  // Needs a request to have been sent, as back() on an empty vector is undefined.
  std::string LastRequest() const { return processor->Calls().back().request; }

  // Walks the positions from 1 to Count. A record not yet sent shows a key that starts with
  // "Pending" instead of its name.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (int32_t at = 1; at <= list->Count(); ++at) keys.push_back(list->Item(Variant(at))->CollectionKey());
    return keys;
  }

  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
  Ref<ExampleList> list = New<ExampleList>();
};

class ListCollectionCommit : public ListCollectionEngine {
protected:
  // Acme is New (position 1), Bolt Clean (2), Cask Dirty (3).
  void SetUp() override {
    // The base class has to run first, because it makes the list master and Add depends on that.
    ListCollectionEngine::SetUp();
    list->Add("Acme");
    for (const auto& [name, id] : {std::pair{"Bolt", "80-2"}, std::pair{"Cask", "80-3"}}) {
      auto record = New<ExampleRecord>();
      record->ParseRet(ElementOf(Ret(name, id)));
      Ref<pmList>(list)->AddObject(record);
    }
    // Setting a property on a record read from a ret is what turns it from Clean to Dirty.
    list->Item(Variant(3))->SetProperty("Phone", "555-0100");
  }

  std::string AddAnswer(const std::string& requestID, const std::string& name, const std::string& listID) {
    return Answer("ShipMethodAddRs", requestID, "0", "Status OK", Ret(name, listID));
  }
  std::string ModAnswer(const std::string& requestID, const std::string& name, const std::string& listID) {
    return Answer("ShipMethodModRs", requestID, "0", "Status OK", Ret(name, listID));
  }
};

// A folder of save files that lives as long as the test, and what a save
// file holds.
class SaveFileFolder {
protected:
  std::string FilePath(const std::string& name) const { return (folder.Path() / name).string(); }

  // The requestIDs of the file's blocks, in order.
  static std::vector<std::string> SavedRequestIDs(const std::string& file) {
    std::vector<std::string> ids;
    const auto document = New<xmlBldr>()->ReadXml(file);
    // The blocks are two levels down: the document element is FWXML, its first child FWXMLMsgsRq,
    // and that one's children are the blocks.
    for (auto block = document.DocumentElement().FirstChild().FirstChild(); block; block = block.NextSibling())
      ids.push_back(block.GetAttribute("requestID"));
    return ids;
  }

  winsys::test_support::TemporaryFolder folder;
};

class ListCollectionSaveFiles : public ListCollectionEngine, protected SaveFileFolder {};

}  // namespace pellamor::engine_test
