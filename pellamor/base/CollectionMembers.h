// The run of members that every collection's interface holds alike, in its
// order: the settings and the membership, IncludeDataExtensions to Clear.
// A collection's member table takes the run with Item, the default member,
// typed as its own, and edits it where its interface differs
// (record::Sequence's Replacing, After).
#pragma once

#include <span>

#include "pellamor/base/RecordCollection.h"
#include "pellamor/base/Sequence.h"
#include "platform/automation/Dispatch.h"

namespace pellamor::collection_members {

using RC = RecordCollection;

inline constexpr automation::Member IncludeDataExtensions[] = {
    automation::Get<&RC::IncludeDataExtensions>("IncludeDataExtensions"),
    automation::Let<&RC::SetIncludeDataExtensions>("IncludeDataExtensions"),
};
inline constexpr automation::Member ItemExists = automation::Get<&RC::ItemExists>("ItemExists");

// The run of a collection of class C, whose Item reaches a member by
// position or key.
// clang-format off
template <class C> inline constexpr auto kMembershipOf = record::Join<automation::Member>(
    IncludeDataExtensions,
    automation::Get<&RC::Errors>("Errors"),
    ItemExists,
    automation::Default(automation::Method<&C::Item>("Item")),
    automation::Get<&RC::Count>("Count"),
    automation::EnumeratorMember(automation::Get<&RC::NewEnum>("NewEnum")),
    automation::Method<&RC::Remove>("Remove"),
    automation::Method<&RC::Clear>("Clear"));
// clang-format on

// The run of a collection of class C that offers its records' linked
// transactions: IncludeLinkedTxns follows IncludeDataExtensions.
template <class C> inline constexpr automation::Member kIncludeLinkedTxnsOf[] = {
    automation::Get<&C::IncludeLinkedTxns>("IncludeLinkedTxns"),
    automation::Let<&C::SetIncludeLinkedTxns>("IncludeLinkedTxns"),
};
template <class C>
inline constexpr auto kLinkingMembershipOf = kMembershipOf<C>.After(IncludeDataExtensions, kIncludeLinkedTxnsOf<C>);

// A run as a line of a member table.
template <size_t N> automation::MemberLine LineOf(const record::Sequence<automation::Member, N>& members) {
  return automation::MemberLine(std::span<const automation::Member>(members));
}
template <class C> automation::MemberLine MembershipOf() { return LineOf(kMembershipOf<C>); }
template <class C> automation::MemberLine LinkingMembershipOf() { return LineOf(kLinkingMembershipOf<C>); }

}  // namespace pellamor::collection_members
