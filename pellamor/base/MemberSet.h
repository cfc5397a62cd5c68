// The members of a collection: records in insertion order, positions from 1,
// each under the key its Keys value gives it (compared without regard to
// case), and an index of their identifiers. The membership half of every
// collection, lists and transactions alike; the collection around it decides
// when members come and go.
//
// Errors come from the record type's name: a key no member holds is error 5,
// a position past the members 9, a key taken the Keys value's error or the
// duplicate-key error 457 naming the key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/ListRecord.h"
#include "platform/automation/Export.h"
#include "platform/automation/KeyedCollection.h"

namespace pellamor {

class PELLAMOR_API MemberSet {
public:
  using Members = automation::KeyedCollection<automation::Ref<ListRecord>>;
  // The identifier the index finds members by (a list record's ListID).
  using IdentifierOf = const std::string& (*)(const ListRecord& record);
  // A list record's identifier, the default.
  static const std::string& ListIDOf(const ListRecord& record) { return record.ListID(); }

  // typeName is the errors' source and must outlive the set, as keys must.
  MemberSet(std::string_view typeName, const Keys& keys, IdentifierOf identifier = &ListIDOf);

  // ---- Finding ----

  int32_t Count() const noexcept { return static_cast<int32_t>(members_.Count()); }
  Members::const_iterator begin() const noexcept { return members_.begin(); }
  Members::const_iterator end() const noexcept { return members_.end(); }
  // A number is a position from 1, a text a key, an object its default
  // member's value; a missing one raises 9 or 5. With numbered records a
  // member is also found by its number (Nothing when none has it) and by
  // "number · name".
  automation::Ref<ListRecord> Item(const automation::Variant& vntIndexKey) const;
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // Item and ItemExists with the key passed in-out: in a list with numbered
  // records, a key "number · name" is left holding the name part.
  automation::Ref<ListRecord> ItemOfKey(automation::Variant& vntIndexKey) const;
  bool ItemOfKeyExists(automation::Variant& vntIndexKey) const;
  const automation::Ref<ListRecord>& At(int32_t position) const { return members_.Item(static_cast<size_t>(position)); }
  // The member under key; null when none is.
  const automation::Ref<ListRecord>* Find(std::string_view key) const { return members_.Find(key); }
  // The position of that very object (not of an equal key); 0 when it is no member.
  int32_t PositionOf(const automation::Object& record) const;
  // The member holding an identifier, through the index; null when none does.
  const automation::Ref<ListRecord>* HeldByID(const std::string& identifier);

  // ---- Keys ----

  // The key a record joins under; none for an empty key where Keys keeps
  // such records unkeyed.
  std::optional<std::string> KeyOf(const ListRecord& record) const;
  // The record is stored under its own CollectionKey.
  bool HeldUnderOwnKey(const ListRecord& record) const;
  // A member other than record is stored under key.
  bool KeyHeldByOther(const std::string& key, const ListRecord& record) const;
  // The error of an add whose key is taken: the Keys value's, with the full
  // name as its detail, else the duplicate-key error, which names the key.
  [[noreturn]] void RaiseKeyTaken(const std::string& fullName, std::string_view key) const;

  // ---- Changing ----

  // At the end under its own key; a key taken is treated as Keys::Taken says.
  void AddUnderOwnKey(const automation::Ref<ListRecord>& record);
  // At the end under its own key, which must be free.
  void Append(const automation::Ref<ListRecord>& record);
  // The records, members already, move to the end under their own keys, in
  // their order, together; when a key is taken the others still find their
  // places before the first such error is raised.
  void MoveToOwnKeys(const std::vector<automation::Ref<ListRecord>>& records);
  void Remove(const automation::Variant& vntIndexKey);
  void RemoveAt(int32_t position) { members_.Remove(static_cast<size_t>(position)); }
  // The records live on while others hold them; the identifier index goes
  // with them at once rather than lingering until the next look-up rebuilds it.
  void Clear() noexcept {
    members_.Clear();
    idPositions_.clear();
  }

private:
  const automation::Ref<ListRecord>& Indexed(const automation::Variant& vntIndexKey) const;
  // The number part of a numbered list's text key; see ItemOfKey.
  std::optional<std::string> NumberPartOf(automation::Variant& vntIndexKey) const;
  // The first member with that number, in order; null when none has it.
  automation::Ref<ListRecord> MemberNumbered(std::string_view number) const;
  const automation::Ref<ListRecord>* IndexedByID(const std::string& identifier) const;
  void IndexIDs();

  std::string_view typeName_;
  const Keys* keys_;
  IdentifierOf identifier_;
  Members members_;
  // Where each identifier's member stood when the index was built, so that
  // repeated lookups cost no search; checked on every hit (the member at that
  // position is still that record and holds that identifier), because records
  // change their identifiers and move without telling.
  struct IndexedMember {
    size_t position;
    const ListRecord* record;
  };
  std::unordered_map<std::string, IndexedMember> idPositions_;
};

}  // namespace pellamor
