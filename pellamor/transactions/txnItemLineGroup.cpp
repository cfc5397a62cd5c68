// The member lines of a group line: the lines an item group expands to, each
// for its share of the group's quantity, and what the group line hands on
// to them. The line's values and rules (txnItemLine.cpp) reach the members
// only through these; the forms read and write them (txnItemLineForms.cpp).
#include "pellamor/transactions/txnItemLine.h"

#include "pellamor/base/Interfaces.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/lists/ItemGroupLines.h"
#include "pellamor/lists/ItemGroups.h"
#include "pellamor/transactions/txnItemLines.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;

txnItemLines& txnItemLine::MemberLines() const {
  if (!groupLines_) {
    groupLines_ = automation::New<txnItemLines>();
    groupLines_->SetMemberCollection(true);
    groupLines_->SetOwnerType(state_.OwnerType());
  }
  return *groupLines_;
}

Ref<txnItemLines> txnItemLine::GroupLines() const { return Ref<txnItemLines>(&MemberLines()); }

// The group's members become lines of their own, each for its share of the
// group's quantity; the group line's own values start over.
void txnItemLine::TakeGroup(pmItem& item, const Ref<pmListObjectRef>& reference) {
  item_ = reference;
  quantity_ = Currency::FromInteger(1);
  groupFlag_ = true;
  MadeReference(class_, foListClasses).SetFullName({});
  MadeReference(customer_, foListCustomers).SetFullName({});
  markupIsPercent_ = true;
  markup_ = Currency();
  amount_ = Currency();
  const Ref<ItemGroup> group = automation::Ref<pmItem>(&item).As<ItemGroup>();
  txnItemLines& members = MemberLines();
  members.SetGroupBuild(true);
  for (const Ref<itemGroupLine>& member : group->GroupLines()->Lines()) {
    description_ = IsPurchaseOwner() ? item.PurchaseDescription() : item.SalesDescription();
    const Ref<txnItemLine> line = members.Add({.Item = member->Item(), .Quantity = quantity_ * member->Quantity()});
    line->SetBaseQuantity(member->Quantity());
  }
  members.SetGroupBuild(false);
}

void txnItemLine::ClearMembers() {
  if (groupLines_) groupLines_->Clear();
}

void txnItemLine::ScaleMembers(Currency groupQuantity) {
  for (int32_t index = 0; groupLines_ && index < groupLines_->Count(); ++index)
    groupLines_->LineAt(static_cast<size_t>(index)).ScaleQuantity(groupQuantity);
}

void txnItemLine::TakeAnsweredMembers(const txnItemLine& answered) {
  if (!answered.groupLines_) return;
  printItemsInGroup_ = answered.printItemsInGroup_;
  MemberLines().TakeAnsweredLines(*answered.groupLines_);
}

Currency txnItemLine::MembersAmount() { return groupLines_ ? groupLines_->SumMembers(false).sum : Currency(); }

void txnItemLine::SetMembersOwnerType(int32_t value) {
  if (groupLines_) groupLines_->SetOwnerType(value);
}

void txnItemLine::SetMembersHeaderTaxCode(const Ref<pmListObjectRef>& value) {
  if (groupLines_ && groupLines_->Count() > 0) groupLines_->SetHeaderTaxCode(value);
}

}  // namespace pellamor
