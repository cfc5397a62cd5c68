// Record bodies as tables: how a record class describes its fields once and
// lets one writer, one reader, one copy and one set of property members serve
// it.
//
// A record class (pellamor/base/Record.h) declares, in a table struct of
// its .cpp file that is a friend of the class:
//
//   Fields     one per value: the public property name (from the class's key,
//              pellamor/base/PropertyKey.h), the fwXML element,
//              the member that holds the value, the setter rule (SetterRule:
//              from which fwXML version a loaded record may change it, or
//              only while New), and, for a code, its enumeration table. A
//              list reference is a field too (Field::Reference): its member
//              is a pmListObjectRef that the engine makes on first use, its
//              property gets and sets the reference's full name.
//   Steps      one ordered list per request body (AddBody, ModBody, and the
//              saved Ret form RetForm), each step naming a field and how it
//              is written: always (an empty value too) or unless empty, from
//              which fwXML version, in which text form, on which condition; a
//              reference by name, by name always, or by its own writer.
//   AlsoReads  the reader is derived from RetForm: every field it writes is
//              read back from its element. AlsoReads names what is read
//              besides: fields that the saved form leaves out, elements that
//              a hook reads (an address), and elements skipped without a word.
//              Any element that neither names goes to ReportUnknownField.
//   Checks     the validation, in the order the record reports its failures.
//
//   struct ShipMethodTable : record::Table<ShipMethod> {
//     static constexpr Field Name = Field::Property(Keys::Name, &ShipMethod::name_, Setter::From(FwXML(1)));
//     static constexpr Field IsActive =
//         Field::Property(Keys::IsActive, &ShipMethod::isActive_, Setter::From(FwXML(3)));
//     static constexpr Field Terms =
//         Field::Reference(Keys::Terms, "TermsRef", &ShipMethod::terms_, foListTerms, Setter::From(FwXML(3)));
//     static constexpr Step AddBody[] = {UnlessEmpty(Name), Always(IsActive), ByName(Terms)};
//     static constexpr Step ModBody[] = {Always(Name), Always(IsActive).From(FwXML(3))};
//     static constexpr Step RetForm[] = {Always(Name), Always(IsActive), Own(Terms)};
//     static constexpr Reader AlsoReads[] = {Skips("CurrencyRef")};
//     static constexpr Check Checks[] = {Check::Name(Name, 31, errors::NameTooLong)};
//   };
//
// The record hands record::TablesOf<ShipMethod, ShipMethodTable>() to
// Record, which writes the three bodies, reads the Ret element, copies
// and runs the checks from them. A public setter stores with record::Assign
// (which applies the field's setter rule first); the late-bound properties
// are one member-table line each, record::Property<&ShipMethodTable::IsActive>()
// (Let then Get) or record::Get<&ShipMethodTable::Name>() for a read-only
// one, in slot order, so that every property is named once. A field that
// Copy leaves alone says so on its row (.NotCopied()). A complete small
// record and its collection stand in tests/pellamor/base/ExampleList.cpp;
// docs/adding-a-record-class.md is the checklist for a new class.
//
// Values and their texts:
//   std::string            as it is
//   bool                   TextToBool; written "1"/"0" (or "true"/"false")
//   Currency               StrToCurrency (or strictly, as CCur); AmountToXML
//                          (or QuantityToXML, PriceToXML)
//   Date                   XMLToDate; DateToXML (or DateTimeToXML)
//   int16_t                CInt; decimal
//   int32_t                a code of the field's table by its key
//                          (EnumFromKey, or the table's own lookup), written
//                          as the row's key, XML tag or description; without
//                          a table, CLng and decimal
//   Variant                as text; written unless Empty or an object
//   pmListObjectRef        the ListID and FullName children of its element
// What a table cannot say (an address aggregate, a value written only on some
// condition of the record) is a hook: a step or reader that calls a function
// of the record.
//
// A table reads one thing: the elements of a compact row (RowNode,
// pellamor/base/ResponseRows.h), the record's Ret row and, below it, each
// part's aggregate, each line and each element a hook reads; every hook and
// part or line reader takes a const RowNode&. An element handed over as a
// document's node (by a client, or from a document read as such) is made a
// row once where it enters (RowRef::OfElement), and the row is read.
#pragma once

#include <algorithm>
#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/Record.h"
#include "pellamor/base/PropertyKey.h"
#include "pellamor/base/RecordPart.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Export.h"
#include "platform/automation/Text.h"

