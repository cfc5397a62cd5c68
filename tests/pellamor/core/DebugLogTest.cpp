// The request debug log: its header, the entries around every send with the
// declarations left out and the secrets masked, the closing line, and what
// happens when the log cannot be written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pellamor/core/DebugLog.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/system/TextFile.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;
using test_support::StatusElement;
using ::pellamor::test_support::ErrorNumberOf;

const DebugLogHeader kHeader{"C:\\A&B\\x.fww", "2.0", "Fenwold Pro", "10", "0", "2.1.0"};
// The ampersand of the path is written as a plus sign, and MinorVersion alone has spaces around
// its equals sign. The tests compare whole files, so this spacing must match exactly.
constexpr const char* kHeaderLine =
    "<PellamorLog CompanyPath=\"C:\\A+B\\x.fww\" fwXMLVersion=\"2.0\" ProductName=\"Fenwold Pro\" "
    "MajorVersion=\"10\" MinorVersion = \"0\" PellamorVersion=\"2.1.0\">\r\n";

// The base class copies the session before these members are built, and the processor is put into
// the session by its own initializer. TearDown therefore takes the processor, the ticket and any
// log path out of the session again before the members are destroyed.
class DebugLog : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("2.0", "2"); }

  std::string PathOf(const std::string& name) const { return (folder.Path() / name).string(); }

  // One query whose request holds `value` in a FullName element.
  void Send(const std::string& value, const std::string& response) {
    // The answer has to be queued before the send, because the processor throws when its script is
    // empty. The script runs first in, first out, so a failure queued by a test beforehand is met
    // before this answer.
    processor->Answer(response);
    builder->NewClear();
    builder->OpenAggregate("EmployeeQueryRq", "requestID", "1");
    builder->CreateElement("FullName", value);
    builder->EndAggregate();
    builder->NewSendRequest();
  }

  winsys::test_support::TemporaryFolder folder;
  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession("ticket-secret-7");
  Ref<xmlBldr> builder = New<xmlBldr>();
};

