// The two passes of an incremental run. Each looks at what changed on its
// side since the last synchronisation, or what the link table marks as
// changed there, and reports one decision per contact or record as a
// ReturnAction; the add-in has the user review them and the engine apply
// them. The passes write nothing but the link row of a new contact.
#include <exception>
#include <optional>
#include <unordered_set>
#include <vector>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/CompanyRecords.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/OutlookLookups.h"
#include "fwSyncOutlook/clsDelItems.h"
#include "fwSyncOutlook/frmPermissions.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/lists/Vendors.h"
#include "platform/automation/Collection.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/mail/ContactCard.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"

namespace pellamor::veltrane {
namespace {

using automation::Date;
using automation::Ref;
using automation::Variant;

constexpr const char* kRecordGone =
    "The record this contact is linked to is no longer in the company file (was the company file restored from an "
    "older copy?).";

// The Personal restriction looks at the first keyword as the user typed it.
bool IsPersonal(const mail::ContactItem& contact) {
  return automation::Trim(automation::Left(contact.Categories(), 8)) == "Personal";
}

}  // namespace

// The user's permissions leave a type out. Ticking the window's hide box sets
// the thread's HidePermissions, which WorkDone hands back to the add-in.
void fwSyncOutlook::ShowPermissionsWarning(fwEntType type) {
  const char* text = NoPermissionText(type);
  SpitLog(std::string("FenwoldToOutlook2 - ") + text, 1);
  EngineState& state = ThreadEngineState();
  if (state.Desktop) frmPermissions(*state.Desktop, state.HidePermissions).LoadForm(text);
}

bool fwSyncOutlook::IsRestricted(const mail::ContactItem& contact, std::string_view pass) {
  const ombrise::fwDatabase& settings = ThreadActiveSettings();
  const char* restriction = nullptr;
  if (settings.SyncRestrictPersonal() && IsPersonal(contact))
    restriction = "Personal";
  else if (settings.SyncRestrictPrivate() && contact.Sensitivity() == mail::olPrivate)
    restriction = "Private";
  if (!restriction) return false;
  SpitLog(std::string(pass) + " - " + contact.FileAs() + " marked as " + restriction + " and SKIPPED.", 1);
  return true;
}

void fwSyncOutlook::NameConflict(const Ref<mail::ContactItem>& contact, const Ref<automation::Object>& record,
                                 fwEntType type) {
  if (conflictListIDs_.Name(AsEntity(record, type)->ListID())) RaiseSyncConflict(contact, record, type);
}

fwSyncActionType fwSyncOutlook::ConflictDecision(const Ref<mail::ContactItem>& contact,
                                                 const Ref<automation::Object>& record, Date lastSync,
                                                 fwEntType type, fwSyncActionType ownAction) {
  const bool wentBack = RecordWentBack(record, type, contact->EntryID());
  if (!wentBack && NoConflict(contact, record, lastSync, type)) return ownAction;
  if (!AddConflictListID(AsEntity(record, type)->ListID())) return NoAction;
  if (wentBack) {
    // Neither side is written over the other, whatever the settings say:
    // the user decides.
    SpitLog("The company file holds " + AsEntity(record, type)->Name() +
                " as it was before the last synchronisation carried it (restored from an older copy?)",
            0);
    NameConflict(contact, record, type);
    return ConflictResolve;
  }
  switch (ThreadActiveSettings().SyncConflictAction()) {
    case ombrise::fwOutlookWins: return FenwoldMod;
    case ombrise::fwFenwoldWins: return OutlookMod;
    case ombrise::fwRaiseConflict:
      NameConflict(contact, record, type);
      return ConflictResolve;
    default:
      // Skip, ignore all, and any value the settings screens never store:
      // the pair is left for the user.
      return NoAction;
  }
}

void fwSyncOutlook::OutlookToFenwold2() {
  ombrise::fwDatabase& settings = ThreadActiveSettings();
  const Date lastSync = LocalSyncDate(settings.LastSyncDate());
  const Ref<mail::MAPIFolder> folder = GetFolder(settings.SyncFolderID());
  if (!folder) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "veltrane");
  dbManager& links = ThreadLinkDatabase();
  const Ref<automation::Collection> dirty = links.GetDirtyItems2(DirtyInOutlook, settings.SyncFolderID(), fwEntType{}, false);