namespace pellamor::record {

// The text form of a written value. Natural takes the form of the value's
// type: text, "1"/"0", an amount, a date, a number, or a code's row key.
enum class Form : uint8_t {
  Natural,
  Text,
  Flag,             // "1" or "0"
  FlagWord,         // "true" or "false"
  Amount,           // AmountToXML
  Quantity,         // QuantityToXML
  Price,            // PriceToXML: a rate, a cost or a markup
  Date,             // DateToXML
  DateTime,         // DateTimeToXML
  Number,           // decimal
  EnumKey,          // the row's CollectionKey; "Unknown Code" for a code without a row
  EnumXMLTag,       // EnumToXMLTag
  EnumDescription,  // EnumToDescription
  // A list reference:
  RefByName,        // <tag><FullName/></tag>, or the ListID when it has no full name; nothing when it has neither
  RefByNameAlways,  // <tag><FullName/></tag>, an empty full name too
  RefOwn,           // its own writer: the ListID when it has one, else the full name; nothing when it has neither
};

// How an element's text is read into its field.
enum class Reading : uint8_t {
  Converted,    // the conversion of the field's type
  UnlessEmpty,  // the same, but an empty text leaves the field as it is
  Strictly,     // amounts as CCur reads them: an empty text is a type mismatch
  RowKey,       // a code by the key of its table's row as the table finds it:
                // a text in no row is the member set's missing key (error 5)
};

// Whether a step writes an empty value (empty text, False, 0, the zero date,
// code 0, an Empty or object Variant), and for a part whether it writes one
// that is Clean.
enum class Presence : uint8_t {
  Always,              // a part not made yet is written as the empty one
  UnlessEmpty,         // a part only when made and holding a value
  UnlessClean,         // a part whose state (made or not) is New or Dirty
  UnlessCleanOrEmpty,  // a part made, holding a value, and New or Dirty
};

// What a field says besides where its value lives.
struct PELLAMOR_API FieldInfo {
  std::string_view property;  // the public property; empty for a value without one
  std::string_view element;   // the fwXML element
  SetterRule setter;
  foEnumerationType table{};  // the table of a code's rows
  Form form = Form::Natural;
  Reading reading = Reading::Converted;
  foEnumListType list{};      // the list a reference points into
  bool parentRef = false;     // a reference to the record's parent, which writes itself as ParentRef
  bool copied = true;         // Copy takes the field over
  bool renameDropsListID = false;  // a public setter naming another record drops the reference's ListID
  const PartKind* part = nullptr;  // the class of a part
  const LineKind* lines = nullptr;  // the class of repeated lines
  PartChange changed = PartChange::Unseen;  // what a Dirty part (a New or Dirty line) asks of its Clean record
};

template <class R> using RefMember = automation::Ref<pmListObjectRef> R::*;

template <class T> constexpr ValueKind KindOf() {
  if constexpr (std::is_same_v<T, std::string>) return ValueKind::Text;
  if constexpr (std::is_same_v<T, bool>) return ValueKind::Flag;
  if constexpr (std::is_same_v<T, automation::Currency>) return ValueKind::Amount;
  if constexpr (std::is_same_v<T, automation::Date>) return ValueKind::Date;
  if constexpr (std::is_same_v<T, int16_t>) return ValueKind::Short;
  if constexpr (std::is_same_v<T, int32_t>) return ValueKind::Long;
  if constexpr (std::is_same_v<T, automation::Variant>) return ValueKind::Variant;
  if constexpr (std::is_same_v<T, pmListObjectRef>) return ValueKind::Reference;
}

// A value that the record keeps in its value store (RecordValues.h) instead
// of a member: read from the record's row on first read, kept when set.
// Parts and lines stay members.
struct Stored {
  ValueKind kind;
  int32_t initial = 0;  // a flag's, a number's or a code's value until a row or a setter gives one
};
// Field::Property(Keys::Phone, record::kStored<std::string>); a reference is
// kStored<pmListObjectRef>.
template <class T> inline constexpr Stored kStored{KindOf<T>()};
// A stored flag, number or code whose value is `initial` until one is read or set.
template <class T> constexpr Stored StoredInitially(T initial) {
  return Stored{KindOf<T>(), static_cast<int32_t>(initial)};
}

// Where a field's value lives: a member of the record (of ValueKind's type,
// in ValueKind's order), or the record's value store.
template <class R>
using Storage = std::variant<std::string R::*, bool R::*, automation::Currency R::*, automation::Date R::*,
                             int16_t R::*, int32_t R::*, automation::Variant R::*, RefMember<R>, PartSlot R::*,
                             LineSet R::*, Stored>;

template <class R> struct Field : FieldInfo {
  using Record = R;
  Storage<R> value{};
  // Reads the field's element in place of the conversion of its type.
  void (*readBy)(R& record, const RowNode& element) = nullptr;
  // A total's local computation: what it gives while the record is not
  // Clean, where no response has given the total yet.
  automation::Currency (*computedBy)(const R& record) = nullptr;

  // A value with a public property of the same name as its element.
  static constexpr Field Property(PropertyName name, Storage<R> value, SetterRule setter = SetterRule::ReadOnly()) {
    return Field{FieldInfo{name.Text(), name.Text(), setter}, value};
  }
  // A value kept for fwXML alone, without a public property.
  static constexpr Field Value(std::string_view element, Storage<R> value) {
    return Field{FieldInfo{{}, element, SetterRule::ReadOnly()}, value};
  }
  // A reference into `list`, travelling as `element`, whose property (empty
  // for none) is its full name.
  static constexpr Field Reference(PropertyName name, std::string_view element, Storage<R> value,
                                   foEnumListType list, SetterRule setter = SetterRule::ReadOnly()) {
    Field field{FieldInfo{name.Text(), element, setter}, value};
    field.list = list;
    return field;
  }
  // A part of class `kind`, travelling as the aggregate `element`, whose
  // property (empty for none) gives the part itself.
  static constexpr Field Part(PropertyName name, std::string_view element, PartSlot R::*member,
                              const PartKind& kind) {
    Field field{FieldInfo{name.Text(), element, SetterRule::ReadOnly()}, member};
    field.part = &kind;
    return field;
  }

  constexpr Field Element(std::string_view tag) const { return With(&FieldInfo::element, tag); }
  // A code of `rows`: read by its key, written by its key unless a step says otherwise.
  constexpr Field Codes(foEnumerationType rows) const { return With(&FieldInfo::table, rows); }
  constexpr Field WrittenAs(Form written) const { return With(&FieldInfo::form, written); }
  constexpr Field Read(Reading read) const { return With(&FieldInfo::reading, read); }
  // A reference to the record's parent in its own list.
  constexpr Field AsParent() const { return With(&FieldInfo::parentRef, true); }
  // Copy leaves the field as it is.
  constexpr Field NotCopied() const { return Copied(false); }
  constexpr Field Copied(bool copied) const { return With(&FieldInfo::copied, copied); }
  // A reference whose public setter, given another name, drops the ListID it
  // held (pmListObjectRef::Rename), so that a writer preferring the ListID
  // sends the new name instead of the record named before.
  constexpr Field RenameSendsName() const { return With(&FieldInfo::renameDropsListID, true); }
  // A value whose text the record reads itself (a code with a text of its
  // own besides the table's keys); it is written as any other.
  constexpr Field ReadBy(void (*hook)(R&, const RowNode&)) const {
    Field copy = *this;
    copy.readBy = hook;
    return copy;
  }
  // Lines of class `kind`, one `element` each (in the saved form; a step may
  // name another), without a property.
  static constexpr Field Lines(std::string_view element, LineSet R::*member, const LineKind& kind) {
    Field field{FieldInfo{{}, element, SetterRule::ReadOnly()}, member};
    field.lines = &kind;
    return field;
  }
  // A read-only total: the value a response gave while the record is Clean,
  // else `compute` of the record as it stands (its lines, say).
  static constexpr Field Total(PropertyName name, automation::Currency R::*member,
                               automation::Currency (*compute)(const R&)) {
    Field field = Property(name, member);
    field.computedBy = compute;
    return field;
  }
  // A part whose Dirty state (lines with a New or Dirty line) the Clean
  // record reports as Dirty.
  constexpr Field ReportsDirty() const { return With(&FieldInfo::changed, PartChange::ReportsDirty); }
  // A part whose Dirty state leaves the record Clean, but makes its commit
  // send a modify.
  constexpr Field SendsModify() const { return With(&FieldInfo::changed, PartChange::SendsModify); }
  constexpr ValueKind Kind() const {
    if (const Stored* stored = std::get_if<Stored>(&value)) return stored->kind;
    return static_cast<ValueKind>(value.index());
  }
  constexpr bool IsReference() const { return Kind() == ValueKind::Reference; }
  constexpr bool IsStored() const { return std::holds_alternative<Stored>(value); }

private:
  template <class T, class V> constexpr Field With(T FieldInfo::*part, V newValue) const {
    Field copy = *this;
    copy.*part = newValue;
    return copy;
  }
};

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
  return std::visit([](auto& held) -> void* { return &held; }, value);
}

