#include "pellamor/base/ValidationPass.h"

#include <string>
#include <utility>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

// A member's validation may look its parent up in this very list, which
// appends the parent to the members and clears Errors. So the walk keeps its
// own copy of the members as they stood when it began (their positions stay
// those of the request), and enters the failures it gathered once it ends,
// also when a member stops it. It lets go of each member once it has
// validated it, while the member is at hand, rather than of all at the end.
bool ValidationPass::AllMembers(const ValidMember& valid) const {
  std::vector<Ref<Record>> members(members_.begin(), members_.end());
  std::vector<std::string> failed;
  const auto enterFailures = [&] {
    for (const std::string& key : failed) errors_.Add(errors::ValidateFailed, key);
  };
  try {
    int32_t position = 0;
    for (Ref<Record>& held : members) {
      const Ref<Record> member = std::move(held);
      ++position;
      if (!member->Validate())
        failed.push_back(members_.KeyOf(*member).value_or(std::string()));
      else if (valid)
        valid(member, position);
    }
  } catch (...) {
    enterFailures();
    throw;
  }
  enterFailures();
  return failed.empty();
}

bool ValidationPass::OneMember(const Ref<automation::Object>& member, CommitStyle::FailedMember naming) const {
  if (automation::Invoke(member, "Validate").ToBool()) return true;
  errors_.Add(errors::ValidateFailed, naming == CommitStyle::FailedMember::ByPosition
                                          ? std::to_string(members_.PositionOf(*member))
                                          : automation::Invoke(member, "CollectionKey").ToString());
  return false;
}

}  // namespace pellamor
