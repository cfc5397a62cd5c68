// The synchronisation wizard's review pages: categories applied to the
// contacts that found no record, the duplicate check against the company's
// names, the walk over the issues with their resolutions, and the tree of the
// changes to accept.
#include "fwMerrowin/wizard/WizardReview.h"

#include "fwSyncOutlook/dbManager.h"
#include "tests/fwMerrowin/wizard/WizardTestSupport.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using forms::ScriptedDisplay;

class ReviewPagesTest : public test_support::WizardTest {
protected:
  void SetUp() override {
    // The form is a member, so it already exists before this runs; the base set-up and the company
    // have to be in place before the form is shown.
    WizardTest::SetUp();
    SetUpCompany(true);
    // Shown without waiting, so that its controls take the test's clicks.
    reviewed.Show(forms::ShowMode::Modeless);
  }
  void TearDown() override {
    // The form goes first, while the desktop and state of the base fixture are still there, in the
    // reverse order of SetUp.
    reviewed.Unload();
    WizardTest::TearDown();
  }

  // A contact that found no record, filed as fileAs.
  Ref<clsLink> Unmatched(const std::string& entryID) {
    // The empty list ID and NoFenwoldMatch make it a contact without a record. The user action is
    // merely value-initialised, so a test that expects a particular action must get it from the
    // page or set it itself.
    return test_support::AddLink(Link(entryID, "", veltrane::NoFenwoldMatch, veltrane::fwSyncActionType{}));
  }
  // A conflict or a duplicate of the link's contact.
  void AddIssue(const clsLink& link, ktIssueType type) {
    // An issue needs three things that agree on the entry ID: the link made beforehand, the
    // conflict object in Issues(), and a stored row. The row is what RowOf reads back after a
    // resolution. Each call seeds one more row, and the tests rely on the earlier ones staying.
    const auto conflict = automation::New<clsConflictObj>();
    conflict->SetOutlookEntryID(link.EntryID());
    conflict->SetEntType(veltrane::fwCust);
    conflict->SetIsDupe(type == ktDuplicate);
    Issues().Add(conflict, type, link.FileAs());
    Seed({veltrane::test_support::Link(link.EntryID(), link.ListID(), "folder-1")});
  }
  ReviewControls& ui() { return reviewed.UI().review; }
  bool Enabled(int32_t button) { return reviewed.UI().Command1[button].Enabled(); }

  // Declared before the form, because the form is constructed with a reference to it and members
  // are built in declaration order.
  WizardReview pages;
  frmWizard reviewed{desktop.desktop, pages, folder, company};
};

