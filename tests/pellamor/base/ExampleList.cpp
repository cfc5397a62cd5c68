/*
 * Defines an example record and its list on top of the shared record and list bases, so that tests
 * can exercise those bases with small, countable types. The table drives the record: its fields
 * hold the values, and its step lists give the order in which add requests, modify requests and
 * the saved form are written. The memo lives outside the table and goes through its own writer and
 * reader. The list makes records from positional arguments or loads them by query, and its hooks
 * record loads and stored batches for tests to inspect.
 */
#include "tests/pellamor/base/ExampleList.h"

#include "pellamor/base/CollectionMembers.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Text.h"

namespace pellamor::example {

using automation::Ref;
using record::Form;

// The step arrays fix the order of the elements written, so moving a step changes the XML. A new
// field needs a step in each form that is to carry it.
struct ExampleTable : record::Table<ExampleRecord, record::ValueHome::Store> {
  using E = ExampleRecord;

  static constexpr Field Name = Field::Property(Keys::Name, record::kStored<std::string>, Setter::From(FwXML(1)));
  static constexpr Field IsActive =
      Field::Property(Keys::IsActive, record::StoredInitially(true), Setter::From(FwXML(3)));
  static constexpr Field Phone = Field::Property(Keys::Phone, record::kStored<std::string>, Setter::From(FwXML(1)));
  static constexpr Field Contact =
      Field::Property(Keys::Contact, record::kStored<std::string>, Setter::FromIfChanged(FwXML(0)));
  static constexpr Field CreditLimit =
      Field::Property(Keys::CreditLimit, record::kStored<automation::Currency>, Setter::From(FwXML(3)));
  // Can be set only while the record is new, which is why the add body carries it and the modify
  // body doesn't.
  static constexpr Field OpenBalanceDate =
      Field::Property(Keys::OpenBalanceDate, record::kStored<automation::Date>, Setter::WhileNew);
  static constexpr Field JobStatus =
      Field::Property(Keys::JobStatus, record::kStored<int32_t>, Setter::From(FwXML(3))).Codes(foeJobStatus);
  static constexpr Field Terms =
      Field::Reference(Keys::Terms, "TermsRef", record::kStored<pmListObjectRef>, foListTerms, Setter::From(FwXML(3)));
  // A plain value without a setter rule, left out when fields are copied.
  static constexpr Field Suffix =
      Field::Value("Suffix", record::kStored<std::string>).Read(record::Reading::UnlessEmpty).NotCopied();

  // clang-format off
  static constexpr Step AddBody[] = {
      UnlessEmpty(Name),
      Always(IsActive),
      UnlessEmpty(Suffix),
      UnlessEmpty(Phone),
      UnlessEmpty(Contact),
      ByName(Terms).When(InUSEdition),
      Write(&E::WriteMemo),
      UnlessEmpty(CreditLimit),
      UnlessEmpty(OpenBalanceDate),
      UnlessEmpty(JobStatus),
  };
  // ListID and EditSequence lead, to identify the record and its revision. Fields such as Phone
  // are written even when empty, so clearing one reaches the request, whereas the add body leaves
  // empty ones out.
  static constexpr Step ModBody[] = {
      Always(ListID),
      Always(EditSequence),
      Always(Name),
      Always(IsActive).From(FwXML(3)),
      Always(Phone),
      Always(Contact),
      ByName(Terms).When(InUSEdition),
      Always(CreditLimit).From(FwXML(3)),
      Always(JobStatus).From(FwXML(3)),
  };
  // Unlike the request bodies, this form writes Terms in every edition, and JobStatus as its
  // description instead of its code.
  static constexpr Step RetForm[] = {
      Always(ListID),
      Always(TimeCreated),
      Always(TimeModified),
      Always(EditSequence),
      Always(Name),
      Always(IsActive),
      Always(Suffix),
      Always(Phone),
      Always(Contact),
      ByName(Terms),
      Write(&E::WriteMemo),
      Always(CreditLimit),
      Always(OpenBalanceDate),
      Always(JobStatus).As(Form::EnumDescription),
      UnlessEmpty(UserData),
  };
  // clang-format on
  // Read besides the fields of the saved form.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads("Memo", &E::ReadMemo),
      Skips("CurrencyRef"),
  };
  // clang-format on
  static constexpr Check Checks[] = {Check::Name(Name, 31, errors::NameTooLong)};
};

