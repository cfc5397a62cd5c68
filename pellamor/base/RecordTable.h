// Record bodies as tables: how a record class describes its fields once and
// lets one writer, one reader and one set of property members serve it.
//
// A record class (pellamor/base/ListRecord.h) declares, in a table struct of
// its .cpp file that is a friend of the class:
//
//   Fields   one per value: the public property name, the fwXML element, the
//            member that holds the value, the setter rule (SetterRule: the
//            minimum fwXML version from which a loaded record may change it),
//            and, for a code, its enumeration table.
//   Steps    one ordered list per request body (add, modify, saved Ret
//            form), each step naming a field and how it is written: always
//            (an empty value too) or unless empty, from which fwXML version,
//            in which text form, and on which condition.
//   Readers  the elements of the Ret element: each reads into a field, hands
//            the element to a hook, or skips it without a word. Any element
//            that no reader names goes to ReportUnknownField.
//   Checks   the validation, in the order the record reports its failures.
//
//   struct ShipMethodTable : record::Table<ShipMethod> {
//     static constexpr Field Name =
//         Field::Property("Name", &ShipMethod::name_, SetterRule::Gated(FwXML(1)));
//     static constexpr Field IsActive =
//         Field::Property("IsActive", &ShipMethod::isActive_, SetterRule::Gated(FwXML(3)));
//     static constexpr Step AddBody[] = {UnlessEmpty(Name), Always(IsActive)};
//     static constexpr Step ModBody[] = {Always(Name), Always(IsActive).From(FwXML(3))};
//     static constexpr Step RetForm[] = {Always(Name), Always(IsActive)};
//     static constexpr Reader RetReaders[] = {Reads(Name), Reads(IsActive), Skips("CurrencyRef")};
//     static constexpr Check Checks[] = {Check::Name(Name, 31, errors::NameTooLong)};
//   };
//
// The record hands record::TablesOf<ShipMethod, ShipMethodTable>() to
// ListRecord, which writes the three bodies and runs the checks from them. It
// reads its Ret element through a record::Parser built once from its
// readers, stores a public setter's value with record::Assign (which applies
// the field's setter rule to the state first), and lists its late-bound
// properties as record::Get<&ShipMethodTable::Name>() and
// record::Let<&ShipMethodTable::IsActive>() in its member table, in slot
// order, so that every property is named once. A complete small record and
// its collection stand in tests/pellamor/base/ExampleList.cpp.
//
// Values and their texts:
//   std::string            as it is
//   bool                   TextToBool; written "1"/"0" (or "true"/"false")
//   Currency               StrToCurrency (or strictly, as CCur); AmountToXML
//                          (or QuantityToXML)
//   Date                   XMLToDate; DateToXML (or DateTimeToXML)
//   int16_t                CInt; decimal
//   int32_t                a code of the field's table by its key
//                          (EnumFromKey), written as the row's key, XML tag or
//                          description; without a table, CLng and decimal
//   Variant                as text; written unless Empty or an object
// What a table cannot say (an address aggregate, a list reference, a value
// written only on some condition of the record) is a hook: a step or reader
// that calls a function of the record. List references join as a kind of
// their own once pmListObjectRef exists; until then they are hooks.
#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "pellamor/base/ListRecord.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"
#include "platform/xml/Dom.h"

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
  Date,             // DateToXML
  DateTime,         // DateTimeToXML
  Number,           // decimal
  EnumKey,          // the row's CollectionKey; "Unknown Code" for a code without a row
  EnumXMLTag,       // EnumToXMLTag
  EnumDescription,  // EnumToDescription
};

// How an element's text is read into its field.
enum class Reading : uint8_t {
  Converted,    // the conversion of the field's type
  UnlessEmpty,  // the same, but an empty text leaves the field as it is
  Strictly,     // amounts as CCur reads them: an empty text is a type mismatch
};

// Whether a step writes an empty value (empty text, False, 0, the zero date,
// code 0, an Empty or object Variant).
enum class Presence : uint8_t { Always, UnlessEmpty };

