// Per-thread (apartment) state and component start-up.
//
// Every thread that uses a component is an apartment of its own: the
// component's state lives in function-local thread_local objects, created on
// the thread's first use and destroyed when the thread ends, and its start-up
// routine runs once on each thread before the component's first object is
// used there.
#pragma once

#include "platform/automation/Export.h"

namespace pellamor::automation {

class PELLAMOR_API Component {
public:
  using Startup = void (*)();

  constexpr Component(const char* name, Startup startup) noexcept : name_(name), startup_(startup) {}

  const char* Name() const noexcept { return name_; }

  // Runs the start-up routine unless it already ran (or is running) on this
  // thread. A start-up that fails is not marked done, so the next use tries
  // again; its error reaches the caller.
  void EnsureStarted() const;
  bool StartedOnThisThread() const noexcept;

private:
  const char* name_;
  Startup startup_;
};

}  // namespace pellamor::automation
