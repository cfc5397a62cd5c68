// The shared routines around list references: finding the record a
// reference names, checking it, writing a reference into a request by full
// name, and linking the records of a hierarchical list to their parents.
//
// Every lookup goes through the session company's Lists: the list type names
// the master collection, which answers from the records it holds or asks
// the product. Nothing here caches a record; only pmListObjectRef.Object does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/RowNode.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {

class pmList;
class pmListObject;
class pmListObjectRef;
class pmListObjectRefs;
class xmlBldr;

// The company's master collection of a list type. Without a session
// company: 0x800403E8; a code the ListType table lacks: "Unknown Code"; a
// list type without a collection in Lists: the collection's missing-key error.
PELLAMOR_API automation::Ref<pmList> ListOfType(foEnumListType ListType);

// The record a reference names: the one its collection holds under the full
// name, else the product's record with its list identifier, else the
// product's record with its full name (whose list identifier the reference
// then takes). Nothing when there is none.
PELLAMOR_API automation::Ref<pmListObject> ResolveListObjectRef(pmListObjectRef& ref);
PELLAMOR_API bool IsRefValid(pmListObjectRef& ref);
// True without a lookup for a reference that names nothing.
PELLAMOR_API bool IsRefEmptyOrValid(pmListObjectRef& ref);

// The record of that full name: held by the list type's collection, or
// fetched from the product; Nothing when there is none.
PELLAMOR_API automation::Ref<pmListObject> FindListObjectByName(const std::string& FullName, foEnumListType ListType);
// The record's parent; Nothing at the top. A parent that cannot be found is
// Nothing too, and adds 0x800403F2 "Invalid parent specified" on "Parent"
// to the record's Errors.
PELLAMOR_API automation::Ref<pmListObject> ResolveParent(pmListObject& record, foEnumListType ListType);

// Writes <tag><FullName>..</FullName></tag> when the reference has a full
// name (or ForceFullName, even an empty one), else the same with its list
// identifier, else nothing; nothing at all below MinVersion.
void WriteRefXML(const pmListObjectRef& ref, xmlBldr& builder, const std::string& tag, bool ForceFullName,
                 automation::Currency MinVersion);
// Writes <tag><ListID>..</ListID><FullName>..</FullName></tag> with each of
// the two the reference holds, as the product's answers carry them; nothing
// when it holds neither, and nothing at all below MinVersion.
void WriteWholeRefXML(const pmListObjectRef& ref, xmlBldr& builder, const std::string& tag,
                      automation::Currency MinVersion);

// Gives every record of the list whose parent the list holds (by full name,
// whatever key the parent is held under) a reference in its parent's
// Children. A child already linked raises the duplicate-key error.
PELLAMOR_API void LinkChildren(pmList& list);
// The same for one parent whose children are known without their records
// (a list read from rows finds them in its rows).
PELLAMOR_API void LinkChildrenNamed(pmListObject& parent, const ChildRows& children);
// References to those children added to a parent's own: what a parent that
// takes its children's references when first asked for makes them from.
PELLAMOR_API void AddChildRefs(pmListObjectRefs& refs, const ChildRows& children);
// The same for one record, ignoring every failure on the way (a parent the
// list does not hold, a child already linked).
PELLAMOR_API void LinkChild(pmList& list, pmListObject& record);

}  // namespace pellamor