TEST_F(ReviewPagesTest, CategoriesAreAppliedToEverySelectedBlock) {
  Unmatched("c1");
  Unmatched("c2")->SetStatusAction(veltrane::addVendor);
  // c3 already has its record, so it must stay off the page: four links give three rows. From here
  // on row numbers and links differ, and row 3 is c4.
  test_support::AddLink(Link("c3", "L3", veltrane::LinkSuccess, veltrane::NoAction));
  Unmatched("c4");
  reviewed.GoToPage(kPageCategories);
  EXPECT_EQ(ui().Spread1.MaxRows(), 3);
  EXPECT_EQ(ui().Spread1.Cell(2, kCategoryColumn).text, "Vendor");
  EXPECT_EQ(ui().Spread1.Cell(3, kEntryIDColumn).text, "c4");
  // c1 was added without a chosen action; showing the page is what turns that into AskMeLater. c2
  // shows as Vendor because its status action was already addVendor.
  EXPECT_EQ(Links().GetName("c1", GetByEntryID)->UserAction(), veltrane::AskMeLater);
  std::vector<std::string> choices;
  for (int32_t item = 0; item < ui().cboTypeApply.ListCount(); ++item) choices.push_back(ui().cboTypeApply.List(item));
  EXPECT_EQ(choices, (std::vector<std::string>{"Ask Me Later", "Customer", "Vendor", "Ignore", "Manually Match"}));

  // One block over rows 1 to 3 covers c1, c2 and c4. The choices count from 0, so 1 is "Customer".
  // Applying it sets three fields together on each link, and c2's earlier vendor choice is
  // overwritten.
  ui().Spread1.UserSelectRows({1, 3}, false);
  ui().cboTypeApply.UserChoose(1);
  EXPECT_TRUE(ScriptedDisplay::Click(reviewed, "cmdTypeApply"));
  for (const char* id : {"c1", "c2", "c4"}) {
    const Ref<clsLink> link = Links().GetName(id, GetByEntryID);
    EXPECT_EQ(link->UserAction(), veltrane::FenwoldAdd) << id;
    EXPECT_EQ(link->StatusAction(), veltrane::addCustomer) << id;
    EXPECT_EQ(link->EntType(), veltrane::fwCust) << id;
  }
  ui().Spread1.UserSelectRows({1, 1}, false);
  // The true flag adds this block to the one before, so rows 1 and 3 are selected and row 2 is
  // not. Choice 4, "Manually Match", is answered with a message box for the two rows, and c1 keeps
  // the action it had.
  ui().Spread1.UserSelectRows({3, 3}, true);
  ui().cboTypeApply.UserChoose(4);
  ScriptedDisplay::Click(reviewed, "cmdTypeApply");
  ASSERT_EQ(desktop.display.MessageBoxes().size(), 1u);
  EXPECT_EQ(Links().GetName("c1", GetByEntryID)->UserAction(), veltrane::FenwoldAdd);
  // The two blocks are still selected after the refusal, so no new selection is needed. Ignore
  // goes into the status action while the user action becomes NoAction; both have to be checked,
  // since neither alone tells the outcome.
  ui().cboTypeApply.UserChoose(3);
  ScriptedDisplay::Click(reviewed, "cmdTypeApply");
  EXPECT_EQ(Links().GetName("c4", GetByEntryID)->StatusAction(), veltrane::Ignore);
  EXPECT_EQ(Links().GetName("c4", GetByEntryID)->UserAction(), veltrane::NoAction);
  EXPECT_EQ(ui().Spread1.Cell(3, kCategoryColumn).text, "Ignore");
}

// Next and Back follow the open issues either way; each resolution sets the
// link's action and marks its row; the last one leaves for the accept page.
TEST_F(ReviewPagesTest, TheIssueWalkResolvesEachKind) {
  const Ref<clsLink> first = test_support::AddLink(Link("c1", "L1", veltrane::LinkSuccess, veltrane::NoAction));
  const Ref<clsLink> second = test_support::AddLink(Link("c2", "L2", veltrane::LinkSuccess, veltrane::NoAction));
  const Ref<clsLink> third = test_support::AddLink(Link("c3", "", veltrane::NoFenwoldMatch, veltrane::FenwoldAdd));
  AddIssue(*first, ktConflict);
  AddIssue(*second, ktConflict);
  AddIssue(*third, ktDuplicate);
  reviewed.GoToPage(kPageIssues);
  // Opens the first of the three issues. Nothing lies before it, so Back is off, and the counter
  // reads 3.
  pages.ShowNextIssue(true);
  EXPECT_FALSE(Enabled(kBackButton));
  EXPECT_TRUE(Enabled(kNextButton));
  EXPECT_EQ(ui().lblIssueCtr.Caption(), "3");
  EXPECT_TRUE(ui().fraConflict.Visible());
  // Letting the contact win means that the record is to be modified, hence FenwoldMod. The same
  // click moves the walk on to the second issue.
  ScriptedDisplay::Click(reviewed, "cmdOLWins");
  EXPECT_EQ(first->UserAction(), veltrane::FenwoldMod);
  // Now at the second: an open issue follows, none before it is open.
  EXPECT_FALSE(Enabled(kBackButton));
  EXPECT_TRUE(Enabled(kNextButton));
  // Steps past the second issue without resolving it. At the third, Back is therefore enabled,
  // because an open issue lies behind, and Next is off, because none follows.
  pages.ShowNextIssue(true);
  EXPECT_EQ(pages.CurrentIssueType(), ktDuplicate);
  EXPECT_TRUE(Enabled(kBackButton));
  EXPECT_FALSE(Enabled(kNextButton));
  // This is the contact's own name with other capitals and spaces around it. It doesn't count as a
  // new name: a message box appears and the walk stays on the duplicate.
  ui().txtDupe.UserType("  CONTACT C3 ");
  ScriptedDisplay::Click(reviewed, "cmdModifyDupe");
  ASSERT_EQ(desktop.display.MessageBoxes().size(), 1u);
  EXPECT_EQ(pages.CurrentIssueType(), ktDuplicate);
  // A name that really differs is taken over into FileAs and the link stays an addition. With
  // nothing open after the third issue, the walk turns back to the second one, which was skipped.
  ui().txtDupe.UserType("Contact c3 Ltd");
  ScriptedDisplay::Click(reviewed, "cmdModifyDupe");
  EXPECT_EQ(third->FileAs(), "Contact c3 Ltd");
  EXPECT_EQ(third->UserAction(), veltrane::FenwoldAdd);
  EXPECT_EQ(pages.CurrentIssueType(), ktConflict);
  // Leaving a conflict unresolved marks both sides of its row dirty, so the difference stays on
  // record. As it was the last open issue, the walk ends, and the current type is 0 when no issue
  // is shown.
  ScriptedDisplay::Click(reviewed, "Command2");
  EXPECT_EQ(second->UserAction(), veltrane::ConflictNonResolve);
  EXPECT_TRUE(RowOf("c2").OLDirty);
  EXPECT_TRUE(RowOf("c2").FWDirty);
  EXPECT_EQ(reviewed.CurrentPage(), kPageAccept);
  EXPECT_EQ(pages.CurrentIssueType(), 0);
}

