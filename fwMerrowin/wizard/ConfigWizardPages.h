// The settings wizard's own pages, one unit a page: its controls on its
// panel and its design as a table. The mapping pages are in MappingPage.h.
#pragma once

#include <cstdint>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"

namespace pellamor::kantrell {

// The contact-type check boxes of page 1.
enum EntitySelect : int32_t { kSelectCustomers = 0, kSelectJobs = 1, kSelectVendors = 2 };

// Page 0: the company file to confirm.
struct ConfirmPage {
  forms::Label lblConfirmTitle;
  forms::Label lblConfirmText;
  forms::Label lblSelectedHeading;
  forms::Label lblCompanyCaption1;
  forms::Label lblCompanyName1;
  forms::Label lblFileCaption;
  forms::Label lblCompanyPath;

  explicit ConfirmPage(forms::Frame& panel);
  void LayOut();
};

// Page 1: the contact types to synchronise.
struct ChoosePage {
  forms::Label lblChooseTitle;
  forms::Label lblChooseText;
  forms::Frame fraContacts;
  forms::ControlArray<forms::CheckBox> chkEntitySelect;
  forms::Label lblImportant;
  forms::Label lblDeselectWarning;
  forms::Label lblCompanyCaption0;
  forms::Label lblCompanyName0;

  explicit ChoosePage(forms::Frame& panel);
  void LayOut();
  bool Ticked(EntitySelect box) const { return chkEntitySelect[box].Value() != forms::vbUnchecked; }
};

// Page 4: the changes to confirm.
struct ChangesPage {
  forms::Label lblChangesTitle;
  forms::Label lblChangesText;
  forms::PictureBox Picture9;
  forms::PictureBox Picture10;
  forms::ControlArray<forms::Label> lblConfirm;
  forms::ControlArray<forms::Label> lblWarnFolder;
  forms::Label lblClickBack;
  forms::Label lblAreYouSure;
  forms::Label lblCompanyCaption5;
  forms::Label lblCompanyName5;

  explicit ChangesPage(forms::Frame& panel);
  void LayOut();
};

// Page 5: the import's progress.
struct ImportPage {
  forms::Label lblStatus;
  forms::ControlArray<forms::Label> lblContact;
  forms::ControlArray<forms::ProgressBar> ARProgressBar1;
  forms::ControlArray<forms::Label> lblPercent;
  forms::Label lblDeletedMsg;
  forms::Label lblCompanyCaption3;
  forms::Label lblCompanyName3;

  explicit ImportPage(forms::Frame& panel);
  void LayOut();
};

// Page 6: what the import did.
struct FinishPage {
  forms::Label lblFinishTitle;
  forms::Label lblFinishText;
  forms::Label lblFenwoldBand;
  forms::Label lblOutlookBand;
  forms::ControlArray<forms::Label> lblCountText;
  forms::Label lblFoldersText;
  forms::ControlArray<forms::Label> lblFolderCreated;
  forms::Label lblCheckNow;
  forms::Label lblEmergencySync;
  forms::Label lblCompanyCaption2;
  forms::Label lblCompanyName2;

  explicit FinishPage(forms::Frame& panel);
  void LayOut();
};

}  // namespace pellamor::kantrell
