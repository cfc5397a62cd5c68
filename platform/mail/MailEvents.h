// The event interfaces of the mail client's objects. Every handler does
// nothing unless a sink overrides it; sources call them synchronously.
#pragma once

#include <string>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::mail {

class ContactItem;
class MAPIFolder;

// A folder's Items.
class PELLAMOR_API ItemsEvents {
public:
  virtual ~ItemsEvents() = default;
  virtual void ItemAdd(const automation::Ref<ContactItem>& /*item*/) {}
  virtual void ItemChange(const automation::Ref<ContactItem>& /*item*/) {}
  virtual void ItemRemove() {}
};

// A folder's Folders.
class PELLAMOR_API FoldersEvents {
public:
  virtual ~FoldersEvents() = default;
  virtual void FolderAdd(const automation::Ref<MAPIFolder>& /*folder*/) {}
  virtual void FolderChange(const automation::Ref<MAPIFolder>& /*folder*/) {}
  virtual void FolderRemove() {}
};

class PELLAMOR_API ContactItemEvents {
public:
  virtual ~ContactItemEvents() = default;
  virtual void PropertyChange(const std::string& /*name*/) {}
  // Part of the interface that callers sink; the layer keeps no user
  // properties, so nothing raises it.
  virtual void CustomPropertyChange(const std::string& /*name*/) {}
  virtual void Close(bool& /*cancel*/) {}
};

}  // namespace pellamor::mail
