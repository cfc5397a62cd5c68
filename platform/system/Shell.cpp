#include "platform/system/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <string>
#include <thread>
#include <utility>

extern char** environ;

namespace pellamor::winsys {
namespace {

constexpr int kOpened = 42;        // any value above 32 means success
constexpr int kFileNotFound = 2;

// A desktop may keep xdg-open running until the document is closed, so the
// caller does not wait; a detached thread reaps the child instead, so that
// it does not linger as a zombie.
int OpenWithDesktop(std::string_view target) {
  std::string program = "xdg-open";
  std::string argument(target);
  char* const arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0)
    return kFileNotFound;
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return kOpened;
}

std::mutex handlerMutex;
ShellOpenHandler installedHandler = OpenWithDesktop;

}  // namespace

int ShellOpen(std::string_view target) {
  ShellOpenHandler handler;
  {
    const std::lock_guard lock(handlerMutex);
    handler = installedHandler;
  }
  // Called outside the lock, so a handler may itself install another.
  return handler(target);
}

void SetShellOpenHandler(ShellOpenHandler handler) {
  const std::lock_guard lock(handlerMutex);
  installedHandler = handler ? std::move(handler) : OpenWithDesktop;
}

}  // namespace pellamor::winsys
