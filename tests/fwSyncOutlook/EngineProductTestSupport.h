// The engine's world for tests that run it whole: a data folder with the link
// database and a settings object, a mail client over a vdir, the simulated
// product with a company file open and a session begun on it as the add-in
// hands one over, and a clock that stands still until the test moves it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineState.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/session/FWConnection.h"
#include "platform/fenwold/Product.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/ScriptedDisplay.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/system/Clock.h"
#include "platform/system/TextFile.h"
#include "platform/xml/Dom.h"
#include "tests/fwSyncOutlook/LinkDatabaseTestSupport.h"
#include "tests/platform/mail/MailTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::veltrane::test_support {

// A customer or vendor as a query hands it over, read from the children of
// its Ret element.
template <class R> automation::Ref<R> RecordFromRet(const std::string& children) {
  static_assert(std::is_same_v<R, Customer> || std::is_same_v<R, Vendor>);
  const std::string tag = std::is_same_v<R, Customer> ? "CustomerRet" : "VendorRet";
  xmldom::Document document = xmldom::Document::New();
  EXPECT_TRUE(document.LoadXml("<" + tag + ">" + children + "</" + tag + ">")) << children;
  const auto record = automation::New<R>();
  record->ParseRet(document.DocumentElement());
  return record;
}

class EngineProductTest : public LinkDatabaseTest {
protected:
  void SetUp() override {
    LinkDatabaseTest::SetUp();
    processor->OpenConnection("", "Tandera");
    ticket = processor->BeginSession("", fwOpenModeDontCare);
    state.Settings = automation::New<ombrise::fwSyncDataShare>();
    state.NameSpace = mail.ns;
    state.LinkDb = db;
  }
  // The thread's engine and library sessions start the next test empty; the
  // connections end first, as their end reaches into the session.
  void TearDown() override {
    connection = nullptr;
    state = EngineState{};
    ForgetSession();
  }

  // The thread's library session as before the test, as on a thread that
  // never connected, and a new session begun for the engine to take over:
  // the end of a connection ends the session it was handed.
  void ForgetSession() {
    state.Connection = nullptr;
    state.ConnectionChecked = false;
    Session().globalConnection = nullptr;
    Session() = savedSession_;
  }
  void BeginNewSession() {
    ForgetSession();
    OpenNewSession();
  }
  // A session on a new processor, as the add-in opens one for each run.
  void OpenNewSession() {
    processor = automation::New<fenwold::RequestProcessor>();
    processor->OpenConnection("", "Tandera");
    ticket = processor->BeginSession("", fwOpenModeDontCare);
  }

  // Connects the library's session to the product on the handed-over
  // ticket, as the engine does before a pass.
  void ConnectLibrary() {
    connection->SetRequestProcessor(processor, ticket);
    connection->Connect("", "Tandera", fwOpenModeDontCare, std::string());
  }

  // Sends messages in one request at fwXML 4.0; the product's answer whole.
  std::string Send(const std::string& messages) {
    return processor->ProcessRequest(
        ticket, "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 4.0//EN' ><FWXML>"
                "<FWXMLMsgsRq onError=\"continueOnError\">" + messages + "</FWXMLMsgsRq></FWXML>");
  }

  // Adds a customer (a job of parent, when one is named) or a vendor; its
  // list ID.
  std::string AddCustomer(const std::string& name, const std::string& parent = {}) {
    const std::string parentRef = parent.empty() ? "" : "<ParentRef><FullName>" + parent + "</FullName></ParentRef>";
    return ListIDIn(Send("<CustomerAddRq><CustomerAdd><Name>" + name + "</Name>" + parentRef +
                         "</CustomerAdd></CustomerAddRq>"));
  }
  std::string AddVendor(const std::string& name) {
    return ListIDIn(Send("<VendorAddRq><VendorAdd><Name>" + name + "</Name></VendorAdd></VendorAddRq>"));
  }

