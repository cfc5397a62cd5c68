// The set-up and synchronisation wizard: twelve pages in one modal window,
// a step bar over the set-up pages and five buttons under them. It shows a
// company file's settings, lets the user change them, runs the engine on its
// run page, walks the user through what the run found and ends with Accept,
// Close or Cancel, handed back through the run state's flags.
//
// Where the original could apply or lose work by accident, the wizard does
// the safe thing: only "&Accept" asks for the changes to be applied (the
// close box acts as Cancel); deciding between the accept page and the
// complete page changes nothing, and the link decisions are committed once,
// on entering the complete page; a failed engine connection forgets the
// company file's settings only while its first synchronisation is pending.
//
// The wizard closes by hiding itself, which ends its modal loop; LoadWizard
// unloads it afterwards, so no control is destroyed inside its own event.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fwMerrowin/AddinTypes.h"
#include "fwMerrowin/wizard/FolderSearch.h"
#include "fwMerrowin/wizard/MappingPage.h"
#include "fwMerrowin/wizard/ReviewControls.h"
#include "fwMerrowin/wizard/WizardFlow.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/forms/Lists.h"

namespace pellamor::kantrell {

class clsMerrowin;
class frmWizard;

// The pages.
enum WizardPage : int32_t {
  kPageBegin = 0,
  kPageFolder = 1,
  kPageLists = 2,
  kPageExclusions = 3,
  kPageCustomerMapping = 4,
  kPageVendorMapping = 5,
  kPageConflict = 6,
  kPageRun = 7,
  kPageCategories = 8,
  kPageIssues = 9,
  kPageAccept = 10,
  kPageComplete = 11,
};
inline constexpr int32_t kWizardPages = 12;

// The bottom buttons, Command1(index).
enum WizardButton : int32_t { kCancelButton = 0, kNextButton = 1, kBackButton = 2, kHelpButton = 3, kIgnoreAllButton = 4 };

// The review pages 8 to 10, as the frame calls them.
class ReviewPages {
public:
  virtual ~ReviewPages() = default;
  // A new opening of the wizard: name lists unread, the issue cursor at the start.
  virtual void BeginOpening() = 0;
  virtual void DetermineSize() = 0;
  virtual void FillCategoryGrid() = 0;
  virtual void CheckDuplicates() = 0;
  virtual void ShowNextIssue(bool forward) = 0;
  virtual void FillAcceptTree() = 0;
  virtual void IgnoreAllConflicts() = 0;
  // The kind of the issue shown on the issue page; 0 when none is shown.
  virtual int32_t CurrentIssueType() const = 0;
  // The wizard whose pages these are, as it is made.
  virtual void Attach(frmWizard& /*wizard*/) {}
  // The pages' controls were made anew (at every load of the wizard).
  virtual void WireControls(ReviewControls& /*controls*/) {}
};

// The company file the wizard is opened for: its path and the company's name.
struct WizardCompany {
  std::string path;
  std::string name;
};

struct WizardControls {
  forms::Form& form;
  // Inside the constructor of the controls, the wizard's own flag.
  const bool& loading;

