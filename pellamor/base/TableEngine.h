// The engine of the record tables (pellamor/base/TableVocabulary.h): where a
// record holds each field's value, the conversions of every value type to
// and from its text, the writer of a body, the parser of a Ret row, the
// checks, the store of a setter, and the pieces that bind a table struct to
// its record. Nothing here is written by a table author; RecordTable.h
// builds its entry points on it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "pellamor/base/PositionSet.h"
#include "pellamor/base/TableVocabulary.h"
#include "pellamor/core/ModConvertDtypes.h"

namespace pellamor::record {

// ---- Where a record holds a field's value ----

namespace detail {

// Where one record holds a field's value: what the code shared by every
// record class reads, writes, copies and assigns, so that a record class
// makes no code of its own for it.
struct Slot {
  const FieldInfo* field;
  ValueKind kind;
  void* value;  // the value of the kind's type; for a reference, its Ref<pmListObjectRef>
};

// The value a stored value holds, as a slot points at it.
inline void* ValueAddress(StoredValue& value) {
  return std::visit(
      [](auto& held) -> void* {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(held)>, VariantBox>)
          return &*held;
        else
          return &held;
      },
      value);
}

// The field's slot: its member, or its entry in the value store, read from
// the row and kept (marked read) on first use, or the place of its own that
// the record finds it at. An Accessed field without one has none:
// PassingSlotOf reads it, ChangeAt changes it.
template <class R> Slot SlotOf(const R& record, const Field<R>& field) {
  R& held = const_cast<R&>(record);
  if constexpr (std::derived_from<R, Record>) {
    if (field.IsStored()) return Slot{&field, field.Kind(), ValueAddress(held.StoredValueOf(field))};
  }
  if (const Accessed<R>* accessed = field.IfAccessed()) return Slot{&field, accessed->kind, accessed->at(held)};
  if (field.linesHeldBy) return Slot{&field, ValueKind::Lines, &field.linesHeldBy(held)};
  void* value = std::visit(
      [&held](auto member) -> void* {
        if constexpr (std::is_same_v<decltype(member), Stored> || std::is_same_v<decltype(member), Accessed<R>>)
          return nullptr;  // taken aside above: only list records store values
        else
          return &(held.*member);
      },
      field.value);
  return Slot{&field, field.Kind(), value};
}

// A stored field's slot for one use: the value given to it (held, or
// converted from the row into `scratch`), else its initial value made in
// `scratch`. A slot is only read through.
inline Slot StoredSlotOf(const FieldInfo& field, const Stored& stored, const StoredValue* given,
                         StoredValue& scratch) {
  if (!given) scratch = ValueOfKind(stored.kind, stored.initial);
  return Slot{&field, stored.kind, ValueAddress(given ? const_cast<StoredValue&>(*given) : scratch)};
}

// A slot for one use (a writer's, a copy's source): a stored value that the
// store does not hold is converted from the row into `scratch`, not kept, so
// that writing a record nobody read leaves its store empty; an Accessed one
// without a place of its kind is given into `scratch`.
template <class R> Slot PassingSlotOf(const R& record, const Field<R>& field, StoredValue& scratch) {
  if constexpr (std::derived_from<R, Record>) {
    if (const Stored* stored = std::get_if<Stored>(&field.value))
      return StoredSlotOf(field, *stored, record.GivenValueOf(field, scratch), scratch);
  }
  if (const Accessed<R>* accessed = field.IfAccessed(); accessed && !accessed->at) {
    accessed->give(record, scratch);
    return Slot{&field, accessed->kind, ValueAddress(scratch)};
  }
  return SlotOf(record, field);
}

// Changes the field's value where it stands by change(slot), which says
// whether it changed it: an Accessed value without a place of its kind is
// changed in a copy, which is taken back when it changed. Gives what change
// gave.
template <class R, class Change> bool ChangeAt(R& record, const Field<R>& field, Change change) {
  const Accessed<R>* accessed = field.IfAccessed();
  if (!accessed || accessed->at) return change(SlotOf(record, field));
  StoredValue scratch;
  if (!change(PassingSlotOf(record, field, scratch))) return false;
  accessed->take(record, std::move(scratch));
  return true;
}

// Whether a step writes nothing of a stored field that holds its initial
// value because nothing gave it one: an empty initial value where the step
// writes only values that are not empty, or a reference never made where
// the step does not write its full name always.
template <class R> bool WritesNothingOfInitial(const Step<R>& step, const Stored& stored) {
  switch (stored.kind) {
    case ValueKind::Reference:
      return step.form != Form::RefByNameAlways;
    case ValueKind::Text:
    case ValueKind::Variant:
    case ValueKind::Amount:
    case ValueKind::Date:
      return step.presence == Presence::UnlessEmpty;
    default:
      return step.presence == Presence::UnlessEmpty && stored.initial == 0;
  }
}

// The fields whose values a record's checks may find given: a record's own
// (Record::FieldsGiven), any for a class of members.
template <class R> GivenFields FieldsGivenIn(const R& record) {
  if constexpr (std::derived_from<R, Record>)
    return record.FieldsGiven();
  else
    return GivenFields::Any();
}

// The text that a check of a text field reads, without keeping it in the
// store; nullptr while the record holds the field's initial value, the empty
// text, that nothing gave it (a record made by Add, not set), as a field
// that `fields` does not pass does.
template <class R>
const std::string* TextToCheck(const R& record, const Field<R>& field, StoredValue& scratch,
                               const GivenFields& fields) {
  if constexpr (std::derived_from<R, Record>) {
    if (field.IsStored()) {
      const StoredValue* given = record.GivenValueOf(field, scratch, fields);
      return given ? &std::get<std::string>(*given) : nullptr;
    }
  }
  return static_cast<const std::string*>(PassingSlotOf(record, field, scratch).value);
}

// A value stored by a setter or a copy: the record learns of it (a store's
// entry now overrides the row).
template <class R> void Changed(R& record, const FieldInfo& field) {
  if constexpr (std::derived_from<R, Record>) record.ValueSet(field);
}

}  // namespace detail

namespace detail {
// The part's Errors when it failed its checks; null when it passed, was never
// made or has no checks.
const pmErrors* CheckPart(const PartSlot& slot, const FieldInfo& field);
void CheckLines(const LineSet& lines, const FieldInfo& field, std::string_view label, pmErrors& errors);
// Each entry found, entered into another list with its description after the label and a blank.
void EnterUnder(const std::string& label, const pmErrors& found, pmErrors& into);
}  // namespace detail

