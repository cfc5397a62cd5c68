#include "fwMerrowin/FirstRunLinks.h"

#include <cstdint>
#include <string>
#include <unordered_set>

#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/dbManagerItem.h"
#include "platform/automation/Variant.h"

namespace pellamor::kantrell {
namespace {

// The key of the link's row: its contact's entry ID; for a record whose new
// contact the apply run could not write, the record's list ID, the row of a
// record that waits for its contact (dbManager::KeepRecordWaiting).
std::string RowKey(const clsLink& link) {
  if (!link.EntryID().empty() || link.PendingSide() == veltrane::ktDirtyPlace{}) return link.EntryID();
  return link.ListID();
}

// The contacts of the conflicts among the issues: pairs changed on both sides
// whose fields differ.
std::unordered_set<std::string> ConflictedContacts(const clsIssues& issues) {
  std::unordered_set<std::string> entryIDs;
  for (int32_t position = 1; position <= issues.Count(); ++position) {
    const clsIssue& issue = *issues.Item(automation::Variant(position));
    if (issue.IssueType() != ktConflict) continue;
    if (const automation::Ref<clsConflictObj> conflict = issue.Issue().As<clsConflictObj>())
      entryIDs.insert(conflict->OutlookEntryID());
  }
  return entryIDs;
}

// The user's choice leaves a side dirty, and so does a change the apply run
// could not carry: the next run takes it up. A conflict the user did not
// decide holds both sides.
void StageLink(veltrane::dbManager& linkDb, const clsLink& link, bool conflictLeft,
               const ombrise::fwDatabase& active) {
  const automation::Ref<veltrane::dbManagerItem> row = linkDb.Add(RowKey(link), link.ListID());
  row->SetFWFile(active.FilePath());
  row->SetEntType(link.EntType());
  row->SetFolderID(active.SyncFolderID());
  row->SetFullName(link.FileAs());
  const veltrane::fwSyncActionType action = link.UserAction();
  const veltrane::ktDirtyPlace pending = link.PendingSide();
  const bool bothSides = action == veltrane::ConflictNonResolve || conflictLeft || pending == veltrane::DirtyBoth;
  row->SetIsLinked(link.ReturnType() == veltrane::LinkSuccess);
  row->SetIsOLDirty(bothSides || action == veltrane::AskMeLater || pending == veltrane::DirtyInOutlook);
  const bool recordWaits = bothSides || action == veltrane::NoAction || pending == veltrane::DirtyInFenwold;
  row->SetIsFWDirty(recordWaits);
  // The pass kept what each pair held as carried; a record left waiting was not.
  if (recordWaits) linkDb.ForgetCarriedEdit(link.EntryID());
}

void StageLinks(veltrane::dbManager& linkDb, const clsLinks& links, const clsIssues& issues,
                const ombrise::fwDatabase& active) {
  const std::unordered_set<std::string> conflicted = ConflictedContacts(issues);
  for (int32_t position = 1; position <= links.Count(); ++position) {
    const clsLink& link = *links.Item(automation::Variant(position));
    const std::string key = RowKey(link);
    if (key.empty() || linkDb.Item(automation::Variant(key))) continue;
    const bool conflictLeft = link.UserAction() == veltrane::ConflictResolve && conflicted.contains(link.EntryID());
    StageLink(linkDb, link, conflictLeft, active);
  }
}

}  // namespace

void CommitFirstRunLinks(veltrane::dbManager& linkDb, const clsLinks& links, const clsIssues& issues,
                         ombrise::fwDatabase& active) {
  if (!active.SyncInitialPending()) return;
  StageLinks(linkDb, links, issues, active);
  linkDb.BeginTrans();
  try {
    linkDb.DeleteEntries(veltrane::ByFolderID, active.SyncFolderID());
    linkDb.SaveToDatabase();
    linkDb.CommitTrans();
  } catch (...) {
    linkDb.RollbackTrans();
    throw;
  }
  active.SetSyncInitialPending(false);
}

}  // namespace pellamor::kantrell
