// The reader of the custom-field values that a response carries for a
// record, a line or the company (DataExtRet elements), from a DOM element or
// a compact row's entry.
#pragma once

#include "platform/automation/Export.h"

namespace pellamor::automation {
class Object;
}
namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

class RowNode;

// Stores the values of one DataExtRet element in the owner's custom-field
// collections, reached by name: "CustomFields" for OwnerID "0", otherwise
// "ApplicationFields" ("CompanyApplicationFields" on the company). An owner
// without the collection that an OwnerID names fails as that call does.
PELLAMOR_API void ParseDataExtRet(automation::Object& Owner, const xmldom::Node& Node);
// The same, the values of owner "0" going into publicValues: for an owner
// that keeps them where no property reaches them, or holds them at hand. The
// item lines, which read compact rows too, hand over a row's entry.
PELLAMOR_API void ParseDataExtRet(automation::Object& Owner, const xmldom::Node& Node, automation::Object& publicValues);
// Both for the element of a compact row.
PELLAMOR_API void ParseDataExtRet(automation::Object& Owner, const RowNode& Node);
PELLAMOR_API void ParseDataExtRet(automation::Object& Owner, const RowNode& Node, automation::Object& publicValues);

}  // namespace pellamor
