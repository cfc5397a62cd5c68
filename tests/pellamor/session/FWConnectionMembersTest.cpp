/*
 * Checks the members of FWConnection apart from opening and closing: the order of its interface,
 * the scope of its properties, the debug log and the product's forms. Much of it turns on where a
 * value lives. Some settings belong to the thread's Session() and show through every connection on
 * it, while others stay with the object that read or stored them, so tests often write through one
 * connection and read through another. The debug log tests compare the text on disk as the path is
 * set, switched and cleared. The form tests queue scripted answers and compare the request that
 * DisplayFWForm sent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/TextFile.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::ComError;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ConnectionTest;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;
using test_support::StatusElement;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

using FWConnectionMembers = ConnectionTest;

// Compares the whole list in order, so a member that is added, removed, renamed or moved fails the
// test. A property that can be read and written takes two neighbouring slots under the same name.
TEST_F(FWConnectionMembers, TheSlotsOfTheInterface) {
  const std::vector<std::string> names = {
      "UseRequestProcessor1", "UseRequestProcessor1", "MainForm", "MainForm", "RequestProcessorProgId",
      "RequestProcessorProgId", "DBLog", "DBLogDetail", "DBLogDetail", "DBUseTxns", "DBUseTxns", "IsRemote",
      "IsRemote", "UpdateDatabase", "Country", "IsAutomaticLogin", "FWFileMode", "PellamorVersion",
      "RegisterEventGUID", "RegisterDataExtensionsGUID", "version", "DebugLogPath", "CompanyPath", "Company",
      "fwXMLVersion", "ProductName", "FWMajorVersion", "FWMinorVersion", "ErrorMode", "ErrorMode",
      "LastOpenCompanyFile", "IsUSProduct", "ConnectForSubscriptions", "ConnectForWeb", "Connect",
      "CloseConnectionDB", "ConnectForDB", "MatchTypes", "Operators", "FieldNames", "ItemTypes", "AccountTypes",
      "Months", "ListTypes", "TxnTypes", "DateMacros", "AvailableFields", "AvailableReports", "ReportGroups",
      "ReportDateMacros", "ReportColumnSortFields", "EmployeeTypes", "GenderTypes", "EntityTypes",
      "DataExtensionDataTypes", "ObjectTypes", "ReportAccountFilters", "CloseConnection", "DisplayFWForm",
      "DatabaseRecursiveUpdates", "DatabaseRecursiveUpdates", "DatabaseMode", "DatabaseMode", "adoConnection",
      "adoConnection", "adoConnStr", "adoConnStr", "UIExtensionSubscriptions", "UISubscriptions",
      "DataEventSubscriptions", "SetRequestProcessor"};
  std::vector<std::string> slots;
  for (const automation::Member& member : connection->Members()->Slots()) slots.emplace_back(member.name);
  EXPECT_EQ(slots, names);
  // Where a property has two slots, the setter's side is where clients bind it.
  const auto& members = connection->Members()->Slots();
  // The setter is not on the same side throughout: MainForm has slots 2 and 3 with its setter
  // second, while DBUseTxns has 9 and 10 with its setter first. The names alone would not show a
  // swap, so the kinds are checked too.
  EXPECT_EQ(members[3].kind, MemberKind::Set);    // MainForm
  EXPECT_EQ(members[9].kind, MemberKind::Let);    // DBUseTxns
  EXPECT_EQ(members[28].kind, MemberKind::Let);   // ErrorMode
  EXPECT_EQ(members[59].kind, MemberKind::Let);   // DatabaseRecursiveUpdates
  EXPECT_EQ(members[64].kind, MemberKind::Let);   // adoConnection
}

// Each value is put by name through one connection and read by name through another. ErrorMode and
// DBUseTxns are set to false because a new thread starts them as true, so a setting that was not
// stored would show.
TEST_F(FWConnectionMembers, SessionSettingsAreSharedByTheThreadsConnections) {
  const struct {
    const char* property;
    Variant value;
  } cases[] = {
      {"ErrorMode", false},
      {"IsRemote", true},
      {"DBLogDetail", true},
      {"DBUseTxns", false},
      {"DatabaseMode", int32_t{foDBReSynch}},
      {"DatabaseRecursiveUpdates", true},
      {"adoConnStr", "Driver={MariaDB};Server=ledger"},
  };
  const auto other = New<FWConnection>();
  for (const auto& c : cases) {
    automation::PutProperty(*connection, c.property, c.value);
    EXPECT_TRUE(automation::Equals(automation::Invoke(Ref<automation::Object>(other), c.property), c.value))
        << c.property;
  }
}

// The second GUID is registered through a temporary object that ends with the statement; the value
// survives it because it is kept in the session.
TEST_F(FWConnectionMembers, TheRegisteredGuidsAreTheSessions) {
  const std::string guid = "{0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F9}";
  EXPECT_EQ(connection->RegisterDataExtensionsGUID(guid), 0);
  EXPECT_EQ(New<FWConnection>()->RegisterEventGUID("events-" + guid), 0);
  EXPECT_EQ(Session().dataExtOwnerGUID, guid);
  EXPECT_EQ(Session().eventSubscriberGUID, "events-" + guid);
}

// Session state belongs to a thread, so nothing set on the test's thread may show on a new one.
// Before a connect the country is empty and the product still counts as a US one.
TEST_F(FWConnectionMembers, ANewThreadStartsWithTheDefaults) {
  // The starting values differ from the expected ones, so a field that was never filled in cannot
  // pass.
  struct Seen {
    bool errorMode = false, dbUseTxns = false, recursive = true, isUSProduct = false;
    int32_t databaseMode = -1;
    int16_t major = -1;
    std::string companyPath = "?", country = "?";
  } seen;
  // The connection is created inside the thread to get that thread's session. The join comes
  // before the checks, so `seen` is complete when they read it.
  std::thread([&] {
    const auto fresh = New<FWConnection>();
    // Filled by position: the order must follow the fields of Seen, and two booleans exchanged
    // here would still compile.
    seen = {fresh->ErrorMode(),        fresh->DBUseTxns(),      fresh->DatabaseRecursiveUpdates(),
            fresh->IsUSProduct(),      fresh->DatabaseMode(),   fresh->FWMajorVersion(),
            fresh->CompanyPath(),      fresh->Country().ToString()};
  }).join();
  EXPECT_TRUE(seen.errorMode);
  EXPECT_TRUE(seen.dbUseTxns);
  EXPECT_FALSE(seen.recursive);
  EXPECT_TRUE(seen.isUSProduct);
  EXPECT_EQ(seen.databaseMode, 0);
  EXPECT_EQ(seen.major, 0);
  EXPECT_EQ(seen.companyPath, "");
  EXPECT_EQ(seen.country, "");
}

// The path and the versions are stored in the object that connected, so another connection on the
// thread reads empty values and 0. The company comes from the session, and both objects return the
// same one.
TEST_F(FWConnectionMembers, TheValuesReadAtConnectBelongToTheObjectThatConnected) {
  const auto other = New<FWConnection>();
  connection->Connect("", "X", fwOpenModeDontCare);
  EXPECT_EQ(other->CompanyPath(), "");
  EXPECT_EQ(other->fwXMLVersion(), "");
  EXPECT_EQ(other->FWMajorVersion(), 0);
  EXPECT_EQ(other->Company(), connection->Company());
}

TEST_F(FWConnectionMembers, TheLibraryVersionHasThreeParts) {
  EXPECT_THAT(connection->PellamorVersion(), MatchesRegex("(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)"));
  EXPECT_EQ(connection->version(), connection->PellamorVersion());
}

// Compares addresses: the property has to hand out the thread's own table, not a copy with equal
// contents.
TEST_F(FWConnectionMembers, TheEnumerationTablesAreTheThreads) {
  const struct {
    const char* property;
    foEnumerationType table;
  } cases[] = {
      {"MatchTypes", foeMatchType},       {"FieldNames", foeField},           {"TxnTypes", foeTxnType},
      {"AvailableReports", foeReport},    {"ObjectTypes", foeObjectType},     {"ReportAccountFilters", foeReportAccountFilters},
  };
  for (const auto& c : cases) {
    const Ref<automation::Object> table = automation::Invoke(Ref<automation::Object>(connection), c.property).ToObject();
    EXPECT_EQ(table.get(), &EnumTable(c.table)) << c.property;
  }
}

// The export log and the client's connection are made on first read and
// kept for the thread, whichever connection object reads them.
TEST_F(FWConnectionMembers, TheExportLogAndAnEmptyAdoConnectionAreMadeOnFirstRead) {
  const auto other = New<FWConnection>();
  for (const char* member : {"DBLog", "adoConnection"}) {
    const Ref<automation::Object> first = automation::Invoke(Ref<automation::Object>(connection), member).ToObject();
    ASSERT_TRUE(first) << member;
    // The other connection must get the very object made by the first read, which shows that the
    // thread keeps it and not the connection.
    EXPECT_EQ(automation::Invoke(Ref<automation::Object>(other), member).ToObject(), first) << member;
  }
  EXPECT_EQ(connection->DBLog()->Members()->ClassName(), "LogFile");
  EXPECT_EQ(automation::Invoke(connection->adoConnection(), "ConnectionString").ToString(), "");
}

// Each connection object keeps its own collections from the first read on;
// the data event property stays Nothing, for clients create that collection.
TEST_F(FWConnectionMembers, SubscriptionCollectionsAreMadeOnFirstReadOneEachPerConnection) {
  const auto other = New<FWConnection>();
  for (const char* member : {"UIExtensionSubscriptions", "UISubscriptions"}) {
    const Ref<automation::Object> first = automation::Invoke(Ref<automation::Object>(connection), member).ToObject();
    ASSERT_TRUE(first) << member;
    EXPECT_EQ(first->Members()->ClassName(), member);
    EXPECT_EQ(automation::Invoke(Ref<automation::Object>(connection), member).ToObject(), first) << member;
    // The opposite of the export log: a second connection makes a collection of its own, so
    // subscriptions added through one object are not seen through another.
    EXPECT_NE(automation::Invoke(Ref<automation::Object>(other), member).ToObject(), first) << member;
  }
  EXPECT_FALSE(connection->DataEventSubscriptions());
}

// The object put in comes back through a new connection, so it is kept for the thread and replaces
// the empty one made on first read. The property accepts an object that is no ADO connection.
TEST_F(FWConnectionMembers, AStoredAdoConnectionIsReturned) {
  const auto stored = New<ScriptedProcessor>();
  automation::PutProperty(*connection, "adoConnection", Ref<automation::Object>(stored));
  EXPECT_EQ(New<FWConnection>()->adoConnection(), Ref<automation::Object>(stored));
}

// The form stays with the connection it was set on; a new connection on the same thread has none.
TEST_F(FWConnectionMembers, MainFormIsStoredOnly) {
  const auto form = New<ScriptedProcessor>();
  automation::PutProperty(*connection, "MainForm", Ref<automation::Object>(form));
  EXPECT_EQ(connection->MainForm(), Ref<automation::Object>(form));
  EXPECT_FALSE(New<FWConnection>()->MainForm());
}

// ---- The debug log ----

class DebugLogPath : public FWConnectionMembers {
protected:
  std::string LogFile(const char* name) const { return (folder_.Path() / name).string(); }
};

// Connect has to come first, because the path, version and product name in the header are values
// this connection read. The element is left open at this stage, to be closed when logging stops.
TEST_F(DebugLogPath, StartingWritesTheHeaderOfThisConnection) {
  connection->Connect("", "X", fwOpenModeDontCare);
  connection->SetDebugLogPath(LogFile("a.log"));
  const std::string text = winsys::ReadTextFile(LogFile("a.log"));
  // The text is compared exactly, including the spaces around the equals sign of MinorVersion,
  // which the other attributes do not have.
  std::string header = "<PellamorLog CompanyPath=\"";
  header += CompanyFile() + "\" fwXMLVersion=\"4.0\" ProductName=\"Fenwold Pro 2005\" MajorVersion=\"13\" ";
  header += "MinorVersion = \"0\" PellamorVersion=\"" + connection->PellamorVersion() + "\">\r\n";
  EXPECT_EQ(text, header);
  EXPECT_EQ(Session().debugLogPath, LogFile("a.log"));
}

// Setting a new path while a log is on ends the old file with the closing tag and only stores the
// new path. The header is written when logging starts from off, not on a switch.
TEST_F(DebugLogPath, SwitchingClosesTheOldLogAndAppendsToTheNew) {
  connection->SetDebugLogPath(LogFile("a.log"));
  connection->SetDebugLogPath(LogFile("b.log"));
  EXPECT_TRUE(winsys::ReadTextFile(LogFile("a.log")).ends_with("\r\n</PellamorLog>\r\n"));
  // Nothing has been logged since the switch, so the new file does not exist yet.
  EXPECT_FALSE(std::filesystem::exists(LogFile("b.log")));
  EXPECT_EQ(Session().debugLogPath, LogFile("b.log"));
  connection->SetDebugLogPath("");
  // The closing tag creates the file by being its first text, so the tag is all it holds: no
  // header, and no line break before it.
  EXPECT_EQ(winsys::ReadTextFile(LogFile("b.log")), "</PellamorLog>\r\n");
  EXPECT_EQ(Session().debugLogPath, "");
}

// With logging off there is no file to end, and an empty path must not be taken for one to create.
TEST_F(DebugLogPath, AnEmptyPathWhileNoLogIsOnDoesNothing) {
  connection->SetDebugLogPath("");
  EXPECT_EQ(Session().debugLogPath, "");
  const std::filesystem::directory_iterator entries(folder_.Path());
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1) << "only the company file is there";
}

TEST_F(DebugLogPath, APathThatCannotBeCreatedLeavesLoggingOff) {
  try {
    // The folder in between does not exist. Starting a log writes its header at once, so the error
    // comes from the call that sets the path and not from a later request.
    connection->SetDebugLogPath(LogFile("missing/a.log"));
    ADD_FAILURE() << "nothing was raised";
  } catch (const ComError& failure) {
    EXPECT_EQ(failure.Number(), automation::errors::PathNotFound);
    EXPECT_EQ(failure.Source(), "Pellamor");
    EXPECT_EQ(failure.Description(), "Invalid path specified");
  }
  // The path is not kept after the failure, so later calls do not try to write to it.
  EXPECT_EQ(Session().debugLogPath, "");
}

// ---- The product's forms ----

class DisplayFWForm : public test_support::SessionTest {
protected:
  // Version 3.0 is one DisplayFWForm accepts; 2.1 is refused with FeatureNotSupported.
  void SetUp() override { SetVersion("3.0", "3"); }
  void TearDown() override {
    // Released before the base class tears the session down, because the end of a connection works
    // on the session's processor and state.
    connection = nullptr;
    SessionTest::TearDown();
  }

  // The body of the request that DisplayFWForm sent.
  std::string SentBody(foEnumListObjectType type, const std::optional<std::string>& id) {
    // Queued after whatever a test has queued before, so it answers the form request, which comes
    // last. The same ListDisplayAddRs answer serves the modify and transaction requests too.
    processor->Answer(ResponseOf(StatusElement("ListDisplayAddRs", "0", "Status OK")));
    connection->DisplayFWForm(type, id);
    const std::string& request = processor->Calls().back().request;
    const std::string open = "<FWXMLMsgsRq onError = \"continueOnError\">";
    // Skips past the opening tag, which has to match the sent text exactly, spaces included. What
    // is returned is everything up to the closing tag, so the version header is left out of the
    // comparisons.
    const size_t begin = request.find(open) + open.size();
    return request.substr(begin, request.find("</FWXMLMsgsRq>") - begin);
  }

  // Declared before the connection, so the processor is already in the session when the connection
  // is made.
  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
  Ref<FWConnection> connection = New<FWConnection>();
};

// A missing or empty ID asks for the Add form, any other ID for the Mod form. List types use
// ListDisplay with ListID, transactions TxnDisplay with TxnID. The type's name is not always its
// own: a statement charge is sent as Charge, a new bill payment as BillPaymentCheck. The ID is
// escaped, so A&B goes out as A&amp;B.
TEST_F(DisplayFWForm, AsksForTheAddOrEditFormOfTheType) {
  const struct {
    foEnumListObjectType type;
    std::optional<std::string> id;
    const char* body;
  } cases[] = {
      {foObjectTypeCustomer, std::nullopt, "<ListDisplayAddRq><ListDisplayAddType>Customer</ListDisplayAddType></ListDisplayAddRq>"},
      {foObjectTypeEmployee, "", "<ListDisplayAddRq><ListDisplayAddType>Employee</ListDisplayAddType></ListDisplayAddRq>"},
      {foObjectTypeVendor, "80000004-1", "<ListDisplayModRq><ListDisplayModType>Vendor</ListDisplayModType>"
                                         "<ListID>80000004-1</ListID></ListDisplayModRq>"},
      {foObjectTypeInvoice, std::nullopt, "<TxnDisplayAddRq><TxnDisplayAddType>Invoice</TxnDisplayAddType></TxnDisplayAddRq>"},
      {foObjectTypeStatementCharge, "12-3", "<TxnDisplayModRq><TxnDisplayModType>Charge</TxnDisplayModType>"
                                            "<TxnID>12-3</TxnID></TxnDisplayModRq>"},
      {foObjectTypeSalesOrder, "A&B", "<TxnDisplayModRq><TxnDisplayModType>SalesOrder</TxnDisplayModType>"
                                      "<TxnID>A&amp;B</TxnID></TxnDisplayModRq>"},
      {foObjectTypeBillPayment, std::nullopt, "<TxnDisplayAddRq><TxnDisplayAddType>BillPaymentCheck</TxnDisplayAddType>"
                                              "</TxnDisplayAddRq>"},
  };
  for (const auto& c : cases) EXPECT_EQ(SentBody(c.type, c.id), c.body) << c.type;
}

// There are two kinds of refusal: a version that has no forms, raised with the library's source,
// and a type without a form, raised with the method's. Account is a real type that has none, and
// 999 is no enumerator at all.
TEST_F(DisplayFWForm, RefusesWhatItCannotShow) {
  const struct {
    const char* version;
    const char* number;
    foEnumListObjectType type;
    std::optional<std::string> id;
    int32_t error;
    const char* source;
  } cases[] = {
      {"2.1", "2.1", foObjectTypeCustomer, std::nullopt, errors::FeatureNotSupported.number, "Pellamor"},
      {"3.0", "3", foObjectTypeAccount, std::nullopt, errors::UnsupportedObjectType.number,
       "pellamor:FWConnection:DisplayFWForm"},
      {"3.0", "3", static_cast<foEnumListObjectType>(999), "1", errors::UnsupportedObjectType.number,
       "pellamor:FWConnection:DisplayFWForm"},
  };
  for (const auto& c : cases) {
    // Set for each case, since the first one leaves the session at 2.1 and the others need a
    // version that passes.
    SetVersion(c.version, c.number);
    try {
      connection->DisplayFWForm(c.type, c.id);
      ADD_FAILURE() << c.type << " raised nothing";
    } catch (const ComError& failure) {
      EXPECT_EQ(failure.Number(), c.error) << c.type;
      EXPECT_EQ(failure.Source(), c.source) << c.type;
    }
  }
  // The refusals come before anything is sent, so the processor sees no call from any of the
  // cases.
  EXPECT_TRUE(processor->Calls().empty());
}

// An existing payment is looked up as a check, then as a card payment: its
// kind names the form; one that neither gives raises and asks for no form.
TEST_F(DisplayFWForm, AnExistingBillPaymentShowsTheFormOfItsKind) {
  // Answers are used in the order queued: the check lookup fails with status 500, the card lookup
  // finds the payment, and the answer SentBody adds goes to the form request.
  processor->Answer(ResponseOf(StatusElement("BillPaymentCheckQueryRs", "500", "Not a check")));
  processor->Answer(ResponseOf({.message = "BillPaymentCreditCardQueryRs",
                                .ret = "<BillPaymentCreditCardRet><TxnID>12-3</TxnID></BillPaymentCreditCardRet>"}));
  EXPECT_EQ(SentBody(foObjectTypeBillPayment, "12-3"),
            "<TxnDisplayModRq><TxnDisplayModType>BillPaymentCreditCard</TxnDisplayModType><TxnID>12-3</TxnID>"
            "</TxnDisplayModRq>");

  processor->Answer(ResponseOf(StatusElement("BillPaymentCheckQueryRs", "500", "No")));
  processor->Answer(ResponseOf(StatusElement("BillPaymentCreditCardQueryRs", "500", "No")));
  // Queued answers are not calls, so the count is taken after them and the two lookups bring it to
  // sent + 2. No third answer is queued, because no form may be asked for.
  const size_t sent = processor->Calls().size();
  try {
    connection->DisplayFWForm(foObjectTypeBillPayment, "9-9");
    ADD_FAILURE() << "an unknown payment's form was asked for";
  } catch (const ComError& failure) {
    EXPECT_EQ(failure.Number(), errors::InvalidListOrTxnID.number);
    EXPECT_EQ(failure.Source(), "pellamor:FWConnection:DisplayFWForm");
  }
  EXPECT_EQ(processor->Calls().size(), sent + 2) << "the two lookups only";
}

}  // namespace
}  // namespace pellamor