// The field's slot: its member, or its entry in the value store, read from
// the row and kept (marked read) on first use.
template <class R> Slot SlotOf(const R& record, const Field<R>& field) {
  R& held = const_cast<R&>(record);
  if constexpr (std::derived_from<R, Record>) {
    if (field.IsStored()) return Slot{&field, field.Kind(), ValueAddress(held.StoredValueOf(field))};
  }
  void* value = std::visit(
      [&held](auto member) -> void* {
        if constexpr (std::is_same_v<decltype(member), Stored>)
          return nullptr;  // taken aside above: only list records store values
        else
          return &(held.*member);
      },
      field.value);
  return Slot{&field, field.Kind(), value};
}

// A slot for one use (a writer's, a copy's source): a stored value that the
// store does not hold is converted from the row into `scratch`, not kept, so
// that writing a record nobody read leaves its store empty.
template <class R> Slot PassingSlotOf(const R& record, const Field<R>& field, StoredValue& scratch) {
  if constexpr (std::derived_from<R, Record>) {
    if (field.IsStored()) return Slot{&field, field.Kind(), ValueAddress(record.StoredValueFor(field, scratch))};
  }
  return SlotOf(record, field);
}

// A value stored by a setter or a copy: the record learns of it (a store's
// entry now overrides the row).
template <class R> void Changed(R& record, const FieldInfo& field) {
  if constexpr (std::derived_from<R, Record>) record.ValueSet(field);
}

}  // namespace detail

template <class R> struct Reader {
  std::string_view element;
  const Field<R>* field = nullptr;
  void (*hook)(R&, const RowNode&) = nullptr;
  // Raises what the hook raises for the element of a row, storing nothing,
  // so that the check of a row covers the hook; null for a hook that only
  // reading checks.
  void (*check)(const RowNode& element) = nullptr;

  // The same reader, its hook's element checked by `checkedBy`.
  constexpr Reader CheckedBy(void (*checkedBy)(const RowNode& element)) const {
    Reader reader = *this;
    reader.check = checkedBy;
    return reader;
  }
};

// One step of a body. Every kind of step (a field, a hook, a group, an
// aggregate) honours its versions and its condition alike.
template <class R> struct Step {
  const Field<R>* field = nullptr;
  Presence presence = Presence::Always;
  automation::Currency minVersion{};
  automation::Currency belowVersion{};  // zero for no upper bound
  Form form = Form::Natural;
  bool (*when)(const R&) = nullptr;
  void (*hook)(const R&, xmlBldr&) = nullptr;
  // The steps of a group that several bodies or classes write alike, or the
  // children of an aggregate.
  std::span<const Step> group{};
  // The element that wraps the group: an aggregate written and read as one.
  std::string_view aggregate{};
  // What an aggregate reads besides the fields of its children.
  std::span<const Reader<R>> alsoReads{};
  // Which body of its own each line writes, and under which element when it
  // is not the field's.
  LineBody lineBody = LineBody::Add;
  std::string_view lineElement{};

  // Left out while the session's fwXML version is below `version`.
  constexpr Step From(automation::Currency version) const {
    Step copy = *this;
    copy.minVersion = version;
    return copy;
  }
  // Left out from fwXML `version` on.
  constexpr Step Until(automation::Currency version) const {
    Step copy = *this;
    copy.belowVersion = version;
    return copy;
  }
  constexpr Step As(Form written) const {
    Step copy = *this;
    copy.form = written;
    return copy;
  }
  // Written only when `condition` holds for the record.
  constexpr Step When(bool (*condition)(const R&)) const {
    Step copy = *this;
    copy.when = condition;
    return copy;
  }
};

