// Validating a collection's members before a commit, or for Validate: each
// member checks itself, and each that fails leaves one entry in the
// collection's Errors (0x800403F3) naming it; the member's own Errors says
// why. Lists and transactions alike.
#pragma once

#include <cstdint>
#include <functional>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/MemberSet.h"

namespace pellamor {

class pmErrors;

class ValidationPass {
public:
  // Handed each valid member with its position, in position order. The
  // member set holds it: the walk holds no reference of its own.
  using ValidMember = std::function<void(Record& member, int32_t position)>;

  // The members' checks are known to pass or not under state: a commit
  // looks the thread's state up once for its validation and its requests.
  ValidationPass(const MemberSet& members, pmErrors& errors, BodyState state = BodyState::OfThread()) noexcept
      : members_(members), errors_(errors), state_(state) {}

  // Every member, in position order; a failure is named by the member's key.
  // True when none failed.
  bool AllMembers(const ValidMember& valid = {}) const;
  // One object, validated late-bound, so that any object with a Validate
  // member passes this step; a failure is named as naming says. True when
  // it is valid.
  bool OneMember(const automation::Ref<automation::Object>& member, CommitStyle::FailedMember naming) const;

private:
  const MemberSet& members_;
  pmErrors& errors_;
  const BodyState state_;
};

}  // namespace pellamor
