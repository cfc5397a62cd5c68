// The manual match: one contact that the initial link pass left unlinked is
// matched with a customer or vendor that found no contact. The form lists
// those records, read afresh from the company file; "Create Match" writes
// the chosen record into the contact's link and retires the record's own.
//
// A record deleted since the link pass is left out of the list and logged,
// where the original ended the whole form with the failure.
#pragma once

#include <string>

#include "fwMerrowin/clsLinks.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"

namespace pellamor {
class NameRecord;
}

namespace pellamor::kantrell {

// The customer or vendor of a link; null when the company file no longer has it.
automation::Ref<NameRecord> RecordOf(const clsLink& link);

// The name an unmatched contact is shown by.
std::string UnmatchedName(const clsLink& link);

struct MatchControls {
  forms::Form& form;
  forms::Label lblHeading{form, "lblHeading"};
  forms::Label lblInstructions{form, "lblInstructions"};
  forms::Label lblUnmatchedCaption{form, "lblUnmatchedCaption"};
  forms::Label lblUnmatchedName{form, "lblUnmatchedName"};
  forms::Label lblPotential{form, "lblPotential"};
  forms::Grid vaSpread1{form, "vaSpread1"};
  forms::ControlArray<forms::CommandButton> Command1{form, "Command1", {1, 2}};
};

class frmMatch : public forms::FormWith<MatchControls> {
public:
  explicit frmMatch(forms::Desktop& desktop) : FormWith(desktop, "frmMatch") {}

  // Fills the form for the contact's link, one of the run's links, and shows
  // it modally; the link's ListID is set when a match was made.
  void LoadMatchForm(clsLink& link);

protected:
  void OnLoad() override;

private:
  // Reads the records of the links that found no contact into the grid; their count.
  int32_t FillPotentialMatches();
  void SizeTypeColumn();
  void RowPicked(int32_t row);
  void CreateMatch();

  automation::Ref<clsLink> matchLink_;
  std::string selectedListId_;
  std::string selectedType_;
};

}  // namespace pellamor::kantrell
