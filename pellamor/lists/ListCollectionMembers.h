// The members of the list collections' interfaces, each named once: the
// interfaces list them in orders of their own. Included by the collections'
// .cpp files only.
#pragma once

#include "pellamor/lists/ClassificationLists.h"
#include "platform/automation/Dispatch.h"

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
// GetAll to Commit, alike in most of these interfaces; the to-do list
// puts its own query between the two runs.
inline constexpr Member kLookups[] = {
    automation::Method<&ClassificationList::GetAll>("GetAll"),
    automation::Method<&ClassificationList::GetActive>("GetActive"),
    automation::Method<&ListCollection::GetByFullName>("GetByFullName"),
    automation::Method<&ListCollection::GetByListID>("GetByListID"),
    automation::Method<&ClassificationList::GetByNameRange>("GetByNameRange"),
    automation::Method<&ClassificationList::GetByNameMatch>("GetByNameMatch"),
};
inline constexpr Member kDateSpanAndCommits[] = {
    automation::Method<&ClassificationList::GetByDateSpan>("GetByDateSpan"),
    automation::Method<&ClassificationList::Commit2>("Commit2"),
    automation::Method<&ListCollection::Commit>("Commit"),
};

}  // namespace pellamor::list_members
