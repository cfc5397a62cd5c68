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
#include "fwMerrowin/wizard/WizardFrame.h"
#include "fwMerrowin/wizard/WizardPages.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"
#include "platform/forms/Lists.h"

namespace pellamor::kantrell {

class clsMerrowin;
class frmWizard;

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

// The window around the pages: the frame both wizards share, the cover of
// the step bar and the timers.
struct SyncWizardFrame : WizardFrame {
  // The panel that covers the step bar while it is not wanted.
  forms::Frame fraStatusCover{form, "fraStatusCover"};
  forms::PictureBox picBanner{fraStatusCover, "picBanner"};
  forms::Timer Timer1{form, "Timer1"};
  forms::Timer Timer2{form, "Timer2"};

  using WizardFrame::WizardFrame;
  void LayOut();
};

// Every control of the wizard: the frame, then each page's own, each under
// its own name (ui.lstFolders).
struct WizardControls
    : WizardPanels<SyncWizardFrame, OnPanel<kPageBegin, BeginPage>, OnPanel<kPageFolder, FolderPage>,
                   OnPanel<kPageLists, ListsPage>, OnPanel<kPageExclusions, ExclusionsPage>,
                   OnPanel<kPageConflict, ConflictPage>, OnPanel<kPageRun, RunPage>,
                   OnPanel<kPageComplete, CompletePage>> {
  MappingPage customerMapping{Frame1[kPageCustomerMapping], kCustomerMapping, MappingWizard::kSetup, loading};
  MappingPage vendorMapping{Frame1[kPageVendorMapping], kVendorMapping, MappingWizard::kSetup, loading};
  ReviewControls review{Frame1[kPageCategories], Frame1[kPageIssues], Frame1[kPageAccept]};

  WizardControls(forms::Form& owner, const bool& loadingFlag)
      : WizardPanels(owner, loadingFlag, kWizardPages, kIgnoreAllButton + 1) {}
  MappingPage& Mapping(MappingType type) { return type == kCustomerMapping ? customerMapping : vendorMapping; }
  // Sets every control to its design: caption, look and place.
  void LayOut();
};

class frmWizard : public WizardWindow<WizardControls> {
public:
  frmWizard(forms::Desktop& desktop, ReviewPages& review, const forms::AddInFolder& folder,
            WizardCompany company);
  ~frmWizard() override;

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
  // The choices of the set-up pages that the routing and the review pages read.
  WizardChoices Choices();
  // Enables the bottom buttons that lead on and back.
  void EnableNavigation(bool next, bool back);
  // Whether the run proposes a change (conflicts too when asked). Pure.
  bool HasPendingChanges(bool conflictsCount) const;

  // The help id of a page, as Help shows it; 0 for none.
  int32_t HelpIdOf(int32_t page) const;
  // The row of a page in the wizard's table of pages.
  static const WizardPageRow<frmWizard>& PageRow(int32_t page);

protected:
  void CreateControls() override;
  void DestroyControls() override;
  void OnLoad() override;
  void OnUnload(bool& cancel) override;
  void CancelClick() override;

private:
  // The table of the pages.
  struct Pages;

  void FillFolderList();
  void Command1Click(int32_t index);
  void NextClick();
  void BackClick();
  void Close();
  void CoverStepBar(bool cover);
  void EnterFolderPage();
  void RunEngine();
  void ShowRunFinished();
  // Whether a count of the run page leaves something to review: contacts
  // without a match, or a later run's issues.
  bool LeavesAReview(TallyLabel row, bool laterRun) const;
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

  ReviewPages& review_;
  const forms::AddInFolder& folder_;
  std::optional<FolderSearch> folderSearch_;
  WizardCompany company_;
  clsMerrowin* controller_ = nullptr;
  int32_t currentPage_ = 0;
  bool firstRun_ = false;
  bool decisionsCommitted_ = false;
};

}  // namespace pellamor::kantrell