// Whether knowing every kind of check to pass passes by every check of the
// list: none checks lines, and every rule is a reference's rule.
template <class R> bool KnownPassesEvery(std::span<const Check<R>> checks) {
  for (const Check<R>& check : checks) {
    if (check.kind == Check<R>::Kind::Lines || (check.kind == Check<R>::Kind::Rule && !check.field)) return false;
    if (check.kind == Check<R>::Kind::Group && !KnownPassesEvery(check.group)) return false;
  }
  return true;
}

namespace detail {
// RunChecks, the texts' checks reading only the fields that `fields` passes;
// a rule may store values, so the fields are asked for again after one.
template <class R>
ChecksPassed RunChecksOn(std::span<const Check<R>> checks, R& record, ChecksRun run, ChecksPassed known,
                         GivenFields& fields) {
  ChecksPassed passed{true, true, true};
  for (const Check<R>& check : checks) {
    if (run == ChecksRun::WhenClean && !check.alsoWhenClean) continue;
    if (check.kind == Check<R>::Kind::Group) {
      const ChecksPassed group = RunChecksOn(check.group, record, ChecksRun::All, known, fields);
      passed = {passed.texts && group.texts, passed.parts && group.parts, passed.references && group.references};
      continue;
    }
    if (check.kind == Check<R>::Kind::Rule) {
      if (check.field) {
        if (known.references || FullNameIn(record, *check.field).empty()) continue;
        passed.references = false;
      }
      check.rule(record);
      fields = FieldsGivenIn(record);
      continue;
    }
    if (check.kind == Check<R>::Kind::Part) {
      if (known.parts) continue;
      // The record's Errors is made only for a part that failed: most pass.
      const PartSlot& slot = record.*std::get<PartSlot R::*>(check.field->value);
      if (const pmErrors* failed = CheckPart(slot, *check.field)) {
        EnterUnder(std::string(check.label), *failed, *record.Errors());
        passed.parts = false;
      }
      continue;
    }
    if (check.kind == Check<R>::Kind::Lines) {
      CheckLines(record.*std::get<LineSet R::*>(check.field->value), *check.field, check.label, *record.Errors());
      continue;
    }
    if (known.texts) continue;
    StoredValue scratch;
    const std::string* text = TextToCheck(record, *check.field, scratch, fields);
    // A text has no more characters than bytes: most pass without a count,
    // and the label is made only for an entry. The initial text is empty: it
    // fails a required field and passes any length.
    if (check.kind == Check<R>::Kind::Required && (!text || text->empty())) {
      record.Errors()->Add(*check.missing, std::string(check.label));
      passed.texts = false;
    } else if (text && text->size() > check.longest && automation::CharCount(*text) > check.longest) {
      record.Errors()->Add(*check.tooLong, std::string(check.label));
      passed.texts = false;
    }
  }
  return passed;
}
}  // namespace detail

// Every check in order of those `run` names, one entry in the record's
// Errors per failure; a group runs whole when it runs. The kinds of checks
// that `known` knows to pass are passed by: the checks of texts read nothing
// but the record's own texts, those of parts nothing but the parts, and a
// reference's rule passes on its own while the reference names nothing.
// Gives the kinds of which every check that ran passed; a reference's rule
// that ran leaves its verdict to what the list holds, which the record does
// not know, so the references are not known to pass then.
// A text field that nothing gave is passed by without a look at the store.
template <class R>
ChecksPassed RunChecks(std::span<const Check<R>> checks, R& record, ChecksRun run = ChecksRun::All,
                       ChecksPassed known = {}) {
  GivenFields fields = detail::FieldsGivenIn(record);
  return detail::RunChecksOn(checks, record, run, known, fields);
}

// RunChecks of checks of parts and lines alone (HeldTextChecks::PartChecks),
// which read no text: the fields the record holds are not gathered for them.
template <class R>
ChecksPassed RunPartChecks(std::span<const Check<R>> checks, R& record, ChecksRun run, ChecksPassed known) {
  GivenFields unread = GivenFields::Any();
  return detail::RunChecksOn(checks, record, run, known, unread);
}

// What a class's checks of texts ask of a record's stored values, gathered
// once per class: the longest text each checked field may hold, by its slot,
// and the slots that must hold a text. A record without a row holds every
// value it has in its store, so that its texts all pass can be told from the
// few values it holds, without a look for each checked field.
template <class R> class HeldTextChecks {
public:
  HeldTextChecks(std::span<const Check<R>> checks, const StoredFields* stored) {
    longest_.fill(kUnchecked);
    told_ = stored && Gather(checks, *stored);
  }

  // Whether every check of a text passes on what the record holds, as
  // RunChecks would find: false whenever that cannot be told so (a record
  // with a row, a text longer in bytes than its limit, whose characters
  // RunChecks counts, a reference's rule that would run and may store
  // values).
  bool AllPass(const R& record) const {
    if constexpr (std::derived_from<R, Record>) {
      if (!told_ || record.Row()) return false;
      PositionSet held;
      bool passes = true;
      record.ForEachValueHeld([&](const ValueStore::Entry& entry, uint8_t slot) {
        held.Add(slot);
        if (longest_[slot] == kUnchecked) return;
        const std::string* text = std::get_if<std::string>(&entry.value);
        if (!text || text->size() > longest_[slot] || (text->empty() && required_.Has(slot))) passes = false;
      });
      if (!passes || !required_.Within(held)) return false;
      // A stored reference that the record holds no value of names nothing.
      for (const Ruled& ruled : ruled_)
        if ((!ruled.stored || held.Has(ruled.stored->slot)) && !FullNameIn(record, *ruled.reference).empty())
          return false;
      return true;
    } else {
      return false;
    }
  }

  // The checks of parts and lines, the groups' taken in among them in
  // order: what is left to run once the texts are known to pass, and no
  // reference names anything for its rule to check.
  std::span<const Check<R>> PartChecks() const noexcept { return parts_; }

private:
  static constexpr size_t kUnchecked = ~size_t{0};
  static_assert(ValueStore::kMostFields <= PositionSet::kMost);

  // False for checks whose texts are not all stored fields, or with a rule
  // that runs whatever the record holds (one of no reference).
  bool Gather(std::span<const Check<R>> checks, const StoredFields& stored) {
    for (const Check<R>& check : checks) {
      if (check.kind == Check<R>::Kind::Group) {
        if (!Gather(check.group, stored)) return false;
        continue;
      }
      if (check.kind == Check<R>::Kind::Part || check.kind == Check<R>::Kind::Lines) {
        parts_.push_back(check);
        continue;
      }
      if (check.kind == Check<R>::Kind::Rule) {
        if (!check.field) return false;
        ruled_.push_back({check.field, stored.Find(*check.field)});  // run only while its reference names something
        continue;
      }
      const StoredFields::Field* field = stored.Find(*check.field);
      if (!field) return false;
      longest_[field->slot] = std::min(longest_[field->slot], check.longest);
      if (check.kind == Check<R>::Kind::Required) required_.Add(field->slot);
    }
    return true;
  }

  bool told_ = false;
  std::array<size_t, ValueStore::kMostFields> longest_{};
  PositionSet required_;
  // A reference whose rule the checks hold, and its place in the store when it is kept there.
  struct Ruled {
    const Field<R>* reference;
    const StoredFields::Field* stored;
  };
  std::vector<Ruled> ruled_;
  std::vector<Check<R>> parts_;
};

