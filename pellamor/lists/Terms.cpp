// The two terms records, their due-date rules, and the terms collection:
// the list engine with a factory that picks the kind from the Ret element,
// and query words that follow the kind a query asks for.
#include "pellamor/lists/Terms.h"

#include <span>

#include "pellamor/base/RecordTable.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ClassificationTables.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Date;
using automation::Member;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;

namespace {

// ---- The calendar as the platform's date functions count it ----

// The date of day `day` of the month, a day beyond the month's end carrying
// into the next months and day 0 (or less) going back into the previous.
Date MakeDate(int year, int month, int day) {
  const int months = year * 12 + (month - 1);
  return Date::FromParts(months / 12, months % 12 + 1, 1).AddDays(day - 1);
}

// Calendar days from `from` to `to`; the times of day do not count.
int DayDiff(Date from, Date to) { return static_cast<int>(to.DatePart().Serial() - from.DatePart().Serial()); }

// Terms are never modified: the name stores as it is, every value a client
// sets only while New, and a modify is refused as not supported.
constexpr ClassificationShape kTermShape{
    .nameRule = SetterRule::Plain(), .modifyRefusal = &errors::XMLModifyNotSupported};

}  // namespace

// What both kinds of terms write and check alike.
template <class R, const ClassificationShape& S> struct TermFields : ClassificationFields<R, S> {
  using F = ClassificationFields<R, S>;
  using Field = typename F::Field;
  using Keys = typename F::Keys;
  using Step = typename F::Step;
  using Check = typename F::Check;

  static constexpr Field DiscountPercent =
      Field::Property(Keys::DiscountPercent, &R::discountPercent_, F::Setter::WhileNew).Element("DiscountPct");

  // An add body leaves out every number that is not above zero.
  template <const Field* Number> static bool AboveZero(const R& record) {
    return record::detail::ValueOf(*Number, record).ToDouble() > 0;
  }
  static constexpr Step WhenAboveZero(const Field& number, bool (*above)(const R&)) {
    return F::Always(number).When(above);
  }
  static constexpr Step DiscountInAdd = F::Always(DiscountPercent).When(&AboveZero<&DiscountPercent>);
  static constexpr Check Checks[] = {F::NameCheck};
};

struct StandardTermTable : TermFields<StandardTerm, kTermShape> {
  static constexpr Field DueDays = Field::Value("StdDueDays", &StandardTerm::dueDays_);
  static constexpr Field DiscountDays = Field::Value("StdDiscountDays", &StandardTerm::discountDays_);

  // Its IsActive travels as "true"/"false" in the add body alone.
  // clang-format off
  static constexpr Step AddBody[] = {
      NameInAdd,
      Always(IsActive).As(record::Form::FlagWord),
      WhenAboveZero(DueDays, &AboveZero<&DueDays>),
      WhenAboveZero(DiscountDays, &AboveZero<&DiscountDays>),
      DiscountInAdd,
  };
  static constexpr Step RetForm[] = {
      Steps(SavedIdentity), ActiveSaved, Always(DueDays), Always(DiscountDays), Always(DiscountPercent), UserDataSaved,
  };
  // clang-format on
};

struct DateDrivenTermTable : TermFields<DateDrivenTerm, kTermShape> {
  static constexpr Field DayOfMonthDue =
      Field::Property(Keys::DayOfMonthDue, &DateDrivenTerm::dayOfMonthDue_, Setter::WhileNew);
  static constexpr Field DueNextMonthDays =
      Field::Property(Keys::DueNextMonthDays, &DateDrivenTerm::dueNextMonthDays_, Setter::WhileNew);
  static constexpr Field DiscountDayOfMonth =
      Field::Property(Keys::DiscountDayOfMonth, &DateDrivenTerm::discountDayOfMonth_, Setter::WhileNew);

