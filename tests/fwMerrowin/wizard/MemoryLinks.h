// The run's links held in memory, in the order of adding: what the windows'
// tests and benchmarks hand them in place of the add-in's link list.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fwMerrowin/wizard/WizardSession.h"

namespace pellamor::kantrell::test_support {

class MemoryLinks : public RunLinks {
public:
  std::vector<RunLink> links;

  void Clear() override { links.clear(); }
  bool TypeExists(veltrane::fwIDReturnType returnType) const override {
    return std::ranges::any_of(links, [&](const RunLink& link) { return link.ReturnType == returnType; });
  }
  int32_t GetCount(veltrane::fwSyncActionType userAction) const override {
    return static_cast<int32_t>(
        std::ranges::count_if(links, [&](const RunLink& link) { return link.UserAction == userAction; }));
  }
  void ForEach(const std::function<void(RunLink&)>& visit) override {
    for (RunLink& link : links) visit(link);
  }
  RunLink* GetByListID(const std::string& listId) override {
    const auto found = std::ranges::find(links, listId, &RunLink::ListID);
    return found == links.end() ? nullptr : &*found;
  }
  void RemoveNewGhost(const std::string& listId) override {
    const auto found = std::ranges::find_if(
        links, [&](const RunLink& link) { return link.ListID == listId && link.EntryID.empty(); });
    if (found != links.end()) links.erase(found);
  }
};

}  // namespace pellamor::kantrell::test_support
