#include "pellamor/base/ValidationPass.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "pellamor/base/CacheLines.h"
#include "pellamor/base/Record.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

// A member's checks, its key and its request each read another part of the
// record, and what it points to lies apart in the heap: the walk asks for
// the members ahead of it in steps, the whole record first, then what the
// record points to once it has come, and so overlaps the cache misses of
// several members, where reading part after part would wait for each in
// turn. A member not yet made is made in its turn, never ahead of it.
constexpr int32_t kStepAhead = 8;

void AskForWhole(const Record& record) { AskForLines(&record, sizeof(Record)); }

void AskAhead(const MemberSet& members, int32_t position, int32_t count) {
  if (position + 3 * kStepAhead <= count)
    if (const Record* far = members.MadeAt(position + 3 * kStepAhead)) AskForWhole(*far);
  if (position + 2 * kStepAhead <= count)
    if (const Record* nearer = members.MadeAt(position + 2 * kStepAhead)) nearer->AskForErrorsAndBodies();
  if (position + kStepAhead <= count)
    if (const Record* next = members.MadeAt(position + kStepAhead)) next->AskForEntriesAndRequest();
}

}  // namespace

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
      // The record, not its slot: a member appended while it validates may
      // move the others' slots, never take a member out.
      Record& member = *members_.At(position);
      AskAhead(members_, position, std::min(count, members_.Count()));
      if (!member.ValidateUnder(state_))
        failed.push_back(members_.KeyOf(member).value_or(std::string()));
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
