#include "pellamor/base/ValidationPass.h"

#include <cstddef>
#include <string>
#include <vector>

#include "pellamor/base/Record.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

// A member's checks, its key and its request each read another part of the
// record: asking for the whole of it as the walk reaches it overlaps their
// cache misses, where reading part after part would wait for each in turn.
void AskForWhole(const Record& record) {
  const char* const start = reinterpret_cast<const char*>(&record);
  for (size_t offset = 0; offset < sizeof(Record); offset += 64) __builtin_prefetch(start + offset);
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
      // Held by the walk: a member appended while it validates may move the others' slots.
      Ref<Record> member = members_.At(position);
      AskForWhole(*member);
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