ExampleRecord::ExampleRecord()
    : Record(kType, NewRecordKey::Pending, record::TablesOf<ExampleRecord, ExampleTable>(), nullptr) {}

bool ExampleRecord::IsActive() const { return StoredAs<bool>(ExampleTable::IsActive); }
std::string ExampleRecord::Phone() const { return StoredAs<std::string>(ExampleTable::Phone); }
std::string ExampleRecord::Contact() const { return StoredAs<std::string>(ExampleTable::Contact); }
automation::Currency ExampleRecord::CreditLimit() const {
  return StoredAs<automation::Currency>(ExampleTable::CreditLimit);
}
automation::Date ExampleRecord::OpenBalanceDate() const {
  return StoredAs<automation::Date>(ExampleTable::OpenBalanceDate);
}
// The number is stored as int32_t and cast unchecked, so a code outside the enumeration comes back
// unchanged.
fwEnumJobStatus ExampleRecord::JobStatus() const {
  return static_cast<fwEnumJobStatus>(StoredAs<int32_t>(ExampleTable::JobStatus));
}
std::string ExampleRecord::Suffix() const { return StoredAs<std::string>(ExampleTable::Suffix); }

void ExampleRecord::SetMemo(const std::string& value) {
  // Comes before the assignment, so a refusal that throws leaves the old memo in place.
  Admit(SetterRule::Gated(FwXML(3)));
  memo_ = value;
}

namespace {
// Counted per thread and never reset, so a test has to compare the count before and after the work
// it measures, on the same thread.
thread_local int32_t writtenBodies = 0;
}  // namespace

int32_t ExampleRecord::WrittenBodies() noexcept { return writtenBodies; }

// Counts before looking at the memo, so a body without one counts too. The add body and the saved
// form include this step; the modify body doesn't, so writing that adds nothing to the count.
void ExampleRecord::WriteMemo(const ExampleRecord& record, xmlBldr& builder) {
  ++writtenBodies;
  if (!record.memo_.empty()) builder.CreateElement("Memo", record.memo_);
}

// Assigns directly instead of through SetMemo, so reading a memo isn't subject to the setter's
// version rule.
void ExampleRecord::ReadMemo(ExampleRecord& record, const RowNode& element) { record.memo_ = element.Text(); }

void ExampleRecord::Copy(const Ref<ExampleRecord>& From) {
  const ExampleRecord& from = record::SourceOf(From, ClassName());
  CopyFields(from);
  // Set last, so the copy ends in the source's state whatever copying the fields did to it.
  SetObjectState(from.ObjectState());
}

Ref<ExampleRecord> ExampleRecord::Clone() const { return record::CloneOf(*this); }

