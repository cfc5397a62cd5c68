// The type-library enumerations of the object library's records, lists and
// settings, with the positions of the enumeration tables that hold their rows.
//
// Clients know these names and values from the type library, so they keep
// their declared spellings, the odd ones included (foeSpecialAcountType,
// foObjectTypeItemFixedAssset). Each row of an enumeration table carries the
// value of one member here as its code. The report enumerations are in
// pellamor/core/ReportEnumTypes.h.
//
// The tables and the enumerations that fill them are written once, in
// EnumTables.def and EnumTypes.def, and expanded here into enumerators; only
// the enumerations that no table row stands for are written out below.
#pragma once

#include <cstdint>

namespace pellamor {

// The positions of the registered enumeration tables in Enumerations.
enum foEnumerationType : int32_t {
#define FO_ENUM_TABLE(member, position, key, rowsOf) member = position,
#define FO_ENUM_TABLE_WITHOUT_ROWS(member, position, key) member = position,
#include "pellamor/core/EnumTables.def"
};

#define FO_ENUM(type) enum type : int32_t {
#define FO_ENUM_ROW(member, code, description, xmlTag) member = code,
#define FO_ENUM_CODE(member, code) member = code,
#define FO_ENUM_END() };
#include "pellamor/core/EnumTypes.def"

// Tax forms of a company; the "TaxForm" table has no rows.
enum fwEnumTaxForm : int32_t {
  fwTaxForm_1120 = 1,
  fwTaxForm_1120S = 2,
  fwTaxForm_1065 = 3,
  fwTaxForm_990 = 4,
  fwTaxForm_990PF = 5,
  fwTaxForm_990T = 6,
  fwTaxForm_1040 = 7,
  fwOther_None = 8,
};

// How the company file is opened; the "FileOpenMode" table has no rows.
enum fwEnumFileOpenMode : int32_t {
  fwOpenModeSingleUser = 0,
  fwOpenModeMultiUser = 1,
  fwOpenModeDontCare = 2,
};

// What a line reports to its transaction through their event sink. No
// table holds these codes.
enum foEnumEventTypes : int32_t {
  foEventAmountChange = 1,
  foEventItemTaxCodeQuery = 2,
  foEventWarning = 3,
  foEventNoQuantity = 4,
};

// The kinds of event notification the product delivers. No table holds
// these codes.
enum fwEventTypes : int32_t {
  fwEventData = 1,
  fwEventUI = 2,
  fwEventUIExtension = 3,
};

// What happened to a list record or a transaction in a data event; the two
// name their values alike, so each keeps its members in a scope of its own.
enum class fwListEventOperations : int32_t { fwEventAdd = 1, fwEventModify = 2, fwEventDelete = 3, fwEventMerge = 4 };
enum class fwTxnEventOperations : int32_t { fwEventAdd = 1, fwEventModify = 2, fwEventDelete = 3 };

}  // namespace pellamor
