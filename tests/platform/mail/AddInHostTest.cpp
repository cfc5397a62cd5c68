#include "platform/mail/AddInHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/automation/ClassRegistry.h"
#include "platform/xml/Utf8.h"
#include "platform/system/TextFile.h"
#include "tests/platform/mail/MailTestSupport.h"
#include "tests/support/BuiltPaths.h"
#include "tests/support/ComErrors.h"

namespace pellamor::mail {
namespace {

using automation::Ref;
using test_support::MailFixture;
using test_support::StoreKind;
using ::pellamor::test_support::RaisesError;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Property;
using ::testing::Throws;

// What the add-ins that the host made were told, in order.
std::vector<std::string> calls;

class RecordingAddIn : public automation::Object, public IDTExtensibility2 {
public:
  void OnConnection(const Ref<automation::Object>& application, int32_t connectMode,
                    const Ref<automation::Object>& addInInst, automation::VariantArray& /*custom*/) override {
    const auto app = application.As<Application>();
    const auto addIn = addInInst.As<COMAddIn>();
    calls.push_back("OnConnection " + std::to_string(connectMode) + " " + (app ? app->Version() : "no application") +
                    " " + (addIn ? addIn->ProgId() : "no add-in"));
  }
  void OnDisconnection(int32_t removeMode, automation::VariantArray& /*custom*/) override {
    calls.push_back("OnDisconnection " + std::to_string(removeMode));
  }
  void OnAddInsUpdate(automation::VariantArray& /*custom*/) override { calls.push_back("OnAddInsUpdate"); }
  void OnStartupComplete(automation::VariantArray& /*custom*/) override { calls.push_back("OnStartupComplete"); }
  void OnBeginShutdown(automation::VariantArray& /*custom*/) override { calls.push_back("OnBeginShutdown"); }
};

class NotAnAddIn : public automation::Object {};

class AddInHostTest : public ::testing::Test {
protected:
  AddInHostTest() {
    calls.clear();
    automation::RegisterClass("Test.RecordingAddIn", &automation::Create<RecordingAddIn>);
    automation::RegisterClass("Test.NotAnAddIn", &automation::Create<NotAnAddIn>);
  }
  ~AddInHostTest() override {
    automation::UnregisterClass("Test.RecordingAddIn");
    automation::UnregisterClass("Test.NotAnAddIn");
  }

  AddInManifest Manifest(const std::string& body) {
    const auto file = temp.Path() / "addin.manifest";
    winsys::WriteTextFile(file, body);
    return ReadAddInManifest(file);
  }

