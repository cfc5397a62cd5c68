// Record bodies as tables: how a record class describes its fields once and
// lets one writer, one reader, one copy and one set of property members serve
// it.
//
// What a table author writes is in pellamor/base/TableVocabulary.h (the
// fields, steps, readers, checks and record::Table, with the rules of each);
// this header brings it, the engine (pellamor/base/TableEngine.h), and the
// entry points a record class calls: TablesOf and LineKindOf/PartKindOf to
// bind its table, Assign for its setters, RefOf and PartOf for its
// references and parts, CloneOf for its Copy, and the member lines of its
// late-bound properties (Property, Get, Let, members::).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "pellamor/base/TableEngine.h"

namespace pellamor::record {

// ---- References ----

namespace detail {
// The reference held, made on first use with the field's list and parent flag.
pmListObjectRef& RefIn(automation::Ref<pmListObjectRef>& held, const FieldInfo& field);
}  // namespace detail

// The reference that a reference field names, made on first use with the
// field's list (and parent flag): a record pays for the references it uses.
template <class R> pmListObjectRef& RefOf(const R& record, const Field<R>& field) {
  // Records live on the heap and are never const objects; a const record
  // still makes its references on first use.
  return detail::RefIn(*static_cast<automation::Ref<pmListObjectRef>*>(detail::SlotOf(record, field).value), field);
}

// A field's value read as the writers read it: nothing is kept in the
// record's store, and a reference that nothing gave is left unmade (null).
template <class T, class R> T PassingValueOf(const R& record, const Field<R>& field) {
  StoredValue scratch;
  return *static_cast<const T*>(detail::PassingSlotOf(record, field, scratch).value);
}

// The full name that a reference field names, read as a check reads it,
// without keeping or making anything; empty for none.
template <class R> std::string FullNameIn(const R& record, const Field<R>& field) {
  const automation::Ref<pmListObjectRef> held = PassingValueOf<automation::Ref<pmListObjectRef>>(record, field);
  return held ? held->FullName() : std::string();
}

// The part that a part field names, made on first use, as its own class.
template <class P, class R> automation::Ref<P> PartOf(const R& record, const Field<R>& field) {
  return automation::Ref<P>(static_cast<P*>(&(record.*std::get<PartSlot R::*>(field.value)).Made(*field.part)));
}

// A public setter's store: the field's setter rule first (which may refuse
// and leave value and state as they were), then the value. A field whose rule
// stores only changes does nothing at all for an equal value. A reference
// stores the text as its full name and keeps its ListID.
template <class R, class T> void Assign(R& record, const Field<R>& field, T value) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (field.IsReference()) {
      detail::AdmitChange(record, field.setter);
      if (field.renameDropsListID)
        RefOf(record, field).Rename(value);
      else
        RefOf(record, field).SetFullName(value);
      detail::Changed(record, field);
      return;
    }
  }
  const bool stored = detail::ChangeAt(record, field, [&](const detail::Slot& slot) {
    T& held = *static_cast<T*>(slot.value);
    if constexpr (std::equality_comparable<T>) {
      if (field.setter.kind == SetterRule::Kind::GatedIfChanged && held == value) return false;
    }
    detail::RefuseUnkeptValue(field, value);
    detail::AdmitChange(record, field.setter);
    held = std::move(value);
    return true;
  });
  if (stored) detail::Changed(record, field);
}

// The same for a late-bound value, converted to the field's type as a
// property assignment converts it.
template <class R> void AssignVariant(R& record, const Field<R>& field, const automation::Variant& value) {
  const bool stored = detail::ChangeAt(record, field, [&](const detail::Slot& slot) {
    return detail::AssignAt(slot, value, &record, &detail::AdmitInto<R>);
  });
  if (stored) detail::Changed(record, field);
}


