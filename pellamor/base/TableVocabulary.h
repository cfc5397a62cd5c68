// The language a record table is written in: the fields of a record class,
// the steps of its request bodies, the readers of its elements and its
// checks, and the struct (record::Table) a table derives from to name them.
// A table author includes pellamor/base/RecordTable.h, which brings this
// and the entry points that bind a table to its record; the engine that
// writes, reads, copies and checks a record by its tables is
// pellamor/base/TableEngine.h.
//
// A record class (pellamor/base/Record.h) declares, in a table struct of
// its .cpp file that is a friend of the class:
//
//   Fields     one per value: the public property name (from the class's key,
//              pellamor/base/PropertyKey.h), the fwXML element, where the
//              value lives (a member, the record's value store, or a place of
//              the record's own), the setter rule (SetterRule: from which
//              fwXML version a loaded record may change it, or only while
//              New), and, for a code, its enumeration table. Besides plain
//              values (Field::Property, or Field::Value without a property):
//              - a reference (Field::Reference): a pmListObjectRef that the
//                engine makes on first use, whose property gets and sets its
//                full name;
//              - a part (Field::Part): an object of a part kind (an address,
//                say), written and read as one aggregate element by the
//                part's own steps and readers;
//              - lines (Field::Lines): the lines of a line kind, an element
//                each, held in a LineSet member or in an object the record
//                keeps (a collection its clients hold);
//              - a total (Field::Total): a read-only amount that the answer
//                gives while the record is Clean, and that the record
//                computes (from its lines, say) while it is not.
//   Steps      one ordered list per request body (AddBody, ModBody, and the
//              saved Ret form RetForm), each step naming a field and how it
//              is written: always (an empty value too) or unless empty, from
//              which fwXML version and until which (.From, .Until), in which
//              text form (.As), and only when a condition of the record holds
//              (.When); a reference by name, by name always, by its own
//              writer or whole; a part unless Clean (or empty); lines in a
//              body of their own (Lines, with .OnlyLines to filter them).
//              Steps(group) writes a group of steps that several bodies or
//              classes share; Aggregate(element, children) wraps its children
//              in one element, and its reader is derived from them.
//   AlsoReads  the reader is derived from RetForm: every field it writes is
//              read back from its element. AlsoReads names what is read
//              besides: fields that the saved form leaves out, elements that
//              a hook reads, and elements skipped without a word. Any element
//              that neither names goes to ReportUnknownField.
//   Checks     the validation, in the order the record reports its failures:
//              a required text, a text's length, a part's or the lines'
//              own checks under a label, a rule of the record's own, or a
//              group of these.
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
// What a table cannot say (an element whose form rests on several values, or
// whose text the record reads in a way of its own) is a hook: a step that
// writes (Write), a reader (Reads(element, hook)) or a field's reader
// (.ReadBy) that calls a function of the record.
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
  RefWhole,         // <tag><ListID/><FullName/></tag>, each it has, as an answer carries it; nothing when it has neither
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
struct FieldInfo {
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

// A value that the record holds in a place of its own. Where that place is
// a value of the field's kind (Record's own values in their block), `at`
// finds it, and it is read and changed there. Where none is (texts packed
// into one buffer), `give` copies the value out and `take` stores one back:
// it is read in a copy, and changed in a copy that is taken back. A text
// that `view` shows where it stands is written from there, without a copy.
template <class R> struct Accessed {
  ValueKind kind;
  void (*give)(const R& record, StoredValue& into) = nullptr;
  void (*take)(R& record, StoredValue&& value) = nullptr;
  void* (*at)(R& record) = nullptr;
  std::string_view (*view)(const R& record) = nullptr;
};

// Where a field's value lives: a member of the record (of ValueKind's type,
// in ValueKind's order), the record's value store, or a place of the
// record's own that it gives and takes the value from.
template <class R>
using Storage = std::variant<std::string R::*, bool R::*, automation::Currency R::*, automation::Date R::*,
                             int16_t R::*, int32_t R::*, automation::Variant R::*, RefMember<R>, PartSlot R::*,
                             LineSet R::*, Stored, Accessed<R>>;

template <class R> struct Field : FieldInfo {
  using Record = R;
  Storage<R> value{};
  // Reads the field's element in place of the conversion of its type.
  void (*readBy)(R& record, const RowNode& element) = nullptr;
  // Raises what readBy raises for the element of a row, storing nothing, so
  // that the check of a row covers the field; null for a field that only
  // reading checks (lines are checked by their kind's check, where it has one).
  void (*checkBy)(const RowNode& element) = nullptr;
  // A total's local computation: what it gives while the record is not
  // Clean, where no response has given the total yet.
  automation::Currency (*computedBy)(const R& record) = nullptr;
  // Where lines live that the record holds inside an object of its own (a
  // collection its clients keep), in place of a LineSet member.
  LineSet& (*linesHeldBy)(R& record) = nullptr;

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
  // The same field, the element its own reader reads checked by `check`.
  constexpr Field CheckedBy(void (*check)(const RowNode& element)) const {
    Field copy = *this;
    copy.checkBy = check;
    return copy;
  }
  // Lines of class `kind`, one `element` each (in the saved form; a step may
  // name another), without a property.
  static constexpr Field Lines(std::string_view element, LineSet R::*member, const LineKind& kind) {
    Field field{FieldInfo{{}, element, SetterRule::ReadOnly()}, member};
    field.lines = &kind;
    return field;
  }
  // Lines of class `kind` that `heldBy` finds in the record. Lines whose kind
  // chooses each line's element (LineKind::elementOf) leave `element` empty:
  // the field is then read by the readers that name it.
  static constexpr Field Lines(std::string_view element, LineSet& (*heldBy)(R&), const LineKind& kind) {
    Field field = Lines(element, static_cast<LineSet R::*>(nullptr), kind);
    field.linesHeldBy = heldBy;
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
    if (const Accessed<R>* accessed = std::get_if<Accessed<R>>(&value)) return accessed->kind;
    return static_cast<ValueKind>(value.index());
  }
  constexpr bool IsReference() const { return Kind() == ValueKind::Reference; }
  constexpr bool IsStored() const { return std::holds_alternative<Stored>(value); }
  constexpr const Accessed<R>* IfAccessed() const { return std::get_if<Accessed<R>>(&value); }

private:
  template <class T, class V> constexpr Field With(T FieldInfo::*part, V newValue) const {
    Field copy = *this;
    copy.*part = newValue;
    return copy;
  }
};

template <class R> struct Reader {
  std::string_view element;
  const Field<R>* field = nullptr;
  void (*hook)(R&, const RowNode&) = nullptr;
  // Raises what the hook raises for the element of a row, storing nothing,
  // so that the check of a row covers the hook; null for a hook that only
  // reading checks.
  void (*check)(const RowNode& element) = nullptr;
  // The same for an element that may stand more than once in its parent,
  // whose hook raises what its reading after the ones before it raises (a
  // key that one of them took): the check is given the parent too.
  void (*checkAmongSiblings)(const RowNode& element, const RowNode& parent) = nullptr;

  // The same reader, its hook's element checked by `checkedBy`.
  constexpr Reader CheckedBy(void (*checkedBy)(const RowNode& element)) const {
    Reader reader = *this;
    reader.check = checkedBy;
    return reader;
  }
  constexpr Reader CheckedBy(void (*checkedBy)(const RowNode& element, const RowNode& parent)) const {
    Reader reader = *this;
    reader.checkAmongSiblings = checkedBy;
    return reader;
  }
  // Whether the check of a row covers what the hook raises.
  constexpr bool Checked() const { return check || checkAmongSiblings; }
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
  LineFilter lineFilter = nullptr;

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
  // Of a step of lines: only the lines that `filter` admits.
  constexpr Step OnlyLines(LineFilter filter) const {
    Step copy = *this;
    copy.lineFilter = filter;
    return copy;
  }
};

namespace detail {
bool SessionIsUSEdition();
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
  // A rule of what a reference field names (a parent found in the list),
  // run only when the reference names something: one that names nothing
  // passes without a look at the list.
  static constexpr Check ReferenceRule(const Field<R>& field, void (*rule)(R&)) {
    return Check{Kind::Rule, {}, &field, 0, nullptr, rule};
  }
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

