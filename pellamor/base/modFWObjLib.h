// The small routines that every record and collection of the library calls:
// enumeration codes to and from their fwXML texts, the library's generic
// error, the hook for response elements nobody reads, entity decoding, the
// fwXML version gates of setters and features, the check on personal data,
// the temporary keys of new records and the reader of a custom-field element.
//
// They keep no state except the thread's pending-key counter; everything else
// they read is this thread's session state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pellamor/base/EnumTypes.h"
#include "pellamor/core/SessionState.h"
#include "platform/automation/Currency.h"

namespace automation {
class Object;
}
namespace xmldom {
class Node;
}

namespace pellamor {

struct LibraryError;

// ---- Enumeration codes and their texts ----
//
// Each looks the table up in this thread's Enumerations; any failure on the
// way (an unknown table, code or key) becomes the error named below, with
// source "Pellamor".

// The row's XMLTag, or its CollectionKey where the tag is empty.
// 0x800403EF "An invalid enumeration value was supplied."
std::string EnumToXMLTag(int32_t Code, foEnumerationType Table);
// The row's Description. 0x800403EF.
std::string EnumToDescription(int32_t Code, foEnumerationType Table);
// The code of the row that the key finds (blanks removed, case ignored).
// 0x800403F0 "An invalid enumeration string was supplied."
int32_t EnumFromKey(const std::string& Key, foEnumerationType Table);
// The position of the first row whose XMLTag (or CollectionKey, where the
// tag is empty) is exactly Tag. 0x800403F0.
int32_t EnumFromXMLTag(const std::string& Tag, foEnumerationType Table);

// The CollectionKey of the row with this code, raising the table lookup's
// own "Unknown Code" when there is none: the writers that name a row by its
// key report a bad code that way.
std::string EnumKey(int32_t code, foEnumerationType table);
// The stem of a record type's fwXML message names ("Customer" for 14):
// CustomerAddRq, CustomerQueryRs, CustomerRet, ...
std::string MessageStem(foEnumListObjectType type);

// ---- Errors and hooks ----

// Raises 0x800403EB from "Pellamor: " followed by Context.
[[noreturn]] void RaiseLibError(std::string_view Context, std::string_view Description);
[[noreturn]] void RaiseLibError(std::string_view Context, const LibraryError& error);

// Where the response readers hand every element they do not know. Unknown
// elements are skipped on purpose: the product adds elements in later
// versions, and a reader must not fail on them.
inline void ReportUnknownField(std::string_view /*Group*/, std::string_view /*Message*/) {}

// Decodes the six entities that the builder writes ("&amp;", "&lt;", "&gt;",
// "&quot;", "&apos;", "&#64;") in one pass, left to right; every other
// character, a malformed entity included, is copied as it stands.
std::string XMLUnescape(std::string_view Text);

// ---- Version gates ----

// 0x800403ED "The version of Fenwold you are running does not support this
// feature." while the session's fwXML version is below MinVersion.
void RequireVersion(automation::Currency MinVersion);

// The gate of a record's setter, before the value changes. At or above
// MinVersion a Clean record becomes Dirty; below it a Clean or Dirty record
// is refused with `refusal` (raised from `source`) and keeps its state. A New
// record, and a state that is none of the three, always passes unchanged.
void GateChange(automation::Currency MinVersion, foEnumObjectState& ObjectState, const LibraryError& refusal,
                std::string_view source);
// The gate with the feature error (0x800403ED, "Pellamor") as refusal.
void MarkDirtyForVersion(automation::Currency MinVersion, foEnumObjectState& ObjectState);

// 0x800403EE from fwXML 2.0 on while the company has not allowed access to
// personal data.
void CheckSensitiveDataAccess();

// ---- Keys ----

// "Pending1", "Pending2", ...: the key of a new record until its first
// commit. One counter per thread; overflow (error 6) after 2147483647 keys.
std::string NewPendingKey();

// ---- Custom fields of a response ----

// Stores the values of one DataExtRet element in the owner's custom-field
// collections, reached by name: "CustomFields" for OwnerID "0", otherwise
// "ApplicationFields" ("CompanyApplicationFields" on the company). An owner
// without the collection that an OwnerID names fails as that call does.
void ParseDataExtRet(automation::Object& Owner, const xmldom::Node& Node);

}  // namespace pellamor
