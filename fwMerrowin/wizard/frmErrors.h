// The issues browser: walks the run's open issues one at a time, each kind
// on its own panel with its own resolutions, and closes itself when none is
// left open. A conflict is resolved by the engine, which is handed the
// add-in's mail namespace, request processor, session ticket and company
// file, so that it works after the run's own engine has gone. A resolution
// that fails leaves its issue open and unchanged, the link rows of a deleted
// contact included.
#pragma once

#include <cstdint>

#include "fwMerrowin/clsIssues.h"
#include "fwSyncDataShare/EnumTypes.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"

namespace pellamor::veltrane {
class fwSyncOutlook;
}

namespace pellamor::kantrell {

// The panels by the index of their name strip.
enum IssuePanelIndex : int32_t { kConflictPanel = 0, kErrorPanel = 1, kDeletedPanel = 2, kDuplicatePanel = 3 };

// One panel: its title and the strip naming the issue's record.
struct IssuePanel {
  forms::Frame frame;
  forms::Label lblTitle;
  forms::Label lblRecordType;
  forms::Label lblIssueName;
  IssuePanel(forms::Form& form, const char* name, int32_t index)
      : frame(form, name), lblTitle(frame, "lblTitle", index), lblRecordType(frame, "lblRecordType", index),
        lblIssueName(frame, "lblIssueName", index) {}
};

struct ErrorsControls {
  forms::Form& form;
  forms::Label lblHeading{form, "lblHeading"};
  forms::Label lblIssueCaption{form, "lblIssueCaption"};
  forms::Label lblIssueCtr{form, "lblIssueCtr"};
  IssuePanel fraConflict{form, "fraConflict", kConflictPanel};
  IssuePanel fraError{form, "fraError", kErrorPanel};
  IssuePanel fraDeleted{form, "fraDeleted", kDeletedPanel};
  IssuePanel fraDupeError{form, "fraDupeError", kDuplicatePanel};
  // The error panel.
  forms::Label lblErrorText{fraError.frame, "lblErrorText"};
  forms::Frame fraDescription{fraError.frame, "fraDescription"};
  forms::Label lblErrText{fraDescription, "lblErrText"};
  forms::CommandButton cmdErrUnderstood{fraError.frame, "cmdErrUnderstood"};
  // The conflict panel.
  forms::Label lblConflictText{fraConflict.frame, "lblConflictText"};
  forms::Label lblConflictHelp{fraConflict.frame, "lblConflictHelp"};
  forms::Label lblFenwoldField{fraConflict.frame, "lblFenwoldField"};
  forms::Label lblOutlookField{fraConflict.frame, "lblOutlookField"};
  forms::Grid vaSpread2{fraConflict.frame, "vaSpread2"};
  forms::Label lblKeepBoth{fraConflict.frame, "lblKeepBoth"};
  forms::CommandButton cmdFWWins{fraConflict.frame, "cmdFWWins"};
  forms::CommandButton cmdOLWins{fraConflict.frame, "cmdOLWins"};
  // The duplicate panel.
  forms::Label lblDupeBold{fraDupeError.frame, "lblDupeBold"};
  forms::Label lblDupeText{fraDupeError.frame, "lblDupeText"};
  forms::CommandButton cmdDupeDelete{fraDupeError.frame, "cmdDupeDelete"};
  // The deleted-contact panel.
  forms::Label lblDeletedBold{fraDeleted.frame, "lblDeletedBold"};
  forms::Label lblDeletedText{fraDeleted.frame, "lblDeletedText"};
  forms::ControlArray<forms::CommandButton> cmdDeleteContact{fraDeleted.frame, "cmdDeleteContact", {0, 1}};
  // "Ignore" on the conflict, deleted-contact and duplicate panels.
  forms::CommandButton cmdIgnore0{fraConflict.frame, "cmdIgnore", 0};
  forms::CommandButton cmdIgnore1{fraDeleted.frame, "cmdIgnore", 1};
  forms::CommandButton cmdIgnore2{fraDupeError.frame, "cmdIgnore", 2};
  // The bottom row.
  forms::CommandButton cmdHelp{form, "cmdHelp"};
  forms::CommandButton cmdBack{form, "cmdBack"};
  forms::CommandButton cmdNext{form, "cmdNext"};
  forms::CommandButton cmdClose{form, "cmdClose"};

  IssuePanel& Panel(ktIssueType type);
};

// The help topic of an issue's kind; 0 for another kind.
int32_t IssueHelpId(ktIssueType type);

class frmErrors : public forms::FormWith<ErrorsControls> {
public:
  explicit frmErrors(forms::Desktop& desktop) : FormWith(desktop, "frmErrors") {}

  // Shows the first open issue and the browser modally over owner; returns
  // once it closed. With no open issue it is not shown at all.
  void LoadIssueForm(forms::Form* owner = nullptr);

  // The position of the issue shown, from 1; 0 when none.
  int32_t IssuePosition() const noexcept { return issuePosition_; }

protected:
  void OnLoad() override;
  void OnActivate() override;

private:
  void ShowNextIssue(bool forward);
  void ShowIssue(int32_t position);
  void UpdateNavigation();
  void ShutMeDown();

  clsIssue& Current() const { return *currentIssue_; }
  void Resolve(veltrane::fwSyncActionType tally, veltrane::fwEntType entityType);
  void Ignore();
  void ResolveConflict(ombrise::fwConflictAction action);
  void DeleteDuplicate();
  void ActOnDeletedContact(bool archive);
  bool DoArchiveFolder();

  automation::Ref<clsIssue> currentIssue_;
  automation::Ref<mail::MAPIFolder> archiveFolder_;
  int32_t issuePosition_ = 0;
};

}  // namespace pellamor::kantrell