namespace detail {
PELLAMOR_API bool SessionIsUSEdition();
}

// One line of a record's validation, entered under its label when it fails:
// a required text (not empty, and no longer than its limit; the name is
// one), the length of a text field (in characters), or a rule of the
// record's own, which enters its failures itself. A check runs on a New or
// Dirty record; one marked AlsoWhenClean runs on a Clean record too (a
// check's account rules, which a check read from the product must pass).
template <class R> struct Check {
  enum class Kind : uint8_t { Required, Length, Rule, Group, Part, Lines };
  Kind kind;
  std::string_view label;
  const Field<R>* field;
  size_t longest;
  const LibraryError* tooLong;
  void (*rule)(R&);
  std::span<const Check> group{};
  const LibraryError* missing = nullptr;
  bool alsoWhenClean = false;

  constexpr Check AlsoWhenClean() const {
    Check copy = *this;
    copy.alsoWhenClean = true;
    return copy;
  }

  static constexpr Check Name(const Field<R>& field, size_t longest, const LibraryError& tooLong) {
    return Required("Name", field, longest, errors::NameCannotBeNull, tooLong);
  }
  static constexpr Check Required(std::string_view label, const Field<R>& field, size_t longest,
                                  const LibraryError& missing, const LibraryError& tooLong) {
    return Check{Kind::Required, label, &field, longest, &tooLong, nullptr, {}, &missing};
  }
  static constexpr Check Length(std::string_view label, const Field<R>& field, size_t longest,
                                const LibraryError& tooLong) {
    return Check{Kind::Length, label, &field, longest, &tooLong, nullptr};
  }
  static constexpr Check Rule(void (*rule)(R&)) { return Check{Kind::Rule, {}, nullptr, 0, nullptr, rule}; }
  // A part made validates itself and enters its failures under the label;
  // one never made holds nothing and passes.
  static constexpr Check Part(std::string_view label, const Field<R>& field) {
    return Check{Kind::Part, label, &field, 0, nullptr, nullptr};
  }
  // Every line validates itself and enters its failures under the label.
  static constexpr Check Lines(std::string_view label, const Field<R>& field) {
    return Check{Kind::Lines, label, &field, 0, nullptr, nullptr};
  }
  // The checks of a group that several classes run alike, in its order.
  static constexpr Check Group(std::span<const Check> checks) {
    return Check{Kind::Group, {}, nullptr, 0, nullptr, nullptr, checks};
  }
};

namespace detail {
PELLAMOR_API void CheckPart(const PartSlot& slot, const FieldInfo& field, std::string_view label, pmErrors& errors);
PELLAMOR_API void CheckLines(const LineSet& lines, const FieldInfo& field, std::string_view label, pmErrors& errors);
// Each entry found, entered into another list with its description after the label and a blank.
PELLAMOR_API void EnterUnder(const std::string& label, const pmErrors& found, pmErrors& into);
}  // namespace detail

// Every check in order of those `run` names, one entry in the record's
// Errors per failure; a group runs whole when it runs.
template <class R> void RunChecks(std::span<const Check<R>> checks, R& record, ChecksRun run = ChecksRun::All) {
  for (const Check<R>& check : checks) {
    if (run == ChecksRun::WhenClean && !check.alsoWhenClean) continue;
    if (check.kind == Check<R>::Kind::Group) {
      RunChecks(check.group, record);
      continue;
    }
    if (check.kind == Check<R>::Kind::Rule) {
      check.rule(record);
      continue;
    }
    if (check.kind == Check<R>::Kind::Part) {
      detail::CheckPart(record.*std::get<PartSlot R::*>(check.field->value), *check.field, check.label,
                        *record.Errors());
      continue;
    }
    if (check.kind == Check<R>::Kind::Lines) {
      detail::CheckLines(record.*std::get<LineSet R::*>(check.field->value), *check.field, check.label,
                         *record.Errors());
      continue;
    }
    const std::string& text = *static_cast<const std::string*>(detail::SlotOf(record, *check.field).value);
    // A text has no more characters than bytes: most pass without a count,
    // and the label is made only for an entry.
    if (check.kind == Check<R>::Kind::Required && text.empty())
      record.Errors()->Add(*check.missing, std::string(check.label));
    else if (text.size() > check.longest && automation::CharCount(text) > check.longest)
      record.Errors()->Add(*check.tooLong, std::string(check.label));
  }
}

// What Copy takes over of the rows that every list record holds.
enum class IdentityCopy : uint8_t {
  All,            // the stamps (ListID, TimeCreated, TimeModified, EditSequence), Sublevel and UserData
  KeepsStamps,    // all but the stamps: the copy keeps its own ListID, times and EditSequence
  KeepsUserData,  // all but UserData
};

// A class whose Copy leaves some of the rows every list record holds
// specialises this before its table names record::Table.
template <class R> inline constexpr IdentityCopy kIdentityCopy = IdentityCopy::All;

