/*
 * Checks the queries a connection sends while it opens: the host query first, then the company
 * query, then, for versions above 1.0, the preferences query. The answers fill the connection's
 * own fields and the shared Session(), so the tests compare both with what the simulated product
 * was told to reply. Faults and host overrides have to be set before Connect, because the queries
 * run inside it. Most tests are tables whose rows share one fixture connection, so state that
 * could leak from row to row is set again in the loop.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/session/FWConnection.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using test_support::ConnectionTest;
using test_support::RecordingProcessor;
using ::testing::HasSubstr;
using ::testing::SizeIs;

using StartupQueries = ConnectionTest;

// The prefix and the bare version numbers are kept apart here; the simulated host joins them in
// its reply, so "CA" with 2.0 and 3.0 ends up as CA3.0 on the connection.
fenwold::HostSettings Edition(std::string prefix, std::vector<std::string> versions) {
  fenwold::HostSettings host;
  host.edition = std::move(prefix);
  host.fwxmlVersions = std::move(versions);
  return host;
}

// The last version listed is the one taken. Its prefix decides the two flags and its remainder
// becomes a number: CA3.0 gives nonUS true and 3, while an unprefixed 2.0 gives nonUS false and 2.
TEST_F(StartupQueries, TheVersionPrefixSetsTheEditionFlags) {
  const struct {
    std::string edition;
    std::vector<std::string> versions;
    // Seeds the flag before the connect, so a row can tell a flag that was written from one left
    // alone. UK starts at true and must end false; the two CA rows start at opposite values and
    // keep them.
    bool australianBefore;
    std::string version;
    bool nonUS;
    bool australian;
    const char* number;
  } cases[] = {
      {"", {"1.0", "1.1", "2.0"}, true, "2.0", false, false, "2"},
      {"CA", {"2.0", "3.0"}, false, "CA3.0", true, false, "3"},
      {"CA", {"2.0"}, true, "CA2.0", true, true, "2"},  // Canada leaves the Australian flag alone
      {"UK", {"2.0"}, true, "UK2.0", true, false, "2"},
      {"OZ", {"1.1"}, false, "OZ1.1", true, true, "1.1"},
      {"AU", {"1.1"}, false, "AU1.1", true, true, "1.1"},
  };
  for (const auto& c : cases) {
    faults_->OverrideHost(Edition(c.edition, c.versions));
    Session().australianEdition = c.australianBefore;
    // Drops the processors recorded in earlier rounds, so the envelope check at the end of the
    // loop looks at this round's connect.
    RecordingProcessor::Created().clear();

    connection->Connect("", "X", fwOpenModeDontCare);

    EXPECT_EQ(connection->fwXMLVersion(), c.version);
    EXPECT_EQ(Session().fwXMLVersion, c.version);
    EXPECT_EQ(Session().fwXMLVersionNumber, Currency::Parse(c.number)) << c.version;
    EXPECT_EQ(Session().nonUSEdition, c.nonUS) << c.version;
    EXPECT_EQ(connection->IsUSProduct(), !c.nonUS) << c.version;
    EXPECT_EQ(Session().australianEdition, c.australian) << c.version;
    // The next envelope carries the version with its prefix.
    EXPECT_THAT(LastCreated().Requests().at(1), HasSubstr("ZEZ " + c.version + "//EN'")) << c.version;
  }
}

// Each record also carries an unknown Surprise element, which must neither fail the read nor
// disturb the known field. Where the supported version is repeated the last one wins, and a minor
// version of "2 beta" is read as 2, its leading number.
TEST_F(StartupQueries, ReadHostRetTakesTheFieldsItKnowsByName) {
  const struct {
    const char* child;
    // Turning every value into text lets strings, numbers and booleans share one table. The
    // lambdas capture nothing, which is what allows them to convert to this plain function
    // pointer.
    std::string (*read)(const FWConnection&);
    std::string expected;
  } cases[] = {
      {"<ProductName>Fenwold Basic</ProductName>", [](const FWConnection& c) { return c.ProductName(); },
       "Fenwold Basic"},
      {"<MajorVersion>15</MajorVersion>", [](const FWConnection& c) { return std::to_string(c.FWMajorVersion()); },
       "15"},
      {"<MinorVersion>2 beta</MinorVersion>",
       [](const FWConnection& c) { return std::to_string(c.FWMinorVersion()); }, "2"},
      {"<SupportedFWXMLVersion>1.0</SupportedFWXMLVersion><SupportedFWXMLVersion>CA2.1</SupportedFWXMLVersion>",
       [](const FWConnection& c) { return c.fwXMLVersion(); }, "CA2.1"},
      {"<Country>CA</Country>", [](const FWConnection& c) { return c.Country().ToString(); }, "CA"},
      {"<IsAutomaticLogin>true</IsAutomaticLogin>",
       [](const FWConnection& c) { return std::string(c.IsAutomaticLogin() ? "on" : "off"); }, "on"},
      {"<IsAutomaticLogin>0</IsAutomaticLogin>",
       [](const FWConnection& c) { return std::string(c.IsAutomaticLogin() ? "on" : "off"); }, "off"},
      {"<FWFileMode>SingleUser</FWFileMode>", [](const FWConnection& c) { return c.FWFileMode().ToString(); },
       "SingleUser"},
  };
  for (const auto& c : cases) {
    // A new connection for each row keeps a field read in an earlier row from satisfying this one,
    // since ReadHostRet does not reset the fields a record lacks.
    const auto reader = New<FWConnection>();
    xmldom::Document doc = xmldom::Document::New();
    ASSERT_TRUE(doc.LoadXml(std::string("<HostRet><Surprise>x</Surprise>") + c.child + "</HostRet>"));
    EXPECT_EQ(reader->ReadHostRet(doc.DocumentElement()), 0);
    EXPECT_EQ(c.read(*reader), c.expected) << c.child;
  }
}

TEST_F(StartupQueries, ReadHostRetLeavesMissingFieldsAsTheyWere) {
  xmldom::Document doc = xmldom::Document::New();
  ASSERT_TRUE(doc.LoadXml("<HostRet><ProductName>Fenwold Pro</ProductName><Country>US</Country></HostRet>"));
  connection->ReadHostRet(doc.DocumentElement());
  // The second record has no ProductName, so the name from the first must survive while Country
  // changes from US to UK.
  ASSERT_TRUE(doc.LoadXml("<HostRet><Country>UK</Country></HostRet>"));
  connection->ReadHostRet(doc.DocumentElement());
  EXPECT_EQ(connection->ProductName(), "Fenwold Pro");
  EXPECT_EQ(connection->Country().ToString(), "UK");
}

// Both faults leave the connect without a host record to read. They surface as the same error
// number, and the session must not be left holding a request processor.
TEST_F(StartupQueries, AnUnreadableHostFailsTheConnect) {
  const struct {
    const char* what;
    void (*arrange)();
    int32_t error;
  } cases[] = {
      {"error status, no host record", [] { fenwold::Faults().ForceStatus("HostQueryRq", 3250); },
       automation::errors::ObjectVariableNotSet},
      {"malformed response", [] { fenwold::Faults().MalformNextResponse(); },
       automation::errors::ObjectVariableNotSet},
  };
  for (const auto& c : cases) {
    c.arrange();
    EXPECT_EQ(::pellamor::test_support::ErrorNumberOf([&] { connection->Connect("", "X", fwOpenModeDontCare); }), c.error)
        << c.what;
    EXPECT_FALSE(Session().requestProcessor) << c.what;
  }
}

// Major version 9 is refused as too old while 10 passes. Empty or non-numeric text is a type
// mismatch, and so is a version with nothing numeric after its prefix, such as CAx.y or a bare UK.
// The last row expects 0, which shows that the other rows fail because of their fields and not
// because of the surrounding response.
TEST_F(StartupQueries, TheHostQueryFailsOnAHostItCannotRead) {
  const struct {
    const char* fields;
    int32_t error;
  } cases[] = {
      {"<MajorVersion>9</MajorVersion><SupportedFWXMLVersion>2.0</SupportedFWXMLVersion>",
       errors::ProductTooOld.number},
      {"<MajorVersion></MajorVersion><SupportedFWXMLVersion>2.0</SupportedFWXMLVersion>",
       automation::errors::TypeMismatch},
      {"<MajorVersion>ten</MajorVersion><SupportedFWXMLVersion>2.0</SupportedFWXMLVersion>",
       automation::errors::TypeMismatch},
      {"<MajorVersion>10</MajorVersion><SupportedFWXMLVersion>CAx.y</SupportedFWXMLVersion>",
       automation::errors::TypeMismatch},
      {"<MajorVersion>10</MajorVersion><SupportedFWXMLVersion>UK</SupportedFWXMLVersion>",
       automation::errors::TypeMismatch},
      {"<MajorVersion>10</MajorVersion><IsAutomaticLogin>maybe</IsAutomaticLogin>",
       automation::errors::TypeMismatch},
      {"<MajorVersion>10</MajorVersion><SupportedFWXMLVersion>2.0</SupportedFWXMLVersion>", 0},
  };
  // One scripted processor serves all rows: each round gives it a new answer and calls HostQuery
  // directly, without a full connect.
  const Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
  for (const auto& c : cases) {
    // Appended rather than concatenated: GCC 12's optimiser takes a chain of
    // + on a temporary string for a write out of its bounds.
    processor->Answer(test_support::ResponseOf(std::string("<HostQueryRs requestID=\"1\" statusCode=\"0\"><HostRet>")
                                                   .append(c.fields)
                                                   .append("</HostRet></HostQueryRs>")));
    EXPECT_EQ(::pellamor::test_support::ErrorNumberOf([&] { connection->HostQuery(); }), c.error) << c.fields;
  }
}

TEST_F(StartupQueries, TheCompanyQueryAsksForTheRegisteredOwnersFields) {
  const std::string guid = "{1A2B3C4D-0000-4000-8000-00000000ABCD}";
  const struct {
    std::string registered;
    std::string request;
  } cases[] = {
      {"", "<CompanyQueryRq></CompanyQueryRq>"},
      {guid, "<CompanyQueryRq><OwnerID>" + guid + "</OwnerID></CompanyQueryRq>"},
  };
  for (const auto& c : cases) {
    // The GUID must be registered before Connect, which builds the company query. With an empty
    // registration the query has no OwnerID element at all, rather than an empty one.
    EXPECT_EQ(connection->RegisterDataExtensionsGUID(c.registered), 0);
    connection->Connect("", "X", fwOpenModeDontCare);
    EXPECT_THAT(SessionProcessor()->Requests().at(1), HasSubstr(c.request));
  }
}

// The session never keeps the company of an earlier file when this file's
// company query fails, and the connect goes on.
TEST_F(StartupQueries, AFailedCompanyQueryLeavesTheSessionWithoutACompany) {
  const struct {
    const char* what;
    // The processor passed in belongs to the joining connection. The error status row ignores it,
    // because that fault is set on the simulated product instead.
    void (*arrange)(RecordingProcessor&);
  } cases[] = {
      {"error status", [](RecordingProcessor&) { fenwold::Faults().ForceStatus("CompanyQueryRq", 3250); }},
      {"failed send", [](RecordingProcessor& p) { p.FailRequestHolding("CompanyQueryRq"); }},
  };
  for (const auto& c : cases) {
    // Puts a company into the session first; without it, the check for an empty company below
    // could not reveal one left over from the earlier file.
    connection->Connect("", "X", fwOpenModeDontCare, CompanyFile("Earlier File"));
    ASSERT_TRUE(connection->Company()) << c.what;

    const auto joining = New<FWConnection>();
    const Ref<RecordingProcessor> own = OpenOwnSession(*joining);
    c.arrange(*own);
    // The log has to be attached before Connect, or it would miss the ConnectionOpened event
    // raised during it.
    test_support::EventLog log(*joining);
    EXPECT_EQ(joining->Connect("", "Tandera", fwOpenModeDontCare), 0) << c.what;

    EXPECT_FALSE(Session().company) << c.what;
    EXPECT_THAT(log.events, ::testing::ElementsAre("ConnectionOpened")) << c.what;
    // The preferences query still goes out, and nothing follows it.
    EXPECT_THAT(own->Requests(), SizeIs(3)) << c.what;
  }
}

// With 1.0 alone the company query is the last request. Adding 1.1 makes the preferences query
// follow it, and its answer turns personalDataAccess on.
TEST_F(StartupQueries, PreferencesAreAskedForAboveVersion1) {
  const struct {
    std::vector<std::string> versions;
    const char* lastRequest;
    bool personalDataAccess;
  } cases[] = {
      {{"1.0"}, "CompanyQueryRq", false},
      {{"1.0", "1.1"}, "PreferencesQueryRq", true},
  };
  for (const auto& c : cases) {
    faults_->OverrideHost(Edition("", c.versions));
    // Session() outlives a single connect, so the flag is cleared to make its value afterwards the
    // work of this connect alone.
    Session().personalDataAccess = false;
    connection->Connect("", "X", fwOpenModeDontCare);
    EXPECT_THAT(SessionProcessor()->Requests().back(), HasSubstr(c.lastRequest)) << c.versions.back();
    EXPECT_EQ(Session().personalDataAccess, c.personalDataAccess) << c.versions.back();
  }
}

// The forced status leaves no preferences record to read. Connect must still return 0, and the
// flag keeps the false it was given beforehand.
TEST_F(StartupQueries, APreferencesResponseWithoutARecordIsSkipped) {
  faults_->ForceStatus("PreferencesQueryRq", 3250);
  Session().personalDataAccess = false;
  EXPECT_EQ(connection->Connect("", "X", fwOpenModeDontCare), 0);
  EXPECT_FALSE(Session().personalDataAccess);
}

}  // namespace
}  // namespace pellamor
