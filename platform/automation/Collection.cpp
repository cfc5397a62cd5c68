/*
 * Puts VB's Collection on top of a KeyedCollection by translating Variant arguments into what that
 * container takes. KeyOf checks the optional key of a new item, and PositionOf turns a number or a
 * key into a 1-based position for Add, Item and Remove. The member table offers the same methods
 * to callers that find them by name.
 */
#include "platform/automation/Collection.h"

#include <optional>
#include <string_view>
#include <vector>

#include "platform/automation/Dispatch.h"

namespace pellamor::automation {
namespace {

// Types outside this list, such as Null or a date, make PositionOf raise error 13.
bool IsNumber(const Variant& value) noexcept {
  switch (value.Type()) {
  case VarType::Boolean:
  case VarType::Integer:
  case VarType::Long:
  case VarType::Single:
  case VarType::Double:
  case VarType::Currency: return true;
  default: return false;
  }
}

}  // namespace

void Collection::Add(const Variant& item, const Variant& key, const Variant& before, const Variant& after) {
  if (!before.IsMissing() && !after.IsMissing())
    throw RuntimeError(errors::InvalidProcedureCall, std::string(owner_), "Before and After cannot both be given");
  const std::optional<std::string_view> itemKey = KeyOf(key);
  // PositionOf runs before the insertion, so an index of the wrong type throws with the collection
  // unchanged.
  if (!before.IsMissing())
    items_.AddBefore(item, itemKey, PositionOf(before));
  else if (!after.IsMissing())
    items_.AddAfter(item, itemKey, PositionOf(after));
  else
    items_.Add(item, itemKey);
}

Variant Collection::Item(const Variant& index) const { return items_.Item(PositionOf(index)); }

int32_t Collection::Count() const noexcept { return static_cast<int32_t>(items_.Count()); }

void Collection::Remove(const Variant& index) { items_.Remove(PositionOf(index)); }

// The items are copied, so a loop that removes them as it runs still visits all that were there at
// its start.
Ref<Object> Collection::NewEnum() const { return MakeEnumerator(std::vector<Variant>(begin(), end())); }

// In the slot order of VB's own Collection.
const MemberTable* Collection::Members() const noexcept {
  // clang-format off
  static const MemberTable table("Collection", {
      Default(Method<&Collection::Item>("Item")),
      Method<&Collection::Add>("Add"),
      Get<&Collection::Count>("Count"),
      Method<&Collection::Remove>("Remove"),
      EnumeratorMember(Method<&Collection::NewEnum>("_NewEnum")),
  });
  // clang-format on
  return &table;
}

std::optional<std::string_view> Collection::KeyOf(const Variant& key) const {
  if (key.IsMissing()) return std::nullopt;
  if (key.Type() != VarType::String)
    throw RuntimeError(errors::TypeMismatch, std::string(owner_), "a key must be text");
  return key.AsString();
}

// The 1-based position that an index names; a number below 1 becomes 0,
// which is never a position, so the collection raises error 9 for it.
size_t Collection::PositionOf(const Variant& index) const {
  // Text is looked up as a key even when it looks like a number: "2" means the key "2", not the
  // second item.
  if (index.Type() == VarType::String) return items_.PositionOf(index.AsString());
  if (!IsNumber(index))
    throw RuntimeError(errors::TypeMismatch, std::string(owner_), "an index must be a position or a key");
  const int32_t position = index.ToLong();
  // Tested before the cast, because -1 as a size_t would be a huge position.
  return position < 1 ? 0 : static_cast<size_t>(position);
}

}  // namespace pellamor::automation
