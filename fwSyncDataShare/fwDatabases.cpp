/*
 * Keeps the company files of the settings in a collection that is reached by path or by position
 * counted from 1. Item and Remove both resolve their key through PositionOf, so a key that matches
 * nothing gives a null reference or does nothing, rather than an error. Add creates the object,
 * fills it and files it under its path.
 */
#include "fwSyncDataShare/fwDatabases.h"

#include <vector>

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor::ombrise {

using automation::Ref;
using automation::Variant;

Ref<fwDatabase> fwDatabases::Item(const Variant& vntIndexKey) const {
  const std::optional<size_t> position = PositionOf(vntIndexKey);
  return position ? items_.Item(*position) : nullptr;
}

Ref<automation::Enumerator> fwDatabases::NewEnum() const {
  // The enumerator gets a list copied at the time of the call, so adding or removing company files
  // during a loop does not change what the loop visits.
  return automation::MakeEnumerator(std::vector<Variant>(begin(), end()));
}

void fwDatabases::Remove(const Variant& vntIndexKey) {
  if (const std::optional<size_t> position = PositionOf(vntIndexKey)) items_.Remove(*position);
}

Ref<fwDatabase> fwDatabases::Add(const std::string& FilePath, const std::optional<std::string>& CompanyName,
                                 const std::optional<std::string>& RootFolderID) {
  Ref<fwDatabase> database = automation::New<fwDatabase>();
  database->SetCompanyName(CompanyName.value_or(""));
  database->SetFilePath(FilePath);
  database->SetRootFolderID(RootFolderID.value_or(""));
  // The path is passed as the key separately from the FilePath property set above; both must start
  // out the same.
  items_.Add(database, FilePath);
  return database;
}

bool fwDatabases::FolderMapped(const std::string& EntryID, const std::optional<std::string>& CurrentID) const {
  const std::string current = CurrentID.value_or("");
  for (const Ref<fwDatabase>& database : items_) {
    const std::string& folder = database->SyncFolderID();
    // Folders equal to CurrentID are passed over, so a company file's own folder does not count as
    // taken. With folders "A" and "B", asking for "B" gives true, but false when CurrentID is "B"
    // as well.
    if (folder != current && folder == EntryID) return true;
  }
  return false;
}

// A text names a path; anything else is read as a position. What names no
// company file, or cannot be read as either, gives nothing.
std::optional<size_t> fwDatabases::PositionOf(const Variant& vntIndexKey) const {
  // A string is not tried as a number: "2" looks for a company file with the path "2", not for the
  // second one.
  if (vntIndexKey.Type() == automation::VarType::String) {
    const std::string& path = vntIndexKey.AsString();
    if (!items_.Contains(path)) return std::nullopt;
    return items_.PositionOf(path);
  }
  try {
    const int32_t position = vntIndexKey.ToLong();
    // Both ends are checked before the cast, so a negative number never becomes a large size_t.
    // With three company files, 0 and 4 give nothing.
    if (position >= 1 && position <= Count()) return static_cast<size_t>(position);
  } catch (const automation::ComError&) {
    // not a number: no such company file
  }
  return std::nullopt;
}

// Item is marked as the default member and NewEnum as the enumerator, which lets automation
// callers index the collection directly and loop over it. The table is built once and shared by
// all instances.
const automation::MemberTable* fwDatabases::Members() const noexcept {
  using namespace automation;
  using C = fwDatabases;
  // clang-format off
  static const MemberTable table("fwDatabases", {
      Method<&C::Clear>("Clear"),
      Default(Method<&C::Item>("Item")),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Method<&C::Remove>("Remove"),
      Method<&C::Add>("Add"),
      Method<&C::DBExists>("DBExists"),
      Method<&C::FolderMapped>("FolderMapped"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::ombrise
