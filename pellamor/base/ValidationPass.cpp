#include "pellamor/base/ValidationPass.h"

#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

// A member's validation may look its parent up in this very list, which
// appends the parent to the members and clears Errors. So the walk goes over
// the members that stood when it began, by their positions (which stay those
// of the request: an appended member comes after them), taking each only as
// it reaches it, and enters the failures it gathered once it ends, also when
// a member stops it.
bool ValidationPass::AllMembers(const ValidMember& valid) const {
  const int32_t count = members_.Count();
  std::vector<std::string> failed;
  const auto enterFailures = [&] {
    for (const std::string& key : failed) errors_.Add(errors::ValidateFailed, key);
  };
  try {
    for (int32_t position = 1; position <= count && position <= members_.Count(); ++position) {
      // Held by the walk: a member appended while it validates may move the others' slots.
      Ref<Record> member = members_.At(position);
      if (!member->Validate())
        failed.push_back(members_.KeyOf(*member).value_or(std::string()));
      else if (valid)
        valid(std::move(member), position);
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
