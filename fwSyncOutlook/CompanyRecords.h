// The engine's way to the customers and vendors of the open company file:
// the company's master collections, a record by its list ID, and what the
// product said when it refused a record.
#pragma once

#include <cstdint>
#include <string>

#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {
class ListEntries;
class Record;
class ListCollection;
}  // namespace pellamor

namespace pellamor::ombrise {
class fwDatabase;
}

namespace pellamor::veltrane {

// The master customers (fwCust) or vendors (any other type) of the thread's
// connection; error 91 when the thread has none.
PELLAMOR_API automation::Ref<ListCollection> MasterRecords(fwEntType entityType);
// The record of ListID, held by the master collection or asked of the
// product; nothing when the product has none.
PELLAMOR_API automation::Ref<pellamor::Record> MasterRecord(fwEntType entityType, const std::string& ListID);

// Why a commit did not store a record. Any non-zero commit result is a
// refusal, also one that left no error on the record: the library's own
// checks before sending put theirs on the collection.
struct Refusal {
  bool refused = false;
  bool onRecord = false;  // the first error came with the record
  int32_t number = 0;
  std::string description;
};
// The number the library gives a status the product reported for a record.
inline constexpr int32_t kProductRefusedRecord = static_cast<int32_t>(0x800403E9u);

// A new customer or vendor of that name in the master collection, active;
// nothing is sent before it is committed.
PELLAMOR_API automation::Ref<pellamor::Record> AddMasterRecord(fwEntType entityType, const std::string& name);
// Takes a record the product refused out of the master collection, so that
// no later commit of the collection sends it again: a new one, or one an
// earlier add made and this one took up (read again when next asked for).
PELLAMOR_API void DropRefusedRecord(fwEntType entityType, const automation::Ref<pellamor::Record>& record);

// Empties both master collections, so that the records a run reads are as
// the company file holds them now, not as an earlier run on the thread's
// connection left them.
PELLAMOR_API void ForgetMasterRecords();

// Commits the record through its master collection.
PELLAMOR_API Refusal CommitRecord(fwEntType entityType, const automation::Ref<pellamor::Record>& record);

// A last synchronisation of the settings (LastSyncDate and the per-type
// dates), as local time to the second; error 13 for a text that is no time.
PELLAMOR_API automation::Date LocalSyncDate(const std::string& text);

// A list reader of the list IDs (column 1) and names (column 2: a
// customer's full name, a vendor's name) of the customers or vendors.
PELLAMOR_API automation::Ref<ListEntries> NameListEntries(fwEntType entityType);

}  // namespace pellamor::veltrane