// ---- The conversions, shared by every record class ----

namespace detail {

// A text or a Variant takes the text over; every other type converts it where
// it stands, raising for a text it cannot convert.
void ReadInto(std::string& value, std::string&& text, const FieldInfo& field);
void ReadInto(bool& value, std::string_view text, const FieldInfo& field);
void ReadInto(automation::Currency& value, std::string_view text, const FieldInfo& field);
void ReadInto(automation::Date& value, std::string_view text, const FieldInfo& field);
void ReadInto(int16_t& value, std::string_view text, const FieldInfo& field);
void ReadInto(int32_t& value, std::string_view text, const FieldInfo& field);
void ReadInto(automation::Variant& value, std::string&& text, const FieldInfo& field);

// The text of a value in a form other than Natural. Each type writes the
// forms of its own kind directly; any other form converts the value as a
// Variant would.
std::string TextOf(const automation::Variant& value, const FieldInfo& field, Form form);
std::string TextOf(const std::string& value, const FieldInfo& field, Form form);
std::string TextOf(bool value, const FieldInfo& field, Form form);
std::string TextOf(automation::Currency value, const FieldInfo& field, Form form);
std::string TextOf(automation::Date value, const FieldInfo& field, Form form);
std::string TextOf(int16_t value, const FieldInfo& field, Form form);
std::string TextOf(int32_t value, const FieldInfo& field, Form form);
// Writes a reference in one of the reference forms.
void WriteReference(pmListObjectRef& ref, const FieldInfo& field, Form form, xmlBldr& builder);

inline bool IsEmptyValue(const std::string& value) { return value.empty(); }
inline bool IsEmptyValue(bool value) { return !value; }
inline bool IsEmptyValue(automation::Currency value) { return value == automation::Currency(); }
inline bool IsEmptyValue(automation::Date value) { return value.IsZero(); }
inline bool IsEmptyValue(int16_t value) { return value == 0; }
inline bool IsEmptyValue(int32_t value) { return value == 0; }
// A client's value has no text while it is Empty or an object.
inline bool IsEmptyValue(const automation::Variant& value) { return value.IsEmpty() || value.IsObject(); }

// The form a value of type T takes unless its field or step names another.
template <class T> constexpr Form NaturalForm(const FieldInfo& field) {
  if (field.form != Form::Natural) return field.form;
  if constexpr (std::is_same_v<T, bool>) return Form::Flag;
  if constexpr (std::is_same_v<T, automation::Currency>) return Form::Amount;
  if constexpr (std::is_same_v<T, automation::Date>) return Form::Date;
  if constexpr (std::is_same_v<T, int16_t>) return Form::Number;
  if constexpr (std::is_same_v<T, int32_t>) return field.table != foEnumerationType{} ? Form::EnumKey : Form::Number;
  return Form::Text;
}

// A field's value as its property gives it: a reference as its full name.
automation::Variant ValueAt(const Slot& slot);
// One step's element: a value in the step's form (unless it is empty and the
// step writes only values that are not), a reference in its reference form.
// The walk writes only the steps of the versions it writes for
// (StepWrites): an element is written without asking the session again.
void WriteAt(const Slot& slot, Presence presence, Form form, xmlBldr& builder);
// A part's step: its aggregate unless the step's presence leaves it out.
void WritePart(const PartSlot& slot, const FieldInfo& field, Presence presence, xmlBldr& builder);
// The element's text by the field's reading; a reference from its children.
void ReadAt(const Slot& slot, const RowNode& element);
// Converts the element's text as ReadAt would into a value of the field's
// kind, raising as ReadAt raises, and keeps a value whose conversion is
// costly in the element's row set for the record made from the row
// (KeepsConverted); a text, a Variant or a reference cannot fail and is not
// read.
void CheckAt(const FieldInfo& field, ValueKind kind, const RowNode& element);
// Copy's store: the value as it is, a reference by its full name (the
// reference keeps its own ListID).
void CopyAt(const Slot& to, const Slot& from);
// A late-bound value, converted to the field's type as a property
// assignment converts it, then stored by Assign's rules; admit(record, rule)
// applies the setter rule, and may refuse. False when nothing was stored (an
// equal value under a rule that stores only changes).
using Admitter = void (*)(void* record, const SetterRule& rule);
bool AssignAt(const Slot& slot, const automation::Variant& value, void* record, Admitter admit);

// Every line of a set that the step's filter admits, each as one aggregate
// in the step's body, under the element its kind chooses, else the step's,
// else the field's.
void WriteLines(const Slot& slot, LineBody body, std::string_view element, LineFilter only, xmlBldr& builder);

// A total gives the value read while the record is Clean, else its
// computation: true when it is computed, into `local`.
template <class R> bool ComputesTotal(const R& record, const Field<R>& field, automation::Currency& local) {
  if constexpr (requires { record.ObjectState(); }) {
    if (field.computedBy && record.ObjectState() != foObjectStateClean) {
      local = field.computedBy(record);
      return true;
    }
  }
  return false;
}

template <class R> automation::Variant ValueOf(const Field<R>& field, const R& record) {
  automation::Currency local;
  if (ComputesTotal(record, field, local)) return ValueAt(Slot{&field, ValueKind::Amount, &local});
  // A text is read in place from the row and not kept, as Record::StoredText
  // reads it: the property's value is a copy either way.
  StoredValue scratch;
  if (field.Kind() == ValueKind::Text || field.IfAccessed()) return ValueAt(PassingSlotOf(record, field, scratch));
  return ValueAt(SlotOf(record, field));
}

// What a walk over one body carries from step to step: the session's
// version, asked for once a body, and where the walk over the record's
// stored values stands (StoredValueWalk).
struct BodyWalk {
  automation::Currency version;
  StoredValueWalk values;
};

// The start of the walk over a record's stored values.
template <class R> StoredValueWalk WalkOverValuesOf(const R& record) { return {FieldsGivenIn(record), {}}; }

// The form a step writes its field's value of type T in.
template <class T, class R> Form FormOf(const Step<R>& step) {
  return step.form != Form::Natural ? step.form : NaturalForm<T>(*step.field);
}

// A text written in its own form as WriteAt writes it, from where it stands.
template <class R> void WriteText(const Step<R>& step, std::string_view text, xmlBldr& builder) {
  if (step.presence == Presence::UnlessEmpty && text.empty()) return;
  builder.WriteElement(step.field->element, text, automation::Currency());
}

// A stored field's step written from the value the record holds: a text in
// its own form from where it stands.
template <class R>
void WriteHeldStored(const Step<R>& step, const Stored& stored, const StoredValue& held, xmlBldr& builder) {
  if (stored.kind == ValueKind::Text && FormOf<std::string>(step) == Form::Text)
    return WriteText(step, std::get<std::string>(held), builder);
  StoredValue scratch;
  WriteAt(StoredSlotOf(*step.field, stored, &held, scratch), step.presence, step.form, builder);
}

template <class R> void WriteField(const Step<R>& step, const R& record, BodyWalk& walk, xmlBldr& builder) {
  if (step.field->lines)
    return WriteLines(SlotOf(record, *step.field), step.lineBody, step.lineElement, step.lineFilter, builder);
  automation::Currency local;
  if (ComputesTotal(record, *step.field, local))
    return WriteAt(Slot{step.field, ValueKind::Amount, &local}, step.presence, step.form, builder);
  // A part is its member, which most records have not made: asked for
  // without the slot made for every kind of value.
  if (PartSlot R::*const* part = std::get_if<PartSlot R::*>(&step.field->value))
    return WritePart(record.*(*part), *step.field, step.presence, builder);
  if (const Accessed<R>* accessed = step.field->IfAccessed();
      accessed && accessed->view && FormOf<std::string>(step) == Form::Text)
    return WriteText(step, accessed->view(record), builder);
  if constexpr (std::derived_from<R, Record>) {
    if (const Stored* stored = std::get_if<Stored>(&step.field->value)) {
      // A text is written from where it stands, the store's or the row's,
      // without a copy of it.
      if (stored->kind == ValueKind::Text && FormOf<std::string>(step) == Form::Text) {
        std::string decoded;
        return WriteText(step, record.TextToWrite(*step.field, decoded, walk.values), builder);
      }
      StoredValue scratch;
      const StoredValue* given = record.ValueToWrite(*step.field, scratch, walk.values);
      // A record made by Add holds most of its fields as nothing gave them,
      // and most steps write nothing of those: passed by without making the
      // initial value.
      if (!given && WritesNothingOfInitial(step, *stored)) return;
      return WriteAt(StoredSlotOf(*step.field, *stored, given, scratch), step.presence, step.form, builder);
    }
  }
  StoredValue scratch;
  WriteAt(PassingSlotOf(record, *step.field, scratch), step.presence, step.form, builder);
}

template <class R> void ReadField(R& record, const Field<R>& field, const RowNode& element) {
  if (field.readBy) return field.readBy(record, element);
  // A text that the element replaces whole is taken without first giving
  // the value it replaces: the owner's take leaves an equal text as it is.
  const Accessed<R>* accessed = field.IfAccessed();
  if (accessed && !accessed->at && accessed->kind == ValueKind::Text && field.reading != Reading::UnlessEmpty)
    return accessed->take(record, StoredValue(element.Text()));
  ChangeAt(record, field, [&](const Slot& slot) {
    ReadAt(slot, element);
    return true;
  });
}

template <class R> void CopyField(R& record, const R& from, const Field<R>& field) {
  StoredValue scratch;
  const Slot source = PassingSlotOf(from, field, scratch);
  ChangeAt(record, field, [&](const Slot& slot) {
    CopyAt(slot, source);
    return true;
  });
  Changed(record, field);
}

}  // namespace detail

