// The system's programs, run as a user runs them: through their paths, in a
// folder of their own, with what they print and the files they leave looked
// at afterwards. The product's two, the mail client's host and the contact
// sync share their manners (--help, --version, misuse), so one table of calls
// covers them all.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/BuiltPaths.h"


namespace {

using pellamor::winsys::test_support::ScopedEnvironment;
using pellamor::winsys::test_support::TemporaryFolder;

using pellamor::test_support::BuiltPath;

// Built programs are started through the shell in a temporary work folder, and their exit codes,
// both output streams and the files left behind are compared with what is expected. The fixture
// keeps its captured input and output in a second folder, so that the work folder shows only what
// a test or a program put there. Parameterised tables cover the self-descriptions, the misuses and
// the mail host's failures, and single tests cover the rest. Tests that need a company first write
// one with the sample program and then question it with the request program.
const char* SampleCompanyProgram() { return BuiltPath("FENWOLD_SAMPLE_COMPANY_PROGRAM"); }
const char* RequestProgram() { return BuiltPath("FENWOLD_REQUEST_PROGRAM"); }
const char* MailHostProgram() { return BuiltPath("PELLAMOR_MAIL_HOST_PROGRAM"); }
const char* ContactSyncProgram() { return BuiltPath("PELLAMOR_CONTACT_SYNC_PROGRAM"); }

// A complete request that depends on no record in the company, so it serves to ask whether a file
// can be opened as a company at all.
constexpr const char* kHostQuery =
    "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 2.0//EN' ><FWXML>"
    "<FWXMLMsgsRq onError=\"continueOnError\"><HostQueryRq/></FWXMLMsgsRq></FWXML>";

// Makes one shell word of any text. Within single quotes only the quote itself is special, so each
// one closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An
// empty text becomes '', which still reaches the program as an argument; the misuse table relies
// on that for an empty --company.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Reads the bytes unchanged, so line ends and escape sequences can be compared exactly. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream is a temporary, so the file is flushed and closed by
// the end of the statement, before a program started next can read it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// An exit code of -1 means that the command did not end by itself.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// What is in a folder: each entry's name with its content (a folder's is
// empty) and the time it was last written.
using Contents = std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>>;

// Goes through subfolders too and uses paths relative to the folder as keys. With the write time
// in each value, comparing two of these maps also notices a file rewritten with the same content.
Contents ContentsOf(const std::filesystem::path& folder) {
  Contents contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    contents[entry.path().lexically_relative(folder).string()] = {
        entry.is_regular_file() ? ReadFile(entry.path()) : std::string(), entry.last_write_time()};
  return contents;
}

class ToolsTest : public ::testing::Test {
protected:
  // Runs a program in the work folder, its standard input read from input.
  Outcome Run(const char* program, const std::vector<std::string>& arguments,
              const std::string& input = "") {
    // The input lies outside the work folder so that checks for an empty or unchanged folder hold.
    // Empty input gives the program an immediate end of file instead of a wait.
    WriteFile(output_.Path() / "in", input);
    // The change of folder comes first, so relative file names in the arguments belong to the work
    // folder. If it fails, the && keeps the program from running anywhere else. The program's own
    // path is also used after the change, so a relative one would be looked up in the work folder.
    const std::string command = "cd " + Quoted(Work().string()) + " && " + Quoted(program) +
                                ArgumentText(arguments) + " <" + Quoted(Output("in")) + " >" +
                                Quoted(Output("out")) + " 2>" + Quoted(Output("err"));
    return Finished(std::system(command.c_str()));
  }