TEST_F(ReviewPagesTest, IgnoreAllMarksEveryIssueAndLeavesThePage) {
  const Ref<clsLink> conflicted = test_support::AddLink(Link("c1", "L1", veltrane::LinkSuccess, veltrane::NoAction));
  const Ref<clsLink> duplicate = test_support::AddLink(Link("c2", "", veltrane::NoFenwoldMatch, veltrane::FenwoldAdd));
  AddIssue(*conflicted, ktConflict);
  AddIssue(*duplicate, ktDuplicate);
  reviewed.GoToPage(kPageIssues);
  pages.ShowNextIssue(true);
  pages.IgnoreAllConflicts();
  // The kind of issue decides the outcome. A conflict has a record as well as a contact, so both
  // sides stay dirty; the duplicate has no record yet, so it is put off and its contact side alone
  // is marked.
  EXPECT_EQ(conflicted->UserAction(), veltrane::ConflictNonResolve);
  EXPECT_EQ(duplicate->UserAction(), veltrane::AskMeLater);
  EXPECT_TRUE(RowOf("c1").FWDirty);
  EXPECT_TRUE(RowOf("c1").OLDirty);
  EXPECT_TRUE(RowOf("c2").OLDirty);
  EXPECT_FALSE(RowOf("c2").FWDirty);
  EXPECT_EQ(Issues().GetUnaddressedCount(), 0);
  // The walk above ended on the accept page with a modification and an addition outstanding. Here
  // neither link keeps a change to carry out, and the wizard goes to its last page.
  EXPECT_EQ(reviewed.CurrentPage(), kPageComplete);
}

