// The members of a collection: records in insertion order, positions from 1,
// each under the key its Keys value gives it (compared without regard to
// case), and an index of their identifiers. The membership half of every
// collection, lists and transactions alike; the collection around it decides
// when members come and go.
//
// A member loaded from a response's rows (LoadRows) is a slot that holds the
// shared rows and the row's index until its record is first needed: Item,
// At, Find, the lookup by identifier and the walk over the members make it
// then, through the load's reader, and keep it in the slot. The row gives
// the member its key and its identifier without a record, and the rows live
// as long as a slot or a record made from them needs them.
//
// Errors come from the record type's name: a key no member holds is error 5,
// a position past the members 9, a key taken the Keys value's error or the
// duplicate-key error 457 naming the key.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/Record.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/base/ResponseRows.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/TextIndex.h"
#include "platform/automation/Export.h"
#include "platform/automation/KeyedCollection.h"

namespace pellamor {

// Only Made is exported: the inline walks over the members (the iterator,
// At, Snapshot) call it wherever they are compiled.
class MemberSet {
  static constexpr uint32_t kNoLoad = UINT32_MAX;
  // A record, or the row of a load it is made from on first need.
  struct Member {
    // Made on first need by const finders, hence mutable.
    mutable automation::Ref<Record> record;
    uint32_t load = kNoLoad;
    uint32_t row = 0;  // in the load's rows
  };
  using Members = automation::KeyedCollection<Member>;

public:
  // The identifier the index finds members by (a list record's ListID).
  using IdentifierOf = const std::string& (*)(const Record& record);
  // A list record's identifier, the default.
  static const std::string& ListIDOf(const Record& record) { return record.ListID(); }

  // The row a member's record is made from, when it is first needed.
  struct LoadedRow {
    RowRef row;            // which the record may keep
    int32_t position;      // among the rows of its load, from 1
    const MemberSet* set;  // which holds the load: a save file loads into a set of its own
    uint32_t load;         // which load of the set, for ChildrenOf
    RowChecked checked;    // by RowLoading::check, at load
  };
  // How the members of a load of rows are made and checked.
  struct RowLoading {
    // The record of a row.
    std::function<automation::Ref<Record>(const LoadedRow& row)> read;
    // Raises as reading the row would for a value that cannot be converted;
    // false when only reading it can tell, and its record is then made at
    // once, so that every error of a load still raises while it loads.
    std::function<bool(const RowNode& row)> check;
    // The element of the identifier the index finds members by.
    std::string_view identifier = "ListID";
    // The key of the row at a position of the load (from 1), where it is not
    // the key the row gives: a save file's New records keyed by pending keys.
    std::function<std::string(int32_t position)> keyAt{};
    // Which key the row gives its member.
    enum class Key : uint8_t {
      // The key of the list's rule (Keys::RowKey); a list without one makes
      // each record at load.
      OfList,
      // Its identifier (a transaction read under its TxnID); an empty one is
      // no key where the list keys by position.
      Identifier,
      // None: the member is reached by position (Keys::Mode::Position).
      None,
    };
    Key key = Key::OfList;
  };

  // Walks the members in order, making each record as it is reached.
  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = automation::Ref<Record>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    const_iterator(const MemberSet* set, Members::const_iterator at) noexcept : set_(set), at_(at) {}
    reference operator*() const { return set_->Made(*at_); }
    pointer operator->() const { return &set_->Made(*at_); }
    const_iterator& operator++() noexcept {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) noexcept { return const_iterator(set_, at_++); }
    friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept { return a.at_ == b.at_; }

  private:
    const MemberSet* set_ = nullptr;
    Members::const_iterator at_;
  };

  // typeName is the errors' source and must outlive the set, as keys must.
  MemberSet(std::string_view typeName, const Keys& keys, IdentifierOf identifier = &ListIDOf);
  // What the set finds its members by, for a set that takes its place.
  IdentifierOf Identifier() const noexcept { return identifier_; }

