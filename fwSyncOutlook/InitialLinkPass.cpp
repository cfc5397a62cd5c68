// The initial link pass: on a company file's first synchronisation every
// active customer and vendor is reported with the contact filed under its
// name, and every contact that no record claimed is reported on its own. The
// add-in collects the reports for its wizard; nothing is written here but
// what each pair holds, which its link will carry.
#include <exception>
#include <limits>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/CompanyRecords.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/EngineTypes.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/base/ListCollection.h"
#include "pellamor/extensions/GenericReaders.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/ComError.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"

namespace pellamor::veltrane {
namespace {

using automation::BoundedArray;
using automation::Ref;

bool IsJobName(const std::string& fullName) { return fullName.find(':') != std::string::npos; }

}  // namespace

std::vector<std::string> fwSyncOutlook::LoadEntityRows(const BoundedArray<std::string>& rows, int32_t count,
                                                       fwEntType type) {
  const bool withJobs = type != fwCust || ThreadActiveSettings().IncludeJobs();
  std::vector<std::string> listIDs;
  listIDs.reserve(static_cast<size_t>(count));
  for (int32_t row = 1; row <= count; ++row) {
    const std::string& name = rows(2, row);
    if (!withJobs && IsJobName(name)) continue;
    entityRows_.push_back({rows(1, row), name, type});
    listIDs.push_back(rows(1, row));
  }
  return listIDs;
}

// The list IDs go to the master collection in one request, so that the link
// pass finds every record there instead of asking for each.
void fwSyncOutlook::LoadActiveRecords(fwEntType type) {
  const Ref<ListEntries> entries = NameListEntries(type);
  entries->GetByActiveStatus(fwStatusActive);
  if (entries->Count() <= 0) return;
  const std::vector<std::string> listIDs = LoadEntityRows(entries->FieldValueStrings(), entries->Count(), type);
  if (listIDs.empty()) return;
  BoundedArray<std::string> wanted(0, static_cast<int32_t>(listIDs.size()) - 1);
  wanted.MutableElements() = listIDs;
  MasterRecords(type)->GetByListIDs(wanted);
}

void fwSyncOutlook::GetFenwoldData() {
  const ombrise::fwDatabase& settings = ThreadActiveSettings();
  std::string failure;
  const auto load = [&](fwEntType type) {
    try {
      LoadActiveRecords(type);
      return true;
    } catch (const std::exception&) {
      failure = DescribeFailure(std::current_exception());
      return false;
    }
  };
  if (settings.IncludeCustomers()) load(fwCust);
  if (settings.IncludeVendors()) {
    RenewLock();
    load(fwVend);
  }
  SpitLog(failure.empty() ? "GetFenwoldData - Successful" : "GetFenwoldData - ERROR: " + failure, 0);
}

// A record that cannot be read ends the pass, and with it the run.
void fwSyncOutlook::BuildInitialLinks() {
  const ombrise::fwDatabase& settings = ThreadActiveSettings();
  const Ref<mail::Items> contacts = ThreadEngineState().SyncItems;
  if (!contacts) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "veltrane");
  // The progress event counts in 16 bits.
  if (entityRows_.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
    throw automation::RuntimeError(automation::errors::Overflow, "veltrane");
  const auto total = static_cast<int32_t>(entityRows_.size());
  fwEntType lastType{};
  for (int32_t i = 1; i <= total; ++i) {
    if (i % 100 == 0) RenewLock();
    const EntityRow& row = entityRows_[static_cast<size_t>(i - 1)];
    lastType = row.type;
    const Ref<NameRecord> record = MasterRecord(row.type, row.ListID).As<NameRecord>();
    if (!record)
      throw automation::ComError(kNotFound, "veltrane", "The record " + row.ListID + " is not in the company file.");
    if (!record->IsActive()) continue;
    const Ref<mail::ContactItem> contact = contactsByFileAs_.SearchForContact(*record, row.type);
    bool ignoredCancel = false;
    RaiseRecordProcessed(i, total, NoAction, ignoredCancel, row.type);
    if (!contact) {
      RaiseReturnLink("", row.ListID, row.Name, row.type, NoOutlookMatch, nullptr);
      continue;
    }
    // What the pair holds now is what its link carries from now on; where the
    // two differ, the run's own decision for the pair carries one side.
    KeepCarried(contact, record, row.type);
    if (settings.SyncConflictAction() == ombrise::fwRaiseConflict) RaiseSyncConflict(contact, record, row.type);
    RaiseReturnLink(contact->EntryID(), row.ListID, row.Name, row.type, LinkSuccess, contact);
    matchedEntryIDs_.insert(contact->EntryID());
  }
  // A contact that two records claimed counts once, so that the contacts
  // nobody claimed are always reported.
  for (int32_t i = 1, count = contacts->Count(); i <= count; ++i) {
    const Ref<mail::ContactItem> contact = contacts->Item(i);
    if (matchedEntryIDs_.contains(contact->EntryID())) continue;
    RaiseReturnLink(contact->EntryID(), "", contact->FileAs(), lastType, NoFenwoldMatch, contact);
  }
}

}  // namespace pellamor::veltrane
