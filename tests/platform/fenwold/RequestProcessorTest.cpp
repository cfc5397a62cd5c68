/*
 * Exercises the request processor against real company files in a temporary folder, both by name
 * through Invoke and directly through its C++ interface. A client's calls go in a fixed order:
 * OpenConnection, then BeginSession, which hands back a ticket that ProcessRequest and the other
 * session calls take, then EndSession and CloseConnection. The tests cover that path, the errors
 * raised when a step is missing or refused, how the company file is chosen, and sessions that
 * share one file. Environment variables, an ini file and the settings reached through Faults()
 * stand for the product's surroundings, so each is set just before the call that should notice it.
 */
#include "platform/fenwold/RequestProcessor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"
#include "platform/fenwold/CompanyFile.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using automation::Invoke;
using automation::Variant;
using automation::VariantArray;
namespace errors = processor_errors;

// A request that needs nothing in the company file, used where a test cares just whether the
// session works. Request() has to wrap it before it is sent.
constexpr const char* kHostQuery = "<HostQueryRq></HostQueryRq>";

class RequestProcessorTest : public ::testing::Test {
protected:
  // Builds the path without touching the disk, which the tests of missing files depend on.
  std::filesystem::path FilePath(const char* name) const { return folder_.Path() / name; }
  // The path of a new, empty company file.
  std::filesystem::path CompanyAt(const char* name) const {
    // Tests call this again for a name they already made, at times with a session open on that
    // file, so CreateCompanyFile has to accept a file that exists.
    CreateCompanyFile(FilePath(name));
    return FilePath(name);
  }

  // Members are destroyed in reverse order, so the processor goes before the folder that holds its
  // files. Keep the folder first.
  TemporaryFolder folder_;
  ScopedFaults faults_;
  automation::Ref<RequestProcessor> processor_ = automation::New<RequestProcessor>();
};

TEST_F(RequestProcessorTest, IsRegisteredUnderTheProductsProgIdsInAnyLetterCase) {
  // The class has to be registered before CreateObject can look up its ids.
  RegisterRequestProcessor();
  for (const char* progId : {"FWXMLRP.RequestProcessor", "fwxmlrp2.requestprocessor",
                             "PELLAMORRQP.REQUESTPROCESSOR"}) {
    // CreateObject gives back a plain Object, so the cast is what proves that the id led to this
    // class; for an object of another class it would come out empty.
    const automation::Ref<automation::Object> created = automation::CreateObject(progId);
    EXPECT_TRUE(created.As<RequestProcessor>()) << progId;
  }
}

TEST_F(RequestProcessorTest, AnswersALateBoundClientFromConnectionToClose) {
  // Held as the base Object, so that each call below is found by its name and passes its arguments
  // as Variants.
  automation::Ref<automation::Object> processor = processor_;
  Invoke(processor, "OpenConnection", {Variant(""), Variant("Late binder")});
  const std::string path = CompanyAt("Late.fww").string();
  const std::string ticket = Invoke(processor, "BeginSession", {Variant(path), Variant(1)}).ToString();

  EXPECT_EQ(Invoke(processor, "GetCurrentCompanyFileName", {Variant(ticket)}).ToString(), path);
  const Variant versions = Invoke(processor, "FWXMLVersionsForSession", {Variant(ticket)});
  ASSERT_TRUE(versions.IsArray());
  // UBound is the last index and not a count, so the newest version, 4.0, sits at index 5.
  EXPECT_EQ(versions.AsArray().UBound(), 5);
  EXPECT_EQ(versions.AsArray()(5).ToString(), "4.0");
  const std::string response =
      Invoke(processor, "ProcessRequest", {Variant(ticket), Variant(Request(kHostQuery))}).ToString();
  EXPECT_EQ(Find(response, "//FWFileMode"), "MultiUser");
  EXPECT_EQ(Invoke(processor, "MajorVersion").ToLong(), 13);
  EXPECT_EQ(Invoke(processor, "MinorVersion").ToLong(), 0);

  Invoke(processor, "EndSession", {Variant(ticket)});
  Invoke(processor, "CloseConnection");
  // With the session ended and the connection closed, a call that takes a ticket reports the
  // ticket and not the connection. BeginSession, which takes none, reports NotConnected in the
  // same state.
  EXPECT_EQ(ErrorNumberOf([&] { Invoke(processor, "GetCurrentCompanyFileName", {Variant(ticket)}); }),
            errors::InvalidTicket);
}

