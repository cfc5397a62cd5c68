/*
 * Finds records through the session company's lists, writes references into requests and fills in
 * the children of parent records. A lookup first tries what the list already holds and only then
 * calls the list's GetByListID or GetByFullName. The linking routines all end in a parent's
 * Children collection, which refuses a child name it already has, so each child may be linked only
 * once. They differ in how they find the parent: by an index of full names, from the caller, or by
 * the list's own key.
 */
#include "pellamor/base/pmListObjectRefRoutines.h"

#include <utility>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/Lists.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ComError.h"
#include "platform/automation/KeyedCollection.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

// The reference handed back stays good only while the session keeps its company; the local Ref
// ends with this call.
Company& SessionCompany() {
  const Ref<Company> company = Session().company.As<Company>();
  if (!company) throw errors::NoSession.Error();
  return *company;
}

// Adds a reference to the child, by its full name, to its parent's children;
// a record without children cannot be a parent.
void AddToParent(foEnumListType list, const Ref<pmListObject>& parent, const std::string& childFullName) {
  // A missing parent and a parent without Children end in the same error, which LinkChild swallows
  // and LinkChildren lets through.
  const Ref<pmListObjectRefs> children = parent ? parent->Children().As<pmListObjectRefs>() : nullptr;
  if (!children) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
  children->Add(childFullName, list, std::string());
}

}  // namespace

Ref<pmList> ListOfType(foEnumListType ListType) {
  Company& company = SessionCompany();
  return company.Lists()->OfType(ListType);
}

Ref<pmListObject> ResolveListObjectRef(pmListObjectRef& ref) {
  const Ref<pmList> list = ListOfType(ref.List());
  const Variant fullName(ref.FullName());
  if (list->ItemExists(fullName)) return list->Item(fullName);
  // Once a ListID is present its answer is final: Nothing from this call is not followed by a
  // search for the full name.
  if (!ref.ListID().empty()) return list->GetByListID(ref.ListID());
  const Ref<pmListObject> found = list->GetByFullName(ref.FullName());
  // Later lookups can then use the identifier. SetListID also makes the reference forget its
  // cached record and notes a shared change, so resolving can modify the reference.
  if (found) ref.SetListID(found->ListID());
  return found;
}

// This is a full resolve, so it may fetch the record and give the reference a ListID.
bool IsRefValid(pmListObjectRef& ref) { return ResolveListObjectRef(ref) != nullptr; }

bool IsRefEmptyOrValid(pmListObjectRef& ref) {
  return (ref.ListID().empty() && ref.FullName().empty()) || IsRefValid(ref);
}

// Takes only a name, so unlike ResolveListObjectRef it neither uses a list identifier nor updates
// a reference.
Ref<pmListObject> FindListObjectByName(const std::string& FullName, foEnumListType ListType) {
  const Ref<pmList> list = ListOfType(ListType);
  const Variant key(FullName);
  return list->ItemExists(key) ? list->Item(key) : list->GetByFullName(FullName);
}

Ref<pmListObject> ResolveParent(pmListObject& record, foEnumListType ListType) {
  const std::string parentName = record.Parent();
  if (parentName.empty()) return nullptr;
  const Ref<pmListObject> parent = FindListObjectByName(parentName, ListType);
  // Only an answer of Nothing becomes an entry in Errors; an error raised by the lookup itself
  // goes on to the caller.
  if (!parent) record.Errors()->Add(errors::InvalidParent, "Parent");
  return parent;
}

void WriteRefXML(const pmListObjectRef& ref, xmlBldr& builder, const std::string& tag, bool ForceFullName,
                 automation::Currency MinVersion) {
  if (!SessionReaches(MinVersion)) return;
  // The full name comes first here, the reverse of pmListObjectRef::ToXML. With ForceFullName, a
  // reference holding only a ListID writes an empty FullName and leaves the ListID out.
  const bool byFullName = !ref.FullName().empty() || ForceFullName;
  if (!byFullName && ref.ListID().empty()) return;
  builder.OpenAggregateOnly(tag);
  if (byFullName)
    builder.CreateElement("FullName", ref.FullName());
  else
    builder.CreateElement("ListID", ref.ListID());
  builder.EndAggregate(tag);
}

void WriteWholeRefXML(const pmListObjectRef& ref, xmlBldr& builder, const std::string& tag,
                      automation::Currency MinVersion) {
  if (!SessionReaches(MinVersion)) return;
  const std::string listID = ref.ListID();
  const std::string fullName = ref.FullName();
  // Tested before the aggregate is opened, so that no empty element is written.
  if (listID.empty() && fullName.empty()) return;
  builder.OpenAggregateOnly(tag);
  if (!listID.empty()) builder.CreateElement("ListID", listID);
  if (!fullName.empty()) builder.CreateElement("FullName", fullName);
  builder.EndAggregate(tag);
}

// Parents are found by their full names, not by their keys: records loaded
// from a save file are New and keyed by pending keys, and their jobs name
// them by full name all the same. One pass indexes the full names (the
// first record of a name wins), one links.
void LinkChildren(pmList& list) {
  // Two passes are needed because a child may stand before its parent: with the child at position
  // 1 and the parent at 3, the parent is not yet indexed when the child is read.
  const int32_t count = list.Count();
  std::vector<Ref<pmListObject>> records;
  records.reserve(static_cast<size_t>(count));
  automation::KeyedCollection<Ref<pmListObject>> byFullName;
  for (int32_t position = 1; position <= count; ++position) {
    Ref<pmListObject> record = list.Item(Variant(position));
    if (!record) continue;
    byFullName.TryAdd(record, record->FullName());
    records.push_back(std::move(record));
  }
  for (const Ref<pmListObject>& record : records) {
    const std::string parentName = record->Parent();
    if (parentName.empty()) continue;
    // A parent the list does not hold is passed over quietly. An error from AddToParent stops the
    // pass, and the links made before it remain.
    if (const Ref<pmListObject>* parent = byFullName.Find(parentName))
      AddToParent(list.ListType(), *parent, record->FullName());
  }
}

void LinkChildrenNamed(pmListObject& parent, const ChildRows& children) {
  // AddToParent expects a Ref, so one is made for the whole loop. Each name is copied from its
  // view into a string of its own.
  const Ref<pmListObject> held(&parent);
  for (const std::string_view child : children.FullNames()) AddToParent(children.list, held, std::string(child));
}

void AddChildRefs(pmListObjectRefs& refs, const ChildRows& children) {
  for (const std::string_view child : children.FullNames()) refs.Add(std::string(child), children.list, std::string());
}

// The parent is looked up by the list's key, not by an index of full names as in LinkChildren, so
// a parent held under another key, such as a pending one, is not found here.
void LinkChild(pmList& list, pmListObject& record) {
  const std::string parentName = record.Parent();
  if (parentName.empty()) return;
  try {
    AddToParent(list.ListType(), list.Item(Variant(parentName)), record.FullName());
  } catch (const automation::ComError&) {
    // A parent that is not held yet links its children when it is loaded.
  }
}

}  // namespace pellamor
