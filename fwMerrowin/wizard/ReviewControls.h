// The synchronisation wizard's review pages 8 to 10, one unit a page: their
// controls on the wizard's panels and their design as a table. The review's
// logic (WizardReview) drives them.
#pragma once

#include <cstdint>

#include "fwMerrowin/wizard/WizardPages.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Grid.h"
#include "platform/forms/TreeView.h"

namespace pellamor::kantrell {

// The columns of the category grid.
enum CategoryColumn : int32_t {
  kCategoryColumn = 1,
  kCompanyColumn,
  kFileAsColumn,
  kEmailColumn,
  kPhoneColumn,
  kEntryIDColumn,
};
// The email column's width; two characters less leave room for the scroll bar
// of a longer grid.
inline constexpr double kEmailWidth = 21;

// Page 8: the contacts without a record and the category to apply.
struct CategoriesPage {
  forms::Label lblCategoriesHeading;
  forms::Label lblCategoriesText;
  forms::Grid Spread1;
  forms::Label lblSelectList;
  forms::ComboBox cboTypeApply;
  forms::CommandButton cmdTypeApply;

  explicit CategoriesPage(forms::Frame& panel);
  void LayOut();
};

// Page 9: one conflict or duplicate at a time.
struct IssuesPage {
  forms::Label lblIssuesHeading;
  forms::Label lblIssuesText;
  forms::Label lblIssueCtrCaption;
  forms::Label lblIssueCtr;
  forms::Label lblRecordType;
  forms::Label lblIssueName;
  forms::Frame fraConflict;
  forms::Label lblFenwoldField;
  forms::Label lblOutlookField;
  forms::Grid vaSpread3;
  forms::CommandButton cmdFWWins;
  forms::CommandButton cmdOLWins;
  forms::Frame fraDupe;
  forms::Label lblDupeText;
  forms::Label lblDupeName;
  forms::TextBox txtDupe;
  forms::CommandButton cmdModifyDupe;
  forms::Label lblIgnoreNote;
  forms::CommandButton Command2;
  CompanyFooter issuesFooter;

  explicit IssuesPage(forms::Frame& panel);
  void LayOut();
};

// Page 10: the changes to accept.
struct AcceptPage {
  forms::Label lblAcceptHeading;
  forms::Label lblAcceptText;
  forms::Label lblFullList;
  forms::TreeView TreeView1;
  CompanyFooter acceptFooter;

  explicit AcceptPage(forms::Frame& panel);
  void LayOut();
};

// The three review pages, as the wizard makes them with its panels.
struct ReviewControls : CategoriesPage, IssuesPage, AcceptPage {
  ReviewControls(forms::Frame& categories, forms::Frame& issues, forms::Frame& accept)
      : CategoriesPage(categories), IssuesPage(issues), AcceptPage(accept) {}
  void LayOut();
};

}  // namespace pellamor::kantrell