  // Each contact once: those the link table marks dirty, then every card of
  // the folder and every linked card elsewhere, taken below when it changed.
  std::vector<Ref<mail::ContactItem>> candidates;
  std::unordered_set<std::string> seen, marked;
  for (const Variant& item : *dirty) {
    const Ref<mail::ContactItem> contact = item.ToObject().As<mail::ContactItem>();
    if (contact && seen.insert(contact->EntryID()).second) {
      candidates.push_back(contact);
      marked.insert(contact->EntryID());
    }
  }
  const Ref<mail::Items> every = folder->Items();
  for (int32_t i = 1, count = every->Count(); i <= count; ++i)
    if (const Ref<mail::ContactItem> contact = every->Item(i); seen.insert(contact->EntryID()).second)
      candidates.push_back(contact);
  const LinkedElsewhere elsewhere = LinkedCardsElsewhere(*folder, links);
  for (const Ref<mail::ContactItem>& contact : elsewhere.moved)
    if (seen.insert(contact->EntryID()).second) candidates.push_back(contact);
  // A card no book can give is weighed by the record pass when its record
  // changes; one whose record is gone is named here, its pair held.
  for (const auto& [entryID, reason] : elsewhere.unreadable) {
    NameCardOfAGoneRecord(entryID, reason);
    HoldUnkeptAddOfAnUnreadableCard(entryID, reason, lastSync);
  }
  SpitLog("OutlookToFenwold2: " + std::to_string(candidates.size()) + " contacts weighed against their links, " +
              std::to_string(marked.size()) + " marked dirty",
          0);

  for (const Ref<mail::ContactItem>& contact : candidates) {
    try {
      if (IsRestricted(*contact, "OutlookToFenwold2")) continue;
      const bool markedDirty = marked.contains(contact->EntryID());
      FollowRenamedContact(*contact);
      const std::string entryID = contact->EntryID();
      const std::string name = contact->FileAs();
      const std::string listID = links.GetListID(entryID);
      const std::string typeText = links.GetType(entryID);
      const auto type = static_cast<fwEntType>(typeText.empty() ? 0 : std::stoi(typeText));
      // A card is taken when it differs from what its link last carried.
      if (!markedDirty && !ContactChanged(contact, type, lastSync)) continue;
      const auto report = [&](fwSyncActionType action, const std::string& reportedID, fwEntType reportedType) {
        RaiseReturnAction(entryID, reportedID, name, action, GetMappedContactValue(contact, reportedType, kMappedCompany),
                          name, GetMappedContactValue(contact, reportedType, kMappedTelephone),
                          GetMappedContactValue(contact, reportedType, kMappedEmail), reportedType);
      };
      if (listID.empty()) {
        // A contact this add-in added for a record, in a run that ended
        // before the link could keep it: the record's add takes it up.
        if (!links.ContactAddedFor(entryID, settings.FilePath()).empty()) continue;
        // The record an earlier run's add made for it is left to this add by
        // the record pass. Where that add's values were kept as the product
        // answered, the pair is weighed against them as its link would have
        // been: a change on both sides is a conflict.
        const std::optional<RecordAdd> unkept = UnkeptAddsRecord(fwCust, name, entryID);
        if (unkept) unkeptAdds_.emplace(unkept->record->ListID(), entryID);
        const fwSyncActionType action = unkept && links.CarriedState(entryID)
                                            ? ConflictDecision(contact, unkept->record, lastSync, unkept->type, FenwoldAdd)
                                            : FenwoldAdd;
        if (action == FenwoldAdd)
          report(action, listID, type);
        else
          report(action, unkept->record->ListID(), unkept->type);
        // Its link is the sync folder's wherever the card lies: a card moved
        // to another book keeps the link its record's add then makes.
        if (!links.ContactExists(entryID, Variant(folder->EntryID())))
          links.AddNewContact(contact, "", folder->EntryID(), true);
        continue;
      }
      if (!TakesType(type)) {
        SpitLog("OutlookToFenwold2 - " + name + (type == fwCust ? " is a Customer" : " is a Vendor") +
                    " and was SKIPPED.",
                1);
        continue;
      }
      const Ref<NameRecord> record = MasterRecord(type, listID).As<NameRecord>();
      if (!record) {
        // Its record is gone (deleted, or the company file went back to a
        // copy older than it): the card's change is named and waits.
        KeepChangeWaiting(entryID, DirtyInOutlook, name, type, kRecordGone);
        continue;
      }
      // A card's change reaches its record, inactive or not.
      record->SetUserData(Variant(kDirtyMarker));
      report(ConflictDecision(contact, record, lastSync, type, FenwoldMod), listID, type);
    } catch (const std::exception&) {
      PassOnLinkDatabaseFailure();
      const std::string reason = DescribeFailure(std::current_exception());
      SpitLog("OutlookToFenwold2 - ERROR: " + reason, 0);
      KeepChangeWaiting(contact->EntryID(), DirtyInOutlook, contact->FileAs(), fwEntType{}, reason);
    }
  }
}