TEST_F(RequestProcessorTest, OpenConnectionTakesTwoOrThreeArguments) {
  automation::Ref<automation::Object> processor = processor_;
  // ErrorNumberOf gives 0 when nothing is raised. The connection is not closed before the next
  // call, so this also shows that opening an open connection is no error.
  EXPECT_EQ(ErrorNumberOf([&] { Invoke(processor, "OpenConnection", {Variant(""), Variant("A")}); }), 0);
  EXPECT_EQ(ErrorNumberOf([&] {
              Invoke(processor, "OpenConnection",
                     {Variant(""), Variant("A"), Variant("{7B1A8F3C-2D4E-4C1B-9A6F-0E5D3C2B1A09}")});
            }),
            0);
  // A fourth argument fails on the count, whatever its value.
  EXPECT_EQ(ErrorNumberOf([&] {
              Invoke(processor, "OpenConnection", {Variant(""), Variant("A"), Variant("g"), Variant(1)});
            }),
            automation::errors::WrongArgumentCount);
}

TEST_F(RequestProcessorTest, EarlyBoundInterfaceOpensBeginsSendsEndsAndCloses) {
  // Going through the interface type checks that these methods can be reached without the concrete
  // class.
  RequestProcessorInterface& early = *processor_;
  early.OpenConnection("", "Early binder");
  const std::string ticket = early.BeginSession(CompanyAt("Early.fww").string(), 2);
  EXPECT_EQ(Find(early.ProcessRequest(ticket, Request(kHostQuery)), "//MajorVersion"), "13");
  EXPECT_EQ(early.GetCurrentCompanyFileName(ticket), CompanyAt("Early.fww").string());
  EXPECT_EQ(early.InterfaceVersion(), 3);
  // The processor already exists and is connected here, so the new value shows that
  // InterfaceVersion looks the setting up at each call and keeps no copy.
  Faults().SetInterfaceVersion(2);
  EXPECT_EQ(early.InterfaceVersion(), 2);
  early.EndSession(ticket);
  early.CloseConnection();
  EXPECT_THAT([&] { early.BeginSession(CompanyAt("Early.fww").string(), 2); },
              RaisesError(errors::NotConnected));
}

TEST_F(RequestProcessorTest, RefusesSessionsWithoutAConnectionOrWithABadOpenMode) {
  // CompanyAt makes a good file first, so the missing connection is what fails.
  EXPECT_THAT([&] { processor_->BeginSession(CompanyAt("A.fww").string(), 0); },
              RaisesError(errors::NotConnected));
  processor_->OpenConnection("", "Tests");
  // Connected and with a good file, the open mode 3 is the one thing wrong; the other tests open
  // sessions with 1 and 2.
  EXPECT_THAT([&] { processor_->BeginSession(CompanyAt("A.fww").string(), 3); },
              RaisesError(errors::SessionRefused));
}

TEST_F(RequestProcessorTest, RefusedConnectionsAndSessionsRaiseUntilCleared) {
  Faults().RefuseConnections("the product is busy");
  EXPECT_THAT([&] { processor_->OpenConnection("", "Tests"); }, RaisesError(errors::ConnectionRefused));
  Faults().Clear();
  processor_->OpenConnection("", "Tests");
  Faults().RefuseSessions("the file is locked");
  EXPECT_THAT([&] { processor_->BeginSession(CompanyAt("A.fww").string(), 2); },
              RaisesError(errors::SessionRefused));
  // A refused session leaves the connection open: once the fault is cleared, BeginSession works
  // with no second OpenConnection.
  Faults().Clear();
  EXPECT_FALSE(processor_->BeginSession(CompanyAt("A.fww").string(), 2).empty());
}