// The vocabulary of a record's table struct, which derives from it: from
// record::Table<R> for a class whose values are members, from
// record::Table<R, ValueHome::Store> for one that keeps them in its store.
template <class R, ValueHome home> struct Table {
  static constexpr ValueHome kValues = home;
  using Field = record::Field<R>;
  using Step = record::Step<R>;
  using Reader = record::Reader<R>;
  using Check = record::Check<R>;
  // The keys whose names the rows' properties take (Fields.def of R's layer).
  using Keys = Fields<R>;

  // The setter rules that rows name, each version spelt as a step's From
  // spells it. A table names them through Setter (Setter::From(FwXML(3))),
  // so that no name of its own can stand in for one.
  struct Setter {
    // Never refused; a Clean record turns Dirty.
    static constexpr SetterRule AnyVersion = SetterRule::Gated(FwXML(0));
    // Settable on a loaded record from fwXML `version` on; a New record always.
    static constexpr SetterRule From(automation::Currency version) { return SetterRule::Gated(version); }
    // The same, but only a changed value is stored: an equal one leaves the
    // state as it is.
    static constexpr SetterRule FromIfChanged(automation::Currency version) {
      return SetterRule::GatedIfChanged(version);
    }
    // Settable from the version on, but below it a loaded record refuses it as a
    // feature the session's version lacks.
    static constexpr SetterRule SupportedFrom(automation::Currency version) {
      return SetterRule::MarkDirtyForVersion(version);
    }
    // A value that exists only from fwXML `version` on: refused below it
    // whatever the record's state, then the gate of From.
    static constexpr SetterRule RequiresVersion(automation::Currency version) {
      return SetterRule::RequiresVersion(version);
    }
    // Add-only: a loaded record refuses it at any version.
    static constexpr SetterRule WhileNew = SetterRule::WhileNew();
  };

  // Where one of Record's own values lives in a class of this table: its
  // member, or the store. The ListID stays a member in every class: clients
  // and keys hold on to the reference ListID() gives.
  template <class T> static constexpr Storage<R> Identity(T Record::*member) {
    if constexpr (home == ValueHome::Store)
      return kStored<T>;
    else
      return member;
  }

  // The rows that every list record holds (Record), named once: a table
  // whose steps name one reads, writes and copies it. Clients read them
  // through Record's own member lines (record::members), so the rows
  // carry no property of the class.
  static constexpr Field ListID =
      Field::Value("ListID", &Record::listID_).Copied(kIdentityCopy<R> != IdentityCopy::KeepsStamps);
  static constexpr Field TimeCreated = Field::Value("TimeCreated", Identity(&Record::timeCreated_))
                                           .Copied(kIdentityCopy<R> != IdentityCopy::KeepsStamps);
  static constexpr Field TimeModified = Field::Value("TimeModified", Identity(&Record::timeModified_))
                                            .Copied(kIdentityCopy<R> != IdentityCopy::KeepsStamps);
  static constexpr Field EditSequence = Field::Value("EditSequence", Identity(&Record::editSequence_))
                                            .Copied(kIdentityCopy<R> != IdentityCopy::KeepsStamps);
  static constexpr Field Sublevel = Field::Value("Sublevel", Identity(&Record::sublevel_));
  static constexpr Field UserData = Field::Value("UserData", Identity(&Record::userData_))
                                        .Copied(kIdentityCopy<R> != IdentityCopy::KeepsUserData);
  // The body of a record that writes none (an add or saved form the product
  // never takes): the builder gets its wrapping elements with nothing inside.
  static constexpr std::span<const Step> EmptyXMLBody{};

  static constexpr Step Always(const Field& field) { return Step{&field}; }
  static constexpr Step UnlessEmpty(const Field& field) { return Step{&field, Presence::UnlessEmpty}; }
  // A part whose state, made or not, is New or Dirty.
  static constexpr Step UnlessClean(const Field& field) { return Step{&field, Presence::UnlessClean}; }
  // Every line, each in its `body`, under `element` when it is not the field's.
  static constexpr Step Lines(const Field& field, LineBody body, std::string_view element = {}) {
    Step step{&field};
    step.lineBody = body;
    step.lineElement = element;
    return step;
  }
  // A part made, holding a value, and New or Dirty.
  static constexpr Step UnlessCleanOrEmpty(const Field& field) { return Step{&field, Presence::UnlessCleanOrEmpty}; }
  // A reference by its full name, else by its ListID; nothing when it has neither.
  static constexpr Step ByName(const Field& field) { return Always(field).As(Form::RefByName); }
  // A reference by its full name, an empty one too.
  static constexpr Step ByNameAlways(const Field& field) { return Always(field).As(Form::RefByNameAlways); }
  // A reference by its own writer: by ListID when it has one.
  static constexpr Step Own(const Field& field) { return Always(field).As(Form::RefOwn); }
  // A step that the record writes itself.
  static constexpr Step Write(void (*hook)(const R&, xmlBldr&)) {
    Step step;
    step.hook = hook;
    return step;
  }
  // The steps of a group, in its order.
  static constexpr Step Steps(std::span<const Step> group) {
    Step step;
    step.group = group;
    return step;
  }
  // <element> with the children's steps </element>. The reader of a saved
  // form's aggregate is derived from its children, as the record's own is
  // from the saved form; alsoReads names what it reads besides.
  static constexpr Step Aggregate(std::string_view element, std::span<const Step> children,
                                  std::span<const Reader> alsoReads = {}) {
    Step step = Steps(children);
    step.aggregate = element;
    step.alsoReads = alsoReads;
    return step;
  }
  // A field that the saved form does not write, read from its element.
  static constexpr Reader Reads(const Field& field) { return Reader{field.element, &field, nullptr}; }
  // An element that the record reads itself.
  static constexpr Reader Reads(std::string_view element, void (*hook)(R&, const RowNode&)) {
    return Reader{element, nullptr, hook};
  }
  // A field read from an element of another name.
  static constexpr Reader Reads(std::string_view element, const Field& field) {
    return Reader{element, &field, nullptr};
  }
  // An element that is known and not read: no report.
  static constexpr Reader Skips(std::string_view element) { return Reader{element, nullptr, nullptr}; }
  // The condition of the elements that only the US edition takes.
  static bool InUSEdition(const R&) { return detail::SessionIsUSEdition(); }
};

