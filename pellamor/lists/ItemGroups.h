// The items made of member lines, and the group item.
//
// A group and a sales-tax group both hold their members as lines
// (itemGroupLines), replace them with the lines of every read, and find each
// member through the company's item list by its full name. A member that
// cannot be found is the library's "Invalid item specified" from an answer
// that needs it; the group item's validation also reports it.
//
// A group item brings its members onto a sales form; the product only adds
// it: its modify body raises and its own setters refuse once it is not New.
#pragma once

#include <string>

#include "pellamor/lists/ItemGroupLines.h"
#include "pellamor/lists/ItemRecord.h"
#include "platform/automation/Export.h"

namespace pellamor {

struct ItemGroupTable;

class PELLAMOR_API ItemWithLines : public ItemRecord {
public:
  std::string Description() const { return description_; }

  const automation::MemberTable* Members() const noexcept override = 0;

protected:
  ItemWithLines(fwEnumItemType itemType, const RecordType& type, const RecordTables& tables,
                ItemFieldsSaved saved);
  ~ItemWithLines() override;
  // The lines read replace those held.
  void BeforeRead() override { Lines().RemoveAll(); }

  std::string pmItem_SalesDescription() const override { return description_; }
  std::string pmItem_PurchaseDescription() const override { return description_; }

  // The lines held; error 91 while the record holds none.
  itemGroupLines& Lines() const;
  // The member a line names; "Invalid item specified" when it cannot be found.
  automation::Ref<pmListObject> MemberOf(const itemGroupLine& line) const;

  std::string description_;
  automation::Ref<itemGroupLines> groupLines_;
};

class PELLAMOR_API ItemGroup : public ItemWithLines {
public:
  static constexpr RecordType kType{"ItemGroup", foObjectTypeItemGroup, foListItems, &NewRecord<ItemGroup>};
  ItemGroup();

  bool PrintItemsInGroup() const noexcept { return printItemsInGroup_; }
  // The same collection for the life of the group.
  automation::Ref<itemGroupLines> GroupLines() const { return groupLines_; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemGroup() override;

  bool pmListObject_SupportsChildren() const override { return false; }
  bool pmItem_SupportsChildren() const override { return false; }
  // True unless a member answers False; True without members.
  bool pmItem_HasSalesAndPurchase() const override;
  // True when a member answers True.
  bool pmItem_ContainsExpenseAccount() const override;

private:
  friend struct ItemGroupTable;

  // Whether any member's answer is `answer`.
  bool AnyMemberAnswers(bool (pmItem::*question)() const, bool answer) const;

  bool printItemsInGroup_ = false;
};

}  // namespace pellamor