TEST_F(RequestProcessorTest, BeginSessionWithoutAPathOpensTheFileTheProductHasOpen) {
  processor_->OpenConnection("", "Tests");
  // Maps the product's drive letters into the temporary folder: C:\Books becomes the folder
  // c/Books below it.
  ScopedEnvironment drives("PELLAMOR_DRIVE_ROOT", folder_.Path().string());
  {
    // An empty optional takes the variable out of the environment for this block, so a value set
    // on the developer's machine cannot decide the outcome. With no ini file written yet, nothing
    // names a company.
    ScopedEnvironment chosen(kCompanyFileVariable, std::nullopt);
    EXPECT_THAT([&] { processor_->BeginSession("", 2); }, RaisesError(errors::NoCompanyFileOpen));

    std::filesystem::create_directories(ProductIniFile().parent_path());
    std::filesystem::create_directories(folder_.Path() / "c" / "Books");
    std::ofstream(ProductIniFile()) << "[PREFS]\r\nDataFile=C:\\Books\\Ini Company.fww\r\n";
    CreateCompanyFile(folder_.Path() / "c" / "Books" / "Ini Company.fww");
    const std::string ticket = processor_->BeginSession("", 2);
    // The name comes back as the ini file spells it, with its drive letter, though the file opened
    // is the mapped one under c/Books.
    EXPECT_EQ(processor_->GetCurrentCompanyFileName(ticket), "C:\\Books\\Ini Company.fww");
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "c" / "Books" / "Ini Company.fww"));
  }
  // The ini file still names the other company, so this session shows that the variable wins over
  // it. The earlier session was not ended, and each ticket keeps to its own file.
  ScopedEnvironment chosen(kCompanyFileVariable, CompanyAt("Chosen.fww").string());
  const std::string ticket = processor_->BeginSession("", 2);
  EXPECT_EQ(processor_->GetCurrentCompanyFileName(ticket), CompanyAt("Chosen.fww").string());
  EXPECT_EQ(Find(processor_->ProcessRequest(ticket, Request("<CompanyQueryRq></CompanyQueryRq>")),
                 "//CompanyName"),
            "Chosen");
}

TEST_F(RequestProcessorTest, AMissingOrEmptyFileIsNoCompanyAndStaysAsItWas) {
  processor_->OpenConnection("", "Tests");
  // Opening the stream is enough to leave a file of zero bytes.
  std::ofstream(FilePath("Empty.fww")).flush();
  for (const char* name : {"Mistyped.fww", "Empty.fww"}) {
    const bool existed = std::filesystem::exists(FilePath(name));
    EXPECT_THAT([&] { processor_->BeginSession(FilePath(name).string(), 2); }, RaisesError(errors::SessionRefused))
        << name;
    // Opening a database can create a file that is missing. A mistyped path must not leave a new
    // company behind, so Mistyped.fww has to be absent still and Empty.fww present.
    EXPECT_EQ(std::filesystem::exists(FilePath(name)), existed) << name;
  }
  EXPECT_EQ(std::filesystem::file_size(FilePath("Empty.fww")), 0u);
  // The same empty file becomes a company once CreateCompanyFile has filled it, so it was the
  // content that was refused and not the path.
  CreateCompanyFile(FilePath("Empty.fww"));
  EXPECT_FALSE(processor_->BeginSession(FilePath("Empty.fww").string(), 2).empty());
}