// ---- References ----

namespace detail {
// The reference held, made on first use with the field's list and parent flag.
PELLAMOR_API pmListObjectRef& RefIn(automation::Ref<pmListObjectRef>& held, const FieldInfo& field);
}  // namespace detail

// The reference that a reference field names, made on first use with the
// field's list (and parent flag): a record pays for the references it uses.
template <class R> pmListObjectRef& RefOf(const R& record, const Field<R>& field) {
  // Records live on the heap and are never const objects; a const record
  // still makes its references on first use.
  return detail::RefIn(*static_cast<automation::Ref<pmListObjectRef>*>(detail::SlotOf(record, field).value), field);
}

// The part that a part field names, made on first use, as its own class.
template <class P, class R> automation::Ref<P> PartOf(const R& record, const Field<R>& field) {
  return automation::Ref<P>(static_cast<P*>(&(record.*std::get<PartSlot R::*>(field.value)).Made(*field.part)));
}

// ---- The conversions, shared by every record class ----

namespace detail {

PELLAMOR_API void ReadInto(std::string& value, std::string&& text, const FieldInfo& field);
PELLAMOR_API void ReadInto(bool& value, std::string&& text, const FieldInfo& field);
PELLAMOR_API void ReadInto(automation::Currency& value, std::string&& text, const FieldInfo& field);
PELLAMOR_API void ReadInto(automation::Date& value, std::string&& text, const FieldInfo& field);
PELLAMOR_API void ReadInto(int16_t& value, std::string&& text, const FieldInfo& field);
PELLAMOR_API void ReadInto(int32_t& value, std::string&& text, const FieldInfo& field);
PELLAMOR_API void ReadInto(automation::Variant& value, std::string&& text, const FieldInfo& field);

// The text of a value in a form other than Natural. Each type writes the
// forms of its own kind directly; any other form converts the value as a
// Variant would.
PELLAMOR_API std::string TextOf(const automation::Variant& value, const FieldInfo& field, Form form);
PELLAMOR_API std::string TextOf(const std::string& value, const FieldInfo& field, Form form);
PELLAMOR_API std::string TextOf(bool value, const FieldInfo& field, Form form);
PELLAMOR_API std::string TextOf(automation::Currency value, const FieldInfo& field, Form form);
PELLAMOR_API std::string TextOf(automation::Date value, const FieldInfo& field, Form form);
PELLAMOR_API std::string TextOf(int16_t value, const FieldInfo& field, Form form);
PELLAMOR_API std::string TextOf(int32_t value, const FieldInfo& field, Form form);
// Writes a reference in one of the reference forms, from a version on.
PELLAMOR_API void WriteReference(pmListObjectRef& ref, const FieldInfo& field, Form form, automation::Currency minVersion,
                                 xmlBldr& builder);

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
PELLAMOR_API automation::Variant ValueAt(const Slot& slot);
// One step's element: a value in the step's form (unless it is empty and the
// step writes only values that are not), a reference in its reference form.
PELLAMOR_API void WriteAt(const Slot& slot, Presence presence, Form form, automation::Currency minVersion,
                          xmlBldr& builder);
// The element's text by the field's reading; a reference from its children.
PELLAMOR_API void ReadAt(const Slot& slot, const RowNode& element);
// Converts the element's text as ReadAt would into a value of the field's
// kind that nobody keeps, raising as ReadAt raises; a text, a Variant or a
// reference cannot fail and is not read.
PELLAMOR_API void CheckAt(const FieldInfo& field, ValueKind kind, const RowNode& element);
// Copy's store: the value as it is, a reference by its full name (the
// reference keeps its own ListID).
PELLAMOR_API void CopyAt(const Slot& to, const Slot& from);
// A late-bound value, converted to the field's type as a property
// assignment converts it, then stored by Assign's rules; admit(record, rule)
// applies the setter rule, and may refuse. False when nothing was stored (an
// equal value under a rule that stores only changes).
using Admitter = void (*)(void* record, const SetterRule& rule);
PELLAMOR_API bool AssignAt(const Slot& slot, const automation::Variant& value, void* record, Admitter admit);

// Every line of a set, each as one aggregate in the step's body.
PELLAMOR_API void WriteLines(const Slot& slot, LineBody body, std::string_view element, xmlBldr& builder);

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
  return ValueAt(SlotOf(record, field));
}

template <class R> void WriteField(const Step<R>& step, const R& record, xmlBldr& builder) {
  if (step.field->lines)
    return WriteLines(SlotOf(record, *step.field), step.lineBody, step.lineElement, builder);
  automation::Currency local;
  StoredValue scratch;
  const Slot slot = ComputesTotal(record, *step.field, local) ? Slot{step.field, ValueKind::Amount, &local}
                                                              : PassingSlotOf(record, *step.field, scratch);
  WriteAt(slot, step.presence, step.form, step.minVersion, builder);
}

template <class R> void ReadField(R& record, const Field<R>& field, const RowNode& element) {
  if (field.readBy) return field.readBy(record, element);
  ReadAt(SlotOf(record, field), element);
}

template <class R> void CopyField(R& record, const R& from, const Field<R>& field) {
  StoredValue scratch;
  CopyAt(SlotOf(record, field), PassingSlotOf(from, field, scratch));
  Changed(record, field);
}

}  // namespace detail

