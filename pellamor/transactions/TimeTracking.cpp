/*
 * Holds the behaviour of a time entry: reading and writing its duration text, the table of its
 * fields and request bodies, and its property setters. A name setter first looks the name up and
 * then stores it through record::Assign, which works from the Field given in the table; plain
 * values go straight to record::Assign. Hours and minutes travel as one Duration element, built
 * from the two members on writing and split again by ParseDuration on reading. SetDuration uses
 * the same parser but writes the members directly.
 */
#include "pellamor/transactions/TimeTracking.h"

#include <charconv>
#include <iterator>
#include <limits>

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/PayrollItems.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/NamedRecords.h"
#include "pellamor/transactions/RowChecks.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

namespace {

// The source of the setters' own refusals.
constexpr std::string_view kRaiser = "Pellamor:TimeTracking";

// Takes a signed whole number followed by unit off the front of text.
std::optional<int64_t> TakeCount(std::string_view& text, char unit) {
  // With "30M0S" and the unit M, the number is 30 and "0S" is left. The prefix is removed only
  // after the number has been accepted, so a failed call leaves text as it was.
  const size_t end = text.find(unit);
  if (end == std::string_view::npos) return std::nullopt;
  int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + end;
  const auto [stop, failed] = std::from_chars(first, last, value);
  // The error code catches a missing number ("H") and one too large for 64 bits. The stop position
  // catches a number that ends early: "7.5H" stops at the point and is refused instead of being
  // read as 7. A leading "+" or a space is refused too, since from_chars accepts neither.
  if (failed != std::errc() || stop != last) return std::nullopt;
  text.remove_prefix(end + 1);
  return value;
}

// Must be asked before a count is cast to int16_t, as the cast would silently change a value
// outside -32768 to 32767.
bool FitsShort(int64_t value) {
  return value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max();
}

}  // namespace

// Tries the units once each in the order H, M, S, and each match shortens the text. "PT1H30M0S"
// gives 1, 30 and 0 and leaves nothing. In "PT30M1H" the hours fail, because "30M1" is no number,
// then the minutes take 30, and the "1H" left over makes the whole text unreadable.
std::optional<DurationParts> ParseDuration(std::string_view text) {
  if (!text.starts_with("PT")) return std::nullopt;
  text.remove_prefix(2);
  // Kept in 64 bits so that a large count, such as 40000 hours, reaches the range check intact.
  int64_t parts[3] = {};  // hours, minutes, seconds
  bool any = false;
  constexpr char kUnits[] = {'H', 'M', 'S'};
  for (size_t i = 0; i < std::size(kUnits); ++i) {
    std::string_view rest = text;
    if (const std::optional<int64_t> count = TakeCount(rest, kUnits[i])) {
      parts[i] = *count;
      text = rest;
      any = true;
    }
  }
  // The any flag refuses a bare "PT", and leftover text refuses wrong order, repeated units and
  // unknown ones. Seconds are read only so that the text can be used up: "PT45S" gives 0 hours and
  // 0 minutes.
  if (!any || !text.empty() || !FitsShort(parts[0]) || !FitsShort(parts[1])) return std::nullopt;
  return DurationParts{static_cast<int16_t>(parts[0]), static_cast<int16_t>(parts[1])};
}

// Ties each field to its member and lists which fields go into which body: AddBody for a new
// entry, ModBody for a change, RetForm for the full form. A field added to the class has to be
// placed in these lists as well, or it is neither sent nor saved.
struct TimeTrackingTable : record::Table<TimeTracking> {
  using T = TimeTracking;