// ---- Writing ----

namespace detail {
// The session's fwXML version, which a body's steps are written for.
automation::Currency SessionVersion();
// Whether `version` lies in [from, below); a zero bound is none.
inline bool InVersions(automation::Currency version, automation::Currency from, automation::Currency below) {
  return version >= from && (below == automation::Currency() || !(version >= below));
}
void OpenAggregate(std::string_view element, xmlBldr& builder);
void CloseAggregate(std::string_view element, xmlBldr& builder);

// Whether a step of one field writes nothing for a record that holds no
// value of it: a stored field, neither a total nor lines, whose initial value
// the step leaves out (WritesNothingOfInitial).
template <class R> bool WritesNothingUnheld(const Step<R>& step) {
  if (step.hook || !step.group.empty() || step.field->computedBy) return false;
  const Stored* stored = std::get_if<Stored>(&step.field->value);
  return stored && WritesNothingOfInitial(step, *stored);
}

template <class R> void WriteSteps(std::span<const Step<R>> body, const R& record, BodyWalk& walk, xmlBldr& builder);

// Whether a step writes at the walk's version, for the record.
template <class R> bool StepWrites(const Step<R>& step, const R& record, const BodyWalk& walk) {
  return InVersions(walk.version, step.minVersion, step.belowVersion) && (!step.when || step.when(record));
}

// One step, for the walk's version.
template <class R> void WriteStep(const Step<R>& step, const R& record, BodyWalk& walk, xmlBldr& builder) {
  if (!StepWrites(step, record, walk)) return;
  if (!step.aggregate.empty()) {
    OpenAggregate(step.aggregate, builder);
    WriteSteps(step.group, record, walk, builder);
    CloseAggregate(step.aggregate, builder);
  } else if (!step.group.empty())
    WriteSteps(step.group, record, walk, builder);
  else if (step.hook)
    step.hook(record, builder);
  else
    WriteField(step, record, walk, builder);
}

// Whether the walk passes a step by before anything else is asked: a step of
// a field the record holds no value of, which would write nothing of it.
template <class R> bool PassedByUnheld(const Step<R>& step, const BodyWalk& walk) {
  return step.field && !walk.values.given.MayHold(*step.field) && WritesNothingUnheld(step);
}

// Each step in order. A record made by Add holds a few of the many fields its
// body names: a step of a field it holds no value of and would write nothing
// of is passed by.
template <class R> void WriteSteps(std::span<const Step<R>> body, const R& record, BodyWalk& walk, xmlBldr& builder) {
  for (const Step<R>& step : body)
    if (!PassedByUnheld(step, walk)) WriteStep(step, record, walk, builder);
}

// A class's body laid out once for its walks: its steps in order, those of a
// group that every version and record writes taken in among them, and for
// each stored field the steps that write its value. A record without a row
// (one made by Add) holds a few of the fields its body names: its walk
// visits, in order, only the steps its held values pick, written from those
// values, and the steps that write something whatever it holds, and never
// asks of the others.
template <class R> class BodyPlan {
public:
  BodyPlan(std::span<const Step<R>> body, const StoredFields* stored) : stored_(stored) { LayOut(body); }

  void Write(const R& record, xmlBldr& builder) const {
    BodyWalk walk{SessionVersion(), WalkOverValuesOf(record)};
    if constexpr (std::derived_from<R, Record>) {
      if (stored_ && !record.Row() && steps_.size() <= PositionSet::kMost) return WriteHeld(record, walk, builder);
    }
    for (const Step<R>* step : steps_)
      if (!PassedByUnheld(*step, walk)) WriteStep(*step, record, walk, builder);
  }

private:
  static bool TakenApart(const Step<R>& step) {
    return !step.group.empty() && step.aggregate.empty() && !step.when && step.minVersion == automation::Currency() &&
           step.belowVersion == automation::Currency();
  }
  // Whether a step writes nothing but its stored field's value, as
  // WriteHeldStored writes it: neither a total nor lines.
  static bool WritesStoredValue(const Step<R>& step) {
    return step.field && !step.hook && step.group.empty() && !step.field->computedBy && step.field->IsStored();
  }
  // Whether a step of a stored field writes its text as it stands, for
  // every version and record: nothing is asked before it is written.
  static bool WritesTextAtEveryVersion(const Step<R>& step) {
    return std::get<Stored>(step.field->value).kind == ValueKind::Text && FormOf<std::string>(step) == Form::Text &&
           !step.when && step.minVersion == automation::Currency() && step.belowVersion == automation::Currency();
  }
  void LayOut(std::span<const Step<R>> body) {
    for (const Step<R>& step : body) {
      if (TakenApart(step)) {
        LayOut(step.group);
        continue;
      }
      const size_t position = steps_.size();
      steps_.push_back(&step);
      if (position >= PositionSet::kMost) continue;
      const StoredFields::Field* field = stored_ && WritesStoredValue(step) ? stored_->Find(*step.field) : nullptr;
      if (field) bySlot_[field->slot].Add(position);
      if (field && WritesTextAtEveryVersion(step)) texts_.Add(position);
      if (!field || !WritesNothingUnheld(step)) always_.Add(position);
    }
  }
  // The steps that the held values pick are written from the entries that
  // picked them, without asking the record for their values again, while the
  // store stands as the walk found it: a step's condition may read a value
  // the record did not hold, which the store then keeps among the others.
  void WriteHeld(const R& record, BodyWalk& walk, xmlBldr& builder) const {
    const std::span<const ValueStore::Entry> held = record.ValuesHeld();
    PositionSet picked;
    std::array<const ValueStore::Entry*, PositionSet::kMost> heldBy;  // read only where a held value picked the step
    record.ForEachValueHeld([&](const ValueStore::Entry& entry, uint8_t slot) {
      bySlot_[slot].ForEach([&](size_t position) { heldBy[position] = &entry; });
      picked |= bySlot_[slot];
    });
    PositionSet visited = always_;
    visited |= picked;
    visited.ForEach([&](size_t position) {
      const Step<R>& step = *steps_[position];
      if (!picked.Has(position)) return WriteStep(step, record, walk, builder);
      const bool text = texts_.Has(position);
      if (!text && !StepWrites(step, record, walk)) return;
      const std::span<const ValueStore::Entry> now = record.ValuesHeld();
      if (now.data() != held.data() || now.size() != held.size()) return WriteField(step, record, walk, builder);
      const StoredValue& value = heldBy[position]->value;
      if (text) return WriteText(step, std::get<std::string>(value), builder);
      WriteHeldStored(step, std::get<Stored>(step.field->value), value, builder);
    });
  }

  const StoredFields* stored_;
  std::vector<const Step<R>*> steps_;
  PositionSet always_;
  PositionSet texts_;  // the steps that WritesTextAtEveryVersion
  std::array<PositionSet, ValueStore::kMostFields> bySlot_{};
};
}  // namespace detail

