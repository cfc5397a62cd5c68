// The record interface's own answers (the empty value of every result) and
// its member table.
#include "pellamor/core/pmBase.h"

#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

int32_t pmBase::pmBase_XMLInsert(const Ref<xmlBldr>&) { return 0; }
int32_t pmBase::pmBase_XMLQueryRs(const Ref<xmlBldr>&) { return 0; }
int32_t pmBase::pmBase_XMLModify(const Ref<xmlBldr>&) { return 0; }
foEnumListObjectType pmBase::pmBase_ObjectType() const { return {}; }
Variant pmBase::pmBase_FromDom(const xmldom::Node&) { return {}; }

const automation::MemberTable* pmBase::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmBase", {
      Method<&pmBase::XMLInsert>("XMLInsert"),
      Method<&pmBase::XMLQueryRs>("XMLQueryRs"),
      Method<&pmBase::XMLModify>("XMLModify"),
      Get<&pmBase::ObjectType>("ObjectType"),
      Method<&pmBase::FromDom>("FromDom"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
