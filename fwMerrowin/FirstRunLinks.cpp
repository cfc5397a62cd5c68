#include "fwMerrowin/FirstRunLinks.h"

#include <cstdint>

#include "fwMerrowin/clsLinks.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/dbManagerItem.h"
#include "platform/automation/Variant.h"

namespace pellamor::kantrell {
namespace {

void StageLink(veltrane::dbManager& linkDb, const clsLink& link, const ombrise::fwDatabase& active) {
  const automation::Ref<veltrane::dbManagerItem> row = linkDb.Add(link.EntryID(), link.ListID());
  row->SetFWFile(active.FilePath());
  row->SetEntType(link.EntType());
  row->SetFolderID(active.SyncFolderID());
  row->SetFullName(link.FileAs());
  const veltrane::fwSyncActionType action = link.UserAction();
  row->SetIsLinked(link.ReturnType() == veltrane::LinkSuccess);
  row->SetIsOLDirty(action == veltrane::AskMeLater || action == veltrane::ConflictNonResolve);
  row->SetIsFWDirty(action == veltrane::NoAction || action == veltrane::ConflictNonResolve);
}

void StageLinks(veltrane::dbManager& linkDb, const clsLinks& links, const ombrise::fwDatabase& active) {
  for (int32_t position = 1; position <= links.Count(); ++position) {
    const clsLink& link = *links.Item(automation::Variant(position));
    if (link.EntryID().empty() || linkDb.Item(automation::Variant(link.EntryID()))) continue;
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