namespace detail {
// The fields that T stores; none for a table whose values are members.
template <class R, class T> const StoredFields* StoredFieldsIn() {
  if constexpr (T::kValues == ValueHome::Store)
    return &StoredFieldsOf<R, T>();
  else
    return nullptr;
}

// The plan of T's body `body`, laid out on first use.
template <class R, class T, const auto& body> const BodyPlan<R>& PlanOf() {
  static const BodyPlan<R> plan{std::span<const Step<R>>(body), StoredFieldsIn<R, T>()};
  return plan;
}

template <class R, class T> constexpr RecordTables MakeTables() {
  return RecordTables{
      detail::NameRuleOf<T>(),
      [](const Record& record, xmlBldr& builder) {
        PlanOf<R, T, T::AddBody>().Write(static_cast<const R&>(record), builder);
      },
      [](const Record& record, xmlBldr& builder) {
        PlanOf<R, T, T::ModBody>().Write(static_cast<const R&>(record), builder);
      },
      [](const Record& record, xmlBldr& builder) {
        PlanOf<R, T, T::RetForm>().Write(static_cast<const R&>(record), builder);
      },
      &detail::ReadRet<R, T>,
      [](const Record& record, const RowNode& element, RowNode* reached) {
        detail::ParserOf<R, T>(record.RecordWord()).Check(element, reached);
      },
      [](const Record& record) { return detail::ParserOf<R, T>(record.RecordWord()).Checks(); },
      detail::RowGivesKeyOf<R, T>(),
      [](Record& record, const Record& from) {
        for (const FieldInfo* field : detail::ParserOf<R, T>(record.RecordWord()).Fields())
          if (field->copied)
            detail::CopyField(static_cast<R&>(record), static_cast<const R&>(from),
                              static_cast<const Field<R>&>(*field));
      },
      [](Record& record, ChecksRun run, ChecksPassed known) {
        // A record validated again unchanged walks no check: the commits
        // that send the same records again validate each at every one.
        static const bool knownPassesEvery = KnownPassesEvery(std::span<const Check<R>>(T::Checks));
        if (knownPassesEvery && run == ChecksRun::All && known.All()) return known;
        // The texts of a record made by Add are told to pass from the values
        // it holds; while no reference names anything, the parts' and the
        // lines' checks are what is left to run.
        static const HeldTextChecks<R> heldTexts{std::span<const Check<R>>(T::Checks), StoredFieldsIn<R, T>()};
        if (run == ChecksRun::All && !known.texts && heldTexts.AllPass(static_cast<const R&>(record))) {
          known.texts = true;
          return RunPartChecks(heldTexts.PartChecks(), static_cast<R&>(record), run, known);
        }
        return RunChecks(std::span<const Check<R>>(T::Checks), static_cast<R&>(record), run, known);
      },
      &detail::ShapeOf<R, T>,
      [](Record& record, foEnumObjectState state) {
        const Parser<R>& parser = detail::ParserOf<R, T>(record.RecordWord());
        for (const FieldInfo* field : parser.Parts())
          detail::PartSlotOf(static_cast<const R&>(record), *field).SetState(*field->part, state);
        for (const FieldInfo* field : parser.LineFields())
          detail::LinesOf(static_cast<R&>(record), *field).SetStates(*field->lines, state);
      },
      [](const Record& record) {
        const Parser<R>& parser = detail::ParserOf<R, T>(record.RecordWord());
        PartChange asked = PartChange::Unseen;
        for (const FieldInfo* field : parser.Parts())
          if (detail::PartSlotOf(static_cast<const R&>(record), *field).State(*field->part) == foObjectStateDirty)
            asked = std::max(asked, field->changed);
        for (const FieldInfo* field : parser.LineFields())
          if (detail::LinesOf(static_cast<R&>(const_cast<Record&>(record)), *field).AnyChanged(*field->lines))
            asked = std::max(asked, field->changed);
        return asked;
      },
      detail::StoredFieldsGetterOf<R, T>(),
      [](const Record& record) {
        for (const FieldInfo* field : detail::ParserOf<R, T>(record.RecordWord()).Parts())
          detail::PartSlotOf(static_cast<const R&>(record), *field).ReadWaiting(*field->part);
      },
  };
}
template <class R, class T> inline constexpr RecordTables kTables = MakeTables<R, T>();
}  // namespace detail

