// The synchronisation wizard's own pages, one unit a page: its controls on
// its panel, its design as a table, and the named fields through which the
// wizard and the other pages read what the page holds. The review pages are
// in ReviewControls.h, the mapping pages in MappingPage.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fwMerrowin/AddinWindows.h"
#include "fwSyncDataShare/EnumTypes.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Lists.h"

namespace pellamor::kantrell {

// The run page's counts: matched in green, unmatched in dark red.
inline constexpr forms::Color kMatchedTally = forms::Rgb(0, 128, 0);
inline constexpr forms::Color kUnmatchedTally = forms::Rgb(128, 0, 0);

// The footer of pages 0, 7, 9, 10 and 11: "Selected Company:" and the name.
struct CompanyFooter {
  forms::Label lblSelectedCompany;
  forms::Label lblCompanyName;

  CompanyFooter(forms::Frame& panel, int32_t index);
  void LayOut();
};

// Page 0: the current settings and the way on.
struct BeginPage {
  forms::Label lblBeginHeader;
  forms::Label lblCurrentSettings;
  forms::ControlArray<forms::Label> lblInfoCaption;
  forms::ControlArray<forms::Label> lblInfo;
  forms::Label lblInitialCopy;
  CompanyFooter beginFooter;

  explicit BeginPage(forms::Frame& panel);
  void LayOut();
};

// Page 1: the mail client's contact folders.
struct FolderPage {
  forms::Label lblFolderHeading;
  forms::Label lblFolderText;
  forms::Label lblFolderListTitle;
  forms::ListBox lstFolders;
  forms::Label lblSelectedCaption;
  forms::Label lblSelectedFolder;
  forms::Label lblEntryID;

  explicit FolderPage(forms::Frame& panel);
  void LayOut();
  // The entry ID of the folder selected in the list.
  const std::string& SelectedFolderID() const noexcept { return lblEntryID.Caption(); }
  // Shows the list's selected row as the chosen folder.
  void ShowSelectedFolder();
};

// The contact-type boxes of page 2, as lists of the company file.
enum ListTypeBox : int32_t { kCustomerBox = 0, kJobsBox = 1, kVendorBox = 2 };

// Page 2: the company's lists to synchronise.
struct ListsPage {
  forms::Label lblListsHeading;
  forms::Label lblListsText;
  forms::Frame fraListTypes;
  forms::ControlArray<forms::CheckBox> chkEntitySelect;

  explicit ListsPage(forms::Frame& panel);
  void LayOut();
  bool Ticked(ListTypeBox box) const { return chkEntitySelect[box].Value() != forms::vbUnchecked; }
  bool Customers() const { return Ticked(kCustomerBox); }
  bool Jobs() const { return Ticked(kJobsBox); }
  bool Vendors() const { return Ticked(kVendorBox); }
};

// Page 3: the contacts left out.
struct ExclusionsPage {
  forms::Label lblExcludeHeading;
  forms::Label lblExcludeText;
  forms::Label lblDoNotInclude;
  forms::ControlArray<forms::CheckBox> chkExclude;
  forms::Label lblExcludeNote;

  explicit ExclusionsPage(forms::Frame& panel);
  void LayOut();
  bool ExcludesPersonal() const { return chkExclude[0].Value() != forms::vbUnchecked; }
  bool ExcludesPrivate() const { return chkExclude[1].Value() != forms::vbUnchecked; }
  void SetExclusions(bool personal, bool privateOnes);
};

// Page 6: what a conflict does.
struct ConflictPage {
  forms::Label lblConflictHeading;
  forms::Label lblConflictText;
  forms::Frame fraResolution;
  forms::ControlArray<forms::OptionButton> optConflictAction;

  explicit ConflictPage(forms::Frame& panel);
  void LayOut();
  // The rule chosen; none while no option is chosen.
  std::optional<ombrise::fwConflictAction> ConflictAction() const;
  // Chooses the rule's option; a rule without one leaves the choice as it is.
  void SetConflictAction(ombrise::fwConflictAction action);
};

// Page 7: the engine's run and its counts.
struct RunPage {
  forms::Frame& runPanel;
  forms::Label lblStatus;
  forms::Label lblMatched;
  forms::Label lblUnmatched;
  forms::Label lblTallyTotal0;
  forms::Label lblTallyCustomer0;
  forms::Label lblTallyVendors0;
  forms::Label lblTallyUnmatched0;
  forms::Frame fraAfterImport;
  forms::Label lblModifiedGroup;
  forms::Label lblIssuesGroup;
  forms::Label lblNewGroup;
  forms::Label lblTallyCustomer1;
  forms::Label lblTallyVendors1;
  forms::Label lblTallyTotal1;
  forms::Label lblTallyUnmatched1;
  forms::ControlArray<forms::PictureBox> PictureStatus;
  forms::Label lblSyncing;
  forms::Frame fraNextSteps;
  forms::Label lblNextSteps;
  forms::Label lblNextReview;
  forms::Label lblNextResolve;
  CompanyFooter runFooter;

  // The count that each status picture stands beside: PictureStatus(i) the i-th.
  static constexpr TallyLabel kStatusRows[] = {kTallyTotal, kTallyCustomer, kTallyVendors, kTallyUnmatched};

  explicit RunPage(forms::Frame& panel);
  void LayOut();
  // The label of one count: the first run's counts, or a later run's.
  forms::Label& Tally(TallyLabel label, TallyPage page);
  // Moves each status picture beside its count of the run that the page shows.
  void PlaceStatusPictures(TallyPage page);
};

// Page 11: the end.
struct CompletePage {
  forms::Label lblCompleteHeading;
  forms::Label lblCompleteText;
  forms::Label lblCompleteClose;
  CompanyFooter completeFooter;

  explicit CompletePage(forms::Frame& panel);
  void LayOut();
};

}  // namespace pellamor::kantrell
