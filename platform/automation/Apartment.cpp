#include "platform/automation/Apartment.h"

#include <algorithm>
#include <vector>

namespace pellamor::automation {
namespace {

// Components started on this thread; a handful at most.
std::vector<const Component*>& StartedComponents() {
  thread_local std::vector<const Component*> started;
  return started;
}

}  // namespace

bool Component::StartedOnThisThread() const noexcept {
  const auto& started = StartedComponents();
  return std::find(started.begin(), started.end(), this) != started.end();
}

void Component::EnsureStarted() const {
  if (StartedOnThisThread()) return;
  // Marked before it runs: the start-up itself creates the component's objects.
  StartedComponents().push_back(this);
  try {
    startup_();
  } catch (...) {
    auto& started = StartedComponents();
    started.erase(std::find(started.begin(), started.end(), this));
    throw;
  }
}

}  // namespace pellamor::automation