  static constexpr Field TxnNumber = Field::Value("TxnNumber", &T::txnNumber_);
  // Setter::WhileNew is the rule that makes record::Assign refuse an entry that is no longer New,
  // so the setters below need no state test of their own.
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &T::txnDate_, Setter::WhileNew);
  // RenameSendsName is needed on every reference that can be set by name; otherwise a ListID held
  // from before could outlive the name it belonged to.
  static constexpr Field Entity =
      Field::Reference(Keys::Entity, "EntityRef", &T::entity_, foListEntity, Setter::WhileNew).RenameSendsName();
  static constexpr Field Customer =
      Field::Reference(Keys::Customer, "CustomerRef", &T::customer_, foListCustomers, Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field ItemService =
      Field::Reference(Keys::ItemService, "ItemServiceRef", &T::itemService_, foListItems, Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field Class =
      Field::Reference(Keys::Class, "ClassRef", &T::class_, foListClasses, Setter::WhileNew).RenameSendsName();
  static constexpr Field PayrollItemWage =
      Field::Reference(Keys::PayrollItemWage, "PayrollItemWageRef", &T::payrollItemWage_, foListPayrollItemWages,
                       Setter::WhileNew)
          .RenameSendsName();
  // Can be set on a new entry, but AddBody leaves it out, so the value appears only in RetForm.
  static constexpr Field Rate = Field::Property(Keys::Rate, &T::rate_, Setter::WhileNew);
  static constexpr Field Hours = Field::Property(Keys::Hours, &T::hours_, Setter::WhileNew);
  static constexpr Field Minutes = Field::Property(Keys::Minutes, &T::minutes_, Setter::WhileNew);
  static constexpr Field Notes = Field::Property(Keys::Notes, &T::notes_, Setter::WhileNew);
  static constexpr Field IsBillable =
      Field::Property(Keys::IsBillable, &T::isBillable_, Setter::WhileNew).WrittenAs(record::Form::FlagWord);
  // Comes from a response alone: the class has no setter for it, and it stands in RetForm but not
  // in AddBody.
  static constexpr Field IsBilled =
      Field::Property(Keys::IsBilled, &T::isBilled_, SetterRule::ReadOnly()).WrittenAs(record::Form::FlagWord);

  static void WriteTxnId(const T& entry, xmlBldr& builder) { builder.CreateElement("TxnID", entry.txnId_); }
  // The parser leaves CollectionKey: the collection's commit gives it.
  static void ReadTxnId(T& entry, const RowNode& element) { entry.txnId_ = element.Text(); }
  // Stands in both bodies in place of Hours and Minutes, which therefore have no step of their
  // own.
  static void WriteDuration(const T& entry, xmlBldr& builder) { builder.CreateElement("Duration", entry.Duration()); }
  // A duration the entry cannot read leaves Hours and Minutes as they were:
  // one odd value must not fail the read of a whole query.
  static void ReadDuration(T& entry, const RowNode& element) {
    if (const std::optional<DurationParts> parts = ParseDuration(element.Text())) {
      entry.hours_ = parts->hours;
      entry.minutes_ = parts->minutes;
    }
  }

  // clang-format off
  static constexpr Step AddBody[] = {
      Always(TxnDate),      Own(Entity),     Own(Customer),        Own(ItemService),
      Write(&WriteDuration), Own(Class),     Own(PayrollItemWage), Always(Notes),
      Always(IsBillable),
  };
  // clang-format on
  // The product keeps an entry as it was added.
  static constexpr Step ModBody[] = {Refuses<&errors::ModifyNotAllowed>()};
  // Every field the entry reads, the rate too, so that a save file loses nothing.
  // clang-format off
  static constexpr Step RetForm[] = {
      Write(&WriteTxnId),    Always(TimeCreated), Always(TimeModified),  Always(EditSequence),
      Always(TxnNumber),     Always(TxnDate),     Whole(Entity),         Whole(Customer),
      Whole(ItemService),    Always(Rate),        Write(&WriteDuration), Whole(Class),
      Whole(PayrollItemWage), Always(Notes),      Always(IsBillable),    Always(IsBilled),
      UnlessEmpty(UserData),
  };
  // The Write steps in RetForm carry only a writer, so the elements they produce need a reader
  // here. ReadTxnId takes any text and ReadDuration skips what it cannot parse, which fits
  // CannotFail as their check.
  static constexpr Reader AlsoReads[] = {
      Reads("TxnID", &ReadTxnId).CheckedBy(&CannotFail),
      Reads("Duration", &ReadDuration).CheckedBy(&CannotFail),
  };
  // clang-format on

  // The entity must be one the company has, and the entry must last.
  static void CheckEntity(T& entry) {
    // An empty name is not looked up. A name that is not found is entered in Errors here, whereas
    // SetEntity raises.
    const std::string name = entry.Entity();
    if (!name.empty() && !FindListObjectByName(name, foListEntity))
      entry.Errors()->Add(errors::EntityDoesNotExist, "Entity");
  }
  static void CheckDuration(T& entry) {
    // Only both parts at zero count as no duration, so 0 hours and 15 minutes pass. An entry set
    // from "PT45S" is reported, as its seconds were dropped.
    if (entry.hours_ == 0 && entry.minutes_ == 0) entry.Errors()->Add(errors::TimeTrackingNeedsDuration, "Hours/Minutes");
  }
  static constexpr Check Checks[] = {Check::Rule(&CheckEntity), Check::Rule(&CheckDuration)};
};

// A new entry is dated today, without the time of day, until SetTxnDate or a read replaces the
// date.
TimeTracking::TimeTracking()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<TimeTracking, TimeTrackingTable>()),
      txnDate_(winsys::CurrentClock().Now().DatePart()) {}

// Defined here, where pmListObjectRef is complete; the header only declares it, and the Ref
// members are released at this point.
TimeTracking::~TimeTracking() = default;

void TimeTracking::SetTxnDate(automation::Date value) { record::Assign(*this, TimeTrackingTable::TxnDate, value); }

std::string TimeTracking::Entity() const { return record::RefOf(*this, TimeTrackingTable::Entity).FullName(); }
void TimeTracking::SetEntity(const std::string& value) {
  // The lookup runs before the assignment, so an unknown name raises before the entry is touched,
  // and on a loaded entry the name's error comes ahead of the state's. An empty name finds no
  // record and the assignment is skipped. The record found serves only as a test; what is assigned
  // is the text given.
  if (RecordNamed<pmListObject>(value, foListEntity, errors::EntityDoesNotExist, kRaiser))
    record::Assign(*this, TimeTrackingTable::Entity, value);
}

