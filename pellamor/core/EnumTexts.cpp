/*
 * Translates between a row's code, its key, its fwXML name and its description, using the calling
 * thread's tables. RowOf finds a row by code and FwXMLName decides the name a row is written
 * under. Lookups run inside Converting leave as one fixed error, while EnumKey lets the table's
 * own error through. EnumCodeOfName and TxnTypeCodeOf read response texts, so an unmatched name is
 * a result there and not an error.
 */
#include "pellamor/core/EnumTexts.h"

#include <limits>
#include <string_view>

#include "pellamor/core/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ResponseReading.h"
#include "platform/automation/ComError.h"

namespace pellamor {

using automation::ComError;

namespace {

constexpr std::string_view kPellamor = "Pellamor";

// ItemByCode takes 16 bits, so without this test 65537 would be cast to 1 and find another row.
bool IsCode(int32_t code) {
  return code >= std::numeric_limits<int16_t>::min() && code <= std::numeric_limits<int16_t>::max();
}

// The row with this code; the lookup's own error for a table or code it lacks.
const pmEnumValue& RowOf(int32_t code, foEnumerationType table) {
  if (!IsCode(code)) RaiseLibError("TypeCodes", errors::UnknownCode);
  return *ThreadEnumerations().Item(table)->ItemByCode(static_cast<int16_t>(code));
}

// Runs a lookup, turning whatever it raises into `failure`.
template <class Lookup> auto Converting(const LibraryError& failure, Lookup&& lookup) {
  // Just ComError is converted, its number and source being dropped; other exceptions pass
  // through.
  try {
    return lookup();
  } catch (const ComError&) {
    throw failure.Error(kPellamor);
  }
}

// A row's name in fwXML: its XMLTag where it has one.
std::string FwXMLName(const pmEnumValue& row) {
  return row.XMLTag().empty() ? row.CollectionKey() : row.XMLTag();
}

}  // namespace

std::string EnumToXMLTag(int32_t Code, foEnumerationType Table) {
  return Converting(errors::InvalidEnumValue, [&] { return FwXMLName(RowOf(Code, Table)); });
}

std::string EnumToDescription(int32_t Code, foEnumerationType Table) {
  return Converting(errors::InvalidEnumValue, [&] { return RowOf(Code, Table).Description(); });
}

int32_t EnumFromKey(std::string_view Key, foEnumerationType Table) {
  return Converting(errors::InvalidEnumString, [&] {
    const pmEnumValue* row = EnumTable(Table).Find(Key);
    // Converting catches this throw too and raises the same error again.
    if (!row) throw errors::InvalidEnumString.Error(kPellamor);
    return static_cast<int32_t>(row->Code());
  });
}

int32_t EnumFromXMLTag(const std::string& Tag, foEnumerationType Table) {
  return Converting(errors::InvalidEnumString, [&] {
    const automation::Ref<PMEnum> rows = ThreadEnumerations().Item(Table);
    // Items count from 1 and the result is that position, not Code(): a match on the third row
    // gives 3 whatever its code.
    for (int32_t at = 1; at <= rows->Count(); ++at)
      if (FwXMLName(*rows->Item(automation::Variant(at))) == Tag) return at;
    throw errors::InvalidEnumString.Error(kPellamor);
  });
}

std::optional<int32_t> EnumCodeOfName(const std::string& Name, foEnumerationType Table) {
  // The key is tried first. A bad table also fails here, but the Item call below raises for it
  // again, and that error does leave this function.
  try {
    return EnumFromKey(Name, Table);
  } catch (const ComError&) {
  }
  const automation::Ref<PMEnum> rows = ThreadEnumerations().Item(Table);
  for (const automation::Ref<pmEnumValue>& row : *rows) {
    if (FwXMLName(*row) == Name) return row->Code();
  }
  return std::nullopt;
}

int32_t TxnTypeCodeOf(const std::string& text, foEnumerationType table, std::string_view group) {
  if (text.empty()) return 0;
  if (const std::optional<int32_t> code = EnumCodeOfName(text, table)) return *code;
  ReportUnknownElement(group, "TxnType");
  return 0;
}

std::string EnumKey(int32_t code, foEnumerationType table) { return RowOf(code, table).CollectionKey(); }

std::string MessageStem(foEnumListObjectType type) { return EnumKey(type, foeObjectType); }

}  // namespace pellamor