TEST_F(ReviewPagesTest, TheAcceptTreeGroupsTheChangesBySide) {
  // The three additions get names of their own and the tree must show those; m1 is given none and
  // appears as "Contact m1". n1 has no action and must not appear at all.
  for (const char* id : {"a1", "a2", "a3"})
    test_support::AddLink(Link(id, "L" + std::string(id), veltrane::NoOutlookMatch, veltrane::OutlookAdd))
        ->SetName(std::string("Name ") + id);
  test_support::AddLink(Link("m1", "L4", veltrane::LinkSuccess, veltrane::FenwoldMod));
  test_support::AddLink(Link("n1", "L5", veltrane::LinkSuccess, veltrane::NoAction));
  pages.FillAcceptTree();
  std::vector<std::string> nodes;
  // Flattens the tree to one line per node. Any node with a parent gets the same two spaces,
  // however deep it lies, so a group heading and the names below it look alike here and the order
  // tells them apart.
  for (const auto& node : ui().TreeView1.Nodes())
    nodes.push_back((node->ParentKey().empty() ? "" : "  ") + node->Text());
  EXPECT_EQ(nodes, (std::vector<std::string>{"Changes/Additions to Outlook         ",
                                             "  Additions, 3 contact(s) will be updated", "  Name a1", "  Name a2",
                                             "  Name a3", "Changes/Additions to Fenwold  ",
                                             "  Changes, 1 contact(s) will be updated", "  Contact m1"}));
  EXPECT_TRUE(ui().TreeView1.Nodes().front()->Bold());
  EXPECT_FALSE(ui().TreeView1.Nodes()[1]->Expanded());
}

// The company's names as the product holds them: inactive records and jobs
// count, and the comparison is exact.
class ReviewNamesTest : public veltrane::test_support::EngineProductTest {
protected:
  void SetUp() override {
    EngineProductTest::SetUp();
    ConnectLibrary();
    addin.SyncSettings = automation::New<ombrise::fwSyncDataShare>();
    const auto company = addin.SyncSettings->Databases()->Add("/c.fww", "C", std::string());
    addin.SyncSettings->SetActiveDB(company);
    for (const int32_t box : {0, 2}) wizard.UI().chkEntitySelect[box].SetValue(forms::vbChecked);
  }
  void TearDown() override {
    // addin is a reference to state that outlives the fixture; without the reset its settings
    // would reach the next test.
    addin.Reset();
    EngineProductTest::TearDown();
  }

  AddinState& addin = ThreadAddinState();
  forms::test_support::ScriptedDesktop desktop;
  forms::AddInFolder folder{std::filesystem::temp_directory_path()};
  WizardReview pages;
  frmWizard wizard{desktop.desktop, pages, folder, WizardCompany{"/c.fww", "C"}};
};

TEST_F(ReviewNamesTest, ANewContactNamedLikeAnyRecordIsADuplicate) {
  AddCustomer("Anchor Bay");
  AddCustomer("Dry Dock", "Anchor Bay");
  ModifyRecord("Customer", AddCustomer("Old Harbour"), "<IsActive>false</IsActive>");
  AddVendor("Beacon Marine");
  // The records are added before these two calls, which have to precede the first NameExists.
  pages.BeginOpening();
  pages.DetermineSize();
  struct Case {
    const char* name;
    bool exists;
  };
  // A job is known by its full path, "Anchor Bay:Dry Dock". Other capitals or a single trailing
  // space make a different name, so "anchor bay" and "Anchor Bay " are free.
  for (const Case& test : {Case{"Anchor Bay", true}, Case{"anchor bay", false}, Case{"Anchor Bay:Dry Dock", true},
                           Case{"Old Harbour", true}, Case{"Beacon Marine", true}, Case{"Anchor Bay ", false}})
    EXPECT_EQ(pages.NameExists(test.name), test.exists) << test.name;

  // A vendor still to be added under the name of an existing vendor. The row is seeded without a
  // list ID, as for a contact that has no record yet; the check then has to raise one duplicate
  // and mark the row's record side dirty.
  const Ref<clsLink> added = Links().Add("Beacon Marine");
  added->SetEntryID("c1");
  added->SetFileAs("Beacon Marine");
  added->SetUserAction(veltrane::FenwoldAdd);
  added->SetEntType(veltrane::fwVend);
  Seed({veltrane::test_support::Link("c1", "", "folder")});
  pages.CheckDuplicates();
  ASSERT_EQ(Issues().Count(), 1);
  EXPECT_EQ(Issues().Item(1)->IssueType(), ktDuplicate);
  EXPECT_TRUE(Issues().Item(1)->Issue().As<clsConflictObj>()->IsDupe());
  EXPECT_TRUE(RowOf("c1").FWDirty);
}

}  // namespace
}  // namespace pellamor::kantrell