// A company file that is not there is named with what chose it, so that a
// user knows what to change; a folder is said to be one.
TEST_F(RequestProcessorTest, AMissingCompanyFileIsNamedWithWhatChoseIt) {
  processor_->OpenConnection("", "Tests");
  ScopedEnvironment drives("PELLAMOR_DRIVE_ROOT", folder_.Path().string());
  std::filesystem::create_directories(ProductIniFile().parent_path());
  const std::string gone = FilePath("Gone.fww").string();
  const std::string folder = FilePath("Books.fww").string();
  std::filesystem::create_directories(folder);
  // Where C:\Books\Gone.fww lands under the drive root. The message for the ini file gives both
  // spellings, the one chosen and the one looked for.
  const std::string goneFromIni = (folder_.Path() / "c" / "Books" / "Gone.fww").string();
  const std::string cannotOpen = "Fenwold could not open the company file ";
  const struct {
    const char* what;
    std::string companyPath;             // as BeginSession is given it
    std::optional<std::string> chosen;   // PELLAMOR_COMPANY_FILE
    std::optional<std::string> dataFile;  // in the product's ini file
    int32_t number;
    std::string description;
  } cases[] = {
      {"a file the program names", gone, std::nullopt, std::nullopt, errors::SessionRefused,
       cannotOpen + gone + ": there is no company file at " + gone +
           ". The program named this file; a session that names none opens the file PELLAMOR_COMPANY_FILE "
           "chooses."},
      {"a folder the program names", folder, std::nullopt, std::nullopt, errors::SessionRefused,
       cannotOpen + folder + ": there is no company file at " + folder +
           ": it is a folder. The program named this file; a session that names none opens the file "
           "PELLAMOR_COMPANY_FILE chooses."},
      {"a file the variable chooses", "", gone, std::nullopt, errors::SessionRefused,
       cannotOpen + gone + ": there is no company file at " + gone +
           ". PELLAMOR_COMPANY_FILE chooses this file: set it to a company file, which fenwold-sample-company "
           "makes."},
      {"a file the ini file chooses", "", std::nullopt, "C:\\Books\\Gone.fww", errors::SessionRefused,
       cannotOpen + "C:\\Books\\Gone.fww: there is no company file at " + goneFromIni + ". The DataFile value of " +
           ProductIniFile().string() + " chooses this file: set PELLAMOR_COMPANY_FILE to choose another."},
      {"no file at all", "", std::nullopt, std::nullopt, errors::NoCompanyFileOpen,
       "Fenwold has no company file open: set PELLAMOR_COMPANY_FILE to a company file, or name one in "
       "BeginSession."},
  };
  for (const auto& c : cases) {
    ScopedEnvironment chosen(kCompanyFileVariable, c.chosen);
    // Rewritten for each case, so no value carries over. Without a data file the line reads
    // "DataFile=" with nothing after it, which has to count as no company named.
    std::ofstream(ProductIniFile()) << "[PREFS]\r\nDataFile=" << c.dataFile.value_or("") << "\r\n";
    EXPECT_THAT([&] { processor_->BeginSession(c.companyPath, 2); }, RaisesError(c.number, "Fenwold", c.description))
        << c.what;
  }
}

TEST_F(RequestProcessorTest, AFileThatIsNotACompanyFileRefusesTheSession) {
  processor_->OpenConnection("", "Tests");
  std::ofstream(FilePath("Letter.fww")) << "Dear customer, this is not a database.";
  EXPECT_THAT([&] { processor_->BeginSession(FilePath("Letter.fww").string(), 2); },
              RaisesError(errors::SessionRefused));
  // Here the folder is missing as well as the file, and the error is the same as for a file with
  // the wrong content.
  EXPECT_THAT([&] { processor_->BeginSession((FilePath("missing") / "x.fww").string(), 2); },
              RaisesError(errors::SessionRefused));
}

TEST_F(RequestProcessorTest, SessionsOnOneFileSeeEachOthersChanges) {
  processor_->OpenConnection("", "Tests");
  const std::string path = CompanyAt("Shared.fww").string();
  const std::string first = processor_->BeginSession(path, 1);
  const std::string second = processor_->BeginSession(path, 1);
  // Stops the test if the tickets are equal, because ending the first would then end the second
  // and the checks below would mean nothing.
  ASSERT_NE(first, second);

  processor_->ProcessRequest(
      first, Request("<CustomerAddRq><CustomerAdd><Name>Shared</Name></CustomerAdd></CustomerAddRq>"));
  const std::string seen = processor_->ProcessRequest(
      second, Request("<CustomerQueryRq><FullName>Shared</FullName></CustomerQueryRq>"));
  EXPECT_EQ(Find(seen, "//CustomerRet/Name"), "Shared");

  processor_->EndSession(first);
  EXPECT_THAT([&] { processor_->ProcessRequest(first, Request(kHostQuery)); },
              RaisesError(errors::InvalidTicket));
  // Ending one session leaves the other on the same file working.
  EXPECT_EQ(Find(processor_->ProcessRequest(second, Request(kHostQuery)), "//@statusCode"), "0");
}

