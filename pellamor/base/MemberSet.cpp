#include "pellamor/base/MemberSet.h"

#include <exception>
#include <unordered_set>
#include <utility>

#include "pellamor/core/LibraryErrors.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

// A key handed over as an object stands for its default member's value (a
// list reference stands for its full name).
Variant IndexValue(const Variant& vntIndexKey) {
  if (!vntIndexKey.IsObject()) return vntIndexKey;
  automation::Arguments none;
  return automation::InvokeDefault(*vntIndexKey.ToObject(), none);
}

// A position from 1; anything below is no position, which the members refuse.
size_t PositionOfIndex(const Variant& index) {
  const int32_t position = index.ToLong();
  return position < 1 ? 0 : static_cast<size_t>(position);
}

}  // namespace

MemberSet::MemberSet(std::string_view typeName, const Keys& keys, IdentifierOf identifier)
    : typeName_(typeName), keys_(&keys), identifier_(identifier), members_(typeName) {}

// ---- Finding ----

const Ref<ListRecord>& MemberSet::Indexed(const Variant& vntIndexKey) const {
  const Variant index = IndexValue(vntIndexKey);
  if (index.Type() == automation::VarType::String) return members_.Item(index.AsString());
  return members_.Item(PositionOfIndex(index));
}

Ref<ListRecord> MemberSet::Item(const Variant& vntIndexKey) const {
  if (!keys_->number) return Indexed(vntIndexKey);
  Variant key = vntIndexKey;
  return ItemOfKey(key);
}

bool MemberSet::ItemExists(const Variant& vntIndexKey) const {
  Variant key = vntIndexKey;
  return ItemOfKeyExists(key);
}

// "number · name": the number is the text before the blank that precedes the
// middle dot, and the name the text after the blank that follows it, both
// counted in characters; a text without the separator is all number.
std::optional<std::string> MemberSet::NumberPartOf(Variant& vntIndexKey) const {
  static constexpr std::string_view kSeparator = "\u00B7 ";
  if (!keys_->number || vntIndexKey.Type() != automation::VarType::String) return std::nullopt;
  const std::string& text = vntIndexKey.AsString();
  const size_t dot = automation::InStr(text, kSeparator);
  if (dot == 0) return text;
  std::string number = dot > 2 ? automation::Left(text, dot - 2) : std::string();
  std::string name = automation::Mid(text, dot + 2);
  vntIndexKey = Variant(std::move(name));
  return number;
}

Ref<ListRecord> MemberSet::MemberNumbered(std::string_view number) const {
  for (const Ref<ListRecord>& member : members_)
    if (keys_->number(*member) == number) return member;
  return nullptr;
}

// A key that names no member may still be a member's number; only a key
// that cannot be one raises the members' error.
Ref<ListRecord> MemberSet::ItemOfKey(Variant& vntIndexKey) const {
  const std::optional<std::string> number = NumberPartOf(vntIndexKey);
  if (!number || number->empty()) return Indexed(vntIndexKey);
  if (const Ref<ListRecord>* held = members_.Find(vntIndexKey.AsString())) return *held;
  return MemberNumbered(*number);
}

bool MemberSet::ItemOfKeyExists(Variant& vntIndexKey) const {
  const std::optional<std::string> number = NumberPartOf(vntIndexKey);
  try {
    Indexed(vntIndexKey);
    return true;
  } catch (const automation::ComError&) {
    return number && !number->empty() && MemberNumbered(*number);
  }
}

int32_t MemberSet::PositionOf(const automation::Object& record) const {
  int32_t position = 1;
  for (const Ref<ListRecord>& member : members_) {
    if (static_cast<const automation::Object*>(member.get()) == &record) return position;
    ++position;
  }
  return 0;
}

