// The parts of an employee's payroll block: its earnings lines (each a wage
// payroll item with a rate or a percentage) and its sick and vacation
// accruals.
//
// Each part keeps a state of its own, which never changes the employee's:
// a line and the collection of lines may change while New and turn Dirty
// when a loaded one changes, so that the Employees commit sends a modify for
// a Clean employee whose lines changed. An accrual never turns Dirty and is
// sent with whatever it holds whenever its employee is; it remembers the
// values its employee was read with, so that a change of its hours or its
// reset flag alone still sends the employee as a modify rather than being
// dropped by a commit that reports success.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {
class Collection;
}

namespace pellamor {

class pmListObjectRef;
class pmTimeInterval;
class RowNode;
class xmlBldr;

// How an earnings line names its wage item. A request names it as its
// reference does (by ListID once it has one); a save file by its full name,
// which the line read back is keyed by and which any company file knows.
enum class WageItemNaming : uint8_t { AsReferenced, ByFullName };

// One earnings line.
class PELLAMOR_API empEarningsType : public LibraryObject {
public:
  empEarningsType();

  foEnumObjectState ObjectState() const noexcept { return state_; }
  // The wage item's full name.
  std::string WageItem() const;
  // Only a wage item of the company's wage item list, and only while the
  // line is New.
  void SetWageItem(const std::string& value);
  automation::Currency Rate() const noexcept { return rate_; }
  void SetRate(automation::Currency value);
  bool RateIsPercent() const noexcept { return rateIsPercent_ != automation::Currency(); }
  void SetRateIsPercent(bool value);

  // ---- Library-internal ----

  // Reads one Earnings element; the line ends Clean.
  void ParseRet(const RowNode& element);
  // The full name of the wage item that an Earnings element names, read as
  // ParseRet reads it, raising what it raises.
  static std::string WageItemIn(const RowNode& element);
  // The wage item reference, then the rate or the percentage.
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder, WageItemNaming naming = WageItemNaming::AsReferenced) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  automation::Ref<pmListObjectRef> wageItem_;
  automation::Currency rate_;
  // Kept as a currency, as the product's own records keep the flag.
  automation::Currency rateIsPercent_;
  foEnumObjectState state_ = foObjectStateNew;
};

// Add's arguments, in the interface's order.
#define PELLAMOR_EARNINGS_LINE_ADD(X) X(std::string, WageItem) X(automation::Currency, Rate) X(bool, RateIsPercent)
PELLAMOR_NAMED_ARGUMENTS(EarningsLineAdd, PELLAMOR_EARNINGS_LINE_ADD);

// The earnings lines of one employee, keyed by wage item name.
class PELLAMOR_API empEarningsTypes : public LibraryObject {
public:
  empEarningsTypes();

  // A Clean collection reports Dirty, and stays so, once one of its lines is not Clean.
  foEnumObjectState ObjectState() const;
  // A new line; the collection turns Dirty first, even when the wage item is refused.
  automation::Ref<empEarningsType> Add(const EarningsLineAdd& given = {});
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  automation::Ref<empEarningsType> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept;
  automation::Ref<automation::Object> NewEnum() const;
  // Empties the lines in any state, without touching the state.
  void Clear();
  // Only while the collection is New.
  void Remove(const automation::Variant& vntIndexKey);

  // ---- Library-internal ----

  void SetObjectState(foEnumObjectState value) noexcept { state_ = value; }
  // Reads one Earnings element into a new line at the end; the collection ends Clean.
  void AddFromRet(const RowNode& element);
  // Raises what AddFromRet raises for an Earnings element of `block` read
  // after the ones before it, keeping nothing: a wage item that one of them
  // named is taken.
  static void CheckRet(const RowNode& element, const RowNode& block);
  // One Earnings aggregate per line.
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder, WageItemNaming naming = WageItemNaming::AsReferenced) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  automation::Ref<automation::Collection> lines_;
  mutable foEnumObjectState state_ = foObjectStateNew;
};

// A sick or vacation accrual.
class PELLAMOR_API empAccruedTime : public LibraryObject {
public:
  empAccruedTime();
  ~empAccruedTime() override;

  foEnumObjectState ObjectState() const noexcept { return state_; }
  // Each made on first use; their values change without touching any state.
  automation::Ref<pmTimeInterval> TimeAvailable() const;
  automation::Ref<pmTimeInterval> TimeAccrued() const;
  automation::Ref<pmTimeInterval> MaximumTime() const;
  fwPayrollAccrualPeriodType AccrualPeriod() const noexcept { return accrualPeriod_; }
  // Only while the accrual is New. The misspelt name is the one clients call.
  void SetAccraulPeriod(fwPayrollAccrualPeriodType value);
  bool ResetEachYear() const noexcept { return resetEachYear_; }
  void SetResetEachYear(bool value) noexcept {
    NoteSharedChange();
    resetEachYear_ = value;
  }

  // ---- Library-internal ----

  // Reads a SickHours or VacationHours element; the accrual ends Clean.
  void ParseRet(const RowNode& element);
  // Raises what ParseRet raises for the element, keeping nothing.
  static void CheckRet(const RowNode& element);
  // <TagName> with the three durations, the period when set and the reset flag.
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder, const std::string& TagName) const;
  // Takes the values it holds now as those of the company file (its
  // employee was read); before that, the values of a new accrual.
  void NoteValuesAsRead() { asRead_ = ValuesNow(); }
  // Whether its values differ from those noted; no state says so.
  bool ChangedSinceRead() const { return ValuesNow() != asRead_; }

  const automation::MemberTable* Members() const noexcept override;

private:
  // Everything the accrual writes: the hours, minutes and seconds of its
  // three intervals (zero for one not made yet), its period and its flag.
  struct Values {
    std::array<int32_t, 9> durations{};
    fwPayrollAccrualPeriodType accrualPeriod{};
    bool resetEachYear = false;
    bool operator==(const Values&) const = default;
  };
  Values ValuesNow() const;
  // Reads the element's values in order into `accrual`, or converts each
  // into nothing when there is none.
  static void ReadValues(const RowNode& element, empAccruedTime* accrual);

  Values asRead_;
  mutable automation::Ref<pmTimeInterval> timeAvailable_;
  mutable automation::Ref<pmTimeInterval> timeAccrued_;
  mutable automation::Ref<pmTimeInterval> maximumTime_;
  fwPayrollAccrualPeriodType accrualPeriod_{};
  bool resetEachYear_ = false;
  foEnumObjectState state_ = foObjectStateNew;
};

}  // namespace pellamor
