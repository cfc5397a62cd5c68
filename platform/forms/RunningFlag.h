// The flag that keeps two synchronisation runs apart, whichever process
// starts them: a lock on a file, taken with flock. Every flag object opens
// the file on its own, so two objects of one process see each other as two
// processes do, and the kernel drops the lock of a process that ends, so a
// crash never leaves the flag set.
#pragma once

#include <filesystem>

#include "platform/automation/Export.h"

namespace pellamor::forms {

class PELLAMOR_API RunningFlag {
public:
  // The lock file is made when missing; its folder must exist (error 76).
  explicit RunningFlag(std::filesystem::path lockFile);
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;
  ~RunningFlag();

  // True while any flag object, in this process or another, holds the lock.
  bool IsRunning() const;
  // True takes the lock (false when another holds it already); False lets it go.
  bool SetRunning(bool running);

private:
  int descriptor_ = -1;
  bool holding_ = false;
};

}  // namespace pellamor::forms