  // Where one of Record's own values lives in a class of this table: the
  // record's OwnValues, or the store. The ListID stays a member in every
  // class: clients and keys hold on to the reference ListID() gives.
  template <auto own> static constexpr Storage<R> Identity() {
    using T = std::remove_cvref_t<decltype(std::declval<Record::OwnValues&>().*own)>;
    if constexpr (home == ValueHome::Store)
      return kStored<T>;
    else
      return Accessed<R>{KindOf<T>(), nullptr, nullptr, &OwnAt<own>};
  }
  // Where the record's Name lives, for the table's Name row.
  static constexpr Storage<R> OwnName = Identity<&Record::OwnValues::name>();

  // The rows that every list record holds (Record), named once: a table
  // whose steps name one reads, writes and copies it. Clients read them
  // through Record's own member lines (record::members), so the rows
  // carry no property of the class.
  static constexpr Field ListID =
      Field::Value("ListID", &Record::listID_).Copied(kIdentityCopy<R> != IdentityCopy::KeepsStamps);
  static constexpr Field TimeCreated = Field::Value("TimeCreated", Identity<&Record::OwnValues::timeCreated>())
                                           .Copied(kIdentityCopy<R> != IdentityCopy::KeepsStamps);
  static constexpr Field TimeModified = Field::Value("TimeModified", Identity<&Record::OwnValues::timeModified>())
                                            .Copied(kIdentityCopy<R> != IdentityCopy::KeepsStamps);
  static constexpr Field EditSequence = Field::Value("EditSequence", Identity<&Record::OwnValues::editSequence>())
                                            .Copied(kIdentityCopy<R> != IdentityCopy::KeepsStamps);
  static constexpr Field Sublevel = Field::Value("Sublevel", Identity<&Record::OwnValues::sublevel>());
  static constexpr Field UserData = Field::Value("UserData", Identity<&Record::OwnValues::userData>())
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
  // A reference by its ListID and its full name, each it has, as the
  // product's answer carries it: the saved form's, which loses neither.
  static constexpr Step Whole(const Field& field) { return Always(field).As(Form::RefWhole); }
  // A step that the record writes itself.
  static constexpr Step Write(void (*hook)(const R&, xmlBldr&)) {
    Step step;
    step.hook = hook;
    return step;
  }
  // The body of a request the product does not take for the type (a modify
  // of a record it keeps as added): writes nothing and raises `refusal` from
  // the record's word.
  template <const LibraryError* Refusal> static constexpr Step Refuses() { return Write(&RaiseRefusal<Refusal>); }
  template <const LibraryError* Refusal> static void RaiseRefusal(const R& record, xmlBldr&) {
    RaiseLibError(record.RecordWord(), *Refusal);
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

private:
  // Where one of Record's OwnValues stands, for an Accessed field.
  template <auto own> static void* OwnAt(R& record) { return &(static_cast<Record&>(record).own_->*own); }
};

}  // namespace pellamor::record
