// One time entry: who worked (any name of the company), for which customer
// or job, on which service item, class and payroll wage item, on which day
// and for how long, with notes and whether the time may be billed. Made by
// the company's time entries (TimeTrackings.Add) or read from a response;
// its fields and bodies are a table (record::Table).
//
// The product keeps an entry as it was added: the setters of what it keeps
// refuse a record that is not New (0x800403EA from "TimeTracking"), nothing
// makes it Dirty, and a modify is refused ("Modify not allowed"). Duration
// is the text form of Hours and Minutes, which are kept apart and never
// normalised ("PT1H90M"); its reading is tolerant, so that a duration the
// product writes another way never fails the read of a query.
//
// A name setter looks the name up: a name the company lacks raises the
// list's own error (0x800407DA for the entity, 0x800407E2 for the customer,
// 0x800407D1 for the service item, 0x800407DD for the class, 0x800407DE for
// the wage item), one of a record of another kind a type mismatch (13), and
// an empty name changes nothing (the wage item's empties it). A new name
// drops the ListID the reference held, so that the add sends the new name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/Record.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class pmListObjectRef;

// Hours and minutes of a duration text: "PT" then, in this order, whole
// hours "nH", minutes "nM" and seconds "nS", each optional but one, with an
// optional "-" before a number ("PT7H30M", "PT8H", "PT45M", "PT1H30M0S",
// "PT-1H15M"); seconds are dropped. Nothing for any other text, or a number
// beyond 16 bits.
struct DurationParts {
  int16_t hours = 0;
  int16_t minutes = 0;
};
PELLAMOR_API std::optional<DurationParts> ParseDuration(std::string_view text);

class PELLAMOR_API TimeTracking : public RecordOfMembers {
public:
  // A time entry belongs to no list.
  static constexpr RecordType kType{"TimeTracking", foObjectTypeTimeTracking, {}, &NewRecord<TimeTracking>};

  TimeTracking();
  ~TimeTracking() override;

  const std::string& TxnId() const noexcept { return txnId_; }
  // Given by the collection's commit of all members (its position); a read leaves it.
  std::string CollectionKey() const override { return key_; }
  void SetCollectionKey(const std::string& value) { key_ = value; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  std::string Entity() const;
  void SetEntity(const std::string& value);
  std::string Customer() const;
  void SetCustomer(const std::string& value);
  std::string Class() const;
  void SetClass(const std::string& value);
  std::string ItemService() const;
  void SetItemService(const std::string& value);
  std::string PayrollItemWage() const;
  void SetPayrollItemWage(const std::string& value);
  int16_t Hours() const noexcept { return hours_; }
  void SetHours(int16_t value);
  int16_t Minutes() const noexcept { return minutes_; }
  void SetMinutes(int16_t value);
  // As read; never sent.
  automation::Currency Rate() const noexcept { return rate_; }
  void SetRate(automation::Currency value);
  std::string Notes() const { return notes_; }
  void SetNotes(const std::string& value);
  bool IsBillable() const noexcept { return isBillable_; }
  void SetIsBillable(bool value);
  bool IsBilled() const noexcept { return isBilled_; }
  // "PT" hours "H" minutes "M" ("PT7H30M", "PT0H0M").
  std::string Duration() const;
  // In any state and without a gate; a text ParseDuration does not read
  // raises a type mismatch (13) and changes nothing.
  void SetDuration(const std::string& value);
  std::string_view RecordWord() const override { return "TimeTracking"; }

  // ---- Library-internal ----

  int32_t TxnNumber() const noexcept { return txnNumber_; }

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct TimeTrackingTable;

  std::string txnId_;
  std::string key_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  automation::Ref<pmListObjectRef> entity_;
  automation::Ref<pmListObjectRef> customer_;
  automation::Ref<pmListObjectRef> itemService_;
  automation::Ref<pmListObjectRef> class_;
  automation::Ref<pmListObjectRef> payrollItemWage_;
  automation::Currency rate_;
  int16_t hours_ = 0;
  int16_t minutes_ = 0;
  std::string notes_;
  bool isBillable_ = false;
  bool isBilled_ = false;
};

}  // namespace pellamor
