/*
 * Keeps one process-wide table from lower-cased ProgIDs to factory functions and creates objects
 * through it. Registering, removing and looking up a class fold the name the same way and hold the
 * table's mutex while they touch it. CreateObject copies the factory out under the lock and calls
 * it afterwards.
 */
#include "platform/automation/ClassRegistry.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/automation/ComError.h"

namespace pellamor::automation {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, ClassFactory> factories;
};

Registry& TheRegistry() {
  // Built on the first call, so a class registered during another file's static initialization
  // finds it ready.
  static Registry registry;
  return registry;
}

// ProgIDs are ASCII ("Vendor.Class.1").
std::string FoldProgId(std::string_view progId) {
  std::string folded(progId);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

ClassFactory FindFactory(std::string_view progId) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.factories.find(FoldProgId(progId));
  return it == registry.factories.end() ? nullptr : it->second;
}

}  // namespace

void RegisterClass(std::string_view progId, ClassFactory factory) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.factories[FoldProgId(progId)] = factory;
}

void UnregisterClass(std::string_view progId) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  registry.factories.erase(FoldProgId(progId));
}

bool IsClassRegistered(std::string_view progId) { return FindFactory(progId) != nullptr; }

Ref<Object> CreateObject(std::string_view progId) {
  ClassFactory factory = FindFactory(progId);
  // The lock is already released, so a factory may itself call CreateObject without deadlocking.
  if (factory) return factory();
  // The description names the class looked for, so that a missing request
  // processor or component says which one it is.
  throw RuntimeError(errors::CannotCreateObject, "CreateObject", Quoted(progId));
}

}  // namespace pellamor::automation