  // Runs a program with a terminal for its standard input, output and error,
  // as a person at a terminal does; returns what the terminal showed.
  Outcome RunAtTerminal(const char* program, const std::vector<std::string>& arguments) {
    // Within script, /dev/tty is the pseudo-terminal that script opened, so the program's standard
    // input is a terminal even though script's own is /dev/null.
    const std::string inner = "cd " + Quoted(Work().string()) + " && " + Quoted(program) +
                              ArgumentText(arguments) + " </dev/tty";
    // The inner command passes through two shells and is therefore quoted a second time. With -q
    // script adds no messages of its own, -e hands on the program's exit code, and the typescript
    // goes to /dev/null. The program's standard error is the terminal as well, so its messages
    // arrive in out; err holds only what script itself or the outer shell reports.
    const std::string command = "script -qec " + Quoted(inner) + " /dev/null </dev/null >" +
                                Quoted(Output("out")) + " 2>" + Quoted(Output("err"));
    return Finished(std::system(command.c_str()));
  }

  const std::filesystem::path& Work() const { return work_.Path(); }

  // Writes a small sample company at name in the work folder.
  std::filesystem::path SmallCompany(const std::string& name) {
    // A failure is recorded but does not stop the test, so the path is returned even if no company
    // was written.
    EXPECT_EQ(Run(SampleCompanyProgram(), {"--customers", "3", name}).exitCode, 0);
    return Work() / name;
  }

private:
  // Each argument brings its own leading space, so the text can follow the program's name
  // directly, and no arguments add nothing.
  static std::string ArgumentText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += " " + Quoted(argument);
    return text;
  }

  std::string Output(const char* name) const { return (output_.Path() / name).string(); }

  // std::system gives a wait status, not an exit code: exit code 2 has to be taken out with
  // WEXITSTATUS, and only when WIFEXITED holds. Both files are read at once, as the next run
  // overwrites them.
  Outcome Finished(int status) const {
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(output_.Path() / "out"),
            ReadFile(output_.Path() / "err")};
  }

  // The folder must be declared before the environment members, whose initialisers ask for its
  // path; members are initialised in order of declaration.
  TemporaryFolder work_;
  TemporaryFolder output_;
  // The mail client's host keeps its store in the work folder too, and the
  // contact sync its settings.
  ScopedEnvironment mailStore_{"PELLAMOR_MAIL_STORE", (work_.Path() / "mail").string()};
  // Programs started through std::system inherit the variable. Only a path is set here, so the
  // work folder stays empty until a program makes something in it.
  ScopedEnvironment syncSettings_{"PELLAMOR_COMMON_APPDATA", (work_.Path() / "common-appdata").string()};
};

// ---- --help and --version ----

