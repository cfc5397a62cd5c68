/*
 * Keeps enumeration rows in a keyed collection and looks them up by key, position or code. Add
 * builds a row and hands it to AddObject, which files it under the row's own collection key. On a
 * miss Item raises, Find gives null, and ItemExists turns Item's ComError into false.
 */
#include "pellamor/core/PMEnum.h"

#include <utility>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {
namespace {

// The position that a non-text index names. A number below 1 becomes 0,
// which is never a position, so the collection raises its range error.
size_t PositionOf(const automation::Variant& index) {
  if (!index.IsNumeric()) throw automation::RuntimeError(automation::errors::TypeMismatch, "PMEnum");
  const int32_t position = index.ToLong();
  // Cast directly, -1 would become a huge unsigned position.
  return position < 1 ? 0 : static_cast<size_t>(position);
}

}  // namespace

void PMEnum::AddObject(const automation::Ref<pmEnumValue>& row) {
  // Checked first because the next line calls CollectionKey through row.
  if (!row) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "PMEnum");
  rows_.Add(row, row->CollectionKey());
}

automation::Ref<pmEnumValue> PMEnum::Add(int16_t code, std::string description,
                                         std::optional<std::string> xmlTag) {
  auto row = automation::New<pmEnumValue>();
  row->SetCode(code);
  row->SetDescription(std::move(description));
  row->SetXMLTag(std::move(xmlTag).value_or(""));
  AddObject(row);
  return row;
}

bool PMEnum::ItemExists(const automation::Variant& index) const {
  try {
    Item(index);
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

automation::Ref<pmEnumValue> PMEnum::Item(const automation::Variant& index) const {
  // The text "2" is looked up as a key, never as position 2.
  if (index.Type() == automation::VarType::String) return rows_.Item(RemoveBlanks(index.AsString()));
  return rows_.Item(PositionOf(index));
}

const pmEnumValue* PMEnum::Find(std::string_view key) const {
  const automation::Ref<pmEnumValue>* row =
      key.find(' ') == std::string_view::npos ? rows_.Find(key) : rows_.Find(RemoveBlanks(key));
  return row ? row->get() : nullptr;
}

automation::Ref<pmEnumValue> PMEnum::ItemByCode(int16_t code) const {
  // Scans in the order of adding, so when two rows share code 3 the earlier one is returned.
  for (const auto& row : rows_)
    if (row->Code() == code) return row;
  RaiseLibError("TypeCodes", errors::UnknownCode);
}

automation::Ref<automation::Object> PMEnum::NewEnum() const {
  // The enumerator gets a vector filled at this call, so a row added during a walk is not visited
  // by it.
  return automation::MakeEnumerator(std::vector<automation::Variant>(rows_.begin(), rows_.end()));
}

const automation::MemberTable* PMEnum::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("PMEnum", {
      Method<&PMEnum::AddObject>("AddObject"),
      Method<&PMEnum::Add>("Add"),
      Method<&PMEnum::ItemExists>("ItemExists"),
      Default(Method<&PMEnum::Item>("Item")),
      Get<&PMEnum::ItemByCode>("ItemByCode"),
      EnumeratorMember(Method<&PMEnum::NewEnum>("NewEnum")),
      Get<&PMEnum::Count>("Count"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
