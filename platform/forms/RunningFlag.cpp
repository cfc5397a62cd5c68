#include "platform/forms/RunningFlag.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/automation/ComError.h"

namespace pellamor::forms {

RunningFlag::RunningFlag(std::filesystem::path lockFile) {
  descriptor_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor_ < 0)
    throw automation::RuntimeError(automation::errors::PathNotFound, "RunningFlag", automation::Quoted(lockFile.string()));
}

RunningFlag::~RunningFlag() { close(descriptor_); }

// A lock taken through another open of the file refuses ours: so another
// flag, of this process or another, holds it.
bool RunningFlag::IsRunning() const {
  if (holding_) return true;
  if (flock(descriptor_, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  flock(descriptor_, LOCK_UN);
  return false;
}

bool RunningFlag::SetRunning(bool running) {
  if (running == holding_) return true;
  if (running) {
    holding_ = flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
    return holding_;
  }
  flock(descriptor_, LOCK_UN);
  holding_ = false;
  return true;
}

}  // namespace pellamor::forms
