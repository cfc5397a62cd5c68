// The members of the list collections' interfaces, each named once: the
// interfaces list them in orders of their own. Included by the collections'
// .cpp files only.
#pragma once

#include <span>
#include <vector>

#include "pellamor/base/ListCollection.h"
#include "pellamor/base/CollectionMembers.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Export.h"

namespace pellamor::list_members {

using automation::Member;

inline constexpr Member kItem = automation::Default(automation::Method<&ListCollection::Item>("Item"));
inline constexpr Member kDelete = automation::Method<&ListCollection::Delete>("Delete");
inline constexpr Member kErrors = automation::Get<&ListCollection::Errors>("Errors");
inline constexpr Member kItemExists = automation::Get<&ListCollection::ItemExists>("ItemExists");
inline constexpr Member kCount = automation::Get<&ListCollection::Count>("Count");
inline constexpr Member kNewEnum = automation::EnumeratorMember(automation::Get<&ListCollection::NewEnum>("NewEnum"));
inline constexpr Member kRemove = automation::Method<&ListCollection::Remove>("Remove");
inline constexpr Member kClear = automation::Method<&ListCollection::Clear>("Clear");
inline constexpr Member kValidate = automation::Method<&ListCollection::Validate>("Validate");
inline constexpr Member kCommit2 = automation::Method<&ListCollection::Commit2>("Commit2");
inline constexpr Member kCommit = automation::Method<&ListCollection::Commit>("Commit");
// GetAll to Commit, alike in most of these interfaces; the to-do list
// puts its own query between the two runs.
// clang-format off
inline constexpr Member kLookups[] = {
    automation::Method<&ListCollection::GetAll>("GetAll"),
    automation::Method<&ListCollection::GetActive>("GetActive"),
    automation::Method<&ListCollection::GetByFullName>("GetByFullName"),
    automation::Method<&ListCollection::GetByListID>("GetByListID"),
    automation::Method<&ListCollection::GetByNameRange>("GetByNameRange"),
    automation::Method<&ListCollection::GetByNameMatch>("GetByNameMatch"),
};
inline constexpr Member kDateSpanAndCommits[] = {
    automation::Method<&ListCollection::GetByDateSpan>("GetByDateSpan"),
    kCommit2,
    kCommit,
};
// clang-format on

// The queries that customers and vendors list together, in their order
// (GetByListIDs to Commit): their own, with the balance filter, for the
// collection class L.
template <class L>
PELLAMOR_LOCAL inline constexpr Member kBalanceQueriesAndCommits[] = {
    automation::Method<&ListCollection::GetByListIDs>("GetByListIDs"),
    automation::Method<&L::GetByNameRange>("GetByNameRange"),
    automation::Method<&L::GetByNameMatch>("GetByNameMatch"),
    automation::Method<&L::GetByDateSpan>("GetByDateSpan"),
    kCommit2,
    kCommit,
};

// The members that employees and other names list alike, in their order
// (IncludeDataExtensions to Validate): the engine's queries.
inline automation::MemberLine NameListMembers() {
  using L = ListCollection;
  using automation::MemberLine;
  static const std::vector<Member> members = [] {
    std::vector<Member> all;
    for (const MemberLine& line : {collection_members::MembershipOf<RecordCollection>(), MemberLine(L::AddMember()), MemberLine(kDelete),
                                   MemberLine(kLookups), MemberLine(kDateSpanAndCommits), L::SaveFileMembers(),
                                   MemberLine(kValidate)})
      all.insert(all.end(), line.Members().begin(), line.Members().end());
    return all;
  }();
  return MemberLine(std::span<const Member>(members));
}

}  // namespace pellamor::list_members
