#include "fwMerrowin/FirstRunLinks.h"

#include <cstdint>
#include <string>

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

// The user's choice leaves a side dirty, and so does a change the apply run
// could not carry: the next run takes it up.
void StageLink(veltrane::dbManager& linkDb, const clsLink& link, const ombrise::fwDatabase& active) {
  const automation::Ref<veltrane::dbManagerItem> row = linkDb.Add(RowKey(link), link.ListID());
  row->SetFWFile(active.FilePath());
  row->SetEntType(link.EntType());
  row->SetFolderID(active.SyncFolderID());
  row->SetFullName(link.FileAs());
  const veltrane::fwSyncActionType action = link.UserAction();
  const veltrane::ktDirtyPlace pending = link.PendingSide();
  row->SetIsLinked(link.ReturnType() == veltrane::LinkSuccess);
  row->SetIsOLDirty(action == veltrane::AskMeLater || action == veltrane::ConflictNonResolve ||
                    pending == veltrane::DirtyInOutlook || pending == veltrane::DirtyBoth);
  row->SetIsFWDirty(action == veltrane::NoAction || action == veltrane::ConflictNonResolve ||
                    pending == veltrane::DirtyInFenwold || pending == veltrane::DirtyBoth);
}

void StageLinks(veltrane::dbManager& linkDb, const clsLinks& links, const ombrise::fwDatabase& active) {
  for (int32_t position = 1; position <= links.Count(); ++position) {
    const clsLink& link = *links.Item(automation::Variant(position));
    const std::string key = RowKey(link);
    if (key.empty() || linkDb.Item(automation::Variant(key))) continue;
    StageLink(linkDb, link, active);
  }
}

}  // namespace

void CommitFirstRunLinks(veltrane::dbManager& linkDb, const clsLinks& links, ombrise::fwDatabase& active) {
  if (!active.SyncInitialPending()) return;
  StageLinks(linkDb, links, active);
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
