/*
 * Holds the parts of an employee that carry pay: earnings lines, the collection keeping them, and
 * accrued time. Loading reads parsed rows straight into the fields and ends Clean, while guarded
 * setters first pass GatePart, which refuses the change or marks a loaded part Dirty. A check
 * walks a row with the same reader as the load (ReadEarnings, ReadValues), so a value that cannot
 * be converted raises the same error in both. ToXML writes the element names those readers look
 * for, and the Members tables expose the callable part to late-bound clients.
 */
#include "pellamor/lists/EmployeePayroll.h"

#include <string_view>

#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/base/pmTimeInterval.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/PayrollItems.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {

// The earnings lines' store, whose errors name their collection.
Ref<automation::Collection> NewEarningsLines() { return automation::New<automation::Collection>("empEarningsTypes"); }

// The gate of the three parts. Where only a New part may change, any other
// refuses; elsewhere a loaded part turns Dirty and the change goes through.
void GatePart(foEnumObjectState& state, bool onlyWhileNew, std::string_view source) {
  // Comes before the state is looked at, so it also runs for a change that is then refused. With a
  // Clean state, onlyWhileNew throws and leaves it Clean; without it the state becomes Dirty.
  NoteSharedChange();
  if (state == foObjectStateNew) return;
  if (onlyWhileNew) throw errors::FieldCannotBeModified.Error(source);
  state = foObjectStateDirty;
}

Currency CurrencyOfText(std::string text) { return ModConvertDtypes::StrToCurrency(text); }

// Walks an Earnings element as a line reads it: `wageItem` is given the
// wage item's reference element, `rate` the rate converted and whether it
// is a percentage.
template <class WageItem, class Rate> void ReadEarnings(const RowNode& element, WageItem wageItem, Rate rate) {
  // Children are taken in document order and unknown names are skipped. If an element held both
  // Rate and RatePercent, the later one would win. The text is converted before the callback runs,
  // so even a callback that ignores the rate lets a conversion error through.
  for (const RowNode& child : element.ChildElements()) {
    const std::string_view name = child.ElementBaseName();
    if (name == "PayrollItemWageRef")
      wageItem(child);
    else if (name == "Rate" || name == "RatePercent")
      rate(CurrencyOfText(child.Text()), name == "RatePercent");
  }
}

}  // namespace

// ---- empEarningsType ----

empEarningsType::empEarningsType() : wageItem_(NewListObjectRef(foListPayrollItemWages)) {}

std::string empEarningsType::WageItem() const { return wageItem_->FullName(); }

// The lookup runs first: a refused name changes nothing, not even on a New line.
void empEarningsType::SetWageItem(const std::string& value) {
  // A separate reference is resolved, so wageItem_ keeps its old target if the lookup, the type
  // test or the gate throws.
  const Ref<pmListObjectRef> wageItem = NewListObjectRef(foListPayrollItemWages);
  wageItem->SetFullName(value);
  if (!wageItem->Object().As<PayrollItemWage>()) throw errors::InvalidWageItem.Error("empEarningsType");
  GatePart(state_, true, "empEarningsType");
  wageItem_ = wageItem;
}

void empEarningsType::SetRate(Currency value) {
  GatePart(state_, false, "empEarningsType");
  rate_ = value;
}

void empEarningsType::SetRateIsPercent(bool value) {
  GatePart(state_, false, "empEarningsType");
  // True is stored as -1, the Automation form of true, and RateIsPercent reads anything but zero
  // as true. The rate itself is not rescaled: a rate of 5 stays 5 and only its meaning changes.
  rateIsPercent_ = Currency::FromInteger(value ? -1 : 0);
}

void empEarningsType::ParseRet(const RowNode& element) {
  // Assigns the fields directly, since the setters would refuse the wage item of a loaded line and
  // turn the state Dirty. A child that is absent leaves its field as it was, which for a new line
  // is a zero rate.
  ReadEarnings(
      element, [this](const RowNode& reference) { wageItem_->FromDom(reference); },
      [this](Currency rate, bool percent) {
        rateIsPercent_ = Currency::FromInteger(percent ? -1 : 0);
        rate_ = rate;
      });
  // Set last, so an element that raises halfway does not leave the line marked Clean by this call.
  state_ = foObjectStateClean;
}