// Writes one body: each step in order, into the builder the record was given.
template <class R> void Write(std::span<const Step<R>> body, const R& record, xmlBldr& builder) {
  detail::BodyWalk walk{detail::SessionVersion(), detail::WalkOverValuesOf(record)};
  detail::WriteSteps(body, record, walk, builder);
}

template <class R, size_t N> void Write(const Step<R> (&body)[N], const R& record, xmlBldr& builder) {
  Write(std::span<const Step<R>>(body), record, builder);
}

// ---- Reading ----

namespace detail {

// What reads one element: a field, or a Reader of the class (which may read
// a field, call a hook, or skip).
struct ReaderEntry {
  const FieldInfo* field;
  const void* reader;  // the class's Reader, or null for a field read as the saved form writes it
  const void* nested = nullptr;  // the Parser of an aggregate's children
};

// A class's readers by element name, and the fields they read; the part of
// a Parser that is the same for every class.
class ReaderIndex {
public:
  // The first reader of an element decides; a field is listed once.
  void Add(std::string_view element, const FieldInfo* field, const void* reader);
  // An aggregate read by the parser of its children, whose fields and
  // elements count as the class's own.
  void AddAggregate(std::string_view element, const void* nested, const std::vector<const FieldInfo*>& fields,
                    const std::vector<std::string_view>& elements);
  // The position of the element's reader among Entries(); none for an
  // element without one.
  std::optional<size_t> PositionOf(std::string_view element) const;
  const std::vector<const FieldInfo*>& Fields() const noexcept { return fields_; }
  std::vector<std::string_view> Elements() const;
  // Each element's reader, in the order they were added.
  const std::vector<std::pair<std::string_view, ReaderEntry>>& Entries() const noexcept { return entries_; }
  // The element that reads the field itself, the first one added; empty for
  // a field that only an aggregate's children read.
  std::string_view ElementOf(const FieldInfo& field) const;

private:
  // The readers in the order they were added, the order of the saved form.
  std::vector<std::pair<std::string_view, ReaderEntry>> entries_;
  std::unordered_map<std::string_view, size_t> byElement_;  // the position in entries_
  std::vector<const FieldInfo*> fields_;
  std::vector<std::pair<const FieldInfo*, std::string_view>> elementOf_;
  std::vector<std::string_view> nestedElements_;
};

}  // namespace detail