std::string TimeTracking::Customer() const { return record::RefOf(*this, TimeTrackingTable::Customer).FullName(); }
void TimeTracking::SetCustomer(const std::string& value) {
  // The namespace has to be spelled out, because inside this class Customer means the method. The
  // same goes for ItemService and PayrollItemWage below.
  if (RecordNamed<pellamor::Customer>(value, foListCustomers, errors::InvalidCustomer, kRaiser))
    record::Assign(*this, TimeTrackingTable::Customer, value);
}

std::string TimeTracking::Class() const { return record::RefOf(*this, TimeTrackingTable::Class).FullName(); }
void TimeTracking::SetClass(const std::string& value) {
  if (RecordNamed<pmListObject>(value, foListClasses, errors::ClassCodeDoesNotExist, kRaiser))
    record::Assign(*this, TimeTrackingTable::Class, value);
}

std::string TimeTracking::ItemService() const {
  return record::RefOf(*this, TimeTrackingTable::ItemService).FullName();
}
void TimeTracking::SetItemService(const std::string& value) {
  // The type argument does the narrowing: the lookup is in the list of all items, and one that is
  // not a service item raises a type mismatch.
  if (RecordNamed<pellamor::ItemService>(value, foListItems, errors::InvalidItem, kRaiser))
    record::Assign(*this, TimeTrackingTable::ItemService, value);
}

std::string TimeTracking::PayrollItemWage() const {
  return record::RefOf(*this, TimeTrackingTable::PayrollItemWage).FullName();
}
// The wage item alone can be emptied.
void TimeTracking::SetPayrollItemWage(const std::string& value) {
  // Called only for the error it raises. Its result is ignored because an empty name yields no
  // record and must still reach Assign; an if around the assignment, as in the other setters,
  // would make it impossible to clear the wage item.
  RecordNamed<pellamor::PayrollItemWage>(value, foListPayrollItemWages, errors::ItemCodeDoesNotExist, kRaiser);
  record::Assign(*this, TimeTrackingTable::PayrollItemWage, value);
}

void TimeTracking::SetHours(int16_t value) { record::Assign(*this, TimeTrackingTable::Hours, value); }
void TimeTracking::SetMinutes(int16_t value) { record::Assign(*this, TimeTrackingTable::Minutes, value); }
void TimeTracking::SetRate(automation::Currency value) { record::Assign(*this, TimeTrackingTable::Rate, value); }
void TimeTracking::SetNotes(const std::string& value) { record::Assign(*this, TimeTrackingTable::Notes, value); }
void TimeTracking::SetIsBillable(bool value) { record::Assign(*this, TimeTrackingTable::IsBillable, value); }

// Writes both parts even when they are zero and carries nothing over, so ParseDuration gets back
// the same two numbers: 1 and 90 give "PT1H90M", -1 and 15 give "PT-1H15M".
std::string TimeTracking::Duration() const {
  return "PT" + std::to_string(hours_) + "H" + std::to_string(minutes_) + "M";
}

void TimeTracking::SetDuration(const std::string& value) {
  const std::optional<DurationParts> parts = ParseDuration(value);
  // Raised before anything is changed, so a bad text leaves both members as they were.
  if (!parts) throw automation::RuntimeError(automation::errors::TypeMismatch);
  // The members are written directly below, not through record::Assign, so the change has to be
  // announced here by hand.
  BodiesChanged();
  hours_ = parts->hours;
  minutes_ = parts->minutes;
}

// The references pair a Let on the class's own setter with a generated Get, since those setters
// look the name up first. Fields whose setter is a bare record::Assign use record::Property.
// Giving a reference a record::Property would let automation callers store a name without the
// lookup.
const automation::MemberTable* TimeTracking::Members() const noexcept {
  using namespace automation;
  using S = TimeTracking;
  using T = TimeTrackingTable;
  // clang-format off
  static const MemberTable table("TimeTracking", {
      Let<&S::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      record::members::ObjectState,
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&S::TxnId>("TxnId"),
      record::members::EditSequence,
      record::members::TimeCreated,
      record::members::TimeModified,
      record::Property<&T::TxnDate>(),
      Let<&S::SetEntity>("Entity"),
      record::Get<&T::Entity>(),
      Let<&S::SetCustomer>("Customer"),
      record::Get<&T::Customer>(),
      Let<&S::SetClass>("Class"),
      record::Get<&T::Class>(),
      Let<&S::SetItemService>("ItemService"),
      record::Get<&T::ItemService>(),
      Let<&S::SetPayrollItemWage>("PayrollItemWage"),
      record::Get<&T::PayrollItemWage>(),
      record::Property<&T::Hours>(),
      record::Property<&T::Minutes>(),
      record::Property<&T::Rate>(),
      record::Property<&T::Notes>(),
      record::Property<&T::IsBillable>(),
      record::Get<&T::IsBilled>(),
      Get<&S::Duration>("Duration"),
      Let<&S::SetDuration>("Duration"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