TEST_F(RequestProcessorTest, SessionsOnTwoThreadsWriteOneFileWithoutLosingAChange) {
  // Made before the threads start, so neither of them has to create it. They borrow this string by
  // reference, which holds because both are joined before it goes.
  const std::string path = CompanyAt("Busy.fww").string();
  constexpr int kPerThread = 25;
  const auto addCustomers = [&](const std::string& prefix) {
    // Each thread has its own processor, connection and ticket, so the company file is what they
    // share. An error raised in here would leave the thread uncaught and end the whole test
    // program.
    auto processor = automation::New<RequestProcessor>();
    processor->OpenConnection("", prefix);
    const std::string ticket = processor->BeginSession(path, 1);
    for (int i = 0; i < kPerThread; ++i)
      processor->ProcessRequest(ticket, Request("<CustomerAddRq><CustomerAdd><Name>" + prefix +
                                                std::to_string(i) + "</Name></CustomerAdd></CustomerAddRq>"));
  };
  std::thread first(addCustomers, "North ");
  std::thread second(addCustomers, "South ");
  first.join();
  second.join();

  processor_->OpenConnection("", "Tests");
  const std::string ticket = processor_->BeginSession(path, 1);
  const std::string all = processor_->ProcessRequest(ticket, Request("<CustomerQueryRq></CustomerQueryRq>"));
  // The answers to the adds are not looked at in the threads, so a lost or refused add shows up
  // here as fewer than 50 customers.
  EXPECT_EQ(Count(all, "//CustomerRet"), 2 * kPerThread);
  const std::vector<std::string> names = Names(Answers(all));
  // A set drops repeats, so equal sizes mean that no name, from "North 0" to "South 24", was
  // stored twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST_F(RequestProcessorTest, ConfiguredHostShowsInVersionsAndProperties) {
  HostSettings host;
  host.majorVersion = 9;
  host.minorVersion = 2;
  host.fwxmlVersions = {"1.0", "2.0"};
  host.edition = "CA";
  Faults().OverrideHost(host);
  processor_->OpenConnection("", "Tests");
  const std::string ticket = processor_->BeginSession(CompanyAt("A.fww").string(), 2);
  const automation::BoundedArray<std::string> versions = processor_->FWXMLVersionsForSession(ticket);
  // The edition goes in front of each version: "CA" and "1.0" give "CA1.0".
  EXPECT_EQ(versions.Elements(), (std::vector<std::string>{"CA1.0", "CA2.0"}));
  EXPECT_EQ(processor_->MajorVersion(), 9);
  EXPECT_EQ(processor_->MinorVersion(), 2);
}

TEST_F(RequestProcessorTest, HostSettingsLiveInTheCompanyFile) {
  const std::filesystem::path path = CompanyAt("Host.fww");
  HostSettings host;
  host.productName = "Fenwold Premier 2006";
  host.fwxmlVersions = {"2.0", "3.0"};
  // Written through a temporary that is gone by the end of the statement, before the session opens
  // the file. No fault is set in this test, so what the session answers has to come from the file.
  CompanyFile(path).SetHost(host);
  processor_->OpenConnection("", "Tests");
  const std::string ticket = processor_->BeginSession(path.string(), 2);
  EXPECT_EQ(processor_->FWXMLVersionsForSession(ticket).Elements(),
            (std::vector<std::string>{"2.0", "3.0"}));
  EXPECT_EQ(Find(processor_->ProcessRequest(ticket, Request(kHostQuery)), "//ProductName"),
            "Fenwold Premier 2006");
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
