// References from one list record to another, and the collection of them
// that keeps a record's children.
//
// A reference names a record by its list type, list identifier and full
// name, and finds the record itself only when somebody asks for it: through
// the session company's Lists, whose collection of that list type either
// holds the record already or fetches it from the product. Records create
// their references with themselves and keep them for life; clients never
// create one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {
class Collection;
}
namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

class pmListObject;
class RowNode;
class xmlBldr;

// Takes a reference element's ListID and FullName, as a reference reads
// them; what the element leaves out stays as it was.
PELLAMOR_API void ReadReferenceIdentity(const RowNode& element, std::string& listID, std::string& fullName);
PELLAMOR_API void ReadReferenceIdentity(const xmldom::Node& element, std::string& listID, std::string& fullName);

class PELLAMOR_API pmListObjectRef : public LibraryObject {
public:
  std::string ListID() const { return listID_; }
  foEnumListType List() const noexcept { return list_; }
  // The default member: a reference used as a text or a key is its full name.
  std::string FullName() const { return fullName_; }
  // The referenced record, found through the company's lists by full name
  // and kept until ListID or FullName change; Nothing for a reference without
  // a full name, and Nothing again (tried anew next time) when no record has
  // that name.
  automation::Ref<pmListObject> Object();
  // The client's own value: an object is held by reference, anything else as a copy.
  automation::Variant UserData() const { return userData_; }
  void SetUserData(const automation::Variant& value) { userData_ = value; }

  // ---- Library-internal ----

  // Setting ListID or FullName forgets the record found so far.
  void SetListID(const std::string& value);
  void SetFullName(const std::string& value);
  // Names another record: a full name that differs from the one held drops
  // the ListID too, which named the record before, so that writers that
  // prefer the ListID send the new name. The same name keeps both.
  void Rename(const std::string& value);
  void SetList(foEnumListType value) noexcept { list_ = value; }
  // A parent reference writes itself as "ParentRef".
  void SetIsParentRef(bool value) noexcept { isParentRef_ = value; }
  // Takes ListID and FullName from the children of a reference element
  // (ParentRef, TermsRef, ...), keeping the record found so far.
  void FromDom(const xmldom::Node& node);
  // The same from an element of a compact row.
  void FromDom(const RowNode& node);
  // Writes <tag><ListID>..</ListID></tag>, or the full name when there is no
  // list identifier, or nothing when there is neither. An empty tag is
  // chosen here and handed back: "ParentRef" for a parent reference (which
  // first takes the list identifier of its resolved record), otherwise the
  // list type's key followed by "Ref" ("CustomerTypeRef").
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder, std::string& tag);

  const automation::MemberTable* Members() const noexcept override;

private:
  foEnumListType list_{};
  std::string listID_;
  std::string fullName_;
  bool isParentRef_ = false;
  automation::Variant userData_;
  automation::Ref<pmListObject> resolved_;
};

// A new, empty reference into the list of that type, as a record makes its own.
PELLAMOR_API automation::Ref<pmListObjectRef> NewListObjectRef(foEnumListType list);

// References keyed by full name (case ignored), in the order they were added.
class PELLAMOR_API pmListObjectRefs : public LibraryObject {
public:
  pmListObjectRefs();

  // A new reference under FullName; a full name already held is the
  // collection's duplicate-key error, and nothing is added.
  automation::Ref<pmListObjectRef> Add(const std::string& FullName, foEnumListType ListType,
                                       std::optional<std::string> ListID = std::nullopt);
  // Whether Item would find a reference; never raises.
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // The reference at a position (from 1) or under a full name; the
  // collection's missing-element error when there is none.
  automation::Ref<pmListObjectRef> Item(const automation::Variant& vntIndexKey) const;
  void Clear();
  // The record behind the reference, resolved anew on every call.
  automation::Ref<pmListObject> Object(const automation::Variant& vKey) const;
  int32_t Count() const noexcept;
  automation::Ref<automation::Object> NewEnum() const;
  void Remove(const automation::Variant& vntIndexKey);

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~pmListObjectRefs() override;

private:
  automation::Ref<automation::Collection> entries_;
};

}  // namespace pellamor