// A record class's readers, found by element name (exact, case counts). Built
// once per class, it reads one Ret element in a single pass over its
// children, so a response of many records reads in time linear in its size.
// It also knows every field the class reads, which is what Copy takes over.
template <class R> class Parser {
public:
  // Every field that the saved form writes, read from its element; then the
  // readers besides. The first reader of an element decides.
  Parser(std::span<const Step<R>> savedForm, std::span<const Reader<R>> alsoReads, std::string_view group)
      : group_(group) {
    Derive(savedForm);
    for (const Reader<R>& reader : alsoReads) {
      index_.Add(reader.element, reader.field, &reader);
      if (reader.hook && !reader.Checked()) checks_ = false;
    }
    for (const FieldInfo* field : Fields()) {
      const auto& own = static_cast<const Field<R>&>(*field);
      if (field->part) parts_.push_back(field);
      if (field->part && !field->part->checkRow) checks_ = false;
      if (field->lines) lines_.push_back(field);
      if ((own.readBy || field->lines) && !CheckOf(own)) checks_ = false;
    }
    for (const auto& children : nested_) checks_ = checks_ && children->Checks();
    FindReadersThatRun();
    FindElementChecks();
  }
  Parser(std::span<const Reader<R>> readers, std::string_view group) : Parser({}, readers, group) {}

  // Fields whose elements are absent keep their values; nothing is reset.
  // Comments and processing instructions between the elements pass unseen.
  // Only the elements whose readers store something need reading: a stored
  // value is left to the row (ReadUnlessStored), so a class whose readers are
  // mostly stored fields runs the few others alone, and one with none walks
  // nothing. An element without a reader is passed by either way.
  void Read(R& record, const RowNode& element) const {
    if (!Runs()) return;
    const auto runningReader = [this](std::string_view name) {
      const uint32_t reader = ReaderOf(name);
      return reader == kUnknownElement || runs_[reader] ? reader : kPassedElement;
    };
    ForEachResolved(element, readerId_, runningReader, [&](const RowNode& child, uint32_t reader) {
      if (reader == kPassedElement) return;
      if (reader == kUnknownElement)
        ReportUnknownElement(group_, child.ElementBaseName());
      else
        Apply(&record, index_.Entries()[reader].second, child);
    });
  }
  // Whether Check finds every error that Read raises: not when a hook without
  // a check of its own or a field's own reader without one (Field::CheckedBy)
  // reads an element, nor for a part whose kind has no check of its rows, nor
  // for lines without a check of their own, which only their record reads.
  bool Checks() const noexcept { return checks_; }
  // Raises as Read would for a value of a field that cannot be converted,
  // storing nothing; `reached`, when given, is left at the element of the
  // walk checked last (an aggregate's for one of its children).
  // Only the elements whose reading can raise are visited: the others
  // resolve, once per row set, as unknown ones do.
  void Check(const RowNode& element, RowNode* reached = nullptr) const {
    if (!ChecksAny()) return;
    const auto checkedReader = [this](std::string_view name) {
      const uint32_t reader = ReaderOf(name);
      return reader != kUnknownElement && elementChecks_[reader].Any() ? reader : kUnknownElement;
    };
    ForEachResolved(element, checkerId_, checkedReader, [&](const RowNode& child, uint32_t reader) {
      if (reader != kUnknownElement) CheckOne(reached, elementChecks_[reader], child, element);
    });
  }

  // Every field read, each once, in the order of the saved form and then
  // the readers besides; each is a Field<R>.
  const std::vector<const FieldInfo*>& Fields() const noexcept { return index_.Fields(); }
  // The fields among them that hold parts.
  const std::vector<const FieldInfo*>& Parts() const noexcept { return parts_; }
  // The fields among them that hold lines.
  const std::vector<const FieldInfo*>& LineFields() const noexcept { return lines_; }
  // Every element read, by a field, a hook or a skip.
  std::vector<std::string_view> Elements() const { return index_.Elements(); }
  // The element names from the Ret element down to the one that the field is
  // read from ("ShipAddress", "City"); empty for a field that no element reads.
  std::vector<std::string_view> PathOf(const FieldInfo& field) const {
    if (const std::string_view element = index_.ElementOf(field); !element.empty()) return {element};
    for (size_t at = 0; at < nested_.size(); ++at) {
      std::vector<std::string_view> below = nested_[at]->PathOf(field);
      if (below.empty()) continue;
      below.insert(below.begin(), nestedElements_[at]);
      return below;
    }
    return {};
  }

private:
  void Derive(std::span<const Step<R>> steps) {
    for (const Step<R>& step : steps) {
      if (!step.aggregate.empty()) {
        const Parser& children = *nested_.emplace_back(std::make_unique<Parser>(step.group, step.alsoReads, group_));
        nestedElements_.push_back(step.aggregate);
        index_.AddAggregate(step.aggregate, &children, children.Fields(), children.Elements());
        continue;
      }
      Derive(step.group);
      if (step.field && !step.field->element.empty()) index_.Add(step.field->element, step.field, nullptr);
    }
  }
  // The readers whose Apply stores something: a hook, a field's own reader,
  // a field that the record holds as a member (its parts among them), and an
  // aggregate whose children have such a reader.
  void FindReadersThatRun() {
    for (const auto& [element, entry] : index_.Entries()) {
      const auto* reader = static_cast<const Reader<R>*>(entry.reader);
      const auto* field = static_cast<const Field<R>*>(entry.field);
      const bool runs = entry.nested ? static_cast<const Parser*>(entry.nested)->Runs()
                                     : (reader && reader->hook) || (field && ReadsWhenMade(*field));
      runs_.push_back(runs);
      anyRuns_ = anyRuns_ || runs;
    }
  }
  bool Runs() const noexcept { return anyRuns_; }
  // Calls visit(child, reader) for each child element of element in order,
  // with what resolve(name) gives for the child's name (the position of its
  // reader among the index's entries, or kUnknownElement). The reader is
  // found by the child's path number, resolved by name once per row set under
  // the number `resolver` among the readers of row sets, so the rows after
  // the first compare no names. Nothing (a node without an element) has no
  // children.
  template <class Resolve, class Visit>
  void ForEachResolved(const RowNode& element, uint32_t resolver, Resolve resolve, Visit visit) const {
    if (!element) return;
    const ResponseRows& rows = element.RowSet();
    const std::span<uint32_t> readers = rows.ResolutionsOf(resolver, rows.PathCount());
    for (const RowNode& child : element.ChildElements()) {
      uint32_t& reader = readers[child.Path()];
      if (reader == ResponseRows::kUnresolved) reader = resolve(child.ElementBaseName());
      visit(child, reader);
    }
  }
  // The position of the element's reader among the index's entries, or kUnknownElement.
  uint32_t ReaderOf(std::string_view element) const {
    const std::optional<size_t> position = index_.PositionOf(element);
    return position ? static_cast<uint32_t>(*position) : kUnknownElement;
  }
  static void Apply(void* target, const detail::ReaderEntry& entry, const RowNode& child) {
    R& record = *static_cast<R*>(target);
    const auto* reader = static_cast<const Reader<R>*>(entry.reader);
    if (entry.nested)
      static_cast<const Parser*>(entry.nested)->Read(record, child);
    else if (reader && reader->hook)
      reader->hook(record, child);
    else if (entry.field)
      ReadUnlessStored(record, *static_cast<const Field<R>*>(entry.field), child);
  }
  // A stored value is read from the row when it is first asked for; a
  // field's own reader (readBy) still runs when the record is made. So is a
  // part, where reading it later gives what reading it now would.
  static void ReadUnlessStored(R& record, const Field<R>& field, const RowNode& child) {
    if (!ReadsWhenMade(field)) return;
    if constexpr (std::derived_from<R, Record>) {
      if (PartMayWait(record, field))
        return (record.*std::get<PartSlot R::*>(field.value)).ReadOrWait(*field.part, child);
    }
    detail::ReadField(record, field, child);
  }
  static bool ReadsWhenMade(const Field<R>& field) { return !field.IsStored() || field.readBy; }
  // A record that keeps its values in the store keeps the row they come
  // from, and its row was checked before it is read (Record::ReadsFrom), by
  // the part's own check where it has one: such a part's aggregate can wait
  // in the row until the part is first used (PartSlot::ReadOrWait).
  static bool PartMayWait(const R& record, const Field<R>& field) {
    return field.part && field.part->checkRow && record.StoresValues();
  }

  // The check of what a field's own reader or its lines read: the field's,
  // else its lines' kind's; null for none.
  static auto CheckOf(const Field<R>& field) -> void (*)(const RowNode&) {
    if (field.checkBy) return field.checkBy;
    return field.lines ? field.lines->checkRow : nullptr;
  }

  // How the check takes the element of one reader: what Apply reads,
  // converted without keeping. A part's aggregate and a hook's element, and
  // what a field's own reader or its lines read, by their own checks, where
  // they have one; what has none is checked by reading it. A text, a Variant
  // or a reference cannot fail: nothing is done.
  struct ElementCheck {
    void (*own)(const RowNode& element) = nullptr;
    void (*ownAmongSiblings)(const RowNode& element, const RowNode& parent) = nullptr;
    const Parser* nested = nullptr;       // an aggregate's children
    const FieldInfo* converted = nullptr;  // a field whose conversion can fail
    ValueKind kind = ValueKind::Text;
    bool Any() const noexcept { return own || ownAmongSiblings || nested || converted; }
  };
  static ElementCheck CheckFor(const detail::ReaderEntry& entry) {
    const auto* reader = static_cast<const Reader<R>*>(entry.reader);
    const auto* field = static_cast<const Field<R>*>(entry.field);
    if (entry.nested) {
      const auto* children = static_cast<const Parser*>(entry.nested);
      return children->ChecksAny() ? ElementCheck{.nested = children} : ElementCheck{};
    }
    if (reader && reader->hook) return {.own = reader->check, .ownAmongSiblings = reader->checkAmongSiblings};
    if (field && field->part) return {.own = field->part->checkRow};
    if (field && (field->readBy || field->lines)) return {.own = CheckOf(*field)};
    if (field && detail::ConversionCanFail(field->Kind())) return {.converted = field, .kind = field->Kind()};
    return {};
  }
  void FindElementChecks() {
    for (const auto& held : index_.Entries()) {
      anyChecked_ = elementChecks_.emplace_back(CheckFor(held.second)).Any() || anyChecked_;
    }
  }
  bool ChecksAny() const noexcept { return anyChecked_; }
  static void CheckOne(RowNode* reached, const ElementCheck& check, const RowNode& child, const RowNode& parent) {
    if (reached) *reached = child;
    if (check.nested)
      check.nested->Check(child);
    else if (check.own)
      check.own(child);
    else if (check.ownAmongSiblings)
      check.ownAmongSiblings(child, parent);
    else
      detail::CheckAt(*check.converted, check.kind, child);
  }

  detail::ReaderIndex index_;
  std::string_view group_;
  std::vector<std::unique_ptr<Parser>> nested_;
  std::vector<std::string_view> nestedElements_;  // the aggregate element of each nested parser
  std::vector<const FieldInfo*> parts_;
  std::vector<const FieldInfo*> lines_;
  bool checks_ = true;
  // Whether each of the index's readers stores something when its record is
  // made (FindReadersThatRun); Read runs only those, and passes every other
  // element by, as Apply would pass it.
  std::vector<bool> runs_;
  bool anyRuns_ = false;
  // How the check takes each of the index's readers (FindElementChecks), and
  // whether any of them does something.
  std::vector<ElementCheck> elementChecks_;
  bool anyChecked_ = false;
  // What a path without a reader resolves to, and, for the check, a path
  // whose element it passes by.
  static constexpr uint32_t kUnknownElement = ResponseRows::kUnresolved - 1;
  // What Read resolves a path to whose reader stores nothing when its record
  // is made.
  static constexpr uint32_t kPassedElement = ResponseRows::kUnresolved - 2;
  // This parser's number among the readers of row sets, under which each row
  // set keeps what its paths resolve to for Read.
  uint32_t readerId_ = ResponseRows::NewReaderId();
  // The same for the check's walk, which resolves only the elements it checks.
  uint32_t checkerId_ = ResponseRows::NewReaderId();
};