// ---- Writing ----

namespace detail {
// Whether the session's fwXML version lies in [from, below); a zero bound is none.
PELLAMOR_API bool InVersions(automation::Currency from, automation::Currency below);
PELLAMOR_API void OpenAggregate(std::string_view element, xmlBldr& builder);
PELLAMOR_API void CloseAggregate(std::string_view element, xmlBldr& builder);
}  // namespace detail

// Writes one body: each step in order, into the builder the record was given.
template <class R> void Write(std::span<const Step<R>> body, const R& record, xmlBldr& builder) {
  for (const Step<R>& step : body) {
    if (!detail::InVersions(step.minVersion, step.belowVersion)) continue;
    if (step.when && !step.when(record)) continue;
    if (!step.aggregate.empty()) {
      detail::OpenAggregate(step.aggregate, builder);
      Write(step.group, record, builder);
      detail::CloseAggregate(step.aggregate, builder);
    } else if (!step.group.empty())
      Write(step.group, record, builder);
    else if (step.hook)
      step.hook(record, builder);
    else
      detail::WriteField(step, record, builder);
  }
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
class PELLAMOR_API ReaderIndex {
public:
  // The first reader of an element decides; a field is listed once.
  void Add(std::string_view element, const FieldInfo* field, const void* reader);
  // An aggregate read by the parser of its children, whose fields and
  // elements count as the class's own.
  void AddAggregate(std::string_view element, const void* nested, const std::vector<const FieldInfo*>& fields,
                    const std::vector<std::string_view>& elements);
  // Reads each child element of element through its reader (apply), in one
  // pass; an element without one goes to ReportUnknownElement under group.
  using Apply = void (*)(void* record, const ReaderEntry& entry, const RowNode& child);
  void Read(void* record, const RowNode& element, std::string_view group, Apply apply) const;
  // The same walk for a check of the row before it is read: an element
  // without a reader is passed by, left to the read to report.
  void Check(void* reached, const RowNode& element, Apply apply) const;
  const std::vector<const FieldInfo*>& Fields() const noexcept { return fields_; }
  std::vector<std::string_view> Elements() const;
  // The element that reads the field itself, the first one added; empty for
  // a field that only an aggregate's children read.
  std::string_view ElementOf(const FieldInfo& field) const;

private:
  // group is null for a walk that reports no unknown element.
  void ReadChildren(void* record, const RowNode& element, const std::string_view* group, Apply apply) const;
  // The entry of a child element and where the next one is looked for
  // first; null for an element without a reader.
  const ReaderEntry* EntryOf(std::string_view element, size_t& next) const;

  // The readers in the order they were added, which is the order of the
  // saved form and so of the elements of a row: a walk finds most of them
  // at the entry after the previous one, without hashing the name.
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
      if (reader.hook && !reader.check) checks_ = false;
    }
    for (const FieldInfo* field : Fields()) {
      if (field->part) parts_.push_back(field);
      if (field->part && !field->part->checkRow) checks_ = false;
      if (field->lines) lines_.push_back(field);
      if (static_cast<const Field<R>*>(field)->readBy) checks_ = false;
    }
    for (const auto& children : nested_) checks_ = checks_ && children->Checks();
    checks_ = checks_ && lines_.empty();
  }
  Parser(std::span<const Reader<R>> readers, std::string_view group) : Parser({}, readers, group) {}

  // Fields whose elements are absent keep their values; nothing is reset.
  // Comments and processing instructions between the elements pass unseen.
  void Read(R& record, const RowNode& element) const { index_.Read(&record, element, group_, &Apply); }
  // Whether Check finds every error that Read raises: not when a hook without
  // a check of its own or a field's own reader reads an element, nor for a
  // part whose kind has no check of its rows, nor for lines, which only
  // their record reads.
  bool Checks() const noexcept { return checks_; }
  // Raises as Read would for a value of a field that cannot be converted,
  // storing nothing; `reached`, when given, is left at the element of the
  // walk checked last (an aggregate's for one of its children).
  void Check(const RowNode& element, RowNode* reached = nullptr) const { index_.Check(reached, element, &CheckOne); }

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
      if (step.field) index_.Add(step.field->element, step.field, nullptr);
    }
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
  // field's own reader (readBy) still runs when the record is made.
  static void ReadUnlessStored(R& record, const Field<R>& field, const RowNode& child) {
    if (!field.IsStored() || field.readBy) detail::ReadField(record, field, child);
  }

  // What Apply reads, converted without keeping: a part's aggregate and a
  // hook's element by their own checks, where they have one; what a field's
  // own reader or a hook without a check reads is checked by reading it.
  static void CheckOne(void* reached, const detail::ReaderEntry& entry, const RowNode& child) {
    if (reached) *static_cast<RowNode*>(reached) = child;
    const auto* reader = static_cast<const Reader<R>*>(entry.reader);
    const auto* field = static_cast<const Field<R>*>(entry.field);
    if (entry.nested)
      static_cast<const Parser*>(entry.nested)->Check(child);
    else if (reader && reader->hook) {
      if (reader->check) reader->check(child);
    } else if (field && field->part) {
      if (field->part->checkRow) field->part->checkRow(child);
    } else if (field && !field->readBy)
      detail::CheckAt(*field, field->Kind(), child);
  }

  detail::ReaderIndex index_;
  std::string_view group_;
  std::vector<std::unique_ptr<Parser>> nested_;
  std::vector<std::string_view> nestedElements_;  // the aggregate element of each nested parser
  std::vector<const FieldInfo*> parts_;
  std::vector<const FieldInfo*> lines_;
  bool checks_ = true;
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
}  // namespace detail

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
  T& held = *static_cast<T*>(detail::SlotOf(record, field).value);
  if constexpr (std::equality_comparable<T>) {
    if (field.setter.kind == SetterRule::Kind::GatedIfChanged && held == value) return;
  }
  detail::AdmitChange(record, field.setter);
  held = std::move(value);
  detail::Changed(record, field);
}