// What a field says besides where its value lives.
struct FieldInfo {
  std::string_view property;  // the public property; empty for a value without one
  std::string_view element;   // the fwXML element
  SetterRule setter;
  foEnumerationType table{};  // the table of a code's rows
  Form form = Form::Natural;
  Reading reading = Reading::Converted;
};

template <class R>
using Storage = std::variant<std::string R::*, bool R::*, automation::Currency R::*, automation::Date R::*,
                             int16_t R::*, int32_t R::*, automation::Variant R::*>;

template <class R> struct Field : FieldInfo {
  using Record = R;
  Storage<R> value{};

  // A value with a public property of the same name as its element.
  static constexpr Field Property(std::string_view name, Storage<R> value,
                                  SetterRule setter = SetterRule::ReadOnly()) {
    return Field{FieldInfo{name, name, setter}, value};
  }
  // A value kept for fwXML alone, without a public property.
  static constexpr Field Value(std::string_view element, Storage<R> value) {
    return Field{FieldInfo{{}, element, SetterRule::ReadOnly()}, value};
  }

  constexpr Field Element(std::string_view tag) const { return With(&FieldInfo::element, tag); }
  // A code of `rows`: read by its key, written by its key unless a step says otherwise.
  constexpr Field Codes(foEnumerationType rows) const { return With(&FieldInfo::table, rows); }
  constexpr Field WrittenAs(Form written) const { return With(&FieldInfo::form, written); }
  constexpr Field Read(Reading read) const { return With(&FieldInfo::reading, read); }

private:
  template <class T, class V> constexpr Field With(T FieldInfo::*part, V newValue) const {
    Field copy = *this;
    copy.*part = newValue;
    return copy;
  }
};