// The index answers a hit only after checking that the member it names still
// holds that identifier; otherwise the members are searched in order, and a
// hit there rebuilds the index. A miss costs the search alone, since a miss is
// followed by a request to the product anyway.
const Ref<ListRecord>* MemberSet::HeldByID(const std::string& identifier) {
  if (const Ref<ListRecord>* indexed = IndexedByID(identifier)) return indexed;
  for (const Ref<ListRecord>& member : members_) {
    if (identifier_(*member) != identifier) continue;
    IndexIDs();
    return &member;
  }
  return nullptr;
}

const Ref<ListRecord>* MemberSet::IndexedByID(const std::string& identifier) const {
  const auto entry = idPositions_.find(identifier);
  if (entry == idPositions_.end() || entry->second.position > members_.Count()) return nullptr;
  const Ref<ListRecord>& member = members_.Item(entry->second.position);
  return member.get() == entry->second.record && identifier_(*member) == identifier ? &member : nullptr;
}

// The first member holding an identifier wins, as in the search in order.
void MemberSet::IndexIDs() {
  idPositions_.clear();
  size_t position = 1;
  for (const Ref<ListRecord>& member : members_)
    idPositions_.try_emplace(identifier_(*member), IndexedMember{position++, member.get()});
}

// ---- Keys ----

std::optional<std::string> MemberSet::KeyOf(const ListRecord& record) const {
  std::string key = keys_->mode == Keys::Mode::FullName ? record.FullName() : record.CollectionKey();
  if (key.empty() && keys_->mode == Keys::Mode::Position) return std::nullopt;
  return key;
}

bool MemberSet::HeldUnderOwnKey(const ListRecord& record) const {
  const Ref<ListRecord>* holder = members_.Find(record.CollectionKey());
  return holder && holder->get() == &record;
}

bool MemberSet::KeyHeldByOther(const std::string& key, const ListRecord& record) const {
  const Ref<ListRecord>* holder = members_.Find(key);
  return holder && holder->get() != &record;
}

void MemberSet::RaiseKeyTaken(const std::string& fullName, std::string_view key) const {
  if (const LibraryError* taken = keys_->takenError) {
    const std::string_view source = taken->source.empty() ? typeName_ : taken->source;
    throw automation::ComError(taken->number, std::string(source), taken->Describe(fullName));
  }
  throw automation::RuntimeError(automation::errors::DuplicateKey, std::string(typeName_), automation::Quoted(key));
}

// ---- Changing ----

void MemberSet::AddUnderOwnKey(const Ref<ListRecord>& record) {
  const std::optional<std::string> key = KeyOf(*record);
  if (!key) {
    members_.Add(record);
    return;
  }
  if (members_.TryAdd(record, *key)) return;
  switch (keys_->taken) {
    case Keys::Taken::KeepsFirst:
      return;
    case Keys::Taken::KeepsFirstSameLetters:
      if ((*members_.Find(*key))->CollectionKey() == *key) return;
      break;
    case Keys::Taken::Refused:
      break;
  }
  RaiseKeyTaken(record->FullName(), *key);
}

void MemberSet::Append(const Ref<ListRecord>& record) {
  const std::optional<std::string> key = KeyOf(*record);
  members_.Add(record, key ? std::optional<std::string_view>(*key) : std::nullopt);
}

void MemberSet::MoveToOwnKeys(const std::vector<Ref<ListRecord>>& records) {
  if (records.empty()) return;
  std::unordered_set<const ListRecord*> moving;
  for (const Ref<ListRecord>& record : records) moving.insert(record.get());
  members_.RemoveIf([&](const Ref<ListRecord>& member) { return moving.count(member.get()) != 0; });
  std::exception_ptr firstFailure;
  for (const Ref<ListRecord>& record : records) {
    try {
      AddUnderOwnKey(record);
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  if (firstFailure) std::rethrow_exception(firstFailure);
}

void MemberSet::Remove(const Variant& vntIndexKey) {
  const Variant index = IndexValue(vntIndexKey);
  if (index.Type() == automation::VarType::String)
    members_.Remove(index.AsString());
  else
    members_.Remove(PositionOfIndex(index));
}

}  // namespace pellamor