// Works without a line object. The rate callback does nothing, yet the walk still converts the
// rate, so a bad one raises here as well. An element without a PayrollItemWageRef gives an empty
// name.
std::string empEarningsType::WageItemIn(const RowNode& element) {
  std::string listID;
  std::string fullName;
  ReadEarnings(
      element, [&](const RowNode& reference) { ReadReferenceIdentity(reference, listID, fullName); },
      [](Currency, bool) {});
  return fullName;
}

void empEarningsType::ToXML(xmlBldr& builder, WageItemNaming naming) const {
  std::string tag = "PayrollItemWageRef";
  if (naming == WageItemNaming::ByFullName)
    WriteRefXML(*wageItem_, builder, tag, false, Currency());
  else
    wageItem_->ToXML(builder, tag);
  // The element name carries the percentage flag, and ReadEarnings recovers it from that name, so
  // the two spellings must stay in step.
  builder.CreateElement(RateIsPercent() ? "RatePercent" : "Rate", ModConvertDtypes::AmountToXML(rate_));
}

const automation::MemberTable* empEarningsType::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("empEarningsType", {
      Get<&empEarningsType::ObjectState>("ObjectState"),
      Get<&empEarningsType::WageItem>("WageItem"),
      Let<&empEarningsType::SetWageItem>("WageItem"),
      Get<&empEarningsType::Rate>("Rate"),
      Let<&empEarningsType::SetRate>("Rate"),
      Get<&empEarningsType::RateIsPercent>("RateIsPercent"),
      Let<&empEarningsType::SetRateIsPercent>("RateIsPercent"),
  });
  // clang-format on
  return &table;
}

// ---- empEarningsTypes ----

empEarningsTypes::empEarningsTypes() : lines_(NewEarningsLines()) {}

// Works out the state on demand, because a line has no link back to its collection. With three
// Clean lines of which the second has since changed, the loop stops there and stores Dirty, and
// later calls return at once. A New collection stays New whatever its lines report.
foEnumObjectState empEarningsTypes::ObjectState() const {
  if (state_ != foObjectStateClean) return state_;
  for (const Variant& line : *lines_) {
    if (line.AsObject().As<empEarningsType>()->ObjectState() != foObjectStateClean) {
      state_ = foObjectStateDirty;
      break;
    }
  }
  return state_;
}

Ref<empEarningsType> empEarningsTypes::Add(const EarningsLineAdd& given) {
  GatePart(state_, false, "empEarningsTypes");
  const Ref<empEarningsType> line = automation::New<empEarningsType>();
  const std::string wageItem = given.WageItem.value_or("");
  line->SetWageItem(wageItem);
  line->SetRate(given.Rate.value_or(Currency()));
  line->SetRateIsPercent(given.RateIsPercent.value_or(false));
  // Stored last, so a line whose wage item was refused never enters the store. The key is the text
  // the caller gave, whereas AddFromRet keys by the full name of the line's reference.
  lines_->Add(Variant(line), Variant(wageItem));
  return line;
}