// The same for a late-bound value, converted to the field's type as a
// property assignment converts it.
template <class R> void AssignVariant(R& record, const Field<R>& field, const automation::Variant& value) {
  if (detail::AssignAt(detail::SlotOf(record, field), value, &record, &detail::AdmitInto<R>))
    detail::Changed(record, field);
}

// ---- Binding the tables to the record ----

namespace detail {

// Where a record holds the part of a part field.
template <class R> PartSlot& PartSlotOf(const R& record, const FieldInfo& field) {
  return const_cast<R&>(record).*std::get<PartSlot R::*>(static_cast<const Field<R>&>(field).value);
}

// Where a record holds the lines of a lines field.
template <class R> LineSet& LinesOf(R& record, const FieldInfo& field) {
  return record.*std::get<LineSet R::*>(static_cast<const Field<R>&>(field).value);
}

// Built on first use, named after the class whose unknown elements it reports.
template <class R, class T> const Parser<R>& ParserOf(std::string_view group) {
  static const Parser<R> parser(T::RetForm, T::AlsoReads, group);
  return parser;
}

template <class R> void AddWritten(std::vector<std::string_view>& written, std::span<const Step<R>> body) {
  for (const Step<R>& step : body) {
    AddWritten<R>(written, step.group);
    if (step.field) written.push_back(step.field->element);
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

// Reads one Ret element into the record.
template <class R, class T> void ReadRet(Record& record, const RowNode& element) {
  const Parser<R>& parser = ParserOf<R, T>(record.RecordWord());
  // A response's lines replace those the record held.
  for (const FieldInfo* field : parser.LineFields()) LinesOf(static_cast<R&>(record), *field).Clear();
  parser.Read(static_cast<R&>(record), element);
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

// What Record writes, reads, copies and checks for R, from R's table
// struct T: its Name field when it has one (a list's), its AddBody, ModBody
// and RetForm steps, its AlsoReads and its Checks.
template <class R, class T> constexpr RecordTables TablesOf() {
  return RecordTables{
      detail::NameRuleOf<T>(),
      [](const Record& record, xmlBldr& builder) { Write(T::AddBody, static_cast<const R&>(record), builder); },
      [](const Record& record, xmlBldr& builder) { Write(T::ModBody, static_cast<const R&>(record), builder); },
      [](const Record& record, xmlBldr& builder) { Write(T::RetForm, static_cast<const R&>(record), builder); },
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
      [](Record& record, ChecksRun run) {
        RunChecks(std::span<const Check<R>>(T::Checks), static_cast<R&>(record), run);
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
  };
}

namespace detail {

// Reads the element into the line with its table's reader; the line ends Clean.
template <class L, class T> void ReadLine(automation::Object& line, const RowNode& element) {
  L& held = static_cast<L&>(line);
  ParserOf<L, T>(held.Members()->ClassName()).Read(held, element);
  held.SetObjectState(foObjectStateClean);
}

}  // namespace detail

// The LineKind of line class L, from its table struct T: its AddBody, ModBody
// and RetForm, a reader derived from RetForm and AlsoReads, the copy of every
// field read, and its Checks, run on the line and entered under the
// record's label. L keeps its state (ObjectState, SetObjectState) and its
// Errors as a record does.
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
          void (*Validate)(P& part, const std::string& label, pmErrors& errors) = nullptr>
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
    kind.validate = [](automation::Object& part, const std::string& label, pmErrors& errors) {
      Validate(static_cast<P&>(part), label, errors);
    };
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

namespace detail {

template <const auto* F> using RecordOf = typename std::remove_cvref_t<decltype(*F)>::Record;

// The invokers of a class's field properties: one pair per class, the field
// being the member's data.
template <class R>
automation::Variant GetProperty(automation::Object& self, automation::Arguments& args, const void* field) {
  automation::detail::CheckArity(args, 0);
  return ValueOf(*static_cast<const Field<R>*>(field), automation::detail::Self<R>(self));
}

template <class R>
automation::Variant LetProperty(automation::Object& self, automation::Arguments& args, const void* field) {
  automation::detail::CheckArity(args, 1);
  if (args.empty()) throw automation::RuntimeError(automation::errors::WrongArgumentCount);
  AssignVariant(automation::detail::Self<R>(self), *static_cast<const Field<R>*>(field), args[0]);
  return {};
}

}  // namespace detail

// The member-table lines of a field's property: Get<&Table::Balance>() for
// a read-only one, Property<&Table::Phone>() for Let then Get, and
// PropertyGetFirst<&Table::Terms>() for Get then Let. Each line is data: the
// field and its class's invoker.
template <const auto* F> constexpr automation::Member Get() {
  return automation::Member{F->property, automation::MemberKind::Get, &detail::GetProperty<detail::RecordOf<F>>,
                            automation::DispidNone, F};
}
template <const auto* F> constexpr automation::Member Let() {
  static_assert(F->setter.kind != SetterRule::Kind::ReadOnly, "a read-only field has no public setter");
  return automation::Member{F->property, automation::MemberKind::Let, &detail::LetProperty<detail::RecordOf<F>>,
                            automation::DispidNone, F};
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
