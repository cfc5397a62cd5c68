// A collection's save files: SaveToXml writes the members of a window, each
// in its saved Ret form with its position as requestID; LoadFromXml reads a
// file's records, in one pass over its text into compact rows, into a member
// set of their own, which the collection takes in place of its members only
// once the whole file was read. Reads Keys and SavedRecords; lists and
// transactions alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/MemberSet.h"
#include "platform/automation/Export.h"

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

class PELLAMOR_API SaveFiles {
public:
  // A new record read from one Ret of the file; it raises a ComError for a
  // Ret it cannot read.
  using ReadRecord = std::function<automation::Ref<ListRecord>(const RowRef& ret)>;

  // type and keys must outlive the pass and the member sets it makes.
  SaveFiles(const RecordType& type, const Keys& keys, SavedRecords savedRecords) noexcept
      : type_(type), keys_(keys), savedRecords_(savedRecords) {}

  // The members in the window, into a new save file at FilePath; the
  // builder's SaveToFile result.
  int32_t Save(const MemberSet& members, xmlBldr& builder, SaveWindow window, const std::string& FilePath) const;
  // The file's records, each read, marked as SavedRecords says, placed where
  // Keys places a loaded record, and added under its own key. A file that
  // holds no save file, a record that cannot be read and a file of another
  // record type raise 0x80040405 from the type's name.
  MemberSet Load(const std::string& FilePath, const ReadRecord& read) const;

private:
  const RecordType& type_;
  const Keys& keys_;
  SavedRecords savedRecords_;
};

}  // namespace pellamor
