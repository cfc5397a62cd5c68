// The reader of the custom-field values that a response carries for a
// record, a line or the company (DataExtRet elements), from a DOM element or
// a compact row's entry.
#pragma once

#include <functional>
#include <string>

#include "platform/automation/Object.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

class RowNode;

// Stores the values of one DataExtRet element in the owner's custom-field
// collections, reached by name: "CustomFields" for OwnerID "0", otherwise
// "ApplicationFields" ("CompanyApplicationFields" on the company). An owner
// without the collection that an OwnerID names fails as that call does.
void ParseDataExtRet(automation::Object& Owner, const xmldom::Node& Node);
// The same, the values of owner "0" going into publicValues: for an owner
// that keeps them where no property reaches them, or holds them at hand. The
// item lines, which read compact rows too, hand over a row's entry.
void ParseDataExtRet(automation::Object& Owner, const xmldom::Node& Node, automation::Object& publicValues);
// Both for the element of a compact row.
void ParseDataExtRet(automation::Object& Owner, const RowNode& Node);
void ParseDataExtRet(automation::Object& Owner, const RowNode& Node, automation::Object& publicValues);

// An empty collection like the one that an OwnerID names on the owner, made
// for one check and kept by nobody.
using ScratchValues = std::function<automation::Ref<automation::Object>(const std::string& ownerId)>;
// Raises what ParseDataExtRet of the element raises, and leaves the owner as
// it was: the values are read as ParseDataExtRet reads them, each into the
// collection that scratchValuesOf makes for its OwnerID instead of the
// owner's (a field that the company does not define, a text that the
// field's type cannot read, a value before any OwnerID).
void CheckDataExtRet(const RowNode& Node, const ScratchValues& scratchValuesOf);

}  // namespace pellamor
