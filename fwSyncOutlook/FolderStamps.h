// What a run knows of its contacts' files: the stamp each contact's file had
// when the run read the sync folder, or read the contact in the other folder
// the user moved it to, and the stamp the run's own saves left.
// A file that bears another stamp at the end of the run was written by
// another program while the run went on; neither this run nor the next one's
// look at modification times would see that edit.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::mail {
class ContactItem;
class MAPIFolder;
}  // namespace pellamor::mail

namespace pellamor::veltrane {

class PELLAMOR_API FolderStamps {
public:
  // Every contact of the folder as its file is now; what was known before is forgotten.
  void Take(mail::MAPIFolder& folder);
  // A contact the run saved itself.
  void Saved(const mail::ContactItem& contact);
  // A linked contact the run read outside the folder (moved to another
  // address book): its file as it is now, unless the run knows it already.
  void Met(const mail::ContactItem& contact);
  bool Taken() const noexcept { return taken_; }
  // Whether the contact's file is as the run last read or wrote it: false
  // for one that another program changed since, or made after Take. Before
  // a Take, only the run's own saves are known.
  bool Unchanged(const mail::ContactItem& contact) const;
  // The contacts of the folder that another program made or changed since Take.
  std::vector<automation::Ref<mail::ContactItem>> ChangedElsewhere(mail::MAPIFolder& folder) const;

private:
  bool taken_ = false;
  std::unordered_map<std::string, uint64_t> stamps_;  // by entry ID
};

}  // namespace pellamor::veltrane
