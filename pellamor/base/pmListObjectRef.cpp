/*
 * Keeps the identity of a referenced record, finds the record on demand and writes the identity
 * into requests. The setters note a shared change and forget the record found so far, so the next
 * Object call searches again; reading from an element does neither. Writing can itself trigger a
 * lookup, because a parent reference asks for its record to learn the list identifier. The
 * collection below stores references under their full names and resolves them through
 * ResolveListObjectRef, which can also search by list identifier.
 */
#include "pellamor/base/pmListObjectRef.h"

#include "pellamor/base/Interfaces.h"
#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

// <tag><child>value</child></tag>
void WriteReferenceAggregate(xmlBldr& builder, const std::string& tag, const std::string& child,
                             const std::string& value) {
  builder.OpenAggregateOnly(tag);
  builder.CreateElement(child, value);
  builder.EndAggregate(tag);
}

// The references' store, whose errors name this collection.
Ref<automation::Collection> NewEntries() { return automation::New<automation::Collection>("pmListObjectRefs"); }

// One body serves DOM nodes and compact rows. Children with other names are passed over, and if a
// name occurs twice the last one wins.
template <class Element> void ReadIdentityOf(const Element& node, std::string& listID, std::string& fullName) {
  for (const Element& child : node.ChildElements()) {
    const std::string_view name = child.ElementBaseName();
    if (name == "ListID")
      listID = child.Text();
    else if (name == "FullName")
      fullName = child.Text();
  }
}

}  // namespace

// ---- pmListObjectRef ----

Ref<pmListObjectRef> NewListObjectRef(foEnumListType list) {
  const Ref<pmListObjectRef> reference = automation::New<pmListObjectRef>();
  reference->SetList(list);
  return reference;
}

// Only the full name is searched for. A reference that holds just a ListID gives Nothing here
// without a lookup, although ResolveListObjectRef could find its record.
Ref<pmListObject> pmListObjectRef::Object() {
  if (fullName_.empty()) return nullptr;
  if (resolved_) return resolved_;
  resolved_ = FindListObjectByName(fullName_, list_);
  return resolved_;
}

// A reference does not know the record that writes it: a change to it is a
// shared change for the kept bodies.
void pmListObjectRef::SetListID(const std::string& value) {
  NoteSharedChange();
  listID_ = value;
  resolved_ = nullptr;
}

void pmListObjectRef::SetFullName(const std::string& value) {
  NoteSharedChange();
  fullName_ = value;
  resolved_ = nullptr;
}

void pmListObjectRef::Rename(const std::string& value) {
  // The comparison is exact: going from "Smith" to "smith" counts as another name and drops the
  // ListID.
  if (value == fullName_) return;
  // Cleared directly, since SetFullName then notes the change and forgets the record for both
  // fields.
  listID_.clear();
  SetFullName(value);
}

void ReadReferenceIdentity(const RowNode& element, std::string& listID, std::string& fullName) {
  ReadIdentityOf(element, listID, fullName);
}
void ReadReferenceIdentity(const xmldom::Node& element, std::string& listID, std::string& fullName) {
  ReadIdentityOf(element, listID, fullName);
}

void pmListObjectRef::FromDom(const xmldom::Node& node) { ReadReferenceIdentity(node, listID_, fullName_); }
void pmListObjectRef::FromDom(const RowNode& node) { ReadReferenceIdentity(node, listID_, fullName_); }

void pmListObjectRef::ToXML(xmlBldr& builder, std::string& tag) {
  // A tag supplied by the caller also skips the parent lookup, so the reference then writes the
  // identity it already holds.
  if (tag.empty()) {
    if (isParentRef_) {
      tag = "ParentRef";
      // Assigned without SetListID, which would forget the record just resolved and note a shared
      // change during writing. A parent without a list identifier empties the field, and the full
      // name is written instead.
      if (const Ref<pmListObject> parent = Object())
        listID_ = parent->ListID();
      else if (!fullName_.empty())
        NoteSharedChange();  // a parent not found now may be found next time: what is written now is not kept
    } else {
      tag = EnumKey(list_, foeListType) + "Ref";
    }
  }
  // Only one identifier goes out, even when both are held. The chosen tag reaches the caller even
  // when nothing is written.
  if (!listID_.empty())
    WriteReferenceAggregate(builder, tag, "ListID", listID_);
  else if (!fullName_.empty())
    WriteReferenceAggregate(builder, tag, "FullName", fullName_);
}

// Clients can read the identity but set only UserData; the identity changes through the library's
// own setters.
const automation::MemberTable* pmListObjectRef::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmListObjectRef", {
      Get<&pmListObjectRef::ListID>("ListID"),
      Get<&pmListObjectRef::List>("List"),
      Default(Get<&pmListObjectRef::FullName>("FullName")),
      Get<&pmListObjectRef::Object>("Object"),
      Let<&pmListObjectRef::SetUserData>("UserData"),
      Get<&pmListObjectRef::UserData>("UserData"),
  });
  // clang-format on
  return &table;
}

// ---- pmListObjectRefs ----

pmListObjectRefs::pmListObjectRefs() : entries_(NewEntries()) {}

// Defined here because the header only forward-declares Collection, while this file includes its
// full definition.
pmListObjectRefs::~pmListObjectRefs() = default;

Ref<pmListObjectRef> pmListObjectRefs::Add(const std::string& FullName, foEnumListType ListType,
                                           std::optional<std::string> ListID) {
  const Ref<pmListObjectRef> ref = automation::New<pmListObjectRef>();
  ref->SetFullName(FullName);
  ref->SetList(ListType);
  ref->SetListID(ListID.value_or(""));
  // Stored last, so a duplicate name leaves the collection as it was. The key is the name at this
  // moment; a later Rename of the reference does not move it to a new key.
  entries_->Add(Variant(ref), Variant(FullName));
  return ref;
}

bool pmListObjectRefs::ItemExists(const Variant& vntIndexKey) const {
  try {
    entries_->Item(vntIndexKey);
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

Ref<pmListObjectRef> pmListObjectRefs::Item(const Variant& vntIndexKey) const {
  return entries_->Item(vntIndexKey).ToObject().As<pmListObjectRef>();
}

void pmListObjectRefs::Clear() { entries_ = NewEntries(); }

// A missing key raises from Item before any list is consulted.
Ref<pmListObject> pmListObjectRefs::Object(const Variant& vKey) const { return ResolveListObjectRef(*Item(vKey)); }

int32_t pmListObjectRefs::Count() const noexcept { return entries_->Count(); }

Ref<automation::Object> pmListObjectRefs::NewEnum() const {
  // The enumerator walks a copy of the entries, so adding or removing during a loop does not
  // disturb it.
  return automation::MakeEnumerator(std::vector<Variant>(entries_->begin(), entries_->end()));
}

void pmListObjectRefs::Remove(const Variant& vntIndexKey) { entries_->Remove(vntIndexKey); }

const automation::MemberTable* pmListObjectRefs::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmListObjectRefs", {
      Method<&pmListObjectRefs::Add>("Add"),
      Get<&pmListObjectRefs::ItemExists>("ItemExists"),
      Default(Method<&pmListObjectRefs::Item>("Item")),
      Method<&pmListObjectRefs::Clear>("Clear"),
      Get<&pmListObjectRefs::Object>("Object"),
      Get<&pmListObjectRefs::Count>("Count"),
      EnumeratorMember(Get<&pmListObjectRefs::NewEnum>("NewEnum")),
      Method<&pmListObjectRefs::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