  // ---- Finding ----

  int32_t Count() const noexcept { return static_cast<int32_t>(members_.Count()); }
  const_iterator begin() const noexcept { return const_iterator(this, members_.begin()); }
  const_iterator end() const noexcept { return const_iterator(this, members_.end()); }
  // The members as they are now, each as an R (an empty Ref for one that is
  // no R): what a collection's range-for walks, so that the loop may change
  // the collection.
  template <class R> std::vector<automation::Ref<R>> Snapshot() const {
    std::vector<automation::Ref<R>> records;
    records.reserve(static_cast<size_t>(Count()));
    for (const automation::Ref<Record>& member : *this) records.push_back(member.template As<R>());
    return records;
  }
  // A number is a position from 1, a text a key, an object its default
  // member's value; a missing one raises 9 or 5. With numbered records a
  // member is also found by its number (Nothing when none has it) and by
  // "number · name".
  automation::Ref<Record> Item(const automation::Variant& vntIndexKey) const;
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // Item and ItemExists with the key passed in-out: in a list with numbered
  // records, a key "number · name" is left holding the name part.
  automation::Ref<Record> ItemOfKey(automation::Variant& vntIndexKey) const;
  bool ItemOfKeyExists(automation::Variant& vntIndexKey) const;
  const automation::Ref<Record>& At(int32_t position) const {
    return Made(members_.Item(static_cast<size_t>(position)));
  }
  // The record at a position once it is made, else null: a walk asks for
  // what lies ahead of it without making a record before its turn.
  const Record* MadeAt(int32_t position) const { return members_.Item(static_cast<size_t>(position)).record.get(); }
  // The member under key; null when none is.
  const automation::Ref<Record>* Find(std::string_view key) const;
  // The children of the member's row among the rows of its load, found when
  // first asked for, as `list` references them; they outlive the set.
  ChildRows ChildrenOf(const LoadedRow& row, foEnumListType list) const;

  // The position of that very object (not of an equal key); 0 when it is no member.
  int32_t PositionOf(const automation::Object& record) const;
  // The member holding an identifier, through the index; null when none does.
  const automation::Ref<Record>* HeldByID(const std::string& identifier);

  // ---- Keys ----

  // The key a record joins under; none for an empty key where Keys keeps
  // such records unkeyed.
  std::optional<std::string> KeyOf(const Record& record) const;
  // A member other than record is stored under key.
  bool KeyHeldByOther(const std::string& key, const Record& record) const;
  // The error of an add whose key is taken: the Keys value's, with the full
  // name as its detail, else the duplicate-key error, which names the key.
  [[noreturn]] void RaiseKeyTaken(const std::string& fullName, std::string_view key) const;

  // ---- Changing ----

  // At the end under its own key; a key taken is treated as Keys::Taken says.
  void AddUnderOwnKey(const automation::Ref<Record>& record);
  // At the end under its own key, which must be free.
  void Append(const automation::Ref<Record>& record);
  // A member, the position it stood at when last seen, which is checked
  // before it is trusted, and its key (KeyOf), asked while the caller had
  // the record at hand.
  struct Placed {
    automation::Ref<Record> record;
    int32_t position;
    std::optional<std::string> key;
  };
  // The records, members already, move to the end under their own keys, in
  // their order, together, but for one held under its own CollectionKey
  // already, which stays in its place; when a key is taken the others still
  // find their places before the first such error is raised.
  void MoveToOwnKeys(const std::vector<Placed>& records);
  void Remove(const automation::Variant& vntIndexKey);
  void RemoveAt(int32_t position) { members_.Remove(static_cast<size_t>(position)); }
  // A member at the end for each row of rets, a row of rows, under the key
  // the row gives by Keys::RowKey (or loading's keyAt), its record made when
  // first needed. A row
  // that loading cannot check, or a list without a row key, has its record
  // made at once; a key taken is treated as AddUnderOwnKey treats it. The
  // load is a shared change (NoteSharedChange): the records that references
  // find by name are others now.
  void LoadRows(std::shared_ptr<const ResponseRows> rows, std::span<const ResponseRows::Row> rets,
                RowLoading loading);
  // The records live on while others hold them; the identifier index and
  // the loaded rows go with them at once rather than lingering until the
  // next look-up rebuilds the index (a record made from a row holds what it
  // read itself).
  void Clear() noexcept {
    members_.Clear();
    idPositions_.Clear();
    loads_.clear();
  }

private:
  // The rows of one LoadRows, with how their records are made.
  struct Load {
    std::shared_ptr<const ResponseRows> rows;
    RowLoading loading;
    uint32_t firstRow;  // of its answer, for positions
    uint32_t endRow;
    ResponseRows::PathId identifier;
    std::shared_ptr<const RowChildren> children;
  };

