// The installed product as the machine sees it: where its ini file is, which
// company file it has open, and the faults that tests can make it show.
//
// The company file the product has open is, in this order:
//   PELLAMOR_COMPANY_FILE   a company file path (a path of this machine, or a
//                           Windows path, which platform/system maps)
//   the "DataFile" value of section "PREFS" of the product's ini file,
//   "c:\Program Files\Brennick\Fenwold Pro\fww.ini" (mapped the same way).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/fenwold/HostSettings.h"
#include "platform/fenwold/Status.h"

namespace pellamor::fenwold {

inline constexpr const char* kCompanyFileVariable = "PELLAMOR_COMPANY_FILE";

PELLAMOR_API std::filesystem::path ProductIniFile();
// The path of the company file the product has open, as the product names
// it; empty when it has none open.
PELLAMOR_API std::string OpenCompanyFileName();
// What chose the company file a session was asked for, and how to choose
// another: the sentence that a missing company file's error ends with, so
// that a user knows what to change. named: the client named the file itself.
PELLAMOR_API std::string CompanyFileChoice(bool named);
// A company file path as clients give it, on this machine: a path that starts
// with "/" stands as it is, any other is a Windows path.
PELLAMOR_API std::filesystem::path LocalCompanyPath(std::string_view path);
// Makes a new, empty company file at path, named after the file, as the
// product's set-up does; a company file already there stays as it is.
// Sessions open only company files that are there.
PELLAMOR_API void CreateCompanyFile(const std::filesystem::path& path);
// A backup of the company file at path, written whole to copy (which must not
// be there yet) while sessions may have the file open, as the product's
// backup takes one.
PELLAMOR_API void BackUpCompanyFile(const std::filesystem::path& path, const std::filesystem::path& copy);
// The company file at path takes back what a backup holds, as the product's
// restore from an older copy does: its records, counters and edit sequences
// are the backup's, in one step; sessions that have it open read the restored
// company from their next request.
PELLAMOR_API void RestoreCompanyFile(const std::filesystem::path& path, const std::filesystem::path& backup);

// Faults for tests, process-wide: every request processor of the process
// shows them. The clock the product stamps records with is the one of
// platform/system (winsys::ScopedClock installs another).
class PELLAMOR_API FaultPlan {
public:
  // OpenConnection, or BeginSession, fails with this reason until Clear.
  void RefuseConnections(std::string reason);
  void RefuseSessions(std::string reason);
  // The next message called messageName ("CustomerAddRq") is answered with
  // this status and not carried out; with untilCleared, every such message
  // until Clear.
  void ForceStatus(std::string messageName, int32_t code, std::string message = {}, bool untilCleared = false);
  // The next response is cut short, so that it is not well-formed XML.
  void MalformNextResponse();
  // Every session reports this host instead of its company file's.
  void OverrideHost(HostSettings host);
  // The version value of the processor's early-bound interface.
  void SetInterfaceVersion(int16_t version);
  void Clear();

  std::optional<std::string> ConnectionRefusal() const;
  std::optional<std::string> SessionRefusal() const;
  std::optional<Status> TakeForcedStatus(std::string_view messageName);
  bool TakeMalformedResponse();
  std::optional<HostSettings> Host() const;
  int16_t InterfaceVersion() const;

private:
  mutable std::mutex mutex_;
  std::optional<std::string> connectionRefusal_;
  std::optional<std::string> sessionRefusal_;
  struct ForcedStatus {
    Status status;
    bool untilCleared = false;
  };
  std::map<std::string, ForcedStatus, std::less<>> forcedStatuses_;
  bool malformNextResponse_ = false;
  std::optional<HostSettings> host_;
  std::optional<int16_t> interfaceVersion_;
};

PELLAMOR_API FaultPlan& Faults();

// Clears the faults when a test ends.
class PELLAMOR_API ScopedFaults {
public:
  ScopedFaults() { Faults().Clear(); }
  ScopedFaults(const ScopedFaults&) = delete;
  ScopedFaults& operator=(const ScopedFaults&) = delete;
  ~ScopedFaults() { Faults().Clear(); }
  FaultPlan* operator->() const { return &Faults(); }
};

}  // namespace pellamor::fenwold
