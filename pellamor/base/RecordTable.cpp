// The conversions between a field's value and its fwXML text, and the reading,
// writing, copying and assigning of a field's value, the same for every
// record class.
#include "pellamor/base/RecordTable.h"

#include <string>
#include <vector>

#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/SessionState.h"
#include "platform/automation/VbConvert.h"

namespace pellamor::record {
namespace {

thread_local int readersOfOutsideInput = 0;

}  // namespace

ReadingOutsideInput::ReadingOutsideInput() noexcept { ++readersOfOutsideInput; }
ReadingOutsideInput::~ReadingOutsideInput() { --readersOfOutsideInput; }
bool ReadingOutsideInput::Now() noexcept { return readersOfOutsideInput > 0; }

}  // namespace pellamor::record

namespace pellamor::record::detail {

using automation::Variant;

bool SessionIsUSEdition() { return !Session().nonUSEdition; }

automation::Currency SessionVersion() { return Session().fwXMLVersionNumber; }

void OpenAggregate(std::string_view element, xmlBldr& builder) { builder.OpenTableAggregate(element); }

void CloseAggregate(std::string_view element, xmlBldr& builder) { builder.EndAggregate(element); }

// ---- Reading ----

void ReadInto(std::string& value, std::string&& text, const FieldInfo&) { value = std::move(text); }

void ReadInto(bool& value, std::string_view text, const FieldInfo&) { value = automation::TextToBool(text); }

// Each conversion reads the text where it stands, as the conversion of a
// text Variant (CCur, CInt, CLng) or the named one reads it.
void ReadInto(automation::Currency& value, std::string_view text, const FieldInfo& field) {
  value = field.reading == Reading::Strictly ? automation::Currency::Parse(text)
                                             : ModConvertDtypes::AmountOfText(text);
  if (ReadingOutsideInput::Now() && NaturalForm<automation::Currency>(field) == Form::Amount &&
      value.Ticks() % (automation::Currency::Scale / 100) != 0)
    throw automation::RuntimeError(automation::errors::InvalidProcedureCall, "Pellamor",
                                   std::string(field.element) + " holds " + value.ToString() +
                                       ": an amount holds at most two decimals");
}

void ReadInto(automation::Date& value, std::string_view text, const FieldInfo&) {
  value = ModConvertDtypes::XMLToDate(text);
}

void ReadInto(int16_t& value, std::string_view text, const FieldInfo&) {
  value = automation::CInt(automation::TextToDouble(text));
}

// The code of the row with this key. A key that no row has raises as the
// field's lookup does: read by its row key, the table's own error, as its
// Item does; otherwise EnumFromKey's.
int32_t CodeOfKey(std::string_view key, const FieldInfo& field) {
  const PMEnum& rows = EnumTable(field.table);
  if (const pmEnumValue* row = rows.Find(key)) return row->Code();
  return field.reading == Reading::RowKey ? rows.Item(Variant(std::string(key)))->Code()
                                          : EnumFromKey(key, field.table);
}

void ReadInto(int32_t& value, std::string_view text, const FieldInfo& field) {
  value = field.table == foEnumerationType{} ? automation::CLng(automation::TextToDouble(text))
                                             : CodeOfKey(text, field);
}

void ReadInto(automation::Variant& value, std::string&& text, const FieldInfo&) { value = Variant(std::move(text)); }

// ---- Writing ----

std::string TextOf(const Variant& value, const FieldInfo& field, Form form) {
  namespace convert = ModConvertDtypes;
  switch (form) {
    case Form::Natural:
    case Form::Text:
      return value.ToString();
    case Form::Flag:
      return convert::BoolToXML(value.ToBool());
    case Form::FlagWord:
      return value.ToBool() ? "true" : "false";
    case Form::Amount:
      return convert::AmountToXML(value.ToCurrency());
    case Form::Quantity:
      return convert::QuantityToXML(value.ToCurrency());
    case Form::Price:
      return convert::PriceToXML(value.ToCurrency());
    case Form::Date:
      return convert::DateToXML(value.ToDate());
    case Form::DateTime:
      return convert::DateTimeToXML(value.ToDate());
    case Form::Number:
      return std::to_string(value.ToLong());
    case Form::EnumKey:
      return EnumKey(value.ToLong(), field.table);
    case Form::EnumXMLTag:
      return EnumToXMLTag(value.ToLong(), field.table);
    case Form::EnumDescription:
      return EnumToDescription(value.ToLong(), field.table);
    case Form::RefByName:
    case Form::RefByNameAlways:
    case Form::RefOwn:
    case Form::RefWhole:
      break;
  }
  return value.ToString();
}

std::string TextOf(const std::string& value, const FieldInfo& field, Form form) {
  if (form == Form::Natural || form == Form::Text) return value;
  return TextOf(Variant(value), field, form);
}

std::string TextOf(bool value, const FieldInfo& field, Form form) {
  if (form == Form::Flag) return ModConvertDtypes::BoolToXML(value);
  if (form == Form::FlagWord) return value ? "true" : "false";
  return TextOf(Variant(value), field, form);
}

std::string TextOf(automation::Currency value, const FieldInfo& field, Form form) {
  if (form == Form::Amount) return ModConvertDtypes::AmountToXML(value);
  if (form == Form::Quantity) return ModConvertDtypes::QuantityToXML(value);
  if (form == Form::Price) return ModConvertDtypes::PriceToXML(value);
  return TextOf(Variant(value), field, form);
}

std::string TextOf(automation::Date value, const FieldInfo& field, Form form) {
  if (form == Form::Date) return ModConvertDtypes::DateToXML(value);
  if (form == Form::DateTime) return ModConvertDtypes::DateTimeToXML(value);
  return TextOf(Variant(value), field, form);
}

std::string TextOf(int16_t value, const FieldInfo& field, Form form) {
  if (form == Form::Number) return std::to_string(value);
  return TextOf(Variant(value), field, form);
}

std::string TextOf(int32_t value, const FieldInfo& field, Form form) {
  switch (form) {
    case Form::Number:
      return std::to_string(value);
    case Form::EnumKey:
      return EnumKey(value, field.table);
    case Form::EnumXMLTag:
      return EnumToXMLTag(value, field.table);
    case Form::EnumDescription:
      return EnumToDescription(value, field.table);
    default:
      return TextOf(Variant(value), field, form);
  }
}

void WriteReference(pmListObjectRef& ref, const FieldInfo& field, Form form, xmlBldr& builder) {
  const std::string tag(field.element);
  switch (form) {
    case Form::RefByName:
    case Form::RefByNameAlways:
      WriteRefXML(ref, builder, tag, form == Form::RefByNameAlways, automation::Currency());
      return;
    case Form::RefWhole:
      WriteWholeRefXML(ref, builder, tag, automation::Currency());
      return;
    default:
      std::string ownTag = tag;
      ref.ToXML(builder, ownTag);
      return;
  }
}

// ---- A field's value where a record holds it ----

pmListObjectRef& RefIn(automation::Ref<pmListObjectRef>& held, const FieldInfo& field) {
  if (!held) {
    held = NewListObjectRef(field.list);
    held->SetIsParentRef(field.parentRef);
  }
  return *held;
}

namespace {

PartSlot& PartIn(const Slot& slot) { return *static_cast<PartSlot*>(slot.value); }
LineSet& LinesIn(const Slot& slot) { return *static_cast<LineSet*>(slot.value); }

// Whether the part holds a value: it is made to tell, from an aggregate that waits.
bool PartHoldsValue(const PartSlot& slot, const PartKind& kind) {
  const automation::Object* made = slot.IfMade(kind);
  return made && !kind.isEmpty(*made);
}

bool PartWritten(const PartSlot& slot, const PartKind& kind, Presence presence) {
  switch (presence) {
    case Presence::Always:
      return true;
    case Presence::UnlessEmpty:
      return PartHoldsValue(slot, kind);
    case Presence::UnlessClean:
      return slot.State(kind) != foObjectStateClean;
    case Presence::UnlessCleanOrEmpty:
      return PartHoldsValue(slot, kind) && slot.State(kind) != foObjectStateClean;
  }
  return true;
}

// Writes the children of an empty part of the kind. What they are depends on
// the kind and on the session's edition and fwXML version alone, so they are
// written from a part made for it once per thread, kind, edition and
// version, and their text reused after that.
void WriteEmptyPart(const PartKind& kind, xmlBldr& builder) {
  struct EmptyForm {
    const PartKind* kind;
    bool nonUSEdition;
    bool australianEdition;
    automation::Currency version;
    std::string children;
  };
  thread_local std::vector<EmptyForm> forms;
  const SessionState& session = Session();
  for (const EmptyForm& form : forms)
    if (form.kind == &kind && form.nonUSEdition == session.nonUSEdition &&
        form.australianEdition == session.australianEdition && form.version == session.fwXMLVersionNumber)
      return builder.AppendWritten(form.children);
  const size_t start = builder.WrittenLength();
  kind.write(*kind.make(), builder);
  forms.push_back({&kind, session.nonUSEdition, session.australianEdition, session.fwXMLVersionNumber,
                   std::string(builder.WrittenSince(start))});
}

// Calls visit with the slot's value as its own type; a reference as the
// reference it holds, made on first use.
template <class Visit> decltype(auto) WithValue(const Slot& slot, Visit&& visit) {
  switch (slot.kind) {
    case ValueKind::Text:
      return visit(*static_cast<std::string*>(slot.value));
    case ValueKind::Flag:
      return visit(*static_cast<bool*>(slot.value));
    case ValueKind::Amount:
      return visit(*static_cast<automation::Currency*>(slot.value));
    case ValueKind::Date:
      return visit(*static_cast<automation::Date*>(slot.value));
    case ValueKind::Short:
      return visit(*static_cast<int16_t*>(slot.value));
    case ValueKind::Long:
      return visit(*static_cast<int32_t*>(slot.value));
    case ValueKind::Variant:
      return visit(*static_cast<Variant*>(slot.value));
    case ValueKind::Reference:
    case ValueKind::Part:  // the callers take parts and lines aside first
    case ValueKind::Lines:
      break;
  }
  return visit(RefIn(*static_cast<automation::Ref<pmListObjectRef>*>(slot.value), *slot.field));
}

template <class T> constexpr bool kIsReference = std::is_same_v<T, pmListObjectRef>;

}  // namespace

// The part's aggregate; a part never made is written as the empty one, and
// one that waits in its record's row from the row where its kind can.
void WritePart(const PartSlot& slot, const FieldInfo& field, Presence presence, xmlBldr& builder) {
  const PartKind& kind = *field.part;
  if (!PartWritten(slot, kind, presence)) return;
  OpenAggregate(field.element, builder);
  const RowNode waiting = kind.writeWaiting ? slot.Waiting() : RowNode();
  if (waiting)
    kind.writeWaiting(waiting, builder);
  else if (const automation::Object* made = slot.IfMade(kind))
    kind.write(*made, builder);
  else
    WriteEmptyPart(kind, builder);
  CloseAggregate(field.element, builder);
}

Variant ValueAt(const Slot& slot) {
  if (slot.kind == ValueKind::Part) return Variant(automation::Ref<automation::Object>(&PartIn(slot).Made(*slot.field->part)));
  if (slot.kind == ValueKind::Lines) return Variant(static_cast<int32_t>(LinesIn(slot).Count()));
  return WithValue(slot, [](auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (kIsReference<T>)
      return Variant(value.FullName());
    else
      return Variant(value);
  });
}

void WriteAt(const Slot& slot, Presence presence, Form stepForm, xmlBldr& builder) {
  const FieldInfo& field = *slot.field;
  if (slot.kind == ValueKind::Part) return WritePart(PartIn(slot), field, presence, builder);
  // A reference never made names nothing, which only a step that writes its
  // full name always writes: the others need not make it to write nothing.
  if (slot.kind == ValueKind::Reference && !*static_cast<automation::Ref<pmListObjectRef>*>(slot.value) &&
      stepForm != Form::RefByNameAlways)
    return;
  WithValue(slot, [&](auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (kIsReference<T>) {
      WriteReference(value, field, stepForm, builder);
    } else {
      if (presence == Presence::UnlessEmpty && IsEmptyValue(value)) return;
      const Form form = stepForm != Form::Natural ? stepForm : NaturalForm<T>(field);
      if constexpr (std::is_same_v<T, std::string>) {
        if (form == Form::Text) return builder.WriteElement(field.element, value, automation::Currency());
      }
      builder.WriteElement(field.element, TextOf(value, field, form), automation::Currency());
    }
  });
}

namespace {
// A line of the kind that `kind` points to, read at the end of the lines.
void ReadLineOfKind(void* kind, LineSet& lines, const RowNode& element) {
  const LineKind& read = *static_cast<const LineKind*>(kind);
  read.read(lines.Append(read), element);
}
}  // namespace

// A part or a line, read by its class's reader.
void ReadAggregateAt(const Slot& slot, const RowNode& element) {
  const FieldInfo& field = *slot.field;
  if (slot.kind == ValueKind::Part) return field.part->read(PartIn(slot).Made(*field.part), element);
  LinesIn(slot).ReadOrWait(element, {&ReadLineOfKind, const_cast<LineKind*>(field.lines)});
}

void ReadAt(const Slot& slot, const RowNode& element) {
  const FieldInfo& field = *slot.field;
  if (slot.kind == ValueKind::Part || slot.kind == ValueKind::Lines) return ReadAggregateAt(slot, element);
  WithValue(slot, [&](auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (kIsReference<T>) {
      value.FromDom(element);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, Variant>) {
      std::string text = element.Text();
      if (field.reading == Reading::UnlessEmpty && text.empty()) return;
      ReadInto(value, std::move(text), field);
    } else {
      std::string scratch;
      const std::string_view text = element.TextIn(scratch);
      if (field.reading == Reading::UnlessEmpty && text.empty()) return;
      ReadInto(value, text, field);
    }
  });
}

namespace {

// The text converted into a T as ReadAt converts it, raising as it raises; a
// value whose conversion is costly is kept in the element's row set.
template <class T>
void CheckConversion(const FieldInfo& field, ValueKind kind, std::string_view text, const RowNode& element) {
  T value{};
  ReadInto(value, text, field);
  if (KeepsConverted(field, kind)) element.KeepConverted(BitsOf(StoredValue(value)));
}

// A flag as the product writes it, a digit or a word, which converts without
// fail: most flags pass by this look alone, without the general reader of
// words and numbers.
bool IsWrittenFlag(std::string_view text) {
  return text == "1" || text == "0" || text == "true" || text == "false";
}

}  // namespace

void CheckAt(const FieldInfo& field, ValueKind kind, const RowNode& element) {
  if (!ConversionCanFail(kind) || element.IsNull()) return;
  std::string scratch;
  const std::string_view text = element.TextIn(scratch);
  if (field.reading == Reading::UnlessEmpty && text.empty()) return;
  switch (kind) {
    case ValueKind::Flag:
      if (IsWrittenFlag(text)) return;
      return CheckConversion<bool>(field, kind, text, element);
    case ValueKind::Amount:
      return CheckConversion<automation::Currency>(field, kind, text, element);
    case ValueKind::Date:
      return CheckConversion<automation::Date>(field, kind, text, element);
    case ValueKind::Short:
      return CheckConversion<int16_t>(field, kind, text, element);
    case ValueKind::Long:
      return CheckConversion<int32_t>(field, kind, text, element);
    default:
      return;  // a part's or lines' own check reads them
  }
}

void CopyAt(const Slot& to, const Slot& from) {
  // Both slots are the same field's, in two records of one class.
  if (to.kind == ValueKind::Part) {
    const PartKind& kind = *to.field->part;
    return kind.copy(PartIn(to).Made(kind), PartIn(from).Made(kind));
  }
  if (to.kind == ValueKind::Lines) {
    const LineKind& kind = *to.field->lines;
    LineSet& lines = LinesIn(to);
    const LineSet& source = LinesIn(from);
    lines.Clear();
    for (size_t at = 0; at < source.Count(); ++at) kind.copy(lines.Append(kind), source.At(at));
    return;
  }
  WithValue(to, [&](auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (kIsReference<T>)
      value.SetFullName(RefIn(*static_cast<automation::Ref<pmListObjectRef>*>(from.value), *from.field).FullName());
    else
      value = *static_cast<const T*>(from.value);
  });
}

bool AssignAt(const Slot& slot, const Variant& value, void* record, Admitter admit) {
  const FieldInfo& field = *slot.field;
  if (slot.kind == ValueKind::Part || slot.kind == ValueKind::Lines) return false;  // they have no public setter
  if (slot.kind == ValueKind::Reference) {
    const std::string name = automation::FromVariant<std::string>(value);
    admit(record, field.setter);
    pmListObjectRef& ref = RefIn(*static_cast<automation::Ref<pmListObjectRef>*>(slot.value), field);
    if (field.renameDropsListID)
      ref.Rename(name);
    else
      ref.SetFullName(name);
    return true;
  }
  return WithValue(slot, [&](auto& held) {
    using T = std::remove_cvref_t<decltype(held)>;
    if constexpr (!kIsReference<T>) {
      T converted = automation::FromVariant<T>(value);
      if constexpr (std::equality_comparable<T>) {
        if (field.setter.kind == SetterRule::Kind::GatedIfChanged && held == converted) return false;
      }
      RefuseUnkeptValue(field, converted);
      admit(record, field.setter);
      held = std::move(converted);
    }
    return true;
  });
}

const pmErrors* CheckPart(const PartSlot& slot, const FieldInfo& field) {
  automation::Object* made = slot.IfMade(*field.part);
  return made && field.part->validate ? field.part->validate(*made) : nullptr;
}

void CheckLines(const LineSet& lines, const FieldInfo& field, std::string_view label, pmErrors& errors) {
  for (size_t at = 0; at < lines.Count(); ++at) field.lines->validate(lines.At(at), std::string(label), errors);
}

void WriteLines(const Slot& slot, LineBody body, std::string_view element, LineFilter only, xmlBldr& builder) {
  record::WriteLines(LinesIn(slot), *slot.field->lines, body, element.empty() ? slot.field->element : element,
                     builder, only);
}

void EnterUnder(const std::string& label, const pmErrors& found, pmErrors& into) {
  for (const automation::Ref<pmError>& error : found) {
    into.Add(error->Number(), error->Field(), label + " " + error->Description());
  }
}

// ---- Readers ----

void ReaderIndex::Add(std::string_view element, const FieldInfo* field, const void* reader) {
  const bool reads = byElement_.emplace(element, entries_.size()).second;
  if (reads) entries_.emplace_back(element, ReaderEntry{field, reader});
  if (!field) return;
  if (std::find(fields_.begin(), fields_.end(), field) == fields_.end()) fields_.push_back(field);
  if (reads && ElementOf(*field).empty()) elementOf_.emplace_back(field, element);
}

std::string_view ReaderIndex::ElementOf(const FieldInfo& field) const {
  const auto found = std::find_if(elementOf_.begin(), elementOf_.end(),
                                  [&field](const auto& pair) { return pair.first == &field; });
  return found != elementOf_.end() ? found->second : std::string_view();
}

std::optional<size_t> ReaderIndex::PositionOf(std::string_view element) const {
  const auto found = byElement_.find(element);
  if (found == byElement_.end()) return std::nullopt;
  return found->second;
}

void ReaderIndex::AddAggregate(std::string_view element, const void* nested,
                               const std::vector<const FieldInfo*>& fields,
                               const std::vector<std::string_view>& elements) {
  if (byElement_.emplace(element, entries_.size()).second)
    entries_.emplace_back(element, ReaderEntry{nullptr, nullptr, nested});
  for (const FieldInfo* field : fields)
    if (std::find(fields_.begin(), fields_.end(), field) == fields_.end()) fields_.push_back(field);
  nestedElements_.insert(nestedElements_.end(), elements.begin(), elements.end());
}

std::vector<std::string_view> ReaderIndex::Elements() const {
  std::vector<std::string_view> elements(nestedElements_);
  for (const auto& [element, entry] : entries_) elements.push_back(element);
  return elements;
}

}  // namespace pellamor::record::detail