// What Record writes, reads, copies and checks for R, from R's table
// struct T: its Name field when it has one (a list's), its AddBody, ModBody
// and RetForm steps, its AlsoReads and its Checks. One constant per class,
// which every record of the class points to.
template <class R, class T> constexpr const RecordTables& TablesOf() { return detail::kTables<R, T>; }

// The LineKind of line class L, from its table struct T: its AddBody, ModBody
// and RetForm, a reader derived from RetForm and AlsoReads, the copy of every
// field read, and its Checks, run on the line and entered under the
// record's label. L keeps its state (ObjectState, SetObjectState) and its
// Errors as a record does.
template <class L, class T> constexpr LineKind LineKindOf();

// Raises as reading a line of class L from the element with its table T
// would for a value that cannot be converted, storing nothing: the check of a
// line kind (LineKind::CheckedBy) whose table reads no element through a hook
// or a reader of its own without a check.
template <class L, class T> void CheckLineRow(const RowNode& element) {
  // The parser is named after the line's class, as reading the line names it.
  static const std::string_view group = automation::New<L>()->Members()->ClassName();
  const Parser<L>& parser = detail::ParserOf<L, T>(group);
  // A check that leaves errors to reading would let them pass the load.
  if (!parser.Checks()) throw std::logic_error("the lines of " + std::string(group) + " check only part of a row");
  parser.Check(element);
}

// The same, for lines that choose their own element in each body.
template <class L, class T>
constexpr LineKind LineKindOf(std::string (*elementOf)(const automation::Object& line, LineBody body)) {
  LineKind kind = LineKindOf<L, T>();
  kind.elementOf = elementOf;
  return kind;
}

template <class L, class T> constexpr LineKind LineKindOf() {
  return LineKind{
      [] { return automation::Ref<automation::Object>(automation::New<L>()); },
      [](const automation::Object& line) { return static_cast<const L&>(line).ObjectState(); },
      [](automation::Object& line, foEnumObjectState state) { static_cast<L&>(line).SetObjectState(state); },
      [](const automation::Object& line, LineBody body, xmlBldr& builder) {
        const L& held = static_cast<const L&>(line);
        if (body == LineBody::Add) Write(T::AddBody, held, builder);
        if (body == LineBody::Modify) Write(T::ModBody, held, builder);
        if (body == LineBody::Saved) Write(T::RetForm, held, builder);
      },
      &detail::ReadLine<L, T>,
      [](automation::Object& to, const automation::Object& from) {
        L& held = static_cast<L&>(to);
        for (const FieldInfo* field : detail::ParserOf<L, T>(held.Members()->ClassName()).Fields())
          if (field->copied)
            detail::CopyField(held, static_cast<const L&>(from), static_cast<const Field<L>&>(*field));
      },
      [](automation::Object& line, const std::string& label, pmErrors& errors) {
        L& held = static_cast<L&>(line);
        held.Errors()->Clear();
        RunChecks(std::span<const Check<L>>(T::Checks), held);
        detail::EnterUnder(label, *held.Errors(), errors);
      },
  };
}

// The PartKind of class P, which writes its children with ToXML and keeps
// its state in ObjectState and SetObjectState; how it reads its aggregate,
// takes over another's values and validates under a label, P says.
template <class P, void (*Read)(P& part, const RowNode& element), void (*Copy)(P& to, const P& from),
          const pmErrors* (*Validate)(P& part) = nullptr>
constexpr PartKind PartKindOf() {
  PartKind kind{
      [] { return automation::Ref<automation::Object>(automation::New<P>()); },
      [](const automation::Object& part) { return static_cast<const P&>(part).ObjectState(); },
      [](automation::Object& part, foEnumObjectState state) { static_cast<P&>(part).SetObjectState(state); },
      [](const automation::Object& part) { return static_cast<const P&>(part).IsEmpty(); },
      [](const automation::Object& part, xmlBldr& builder) { static_cast<const P&>(part).ToXML(builder); },
      [](automation::Object& part, const RowNode& element) { Read(static_cast<P&>(part), element); },
      [](automation::Object& to, const automation::Object& from) {
        Copy(static_cast<P&>(to), static_cast<const P&>(from));
      },
      nullptr,
  };
  if constexpr (Validate != nullptr)
    kind.validate = [](automation::Object& part) { return Validate(static_cast<P&>(part)); };
  return kind;
}

