// The company's time entries: a transaction collection
// (TransactionCollection) of TimeTracking records. Members join without keys;
// a commit of all members first keys each by its position
// (CommitKeys::Positions), and the entries' own reader leaves that key. The
// queries take no IncludeLineItems (an entry has no lines), name who worked
// with a TimeTrackingEntityFilter, and never ask for custom fields; there is
// no Void.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/TimeTracking.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_TIME_TRACKING_ADD(X)                                                                                  \
  X(int16_t, DurationHours) X(int16_t, DurationMinutes) X(std::string, Entity) X(automation::Date, TxnDate)            \
  X(std::string, Customer) X(std::string, ServiceItem) X(automation::Currency, Rate) X(std::string, Class)             \
  X(std::string, PayrollItemWage) X(std::string, Notes) X(bool, IsBillable)
PELLAMOR_NAMED_ARGUMENTS(TimeTrackingAdd, PELLAMOR_TIME_TRACKING_ADD);

class PELLAMOR_API TimeTrackings : public TransactionCollection {
public:
  TimeTrackings();

  automation::Ref<TimeTracking> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<TimeTracking>();
  }

  using AddArguments = TimeTrackingAdd;
  // A New entry after the members, through its setters in this order:
  // Hours, Minutes, Entity, TxnDate (today for a date of 0, which the
  // caller's TxnDate receives), Customer, ItemService, Rate, Class,
  // PayrollItemWage, Notes, IsBillable. A setter that raises ends Add with
  // nothing added. Master collection only (0x800403FD).
  automation::Ref<TimeTracking> Add(const TimeTrackingAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  // The date macro on the entries' dates, or with UseModifiedDate on their
  // modification times; MaxReturned is written unless 0. Count.
  int32_t GetByDateMacro(fwEnumDateMacro DateMacro, bool UseModifiedDate, const ListQuery& given = {});
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, bool UseModifiedDate,
                        const ListQuery& given = {});
  // The entries of the names that worked (with WithChildren one name and
  // those below it). The members are emptied first; a bad list of names is
  // entered in Errors and its error's number is the result, with nothing
  // sent. After a query the result is 0, whatever was read.
  int32_t GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                      const ExportQuery& given = {});
  // Every entry, up to MaxReturned when it is not 0. Count.
  int32_t GetAll(const ListQuery& given = {});
  // A member holding the TxnID, else the product's entry; IncludeLineItems
  // is taken and not written.
  automation::Ref<TimeTracking> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {});
  // One name that worked, the members replaced when the product answers; 0.
  int32_t GetBySingleEntity(const std::string& Entity, bool WithChildren, const LineItemsQuery& given = {});

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