const automation::MemberTable* ExampleRecord::Members() const noexcept {
  using namespace automation;
  using T = ExampleTable;
  // clang-format off
  static const MemberTable table("ExampleRecord", {
      record::members::ObjectState,
      record::members::ListID,
      record::members::Name,
      record::members::CollectionKey,
      record::members::Errors,
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      record::Property<&T::IsActive>(),
      record::Property<&T::Phone>(),
      record::Property<&T::Contact>(),
      record::Property<&T::CreditLimit>(),
      record::Property<&T::OpenBalanceDate>(),
      record::Property<&T::JobStatus>(),
      record::PropertyGetFirst<&T::Terms>(),
      Let<&ExampleRecord::SetMemo>("Memo"),
      Get<&ExampleRecord::Memo>("Memo"),
      record::members::UserDataSet,
      record::members::UserData,
      Method<&ExampleRecord::Copy>("Copy"),
      Method<&ExampleRecord::Clone>("Clone"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

// ---- The collection ----

namespace {

// A missing name is set as an empty string rather than skipped, so SetName runs either way.
void ApplyName(Record& record, const automation::Variant& Name) {
  record.SetName(Name.IsMissing() ? std::string() : Name.ToString());
}

// Phone comes before the name among the arguments, but is set after it.
// clang-format off
constexpr AddParameter kAddParameters[] = {
    AddParameter::Internal("Name", 1, &ApplyName),
    {"Phone", 0},
    {"IsActive", 2},
};
// clang-format on

}  // namespace

const ListPolicy& ExamplePolicy() {
  static const ListPolicy policy{
      .type = ExampleRecord::kType,
      .refusals = {.field = errors::ProductResponseField},
      .adds = {.parameters = kAddParameters},
  };
  return policy;
}

// The hooks capture `this` and touch members that are constructed after the base, so the base must
// not call them from its constructor.
ExampleList::ExampleList(const ListPolicy& policy)
    : ListCollection(policy, {.loaded = [this] { ++loads; },
                              .stored = [this](const std::vector<Ref<Record>>& stored) { NoteStored(stored); }}) {}

Ref<ExampleRecord> ExampleList::Item(const automation::Variant& vntIndexKey) const {
  return ListCollection::Item(vntIndexKey).As<ExampleRecord>();
}

Ref<ExampleRecord> ExampleList::Add(const std::string& Name) {
  // Positions follow kAddParameters: Phone is 0 and Name is 1. Add("Ground") therefore passes a
  // missing phone, then "Ground", and stops short of IsActive at 2.
  const automation::Variant args[] = {automation::Variant::Missing(), automation::Variant(Name)};
  return AddFromArguments(args).As<ExampleRecord>();
}

// Replaces the list's records only if the query succeeds. The return value is always 0, so it
// tells the caller nothing about the outcome.
int32_t ExampleList::GetByListIDs(const automation::BoundedArray<std::string>& sListID, const ExportQuery& given) {
  QueryList(
      [&](xmlBldr& builder) {
        // Runs over the array's own bounds, both inclusive: bounds 1 to 3 write three ListID
        // elements, and an upper bound below the lower one writes none.
        for (int32_t at = sListID.LBound(); at <= sListID.UBound(); ++at) builder.CreateElement("ListID", sListID(at));
      },
      given.sMDBPath.value_or(""), QueryLoad::ReplaceOnSuccess);
  return 0;
}

// Adds one batch per call, even an empty one, and keeps copies of the names, so renaming a record
// later doesn't alter what was noted.
void ExampleList::NoteStored(const std::vector<Ref<Record>>& stored) {
  std::vector<std::string> names;
  for (const Ref<Record>& record : stored) names.push_back(record->Name());
  storedBatches.push_back(std::move(names));
}

// AddMember() stands here in place of the typed Add, which is for C++ callers and takes only a
// name.
const automation::MemberTable* ExampleList::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("ExampleList", {
      collection_members::MembershipOf<RecordCollection>(),
      Method<&ExampleList::AddExisting>("AddExisting"),
      AddMember(),
      Method<&ListCollection::Delete>("Delete"),
      Method<&pmList::GetAll>("GetAll"),
      Method<&pmList::GetActive>("GetActive"),
      Method<&ListCollection::GetByFullName>("GetByFullName"),
      Method<&ListCollection::GetByListID>("GetByListID"),
      Method<&ExampleList::GetByListIDs>("GetByListIDs"),
      Method<&ListCollection::Commit>("Commit"),
      Method<&ListCollection::Validate>("Validate"),
      SaveFileMembers(),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::example