  // Changes a customer or vendor ("Customer", "Vendor") as another user
  // would: the elements of its Mod message.
  void ModifyRecord(const std::string& type, const std::string& listID, const std::string& elements) {
    const std::string record = Send("<" + type + "QueryRq><ListID>" + listID + "</ListID></" + type + "QueryRq>");
    const size_t from = record.find("<EditSequence>") + 14;
    const std::string sequence = record.substr(from, record.find("</EditSequence>") - from);
    Send("<" + type + "ModRq><" + type + "Mod><ListID>" + listID + "</ListID><EditSequence>" + sequence +
         "</EditSequence>" + elements + "</" + type + "Mod></" + type + "ModRq>");
  }

  // Moves the product's and the mail client's time on.
  void AdvanceMinutes(int minutes) { clock.Sleep(static_cast<uint32_t>(minutes) * 60'000); }

  static std::string ListIDIn(const std::string& response) {
    const size_t from = response.find("<ListID>");
    if (from == std::string::npos) return {};
    return response.substr(from + 8, response.find("</ListID>") - from - 8);
  }

  mail::test_support::MailFixture mail;
  winsys::test_support::TemporaryFolder companyFolder;
  std::filesystem::path companyPath = [this] {
    const std::filesystem::path path = companyFolder.Path() / "Harbour Lights.fww";
    fenwold::CreateCompanyFile(path);
    return path;
  }();
  winsys::test_support::ScopedEnvironment openFile{fenwold::kCompanyFileVariable, companyPath.string()};
  fenwold::ScopedFaults faults;
  // 9:00 local, an hour ahead of UTC.
  winsys::FakeClock clock{automation::Date::FromParts(2026, 3, 2, 9, 0, 0), 60};
  winsys::ScopedClock installedClock{clock};
  automation::Ref<fenwold::RequestProcessor> processor = automation::New<fenwold::RequestProcessor>();
  std::string ticket;
  automation::Ref<FWConnection> connection = automation::New<FWConnection>();
  EngineState& state = ThreadEngineState();

private:
  SessionState savedSession_ = Session();
};

// The company file known to the settings file, its customers and vendors
// both synchronised and kept in one sync folder of the mail client, and a desktop that records
// the messages shown.
class EngineCompanyTest : public EngineProductTest {
protected:
  void SetUp() override {
    EngineProductTest::SetUp();
    settingsFile = automation::New<ombrise::fwSyncDataShare>();
    company = settingsFile->Databases()->Add(companyPath.string(), "Harbour Lights");
    syncFolder = mail.Contacts()->Folders()->Add("Harbour Lights");
    company->SetIncludeCustomers(true);
    company->SetIncludeVendors(true);
    company->SetSyncFolderID(syncFolder->EntryID());
    company->SetCustFolderID(syncFolder->EntryID());
    company->SetVendFolderID(syncFolder->EntryID());
    settingsFile->SaveManifest();
    state.Settings = nullptr;
    state.Desktop = &desktop;
  }

  // Sets up an engine as the add-in does for a run.
  template <class Engine> automation::Ref<Engine> SetUpEngine(automation::Ref<Engine> engine) {
    engine->SetNameSpace(mail.ns);
    engine->SetReqPro(processor);
    engine->SetTicket(ticket);
    engine->SetDebugLevel(ombrise::MediumLevel);
    engine->SetActiveDBPath(companyPath.string());
    return engine;
  }

  // A contact of the sync folder filed as fileAs.
  automation::Ref<mail::ContactItem> SaveContact(const std::string& fileAs, const std::string& lastName = {}) {
    const automation::Ref<mail::ContactItem> contact =
        syncFolder->Items()->Add(automation::Variant(mail::olContactItem));
    contact->SetProperty("LastName", automation::Variant(lastName));
    contact->SetFileAs(fileAs);
    contact->Save();
    return contact;
  }

  // Writes the settings changed since SetUp to the settings file.
  void SaveCompanySettings() { settingsFile->SaveManifest(); }

  std::string DebugLog() const { return winsys::TryReadTextFile(TanderaFolder() / "ktDebug.txt").value_or(""); }

  automation::Ref<ombrise::fwSyncDataShare> settingsFile;
  automation::Ref<ombrise::fwDatabase> company;
  automation::Ref<mail::MAPIFolder> syncFolder;
  forms::ScriptedDisplay display;
  forms::Desktop desktop{display};
};

}  // namespace pellamor::veltrane::test_support
