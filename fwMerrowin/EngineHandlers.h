// The controller's handlers of the engine's events. The engine runs inside
// the controller's call and raises its events there: proposed links and
// pending changes become the run's links, conflicts and failed records
// become issues, the open run window follows the pass, and the user's
// cancel reaches the engine at its next record.
//
// Only SyncConflict catches its own failures; every other handler's failure
// goes back to the engine's raising of the event.
#pragma once

#include <cstdint>
#include <string>

#include "fwMerrowin/AddinWindows.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/automation/Export.h"

namespace pellamor::kantrell {

class clsMerrowin;

// The settings' conflict rule as the user's action on a linked pair of the
// first run; NoAction's zero value (0) where the rule names none.
PELLAMOR_API veltrane::fwSyncActionType ActionForConflictRule(ombrise::fwConflictAction rule);

// The connection-error dialog's index for an engine connection failure.
PELLAMOR_API int32_t EngineConnectErrorIndex(int32_t errorNumber);

class PELLAMOR_API EngineHandlers final : public veltrane::fwSyncOutlookEvents {
public:
  explicit EngineHandlers(clsMerrowin& controller) : controller_(controller) {}

  void WorkDone(bool& Cancelled, bool& HidePermissions) override;
  void FWConnectionFailed2(int32_t& ErrNumber) override;
  void RecordProcessed(int16_t& RecordNumber, int16_t& TotalRecords, veltrane::fwSyncActionType& ActionType,
                       bool& Cancel, veltrane::fwEntType& EntityType) override;
  void BackError(int32_t& ErrorNumber, std::string& ErrorDescription,
                 automation::Ref<ombrise::fwDatabase>& dbObject) override;
  void SyncError(std::string& ErrorDescription, veltrane::fwSyncErrType& ErrorType,
                 veltrane::fwSyncActionType& ActionType, veltrane::fwEntType& EntityType, std::string& Name) override;
  void SyncConflict(automation::Ref<mail::ContactItem>& OlContact, automation::Ref<automation::Object>& FwEntity,
                    veltrane::fwEntType& EntityType, bool& IsDupe, std::string& Name) override;
  void FWConnectionEstablished(std::string& CompanyFile) override;
  void ReturnLink(std::string& EntryID, std::string& ListID, std::string& EntryName, veltrane::fwEntType& EntType,
                  veltrane::fwIDReturnType& ReturnType, std::string& CompName, std::string& FileAs, std::string& Phone,
                  std::string& Email, int32_t& TotalCount) override;
  void ReturnAction(std::string& EntryID, std::string& ListID, std::string& EntryName,
                    veltrane::fwSyncActionType& TheAction, std::string& CompName, std::string& FileAs,
                    std::string& Phone, std::string& Email, int32_t& TotalCount, veltrane::fwEntType& EntType) override;

private:
  // Counts one more in the wizard's counter and shows it on its label.
  int32_t CountTally(int32_t counter);
  // Counts a customer or a vendor, the other types with the vendors, and
  // shows the count followed by the text of its type.
  void CountByType(veltrane::fwEntType type, TallyPage page, const char* customersText, const char* vendorsText);

  clsMerrowin& controller_;
};

}  // namespace pellamor::kantrell