  forms::ControlArray<forms::Frame> Frame1{form, "Frame1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
  // The step bar, and the panel that covers it while it is not wanted.
  forms::Frame fraStepBar{form, "fraStepBar"};
  forms::ControlArray<forms::Label> lblStep{fraStepBar, "lblStep", {0, 1, 2, 3, 4}};
  forms::ControlArray<forms::PictureBox> PicArrow{fraStepBar, "PicArrow", {0, 1, 2, 3}};
  forms::Frame fraStatusCover{form, "fraStatusCover"};
  forms::ControlArray<forms::CommandButton> Command1{form, "Command1", {0, 1, 2, 3, 4}};
  forms::Timer Timer1{form, "Timer1"};
  forms::Timer Timer2{form, "Timer2"};

  // Page 0.
  forms::Label lblBeginHeader{Frame1[kPageBegin], "lblBeginHeader"};
  forms::Label lblCurrentSettings{Frame1[kPageBegin], "lblCurrentSettings"};
  forms::ControlArray<forms::Label> lblInfoCaption{Frame1[kPageBegin], "lblInfoCaption", {1, 2, 3}};
  forms::ControlArray<forms::Label> lblInfo{Frame1[kPageBegin], "lblInfo", {1, 2, 3}};
  forms::Label lblInitialCopy{Frame1[kPageBegin], "lblInitialCopy"};
  // Page 1.
  forms::Label lblFolderHeading{Frame1[kPageFolder], "lblFolderHeading"};
  forms::Label lblFolderText{Frame1[kPageFolder], "lblFolderText"};
  forms::Label lblFolderListTitle{Frame1[kPageFolder], "lblFolderListTitle"};
  forms::ListBox lstFolders{Frame1[kPageFolder], "lstFolders"};
  forms::Label lblSelectedCaption{Frame1[kPageFolder], "lblSelectedCaption"};
  forms::Label lblSelectedFolder{Frame1[kPageFolder], "lblSelectedFolder"};
  forms::Label lblEntryID{Frame1[kPageFolder], "lblEntryID"};
  // Page 2.
  forms::Label lblListsHeading{Frame1[kPageLists], "lblListsHeading"};
  forms::Label lblListsText{Frame1[kPageLists], "lblListsText"};
  forms::Frame fraListTypes{Frame1[kPageLists], "fraListTypes"};
  forms::ControlArray<forms::CheckBox> chkEntitySelect{fraListTypes, "chkEntitySelect", {0, 1, 2}};
  // Page 3.
  forms::Label lblExcludeHeading{Frame1[kPageExclusions], "lblExcludeHeading"};
  forms::Label lblExcludeText{Frame1[kPageExclusions], "lblExcludeText"};
  forms::Label lblDoNotInclude{Frame1[kPageExclusions], "lblDoNotInclude"};
  forms::ControlArray<forms::CheckBox> chkExclude{Frame1[kPageExclusions], "chkExclude", {0, 1}};
  forms::Label lblExcludeNote{Frame1[kPageExclusions], "lblExcludeNote"};
  // Pages 4 and 5.
  MappingPage customerMapping{Frame1[kPageCustomerMapping], kCustomerMapping, MappingWizard::kSetup, loading};
  MappingPage vendorMapping{Frame1[kPageVendorMapping], kVendorMapping, MappingWizard::kSetup, loading};
  // Page 6.
  forms::Label lblConflictHeading{Frame1[kPageConflict], "lblConflictHeading"};
  forms::Label lblConflictText{Frame1[kPageConflict], "lblConflictText"};
  forms::Frame fraResolution{Frame1[kPageConflict], "fraResolution"};
  forms::ControlArray<forms::OptionButton> optConflictAction{fraResolution, "optConflictAction", {0, 1, 3}};
  // Page 7.
  forms::Label lblStatus{Frame1[kPageRun], "lblStatus"};
  forms::Label lblMatched{Frame1[kPageRun], "lblMatched"};
  forms::Label lblUnmatched{Frame1[kPageRun], "lblUnmatched"};
  forms::Label lblTallyTotal0{Frame1[kPageRun], "lblTallyTotal", 0};
  forms::Label lblTallyCustomer0{Frame1[kPageRun], "lblTallyCustomer", 0};
  forms::Label lblTallyVendors0{Frame1[kPageRun], "lblTallyVendors", 0};
  forms::Label lblTallyUnmatched0{Frame1[kPageRun], "lblTallyUnmatched", 0};
  forms::Frame fraAfterImport{Frame1[kPageRun], "fraAfterImport"};
  forms::Label lblModifiedGroup{fraAfterImport, "lblModifiedGroup"};
  forms::Label lblIssuesGroup{fraAfterImport, "lblIssuesGroup"};
  forms::Label lblNewGroup{fraAfterImport, "lblNewGroup"};
  forms::Label lblTallyCustomer1{fraAfterImport, "lblTallyCustomer", 1};
  forms::Label lblTallyVendors1{fraAfterImport, "lblTallyVendors", 1};
  forms::Label lblTallyTotal1{fraAfterImport, "lblTallyTotal", 1};
  forms::Label lblTallyUnmatched1{fraAfterImport, "lblTallyUnmatched", 1};
  forms::ControlArray<forms::PictureBox> PictureStatus{Frame1[kPageRun], "PictureStatus", {0, 1, 2, 3, 4, 5}};
  forms::Label lblSyncing{Frame1[kPageRun], "lblSyncing"};
  forms::Frame fraNextSteps{Frame1[kPageRun], "fraNextSteps"};
  forms::Label lblNextSteps{fraNextSteps, "lblNextSteps"};
  forms::Label lblNextReview{fraNextSteps, "lblNextReview"};
  forms::Label lblNextResolve{fraNextSteps, "lblNextResolve"};
  // Pages 8 to 10: their headings, and their contents, which the review pages drive.
  forms::Label lblCategoriesHeading{Frame1[kPageCategories], "lblCategoriesHeading"};
  forms::Label lblIssuesHeading{Frame1[kPageIssues], "lblIssuesHeading"};
  forms::Label lblAcceptHeading{Frame1[kPageAccept], "lblAcceptHeading"};
  ReviewControls review{Frame1[kPageCategories], Frame1[kPageIssues], Frame1[kPageAccept]};
  // Page 11.
  forms::Label lblCompleteHeading{Frame1[kPageComplete], "lblCompleteHeading"};
  forms::Label lblCompleteText{Frame1[kPageComplete], "lblCompleteText"};
  forms::Label lblCompleteClose{Frame1[kPageComplete], "lblCompleteClose"};
  // The company footers of pages 0, 7, 9, 10 and 11: "Selected Company:" and the name.
  forms::Label lblSelectedCompany6{Frame1[kPageBegin], "lblSelectedCompany", 6};
  forms::Label lblCompanyName6{Frame1[kPageBegin], "lblCompanyName", 6};
  forms::Label lblSelectedCompany2{Frame1[kPageRun], "lblSelectedCompany", 2};
  forms::Label lblCompanyName2{Frame1[kPageRun], "lblCompanyName", 2};
  forms::Label lblSelectedCompany5{Frame1[kPageIssues], "lblSelectedCompany", 5};
  forms::Label lblCompanyName5{Frame1[kPageIssues], "lblCompanyName", 5};
  forms::Label lblSelectedCompany4{Frame1[kPageAccept], "lblSelectedCompany", 4};
  forms::Label lblCompanyName4{Frame1[kPageAccept], "lblCompanyName", 4};
  forms::Label lblSelectedCompany7{Frame1[kPageComplete], "lblSelectedCompany", 7};
  forms::Label lblCompanyName7{Frame1[kPageComplete], "lblCompanyName", 7};

  WizardControls(forms::Form& owner, const bool& loadingFlag);
  MappingPage& Mapping(MappingType type) { return type == kCustomerMapping ? customerMapping : vendorMapping; }
};

class frmWizard : public forms::Form {
public:
  frmWizard(forms::Desktop& desktop, ReviewPages& review, const forms::AddInFolder& folder,
            WizardCompany company);
  ~frmWizard() override;

