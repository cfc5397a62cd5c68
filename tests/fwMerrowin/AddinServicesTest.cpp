// The add-in's shared routines: its log, help and web pages, the mail
// client's folders, the edits that wait and the deleted records' links.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fwMerrowin/AddinConnection.h"
#include "fwMerrowin/AddinEnvironment.h"
#include "fwMerrowin/AddinHelp.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/AddinValues.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/ThreadLinkDb.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/BoundedArray.h"
#include "platform/forms/Host.h"
#include "platform/mail/Items.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include "tests/fwMerrowin/AddinTestSupport.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using automation::Variant;
using veltrane::test_support::Link;

class AddinServicesTest : public test_support::AddinTest {
protected:
  std::filesystem::path LogFile() const { return TanderaFolder() / "ktDebug.txt"; }
  std::string Log() const {
    std::ifstream in(LogFile());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Settings of the open company file, its customers in the contacts folder.
  ombrise::fwDatabase& ActiveFile() {
    const Ref<ombrise::fwDatabase> file = addin.SyncSettings->Databases()->Add(companyPath.string());
    file->SetIncludeCustomers(true);
    file->SetCustFolderID(mail.Contacts()->EntryID());
    addin.SyncSettings->SetActiveDB(file);
    return *file;
  }
};

TEST_F(AddinServicesTest, ALineIsWrittenByItsLevelAndAFullLogStartsAfresh) {
  addin.SyncSettings->SetDebugLevel(ombrise::fwDebugLevel{1});
  SpitLog("level two", 2);
  SpitLog("level one", 1);
  SpitLog("level zero", 0);
  EXPECT_EQ(Log(), "03022026::08:00:00:000 [OLCOMADDIN] level one\r\n03022026::08:00:00:000 [OLCOMADDIN] level zero\r\n");

  for (const uintmax_t size : {uintmax_t{100'000}, uintmax_t{100'001}}) {
    std::filesystem::resize_file(LogFile(), size);
    SpitLog("next", 0);
    EXPECT_EQ(std::filesystem::file_size(LogFile()) > size, size == 100'000) << size;
  }
}

TEST_F(AddinServicesTest, HelpTopicsOpenTheirPagesAndAnUnknownOneTheFirst) {
  struct Viewer : forms::HelpViewer {
    void ShowPage(std::string_view page) override { pages.emplace_back(page); }
    std::vector<std::string> pages;
  } viewer;
  addin.Help = &viewer;
  for (const int32_t topic : {8, 21, 22, 1, 48, 0, 49}) ShowHelpTopic(topic);
  EXPECT_EQ(viewer.pages, (std::vector<std::string>{
                              "fwtandera/Topics/task_map_fields.html", "fwtandera/Topics/task_map_fields.html",
                              "fwtandera/Topics/task_map_fields.html", "fwtandera/Topics/Welcome.html",
                              "fwtandera/Topics/IDH_setup_complete.html", "fwtandera/Topics/Welcome.html",
                              "fwtandera/Topics/Welcome.html"}));
  EXPECT_EQ(HelpTopicPage(43), "/Topics/IDH_error_conflict.html");
  EXPECT_EQ(HelpTopicPage(49), "");
}

TEST_F(AddinServicesTest, WebPagesOpenThroughTheShellAndOtherValuesDoNothing) {
  std::vector<std::string> opened;
  winsys::SetShellOpenHandler([&](std::string_view target) {
    opened.emplace_back(target);
    return 42;
  });
  addin.SyncSettings->SetHelpWebPage("https://help.example/");
  addin.SyncSettings->SetUpdatesWebPage("https://updates.example/");
  for (const int32_t page : {57, 58, 56, 59}) ShowWebPage(static_cast<ktWebPage>(page));
  winsys::SetShellOpenHandler({});
  EXPECT_EQ(opened, (std::vector<std::string>{"https://help.example/", "https://updates.example/"}));
}

TEST_F(AddinServicesTest, TheDataFolderAndProfileComeFromTheMachineAndTheShutdownDropsTheObjects) {
  EXPECT_EQ(GetDataDir(), addin.SyncSettings->DataDir());
  SeedRegistry(std::string(ombrise::test_support::kShellFolders) + "\n");
  EXPECT_EQ(GetDataDir(), winsys::CommonAppData().string()) << "a machine that names no data folder";
  EXPECT_EQ(GetCurrentProfile(), "Outlook");
  addin.CurrentProfile = nullptr;
  EXPECT_EQ(GetCurrentProfile(), winsys::MailStoreRoot().filename().string());

  LinkDb();
  Issues();
  DumpObjects();
  EXPECT_FALSE(HoldsLinkDb());
  EXPECT_FALSE(addin.Issues);
  EXPECT_FALSE(addin.SyncSettings);
}

TEST(AddinTexts, FileNamesListCountsAndVersions) {
  EXPECT_EQ(GetFileName(R"(C:\Books\Acme.fwd)"), "Acme.fwd");
  EXPECT_EQ(GetFileName("Acme.fwd"), "Acme.fwd");
  EXPECT_EQ(GetFileName(R"(C:\Books\)"), "");
  automation::VariantArray values(std::vector<automation::Bounds>{{0, 1}, {0, 4}});
  EXPECT_EQ(GetListEntryCount(Variant(values)), 5);
  EXPECT_EQ(GetListEntryCount(Variant(automation::VariantArray(0, 2))), 0);
  EXPECT_EQ(GetListEntryCount(Variant()), 0);
  EXPECT_TRUE(IsOutlook2000("9.0.0.2711"));
  EXPECT_FALSE(IsOutlook2000("10.0"));
  EXPECT_FALSE(IsOutlook2000("16.0.0.0"));
}

TEST_F(AddinServicesTest, WaitingEditsAreFoundAndACheckThatCannotLookCountsAsEdits) {
  ActiveFile();
  EXPECT_FALSE(DirtyGirlsExist("", ""));
  const std::string folder = mail.Contacts()->EntryID();
  EXPECT_FALSE(DirtyGirlsExist(folder, ""));
  const auto contact = mail.SaveContact(mail.Contacts(), "Ann", "Lee");
  Seed({Link(contact->EntryID(), "1", folder, veltrane::fwVend, true)});
  EXPECT_FALSE(DirtyGirlsExist(folder, ""));
  EXPECT_TRUE(DirtyGirlsExist("", folder));
  EXPECT_NE(Log().find("DirtyGirlsExist - DirtyItems (1) found on configuration load (Vendor)"), std::string::npos);
  EXPECT_FALSE(HoldsLinkDb());
  // A folder the mail client cannot find, or a link database that cannot be
  // read, says nothing of the edits in it.
  EXPECT_TRUE(DirtyGirlsExist("no such folder", ""));
  std::ofstream(DatabaseFile(), std::ios::trunc) << "no database";
  EXPECT_TRUE(DirtyGirlsExist(folder, ""));
  EXPECT_FALSE(HoldsLinkDb());
  addin.OLApp = nullptr;
  EXPECT_TRUE(DirtyGirlsExist(folder, ""));
}

// Another program's edit marks no link: a card that differs from what its
// link last carried is an edit waiting, as a marked one is, for the type it
// is linked as; one that holds what its link carried is none. The add-in's
// own link database and settings weigh it, with no engine run on the thread.
TEST_F(AddinServicesTest, ACardThatDiffersFromWhatItsLinkCarriedIsAnEditWaiting) {
  ombrise::fwDatabase& file = ActiveFile();
  file.SetCustPhoneMap("Business Phone");
  const std::string folder = file.CustFolderID();
  const auto contact = mail.SaveContact(mail.Contacts(), "Ann", "Lee");
  Seed({Link(contact->EntryID(), "1", folder, veltrane::fwCust)});
  LinkDb().KeepCarried(contact->EntryID(), {veltrane::ContactMappedValues(contact, veltrane::fwCust, file), "", "1"});
  DropLinkDb();
  EXPECT_FALSE(DirtyGirlsExist(folder, folder));
  contact->SetProperty("BusinessTelephoneNumber", Variant("555-0166"));
  contact->Save();
  EXPECT_FALSE(RowOf(contact->EntryID()).OLDirty);
  EXPECT_TRUE(DirtyGirlsExist(folder, ""));
  EXPECT_NE(Log().find("DirtyGirlsExist - DirtyItems (1) found on configuration load (Customer)"), std::string::npos);
  EXPECT_FALSE(DirtyGirlsExist("", folder)) << "linked as a customer";
  EXPECT_FALSE(HoldsLinkDb());
}

// A run takes a card that no link of its folder holds, or holds only as
// entered new, as a new contact, unless a record's add claims it: to the
// check it is a change waiting, in the vendors' folder as in the customers'.
// A run sends from the sync folder whatever folders the settings name for
// the types (after the set-up wizard they name none): the check looks there
// too.
TEST_F(AddinServicesTest, ACardARunWouldTakeAsNewIsAChangeWaiting) {
  ombrise::fwDatabase& file = ActiveFile();
  file.SetIncludeVendors(true);
  const std::string folder = mail.Contacts()->EntryID();
  const auto contact = mail.SaveContact(mail.Contacts(), "Ann", "Lee");
  EXPECT_TRUE(DirtyGirlsExist("", folder)) << "no link holds it";
  EXPECT_NE(Log().find("DirtyGirlsExist - DirtyItems (1) found on configuration load (Vendor)"), std::string::npos);
  Seed({Link(contact->EntryID(), "", folder)});
  EXPECT_TRUE(DirtyGirlsExist("", folder)) << "entered as new";
  LinkDb().BeginContactAdd(contact->EntryID(), file.FilePath(), "Ann Lee", "1", folder);
  DropLinkDb();
  EXPECT_FALSE(DirtyGirlsExist(folder, folder)) << "its record's add claims it";

  const auto other = mail.SaveContact(mail.Contacts(), "Bo", "Ray");
  file.SetCustFolderID("");
  file.SetSyncFolderID(folder);
  EXPECT_TRUE(DirtyGirlsExist(file.CustFolderID(), file.VendFolderID())) << "in the sync folder";
  Seed({Link(other->EntryID(), "2", folder, veltrane::fwCust)});
  EXPECT_FALSE(DirtyGirlsExist(file.CustFolderID(), file.VendFolderID()));
  EXPECT_FALSE(HoldsLinkDb());
}

TEST_F(AddinServicesTest, FoldersAreFoundRenamedClearedAndDeletedWithTheirLinks) {
  ASSERT_TRUE(ConnectToFenwold(true));
  ombrise::fwDatabase& file = ActiveFile();
  const auto contact = mail.SaveContact(mail.Contacts(), "Ann", "Lee");
  Seed({Link(contact->EntryID(), "1", file.CustFolderID(), veltrane::fwCust)});

  ScanForNameChange();
  EXPECT_EQ(file.CompanyName(), "Harbour Lights");
  EXPECT_EQ(mail.Contacts()->Name(), "Harbour Lights - Customers");

  EXPECT_TRUE(FolderExists(file.CustFolderID()));
  EXPECT_FALSE(GetFolder("gone"));
  EXPECT_FALSE(GetContactItem("gone"));
  EXPECT_EQ(GetContactItem(contact->EntryID())->EntryID(), contact->EntryID());

  file.SetCustMappingAltered(true);
  MappingChangedWork();
  EXPECT_EQ(mail.Contacts()->Items()->Count(), 0);
  EXPECT_TRUE(Rows().empty());

  const auto other = mail.Contacts()->Folders()->Add("Vendors");
  other->SetShowAsOutlookAB(true);
  const std::string otherID = other->EntryID();
  Seed({Link("x", "2", otherID, veltrane::fwVend)});
  DeleteFolder(otherID);
  EXPECT_FALSE(other->ShowAsOutlookAB());
  EXPECT_NE(Log().find("DeleteFolder - Folder deleted for ID: " + otherID + " (Vendors)"), std::string::npos);
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(HoldsLinkDb());
  KillFWConn();
}

TEST_F(AddinServicesTest, TheLinksOfCustomersAndVendorsDeletedInTheCompanyFileGo) {
  ActiveFile();
  const std::string linked = AddCustomer("Acme");
  const std::string unlinked = AddCustomer("Brook");
  const std::string vendor = AddVendor("Supply");
  const auto contact = mail.SaveContact(mail.Contacts(), "Ann", "Lee");
  const std::string folder = mail.Contacts()->EntryID();
  Seed({Link(contact->EntryID(), linked, folder, veltrane::fwCust), Link("kept", "80000099-1", folder, veltrane::fwCust),
        Link("gone", vendor, folder, veltrane::fwVend)});
  Send("<ListDelRq><ListDelType>Customer</ListDelType><ListID>" + linked + "</ListID></ListDelRq>"
       "<ListDelRq><ListDelType>Customer</ListDelType><ListID>" + unlinked + "</ListID></ListDelRq>"
       "<ListDelRq><ListDelType>Vendor</ListDelType><ListID>" + vendor + "</ListID></ListDelRq>");
  ASSERT_TRUE(ConnectToFenwold(true));

  clsMerrowin controller;
  controller.CheckForDeletedItemsInFW();
  KillFWConn();

  EXPECT_EQ(veltrane::test_support::EntryIDsOf(Rows()), std::vector<std::string>{"kept"});
  EXPECT_FALSE(HoldsLinkDb());
  // The vendor's link named no contact the mail client has.
  EXPECT_NE(Log().find("CheckForDeletedItemsInFW - Unable to locate deleted FW contact in OL."), std::string::npos);
}

// Without active settings no folder is named: the clean-up of deleted
// records leaves every link as it is.
TEST_F(AddinServicesTest, TheCleanUpOfDeletedRecordsWithoutActiveSettingsLeavesEveryLink) {
  const std::string deleted = AddCustomer("Acme");
  Seed({Link("kept", deleted, mail.Contacts()->EntryID(), veltrane::fwCust)});
  Send("<ListDelRq><ListDelType>Customer</ListDelType><ListID>" + deleted + "</ListID></ListDelRq>");
  ASSERT_TRUE(ConnectToFenwold(true));

  clsMerrowin().CheckForDeletedItemsInFW();
  KillFWConn();

  EXPECT_EQ(veltrane::test_support::EntryIDsOf(Rows()), std::vector<std::string>{"kept"});
  EXPECT_FALSE(HoldsLinkDb());
}

}  // namespace
}  // namespace pellamor::kantrell
