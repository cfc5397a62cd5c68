#include "fwSyncOutlook/CompanyRecords.h"

#include <cmath>

#include "fwSyncDataShare/DateText.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/EngineState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/GenericReaders.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/TypedCollections.h"
#include "platform/automation/ComError.h"
#include "platform/system/Clock.h"

namespace pellamor::veltrane {

using automation::Ref;

Ref<ListCollection> MasterRecords(fwEntType entityType) {
  const Ref<FWConnection>& connection = ThreadEngineState().Connection;
  if (!connection) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "veltrane");
  const TypedCollections collections(connection->Company());
  if (entityType == fwCust) return collections.Customers();
  return collections.Vendors();
}

Ref<Record> MasterRecord(fwEntType entityType, const std::string& ListID) {
  const Ref<pmListObject> found = MasterRecords(entityType)->GetByListID(ListID);
  return found.As<Record>();
}

Ref<Record> AddMasterRecord(fwEntType entityType, const std::string& name) {
  if (entityType == fwCust) return MasterRecords(fwCust).As<Customers>()->Add({.Name = name});
  return MasterRecords(fwVend).As<Vendors>()->Add({.Name = name});
}

void DropRefusedRecord(fwEntType entityType, const Ref<Record>& record) {
  // By its place, not its key: a record taken up for a contact was filled
  // under another name than the one the collection keeps it by.
  const Ref<ListCollection> records = MasterRecords(entityType);
  int32_t position = 0;
  for (const Ref<Record>& member : *records) {
    ++position;
    if (member == record) return records->Remove(automation::Variant(position));
  }
}

void ForgetMasterRecords() {
  MasterRecords(fwCust)->Clear();
  MasterRecords(fwVend)->Clear();
}

Refusal CommitRecord(fwEntType entityType, const Ref<Record>& record) {
  const Ref<ListCollection> records = MasterRecords(entityType);
  if (records->Commit(Ref<automation::Object>(record)) == 0) return {};
  const Ref<pmErrors> onRecord = record->Errors();
  const Ref<pmErrors> errors = onRecord->Count() > 0 ? onRecord : records->Errors();
  if (errors->Count() == 0) return {true, false, 0, "Fenwold did not accept " + record->Name() + "."};
  const Ref<pmError> first = errors->Item(automation::Variant(1));
  return {true, errors == onRecord, static_cast<int32_t>(first->Number()), first->Description()};
}

automation::Date LocalSyncDate(const std::string& text) {
  const std::optional<ombrise::StoredTime> stored = ombrise::ReadDateText(text);
  if (!stored) throw automation::RuntimeError(automation::errors::TypeMismatch, "veltrane");
  if (!stored->utc) return stored->time;
  const winsys::Clock& clock = winsys::CurrentClock();
  // The zone's offset is whole minutes; the two readings of the clock are
  // not the same instant, and the local one has whole seconds only: a
  // second early would take every contact the last run wrote in its last
  // second for one changed since.
  constexpr double kMinutesADay = 24.0 * 60.0;
  const double offsetMinutes = std::round((clock.Now().Serial() - clock.UtcNow().Serial()) * kMinutesADay);
  const double local = stored->time.Serial() + offsetMinutes / kMinutesADay;
  // To the whole second, as the record times it is weighed against are:
  // the sum's rounding must not put it a hair before them.
  return automation::Date::FromParts(automation::Date::FromSerial(local).ToParts());
}

Ref<ListEntries> NameListEntries(fwEntType entityType) {
  const bool customers = entityType == fwCust;
  auto entries = automation::New<ListEntries>();
  entries->SetListType(customers ? foListCustomers : foListVendors);
  entries->SetFields(automation::BoundedArray<foFields>{foFields{}, foFldListId, customers ? foFldFullName : foFldName});
  return entries;
}

}  // namespace pellamor::veltrane