// Any ComError from the lookup counts as absent, whatever its cause; other exceptions pass
// through.
bool empEarningsTypes::ItemExists(const Variant& vntIndexKey) const {
  try {
    Item(vntIndexKey);
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

Ref<empEarningsType> empEarningsTypes::Item(const Variant& vntIndexKey) const {
  return lines_->Item(vntIndexKey).AsObject().As<empEarningsType>();
}

int32_t empEarningsTypes::Count() const noexcept { return lines_->Count(); }

Ref<automation::Object> empEarningsTypes::NewEnum() const {
  // The enumerator gets its own copy of the entries, so adding or removing lines during a loop
  // does not disturb it.
  return automation::MakeEnumerator(std::vector<Variant>(lines_->begin(), lines_->end()));
}

// An empty store is as good as a new one: every employee read from a response
// clears its lines before it reads them, most of them having none yet.
void empEarningsTypes::Clear() {
  NoteSharedChange();
  if (lines_->Count() != 0) lines_ = NewEarningsLines();
}

void empEarningsTypes::Remove(const Variant& vntIndexKey) {
  // The gate comes before the lookup, so a loaded collection refuses even a key it does not hold.
  GatePart(state_, true, "empEarningsTypes");
  lines_->Remove(vntIndexKey);
}

void empEarningsTypes::AddFromRet(const RowNode& element) {
  const Ref<empEarningsType> line = automation::New<empEarningsType>();
  line->ParseRet(element);
  // Reached only once the element was read in full; one that raises leaves the collection's state
  // and lines alone.
  state_ = foObjectStateClean;
  lines_->Add(Variant(line), Variant(line->WageItem()));
}

// The element's rate is converted as its line reads it. Where lines stand
// before it, they are keyed in a store made for the check, as AddFromRet
// keyed them, and then the element's own line; the first line of a block
// takes no key that another holds, and its wage item is not read.
void empEarningsTypes::CheckRet(const RowNode& element, const RowNode& block) {
  ReadEarnings(element, [](const RowNode&) {}, [](Currency, bool) {});
  Ref<automation::Collection> keys;
  for (const RowNode& before : block.ChildElements()) {
    // Only siblings ahead of the element count, so `element` must belong to `block`; otherwise the
    // loop would run through all of them.
    if (before == element) break;
    if (before.ElementBaseName() != element.ElementBaseName()) continue;
    if (!keys) keys = NewEarningsLines();
    // Only the keys matter, so the stored values are empty. For a third Earnings element the first
    // two are keyed here and its own name follows below; if that repeats the first, the store
    // refuses it just as it would during the load.
    keys->Add(Variant(), Variant(empEarningsType::WageItemIn(before)));
  }
  if (keys) keys->Add(Variant(), Variant(empEarningsType::WageItemIn(element)));
}

void empEarningsTypes::ToXML(xmlBldr& builder, WageItemNaming naming) const {
  for (const Variant& line : *lines_) {
    builder.OpenAggregateOnly("Earnings");
    line.AsObject().As<empEarningsType>()->ToXML(builder, naming);
    builder.EndAggregate("Earnings");
  }
}

const automation::MemberTable* empEarningsTypes::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("empEarningsTypes", {
      Get<&empEarningsTypes::ObjectState>("ObjectState"),
      Method<&empEarningsTypes::Add>("Add"),
      Get<&empEarningsTypes::ItemExists>("ItemExists"),
      Default(Method<&empEarningsTypes::Item>("Item")),
      Get<&empEarningsTypes::Count>("Count"),
      EnumeratorMember(Get<&empEarningsTypes::NewEnum>("NewEnum")),
      Method<&empEarningsTypes::Clear>("Clear"),
      Method<&empEarningsTypes::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

// ---- empAccruedTime ----

namespace {

// Hands back the member itself, so later calls return the same interval and edits through it reach
// the accrual.
const Ref<pmTimeInterval>& MadeOnFirstUse(Ref<pmTimeInterval>& interval) {
  if (!interval) interval = automation::New<pmTimeInterval>();
  return interval;
}

}  // namespace

empAccruedTime::empAccruedTime() = default;

// Defined here, where pmTimeInterval is complete; the header only declares it.
empAccruedTime::~empAccruedTime() = default;

Ref<pmTimeInterval> empAccruedTime::TimeAvailable() const { return MadeOnFirstUse(timeAvailable_); }
Ref<pmTimeInterval> empAccruedTime::TimeAccrued() const { return MadeOnFirstUse(timeAccrued_); }
Ref<pmTimeInterval> empAccruedTime::MaximumTime() const { return MadeOnFirstUse(maximumTime_); }

void empAccruedTime::SetAccraulPeriod(fwPayrollAccrualPeriodType value) {
  GatePart(state_, true, "empAccruedTime");
  accrualPeriod_ = value;
}

// Does not note the values as read. The caller does that with NoteValuesAsRead, or
// ChangedSinceRead goes on comparing with the earlier values.
void empAccruedTime::ParseRet(const RowNode& element) {
  ReadValues(element, this);
  state_ = foObjectStateClean;
}

void empAccruedTime::CheckRet(const RowNode& element) { ReadValues(element, nullptr); }

// Each value is read from its text where the row holds it: checking a row
// copies none.
void empAccruedTime::ReadValues(const RowNode& element, empAccruedTime* accrual) {
  // One buffer serves all children, so a view taken from it must be used before the next TextIn
  // call.
  std::string scratch;
  const auto duration = [&](Ref<pmTimeInterval> (empAccruedTime::*interval)() const, const RowNode& child) {
    const std::string_view text = child.TextIn(scratch);
    if (accrual)
      (accrual->*interval)()->FromString(std::string(text));
    else
      pmTimeInterval::CheckText(text);
  };
  for (const RowNode& child : element.ChildElements()) {
    const std::string_view name = child.ElementBaseName();
    if (name == "HoursAvailable") {
      duration(&empAccruedTime::TimeAvailable, child);
    } else if (name == "AccrualPeriod") {
      // Converted before `accrual` is tested, so that a check raises whatever the load would; the
      // reset flag below follows the same order.
      const auto period =
          static_cast<fwPayrollAccrualPeriodType>(EnumFromKey(child.TextIn(scratch), foePayrollAccrualPeriod));
      if (accrual) accrual->accrualPeriod_ = period;
    } else if (name == "HoursAccrued") {
      duration(&empAccruedTime::TimeAccrued, child);
    } else if (name == "MaximumHours") {
      duration(&empAccruedTime::MaximumTime, child);
    } else if (name == "IsResettingHoursEachNewYear") {
      const bool reset = automation::TextToBool(child.TextIn(scratch));
      if (accrual) accrual->resetEachYear_ = reset;
    }
  }
}

empAccruedTime::Values empAccruedTime::ValuesNow() const {
  Values values{.accrualPeriod = accrualPeriod_, .resetEachYear = resetEachYear_};
  size_t at = 0;
  // Reads the fields rather than the getters, so comparing values creates no intervals.
  for (const pmTimeInterval* interval : {timeAvailable_.get(), timeAccrued_.get(), maximumTime_.get()}) {
    if (interval) {
      values.durations[at] = interval->Hours();
      values.durations[at + 1] = interval->Minutes();
      values.durations[at + 2] = interval->Seconds();
    }
    // Advances even past an interval not made yet, which keeps the slots fixed: available time in
    // 0 to 2, accrued in 3 to 5, maximum in 6 to 8. A maximum of 40 hours 30 minutes puts 40 in
    // slot 6 and 30 in slot 7.
    at += 3;
  }
  return values;
}

void empAccruedTime::ToXML(xmlBldr& builder, const std::string& TagName) const {
  builder.OpenAggregateOnly(TagName);
  // The getters create any missing interval, so all three durations are written even if none was
  // ever set.
  builder.CreateElement("HoursAvailable", TimeAvailable()->ToFWString());
  // A period of zero means none was set, and the element is left out.
  if (accrualPeriod_ != fwPayrollAccrualPeriodType{})
    builder.CreateElement("AccrualPeriod", EnumToXMLTag(accrualPeriod_, foePayrollAccrualPeriod));
  builder.CreateElement("HoursAccrued", TimeAccrued()->ToFWString());
  builder.CreateElement("MaximumHours", MaximumTime()->ToFWString());
  builder.CreateElement("IsResettingHoursEachNewYear", ModConvertDtypes::BoolToXML(resetEachYear_));
  builder.EndAggregate(TagName);
}

const automation::MemberTable* empAccruedTime::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("empAccruedTime", {
      Get<&empAccruedTime::ObjectState>("ObjectState"),
      Get<&empAccruedTime::TimeAvailable>("TimeAvailable"),
      Get<&empAccruedTime::TimeAccrued>("TimeAccrued"),
      Get<&empAccruedTime::MaximumTime>("MaximumTime"),
      Get<&empAccruedTime::AccrualPeriod>("AccrualPeriod"),
      Let<&empAccruedTime::SetAccraulPeriod>("AccraulPeriod"),
      Get<&empAccruedTime::ResetEachYear>("ResetEachYear"),
      Let<&empAccruedTime::SetResetEachYear>("ResetEachYear"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
