// The add-in's session with the open company file for one run: the request
// processor by its ProgID, a session on it, and the library's connection on
// that session, which the engine later takes over with the same ticket.
// Before a run may go on the connection must show that the user may read
// customers and vendors, that the file is no sample company and that the
// product's fwXML version is supported.
//
// The session lives in the thread's run state (ReqProcessor, SessionTicket,
// FwConn) from ConnectToFenwold to KillFWConn. The ticket never reaches the log.
#pragma once

#include <cstdint>

#include "platform/automation/Export.h"

namespace pellamor::kantrell {

// The ProgID of the maker's request processor.
inline constexpr const char* kRequestProcessorProgID = "pellamorRqP.RequestProcessor";
// The application identifier the add-in opens its connection with.
inline constexpr const char* kAddinApplicationID = "{8E2B5C71-4A9D-4F36-B1E8-2D7C6A0F9E53}";

// True when the session is open and every check passed. A check that fails
// shows its dialog and leaves the session open for the run's end steps; an
// error shows the connection-error dialog for its number and ends the session.
// quiet shows no connecting window.
PELLAMOR_API bool ConnectToFenwold(bool quiet);
// Sets the settings' PermissionsRestrict from reading one customer and one
// vendor. Raises what the reads raise.
PELLAMOR_API void CheckFWPermissions();
// The connection-error dialog for an error number of the request processor.
PELLAMOR_API void MapConnectError(int32_t errorNumber);
// The dialog index of an error number of the request processor.
PELLAMOR_API int32_t ConnectErrorIndexOf(int32_t errorNumber);
// Ends the session and drops the processor and the connection; never raises.
PELLAMOR_API void KillFWConn();
// Closes nothing: the engine goes on with the same session, in this process,
// so its start waits for nothing either. Logs the hand-over.
PELLAMOR_API void CloseFenwoldConnection();
// Releases the thread's objects at shutdown: the connection, the link
// database, the run's issues and the settings.
PELLAMOR_API void DumpObjects();
// True when the open company file has no settings yet; otherwise its
// settings become the active ones. False (logged) on an error.
PELLAMOR_API bool IsNewFile();

}  // namespace pellamor::kantrell
