/*
 * Exercises the top-level settings object: the file paths it derives from the data folder in the
 * registry, its default web addresses, creation by ProgID, access by member name, and the folder
 * check that reads the saved settings again. The fixtures build on MachineTest, and tests that
 * depend on the data folder prepare it before they create the object. Paths follow the data
 * folder, so setting it replaces a path that was set on its own. The last suite saves a manifest
 * first, because VerifyFolderID answers from the file and not from memory.
 */
#include "fwSyncDataShare/fwSyncDataShare.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"
#include "tests/fwSyncDataShare/OmbriseTestSupport.h"

namespace pellamor::ombrise {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::LogCapture;

// Adds nothing of its own; it names the suite and is the base of the parameterised fixture below.
class SettingsObjectTest : public test_support::MachineTest {};

TEST_F(SettingsObjectTest, TheDataFolderComesFromTheRegistry) {
  SeedCommonAppData(R"(C:\Data)");
  const Ref<fwSyncDataShare> settings = New<fwSyncDataShare>();
  EXPECT_EQ(settings->DataDir(), R"(C:\Data)");
  // Each path is the data folder, a fixed subfolder and a file name joined together.
  EXPECT_EQ(settings->DatabasePath(), R"(C:\Data\Brennick\Tandera\ktData.mdb)");
  EXPECT_EQ(settings->XMLPath(), R"(C:\Data\Brennick\Tandera\Settings.xml)");
  EXPECT_EQ(settings->SyncLogPath(), R"(C:\Data\Brennick\Tandera\SyncLog.txt)");
  EXPECT_EQ(settings->SpitLogPath(), R"(C:\Data\Brennick\Tandera\ktDebug.txt)");
  EXPECT_FALSE(settings->RunInitial());
}

// Without a usable value the files would land at the root of a drive; the
// default data folder takes its place, and the log says so.
class MissingDataFolder : public SettingsObjectTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MissingDataFolder, FallsBackToTheDefaultDataFolder) {
  SeedRegistry(GetParam());
  // Has to exist before the settings object, so that a line logged while that object is being
  // created is captured as well.
  const LogCapture log;
  const Ref<fwSyncDataShare> settings = New<fwSyncDataShare>();
  const std::string folder = DefaultDataFolder().string();
  EXPECT_EQ(settings->DataDir(), folder);
  EXPECT_EQ(settings->XMLPath(), folder + R"(\Brennick\Tandera\Settings.xml)");
  // ElementsAre allows exactly one line, so the fallback must be logged once and not again for
  // each path that is read.
  EXPECT_THAT(log.lines,
              ::testing::ElementsAre(LogCapture::Line{
                  "GetDirs - no \"Common AppData\" folder in the registry, using " + folder, LowLevel}));
}

// The last case does hold data, but in hex(2) form instead of quoted text, and it counts as
// unusable all the same.
INSTANTIATE_TEST_SUITE_P(
    fwSyncDataShare, MissingDataFolder,
    ::testing::Values("",                                                          // no registry at all
                      std::string(test_support::kShellFolders) + "\n",             // the key without the value
                      std::string(test_support::kShellFolders) + "\n\"Common AppData\"=\"\"\n",
                      std::string(test_support::kShellFolders) + "\n\"Common AppData\"=hex(2):43,3a,00\n"));

TEST_F(SettingsObjectTest, SettingTheDataFolderDerivesThePathsAgain) {
  SeedCommonAppData(R"(C:\Data)");
  const Ref<fwSyncDataShare> settings = New<fwSyncDataShare>();
  // Set apart from the data folder first, to show that the next call overwrites it.
  settings->SetXMLPath(R"(D:\Elsewhere\Settings.xml)");
  // The trailing separator is not trimmed and the fixed part brings its own, hence the two
  // backslashes in a row in the derived paths.
  settings->SetDataDir(R"(E:\Shared\)");
  EXPECT_EQ(settings->DataDir(), R"(E:\Shared\)");
  EXPECT_EQ(settings->XMLPath(), R"(E:\Shared\\Brennick\Tandera\Settings.xml)");  // appended as it stands
  EXPECT_EQ(settings->DatabasePath(), R"(E:\Shared\\Brennick\Tandera\ktData.mdb)");
}

TEST_F(SettingsObjectTest, WebPagesAnswerTheirDefaultsUntilAnAddressIsStored) {
  const Ref<fwSyncDataShare> settings = New<fwSyncDataShare>();
  const std::string updates = settings->UpdatesWebPage();
  const std::string help = settings->HelpWebPage();
  // The defaults are checked against each other: the updates address is the help address with more
  // after it.
  EXPECT_TRUE(updates.starts_with(help));
  EXPECT_TRUE(updates.ends_with("/tandera/"));
  settings->SetUpdatesWebPage("");
  EXPECT_EQ(settings->UpdatesWebPage(), updates);
  settings->SetUpdatesWebPage("https://updates.example/");
  settings->SetHelpWebPage("https://help.example/");
  EXPECT_EQ(settings->UpdatesWebPage(), "https://updates.example/");
  EXPECT_EQ(settings->HelpWebPage(), "https://help.example/");
}

