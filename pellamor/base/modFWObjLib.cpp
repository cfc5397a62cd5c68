/*
 * Translates enumeration codes to and from their keys, tags and descriptions, and holds the shared
 * helpers for errors, entity decoding, version gates, pending keys and custom field values.
 * Code-to-text look-ups go through RowOf to the thread's enumeration tables, and most of the
 * conversions run inside Converting, which replaces the lookup's error with one fixed failure. The
 * version checks compare against the session's state, and GateChange also moves an object's state.
 * Parsing custom fields works late-bound on the owner, through Invoke and PutProperty.
 */
#include "pellamor/base/modFWObjLib.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "pellamor/base/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::ComError;
using automation::Currency;

namespace {

constexpr std::string_view kPellamor = "Pellamor";
// The number of every case that a record or collection does not handle.
constexpr int32_t kLibraryErrorNumber = errors::Number(0x800403EB);

bool IsCode(int32_t code) {
  return code >= std::numeric_limits<int16_t>::min() && code <= std::numeric_limits<int16_t>::max();
}

// The row with this code; the lookup's own error for a table or code it lacks.
const pmEnumValue& RowOf(int32_t code, foEnumerationType table) {
  // The tables take 16-bit codes, so the range is checked before the cast below: without it 65537
  // would wrap to 1 and quietly find another row.
  if (!IsCode(code)) RaiseLibError("TypeCodes", errors::UnknownCode);
  return *ThreadEnumerations().Item(table)->ItemByCode(static_cast<int16_t>(code));
}

// Runs a lookup, turning whatever it raises into `failure`.
template <class Lookup> auto Converting(const LibraryError& failure, Lookup&& lookup) {
  // Only a ComError is replaced, and its own number and text are lost; an exception of another
  // type passes through unchanged.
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

// ---- Enumeration codes and their texts ----

std::string EnumToXMLTag(int32_t Code, foEnumerationType Table) {
  return Converting(errors::InvalidEnumValue, [&] { return FwXMLName(RowOf(Code, Table)); });
}

std::string EnumToDescription(int32_t Code, foEnumerationType Table) {
  return Converting(errors::InvalidEnumValue, [&] { return RowOf(Code, Table).Description(); });
}

int32_t EnumFromKey(const std::string& Key, foEnumerationType Table) {
  return Converting(errors::InvalidEnumString, [&] {
    return static_cast<int32_t>(ThreadEnumerations().Item(Table)->Item(automation::Variant(Key))->Code());
  });
}

int32_t EnumFromXMLTag(const std::string& Tag, foEnumerationType Table) {
  return Converting(errors::InvalidEnumString, [&] {
    const automation::Ref<PMEnum> rows = ThreadEnumerations().Item(Table);
    for (int32_t at = 1; at <= rows->Count(); ++at)
      if (FwXMLName(*rows->Item(automation::Variant(at))) == Tag) return at;
    // A tag that no row carries ends in the same failure as a lookup that raised, so callers see
    // one error for both.
    throw errors::InvalidEnumString.Error(kPellamor);
  });
}

// Not wrapped in Converting, so the error raised by RowOf or the tables reaches the caller as it
// is.
std::string EnumKey(int32_t code, foEnumerationType table) { return RowOf(code, table).CollectionKey(); }

std::string MessageStem(foEnumListObjectType type) { return EnumKey(type, foeObjectType); }

// ---- Errors ----

void RaiseLibError(std::string_view Context, std::string_view Description) {
  throw ComError(kLibraryErrorNumber, "Pellamor: " + std::string(Context), std::string(Description));
}

// Only the message is taken over: the number raised is kLibraryErrorNumber, whichever error is
// passed.
void RaiseLibError(std::string_view Context, const LibraryError& error) { RaiseLibError(Context, error.message); }

// ---- Entities ----

std::string XMLUnescape(std::string_view Text) {
  static constexpr std::array<std::pair<std::string_view, char>, 6> kEntities{{
      {"&amp;", '&'},
      {"&lt;", '<'},
      {"&gt;", '>'},
      {"&quot;", '"'},
      {"&apos;", '\''},
      {"&#64;", '@'},
  }};
  std::string decoded;
  decoded.reserve(Text.size());
  for (size_t at = 0; at < Text.size();) {
    const std::string_view rest = Text.substr(at);
    // Decoding is a single pass over the input, and what it produces is not read again: "&amp;lt;"
    // gives "&lt;", not "<". An ampersand that starts none of the six entities is copied as an
    // ordinary character, so "&#65;" stays as written.
    const auto* entity = rest.starts_with('&')
                             ? std::find_if(kEntities.begin(), kEntities.end(),
                                            [&](const auto& e) { return rest.starts_with(e.first); })
                             : kEntities.end();
    if (entity == kEntities.end()) {
      decoded += Text[at++];
    } else {
      decoded += entity->second;
      at += entity->first.size();
    }
  }
  return decoded;
}

// ---- Version gates ----

void RequireVersion(Currency MinVersion) {
  if (!SessionReaches(MinVersion)) throw errors::FeatureNotSupported.Error(kPellamor);
}

void GateChange(Currency MinVersion, foEnumObjectState& ObjectState, const LibraryError& refusal,
                std::string_view source) {
  // Below MinVersion a loaded object refuses the change with the caller's error, while one in
  // another state returns quietly with its state untouched. Once the version is reached, Clean
  // becomes Dirty and other states stay as they are.
  const bool loaded = ObjectState == foObjectStateClean || ObjectState == foObjectStateDirty;
  if (!SessionReaches(MinVersion)) {
    if (loaded) throw refusal.Error(source);
    return;
  }
  if (ObjectState == foObjectStateClean) ObjectState = foObjectStateDirty;
}

void MarkDirtyForVersion(Currency MinVersion, foEnumObjectState& ObjectState) {
  GateChange(MinVersion, ObjectState, errors::FeatureNotSupported, kPellamor);
}

void CheckSensitiveDataAccess() {
  // Below version 2 the access flag is not consulted, and the call passes.
  if (SessionReaches(FwXML(2)) && !Session().personalDataAccess) throw errors::AccessDenied.Error();
}

// ---- Keys ----

std::string NewPendingKey() {
  // The counter belongs to the thread, so keys are unique within one thread only: each thread
  // starts at "Pending1".
  thread_local int32_t lastKey = 0;
  // Tested before the increment, since overflowing a signed integer is undefined; the last key
  // given is "Pending2147483647".
  if (lastKey == std::numeric_limits<int32_t>::max()) throw automation::RuntimeError(automation::errors::Overflow);
  return "Pending" + std::to_string(++lastKey);
}

// ---- Custom fields ----

namespace {

// The value collection that an OwnerID names on its owner.
automation::Ref<automation::Object> CustomFieldValuesOf(automation::Object& owner, const std::string& ownerId) {
  automation::Arguments none;
  if (ownerId == "0") return automation::Invoke(owner, "CustomFields", none).ToObject();
  // Members() is tested first because it can be null; such an owner is treated like one that is
  // not a Company.
  const bool company = owner.Members() && owner.Members()->ClassName() == "Company";
  return automation::Invoke(owner, company ? "CompanyApplicationFields" : "ApplicationFields", none).ToObject();
}

// One value as it was read from the product: current, original and Clean.
void StoreReadValue(const automation::Ref<automation::Object>& values, const std::string& name,
                    const std::string& text) {
  const automation::Ref<automation::Object> entry = automation::Invoke(values, "Item", {name}).ToObject();
  automation::PutProperty(*entry, "ValueAsString", text);
  automation::PutProperty(*entry, "OriginalValueAsString", text);
  // The state is put last, so the entry ends Clean whatever putting the two values did to it.
  automation::PutProperty(*entry, "ObjectState", static_cast<int32_t>(foObjectStateClean));
}

}  // namespace

// The children come in fwXML's order (OwnerID, DataExtName, DataExtType,
// DataExtValue): each value goes under the name and into the collection read
// before it.
void ParseDataExtRet(automation::Object& Owner, const xmldom::Node& Node) {
  // Both carry over from child to child. The collection is null until an OwnerID has been read, so
  // the order of the children matters.
  automation::Ref<automation::Object> values;
  std::string name;
  for (xmldom::Node child = Node.FirstChild(); child; child = child.NextSibling()) {
    const std::string field = child.BaseName();
    if (field == "OwnerID")
      values = CustomFieldValuesOf(Owner, child.Text());
    else if (field == "DataExtName")
      name = child.Text();
    else if (field == "DataExtValue")
      StoreReadValue(values, name, child.Text());
    else if (field != "DataExtType")
      ReportUnknownField("DataExtRet", "Unknown Field: " + field);
  }
}

}  // namespace pellamor