TEST_F(DebugLog, WithoutAPathNothingIsWritten) {
  Send("Ann", ResponseOf(StatusElement("EmployeeQueryRs", "0", "Status OK")));
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(DebugLog, ALogFromHeaderToClosingLine) {
  const std::string log = PathOf("debug.log");
  // The old text must be gone afterwards: starting a log replaces the file.
  winsys::WriteTextFile(log, "an earlier session's log");
  SetDebugLogPath(log, kHeader);
  // The value is escaped on its way into the request, so its SSN tags are no longer markup and the
  // digits between them stay. The ticket is masked wherever its text occurs, even inside a name.
  Send("Ann <SSN>123-45-6789</SSN> ticket-secret-7",
       "<?xml version=\"1.0\" ?>\r\n<FWXML>\r\n<FWXMLMsgsRs>\r\n<EmployeeQueryRs requestID=\"1\" statusCode=\"0\" "
       "statusSeverity=\"Info\" statusMessage=\"Status OK\"><EmployeeRet><SSN>123-45-6789</SSN><SSN></SSN>"
       "<CreditCardNumber>4111111111111111</CreditCardNumber></EmployeeRet></EmployeeQueryRs>\r\n"
       "</FWXMLMsgsRs>\r\n</FWXML>\r\n");
  // Clearing the path is what writes the closing line, so it must come before the file is read.
  SetDebugLogPath("", {});

  // The declaration is cut from the response but the line break after it stays, hence the empty
  // line after RETURNS. The response's own final line break plus the one the log adds give the
  // other. An empty SSN stays empty rather than gaining a mask.
  EXPECT_EQ(winsys::ReadTextFile(log),
            std::string(kHeaderLine) +
                "<OUTGOING>\r\n"
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><FWXML><FWXMLMsgsRq onError = \"continueOnError\">"
                "<EmployeeQueryRq requestID = \"1\"><FullName>Ann &lt;SSN&gt;123-45-6789&lt;/SSN&gt; ********"
                "</FullName></EmployeeQueryRq></FWXMLMsgsRq></FWXML>\r\n"
                "</OUTGOING>\r\n"
                "<RETURNS>\r\n"
                "\r\n<FWXML>\r\n<FWXMLMsgsRs>\r\n<EmployeeQueryRs requestID=\"1\" statusCode=\"0\" "
                "statusSeverity=\"Info\" statusMessage=\"Status OK\"><EmployeeRet><SSN>********</SSN><SSN></SSN>"
                "<CreditCardNumber>********</CreditCardNumber></EmployeeRet></EmployeeQueryRs>\r\n"
                "</FWXMLMsgsRs>\r\n</FWXML>\r\n\r\n"
                "</RETURNS>\r\n"
                "</PellamorLog>\r\n");
  EXPECT_EQ(Session().debugLogPath, "");
}

TEST_F(DebugLog, OnlyTheProductsOwnDoctypesAreLeftOut) {
  const struct {
    const char* versionText;
    const char* number;
    const char* logged;
  } cases[] = {
      {"1.0", "1", "<FWXML>"},
      {"5.0", "5", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><FWXML>"},
      {"CA3.0", "3", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC "
                     "'-//BRENNICK//DTD FWXML ZEZ CA3.0//EN' ><FWXML>"},
  };
  for (const auto& c : cases) {
    const std::string log = PathOf(std::string(c.versionText) + ".log");
    // The version has to be set before Send, since the request's opening text depends on it.
    SetVersion(c.versionText, c.number);
    SetDebugLogPath(log, kHeader);
    Send("Ann", ResponseOf(StatusElement("EmployeeQueryRs", "0", "Status OK")));
    EXPECT_THAT(winsys::ReadTextFile(log), testing::HasSubstr(std::string("<OUTGOING>\r\n") + c.logged))
        << c.versionText;
    // Ends this log, so the next case starts one of its own instead of counting as a switch from
    // an open log.
    SetDebugLogPath("", {});
  }
}

TEST_F(DebugLog, AnotherPathGetsTheEntriesWithoutAHeader) {
  const std::string first = PathOf("first.log");
  const std::string second = PathOf("second.log");
  winsys::WriteTextFile(second, "kept\r\n");
  SetDebugLogPath(first, kHeader);
  // Switching closes the first log with its closing line. The second file is appended to, so its
  // earlier text stays and no header is written.
  SetDebugLogPath(second, kHeader);
  LogDebug("<OUTGOING>");
  EndDebugLog();
  EXPECT_EQ(winsys::ReadTextFile(first), std::string(kHeaderLine) + "</PellamorLog>\r\n");
  EXPECT_EQ(winsys::ReadTextFile(second), "kept\r\n<OUTGOING>\r\n</PellamorLog>\r\n");
}

TEST_F(DebugLog, ASendThatFailsLeavesTheOutgoingBlockAlone) {
  const std::string log = PathOf("failed.log");
  SetDebugLogPath(log, kHeader);
  // Queued ahead of the answer that Send adds, so the send meets this failure and the empty answer
  // is never used.
  processor->Fail(automation::ComError(-2147220472, "RequestProcessor", "The connection is closed"));
  EXPECT_NE(ErrorNumberOf([&] { Send("Ann", ""); }), 0);
  EXPECT_THAT(winsys::ReadTextFile(log), testing::EndsWith("</OUTGOING>\r\n"));
}

TEST_F(DebugLog, ALogThatCannotBeWrittenNeverFailsARequest) {
  // Choosing a path in a folder that does not exist does raise an error, and the session keeps its
  // empty path. Only writing during a request is silent.
  EXPECT_EQ(ErrorNumberOf([&] { SetDebugLogPath(PathOf("no/such/folder/x.log"), kHeader); }),
            automation::errors::PathNotFound);
  EXPECT_EQ(Session().debugLogPath, "");

  // Set directly in the session, which bypasses the check made by SetDebugLogPath. The status 3231
  // read from the response then shows that the request ran to its end although its entries could
  // not be written.
  Session().debugLogPath = folder.Path().string();  // a folder, not a file
  Send("Ann", ResponseOf(StatusElement("EmployeeQueryRs", "3231", "Not found")));
  EXPECT_EQ(builder->ErrNumber(), 3231);
}

struct SecretCase {
  const char* raw;     // an entry as the request or response holds it
  const char* logged;  // as it reaches the file
};

TEST_F(DebugLog, SecretsAreMaskedHoweverTheirTagsAreSpelt) {
  const std::string log = PathOf("masked.log");
  SetDebugLogPath(log, kHeader);
  // An unclosed tag is masked to the end of the entry. A self-closing tag has nothing to mask, and
  // SSNote is kept because its name merely begins like SSN. Two secrets in one entry are masked
  // separately, leaving the text around them.
  const SecretCase cases[] = {
      {"<CreditCardNumber >4111111111111111</CreditCardNumber>", "<CreditCardNumber >********</CreditCardNumber>"},
      {"<ssn>123-45-6789</ssn>", "<ssn>********</ssn>"},
      {"<SSN id=\"1\">123-45-6789</SSN >", "<SSN id=\"1\">********</SSN >"},
      {"<creditcardnumber>4111111111111111", "<creditcardnumber>********"},
      {"<SSN/><SSNote>kept</SSNote>", "<SSN/><SSNote>kept</SSNote>"},
      {"<Card><CreditCardNumber>4111111111111111</CreditCardNumber><SSN>123-45-6789</SSN><Name>A</Name></Card>",
       "<Card><CreditCardNumber>********</CreditCardNumber><SSN>********</SSN><Name>A</Name></Card>"},
  };
  for (const SecretCase& c : cases) LogDebug(c.raw);
  std::string expected = kHeaderLine;
  for (const SecretCase& c : cases) expected.append(c.logged).append("\r\n");
  EXPECT_EQ(winsys::ReadTextFile(log), expected);
}

// Covers both ways a log file comes into being: started with a header, and reached by a switch
// from another log.
TEST_F(DebugLog, OnlyItsOwnerMayReadTheLog) {
  const std::string started = PathOf("started.log");
  const std::string switched = PathOf("switched.log");
  SetDebugLogPath(started, kHeader);
  SetDebugLogPath(switched, kHeader);
  LogDebug("<OUTGOING>");
  for (const std::string& log : {started, switched})
    EXPECT_EQ(std::filesystem::status(log).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << log;
}

TEST_F(DebugLog, AClosingLineThatCannotBeWrittenIsRaisedAndTheSwitchStands) {
  Session().debugLogPath = folder.Path().string();  // a folder, not a file
  const std::string next = PathOf("next.log");
  // The error comes from the old path, where the closing line cannot go. The new path is in force
  // all the same, so a caller that sees this error has still switched logs.
  EXPECT_EQ(ErrorNumberOf([&] { SetDebugLogPath(next, kHeader); }), automation::errors::PathFileAccessError);
  EXPECT_EQ(Session().debugLogPath, next);
}

}  // namespace
}  // namespace pellamor
