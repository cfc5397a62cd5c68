// The run's link list as the add-in's windows walk it: what the engine's
// passes propose to link, add or change, one entry a contact or record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fwSyncOutlook/EngineTypes.h"
#include "fwSyncOutlook/EnumTypes.h"

namespace pellamor::kantrell {

// One contact or record that a run proposes to link, add or change.
struct RunLink {
  std::string Name;
  std::string ListID;
  std::string EntryID;
  std::string CompanyName;
  std::string LastName;
  std::string FirstName;
  std::string FileAs;
  std::string Email;
  veltrane::fwEntType EntType = veltrane::fwCust;
  veltrane::fwIDReturnType ReturnType = veltrane::LinkSuccess;
  int32_t StatusAction = 0;  // a fwActionType, or 0
  veltrane::fwSyncActionType UserAction = veltrane::NoAction;
};

// The run's link list as the windows walk it, in the order of adding.
class RunLinks {
public:
  virtual ~RunLinks() = default;
  virtual void Clear() = 0;
  virtual bool TypeExists(veltrane::fwIDReturnType returnType) const = 0;
  virtual int32_t GetCount(veltrane::fwSyncActionType userAction) const = 0;
  virtual void ForEach(const std::function<void(RunLink&)>& visit) = 0;
  // The first link whose ListID is listId; null when none.
  virtual RunLink* GetByListID(const std::string& listId) = 0;
  // Removes the first link of listId that has no contact (its EntryID empty).
  virtual void RemoveNewGhost(const std::string& listId) = 0;
};

}  // namespace pellamor::kantrell
