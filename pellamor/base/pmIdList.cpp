#include "pellamor/base/pmIdList.h"

#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {
namespace {

// The IDs' store, whose errors name this list.
automation::Ref<automation::Collection> NewIds() { return automation::New<automation::Collection>("pmIdList"); }

}  // namespace

pmIdList::pmIdList() : ids_(NewIds()) {}

void pmIdList::Clear() { ids_ = NewIds(); }

void pmIdList::Add(const std::string& ID) { ids_->Add(ID, ID); }

std::string pmIdList::Item(const automation::Variant& vntIndexKey) const {
  return ids_->Item(vntIndexKey).ToString();
}

// No enumerator: the report walks the list by position.
const automation::MemberTable* pmIdList::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmIdList", {
      Method<&pmIdList::Clear>("Clear"),
      Method<&pmIdList::Add>("Add"),
      Method<&pmIdList::Item>("Item"),
      Get<&pmIdList::Count>("Count"),
      Method<&pmIdList::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
