// The controls of the synchronisation wizard's review pages 8 to 10, made
// with the wizard's panels and owned by its controls.
#pragma once

#include <cstdint>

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

// The controls of pages 8 to 10, made with the wizard's panels.
struct ReviewControls {
  // Page 8.
  forms::Label lblCategoriesText;
  forms::Grid Spread1;
  forms::Label lblSelectList;
  forms::ComboBox cboTypeApply;
  forms::CommandButton cmdTypeApply;
  // Page 9.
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
  // Page 10.
  forms::Label lblAcceptText;
  forms::Label lblFullList;
  forms::TreeView TreeView1;

  ReviewControls(forms::Frame& categories, forms::Frame& issues, forms::Frame& accept);
};

}  // namespace pellamor::kantrell