  // clang-format off
  static constexpr Step AddBody[] = {
      NameInAdd,
      ActiveInAdd,
      WhenAboveZero(DayOfMonthDue, &AboveZero<&DayOfMonthDue>),
      WhenAboveZero(DueNextMonthDays, &AboveZero<&DueNextMonthDays>),
      WhenAboveZero(DiscountDayOfMonth, &AboveZero<&DiscountDayOfMonth>),
      DiscountInAdd,
  };
  static constexpr Step RetForm[] = {
      Steps(SavedIdentity),         ActiveSaved, Always(DayOfMonthDue), Always(DueNextMonthDays),
      Always(DiscountDayOfMonth), Always(DiscountPercent), UserDataSaved,
  };
  // clang-format on
};

// ---- The records ----

TermRecord::TermRecord(const RecordType& type, const RecordTables& tables)
    : FlatClassificationRecord(type, tables) {}

std::string_view TermRecord::RecordWord() const {
  return ObjectType() == foObjectTypeStandardTerms ? "StandardTerms" : "DateDrivenTerms";
}

StandardTerm::StandardTerm()
    : TermRecord(kType, record::TablesOf<StandardTerm, StandardTermTable>()) {}

void StandardTerm::SetDueDays(const std::string& value) {
  Admit(SetterRule::WhileNew());
  dueDays_ = Variant(value).ToInteger();
}

void StandardTerm::SetDiscountDays(const std::string& value) {
  Admit(SetterRule::WhileNew());
  discountDays_ = Variant(value).ToInteger();
}

Date StandardTerm::CalculateDueDate(Date PostDate) const { return PostDate.AddDays(dueDays_); }

Date StandardTerm::pmTerm_CalculateDiscountDate(Date PostDate) const {
  return discountDays_ == 0 ? Date() : PostDate.AddDays(discountDays_);
}

DateDrivenTerm::DateDrivenTerm()
    : TermRecord(kType, record::TablesOf<DateDrivenTerm, DateDrivenTermTable>()) {}

// A posting date no more than DueNextMonthDays days after the posting
// month's due day stays in that month, also when that due day lies before it.
DateDrivenTerm::DueMonth DateDrivenTerm::DueMonthOf(Date PostDate) const {
  const Date::Parts posted = PostDate.ToParts();
  const Date dueThisMonth = MakeDate(posted.year, posted.month, dayOfMonthDue_);
  if (DayDiff(dueThisMonth, PostDate) <= dueNextMonthDays_) return {posted.year, posted.month};
  return posted.month == 12 ? DueMonth{posted.year + 1, 1} : DueMonth{posted.year, posted.month + 1};
}

Date DateDrivenTerm::CalculateDueDate(Date PostDate) const {
  const DueMonth due = DueMonthOf(PostDate);
  return MakeDate(due.year, due.month, dayOfMonthDue_);
}

Date DateDrivenTerm::pmTerm_CalculateDiscountDate(Date PostDate) const {
  const DueMonth due = DueMonthOf(PostDate);
  const Date discount = MakeDate(due.year, due.month, discountDayOfMonth_);
  const Date dueDate = MakeDate(due.year, due.month, dayOfMonthDue_);
  return discount > dueDate ? dueDate : discount;
}

// ---- Late-bound members, in slot order ----

namespace {

namespace members = record::members;

constexpr Member kIsActive = automation::Get<&FlatClassificationRecord::IsActive>("IsActive");
// IsActive to FullName, alike in both classes.
// clang-format off
constexpr Member kActiveToFullName[] = {
    kIsActive, members::TimeCreated, members::TimeModified, members::EditSequence, members::FullName,
};
// clang-format on

}  // namespace

const MemberTable* StandardTerm::Members() const noexcept {
  using T = StandardTermTable;
  // clang-format off
  static const MemberTable table(
      "StandardTerm",
      {members::ObjectState, members::Identity, members::UserData, kActiveToFullName,
       {automation::Let<&StandardTerm::SetDueDays>("DueDays"), automation::Get<&StandardTerm::DueDays>("DueDays")},
       {automation::Let<&StandardTerm::SetDiscountDays>("DiscountDays"),
        automation::Get<&StandardTerm::DiscountDays>("DiscountDays")},
       record::Property<&T::DiscountPercent>(), automation::Method<&StandardTerm::CalculateDueDate>("CalculateDueDate"),
       members::Validate});
  // clang-format on
  return &table;
}