  // A member that is still a row when it is first needed was left so because
  // loading checked its row; one that loading cannot check is made at once
  // (RowChecked::No). Its record asks for the rows after its own, which a
  // walk over the members reaches next (Ahead::Asked); a look-up by
  // identifier, which reaches members anywhere, asks for nothing.
  enum class Ahead : uint8_t { Asked, NotAsked };
  PELLAMOR_API const automation::Ref<Record>& Made(const Member& member, RowChecked checked = RowChecked::Yes,
                                                   Ahead ahead = Ahead::Asked) const;
  // The member's identifier, from its record or its row.
  std::string_view IdentifierAt(const Member& member) const;
  static std::string_view IdentifierOfRow(const Load& load, uint32_t row);
  // The key the load's loading gives the row.
  static std::string_view KeyOfRow(const Load& load, uint32_t row);
  // At the end under key (none: unkeyed); a key taken is treated as
  // Keys::Taken says.
  void AddUnderKey(const automation::Ref<Record>& record, const std::optional<std::string>& key);
  // Whether the record is the member under its key: read from the slot
  // where it stands, which a record placed right is found at without a
  // look-up.
  bool HeldUnderOwnKey(const Placed& placed) const;
  // The row member as a new member under key (without one for an empty key
  // where the list keys by position, as KeyOf leaves such a record), or as a
  // record when the key is taken.
  void AddRowUnderKey(const Member& member, std::string_view key);
  const Member& Indexed(const automation::Variant& vntIndexKey) const;
  // The number part of a numbered list's text key; see ItemOfKey.
  std::optional<std::string> NumberPartOf(automation::Variant& vntIndexKey) const;
  // The first member with that number, in order; null when none has it.
  automation::Ref<Record> MemberNumbered(std::string_view number) const;
  const automation::Ref<Record>* IndexedByID(const std::string& identifier) const;
  void IndexIDs();
  // Asks for the entries of a member's row, where IndexIDs finds its
  // identifier; a made member's record holds its own.
  void AskForIdentifierOf(const Member& member) const noexcept;

  std::string_view typeName_;
  const Keys* keys_;
  IdentifierOf identifier_;
  Members members_;
  // Where each identifier's member stood when the index was built, so that
  // repeated lookups cost no search; checked on every hit (the member at that
  // position is still that record and holds that identifier), because records
  // change their identifiers and move without telling. The identifier is
  // read again only once a record may have changed one since the index was
  // built (Record::IdentifierChanges): reading it is most of a hit.
  // A member not yet made is known by its load and row, and indexed by a
  // view of its row's identifier; a made one by a copy of its record's, which
  // the record may change.
  struct IndexedMember {
    size_t position;
    const Record* record;
    uint32_t load;
    uint32_t row;
  };
  TextIndex<IndexedMember> idPositions_;
  uint64_t identifierChangesIndexed_ = 0;
  std::vector<Load> loads_;
};

}  // namespace pellamor
