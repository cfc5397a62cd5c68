/*
 * Keeps list collections in one keyed collection that lookups by key, by position and by
 * enumeration all read, with a second table, indexed by list type code, that fills as types are
 * asked for.
 */
#include "pellamor/base/Lists.h"

#include <vector>

#include "pellamor/base/Interfaces.h"
#include "pellamor/core/EnumTexts.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

Lists::Lists() : entries_(automation::New<automation::Collection>("Lists")) {}

Lists::~Lists() = default;

Variant Lists::AddObject(const Ref<pmList>& NewObject, const std::string& Key) {
  entries_->Add(Variant(NewObject), Variant(Key));
  return {};
}

Ref<pmList> Lists::Item(const Variant& vntIndexKey) const {
  return entries_->Item(vntIndexKey).ToObject().As<pmList>();
}

Ref<pmList> Lists::OfType(foEnumListType type) const {
  const auto code = static_cast<size_t>(type);
  if (code < byType_.size() && byType_[code]) return byType_[code];
  // A type with no entry raises here, before the table is touched, so a failed lookup leaves
  // nothing remembered and a later call searches again.
  Ref<pmList> found = Item(Variant(EnumKey(type, foeListType)));
  // Code 5 on an empty table makes six slots; 0 to 4 stay null, which the check above takes as not
  // yet found.
  if (code >= byType_.size()) byType_.resize(code + 1);
  byType_[code] = found;
  return found;
}

int32_t Lists::Count() const noexcept { return entries_->Count(); }

Ref<automation::Object> Lists::NewEnum() const {
  // The enumerator walks a copy of the entries, so a collection added during a walk does not
  // appear in it.
  return automation::MakeEnumerator(std::vector<Variant>(entries_->begin(), entries_->end()));
}

const automation::MemberTable* Lists::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Lists", {
      Method<&Lists::AddObject>("AddObject"),
      Default(Method<&Lists::Item>("Item")),
      Get<&Lists::Count>("Count"),
      EnumeratorMember(Method<&Lists::NewEnum>("NewEnum")),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