const MemberTable* DateDrivenTerm::Members() const noexcept {
  using T = DateDrivenTermTable;
  // clang-format off
  static const MemberTable table(
      "DateDrivenTerm",
      {members::ObjectState, automation::Method<&DateDrivenTerm::CalculateDueDate>("CalculateDueDate"), members::Name,
       members::CollectionKey, members::Errors, members::UserData, kActiveToFullName,
       record::Property<&T::DayOfMonthDue>(), record::Property<&T::DueNextMonthDays>(),
       record::Property<&T::DiscountDayOfMonth>(), record::Property<&T::DiscountPercent>(), members::Validate});
  // clang-format on
  return &table;
}

// ---- The collection ----

namespace {

using P = AddParameter;

// In the order Add applies them: the days through their public text
// properties, the discount days first.
// clang-format off
using StandardSlot = StandardTermAdd::Slot;
constexpr AddParameter kStandardRows[] = {
    P::Name(StandardSlot::Name), P::Internal(StandardSlot::IsActive, &ApplyIsActiveArgument),
    P::Kept(StandardSlot::DiscountDays), P::Kept(StandardSlot::DueDays), P::Kept(StandardSlot::DiscountPercent),
};
using DateDrivenSlot = DateDrivenTermAdd::Slot;
constexpr AddParameter kDateDrivenRows[] = {
    P::Name(DateDrivenSlot::Name), P::Internal(DateDrivenSlot::IsActive, &ApplyIsActiveArgument),
    P::Kept(DateDrivenSlot::DayOfMonthDue), P::Kept(DateDrivenSlot::DiscountDayOfMonth),
    P::Kept(DateDrivenSlot::DiscountPercent), P::Kept(DateDrivenSlot::DueNextMonthDays),
};
// clang-format on
constexpr AddRows kStandardAdd{kStandardRows, StandardSlot::kCount};
constexpr AddRows kDateDrivenAdd{kDateDrivenRows, DateDrivenSlot::kCount};

// The kind of a record follows the element it is read from.
Ref<Record> TermOf(std::string_view name) {
  if (name == "StandardTermsRet") return automation::New<StandardTerm>();
  if (name == "DateDrivenTermsRet") return automation::New<DateDrivenTerm>();
  RaiseLibError("Terms", errors::UnknownTerm);
}

constexpr foEnumListObjectType kTermKinds[] = {StandardTerm::kType.objectType, DateDrivenTerm::kType.objectType};

constexpr RecordType kTermType{"Terms", foObjectTypeTerm, foListTerms, StandardTerm::kType.make, &TermOf,
                               kTermKinds};

constexpr ListPolicy kTermsPolicy{.type = kTermType, .writes = kPlainListWrites, .commit = kOwnBuilder,
                                  .queries = kPlainListQueries, .refusals = kPlainListRefusals,
                                  .adds = {.parameters = kStandardAdd, .errors = Adds::Errors::Cleared}};

// The word of a kind: its queries' stem and its export object name.
std::string_view WordOf(fwEnumTermsType kind) {
  switch (kind) {
    case fwTerms:
      return "Terms";
    case fwStandardTerms:
      return "StandardTerms";
    case fwDateDrivenTerms:
      return "DateDrivenTerms";
  }
  RaiseLibError("Terms", errors::BadTypeInGetByType);
}

}  // namespace

// Aims the collection's queries at one kind while a typed query is written,
// and back at both kinds when it is done, whatever happened.
class Terms::TypedQuery {
public:
  TypedQuery(Terms& terms, std::optional<fwEnumTermsType> kind) : terms_(terms) {
    terms_.queryType_ = kind.value_or(fwTerms);
  }
  TypedQuery(const TypedQuery&) = delete;
  TypedQuery& operator=(const TypedQuery&) = delete;
  ~TypedQuery() { terms_.queryType_ = fwTerms; }

private:
  Terms& terms_;
};

