#include "fwSyncOutlook/PassRoutines.h"

#include <optional>
#include <unordered_set>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/LinkDatabaseErrors.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Collection.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/mail/ContactItem.h"

namespace pellamor::veltrane {
namespace {

using automation::Date;
using automation::Ref;
using automation::Variant;

bool IsMarkedDirty(const Record& record) {
  const Variant userData = record.UserData();
  return userData.Type() == automation::VarType::String && userData.ToString() == kDirtyMarker;
}

}  // namespace

Record* AsEntity(const Ref<automation::Object>& record, fwEntType entityType) {
  if (entityType == fwCust) return record.As<Customer>().get();
  return record.As<Vendor>().get();
}

bool NoConflict(const mail::ContactItem& contact, const Ref<automation::Object>& entity, Date lastSync,
                fwEntType entityType) {
  const Record* record = AsEntity(entity, entityType);
  if (record == nullptr) throw automation::RuntimeError(automation::errors::TypeMismatch);
  const bool markedDirty = IsMarkedDirty(*record);
  const bool conflict = [&] {
    dbManager& links = ThreadLinkDatabase();
    if (markedDirty && links.IsConflictInDB(contact.EntryID())) return true;
    const Date contactModified = contact.LastModificationTime();
    // A contact never saved, or a folder never synchronised, has nothing to
    // weigh against the record.
    if (contactModified == mail::kNoDate || lastSync == kNeverSynchronised) return false;
    const bool recordNewer = record->TimeModified() > lastSync;
    const bool contactNewer = contactModified > lastSync;
    // A change that an earlier run could not carry waits on its side of the
    // link, and meets a change made since on the other side as a conflict.
    const dbManager::PendingSides pending = links.Pending(contact.EntryID());
    return (recordNewer && (markedDirty || contactNewer)) || (pending.inFenwold && contactNewer) ||
           (pending.inOutlook && recordNewer);
  }();
  if (conflict) SpitLog("Conflict detected: " + record->ListID(), 0);
  return !conflict;
}

Ref<automation::Collection> MergeDirtyEntities(const automation::Collection& changed, const std::string& FolderID,
                                               fwEntType entityType) {
  const Ref<automation::Collection> dirty =
      ThreadLinkDatabase().GetDirtyItems(DirtyInFenwold, FolderID, entityType, false);
  auto merged = automation::New<automation::Collection>();
  std::unordered_set<std::string> listIDs;
  for (const Variant& item : *dirty) {
    const Ref<automation::Object> object = item.IsObject() ? item.ToObject() : nullptr;
    Record* record = AsEntity(object, entityType);
    if (record == nullptr) continue;
    record->SetUserData(Variant(kDirtyMarker));
    listIDs.insert(record->ListID());
    merged->Add(item);
  }
  for (const Variant& item : changed) {
    const Ref<Record> record = item.ToObject().As<Record>();
    if (!record) throw automation::RuntimeError(automation::errors::TypeMismatch);
    if (listIDs.insert(record->ListID()).second) merged->Add(item);
  }
  return merged;
}

void StageLink(const std::string& EntryID, const std::string& ListID, const std::string& FullName,
               fwEntType entityType) {
  try {
    const ombrise::fwDatabase& settings = ThreadActiveSettings();
    const Ref<dbManagerItem> link = ThreadLinkDatabase().Add(EntryID, ListID);
    link->SetFolderID(entityType == fwCust ? settings.CustFolderID() : settings.VendFolderID());
    link->SetFullName(FullName);
    link->SetEntType(entityType);
    // The file's path, as every other writer of the link table stores it: a
    // company's name would keep the link out of the file's clean-up.
    link->SetFWFile(settings.FilePath());
  } catch (const std::exception&) {
  }
}

void PassOnLinkDatabaseFailure() {
  try {
    throw;
  } catch (const automation::ComError& error) {
    if (error.Number() == kLinkDatabaseUnavailable) throw;
  } catch (...) {
  }
}

bool HasLinkedContact(const std::string& ListID) {
  return !ThreadLinkDatabase().GetEntryID(ListID).empty();
}

bool IsOwnUnkeptAdd(const Record& record, const std::string& EntryID) {
  const std::optional<Date> begun =
      ThreadLinkDatabase().RecordAddBegun(EntryID, ThreadActiveSettings().FilePath());
  return begun && record.TimeCreated() >= *begun && !HasLinkedContact(record.ListID());
}

bool IsIncludedName(const std::string& FullName) {
  const bool job = FullName.empty() || FullName.find(':') != std::string::npos;
  return !job || ThreadActiveSettings().IncludeJobs();
}

}  // namespace pellamor::veltrane
