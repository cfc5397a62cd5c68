// A collection's save files: SaveToXml writes the members of a window, each
// in its saved Ret form with its position as requestID; LoadFromXml reads a
// file's records, in one pass over its text into compact rows, into a member
// set of their own, which the collection takes in place of its members only
// once every row was checked (all or nothing). Reads Keys and SavedRecords;
// lists and transactions alike.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/MemberSet.h"

namespace pellamor {

class xmlBldr;

// The positions a save file takes, from 1: from start to end, both
// included; an end of 0 or less is the last member.
struct SaveWindow {
  int32_t start = 0;
  int32_t end = 0;

  constexpr bool Holds(int32_t position) const { return position >= start && (end <= 0 || position <= end); }
  constexpr bool EndsAt(int32_t position) const { return end > 0 && position >= end; }
};

class SaveFiles {
public:
  // type and keys must outlive the pass and the member sets it makes, which
  // find their members by identifier (a transaction's TxnID) as the set they
  // replace did.
  SaveFiles(const RecordType& type, const Keys& keys, SavedRecords savedRecords,
            MemberSet::IdentifierOf identifier = &MemberSet::ListIDOf) noexcept
      : type_(type), keys_(keys), savedRecords_(savedRecords), identifier_(identifier) {}

  // The members in the window, into a new save file at FilePath; the
  // builder's SaveToFile result.
  int32_t Save(const MemberSet& members, xmlBldr& builder, SaveWindow window, const std::string& FilePath) const;
  // The file's records, the first of each block, loaded as a query's rows
  // are (MemberSet::LoadRows): each row checked by loading's check at once
  // and its record made when first needed, or at once when the check cannot
  // tell or the list cannot say how its records are keyed (LoadedKeysOf); a
  // record is marked as SavedRecords says when it is made and placed where Keys
  // places a loaded record. A file that holds no save file, a
  // record that cannot be read and a file of another record type raise
  // 0x80040405 from the type's name, naming the record's position.
  MemberSet Load(const std::string& FilePath, const MemberSet::RowLoading& loading) const;

private:
  // How a loaded record is keyed: by the key its row gives, by a pending key
  // drawn for its row, or as the record made at load says.
  enum class LoadedKeys : uint8_t { OfRows, Pending, OfMadeRecords };
  LoadedKeys LoadedKeysOf() const;
  // loading for a file of that many records, with a record's failure raised
  // as the save file's, the record marked as SavedRecords says and keyed as
  // LoadedKeysOf says.
  MemberSet::RowLoading SavedRecordLoading(const MemberSet::RowLoading& loading, size_t records) const;

  const RecordType& type_;
  const Keys& keys_;
  SavedRecords savedRecords_;
  MemberSet::IdentifierOf identifier_;
};

}  // namespace pellamor