template <class R> struct Step {
  const Field<R>* field = nullptr;
  Presence presence = Presence::Always;
  automation::Currency minVersion{};
  Form form = Form::Natural;
  bool (*when)(const R&) = nullptr;
  void (*hook)(const R&, xmlBldr&) = nullptr;

  // Left out while the session's fwXML version is below `version`.
  constexpr Step From(automation::Currency version) const {
    Step copy = *this;
    copy.minVersion = version;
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

template <class R> struct Reader {
  std::string_view element;
  const Field<R>* field = nullptr;
  void (*hook)(R&, const xmldom::Node&) = nullptr;
};

namespace detail {
bool SessionIsUSEdition();
}

// One line of a record's validation, entered under its label when it fails:
// the name (required, and no longer than its limit), the length of a text
// field (in characters), or a rule of the record's own, which enters its
// failures itself.
template <class R> struct Check {
  enum class Kind : uint8_t { Name, Length, Rule };
  Kind kind;
  std::string_view label;
  const Field<R>* field;
  size_t longest;
  const LibraryError* tooLong;
  void (*rule)(R&);

  static constexpr Check Name(const Field<R>& field, size_t longest, const LibraryError& tooLong) {
    return Check{Kind::Name, "Name", &field, longest, &tooLong, nullptr};
  }
  static constexpr Check Length(std::string_view label, const Field<R>& field, size_t longest,
                                const LibraryError& tooLong) {
    return Check{Kind::Length, label, &field, longest, &tooLong, nullptr};
  }
  static constexpr Check Rule(void (*rule)(R&)) { return Check{Kind::Rule, {}, nullptr, 0, nullptr, rule}; }
};

// Every check in order, one entry in the record's Errors per failure.
template <class R> void RunChecks(std::span<const Check<R>> checks, R& record) {
  for (const Check<R>& check : checks) {
    if (check.kind == Check<R>::Kind::Rule) {
      check.rule(record);
      continue;
    }
    const std::string& text = record.*std::get<std::string R::*>(check.field->value);
    const std::string label(check.label);
    if (check.kind == Check<R>::Kind::Name && text.empty())
      record.Errors()->Add(errors::NameCannotBeNull, label);
    else if (automation::CharCount(text) > check.longest)
      record.Errors()->Add(*check.tooLong, label);
  }
}

// The vocabulary of a record's table struct, which derives from it.
template <class R> struct Table {
  using Field = record::Field<R>;
  using Step = record::Step<R>;
  using Reader = record::Reader<R>;
  using Check = record::Check<R>;

  static constexpr Step Always(const Field& field) { return Step{&field}; }
  static constexpr Step UnlessEmpty(const Field& field) { return Step{&field, Presence::UnlessEmpty}; }
  // A step that the record writes itself.
  static constexpr Step Write(void (*hook)(const R&, xmlBldr&)) {
    Step step;
    step.hook = hook;
    return step;
  }
  static constexpr Reader Reads(const Field& field) { return Reader{field.element, &field, nullptr}; }
  // An element that the record reads itself.
  static constexpr Reader Reads(std::string_view element, void (*hook)(R&, const xmldom::Node&)) {
    return Reader{element, nullptr, hook};
  }
  // An element that is known and not read: no report.
  static constexpr Reader Skips(std::string_view element) { return Reader{element, nullptr, nullptr}; }
  // The condition of the elements that only the US edition takes.
  static bool InUSEdition(const R&) { return detail::SessionIsUSEdition(); }
};

// ---- The conversions, shared by every record class ----

namespace detail {

void ReadInto(std::string& value, std::string&& text, const FieldInfo& field);
void ReadInto(bool& value, std::string&& text, const FieldInfo& field);
void ReadInto(automation::Currency& value, std::string&& text, const FieldInfo& field);
void ReadInto(automation::Date& value, std::string&& text, const FieldInfo& field);
void ReadInto(int16_t& value, std::string&& text, const FieldInfo& field);
void ReadInto(int32_t& value, std::string&& text, const FieldInfo& field);
void ReadInto(automation::Variant& value, std::string&& text, const FieldInfo& field);

// The text of a value in a form other than Natural.
std::string TextOf(const automation::Variant& value, const FieldInfo& field, Form form);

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

template <class M> struct MemberValueOf;
template <class T, class C> struct MemberValueOf<T C::*> {
  using type = T;
};

template <class R> automation::Variant ValueOf(const Field<R>& field, const R& record) {
  return std::visit([&](auto member) { return automation::Variant(record.*member); }, field.value);
}

template <class R> void WriteField(const Step<R>& step, const R& record, xmlBldr& builder) {
  const Field<R>& field = *step.field;
  std::visit(
      [&](auto member) {
        using T = typename MemberValueOf<decltype(member)>::type;
        const T& value = record.*member;
        if (step.presence == Presence::UnlessEmpty && IsEmptyValue(value)) return;
        const Form form = step.form != Form::Natural ? step.form : NaturalForm<T>(field);
        builder.CreateElement(std::string(field.element), TextOf(automation::Variant(value), field, form),
                              step.minVersion);
      },
      field.value);
}

template <class R> void ReadField(R& record, const Field<R>& field, std::string&& text) {
  if (field.reading == Reading::UnlessEmpty && text.empty()) return;
  std::visit([&](auto member) { ReadInto(record.*member, std::move(text), field); }, field.value);
}

}  // namespace detail

// ---- Writing ----

// Writes one body: each step in order, into the builder the record was given.
template <class R> void Write(std::span<const Step<R>> body, const R& record, xmlBldr& builder) {
  for (const Step<R>& step : body) {
    if (step.when && !step.when(record)) continue;
    if (step.hook)
      step.hook(record, builder);
    else
      detail::WriteField(step, record, builder);
  }
}

template <class R, size_t N> void Write(const Step<R> (&body)[N], const R& record, xmlBldr& builder) {
  Write(std::span<const Step<R>>(body), record, builder);
}

// ---- Reading ----

// A record class's readers, found by element name (exact, case counts). Built
// once per class, it reads one Ret element in a single pass over its
// children, so a response of many records reads in time linear in its size.
template <class R> class Parser {
public:
  Parser(std::span<const Reader<R>> readers, std::string_view group) : group_(group) {
    byElement_.reserve(readers.size());
    for (const Reader<R>& reader : readers) byElement_.emplace(reader.element, &reader);  // the first one decides
  }

  // Fields whose elements are absent keep their values; nothing is reset.
  void Read(R& record, const xmldom::Node& element) const {
    for (xmldom::Node child = element.FirstChild(); child; child = child.NextSibling()) {
      const std::string name = child.BaseName();
      const auto found = byElement_.find(name);
      if (found == byElement_.end()) {
        ReportUnknownField(group_, "Unknown Field: " + name);
        continue;
      }
      const Reader<R>& reader = *found->second;
      if (reader.hook)
        reader.hook(record, child);
      else if (reader.field)
        detail::ReadField(record, *reader.field, child.Text());
    }
  }

private:
  std::unordered_map<std::string_view, const Reader<R>*> byElement_;
  std::string_view group_;
};

// ---- Setting ----

// A public setter's store: the field's setter rule first (which may refuse
// and leave value and state as they were), then the value. A field whose rule
// stores only changes does nothing at all for an equal value.
template <class R, class T> void Assign(R& record, const Field<R>& field, T value) {
  T R::*member = std::get<T R::*>(field.value);
  if constexpr (std::equality_comparable<T>) {
    if (field.setter.kind == SetterRule::Kind::GatedIfChanged && record.*member == value) return;
  }
  record.Admit(field.setter);
  record.*member = std::move(value);
}

// The same for a late-bound value, converted to the field's type as a
// property assignment converts it.
template <class R> void AssignVariant(R& record, const Field<R>& field, const automation::Variant& value) {
  std::visit(
      [&](auto member) {
        using T = typename detail::MemberValueOf<decltype(member)>::type;
        Assign(record, field, automation::FromVariant<T>(value));
      },
      field.value);
}

// ---- Binding the tables to the record ----

// What ListRecord writes and checks for R, from R's table struct T: its Name
// field, its AddBody, ModBody and RetForm steps and its Checks.
template <class R, class T> constexpr RecordTables TablesOf() {
  return RecordTables{
      T::Name.setter,
      [](const ListRecord& record, xmlBldr& builder) { Write(T::AddBody, static_cast<const R&>(record), builder); },
      [](const ListRecord& record, xmlBldr& builder) { Write(T::ModBody, static_cast<const R&>(record), builder); },
      [](const ListRecord& record, xmlBldr& builder) { Write(T::RetForm, static_cast<const R&>(record), builder); },
      [](ListRecord& record) { RunChecks(std::span<const Check<R>>(T::Checks), static_cast<R&>(record)); },
  };
}

// ---- Late-bound properties ----

namespace detail {

template <const auto* F> using RecordOf = typename std::remove_cvref_t<decltype(*F)>::Record;

template <const auto* F> automation::Variant GetProperty(automation::Object& self, automation::Arguments& args) {
  automation::detail::CheckArity(args, 0);
  return ValueOf(*F, automation::detail::Self<RecordOf<F>>(self));
}

template <const auto* F> automation::Variant LetProperty(automation::Object& self, automation::Arguments& args) {
  automation::detail::CheckArity(args, 1);
  if (args.empty()) throw automation::RuntimeError(automation::errors::WrongArgumentCount);
  AssignVariant(automation::detail::Self<RecordOf<F>>(self), *F, args[0]);
  return {};
}

}  // namespace detail

// The member-table lines of a field's property: Get<&Table::Phone>().
template <const auto* F> constexpr automation::Member Get() {
  return automation::Member{F->property, automation::MemberKind::Get, &detail::GetProperty<F>};
}
template <const auto* F> constexpr automation::Member Let() {
  static_assert(F->setter.kind != SetterRule::Kind::ReadOnly, "a read-only field has no public setter");
  return automation::Member{F->property, automation::MemberKind::Let, &detail::LetProperty<F>};
}

}  // namespace pellamor::record