TEST_F(SettingsObjectTest, LateBoundCallersReachEveryKindOfMember) {
  const Ref<fwSyncDataShare> settings = New<fwSyncDataShare>();
  const Ref<fwDatabase> database = settings->Databases()->Add("A");
  automation::PutProperty(*settings, "DebugLevel", Variant(int32_t{99}));  // not range-checked
  // This property holds an object, so the call by name must hand over a reference; the check below
  // finds the same object and not a copy.
  automation::PutProperty(*settings, "ActiveDB", Variant(database));
  // Setting the folder by name has the same side effect as the direct setter: XMLPath is derived
  // again.
  automation::PutProperty(*settings, "DataDir", Variant(R"(C:\X)"));
  EXPECT_EQ(automation::Invoke(settings, "DebugLevel").ToLong(), 99);
  EXPECT_EQ(settings->ActiveDB(), database);
  EXPECT_EQ(automation::Invoke(settings, "XMLPath").ToString(), R"(C:\X\Brennick\Tandera\Settings.xml)");
  EXPECT_EQ(automation::Invoke(settings, "Databases").ToObject(), Ref<automation::Object>(settings->Databases()));
}

TEST_F(SettingsObjectTest, ClassesAreCreatedByProgID) {
  for (const char* progId : {"Ombrise.fwSyncDataShare", "Ombrise.fwDatabases", "Ombrise.fwDatabase"}) {
    const Ref<automation::Object> object = automation::CreateObject(progId);
    // Ends the test on a null object, because the next line dereferences it; the ProgID in the
    // message tells which class failed.
    ASSERT_NE(object, nullptr) << progId;
    EXPECT_EQ(std::string("Ombrise.") + std::string(object->Members()->ClassName()), progId);
  }
}

TEST_F(SettingsObjectTest, MembersStandInTheOrderOfTheTypeLibrary) {
  std::vector<std::string> expected;
  for (const char* variable : {"ToolbarRowIndex", "ToolbarLeft", "ToolbarTop", "ToolbarVisible", "RunInitial"}) {
    expected.push_back(std::string(variable) + " get");
    expected.push_back(std::string(variable) + " let");
  }
  // An object property has a "set" where the plain values have a "let".
  expected.insert(expected.end(), {"ActiveDB get", "ActiveDB set"});
  for (const char* variable :
       {"PermissionsRestrict", "ActiveProfile", "DatabasePath", "XMLPath", "SyncLogPath", "SpitLogPath"}) {
    expected.push_back(std::string(variable) + " get");
    expected.push_back(std::string(variable) + " let");
  }
  // The order is irregular and must stay so: the ToolbarLocation pair stands between the let and
  // the get of UpdatesWebPage, and Databases has only a get.
  expected.insert(expected.end(),
                  {"DebugLevel let", "DebugLevel get", "DataDir let", "DataDir get", "UpdatesWebPage let",
                   "ToolbarLocation let", "ToolbarLocation get", "UpdatesWebPage get", "HelpWebPage let",
                   "HelpWebPage get", "Databases get", "DontShowStartup let", "DontShowStartup get",
                   "VerifyFolderID method", "SaveManifest method", "LoadFromManifest method",
                   "RefreshFromManifest method"});
  EXPECT_EQ(test_support::SlotsOf(*New<fwSyncDataShare>()), expected);
}

// VerifyFolderID reads the settings file first, so the answer reflects what
// the other component last saved.
class VerifyFolderIDTest : public test_support::MachineTest {
protected:
  // Installs the data folder before the object is created, then fills two company files and saves
  // them, so each test starts with a settings file on disk.
  void SetUp() override {
    InstallDataFolder();
    settings_ = New<fwSyncDataShare>();
    const Ref<fwDatabases> databases = settings_->Databases();
    databases->Add("A")->SetSyncFolderID("SHARED");
    const Ref<fwDatabase> b = databases->Add("B");
    // Both files use the same folder, so the check has to cope with more than one match.
    b->SetSyncFolderID("SHARED");
    b->SetCustFolderID("CUSTOMERS");
    // VerifyFolderID reads the file, so folders set only in memory would not count.
    settings_->SaveManifest();
  }

  Ref<fwSyncDataShare> settings_;
};

TEST_F(VerifyFolderIDTest, ComparesOnlySynchronisedFoldersExactly) {
  const LogCapture log;
  EXPECT_TRUE(settings_->VerifyFolderID("SHARED"));
  // CUSTOMERS is in the saved file, but as a customer folder, which the check leaves out.
  EXPECT_FALSE(settings_->VerifyFolderID("CUSTOMERS"));
  EXPECT_FALSE(settings_->VerifyFolderID("shared"));
  // Contains is used because the calls may log other lines too; only this one matters here.
  EXPECT_THAT(log.lines, ::testing::Contains(LogCapture::Line{"DoDirtyWork - VerifyFolderID: True (SHARED)",
                                                              MediumLevel}));
}

TEST_F(VerifyFolderIDTest, SeesWhatTheOtherComponentSaved) {
  const Ref<fwSyncDataShare> other = New<fwSyncDataShare>();
  // A new object holds no company files, so without this load Item("A") would give a null
  // reference.
  other->LoadFromManifest();
  other->Databases()->Item("A")->SetSyncFolderID("MOVED");
  other->SaveManifest();
  // In its own memory settings_ still has SHARED for file A, so a true answer can only come from
  // reading the file again.
  EXPECT_TRUE(settings_->VerifyFolderID("MOVED"));
}

TEST_F(VerifyFolderIDTest, PassesOnAFailedRead) {
  // Takes away the folder that holds the settings file. The read then fails with error 76, path
  // not found, which must reach the caller and not turn into a false answer.
  std::filesystem::remove_all(DataFolder() / "Brennick");
  EXPECT_THAT([&] { settings_->VerifyFolderID("SHARED"); }, ::pellamor::test_support::RaisesError(76));
}

}  // namespace
}  // namespace pellamor::ombrise
