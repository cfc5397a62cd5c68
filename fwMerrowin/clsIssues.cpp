/*
 * Builds the run's list of issues and settles conflicts that turn out to hold no difference. Add
 * wraps the payload in a clsIssue, prepares it by type and appends it; a conflict that is no
 * duplicate is then compared, and its ConflictItems decide whether it stays. One that is dropped
 * has its link row updated through the thread's link database.
 */
#include "fwMerrowin/clsIssues.h"

#include <exception>
#include <limits>

#include "fwMerrowin/CollectionItems.h"
#include "fwMerrowin/ConflictComparison.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/ThreadLinkDb.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/PassRoutines.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
using automation::Ref;
using automation::Variant;

Ref<clsIssue> clsIssues::Item(const Variant& IndexOrKey) const { return ItemOrNothing<clsIssue>(*issues_, IndexOrKey); }

int16_t clsIssues::GetCount(ktGetIssueType IssueGetType) const {
  int32_t count = 0;
  for (const Variant& entry : *issues_) {
    const Ref<clsIssue> issue = entry.AsObject().As<clsIssue>();
    const bool counted = (IssueGetType == ktUnresolved && !issue->IsResolved()) ||
                         (IssueGetType == ktUnaddressed && !issue->IsAddressed()) ||
                         (IssueGetType == ktIgnored && issue->IsIgnored());
    // The count is kept in 32 bits and tested at each match, so the 32768th raises Overflow before
    // the cast below could make it negative.
    if (counted && ++count > std::numeric_limits<int16_t>::max())
      throw automation::RuntimeError(automation::errors::Overflow);
  }
  return static_cast<int16_t>(count);
}

Ref<clsIssue> clsIssues::Add(const Ref<automation::Object>& Issue, ktIssueType IssueType, const std::string& Name,
                             const Ref<mail::MAPIFolder>& RootFolder) {
  const auto issue = automation::New<clsIssue>();
  switch (IssueType) {
    case ktError:
      issue->SetIssue(Issue);
      // An error enters as resolved, so the unresolved count passes over it.
      issue->SetIsResolved(true);
      break;
    case ktConflict:
      // The payload is dereferenced just below, so an empty one is refused before the issue joins
      // the collection.
      if (!Issue) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "kantrell");
      issue->SetIssue(Issue);
      // A fresh collection keeps items of an earlier comparison from counting as differences
      // below. It is put by name because the payload's class is not tested until later.
      automation::PutProperty(*Issue, "ConflictItems", Variant(Ref<automation::Object>(automation::New<clsConflictItems>())));
      break;
    case ktDuplicate:
    case ktDeleted:
      issue->SetIssue(Issue);
      break;
    default:
      break;
  }
  issue->SetIssueType(IssueType);
  issue->SetName(Name);
  issue->SetRootFolder(RootFolder);
  // Appended before the comparison, so the issue stays listed if the comparison raises.
  issues_->Add(Variant(Ref<automation::Object>(issue)));
  // The type test comes first, so payloads of other types need no IsDupe member.
  if (IssueType != ktConflict || automation::Invoke(Issue, "IsDupe").ToBool()) return issue;

  // A comparison that could not finish keeps the conflict for the user,
  // whatever it found: dropping it would mark the link clean unseen.
  const Ref<clsConflictObj> conflict = Issue.As<clsConflictObj>();
  if (!conflict || !LoadConflicts(*conflict)) return issue;
  // Ends by dropping the thread's link database, so a caller should not keep using a reference it
  // took from LinkDb() before this call.
  const RoutineLinkDb links;
  const std::string entryID = conflict->OutlookEntryID();
  // A record the company file holds as it was before its link carried it
  // stays the user's to decide, even where both sides hold the same.
  if (conflict->ConflictItems()->Count() == 0 &&
      !veltrane::RecordWentBack(*links, conflict->FenwoldObject(), conflict->EntType(), entryID,
                                *conflict->Mappings())) {
    // Both sides hold the same: what their link carries from now on.
    issues_->Remove(Variant(issues_->Count()));
    // Stored before the link is marked clean: if reading either side raises, CleanRecord is not
    // reached.
    links->KeepCarried(entryID, veltrane::CarriedNow(GetContactItem(entryID), conflict->FenwoldObject(),
                                                     conflict->EntType(), *conflict->Mappings()));
    links->CleanRecord(entryID);
  }
  return issue;
}

const automation::MemberTable* clsIssues::Members() const noexcept {
  using namespace automation;
  using C = clsIssues;
  // clang-format off
  static const MemberTable table("clsIssues", {
      Method<&C::Clear>("Clear"),
      Default(Method<&C::Item>("Item")),
      Get<&C::Count>("Count"),
      Get<&C::NewEnum>("NewEnum"),
      Method<&C::Remove>("Remove"),
      Method<&C::GetCount>("GetCount"),
      Method<&C::GetUnaddressedCount>("GetUnaddressedCount"),
      Method<&C::GetUnresolvedCount>("GetUnresolvedCount"),
      Method<&C::Add>("Add"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::kantrell