  WizardControls& UI();

  // Prepares every page and shows the wizard modally; returns once it closed.
  void LoadWizard(clsMerrowin& controller, bool firstRun);
  // Shows a page: the step bar, its panel, its buttons and its entry work.
  void ShowForm(int32_t page);
  // The engine run of the run page has ended; badError: cancelled or failed.
  void NotifyWorkComplete(bool badError);
  void ChangeStatusLabel(const std::string& text);
  void ToggleTimer(bool turnItOn);
  // For the review pages: shows a page as the current one, and goes on as a
  // click on "&Next >" does.
  void GoToPage(int32_t page);
  void GoOnAsNext() { NextClick(); }

  int32_t CurrentPage() const noexcept { return currentPage_; }
  bool FirstRun() const noexcept { return firstRun_; }
  bool Loading() const noexcept { return loading_; }
  // Whether the run proposes a change (conflicts too when asked). Pure.
  bool HasPendingChanges(bool conflictsCount) const;

  // The help id of a page, as Help shows it; 0 for none.
  int32_t HelpIdOf(int32_t page) const;

protected:
  void CreateControls() override;
  void DestroyControls() override;
  void OnLoad() override;
  void OnActivate() override;
  void OnQueryUnload(bool& cancel, forms::UnloadMode mode) override;
  void OnUnload(bool& cancel) override;

private:
  void FillFolderList();
  void Command1Click(int32_t index);
  void NextClick();
  void BackClick();
  void CancelClick();
  void Close();
  void DoFrameWork(int32_t page);
  void CoverStepBar(bool cover);
  void SetButtons(int32_t page);
  void EnterPage(int32_t page);
  void RunEngine();
  void ShowRunFinished();
  void ForgetCompanyFile();
  void CommitLinks();
  void CommitDecisionsOnce();
  void ShowPicture(forms::PictureBox& box, const char* windowsPath);
  void ShowPicture(forms::PictureBox& box, const std::string& windowsPath) { ShowPicture(box, windowsPath.c_str()); }

  // The set-up pages.
  void LoadPageSettings();
  void ShowCurrentSettings();
  void ApplyPermissions();
  bool ValidatePage(int32_t page);
  void SaveWizardSettings();
  void SelectSavedFolder();
  void EntitySelectClick();
  bool Ticked(int32_t entity) { return UI().chkEntitySelect[entity].Value() != forms::vbUnchecked; }

  ReviewPages& review_;
  const forms::AddInFolder& folder_;
  std::optional<FolderSearch> folderSearch_;
  std::unique_ptr<WizardControls> controls_;
  WizardCompany company_;
  clsMerrowin* controller_ = nullptr;
  int32_t currentPage_ = 0;
  bool firstRun_ = false;
  bool loading_ = false;
  bool decisionsCommitted_ = false;
};

}  // namespace pellamor::kantrell
