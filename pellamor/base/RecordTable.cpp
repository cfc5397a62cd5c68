// The conversions between a field's value and its fwXML text, the same for
// every record class.
#include "pellamor/base/RecordTable.h"

#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "platform/automation/VbConvert.h"

namespace pellamor::record::detail {

using automation::Variant;

bool SessionIsUSEdition() { return !Session().nonUSEdition; }

// ---- Reading ----

void ReadInto(std::string& value, std::string&& text, const FieldInfo&) { value = std::move(text); }

void ReadInto(bool& value, std::string&& text, const FieldInfo&) { value = automation::TextToBool(text); }

void ReadInto(automation::Currency& value, std::string&& text, const FieldInfo& field) {
  value = field.reading == Reading::Strictly ? Variant(std::move(text)).ToCurrency()
                                             : ModConvertDtypes::StrToCurrency(text);
}

void ReadInto(automation::Date& value, std::string&& text, const FieldInfo&) {
  value = ModConvertDtypes::XMLToDate(text);
}

void ReadInto(int16_t& value, std::string&& text, const FieldInfo&) { value = Variant(std::move(text)).ToInteger(); }

void ReadInto(int32_t& value, std::string&& text, const FieldInfo& field) {
  if (field.table == foEnumerationType{})
    value = Variant(std::move(text)).ToLong();
  else if (field.reading == Reading::RowKey)
    value = EnumTable(field.table).Item(Variant(std::move(text)))->Code();
  else
    value = EnumFromKey(text, field.table);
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

void WriteReference(pmListObjectRef& ref, const FieldInfo& field, Form form, automation::Currency minVersion,
                    xmlBldr& builder) {
  const std::string tag(field.element);
  switch (form) {
    case Form::RefByName:
    case Form::RefByNameAlways:
      WriteRefXML(ref, builder, tag, form == Form::RefByNameAlways, minVersion);
      return;
    default:
      if (!SessionReaches(minVersion)) return;
      std::string ownTag = tag;
      ref.ToXML(builder, ownTag);
      return;
  }
}

}  // namespace pellamor::record::detail