// ---- Setting ----

namespace detail {
// A setter's rule, applied before a value changes. A record's Admit drops the
// bodies it kept; a part or a line does not know the record that writes it,
// so a change to one is a shared change (pellamor/base/KeptBodies.h).
template <class R> void AdmitChange(R& record, const SetterRule& rule) {
  if constexpr (!std::derived_from<R, Record>) NoteSharedChange();
  record.Admit(rule);
}
template <class R> void AdmitInto(void* record, const SetterRule& rule) { AdmitChange(*static_cast<R*>(record), rule); }

// A value that a public setter would store, refused as the product refuses
// it: an amount (a value the requests carry to the cent) finer than a cent.
template <class T> void RefuseUnkeptValue(const FieldInfo& field, const T& value) {
  if constexpr (std::is_same_v<T, automation::Currency>) {
    if (NaturalForm<T>(field) == Form::Amount) ModConvertDtypes::RefuseFinerThanCents(value, "Pellamor");
  }
}
}  // namespace detail

// ---- Binding the tables to the record ----

namespace detail {

// Where a record holds the part of a part field.
template <class R> PartSlot& PartSlotOf(const R& record, const FieldInfo& field) {
  return const_cast<R&>(record).*std::get<PartSlot R::*>(static_cast<const Field<R>&>(field).value);
}

// Where a record holds the lines of a lines field.
template <class R> LineSet& LinesOf(R& record, const FieldInfo& field) {
  return *static_cast<LineSet*>(SlotOf(record, static_cast<const Field<R>&>(field)).value);
}

// Built on first use, named after the class whose unknown elements it reports.
template <class R, class T> const Parser<R>& ParserOf(std::string_view group) {
  static const Parser<R> parser(T::RetForm, T::AlsoReads, group);
  return parser;
}

template <class R> void AddWritten(std::vector<std::string_view>& written, std::span<const Step<R>> body) {
  for (const Step<R>& step : body) {
    AddWritten<R>(written, step.group);
    if (step.field && !step.field->element.empty()) written.push_back(step.field->element);
  }
}

// Whether a table names its records by a Name row: a list's does, a
// transaction's has none. The engine uses the row only where there is one.
template <class T> concept NamesRecords = requires { T::Name; };

// The rule of Record::SetName: the Name row's, else read-only.
template <class T> constexpr SetterRule NameRuleOf() {
  if constexpr (NamesRecords<T>)
    return T::Name.setter;
  else
    return SetterRule::ReadOnly();
}

template <class T> bool IsNameRow(const FieldInfo* field) {
  if constexpr (NamesRecords<T>)
    return field == &T::Name;
  else
    return false;
}

template <class R, class T> TableShape ShapeOf() {
  TableShape shape;
  AddWritten<R>(shape.written, T::AddBody);
  AddWritten<R>(shape.written, T::ModBody);
  const Parser<R> parser(T::RetForm, T::AlsoReads, {});
  shape.read = parser.Elements();
  // The name's rule is that of the library's own Name (let); its property is read-only.
  for (const FieldInfo* field : parser.Fields())
    if (!field->property.empty())
      shape.properties.push_back(
          {field->property, field->setter.kind != SetterRule::Kind::ReadOnly && !IsNameRow<T>(field)});
  return shape;
}

// Reads one Ret element into the record. A response's lines replace those
// the record held; those of a row that its load checked, in rows that are
// shared, wait there until they are first used.
template <class R, class T> void ReadRet(Record& record, const RowNode& element, RowChecked checked) {
  const Parser<R>& parser = ParserOf<R, T>(record.RecordWord());
  const std::shared_ptr<const ResponseRows> rows =
      checked == RowChecked::Yes && element.IsRow() && element ? element.RowSet().weak_from_this().lock() : nullptr;
  for (const FieldInfo* field : parser.LineFields()) {
    LineSet& lines = LinesOf(static_cast<R&>(record), *field);
    lines.Clear();
    if (rows) lines.WaitIn(rows, element.RowIndex());
  }
  parser.Read(static_cast<R&>(record), element);
  for (const FieldInfo* field : parser.LineFields()) LinesOf(static_cast<R&>(record), *field).EndWaitIn();
}

template <class R> void AddStored(std::vector<StoredFields::Field>& stored, const Field<R>& field,
                                  const Parser<R>& parser) {
  if (!field.IsStored()) return;
  if (std::any_of(stored.begin(), stored.end(), [&](const StoredFields::Field& held) { return held.info == &field; }))
    return;
  stored.push_back({&field, field.Kind(), std::get<Stored>(field.value).initial, parser.PathOf(field)});
}

template <class R>
void AddStoredSteps(std::vector<StoredFields::Field>& stored, std::span<const Step<R>> steps, const Parser<R>& parser) {
  for (const Step<R>& step : steps) {
    AddStoredSteps(stored, step.group, parser);
    if (step.field) AddStored(stored, *step.field, parser);
  }
}

// The fields that R's table T stores, each with the path its reader reads it
// from: every field read, written or named as Record's own.
template <class R, class T> const StoredFields& StoredFieldsOf() {
  static_assert(T::Name.IsStored(), "Record's own values are stored with the others");
  static const StoredFields fields = [] {
    const Parser<R> parser(T::RetForm, T::AlsoReads, {});
    std::vector<StoredFields::Field> stored;
    for (const FieldInfo* field : parser.Fields()) AddStored(stored, static_cast<const Field<R>&>(*field), parser);
    AddStoredSteps(stored, std::span<const Step<R>>(T::AddBody), parser);
    AddStoredSteps(stored, std::span<const Step<R>>(T::ModBody), parser);
    AddStoredSteps(stored, std::span<const Step<R>>(T::RetForm), parser);
    const StoredFields::Identity identity{&T::Name,         &T::EditSequence, &T::TimeCreated,
                                          &T::TimeModified, &T::Sublevel,     &T::UserData};
    for (const FieldInfo* field : {identity.name, identity.editSequence, identity.timeCreated, identity.timeModified,
                                   identity.sublevel, identity.userData})
      AddStored(stored, static_cast<const Field<R>&>(*field), parser);
    return StoredFields(std::move(stored), identity);
  }();
  return fields;
}

using StoredFieldsGetter = const StoredFields& (*)();
template <class R, class T> constexpr StoredFieldsGetter StoredFieldsGetterOf() {
  if constexpr (T::kValues == ValueHome::Store)
    return &StoredFieldsOf<R, T>;
  else
    return nullptr;
}


template <class R, class T> constexpr RecordTables::RowKeyCheck RowGivesKeyOf() {
  if constexpr (!NamesRecords<T>) {
    return [](const Record&) { return false; };
  } else {
    return [](const Record& record) {
      static const bool namedByNameElement = [&] {
        const std::vector<std::string_view> path = ParserOf<R, T>(record.RecordWord()).PathOf(T::Name);
        return path.size() == 1 && path.front() == "Name";
      }();
      return namedByNameElement;
    };
  }
}

}  // namespace detail