struct SelfDescription {
  const char* program;
  const char* argument;
  // Only the start of the output is compared, so a help text may go on after it.
  const char* begins;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Showing only the file name keeps the build folder out of test reports.
void PrintTo(const SelfDescription& call, std::ostream* out) {
  *out << std::filesystem::path(call.program).filename().string() << " " << call.argument;
}

// ToolsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SelfDescriptionTest : public ToolsTest, public ::testing::WithParamInterface<SelfDescription> {};

TEST_P(SelfDescriptionTest, PrintsOnStandardOutputAndTouchesNothing) {
  // The additional file name checks that --help and --version win over the other arguments and
  // that no company of that name is made.
  const Outcome outcome = Run(GetParam().program, {GetParam().argument, "company.fww"});
  EXPECT_EQ(outcome.exitCode, 0);
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(outcome.out.rfind(GetParam().begins, 0), 0u) << outcome.out;
  EXPECT_EQ(outcome.err, "");
  EXPECT_TRUE(ContentsOf(Work()).empty());
}

// The version lines are joined with PELLAMOR_VERSION at compile time, which works only while that
// macro is a string literal. Their closing line break makes sure that nothing follows the version
// on its line.
INSTANTIATE_TEST_SUITE_P(
    EveryTool, SelfDescriptionTest,
    ::testing::Values(
        SelfDescription{SampleCompanyProgram(), "--help", "usage: fenwold-sample-company [--force]"},
        SelfDescription{SampleCompanyProgram(), "--version", "fenwold-sample-company (Pellamor) " PELLAMOR_VERSION "\n"},
        SelfDescription{RequestProgram(), "--help", "usage: fenwold-request COMPANY-FILE"},
        SelfDescription{RequestProgram(), "--version", "fenwold-request (Pellamor) " PELLAMOR_VERSION "\n"},
        SelfDescription{MailHostProgram(), "--help", "usage: pellamor-mail-host [--window] MANIFEST\n\nStarts the mail"},
        SelfDescription{MailHostProgram(), "--version", "pellamor-mail-host (Pellamor) " PELLAMOR_VERSION "\n"},
        SelfDescription{ContactSyncProgram(), "--help",
                        "usage: pellamor-contact-sync [--company FILE] [--mail-store FOLDER] [--settings FOLDER] | "
                        "--help | --version\n\nSynchronises the contacts"},
        SelfDescription{ContactSyncProgram(), "--version", "pellamor-contact-sync (Pellamor) " PELLAMOR_VERSION "\n"}));

// ---- Calls that are wrong ----

struct Misuse {
  const char* program;
  std::vector<std::string> arguments;
  // A part of the error text that may stand anywhere in it, as the usage is printed along with it.
  const char* message;
};

void PrintTo(const Misuse& call, std::ostream* out) {
  *out << std::filesystem::path(call.program).filename().string();
  for (const std::string& argument : call.arguments) *out << " " << argument;
}

class MisuseTest : public ToolsTest, public ::testing::WithParamInterface<Misuse> {};

TEST_P(MisuseTest, ExitsWithTwoAndUsageAndTouchesNothing) {
  // Many of the calls name this file, so it has to exist for the comparison to show that a wrong
  // call leaves it alone.
  WriteFile(Work() / "kept.fww", "not to be touched");
  const Contents before = ContentsOf(Work());
  const Outcome outcome = Run(GetParam().program, GetParam().arguments);
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find(GetParam().message), std::string::npos) << outcome.err;
  // After a misuse the usage belongs on standard error and standard output stays empty, the
  // reverse of --help.
  EXPECT_NE(outcome.err.find("usage: "), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(ContentsOf(Work()), before);
}

// The numbers cover different ways to be wrong: no digits, text after the digits, a sign, too
// large a value, and no value at all. The seed 4294967296 is 2 to the power of 32, one more than
// 32 unsigned bits can hold. An option that follows --mail-store is not taken as its path, and an
// empty path counts as none.
INSTANTIATE_TEST_SUITE_P(
    EveryTool, MisuseTest,
    ::testing::Values(
        Misuse{SampleCompanyProgram(), {"--customers", "abc", "new.fww"}, "--customers takes a whole number"},
        Misuse{SampleCompanyProgram(), {"--customers", "12x", "new.fww"}, "--customers takes a whole number"},
        Misuse{SampleCompanyProgram(), {"--customers", "-3", "new.fww"}, "--customers takes a whole number"},
        Misuse{SampleCompanyProgram(), {"--customers", "99999999999", "new.fww"}, "--customers takes a whole number"},
        Misuse{SampleCompanyProgram(), {"new.fww", "--customers"}, "--customers takes a whole number"},
        Misuse{SampleCompanyProgram(), {"--seed", "4294967296", "new.fww"}, "--seed takes a whole number"},
        Misuse{SampleCompanyProgram(), {"--sead", "7", "new.fww"}, "unknown option --sead"},
        Misuse{SampleCompanyProgram(), {"new.fww", "kept.fww"}, "one FILE only"},
        Misuse{SampleCompanyProgram(), {}, "FILE is missing"},
        Misuse{RequestProgram(), {"-v", "kept.fww"}, "unknown option -v"},
        Misuse{RequestProgram(), {}, "COMPANY-FILE is missing"},
        Misuse{RequestProgram(), {"kept.fww", "a.xml", "b.xml"}, "too many arguments"},
        Misuse{MailHostProgram(), {"--load", "kept.fww"}, "unknown option --load"},
        Misuse{MailHostProgram(), {}, "MANIFEST is missing"},
        Misuse{MailHostProgram(), {"kept.fww", "kept.fww"}, "one MANIFEST only"},
        Misuse{ContactSyncProgram(), {"--dry-run"}, "unknown option --dry-run"},
        Misuse{ContactSyncProgram(), {"kept.fww"}, "unexpected argument kept.fww: name the company file with "
                                                   "--company FILE"},
        Misuse{ContactSyncProgram(), {"--company"}, "--company needs a path"},
        Misuse{ContactSyncProgram(), {"--company", ""}, "--company needs a path"},
        Misuse{ContactSyncProgram(), {"--mail-store", "--settings", "kept"}, "--mail-store needs a path"},
        Misuse{ContactSyncProgram(), {"--company", "kept.fww", "--settings"}, "--settings needs a path"}));

// ---- The sample company ----

TEST_F(ToolsTest, WritesANewCompanyQuietlyWhenNoTerminalWatches) {
  // Run sends both streams to files, so the program has no terminal to show its progress on.
  const Outcome outcome = Run(SampleCompanyProgram(), {"--customers", "3", "new.fww"});
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  // Exit code 0 alone would not show that the file is usable, so the other program opens it and
  // asks for the product's name.
  const Outcome answer = Run(RequestProgram(), {"new.fww"}, kHostQuery);
  EXPECT_EQ(answer.exitCode, 0) << answer.err;
  EXPECT_NE(answer.out.find("<ProductName>Fenwold Pro"), std::string::npos) << answer.out;
}

TEST_F(ToolsTest, KeepsAnExistingFileUnlessForced) {
  WriteFile(Work() / "kept.fww", "not to be touched");
  const Contents before = ContentsOf(Work());
  // The call itself is well formed, so the refusal is exit code 1 and not the 2 of a misuse.
  const Outcome refused = Run(SampleCompanyProgram(), {"--customers", "3", "kept.fww"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err, "fenwold-sample-company: kept.fww exists; --force replaces it\n");
  EXPECT_EQ(ContentsOf(Work()), before);

  EXPECT_EQ(Run(SampleCompanyProgram(), {"--force", "--customers", "3", "kept.fww"}).exitCode, 0);
  // The old content was plain text, so an answer to the query shows that a company has taken its
  // place.
  EXPECT_EQ(Run(RequestProgram(), {"kept.fww"}, kHostQuery).exitCode, 0);
}

TEST_F(ToolsTest, NamesAMissingFolderAndWritesNothing) {
  const Outcome outcome = Run(SampleCompanyProgram(), {"no-such-dir/x.fww"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, "fenwold-sample-company: cannot write no-such-dir/x.fww: the folder no-such-dir does not exist\n");
  // The missing folder must not be created on the way to the error either.
  EXPECT_TRUE(ContentsOf(Work()).empty());
}

// A folder that takes no new file (the kernel's /proc, as a read-only mount
// would) is named with the system's reason, in the words of the file asked
// for, not those of the program's own file beside it.
TEST_F(ToolsTest, NamesAFolderThatTakesNoFileInTheSystemsWords) {
  const Outcome outcome = Run(SampleCompanyProgram(), {"/proc/sample.fww"});
  EXPECT_EQ(outcome.exitCode, 1);
  // Only the part up to the colon is fixed; the reason after it comes from the system and is left
  // open.
  EXPECT_EQ(outcome.err.rfind("fenwold-sample-company: cannot write /proc/sample.fww: ", 0), 0u) << outcome.err;
  EXPECT_EQ(outcome.err.find(".partial"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("database"), std::string::npos) << outcome.err;
}

TEST_F(ToolsTest, ReplacesNoFolderEvenWhenForced) {
  // --force is given, so the refusal has to come from the path being a folder and not from its
  // merely existing.
  std::filesystem::create_directory(Work() / "folder.fww");
  const Outcome outcome = Run(SampleCompanyProgram(), {"--force", "folder.fww"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, "fenwold-sample-company: folder.fww is not a regular file\n");
  EXPECT_TRUE(std::filesystem::is_directory(Work() / "folder.fww"));
}

TEST_F(ToolsTest, ShowsWhatItDoesOnATerminalAndWipesTheLine) {
  const Outcome outcome = RunAtTerminal(SampleCompanyProgram(), {"--customers", "3", "new.fww"});
  EXPECT_EQ(outcome.exitCode, 0);
  // The carriage return puts the cursor back to the start of the line, so each new state is
  // written over the one before.
  EXPECT_EQ(outcome.out.rfind("\rfenwold-sample-company: writing 3 customers to new.fww (", 0), 0u)
      << outcome.out;
  EXPECT_NE(outcome.out.find(" of 3, "), std::string::npos) << outcome.out;
  // The last output returns to the start of the line and erases to its end with the terminal
  // sequence ESC [K, leaving no progress text behind.
  EXPECT_TRUE(outcome.out.ends_with("\r\033[K")) << outcome.out;
}

// ---- One request ----

TEST_F(ToolsTest, RefusesAMissingCompanyAndCreatesNone) {
  // A valid request is supplied, which leaves the missing company as the only thing that can fail.
  const Outcome outcome = Run(RequestProgram(), {"missing.fww"}, kHostQuery);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err.rfind("fenwold-request: ", 0), 0u) << outcome.err;
  EXPECT_NE(outcome.err.find("missing.fww"), std::string::npos) << outcome.err;
  // The message also has to name the environment variable.
  EXPECT_NE(outcome.err.find("PELLAMOR_COMPANY_FILE"), std::string::npos) << outcome.err;
  EXPECT_TRUE(ContentsOf(Work()).empty());
}

TEST_F(ToolsTest, RefusesARequestFileItCannotRead) {
  // The company must exist here, otherwise the run could fail over it before the request file is
  // looked at.
  SmallCompany("company.fww");
  const Outcome outcome = Run(RequestProgram(), {"company.fww", "missing.xml"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, "fenwold-request: cannot read missing.xml: No such file or directory\n");
}

TEST_F(ToolsTest, RefusesAFolderNamedAsTheRequestFile) {
  SmallCompany("company.fww");
  // On Linux a folder can be opened for reading and only the read itself fails, so the expected
  // reason depends on read errors being reported too.
  std::filesystem::create_directory(Work() / "requests");
  const Outcome outcome = Run(RequestProgram(), {"company.fww", "requests"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, "fenwold-request: cannot read requests: Is a directory\n");
}

TEST_F(ToolsTest, ReadsARequestFromAFileOrFromStandardInputWithoutAWord) {
  SmallCompany("company.fww");
  WriteFile(Work() / "host.xml", kHostQuery);
  // A file, a dash and no second argument must all give the same result. The three runs finish
  // while the list is being built, before the first check; each outcome holds its own copy of the
  // output, so the shared capture files may be overwritten.
  for (const Outcome& outcome : {Run(RequestProgram(), {"company.fww", "host.xml"}),
                                 Run(RequestProgram(), {"company.fww", "-"}, kHostQuery),
                                 Run(RequestProgram(), {"company.fww"}, kHostQuery)}) {
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_NE(outcome.out.find("<HostQueryRs statusCode=\"0\""), std::string::npos) << outcome.out;
  }
}

TEST_F(ToolsTest, SaysItReadsStandardInputWhenThatIsATerminal) {
  SmallCompany("company.fww");
  // The notice is looked for in out because a terminal shows both streams together. The exit code
  // is left unchecked, as only the notice matters here.
  const Outcome outcome = RunAtTerminal(RequestProgram(), {"company.fww"});
  EXPECT_NE(outcome.out.find("fenwold-request: reading the request from standard input (end it with Ctrl-D)"),
            std::string::npos)
      << outcome.out;
}

// ---- The mail client's host ----

TEST_F(ToolsTest, HostsAnAddInOverTheContactStore) {
  // LoadBehavior=2 leaves the add-in unconnected at start-up, so the host is expected to report
  // just that and still exit with 0.
  WriteFile(Work() / "addin.manifest",
            "[AddIn]\nProgID=Tandera.Connect\nFriendlyName=Fenwold Tandera for Outlook\nLoadBehavior=2\n");
  const Outcome outcome = Run(MailHostProgram(), {"addin.manifest"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "Fenwold Tandera for Outlook: not loaded at start-up\n");
  // The contact store is made even though the add-in was not loaded.
  EXPECT_TRUE(std::filesystem::is_directory(Work() / "mail" / "contacts"));
}

// A file where the contact store should be is named as a file.
TEST_F(ToolsTest, HostNamesAFileGivenAsTheContactStore) {
  // The manifest is the one that works in the test before, so the failure can come only from the
  // file at the store's path.
  WriteFile(Work() / "addin.manifest",
            "[AddIn]\nProgID=Tandera.Connect\nFriendlyName=Fenwold Tandera for Outlook\nLoadBehavior=2\n");
  // This is the path the fixture puts into PELLAMOR_MAIL_STORE, where the host expects a folder.
  WriteFile(Work() / "mail", "not a store");
  const Outcome outcome = Run(MailHostProgram(), {"addin.manifest"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err, "pellamor-mail-host: error 75: " + (Work() / "mail").string() + " is a file, not a folder\n");
  EXPECT_EQ(outcome.out, "");
}

struct HostFailure {
  const char* manifest;  // nothing: no manifest file at all
  // The start of the expected error text, which also serves as the name of the case in test
  // reports.
  const char* begins;
};

void PrintTo(const HostFailure& failure, std::ostream* out) { *out << failure.begins; }

class HostFailureTest : public ToolsTest, public ::testing::WithParamInterface<HostFailure> {};

// A manifest that cannot start leaves the contact store as it was: not made.
TEST_P(HostFailureTest, ExitsWithOneAndTheErrorAndMakesNoStore) {
  // A null manifest writes no file, but the host is still given its name, which leads to the case
  // of error 53.
  if (GetParam().manifest != nullptr) WriteFile(Work() / "addin.manifest", GetParam().manifest);
  const Outcome outcome = Run(MailHostProgram(), {"addin.manifest"});
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.err.rfind(GetParam().begins, 0), 0u) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  // The store would be made at this path, so its absence shows that the failure came before the
  // store was touched.
  EXPECT_FALSE(std::filesystem::exists(Work() / "mail"));
}

// A LoadBehavior that is no whole number gets the same message as a missing one. The last two
// cases differ only in the Module line, yet the error changes from 429 to 53: a module that cannot
// be found is reported ahead of the unknown ProgID.
INSTANTIATE_TEST_SUITE_P(
    MailHost, HostFailureTest,
    ::testing::Values(HostFailure{nullptr, "pellamor-mail-host: error 53: "},
                      HostFailure{"[AddIn]\nFriendlyName=nameless\nLoadBehavior=3\n",
                                  "pellamor-mail-host: error 5: Invalid procedure call or argument: "
                                  "addin.manifest names no add-in: its [AddIn] section needs ProgID=<the add-in's class>"},
                      HostFailure{"[AddIn]\nProgID=Tandera.Connect\n",
                                  "pellamor-mail-host: error 5: Invalid procedure call or argument: addin.manifest "
                                  "says not when to load the add-in: its [AddIn] section needs LoadBehavior=<a whole "
                                  "number> (3 connects it at start-up, 2 leaves it unconnected)\n"},
                      HostFailure{"[AddIn]\nProgID=Tandera.Connect\nLoadBehavior=at start-up\n",
                                  "pellamor-mail-host: error 5: Invalid procedure call or argument: addin.manifest "
                                  "says not when to load the add-in"},
                      HostFailure{"[AddIn]\nProgID=No.Such.AddIn\nLoadBehavior=3\n",
                                  "pellamor-mail-host: error 429: ActiveX component can't create object: no class "
                                  "answers to the ProgID No.Such.AddIn\n"},
                      HostFailure{"[AddIn]\nProgID=No.Such.AddIn\nLoadBehavior=3\nModule=missing.so\n",
                                  "pellamor-mail-host: error 53: "}));

}  // namespace
