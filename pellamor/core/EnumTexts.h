// Enumeration codes to and from their fwXML texts, descriptions and keys.
//
// Each looks the table up in this thread's Enumerations; any failure on the
// way (an unknown table, code or key) becomes the error named below, with
// source "Pellamor".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pellamor/core/EnumTypes.h"

namespace pellamor {

// The row's XMLTag, or its CollectionKey where the tag is empty.
// 0x800403EF "An invalid enumeration value was supplied."
std::string EnumToXMLTag(int32_t Code, foEnumerationType Table);
// The row's Description. 0x800403EF.
std::string EnumToDescription(int32_t Code, foEnumerationType Table);
// The code of the row that the key finds (blanks removed, case ignored).
// 0x800403F0 "An invalid enumeration string was supplied."
int32_t EnumFromKey(std::string_view Key, foEnumerationType Table);
// The position of the first row whose XMLTag (or CollectionKey, where the
// tag is empty) is exactly Tag. 0x800403F0.
int32_t EnumFromXMLTag(const std::string& Tag, foEnumerationType Table);

// The code of the row that a response's text names: by the row's key (as
// EnumFromKey finds it) or by the fwXML name the library writes for it (as
// EnumToXMLTag gives it); nothing when it names no row.
std::optional<int32_t> EnumCodeOfName(const std::string& Name, foEnumerationType Table);
// The code of a transaction type a response names, as EnumCodeOfName finds
// it. An empty text is no type (0); a type this library does not know (a
// later product's) is reported as an unknown TxnType element of `group` and
// read as no type too, so that the record is kept with everything else it
// says.
int32_t TxnTypeCodeOf(const std::string& text, foEnumerationType table, std::string_view group);

// The CollectionKey of the row with this code, raising the table lookup's
// own "Unknown Code" when there is none: the writers that name a row by its
// key report a bad code that way.
std::string EnumKey(int32_t code, foEnumerationType table);
// The stem of a record type's fwXML message names ("Customer" for 14):
// CustomerAddRq, CustomerQueryRs, CustomerRet, ...
std::string MessageStem(foEnumListObjectType type);

}  // namespace pellamor