namespace detail {

// Reads the element into the line with its table's reader; the line ends Clean.
template <class L, class T> void ReadLine(automation::Object& line, const RowNode& element) {
  L& held = static_cast<L&>(line);
  ParserOf<L, T>(held.Members()->ClassName()).Read(held, element);
  held.SetObjectState(foObjectStateClean);
}

}  // namespace detail

namespace detail {

template <const auto* F> using RecordOf = typename std::remove_cvref_t<decltype(*F)>::Record;

// The invokers of a class's field properties: one pair per class, the field
// being the member's data.
template <class R>
automation::Variant GetProperty(automation::Object& self, automation::Arguments& args, const void* field) {
  automation::detail::CheckArity(args, 0);
  return ValueOf(*static_cast<const Field<R>*>(field), automation::detail::Self<R>(self));
}

template <class R> void AssignProperty(automation::Object& self, const automation::Variant& value, const void* field) {
  AssignVariant(automation::detail::Self<R>(self), *static_cast<const Field<R>*>(field), value);
}

template <class R>
automation::Variant LetProperty(automation::Object& self, automation::Arguments& args, const void* field) {
  automation::detail::CheckArity(args, 1);
  if (args.empty()) throw automation::RuntimeError(automation::errors::WrongArgumentCount);
  AssignProperty<R>(self, args[0], field);
  return {};
}

}  // namespace detail
}  // namespace pellamor::record
