// The member table that line collections share, as a sequence each
// collection edits where its interface differs (record::Sequence):
//   ObjectState, Errors, Add, ItemExists, Item (the default member), Clear,
//   Count, NewEnum, the totals, Remove
// with the collection's own Add and totals.
#pragma once

#include "pellamor/base/Sequence.h"
#include "pellamor/transactions/LineCollection.h"
#include "platform/automation/Dispatch.h"

namespace pellamor::line_members {

template <class L> struct Of {
  using C = LineCollection<L>;
  static constexpr automation::Member kItem = automation::Default(automation::Method<&C::Item>("Item"));
  static constexpr automation::Member kClear = automation::Method<&C::Clear>("Clear");
  static constexpr automation::Member kNewEnum = automation::EnumeratorMember(automation::Get<&C::NewEnum>("NewEnum"));

  template <class... Totals> static constexpr auto Members(automation::Member add, Totals... totals) {
    using namespace automation;
    return record::Join<Member>(Get<&C::ObjectState>("ObjectState"), Get<&C::Errors>("Errors"), add,
                                Get<&C::ItemExists>("ItemExists"), kItem, kClear, Get<&C::Count>("Count"), kNewEnum,
                                totals..., Method<&C::Remove>("Remove"));
  }
};

}  // namespace pellamor::line_members