// ---- Copies ----

// Copy's first step: Nothing is refused with error 91, from the copying
// record's class, before anything changes.
template <class R> const R& SourceOf(const automation::Ref<R>& from, std::string_view className) {
  if (!from) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, std::string(className));
  return *from;
}

// A new record of the class filled by its own Copy from this one.
template <class R> automation::Ref<R> CloneOf(const R& record) {
  const automation::Ref<R> clone = automation::New<R>();
  clone->Copy(automation::Ref<R>(const_cast<R*>(&record)));
  return clone;
}

// ---- Late-bound properties ----


// The member-table lines of a field's property: Get<&Table::Balance>() for
// a read-only one, Property<&Table::Phone>() for Let then Get, and
// PropertyGetFirst<&Table::Terms>() for Get then Let. Each line is data: the
// field and its class's invoker (and assigner).
template <const auto* F> constexpr automation::Member Get() {
  return automation::Member{F->property, automation::MemberKind::Get, &detail::GetProperty<detail::RecordOf<F>>,
                            automation::DispidNone, F};
}
template <const auto* F> constexpr automation::Member Let() {
  static_assert(F->setter.kind != SetterRule::Kind::ReadOnly, "a read-only field has no public setter");
  return automation::Member{F->property,           automation::MemberKind::Let,
                            &detail::LetProperty<detail::RecordOf<F>>, automation::DispidNone,
                            F,                      &detail::AssignProperty<detail::RecordOf<F>>};
}
template <const auto* F> constexpr automation::MemberLine Property() { return {Let<F>(), Get<F>()}; }
template <const auto* F> constexpr automation::MemberLine PropertyGetFirst() { return {Get<F>(), Let<F>()}; }

// The member-table lines that every list record answers alike, named once.
// The order of a class's interface is its own, so each class still lists
// them where they stand in its slots.
namespace members {
using automation::Get;
inline constexpr automation::Member ObjectType = Get<&Record::ObjectType>("ObjectType");
inline constexpr automation::Member ObjectState = Get<&Record::ObjectState>("ObjectState");
inline constexpr automation::Member ListID = Get<&Record::ListID>("ListID");
inline constexpr automation::Member Name = automation::Default(Get<&Record::Name>("Name"));
inline constexpr automation::Member CollectionKey = Get<&Record::CollectionKey>("CollectionKey");
inline constexpr automation::Member Errors = Get<&Record::Errors>("Errors");
// Let then Get; neither touches the state.
inline constexpr automation::MemberLine UserData = {automation::Let<&Record::SetUserData>("UserData"),
                                                    Get<&Record::UserData>("UserData")};
// The Set of an object reference, where a class has one besides the Let.
inline constexpr automation::Member UserDataSet = automation::Set<&Record::SetUserData>("UserData");
inline constexpr automation::Member TimeCreated = Get<&Record::TimeCreated>("TimeCreated");
inline constexpr automation::Member TimeModified = Get<&Record::TimeModified>("TimeModified");
inline constexpr automation::Member EditSequence = Get<&Record::EditSequence>("EditSequence");
inline constexpr automation::Member Parent = Get<&Record::Parent>("Parent");
inline constexpr automation::Member FullName = Get<&Record::FullName>("FullName");
inline constexpr automation::Member Sublevel = Get<&Record::Sublevel>("Sublevel");
inline constexpr automation::Member Validate = automation::Method<&Record::Validate>("Validate");
// The groups that interfaces list together.
inline constexpr automation::Member Identity[] = {ListID, Name, CollectionKey, Errors};
inline constexpr automation::Member Times[] = {TimeCreated, TimeModified, EditSequence};
}  // namespace members

}  // namespace pellamor::record
