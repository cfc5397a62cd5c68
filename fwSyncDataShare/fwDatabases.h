// The known company files, keyed by their paths (letter case ignored), in the
// order they were added. Look-ups that find nothing answer Nothing or False
// rather than raising, because every caller asks before it creates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fwSyncDataShare/fwDatabase.h"
#include "platform/automation/Export.h"
#include "platform/automation/KeyedCollection.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {
class Enumerator;
class MemberTable;
}  // namespace pellamor::automation

namespace pellamor::ombrise {

class PELLAMOR_API fwDatabases : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  void Clear() noexcept { items_.Clear(); }
  // The company file with that path, or at that position from 1; Nothing
  // when there is none.
  automation::Ref<fwDatabase> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(items_.Count()); }
  automation::Ref<automation::Enumerator> NewEnum() const;
  // Removes the company file with that path or at that position, if any.
  void Remove(const automation::Variant& vntIndexKey);
  // A new company file under FilePath; error 457 (duplicate key) when one
  // with that path is known, and nothing changes.
  automation::Ref<fwDatabase> Add(const std::string& FilePath,
                                  const std::optional<std::string>& CompanyName = std::nullopt,
                                  const std::optional<std::string>& RootFolderID = std::nullopt);
  bool DBExists(const std::string& FilePath) const { return items_.Contains(FilePath); }
  // Whether EntryID is the synchronised folder of a company file other than
  // the one whose synchronised folder is CurrentID. Folder identifiers
  // compare exactly.
  bool FolderMapped(const std::string& EntryID,
                    const std::optional<std::string>& CurrentID = std::nullopt) const;

  // The company files in order, for C++ callers.
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

private:
  std::optional<size_t> PositionOf(const automation::Variant& vntIndexKey) const;

  automation::KeyedCollection<automation::Ref<fwDatabase>> items_{"fwDatabases"};
};

}  // namespace pellamor::ombrise
