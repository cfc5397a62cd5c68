// The synchronisation wizard's review pages: page 8 sorts the contacts that
// found no record into categories, page 9 walks the conflicts and the new
// names that already exist in the company file, page 10 shows the changes
// that "&Accept" applies. They change only the run's links and issues (and
// mark link rows dirty); nothing reaches the mail client or the company
// file here.
//
// The issue page's Next and Back follow the issues browser's rule: each is
// enabled exactly when an open issue lies that way. The name lists are kept
// as sets, so that the duplicate check is one look-up per new contact.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/wizard/ReviewControls.h"
#include "fwMerrowin/wizard/frmWizard.h"

namespace pellamor::kantrell {

using LinksByEntryID = std::unordered_map<std::string, automation::Ref<clsLink>>;

class WizardReview : public ReviewPages {
public:
  void Attach(frmWizard& wizard) override { wizard_ = &wizard; }

  void BeginOpening() override;
  // Reads the names of the company's customers and vendors, once per opening.
  void DetermineSize() override;
  // Whether a customer's full name or a vendor's name is exactly name.
  bool NameExists(const std::string& name) const;
  void CheckDuplicates() override;
  void FillCategoryGrid() override;
  void ShowNextIssue(bool forward) override;
  void FillAcceptTree() override;
  void IgnoreAllConflicts() override;
  int32_t CurrentIssueType() const override { return currentIssue_ ? currentIssue_->IssueType() : 0; }

  // Wires the controls' events; at every load of the wizard.
  void WireControls(ReviewControls& ui) override;

private:
  ReviewControls& UI() const;
  void AddCategoryRow(const clsLink& link, int32_t row);
  void ApplyCategory();
  // Applies the choice to the row's link; true when it ended the apply (a match by hand).
  bool ApplyToRow(int32_t row, const std::string& choice, const LinksByEntryID& links);
  void MatchByHand(clsLink& link);
  void ShowIssue(int32_t position);
  void Resolve(veltrane::fwSyncActionType action);
  void IgnoreIssue(clsIssue& issue, clsLink* link);
  void SaveDuplicateName();
  void ReselectDuplicate();

  frmWizard* wizard_ = nullptr;
  bool namesLoaded_ = false;
  std::unordered_set<std::string> names_;
  int32_t issuePosition_ = 0;
  automation::Ref<clsIssue> currentIssue_;
  automation::Ref<clsLink> currentLink_;
};

}  // namespace pellamor::kantrell
