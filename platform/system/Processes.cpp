/*
 * Answers process queries through POSIX calls, keeping no state.
 */
#include "platform/system/Processes.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace pellamor::winsys {

int64_t CurrentProcessId() { return ::getpid(); }

bool ProcessRuns(int64_t id) {
  // To kill, zero or a negative id means process groups.
  if (id <= 0 || id > std::numeric_limits<pid_t>::max()) return false;
  // Signal 0 tests the id and delivers nothing.
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

}  // namespace pellamor::winsys
