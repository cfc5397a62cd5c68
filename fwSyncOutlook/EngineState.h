// What the engine keeps once per thread and shares between its objects and
// the link database. Every engine object of a thread sees the same state:
// the property lets write the four switches, a run sets the rest, and the
// end of any engine object releases what ReleaseEngineState names.
#pragma once

#include <string>

#include "fwSyncDataShare/EnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {
class FWConnection;
}

namespace pellamor::forms {
class Desktop;
}

namespace pellamor::mail {
class Items;
class MAPIFolder;
class NameSpace;
}  // namespace pellamor::mail

namespace pellamor::ombrise {
class fwDatabase;
class fwSyncDataShare;
}  // namespace pellamor::ombrise

namespace pellamor::veltrane {

class dbManager;

struct PELLAMOR_API EngineState {
  // The mail client's namespace in which contacts and folders are looked up.
  automation::Ref<mail::NameSpace> NameSpace;

  // Written by the engine's property lets and kept for the thread's life.
  bool XMLDebug = false;
  ombrise::fwDebugLevel DebugLevel = ombrise::LowLevel;
  bool HidePermissions = false;
  std::string ActiveDBPath;

  // The settings object exists only while a run is in progress; the logs
  // write nothing without it.
  automation::Ref<ombrise::fwSyncDataShare> Settings;
  // The settings of the company file the run works on.
  automation::Ref<ombrise::fwDatabase> ActiveDB;
  automation::Ref<dbManager> LinkDb;
  // Made by the first successful connect of the thread and kept.
  automation::Ref<FWConnection> Connection;
  // The ticket of the session handed over last: the logs never show it.
  std::string Ticket;
  // The sync folder and its contacts after the Private and Personal filters.
  automation::Ref<mail::MAPIFolder> SyncFolder;
  automation::Ref<mail::Items> SyncItems;

  // Where the engine shows a message to the user; set by the host. Without
  // one the message goes to the debug log only.
  forms::Desktop* Desktop = nullptr;

  // What the end of any engine object takes away from the thread.
  void Release();
};

// The state of the calling thread, made empty on first use.
PELLAMOR_API EngineState& ThreadEngineState();

}  // namespace pellamor::veltrane