bool fwSyncOutlook::TakesType(fwEntType type) const {
  const ombrise::fwDatabase& settings = ThreadActiveSettings();
  const bool customer = type == fwCust;
  return (customer ? settings.IncludeCustomers() : settings.IncludeVendors()) &&
         permissionsRestrict_ != (customer ? ombrise::fwNoCustomers : ombrise::fwNoVendors);
}

void fwSyncOutlook::NameCardOfAGoneRecord(const std::string& entryID, const std::string& reason) {
  dbManager& links = ThreadLinkDatabase();
  const std::string listID = links.GetListID(entryID);
  const std::string typeText = links.GetType(entryID);
  if (listID.empty() || typeText.empty()) return;
  const auto type = static_cast<fwEntType>(std::stoi(typeText));
  if (!TakesType(type) || MasterRecord(type, listID)) return;
  // Named as the link last carried the record.
  KeepChangeWaiting(entryID, DirtyInOutlook, links.GetName(entryID), type,
                    std::string(kRecordGone) + " Its contact cannot be read: " + reason);
}

void fwSyncOutlook::HoldUnkeptAddOfAnUnreadableCard(const std::string& entryID, const std::string& reason,
                                                     Date lastSync) {
  dbManager& links = ThreadLinkDatabase();
  if (!links.GetListID(entryID).empty() || !links.CarriedState(entryID)) return;
  const std::optional<RecordAdd> unkept = UnkeptAddsRecord(fwCust, "", entryID);
  if (!unkept) return;
  unkeptAdds_.emplace(unkept->record->ListID(), entryID);
  if (RecordChanged(unkept->record, unkept->type, entryID, lastSync))
    KeepChangeWaiting("", DirtyInFenwold, unkept->record->Name(), unkept->type,
                      "Its contact cannot be read: " + reason);
}

void fwSyncOutlook::FenwoldToOutlook2() {
  const Date lastSync = LocalSyncDate(ThreadActiveSettings().LastSyncDate());
  ReportChangedRecords(fwVend, lastSync);
  ReportChangedRecords(fwCust, lastSync);
}

