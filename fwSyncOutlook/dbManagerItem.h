// One link in memory: what a caller stages in a dbManager before it writes
// the links to the link table in one pass. A plain record of public fields.
#pragma once

#include <string>

#include "fwSyncDataShare/PublicVariable.h"
#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::automation {
class MemberTable;
}

namespace pellamor::veltrane {

class PELLAMOR_API dbManagerItem : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  // ---- Public variables, in the order of the type library.
  // The contact's entry ID; also the item's key among the staged links.
  OMBRISE_PUBLIC_VARIABLE(std::string, EntryID);
  // The customer's or vendor's list ID; empty while the contact is unlinked.
  OMBRISE_PUBLIC_VARIABLE(std::string, ListID);
  OMBRISE_PUBLIC_VARIABLE(std::string, FullName);
  // The path of the company file the link belongs to.
  OMBRISE_PUBLIC_VARIABLE(std::string, FWFile);
  // The entry ID of the contact's folder.
  OMBRISE_PUBLIC_VARIABLE(std::string, FolderID);
  OMBRISE_PUBLIC_VARIABLE(fwEntType, EntType);
  // Kept for the caller's own bookkeeping; the link table has no column for it.
  OMBRISE_PUBLIC_VARIABLE(bool, IsLinked);
  OMBRISE_PUBLIC_VARIABLE(bool, IsOLDirty);
  OMBRISE_PUBLIC_VARIABLE(bool, IsFWDirty);
};

}  // namespace pellamor::veltrane