  MailFixture mail{StoreKind::Memory};
  winsys::test_support::TemporaryFolder temp;
};

TEST_F(AddInHostTest, ReadsTheRegistrationFromItsManifest) {
  const AddInManifest manifest =
      Manifest("[AddIn]\nProgID=Tandera.Connect\nFriendlyName=Fenwold Tandera for Outlook\nLoadBehavior=3\n");
  EXPECT_EQ(manifest.progId, "Tandera.Connect");
  EXPECT_EQ(manifest.friendlyName, "Fenwold Tandera for Outlook");
  EXPECT_EQ(manifest.loadBehavior, 3);
  EXPECT_TRUE(manifest.module.empty());
  EXPECT_THAT([&] { Manifest("[AddIn]\nFriendlyName=nameless\n"); }, RaisesError(5));
  EXPECT_THAT([&] { ReadAddInManifest(temp.Path() / "missing"); },
              RaisesError(53, "", "File not found: cannot read " + (temp.Path() / "missing").string() +
                                      ": No such file or directory"));
}

// A module named relative to the manifest lies beside it; one named by an
// absolute path stays where it is named.
TEST_F(AddInHostTest, AModuleNamedRelativeToTheManifestLiesBesideIt) {
  const struct {
    const char* named;
    std::filesystem::path read;
  } cases[] = {
      {"libaddin.so", temp.Path() / "libaddin.so"},
      {"addins/libaddin.so", temp.Path() / "addins/libaddin.so"},
      {"/opt/addins/libaddin.so", "/opt/addins/libaddin.so"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        Manifest(std::string("[AddIn]\nProgID=Test.RecordingAddIn\nLoadBehavior=2\nModule=") + c.named + "\n").module,
        c.read)
        << c.named;
}

TEST_F(AddInHostTest, MakesTheStartUpAndShutdownCallsInOrder) {
  {
    AddInHost host(mail.app);
    host.Start(Manifest("[AddIn]\nProgID=Test.RecordingAddIn\nFriendlyName=Recorder\nLoadBehavior=3\n"));
    EXPECT_TRUE(host.AddIn()->Connect());
    EXPECT_EQ(host.AddIn()->Description(), "Recorder");
    host.Shutdown();
    EXPECT_FALSE(host.AddIn()->Connect());
    host.Shutdown();
  }
  EXPECT_THAT(calls, ElementsAre("OnConnection 1 16.0.0.0 Test.RecordingAddIn", "OnAddInsUpdate",
                                 "OnStartupComplete", "OnBeginShutdown", "OnDisconnection 0"));
}

TEST_F(AddInHostTest, ShutsDownWhatIsStillConnectedWhenItGoes) {
  {
    AddInHost host(mail.app);
    host.Start(Manifest("[AddIn]\nProgID=Test.RecordingAddIn\nLoadBehavior=3\n"));
  }
  EXPECT_THAT(calls, ElementsAre(::testing::StartsWith("OnConnection"), "OnAddInsUpdate", "OnStartupComplete",
                                 "OnBeginShutdown", "OnDisconnection 0"));
}

TEST_F(AddInHostTest, LeavesAnAddInAloneThatIsNotLoadedAtStartUp) {
  AddInHost host(mail.app);
  host.Start(Manifest("[AddIn]\nProgID=Test.RecordingAddIn\nLoadBehavior=2\n"));
  EXPECT_FALSE(host.AddIn()->Connect());
  EXPECT_TRUE(calls.empty());
}

TEST_F(AddInHostTest, RefusesWhatCannotBeStarted) {
  AddInHost host(mail.app);
  EXPECT_THAT([&] { host.Start(Manifest("[AddIn]\nProgID=Test.Nobody\nLoadBehavior=3\n")); },
              RaisesError(429, "", "ActiveX component can't create object: no class answers to the ProgID Test.Nobody"));
  EXPECT_THAT([&] { host.Start(Manifest("[AddIn]\nProgID=Test.NotAnAddIn\nLoadBehavior=3\n")); }, RaisesError(13));
  // The loader's own message says which module and why.
  EXPECT_THAT([&] { host.Start(Manifest("[AddIn]\nProgID=Test.RecordingAddIn\nLoadBehavior=3\nModule=/nowhere/x.so\n")); },
              RaisesError(53, "", "File not found: /nowhere/x.so: cannot open shared object file: No such file or directory"));
  EXPECT_TRUE(calls.empty());
}

// The shared object that holds this function, as the loader found it.
std::filesystem::path ModuleHolding(void* function) {
  Dl_info info{};
  EXPECT_NE(dladdr(function, &info), 0);
  return info.dli_fname ? info.dli_fname : "";
}

// A module cut off by an interrupted copy or update: the loader would map
// the part that is missing, and the process would die of SIGBUS when it
// touched it.
TEST_F(AddInHostTest, RefusesAModuleThatIsCutOff) {
  const std::filesystem::path original = ModuleHolding(reinterpret_cast<void*>(&xmldom::FirstNonUtf8Byte));
  const std::string whole = winsys::ReadTextFile(original);
  const struct {
    const char* where;
    size_t length;
  } cuts[] = {{"in its program headers", 100}, {"in its first segment", 4096}};
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.where);
    const auto module = temp.Path() / "libcut.so";
    winsys::WriteTextFile(module, std::string_view(whole).substr(0, cut.length));
    AddInHost host(mail.app);
    EXPECT_THAT([&] { host.Start(Manifest("[AddIn]\nProgID=Test.RecordingAddIn\nLoadBehavior=3\nModule=" +
                                         module.string() + "\n")); },
                Throws<automation::ComError>(AllOf(
                    Property(&automation::ComError::Number, automation::errors::FileNotFound),
                    Property(&automation::ComError::Description,
                             HasSubstr(module.string() + ": the module is cut off, as an interrupted copy or update "
                                                         "leaves it: its headers ask for ")))));
  }
  EXPECT_TRUE(calls.empty());
  AddInHost host(mail.app);
  host.Start(Manifest("[AddIn]\nProgID=Test.RecordingAddIn\nLoadBehavior=3\nModule=" + original.string() + "\n"));
  EXPECT_TRUE(host.AddIn()->Connect()) << "a whole module loads";
}

// A whole module with a library beside it that was cut off: the loader
// would map the library with the module, and the host would die of SIGBUS.
// The library is named, and once it is whole the module loads. The module
// finds it through its run path ("$ORIGIN"), or through its old-style path
// (DT_RPATH), which also serves the libraries that the module's libraries
// need: there the cut library is needed by a whole one beside the module
// that names no folder for it.
TEST_F(AddInHostTest, RefusesAModuleWhoseLibraryBesideItIsCutOff) {
  const struct {
    const char* label;
    const char* module;  // the variable that names the built module
    const char* whole;   // a library beside it, whole; nullptr: none
    const char* cut;     // the library that is cut off
    const char* neededBy;
  } cases[] = {
      {"through the module's run path", "ADDIN_FIXTURE_MODULE", nullptr, "libaddin_fixture_library.so",
       "libaddin_fixture_module.so"},
      {"through the module's old-style path", "ADDIN_FIXTURE_OLD_STYLE_MODULE", "libaddin_fixture_chain_library.so",
       "libaddin_fixture_deep_library.so", "libaddin_fixture_chain_library.so"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::filesystem::path built = ::pellamor::test_support::BuiltPath(c.module);
    const std::filesystem::path folder = temp.Path() / built.stem();
    std::filesystem::create_directory(folder);
    const std::filesystem::path module = folder / built.filename();
    std::filesystem::copy_file(built, module);
    if (c.whole != nullptr) std::filesystem::copy_file(built.parent_path() / c.whole, folder / c.whole);
    const std::filesystem::path library = folder / c.cut;
    const std::string whole = winsys::ReadTextFile(built.parent_path() / c.cut);
    winsys::WriteTextFile(library, std::string_view(whole).substr(0, 4096));
    const std::string manifest = "[AddIn]\nProgID=Test.RecordingAddIn\nLoadBehavior=3\nModule=" + module.string() + "\n";

    AddInHost refused(mail.app);
    EXPECT_THAT([&] { refused.Start(Manifest(manifest)); },
                Throws<automation::ComError>(AllOf(
                    Property(&automation::ComError::Number, automation::errors::FileNotFound),
                    Property(&automation::ComError::Description,
                             HasSubstr(library.string() + " (a library that " + c.neededBy +
                                       " needs): the module is cut off")))));
    EXPECT_TRUE(calls.empty());

    winsys::WriteTextFile(library, whole);
    AddInHost host(mail.app);
    host.Start(Manifest(manifest));
    EXPECT_TRUE(host.AddIn()->Connect()) << "with its libraries whole, the module loads";
    host.Shutdown();
    calls.clear();
  }
}

// The host program with LD_LIBRARY_PATH naming a folder that holds a cut
// copy of the library a module needs: the loader would take that copy before
// any other, and the host would die of SIGBUS. It ends with error 53 naming
// the copy instead; with the copy whole, it loads the module.
TEST_F(AddInHostTest, TheHostRefusesAModuleWhoseLibraryOnTheLibraryPathIsCutOff) {
  const std::filesystem::path built = ::pellamor::test_support::BuiltPath("ADDIN_FIXTURE_MODULE");
  const std::filesystem::path modules = temp.Path() / "addin";
  const std::filesystem::path libraries = temp.Path() / "libraries";
  std::filesystem::create_directory(modules);
  std::filesystem::create_directory(libraries);
  const std::filesystem::path module = modules / built.filename();
  std::filesystem::copy_file(built, module);
  const std::filesystem::path library = libraries / "libaddin_fixture_library.so";
  const std::string whole = winsys::ReadTextFile(built.parent_path() / library.filename());
  winsys::WriteTextFile(library, std::string_view(whole).substr(0, 4096));
  winsys::WriteTextFile(temp.Path() / "addin.manifest",
                        "[AddIn]\nProgID=Test.Unregistered\nFriendlyName=Cut\nLoadBehavior=2\nModule=" +
                            module.string() + "\n");
  const auto host = [&] {
    const std::string command = "cd '" + temp.Path().string() + "' && PELLAMOR_MAIL_STORE=mail LD_LIBRARY_PATH='" +
                                libraries.string() + "' '" +
                                ::pellamor::test_support::BuiltPath("PELLAMOR_MAIL_HOST_PROGRAM") +
                                "' addin.manifest >out 2>err";
    const int status = std::system(command.c_str());
    return std::pair(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                     winsys::ReadTextFile(temp.Path() / "out") + winsys::ReadTextFile(temp.Path() / "err"));
  };

  const auto [refusedStatus, refusedOutput] = host();
  EXPECT_EQ(refusedStatus, 1);
  EXPECT_THAT(refusedOutput, HasSubstr("pellamor-mail-host: error 53: "));
  EXPECT_THAT(refusedOutput, HasSubstr(library.string() + " (a library that " + module.filename().string() +
                                       " needs): the module is cut off"));

  winsys::WriteTextFile(library, whole);
  const auto [status, output] = host();
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output, "Cut: not loaded at start-up\n");
}

}  // namespace
}  // namespace pellamor::mail