// The permission test comes first, so that the warning is shown even while
// the type is left out of the synchronisation.
void fwSyncOutlook::ReportChangedRecords(fwEntType type, Date lastSync) {
  ombrise::fwDatabase& settings = ThreadActiveSettings();
  EngineState& state = ThreadEngineState();
  const bool customers = type == fwCust;
  if (!customers && !settings.IncludeVendors()) return;
  if (permissionsRestrict_ == (customers ? ombrise::fwNoCustomers : ombrise::fwNoVendors)) {
    if (!state.HidePermissions) ShowPermissionsWarning(type);
    return;
  }
  if (customers && !settings.IncludeCustomers()) return;
  Ref<ListCollection> changed;
  if (customers)
    changed = automation::New<Customers>();
  else
    changed = automation::New<Vendors>();
  // Every record is weighed against what its link last carried, whatever
  // its times say; one the company file holds as it was before its link
  // carried it is held for the user, whatever it holds.
  changed->GetAll({.MaxReturned = 0});
  auto asCollection = automation::New<automation::Collection>();
  for (const Ref<Record>& record : changed->Records())
    if (const std::string entryID = LinkedEntryID(record->ListID());
        RecordChanged(record, type, entryID, lastSync) || (!entryID.empty() && RecordWentBack(record, type, entryID)))
      asCollection->Add(Variant(record));
  const Ref<automation::Collection> work = MergeDirtyEntities(*asCollection, settings.SyncFolderID(), type);
  for (const Variant& item : *work) {
    try {
      ReportChangedRecord(item.ToObject(), type, lastSync);
    } catch (const std::exception&) {
      PassOnLinkDatabaseFailure();
      const std::string reason = DescribeFailure(std::current_exception());
      SpitLog("FenwoldToOutlook2 - ERROR: " + reason, 1);
      if (const Ref<NameRecord> record = item.ToObject().As<NameRecord>())
        KeepChangeWaiting(LinkedEntryID(record->ListID()), DirtyInFenwold, record->Name(), type,
                          reason);
    }
  }
}

// A pair the passes could not weigh (its card cannot be read: too large, or
// cut short) keeps the change that brought it up waiting on its side of the
// link, so that a run stamped meanwhile loses nothing, and is named to the
// user, run after run, until it can be carried.
void fwSyncOutlook::KeepChangeWaiting(const std::string& entryID, ktDirtyPlace side, const std::string& name,
                                      fwEntType type, const std::string& reason) {
  if (!entryID.empty()) ThreadLinkDatabase().KeepPending(entryID, side);
  RaiseSyncError(reason + " The change waits until it can be carried.", side == DirtyInFenwold ? OutlookMod : FenwoldMod,
                 type, name);
}

void fwSyncOutlook::ReportChangedRecord(const Ref<automation::Object>& object, fwEntType type, Date lastSync) {
  const Ref<NameRecord> record = object.As<NameRecord>();
  if (!record) throw automation::RuntimeError(automation::errors::TypeMismatch, "veltrane");
  if (!IsIncludedName(record->FullName())) return;
  const auto report = [&](const std::string& entryID, fwSyncActionType action) {
    RaiseReturnAction(entryID, record->ListID(), record->Name(), action, record->CompanyName(), record->Name(),
                      record->Phone(), record->Email(), type);
  };
  // A record that holds what its link last carried, though the link table
  // marks it waiting, has nothing for its card, whether its card is there or
  // gone: its card's change is the contact pass's to carry, and a write of
  // the record over it, or a new card, would undo it.
  const auto holdsWhatWasCarried = [&](const std::string& entryID) {
    return !RecordChanged(record, type, entryID, lastSync) && !RecordChangeWaits(*record, entryID) &&
           !RecordWentBack(record, type, entryID);
  };
  // A linked record is weighed against its card, active or not, as its
  // card's change is carried into it: a pair held back is named run after
  // run. An inactive record gets no new card.
  const std::string linkedID = LinkedEntryID(record->ListID());
  const bool linked = !linkedID.empty();
  const Ref<mail::ContactItem> contact =
      linked ? GetContact(record->ListID(), ThreadEngineState().SyncFolder) : nullptr;
  if (!contact) {
    if (!record->IsActive() || (linked && holdsWhatWasCarried(linkedID))) return;
    // The contact whose add made the record in an earlier run, one that
    // failed before it could keep the link, takes the record up again (its
    // add is proposed once more): no second contact for it.
    if (linked || !unkeptAdds_.contains(record->ListID())) report("", OutlookAdd);
    return;
  }
  if (IsRestricted(*contact, "FenwoldToOutlook2")) return;
  folderStamps_.Met(*contact);
  const std::string entryID = contact->EntryID();
  if (holdsWhatWasCarried(entryID)) return;
  report(entryID, ConflictDecision(contact, record, lastSync, type, OutlookMod));
}

}  // namespace pellamor::veltrane
