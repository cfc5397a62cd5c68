// The interface through which the builder writes a record into a request:
// the record's add, saved (Ret) and modify bodies, its type and its reader.
// It lies with the builder because the builder calls it; the other
// interfaces of the object model are in pellamor/base/Interfaces.h and
// follow the same rule of public members over protected hooks.
#pragma once

#include <cstdint>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

class xmlBldr;

class PELLAMOR_API pmBase : public virtual LibraryObject {
public:
  // Each writer appends the children of the record's add, saved (Ret) or
  // modify element to the builder; the builder writes the element itself.
  int32_t XMLInsert(const automation::Ref<xmlBldr>& cxmlbldr) { return pmBase_XMLInsert(cxmlbldr); }
  int32_t XMLQueryRs(const automation::Ref<xmlBldr>& cxmlbldr) { return pmBase_XMLQueryRs(cxmlbldr); }
  int32_t XMLModify(const automation::Ref<xmlBldr>& cxmlbldr) { return pmBase_XMLModify(cxmlbldr); }
  foEnumListObjectType ObjectType() const { return pmBase_ObjectType(); }
  // Fills the record from its Ret element and leaves it Clean.
  automation::Variant FromDom(const xmldom::Node& obj) { return pmBase_FromDom(obj); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  PELLAMOR_LOCAL virtual int32_t pmBase_XMLInsert(const automation::Ref<xmlBldr>& cxmlbldr);
  PELLAMOR_LOCAL virtual int32_t pmBase_XMLQueryRs(const automation::Ref<xmlBldr>& cxmlbldr);
  PELLAMOR_LOCAL virtual int32_t pmBase_XMLModify(const automation::Ref<xmlBldr>& cxmlbldr);
  virtual foEnumListObjectType pmBase_ObjectType() const;
  virtual automation::Variant pmBase_FromDom(const xmldom::Node& obj);
};

}  // namespace pellamor
