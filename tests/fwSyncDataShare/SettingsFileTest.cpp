/*
 * Saves, loads and refreshes settings through an XML file in a test data folder and compares the
 * properties, the file's text, the backups and the log with what is expected. Tests either write
 * XML by hand with WriteSettings or let a settings object save it, then read it into the same
 * object or into a second one from Loaded(). A load logs a failure and returns with what it has
 * read so far, while a refresh raises the error to its caller, so the two are checked in different
 * ways. The later tests let several objects, and at the end several processes, save the same file
 * and check that their changes are merged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fwSyncDataShare/fwSyncDataShare.h"
#include "platform/automation/Dispatch.h"
#include "tests/fwSyncDataShare/OmbriseTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::ombrise {
namespace {

namespace fs = std::filesystem;
using automation::Invoke;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::LogCapture;
using ::pellamor::test_support::ErrorNumberOf;
using ::testing::Contains;
using ::testing::ElementsAre;

// Reads in binary mode so that line ends are compared byte for byte. A file that is not there also
// gives the empty text, so tests about a missing file ask fs::exists instead.
std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A settings file with these sections' contents.
std::string SettingsXml(std::string_view toolbar, std::string_view settings, std::string_view databases) {
  // The three contents are put in as they are, without escaping, so callers pass finished XML. All
  // three sections are always present; a test that needs one left out writes its own text.
  std::string xml = "<?xml version=\"1.0\"?>\n<FWXML><Toolbar>";
  xml.append(toolbar).append("</Toolbar><Settings>").append(settings).append("</Settings><Databases>");
  return xml.append(databases).append("</Databases></FWXML>\n");
}

// FilePath comes first because it says which company file the following values belong to. A value
// placed before it is lost, as OnlyNamesSpelledExactlyAreRead shows with ArchiveFolderID.
std::string Database(std::string_view path, std::string_view values = {}) {
  std::string xml = "<Database><FilePath>";
  return xml.append(path).append("</FilePath>").append(values).append("</Database>");
}

// Reads a property by its name, so one table of names can serve both the settings object and a
// company file. The comparison is then between texts, such as "True" for a boolean or "4" for a
// number.
std::string ValueOf(const Ref<automation::Object>& object, std::string_view property) {
  return Invoke(object, property).ToString();
}

class SettingsFileTest : public test_support::MachineTest {
protected:
  // The data folder is put in place before the settings object is made. Derived fixtures call this
  // SetUp first, because their own steps write or save into that folder.
  void SetUp() override {
    InstallDataFolder();
    settings_ = New<fwSyncDataShare>();
  }

  // The stream is a temporary, so it is flushed and closed when the statement ends and the file is
  // complete on return. An existing file is truncated first. A folder that does not exist makes
  // this do nothing without an error.
  void WriteSettings(std::string_view xml) const { std::ofstream(SettingsFile(), std::ios::binary) << xml; }

  // A second object shows what is really in the file, since it shares no values with settings_.
  // Loading is not purely a read: a missing or damaged file is replaced by a fresh one, so tests
  // look at the file and its backups before they call this.
  Ref<fwSyncDataShare> Loaded() const {
    Ref<fwSyncDataShare> settings = New<fwSyncDataShare>();
    settings->LoadFromManifest();
    return settings;
  }

  // The newest backup is Settings.xml.bak, the older ones Settings.xml.bak.1, ...
  fs::path Backup(int generation = 0) const {
    // The += of a path joins the text to the file name, where / would add a folder level.
    // Backup(2) therefore gives Settings.xml.bak.2.
    fs::path backup = fs::path(SettingsFile()) += ".bak";
    return generation == 0 ? backup : backup += "." + std::to_string(generation);
  }

  // Has read nothing from the file when a test starts. That matters to a save, which treats a
  // company file it has never read differently from one it has read and then removed.
  Ref<fwSyncDataShare> settings_;
};

// Fixes the text of the whole file: the order of the elements, the indentation, the pair of tags
// for an empty value and the escaping of &. The order is more than looks, because a load applies
// values as they come: with IncludeCustomers False, a customer date survives only when it stands
// after that element. Values not set here show what a new object holds, such as 0 for DebugLevel
// and False for IsVisible.
TEST_F(SettingsFileTest, WritesTheLayoutOfTheFile) {
  settings_->SetToolbarLocation("2");
  settings_->SetToolbarRowIndex("1");
  settings_->Databases()->Add(R"(C:\Books\Acme & Sons.fwd)", "Acme & Sons")->SetIncludeCustomers(true);
  settings_->SaveManifest();
  EXPECT_EQ(FileText(SettingsFile()), R"(<?xml version="1.0" encoding="UTF-8"?>
<FWXML>
  <Toolbar>
    <Position>2</Position>
    <RowIndex>1</RowIndex>
    <Left></Left>
    <Top></Top>
    <IsVisible>False</IsVisible>
  </Toolbar>
  <Settings>
    <DontShowStartup>False</DontShowStartup>
    <DebugLevel>0</DebugLevel>
    <UpdatesWebPage></UpdatesWebPage>
    <HelpWebPage></HelpWebPage>
    <ActiveProfile></ActiveProfile>
    <DatabasePath>C:\Data\Brennick\Tandera\ktData.mdb</DatabasePath>
    <SyncLogPath>C:\Data\Brennick\Tandera\SyncLog.txt</SyncLogPath>
    <SpitLogPath>C:\Data\Brennick\Tandera\ktDebug.txt</SpitLogPath>
    <XMLPath>C:\Data\Brennick\Tandera\Settings.xml</XMLPath>
  </Settings>
  <Databases>
    <Database>
      <FilePath>C:\Books\Acme &amp; Sons.fwd</FilePath>
      <CustAltContactMap></CustAltContactMap>
      <CustAltPhoneMap></CustAltPhoneMap>
      <CustBillToMap></CustBillToMap>
      <CustCompanyMap></CustCompanyMap>
      <CustContactMap></CustContactMap>
      <CustEmailMap></CustEmailMap>
      <CustFaxMap></CustFaxMap>
      <CustFullNameMap></CustFullNameMap>
      <CustPhoneMap></CustPhoneMap>
      <CustShipToMap></CustShipToMap>
      <CustNotesMap></CustNotesMap>
      <CustFileAs></CustFileAs>
      <VendAltContactMap></VendAltContactMap>
      <VendAltPhoneMap></VendAltPhoneMap>
      <VendCompanyMap></VendCompanyMap>
      <VendContactMap></VendContactMap>
      <VendEmailMap></VendEmailMap>
      <VendFaxMap></VendFaxMap>
      <VendFullNameMap></VendFullNameMap>
      <VendPhoneMap></VendPhoneMap>
      <VendAddressMap></VendAddressMap>
      <VendNotesMap></VendNotesMap>
      <VendFileAs></VendFileAs>
      <InitialRun>0</InitialRun>
      <ArchiveFolderID></ArchiveFolderID>
      <DirtyFile></DirtyFile>
      <CompanyName>Acme &amp; Sons</CompanyName>
      <CustFolderID></CustFolderID>
      <IncludeJobs>False</IncludeJobs>
      <IncludeCustomers>True</IncludeCustomers>
      <IncludeVendors>False</IncludeVendors>
      <CustomerLastSyncDate>1981-01-16T21:52:00</CustomerLastSyncDate>
      <VendorLastSyncDate>1981-01-16T21:52:00</VendorLastSyncDate>
      <RootFolderID></RootFolderID>
      <VendFolderID></VendFolderID>
      <SyncRestrictPersonal>False</SyncRestrictPersonal>
      <SyncRestrictPrivate>False</SyncRestrictPrivate>
      <SyncFolderID></SyncFolderID>
      <SyncConflictAction>0</SyncConflictAction>
      <SyncInitialPending>False</SyncInitialPending>
      <LastSyncDate>1981-01-16T21:52:00</LastSyncDate>
    </Database>
  </Databases>
</FWXML>
)");
}

// ---- Round trips

const char* const kTextFields[] = {
    "CustAltContactMap", "CustAltPhoneMap", "CustBillToMap",  "CustCompanyMap", "CustContactMap",
    "CustEmailMap",      "CustFaxMap",      "CustFullNameMap", "CustPhoneMap",  "CustShipToMap",
    "CustNotesMap",      "CustFileAs",      "VendAltContactMap", "VendAltPhoneMap", "VendCompanyMap",
    "VendContactMap",    "VendEmailMap",    "VendFaxMap",     "VendFullNameMap", "VendPhoneMap",
    "VendAddressMap",    "VendNotesMap",    "VendFileAs",     "ArchiveFolderID", "DirtyFile",
    "CompanyName",       "CustFolderID",    "RootFolderID",   "VendFolderID",    "SyncFolderID",
};

// The suffix is added to the name of each text field, so every field gets a text of its own, such
// as "DirtyFile" followed by the suffix. Two fields that were swapped on the way would then show
// up as a difference.
struct CompanyValues {
  std::string path;
  std::string textSuffix;
  std::vector<std::pair<const char*, Variant>> others;
};

// The first company brings markup characters, quotes and the sequence ]]>, which XML does not
// allow unescaped in text, together with ISO dates. The second brings tabs, a CR LF pair, trailing
// spaces, letters outside ASCII and dates with the month first. The booleans differ between the
// two, so both values of each are saved and read back.
const CompanyValues kCompanies[] = {
    {R"(C:\Books\Acme.fwd)", " <&> \"quoted\" ]]>",
     {{"InitialRun", int32_t{RunCustomer}}, {"IncludeJobs", true}, {"IncludeVendors", true},
      {"CustomerLastSyncDate", "2024-02-03T04:05:06Z"}, {"VendorLastSyncDate", "2024-02-04T00:00:00Z"},
      {"SyncRestrictPersonal", true}, {"SyncRestrictPrivate", false}, {"SyncConflictAction", int32_t{fwRaiseConflict}},
      {"SyncInitialPending", true}, {"LastSyncDate", "2024-02-05T23:59:59Z"}}},
    {R"(\\server\books\Zeta.fwd)", "  é\tü\r\nline  ",
     {{"InitialRun", int32_t{NotInitialRun}}, {"IncludeJobs", false}, {"IncludeVendors", false},
      {"CustomerLastSyncDate", "12/31/2023 1:00:00 PM"}, {"VendorLastSyncDate", "1/1/2024 12:00:01 AM"},
      {"SyncRestrictPersonal", false}, {"SyncRestrictPrivate", true}, {"SyncConflictAction", int32_t{fwAddAll}},
      {"SyncInitialPending", false}, {"LastSyncDate", "1/2/2024"}}},
};

// The order follows the side effects of the setters: the values in others include IncludeVendors,
// which may be false, so the texts with VendFolderID come last. IncludeCustomers has to stay true
// for both companies. The file holds CustFolderID before IncludeCustomers, and a False there would
// clear the folder during the load, so the copy could not match.
void Fill(fwDatabase& database, const CompanyValues& values) {
  database.SetIncludeCustomers(true);  // before the folders and dates, which leaving out would reset
  for (const auto& [name, value] : values.others) automation::PutProperty(database, name, value);
  for (const char* name : kTextFields) automation::PutProperty(database, name, Variant(name + values.textSuffix));
}

// Compares a saved object with a freshly loaded one, property by property. Dates are compared
// after both sides have converted them, so the spelling used in kCompanies need not be the one in
// the file.
TEST_F(SettingsFileTest, ASettingsObjectWithTwoCompanyFilesComesBackWhole) {
  settings_->SetToolbarLocation("3");
  settings_->SetToolbarRowIndex("2");
  settings_->SetToolbarLeft("-15");
  settings_->SetToolbarTop("40");
  settings_->SetToolbarVisible(true);
  settings_->SetDontShowStartup(true);
  settings_->SetDebugLevel(HighLevel);
  settings_->SetUpdatesWebPage("https://updates.example/?a=1&b=2");
  settings_->SetHelpWebPage("https://help.example/");
  settings_->SetActiveProfile("Outlook <work>");
  settings_->SetDatabasePath(R"(C:\Data\links.mdb)");
  settings_->SetSyncLogPath(R"(C:\Data\sync.txt)");
  settings_->SetSpitLogPath(R"(C:\Data\debug.txt)");
  for (const CompanyValues& company : kCompanies) Fill(*settings_->Databases()->Add(company.path), company);
  settings_->SaveManifest();

  const Ref<fwSyncDataShare> loaded = Loaded();
  for (const char* property :
       {"ToolbarLocation", "ToolbarRowIndex", "ToolbarLeft", "ToolbarTop", "ToolbarVisible", "DontShowStartup",
        "DebugLevel", "UpdatesWebPage", "HelpWebPage", "ActiveProfile", "DatabasePath", "XMLPath", "SyncLogPath",
        "SpitLogPath"})
    EXPECT_EQ(ValueOf(loaded, property), ValueOf(settings_, property)) << property;
  // Stops the test if a company file is missing, since the loop below asks for items 1 and 2.
  // Items are counted from 1 and keep the order in which they were added.
  ASSERT_EQ(loaded->Databases()->Count(), 2);
  for (int32_t i = 1; i <= 2; ++i) {
    const Ref<fwDatabase> original = settings_->Databases()->Item(i);
    const Ref<fwDatabase> copy = loaded->Databases()->Item(i);
    // Two different objects are needed here, or the comparison below would hold a company file
    // against itself and pass whatever the file contains.
    EXPECT_NE(copy, original);
    // Walks over the members the object itself lists, so a new readable property is compared
    // without a change to this test. A new property that is not saved has to join the exceptions
    // below, or the test fails once its value differs between original and copy.
    for (const automation::Member& member : copy->Members()->Slots()) {
      if (member.kind != automation::MemberKind::Get || member.name.starts_with("EntTypeModify") ||
          member.name == "ISActive" || member.name.ends_with("MappingAltered") || member.name == "XMLTrace")
        continue;  // not kept in the file
      EXPECT_EQ(ValueOf(copy, member.name), ValueOf(original, member.name)) << member.name << " of " << i;
    }
  }
}

class TextValues : public SettingsFileTest, public ::testing::WithParamInterface<std::string> {};

// Sends one text through a setting and a company name, and through the company file's path as
// well. For the empty text the path is "A", so the company file still has a name and just the
// other two are empty.
TEST_P(TextValues, ComeBackUnchanged) {
  settings_->SetActiveProfile(GetParam());
  settings_->Databases()->Add(GetParam().empty() ? "A" : GetParam())->SetCompanyName(GetParam());
  settings_->SaveManifest();
  const Ref<fwSyncDataShare> loaded = Loaded();
  EXPECT_EQ(loaded->ActiveProfile(), GetParam());
  ASSERT_EQ(loaded->Databases()->Count(), 1);
  EXPECT_EQ(loaded->Databases()->Item(1)->CompanyName(), GetParam());
}

// These are texts an XML reader tends to alter. It turns a plain CR or CR LF into LF, so
// "a\r\nb\rc" comes back whole only if the writer marks the CR in some way. Text of blanks alone
// is easily dropped as layout, and the control characters in the last case are not allowed in XML
// 1.0.
INSTANTIATE_TEST_SUITE_P(SettingsFile, TextValues,
                         ::testing::Values("", " ", "   ", "\t", "\n", "\r", "\r\n", "a\r\nb\rc", "  lead",
                                           "trail  ", "<tag attr=\"x\">&amp;'</tag>", "]]>", "école ☃ 名前",
                                           "\x01\x1f"));

// ---- What an empty element stands for

struct EmptyCase {
  std::string section;   // "Toolbar", "Settings" or "Database"
  std::string element;
  std::string property;  // of the settings object, or of the company file
  std::optional<std::string> value;  // none: the text cannot be read
  friend void PrintTo(const EmptyCase& c, std::ostream* out) { *out << c.section << "/" << c.element; }
};

class EmptyElements : public SettingsFileTest, public ::testing::WithParamInterface<EmptyCase> {
protected:
  // Writes a file with one empty element in the section the case names. For DebugLevel that is
  // <Settings><DebugLevel></DebugLevel></Settings>, with an empty Toolbar and a company file A
  // that has nothing but its path. Where a conditional makes a temporary string, it lives until
  // the whole statement ends, so the string_view parameters stay valid.
  void SetUp() override {
    SettingsFileTest::SetUp();
    const std::string empty = "<" + GetParam().element + "></" + GetParam().element + ">";
    const std::string& section = GetParam().section;
    WriteSettings(SettingsXml(section == "Toolbar" ? empty : "", section == "Settings" ? empty : "",
                              Database("A", section == "Database" ? empty : "")));
  }

  // Values that differ from what every empty element stands for.
  static void Prepare(fwSyncDataShare& settings) {
    // Without these values a test could not tell an element that was applied from one that was
    // skipped. The company file A has to exist already for the refresh, which updates known
    // company files and adds none. A load puts a new object in its place.
    settings.SetToolbarVisible(false);
    settings.SetToolbarLocation("9");
    settings.SetDontShowStartup(true);
    settings.SetDebugLevel(HighLevel);
    settings.SetActiveProfile("profile");
    const Ref<fwDatabase> database = settings.Databases()->Add("A");
    database->SetInitialRun(NotInitialRun);
    database->SetCompanyName("company");
  }

  // Looks the company file up anew each time. After a load the entry for A is a different object,
  // and a reference taken before would still show the values from Prepare.
  Ref<automation::Object> Owner() const {
    if (GetParam().section == "Database") return settings_->Databases()->Item("A");
    return settings_;
  }
};

// A load does not raise the conversion error, so the log is the one place where it shows. The
// capture starts after Prepare and holds just the lines of the load. When the text can be read,
// nothing at all may be logged.
TEST_P(EmptyElements, LoadAsTheTableSays) {
  Prepare(*settings_);
  const LogCapture log;
  settings_->LoadFromManifest();
  if (GetParam().value) {
    EXPECT_EQ(ValueOf(Owner(), GetParam().property), *GetParam().value);
    EXPECT_TRUE(log.lines.empty());
  } else {
    // The late-bound assignment names the property whose text did not convert.
    EXPECT_THAT(log.lines,
                ElementsAre(LogCapture::Line{
                    "LoadFromManifest - ERROR: Type mismatch: '" + std::string(GetParam().property) + "'", LowLevel}));
  }
}

// The same table holds for a refresh, but here the failure reaches the caller. ErrorNumberOf gives
// 0 when nothing is raised; 13 is the type mismatch that a load would have logged.
TEST_P(EmptyElements, RefreshAsTheTableSays) {
  Prepare(*settings_);
  const int32_t error = ErrorNumberOf([&] { settings_->RefreshFromManifest(); });
  if (GetParam().value) {
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ValueOf(Owner(), GetParam().property), *GetParam().value);
  } else {
    EXPECT_EQ(error, 13);
  }
}

// An empty text stays empty, but an empty number or boolean needs a fixed meaning, and it is not
// the value of a new object: IsVisible becomes True and DebugLevel 1, although an untouched object
// saves False and 0. InitialRun becomes 4 in the same way. The other booleans, the dates and the
// conflict action have no such meaning and fail to convert.
INSTANTIATE_TEST_SUITE_P(
    SettingsFile, EmptyElements,
    ::testing::Values(EmptyCase{"Toolbar", "IsVisible", "ToolbarVisible", "True"},
                      EmptyCase{"Toolbar", "Position", "ToolbarLocation", ""},
                      EmptyCase{"Settings", "DontShowStartup", "DontShowStartup", "False"},
                      EmptyCase{"Settings", "DebugLevel", "DebugLevel", "1"},
                      EmptyCase{"Settings", "ActiveProfile", "ActiveProfile", ""},
                      EmptyCase{"Database", "InitialRun", "InitialRun", "4"},
                      EmptyCase{"Database", "CompanyName", "CompanyName", ""},
                      EmptyCase{"Database", "IncludeJobs", "IncludeJobs", std::nullopt},
                      EmptyCase{"Database", "IncludeCustomers", "IncludeCustomers", std::nullopt},
                      EmptyCase{"Database", "IncludeVendors", "IncludeVendors", std::nullopt},
                      EmptyCase{"Database", "CustomerLastSyncDate", "CustomerLastSyncDate", std::nullopt},
                      EmptyCase{"Database", "VendorLastSyncDate", "VendorLastSyncDate", std::nullopt},
                      EmptyCase{"Database", "SyncRestrictPersonal", "SyncRestrictPersonal", std::nullopt},
                      EmptyCase{"Database", "SyncRestrictPrivate", "SyncRestrictPrivate", std::nullopt},
                      EmptyCase{"Database", "SyncConflictAction", "SyncConflictAction", std::nullopt},
                      EmptyCase{"Database", "SyncInitialPending", "SyncInitialPending", std::nullopt},
                      EmptyCase{"Database", "LastSyncDate", "LastSyncDate", std::nullopt}));

// ---- Loading against refreshing

TEST_F(SettingsFileTest, LoadReplacesTheCompanyFilesAndRefreshUpdatesTheKnownOnes) {
  WriteSettings(SettingsXml("", "", Database("A", "<CompanyName>A from file</CompanyName>") +
                                        Database("B", "<CompanyName>B from file</CompanyName>")));
  // Added as "a" while the file says "A": company files are found without regard to case.
  const Ref<fwDatabase> known = settings_->Databases()->Add("a");
  settings_->SetActiveDB(known);

  // The refresh writes into the object the caller already holds, so known shows the new name. B is
  // in the file but not in the collection, and it is not added.
  settings_->RefreshFromManifest();
  ASSERT_EQ(settings_->Databases()->Count(), 1);
  EXPECT_EQ(settings_->Databases()->Item(1), known);
  EXPECT_EQ(known->CompanyName(), "A from file");

  // The load starts the collection again with new objects, so A is no longer the same object as
  // known, and B is there now.
  settings_->LoadFromManifest();
  ASSERT_EQ(settings_->Databases()->Count(), 2);
  EXPECT_NE(settings_->Databases()->Item("A"), known);
  EXPECT_EQ(settings_->Databases()->Item("B")->CompanyName(), "B from file");
  EXPECT_EQ(settings_->ActiveDB(), known);  // a reference taken before no longer belongs
}

// Paths that differ in case name the same company file. A refresh finds it for both entries and
// the second overwrites the first. A load adds entries to a collection that refuses a key it
// already has, so it stops at "a" and keeps the values of the first entry.
TEST_F(SettingsFileTest, ATwiceNamedCompanyFileStopsALoadAndRefreshesTwice) {
  WriteSettings(SettingsXml("", "", Database("A", "<CompanyName>first</CompanyName>") +
                                        Database("a", "<CompanyName>second</CompanyName>")));
  const Ref<fwDatabase> known = settings_->Databases()->Add("A");
  settings_->RefreshFromManifest();
  EXPECT_EQ(known->CompanyName(), "second");

  const LogCapture log;
  settings_->LoadFromManifest();
  EXPECT_THAT(log.lines, ElementsAre(LogCapture::Line{
                             "LoadFromManifest - ERROR: This key is already associated with an element of this "
                             "collection: 'a'",
                             LowLevel}));
  ASSERT_EQ(settings_->Databases()->Count(), 1);
  EXPECT_EQ(settings_->Databases()->Item(1)->CompanyName(), "first");
}

// The file lists B before A, yet the known object is still item 1 afterwards. This shows that the
// collection was not emptied before B joined it. With a Settings section the same load would have
// put a new object in place of known.
TEST_F(SettingsFileTest, WithoutASettingsSectionALoadKeepsTheKnownCompanyFiles) {
  WriteSettings("<FWXML><Databases>" + Database("B") + Database("A") + "</Databases></FWXML>");
  const Ref<fwDatabase> known = settings_->Databases()->Add("A");
  const LogCapture log;
  settings_->LoadFromManifest();
  EXPECT_EQ(log.lines.size(), 1u);
  ASSERT_EQ(settings_->Databases()->Count(), 2);
  EXPECT_EQ(settings_->Databases()->Item(1), known);
}

TEST_F(SettingsFileTest, LeavingATypeOutAppliesInTheOrderWritten) {
  // The order of the elements is what is tested. CustFolderID stands before the False that clears
  // it, while both dates and VendFolderID stand after the False of their type and stay. The dates
  // are read month first, so 3/1/2024 becomes 2024-03-01T00:00:00.
  WriteSettings(SettingsXml(
      "", "",
      Database("A", "<CustFolderID>cust</CustFolderID><IncludeCustomers>False</IncludeCustomers>"
                    "<IncludeVendors>False</IncludeVendors><CustomerLastSyncDate>3/1/2024</CustomerLastSyncDate>"
                    "<VendorLastSyncDate>3/2/2024</VendorLastSyncDate><VendFolderID>vend</VendFolderID>")));
  const Ref<fwDatabase> database = Loaded()->Databases()->Item("A");
  EXPECT_EQ(database->CustFolderID(), "");  // stored before IncludeCustomers, so cleared by it
  EXPECT_EQ(database->CustomerLastSyncDate(), "2024-03-01T00:00:00");
  EXPECT_EQ(database->VendFolderID(), "vend");
  EXPECT_EQ(database->VendorLastSyncDate(), "2024-03-02T00:00:00");
}

TEST_F(SettingsFileTest, ARefreshClearsTheMappingFlagsOfTheDatesItReads) {
  // Only the customer date is in the file, so only the customer flag is cleared. The vendor flag
  // keeps its true because nothing was read for it.
  WriteSettings(SettingsXml("", "", Database("A", "<CustomerLastSyncDate>3/1/2024</CustomerLastSyncDate>")));
  const Ref<fwDatabase> database = settings_->Databases()->Add("A");
  database->SetCustMappingAltered(true);
  database->SetVendMappingAltered(true);
  settings_->RefreshFromManifest();
  EXPECT_FALSE(database->CustMappingAltered());
  EXPECT_TRUE(database->VendMappingAltered());
  EXPECT_EQ(database->InitialRun(), RunBoth);
}

struct DateTextCase {
  std::string text;
  std::optional<std::string> read;  // none: a conversion failure
  friend void PrintTo(const DateTextCase& c, std::ostream* out) { *out << c.text; }
};

class DateTexts : public SettingsFileTest, public ::testing::WithParamInterface<DateTextCase> {};

// A date that can be read is answered in ISO form: "3/5/2024 2:30:00 PM" becomes
// 2024-03-05T14:30:00, with the month first and the hour moved to 24-hour time. A date alone gets
// midnight, and a Z is kept if it was there but not added if it was not. 05.03.2024 is refused
// with error 13, so its day and month are not guessed.
TEST_P(DateTexts, AreReadAsISO8601OrInTheFixedLocaleOfEarlierVersions) {
  WriteSettings(SettingsXml("", "", Database("A", "<LastSyncDate>" + GetParam().text + "</LastSyncDate>")));
  const Ref<fwDatabase> known = settings_->Databases()->Add("A");
  EXPECT_EQ(ErrorNumberOf([&] { settings_->RefreshFromManifest(); }), GetParam().read ? 0 : 13);
  if (GetParam().read) {
    EXPECT_EQ(known->LastSyncDate(), *GetParam().read);
  }
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, DateTexts,
                         ::testing::Values(DateTextCase{"2024-03-05T14:30:00Z", "2024-03-05T14:30:00Z"},
                                           DateTextCase{"2024-03-05T14:30:00", "2024-03-05T14:30:00"},
                                           DateTextCase{"3/5/2024 2:30:00 PM", "2024-03-05T14:30:00"},
                                           DateTextCase{"2024-03-05 14:30", "2024-03-05T14:30:00"},
                                           DateTextCase{"2024-03-05", "2024-03-05T00:00:00"},
                                           DateTextCase{"05.03.2024 14:30", std::nullopt},
                                           DateTextCase{"next Tuesday", std::nullopt}));

// The name of the root element does not matter, but those below it must match in case. <toolbar>,
// <isVisible> and <companyName> are passed over, as are unknown elements, comments and stray text,
// and reading goes on after them: Top still gives 7 and SyncFolderID gives F. <database> in lower
// case adds no company file, so the count is 1.
TEST_F(SettingsFileTest, OnlyNamesSpelledExactlyAreRead) {
  WriteSettings(
      "<?xml version=\"1.0\"?><!-- saved by hand --><Anything>"
      "<toolbar><IsVisible>True</IsVisible></toolbar>"
      "<Toolbar>stray text<isVisible>True</isVisible><Unknown>x</Unknown><!-- note --><Top>7</Top></Toolbar>"
      "<Settings/>"
      "<Databases><database><FilePath>X</FilePath></database>"
      "<Database><ArchiveFolderID>before its path</ArchiveFolderID><FilePath>A</FilePath>"
      "<companyName>lower</companyName><Extra>y</Extra><SyncFolderID>F</SyncFolderID></Database>"
      "</Databases></Anything>");
  const Ref<fwSyncDataShare> loaded = Loaded();
  EXPECT_FALSE(loaded->ToolbarVisible());
  EXPECT_EQ(loaded->ToolbarTop(), "7");
  ASSERT_EQ(loaded->Databases()->Count(), 1);
  const Ref<fwDatabase> database = loaded->Databases()->Item("A");
  EXPECT_EQ(database->ArchiveFolderID(), "");
  EXPECT_EQ(database->CompanyName(), "");
  EXPECT_EQ(database->SyncFolderID(), "F");
}

// The getter puts a default in place of an empty text, but the stored value stays empty and is
// saved that way. The default therefore does not become fixed in the file. Setting another address
// before the load proves that the empty element really overwrites what was there.
TEST_F(SettingsFileTest, EmptyWebPagesAnswerTheirDefaultsAndAreSavedEmpty) {
  const std::string updatesDefault = settings_->UpdatesWebPage();
  WriteSettings(SettingsXml("", "<UpdatesWebPage></UpdatesWebPage><HelpWebPage></HelpWebPage>", ""));
  settings_->SetUpdatesWebPage("https://old.example/");
  settings_->LoadFromManifest();
  EXPECT_EQ(settings_->UpdatesWebPage(), updatesDefault);
  settings_->SaveManifest();
  EXPECT_THAT(FileText(SettingsFile()), ::testing::HasSubstr("<UpdatesWebPage></UpdatesWebPage>"));
}

// Once XMLPath has been read from the file, it also decides where the object saves. C:\Data is the
// folder DataFolder() names on the test machine, so the save shows up there as Moved.xml.
TEST_F(SettingsFileTest, TheStoredPathsAreTakenAndTheNextSaveGoesWhereXMLPathSays) {
  WriteSettings(SettingsXml(
      "", R"(<XMLPath>C:\Data\Moved.xml</XMLPath><SyncLogPath>C:\Data\Logs\sync.txt</SyncLogPath>)", ""));
  settings_->LoadFromManifest();
  EXPECT_EQ(settings_->XMLPath(), R"(C:\Data\Moved.xml)");
  EXPECT_EQ(settings_->SyncLogPath(), R"(C:\Data\Logs\sync.txt)");
  settings_->SaveManifest();
  EXPECT_TRUE(fs::exists(DataFolder() / "Moved.xml"));
}

TEST_F(SettingsFileTest, ARelativeStoredPathLiesInTheDataFolderNotTheCurrentOne) {
  WriteSettings(SettingsXml("", "<XMLPath>Relative.xml</XMLPath>", ""));
  settings_->LoadFromManifest();
  settings_->SaveManifest();
  EXPECT_TRUE(fs::exists(DataFolder() / "Relative.xml"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "Relative.xml"));
  // A relative path set by the caller is found in the same folder: the refresh reads the
  // Relative.xml saved above. XMLPath answers the text as given and is not turned into a full
  // path.
  const Ref<fwSyncDataShare> again = New<fwSyncDataShare>();
  again->SetXMLPath("Relative.xml");
  again->RefreshFromManifest();
  EXPECT_EQ(again->XMLPath(), "Relative.xml");
}

struct StoredPathCase {
  std::string element;  // also the property's name
  std::string path;
  bool taken;
  friend void PrintTo(const StoredPathCase& c, std::ostream* out) { *out << c.element << " " << c.path; }
};

class StoredPaths : public SettingsFileTest, public ::testing::WithParamInterface<StoredPathCase> {};

// Whoever can write the settings file must not be able to send the link
// database, the logs or the next save out of the data folder.
TEST_P(StoredPaths, AreTakenOnlyWhenTheyLieInTheDataFolder) {
  // Both ways of reading follow the same rule, so one body runs them in turn on one object. When a
  // path is refused, the value from before the first read must still be there after the second.
  // When the case moves XMLPath, the refresh already looks in the new place; it finds no file
  // there and saves the present settings, which leaves the property as expected.
  const StoredPathCase& stored = GetParam();
  WriteSettings(SettingsXml("", "<" + stored.element + ">" + stored.path + "</" + stored.element + ">", ""));
  const std::string before = ValueOf(settings_, stored.element);
  for (const auto read : {&fwSyncDataShare::LoadFromManifest, &fwSyncDataShare::RefreshFromManifest}) {
    const LogCapture log;
    ((*settings_).*read)();
    // A refresh also logs its progress at HighLevel, so only the LowLevel lines are compared.
    std::vector<LogCapture::Line> complaints;
    std::ranges::copy_if(log.lines, std::back_inserter(complaints),
                         [](const LogCapture::Line& line) { return line.level == LowLevel; });
    if (stored.taken) {
      EXPECT_EQ(ValueOf(settings_, stored.element), stored.path);
      EXPECT_THAT(complaints, ::testing::IsEmpty());
    } else {
      EXPECT_EQ(ValueOf(settings_, stored.element), before);
      EXPECT_THAT(complaints, ElementsAre(LogCapture::Line{
                                 "Settings file: " + stored.element + " \"" + stored.path +
                                     "\" lies outside the data folder \"C:\\Data\" and is ignored; it stays \"" +
                                     before + "\"",
                                 LowLevel}));
    }
  }
}

// A path is judged by where it leads and not by how it begins. C:\Data\Brennick\..\links.mdb ends
// up at C:\Data\links.mdb and is taken, while C:\Data\..\Windows\win.ini leaves the folder.
// C:\DataAside begins with the same letters as C:\Data but is another folder. The data folder
// itself and the empty text are refused as well, since neither names something inside it.
INSTANTIATE_TEST_SUITE_P(
    SettingsFile, StoredPaths,
    ::testing::Values(StoredPathCase{"XMLPath", R"(C:\Data\Brennick\Tandera\Settings.xml)", true},
                      StoredPathCase{"XMLPath", "Relative.xml", true},
                      StoredPathCase{"DatabasePath", R"(C:\Data\Brennick\..\links.mdb)", true},
                      StoredPathCase{"XMLPath", R"(..\Outside.xml)", false},
                      StoredPathCase{"XMLPath", R"(C:\Data\..\Windows\win.ini)", false},
                      StoredPathCase{"XMLPath", "", false},
                      StoredPathCase{"DatabasePath", R"(C:\Other\ktData.mdb)", false},
                      StoredPathCase{"DatabasePath", R"(C:\DataAside\ktData.mdb)", false},
                      StoredPathCase{"SyncLogPath", "/etc/cron.d/sync", false},
                      StoredPathCase{"SyncLogPath", R"(..\..\..\..\..\sync.txt)", false},
                      StoredPathCase{"SpitLogPath", R"(\\server\share\ktDebug.txt)", false},
                      StoredPathCase{"SpitLogPath", R"(C:\Data)", false}));

// The limit to the data folder holds for paths read from the file, not for those set in code. The
// folder is made first because a save does not create one.
TEST_F(SettingsFileTest, APathOurCallerSetsIsObeyedOutsideTheDataFolder) {
  fs::create_directories(Drives() / "c" / "Elsewhere");
  settings_->SetXMLPath(R"(C:\Elsewhere\Settings.xml)");
  settings_->SaveManifest();
  EXPECT_TRUE(fs::exists(Drives() / "c" / "Elsewhere" / "Settings.xml"));
}

// ---- Missing, damaged and partly read files

TEST_F(SettingsFileTest, LoadWithoutAFileWritesAFreshOne) {
  // The company file added here shows that a load without a file starts afresh and does not save
  // what the object held. The fresh settings differ from those of a new object: the toolbar is
  // visible, where an untouched object saves False.
  settings_->Databases()->Add("A");
  settings_->SetXMLPath(R"(C:\Data\Brennick\Tandera\Settings.xml)");
  settings_->LoadFromManifest();
  EXPECT_EQ(settings_->Databases()->Count(), 0);
  const std::string text = FileText(SettingsFile());
  EXPECT_THAT(text, ::testing::HasSubstr("<IsVisible>True</IsVisible>"));
  EXPECT_THAT(text, ::testing::HasSubstr(R"(<DatabasePath>C:\Data\Brennick\Tandera\ktData.mdb</DatabasePath>)"));
  EXPECT_THAT(text, ::testing::HasSubstr("<Databases>\n  </Databases>"));
  EXPECT_TRUE(settings_->ToolbarVisible());
}

// Unlike a load, a refresh without a file keeps the object's settings and saves them. It also
// makes the missing folder, which a plain save does not. The log lists these steps in order, and
// since Loaded() runs while the capture is active, it shows too that loading the new file logs
// nothing.
TEST_F(SettingsFileTest, RefreshWithoutAFileMakesTheFolderAndSavesThePresentSettings) {
  fs::remove_all(TanderaFolder());
  const Ref<fwDatabase> known = settings_->Databases()->Add("A", "Acme");
  const LogCapture log;
  settings_->RefreshFromManifest();
  EXPECT_EQ(settings_->Databases()->Item(1), known);
  EXPECT_EQ(Loaded()->Databases()->Item("A")->CompanyName(), "Acme");
  const std::string path = settings_->XMLPath();
  EXPECT_THAT(log.lines, ElementsAre(LogCapture::Line{"RefreshFromManifest - Reading XML File: " + path, HighLevel},
                                     LogCapture::Line{"RefreshFromManifest - File not located: " + path, HighLevel},
                                     LogCapture::Line{"RefreshFromManifest - Directory Created: " + path, HighLevel},
                                     LogCapture::Line{"RefreshFromManifest - New file saved: " + path, HighLevel},
                                     LogCapture::Line{"RefreshFromManifest - File Loaded: " + path, HighLevel}));
}

TEST_F(SettingsFileTest, TheDefaultDataFolderHoldsTheFilesWhenTheRegistryHasNone) {
  // Empties the registry before a new settings object is made, so that the object cannot find a
  // data folder there. The Brennick folder is created by hand because a refresh makes just the
  // last folder, Tandera.
  SeedRegistry("");
  fs::create_directories(DefaultDataFolder() / "Brennick");
  const Ref<fwSyncDataShare> settings = New<fwSyncDataShare>();
  settings->Databases()->Add("A");
  settings->RefreshFromManifest();
  EXPECT_THAT(FileText(DefaultDataFolder() / "Brennick" / "Tandera" / "Settings.xml"),
              ::testing::HasSubstr("<FilePath>A</FilePath>"));
}

// A save makes no folders. It raises 76, path not found, and leaves the disk as it was.
TEST_F(SettingsFileTest, SavingIntoAMissingFolderFailsAndLeavesNothing) {
  fs::remove_all(TanderaFolder());
  EXPECT_THAT([&] { settings_->SaveManifest(); }, ::pellamor::test_support::RaisesError(76));
  EXPECT_FALSE(fs::exists(TanderaFolder()));
}

// Only the settings' own folder is made: without the folder above it a
// refresh fails, naming the folder it could not make and why.
TEST_F(SettingsFileTest, RefreshingWithoutTheFolderAboveNamesTheFolderItCannotMake) {
  fs::remove_all(TanderaFolder().parent_path());
  EXPECT_THAT([&] { settings_->RefreshFromManifest(); },
              ::pellamor::test_support::RaisesError(
                  76, "", "Path not found: cannot create " + TanderaFolder().string() + ": No such file or directory"));
  EXPECT_FALSE(fs::exists(TanderaFolder()));
}

// With true, a save first goes back to fresh settings: the company file is forgotten, the toolbar
// is visible and XMLPath returns to its default. The file is therefore written to SettingsFile()
// and not to the Other.xml set just before.
TEST_F(SettingsFileTest, SavingAfreshForgetsCompanyFilesAndFindsTheDataFolderAgain) {
  settings_->Databases()->Add("A");
  settings_->SetXMLPath(R"(C:\Data\Other.xml)");
  settings_->SaveManifest(true);
  EXPECT_EQ(settings_->Databases()->Count(), 0);
  EXPECT_EQ(settings_->XMLPath(), R"(C:\Data\Brennick\Tandera\Settings.xml)");
  EXPECT_TRUE(settings_->ToolbarVisible());
  EXPECT_TRUE(fs::exists(SettingsFile()));
}

// A load that stops partway keeps what it read; the file still holds the
// rest, so the next save keeps it as a backup before replacing it.
TEST_F(SettingsFileTest, APartlyReadFileIsKeptAsABackupByTheNextSave) {
  // The empty IncludeJobs of B cannot be converted and ends the load there. Everything before it
  // is kept, including B with its CompanyName, which makes two company files. The SyncFolderID
  // after it and the whole of C are not read. The next save would lose them for good without the
  // backup.
  const std::string original = SettingsXml(
      "<Top>5</Top>", "<ActiveProfile>Work</ActiveProfile>",
      Database("A", "<CompanyName>Acme</CompanyName>") +
          Database("B", "<CompanyName>Beta</CompanyName><IncludeJobs></IncludeJobs><SyncFolderID>F</SyncFolderID>") +
          Database("C"));
  WriteSettings(original);
  const LogCapture log;
  settings_->LoadFromManifest();
  EXPECT_THAT(log.lines,
              ElementsAre(LogCapture::Line{"LoadFromManifest - ERROR: Type mismatch: 'IncludeJobs'", LowLevel}));
  EXPECT_EQ(settings_->ToolbarTop(), "5");
  EXPECT_EQ(settings_->ActiveProfile(), "Work");
  ASSERT_EQ(settings_->Databases()->Count(), 2);
  EXPECT_EQ(settings_->Databases()->Item("B")->CompanyName(), "Beta");
  EXPECT_EQ(settings_->Databases()->Item("B")->SyncFolderID(), "");
  EXPECT_FALSE(fs::exists(Backup()));

  // The load alone made no backup; it is this save that makes one, just before it replaces the
  // file. What it writes holds A and B but not C.
  settings_->SaveManifest();
  EXPECT_EQ(FileText(Backup()), original);
  EXPECT_EQ(Loaded()->Databases()->Count(), 2);

  // The new file reads whole, so later saves leave the backup alone.
  settings_->LoadFromManifest();
  // Had this save made another backup, the original would have moved on to Settings.xml.bak.1 and
  // Backup() would hold the newer text.
  settings_->SetActiveProfile("Home");
  settings_->SaveManifest();
  EXPECT_EQ(FileText(Backup()), original);
}

// The file is well-formed, but "maybe" is no boolean. The object remembers that its last read
// failed, even though the error went to the caller, and so its next save keeps the file.
TEST_F(SettingsFileTest, AFailedRefreshAlsoLeavesTheFileForABackup) {
  const std::string original = SettingsXml("", "", Database("A", "<IncludeJobs>maybe</IncludeJobs>"));
  WriteSettings(original);
  settings_->Databases()->Add("A");
  EXPECT_THAT([&] { settings_->RefreshFromManifest(); }, ::pellamor::test_support::RaisesError(13));
  settings_->SaveManifest();
  EXPECT_EQ(FileText(Backup()), original);
}

// The closing tags are missing, so the file cannot be taken as XML at all. The load does not wait
// for the next save here: it makes the backup and writes fresh settings at once.
TEST_F(SettingsFileTest, ADamagedFileIsReplacedButKeptAsABackup) {
  const std::string damaged = "<FWXML><Toolbar><Top>5</Top></Toolbar><Databases><Database>";
  WriteSettings(damaged);
  const LogCapture log;
  settings_->LoadFromManifest();
  EXPECT_EQ(FileText(Backup()), damaged);
  EXPECT_THAT(FileText(SettingsFile()), ::testing::HasSubstr("<IsVisible>True</IsVisible>"));
  // The list must not be empty before front() is called, so this check ends the test if nothing
  // was logged.
  ASSERT_FALSE(log.lines.empty());
  EXPECT_THAT(log.lines.front().message, ::testing::StartsWith("Settings file not well-formed"));
}

TEST_F(SettingsFileTest, AFileThatIsThereButCannotBeReadIsNeverReplaced) {
  // A link to /dev/zero exists but is not a regular file, and reading it would not come to an end.
  // It has to be refused by its kind before it is read. Unlike a file without read permission,
  // this also works when the tests run as root.
  fs::create_symlink("/dev/zero", SettingsFile());
  const LogCapture log;
  settings_->LoadFromManifest();
  EXPECT_THAT([&] { settings_->RefreshFromManifest(); }, ::pellamor::test_support::RaisesError(70));
  EXPECT_THAT([&] { settings_->SaveManifest(); }, ::pellamor::test_support::RaisesError(70));
  // is_symlink looks at the link itself, so it shows that none of the three calls has put a
  // regular file in its place.
  EXPECT_TRUE(fs::is_symlink(SettingsFile()));
  EXPECT_FALSE(fs::exists(Backup()));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_THAT(log.lines.front().message, ::testing::StartsWith("Settings file cannot be read"));
  EXPECT_THAT(log.lines, ::testing::Contains(LogCapture::Line{
                             "LoadFromManifest - ERROR: Permission denied: cannot read " + SettingsFile().string() +
                                 ": not a regular file",
                             LowLevel}));
}

}  // namespace
}  // namespace pellamor::ombrise

namespace pellamor::ombrise {
namespace {

// ---- What a save replaces

class NotASettingsFile : public SettingsFileTest, public ::testing::WithParamInterface<std::string> {};

// A save looks at the file it is about to replace even if the object has not loaded it. Content
// that is not a settings file is moved aside first, and one log line names both paths. The backup
// is checked before Loaded(), so it can come from nothing but the save.
TEST_P(NotASettingsFile, IsKeptAsABackupByASaveThatNeverReadIt) {
  WriteSettings(GetParam());
  settings_->Databases()->Add("A");
  const LogCapture log;
  settings_->SaveManifest();
  EXPECT_EQ(FileText(Backup()), GetParam());
  EXPECT_THAT(log.lines, ElementsAre(LogCapture::Line{"Settings file " + SettingsFile().string() +
                                                          " is not a settings file, kept as " + Backup().string(),
                                                      LowLevel}));
  EXPECT_EQ(Loaded()->Databases()->Count(), 1);
}

// Being well-formed is not enough: the second page has no settings in it and is kept too, as is a
// settings file that breaks off. The last text is given a length of 6 because it holds a zero byte
// that would otherwise end it. Its literal is split after \x7f because the E that follows would be
// read as part of the hex number.
INSTANTIATE_TEST_SUITE_P(SettingsFile, NotASettingsFile,
                         ::testing::Values("<!DOCTYPE html><html><body><p>Sign in<br></body></html>",
                                           "<html><body><p>well-formed, but no settings</p></body></html>",
                                           "<FWXML><Toolbar><Top>5</Top>", "plain text\n",
                                           std::string("\x7f" "ELF\0\x01", 6)));

TEST_F(SettingsFileTest, KeepsThreeGenerationsOfBackups) {
  // Each round overwrites what the last save wrote with text that is not a settings file, so each
  // save makes a backup. The older ones move up by one: after "second" the first is .bak.1, after
  // "third" it is .bak.2, and after "fourth" it is gone.
  for (const char* text : {"first", "second", "third", "fourth"}) {
    WriteSettings(text);
    settings_->SaveManifest();
  }
  EXPECT_EQ(FileText(Backup()), "fourth");
  EXPECT_EQ(FileText(Backup(1)), "third");
  EXPECT_EQ(FileText(Backup(2)), "second");
  EXPECT_FALSE(fs::exists(Backup(3)));
}

// ---- Several settings objects saving one file

std::vector<std::string> PathsOf(const fwSyncDataShare& settings) {
  // Keeps the order of the collection, so the tests that use it also check where added company
  // files are placed.
  std::vector<std::string> paths;
  for (const Ref<fwDatabase>& database : *settings.Databases()) paths.push_back(database->FilePath());
  return paths;
}

// The add-in and the engine each read the file, change their own copy of the
// settings and save, one after the other.
class SharedFileTest : public SettingsFileTest {
protected:
  // Both copies load the same saved file, so they start from one common state. That state tells a
  // later save what its object has changed itself and what the file gained from the other.
  void SetUp() override {
    SettingsFileTest::SetUp();
    settings_->Databases()->Add("Shared", "Shared Ltd");
    settings_->Databases()->Add("Other", "Other Ltd");
    settings_->SaveManifest();
    addIn_ = Loaded();
    engine_ = Loaded();
  }

  Ref<fwSyncDataShare> addIn_;
  Ref<fwSyncDataShare> engine_;
};

// The add-in saves first, and the engine does so without having seen that save. The engine left
// ToolbarTop alone, so the 12 in the file stays. Merging goes down to single values: SyncFolderID
// from one and InitialRun from the other meet in the same company file. The third save shows that
// the add-in keeps the engine's changes too, though it has not loaded again.
TEST_F(SharedFileTest, EachSaveKeepsWhatTheOtherChanged) {
  addIn_->SetToolbarTop("12");
  addIn_->Databases()->Add("Added by the add-in");
  addIn_->Databases()->Item("Shared")->SetSyncFolderID("folder");
  engine_->SetDebugLevel(HighLevel);
  engine_->Databases()->Add("Added by the engine");
  engine_->Databases()->Item("Shared")->SetInitialRun(NotInitialRun);
  addIn_->SaveManifest();
  engine_->SaveManifest();
  addIn_->SetToolbarLeft("3");
  addIn_->SaveManifest();

  const Ref<fwSyncDataShare> saved = Loaded();
  EXPECT_EQ(saved->ToolbarTop(), "12");
  EXPECT_EQ(saved->ToolbarLeft(), "3");
  EXPECT_EQ(saved->DebugLevel(), HighLevel);
  EXPECT_THAT(PathsOf(*saved), ElementsAre("Shared", "Other", "Added by the add-in", "Added by the engine"));
  EXPECT_EQ(saved->Databases()->Item("Shared")->SyncFolderID(), "folder");
  EXPECT_EQ(saved->Databases()->Item("Shared")->InitialRun(), NotInitialRun);
  EXPECT_FALSE(fs::exists(Backup()));
}

// Merging cannot keep both texts when the two changed the same property. The engine saves last, so
// its name stays, with no error.
TEST_F(SharedFileTest, AValueBothChangedIsTheLaterSaves) {
  addIn_->Databases()->Item("Shared")->SetCompanyName("from the add-in");
  engine_->Databases()->Item("Shared")->SetCompanyName("from the engine");
  addIn_->SaveManifest();
  engine_->SaveManifest();
  EXPECT_EQ(Loaded()->Databases()->Item("Shared")->CompanyName(), "from the engine");
}

class RemovedWhileChanged : public SharedFileTest, public ::testing::WithParamInterface<bool> {};

// A company file that one removed while the other changed it stays removed,
// whichever saves last, and later saves of the other do not bring it back.
TEST_P(RemovedWhileChanged, StaysRemoved) {
  const bool removerSavesFirst = GetParam();
  addIn_->Databases()->Remove("Shared");
  engine_->Databases()->Item("Shared")->SetLastSyncDate("3/1/2024");
  (removerSavesFirst ? addIn_ : engine_)->SaveManifest();
  (removerSavesFirst ? engine_ : addIn_)->SaveManifest();
  EXPECT_THAT(PathsOf(*Loaded()), ElementsAre("Other"));
  // The engine still has Shared in its own collection, although the file no longer lists it.
  // Changing it again must not make it count as a newly added company file.
  engine_->Databases()->Item("Shared")->SetLastSyncDate("3/2/2024");
  engine_->SaveManifest();
  EXPECT_THAT(PathsOf(*Loaded()), ElementsAre("Other"));
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, RemovedWhileChanged, ::testing::Bool());

TEST_F(SharedFileTest, ARefreshKeepsWhatTheObjectAddedAndRemovedButDidNotSave) {
  // Neither change has reached the file when the refresh reads it. The file still lists Other and
  // knows nothing of Pending, but the refresh may not undo either. The save then takes over the
  // engine's new company file and puts Pending after it.
  addIn_->Databases()->Add("Pending");
  addIn_->Databases()->Remove("Other");
  engine_->Databases()->Add("From the engine");
  engine_->SaveManifest();
  addIn_->RefreshFromManifest();
  addIn_->SaveManifest();
  EXPECT_THAT(PathsOf(*Loaded()), ElementsAre("Shared", "From the engine", "Pending"));
}

// A company file counts as removed only if the object once had it. The fresh object does not list
// Shared and Other, but it has not read them either, so the save leaves them and adds New at the
// end.
TEST_F(SharedFileTest, AnObjectThatNeverReadTheFileRemovesNothingFromIt) {
  const Ref<fwSyncDataShare> fresh = New<fwSyncDataShare>();
  fresh->Databases()->Add("New");
  fresh->SaveManifest();
  EXPECT_THAT(PathsOf(*Loaded()), ElementsAre("Shared", "Other", "New"));
}

TEST_F(SharedFileTest, APathThatIsNotTakenIsNotWrittenBack) {
  // The engine has not changed SyncLogPath itself, so a merge would normally keep the value in the
  // file. This one lies outside the data folder, and the save writes the engine's own path over
  // it.
  WriteSettings(SettingsXml("", R"(<SyncLogPath>C:\Elsewhere\sync.txt</SyncLogPath>)", Database("Shared")));
  engine_->SaveManifest();
  EXPECT_EQ(Loaded()->SyncLogPath(), engine_->SyncLogPath());
  EXPECT_THAT(FileText(SettingsFile()), ::testing::Not(::testing::HasSubstr("Elsewhere")));
}

// Adds count company files, saving after each, as a process of its own.
int AddCompanyFilesAndSave(int process, int count) {
  // Runs in a child process, where a failed expectation would not reach the parent. A COM error is
  // therefore turned into exit code 1, which the parent checks. Each name holds the process and a
  // running number, such as "Process 1 file 0", so none is refused as a duplicate and a lost save
  // lowers the final count.
  try {
    const Ref<fwSyncDataShare> settings = New<fwSyncDataShare>();
    settings->LoadFromManifest();
    for (int i = 0; i < count; ++i) {
      settings->Databases()->Add("Process " + std::to_string(process) + " file " + std::to_string(i));
      settings->SaveManifest();
    }
    return 0;
  } catch (const automation::ComError&) {
    return 1;
  }
}

TEST_F(SharedFileTest, ProcessesSavingAtOnceLoseNothing) {
  constexpr int kProcesses = 3;
  constexpr int kFilesEach = 30;
  std::vector<pid_t> children;
  for (int process = 0; process < kProcesses; ++process) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit: the child leaves without the parent's exit handlers and checks.
    if (child == 0) _exit(AddCompanyFilesAndSave(process, kFilesEach));
    children.push_back(child);
  }
  // Meanwhile this process reads the file over and over: it is always whole.
  const LogCapture log;
  std::vector<int> exits;
  // Each round loads the file once and then asks after the children without waiting. waitpid gives
  // 0 for a child that still runs, which stays in the list; a finished one leaves it and its
  // status is kept. The loop ends when the list is empty, so there is then one status for each
  // child.
  for (std::vector<pid_t> running = children; !running.empty();) {
    New<fwSyncDataShare>()->LoadFromManifest();
    std::erase_if(running, [&](pid_t child) {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) != child) return false;
      exits.push_back(status);
      return true;
    });
  }
  for (const int status : exits) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // A load logs a file that is missing, damaged or only partly readable. An empty log means that
  // none of the reads met a file in the middle of being written.
  EXPECT_THAT(log.lines, ::testing::IsEmpty());
  // The two company files from SetUp and 3 times 30 added ones make 92. If a save had overwritten
  // another process's entry, the count would be lower.
  EXPECT_EQ(Loaded()->Databases()->Count(), 2 + kProcesses * kFilesEach);
}

}  // namespace
}  // namespace pellamor::ombrise