Terms::Terms()
    : ListCollection(kTermsPolicy, {.queryStem = [this] { return QueryWord(); },
                                    .exportName = [this] { return QueryWord(); }}) {}

Terms::~Terms() = default;

std::string Terms::QueryWord() const { return std::string(WordOf(queryType_)); }

Ref<Record> Terms::AddOfKind(fwEnumTermsType kind, automation::ArgumentsView args) {
  if (kind == fwDateDrivenTerms) return AddRecord(args, automation::New<DateDrivenTerm>(), kDateDrivenAdd);
  return AddRecord(args, automation::New<StandardTerm>(), kStandardAdd);
}

Ref<StandardTerm> Terms::AddStandard(const StandardTermAdd& given) {
  return AddOfKind(fwStandardTerms, given.Arguments()).As<StandardTerm>();
}

Ref<DateDrivenTerm> Terms::AddDateDriven(const DateDrivenTermAdd& given) {
  return AddOfKind(fwDateDrivenTerms, given.Arguments()).As<DateDrivenTerm>();
}

int32_t Terms::Delete(const std::string& ListID, fwEnumTermsType TermType, std::optional<bool> bRemove) {
  switch (TermType) {
    case fwStandardTerms:
      return DeleteAs(foObjectTypeStandardTerms, ListID, bRemove);
    case fwDateDrivenTerms:
      return DeleteAs(foObjectTypeDateDrivenTerms, ListID, bRemove);
    default:
      throw errors::InvalidTermsType.Error("Terms");
  }
}

int32_t Terms::GetAll(const TermsQuery& given) {
  const TypedQuery typed(*this, given.TermsType);
  return ListCollection::GetAll(ListQueryOf(given));
}

int32_t Terms::GetActive(const TermsQuery& given) {
  const TypedQuery typed(*this, given.TermsType);
  return ListCollection::GetActive(ListQueryOf(given));
}

int32_t Terms::GetByNameRange(const std::string& FromName, const std::string& ToName, const TermsQuery& given) {
  const TypedQuery typed(*this, given.TermsType);
  return ListCollection::GetByNameRange(FromName, ToName, ListQueryOf(given));
}

int32_t Terms::GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType, const TermsQuery& given) {
  const TypedQuery typed(*this, given.TermsType);
  return ListCollection::GetByNameMatch(MatchString, MatchType, ListQueryOf(given));
}

int32_t Terms::GetByDateSpan(Date FromDate, Date ToDate, const TermsDateSpanQuery& given) {
  const TypedQuery typed(*this, given.TermsType);
  return ListCollection::GetByDateSpan(FromDate, ToDate, ListQueryOf(given));
}

namespace {

template <fwEnumTermsType kind>
Variant InvokeAdd(automation::Object& self, automation::Arguments& args, const void*) {
  return Variant(Ref<automation::Object>(automation::detail::Self<Terms>(self).AddOfKind(kind, args)));
}

}  // namespace

const MemberTable* Terms::Members() const noexcept {
  using namespace list_members;
  using automation::Method;
  // clang-format off
  static const MemberTable table(
      "Terms", {kErrors,
                kItemExists,
                kItem,
                kClear,
                kCount,
                kNewEnum,
                kRemove,
                Member{"AddStandard", automation::MemberKind::Method, &InvokeAdd<fwStandardTerms>},
                Member{"AddDateDriven", automation::MemberKind::Method, &InvokeAdd<fwDateDrivenTerms>},
                Method<&Terms::Delete>("Delete"),
                Method<&ListCollection::GetByFullName>("GetByFullName"),
                Method<&ListCollection::GetByListID>("GetByListID"),
                Method<&Terms::GetAll>("GetAll"),
                Method<&Terms::GetActive>("GetActive"),
                Method<&Terms::GetByNameRange>("GetByNameRange"),
                Method<&Terms::GetByNameMatch>("GetByNameMatch"),
                Method<&Terms::GetByDateSpan>("GetByDateSpan"),
                kCommit2,
                kCommit,
                kValidate,
                SaveFileMembers()});
  // clang-format on
  return &table;
}

}  // namespace pellamor
