// The lock that lets one user at a time synchronise a company file: a
// company custom field, fwtdLockTimeStamp, owned by the contact-sync
// components' custom-field owner. A run writes the time into it when it
// starts and renews it while it works; a stamp less than 10 minutes old
// means that somebody is synchronising. The end of a run writes a time far
// in the past, which frees the lock at once.
//
// The engine and the add-in both keep the lock with this one class, each
// writing its lines to its own log.
//
// Stamps are date texts (fwSyncDataShare/DateText.h) of UTC times; stamps of
// earlier versions, local general-date texts, still read as local times. A
// value that is no time at all locks nothing and is logged.
//
// A run killed on this machine cannot release its lock. So that its user
// need not wait the 10 minutes out, each stamp is also recorded on this
// machine, beside the link database in a file of the user's own, with the
// process that wrote it: a stamp still in the company file that this user's
// process wrote or was writing, where that process is gone, holds nothing. The record is a help,
// never a condition: a run that cannot read or write it keeps the lock as
// the company file alone says.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {
class DataExtension;
}

namespace pellamor::veltrane {

inline constexpr const char* kLockFieldName = "fwtdLockTimeStamp";
// How long a stamp holds the lock.
inline constexpr int kLockMinutes = 10;
// What a release writes.
inline constexpr const char* kReleasedLockValue = "1981-01-01T00:00:00Z";

class PELLAMOR_API CrossUserLock {
public:
  using Log = std::function<void(std::string_view message, int32_t level)>;

  // process: the process the stamps are recorded for, this one unless a
  // caller stands in for another.
  explicit CrossUserLock(Log log, int64_t process = CurrentProcess()) : log_(std::move(log)), process_(process) {}

  // The company's lock value, creating the field's definition when the
  // company file has none; nothing when that fails (logged).
  automation::Ref<DataExtension> CheckDataExtFields();
  // Stamps the current time, or with release the released value, and
  // commits it. Never raises: failures are logged and the run goes on.
  void UpdateTimeStamp(bool release);
  // Whether another run holds the lock: a stamp younger than 10 minutes,
  // unless this machine's record says that a process of this user wrote it
  // that is gone. Raises what the company file's reading raises.
  bool LockIsSet();
  // Stamps the lock unless another run holds it: false (and nothing
  // stamped) when one does. The runs of this machine check and stamp one
  // after the other, never both between the other's check and stamp.
  // Raises what LockIsSet raises.
  bool Take();

  static int64_t CurrentProcess();

  // Called between the steps of a stamp: "recorded" once this machine's
  // record names it, "committed" once the company file holds it. A test
  // stops a run there as a kill would. Null for none; returns the hook it
  // replaces.
  using StepHook = void (*)(std::string_view step);
  static StepHook SetStepHook(StepHook hook) noexcept;

private:
  class HolderRecord;
  bool HeldByAnother(const HolderRecord& record);
  // Stamps as UpdateTimeStamp does, and records a stamp that took.
  void Stamp(bool release, HolderRecord& record);

  Log log_;
  int64_t process_;
};

}  // namespace pellamor::veltrane
