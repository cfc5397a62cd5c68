// The items made of member lines, and the group item's table.
#include "pellamor/lists/ItemGroups.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ItemTables.h"
#include "platform/automation/ComError.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::MemberTable;
using automation::Ref;
using Form = record::Form;

// ---- Items made of lines ----

ItemWithLines::ItemWithLines(fwEnumItemType itemType, const RecordType& type, const RecordTables& tables,
                             ItemFieldsSaved saved)
    : ItemRecord(itemType, type, tables, saved), groupLines_(automation::New<itemGroupLines>()) {}

ItemWithLines::~ItemWithLines() = default;

// The constructor makes the collection, so the test matters only if groupLines_ is emptied later.
// Although the method is const, the collection it returns can be changed.
itemGroupLines& ItemWithLines::Lines() const {
  if (!groupLines_) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, std::string(ClassName()));
  return *groupLines_;
}

// Raises where CheckLines makes an entry: this is for answers that cannot be given without the
// member. The result may still be a list object that is not an item, which the caller has to test.
Ref<pmListObject> ItemWithLines::MemberOf(const itemGroupLine& line) const {
  const Ref<pmListObject> member = line.ItemRef()->Object();
  if (!member) throw errors::InvalidItem.Error(ClassName());
  return member;
}

// ---- The group ----

struct ItemGroupTable : ItemFrameTable<ItemGroup> {
  using R = ItemGroup;

  // No setter rule is given, and Members offers the flag through the shared item_members::IsActive
  // rather than through this Field.
  static constexpr Field IsActive = Field::Property(Keys::IsActive, &R::isActive_);
  static constexpr Field Description =
      Field::Property(Keys::Description, &R::description_, Setter::WhileNew).Element("ItemDesc");
  static constexpr Field PrintItemsInGroup =
      Field::Property(Keys::PrintItemsInGroup, &R::printItemsInGroup_, Setter::WhileNew).Element("IsPrintItemsInGroup");

  // The first Lines() is the group's collection, the second its copy as a vector. The add and the
  // saved form both write their lines through here.
  static void WriteLines(const R& group, xmlBldr& builder) {
    for (const Ref<itemGroupLine>& line : group.Lines().Lines()) itemGroupLines::WriteLine(*line, builder, fwItemGroup);
  }
  // Runs once for each line element and appends, so it relies on BeforeRead having emptied the
  // collection. Without that, reading a group of three lines twice would leave six.
  static void ReadLine(R& group, const RowNode& element) {
    group.Lines().AppendLine(itemGroupLines::LineFromRow(element));
  }

  // clang-format off
  static constexpr Step AddBody[] = {
      Always(Name), Always(IsActive), Always(Description), Always(PrintItemsInGroup), Write(&WriteLines),
  };
  // clang-format on
  static constexpr auto& ModBody = ModifyRefused<&errors::ModifyNotSupportedLowerCase>;
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(SavedStamps),
      Always(IsActive).As(Form::FlagWord),
      Always(Description),
      Always(PrintItemsInGroup).As(Form::FlagWord),
      Write(&WriteLines),
      UserDataSaved,
  };
  // clang-format on
  static constexpr Reader AlsoReads[] = {Reads("ItemGroupLine", &ReadLine).CheckedBy(&itemGroupLines::CheckLineRow),
                                         DataExtRet};

  // A discount among the members takes no quantity; a member that cannot be
  // found is an entry of its own rather than a raised error.
  static void CheckLines(R& group) {
    for (const Ref<itemGroupLine>& line : group.Lines().Lines()) {
      // Lines without a quantity or a name are passed over before the lookup. A discount with
      // quantity 0 is therefore fine, one with quantity 2 is an error, and an unknown name with
      // quantity 0 is not reported here.
      if (line->Quantity() == Currency() || line->Item().empty()) continue;
      // The result is empty both when nothing is found and when what is found is not an item, so
      // the one test below covers both cases.
      const Ref<pmItem> member = line->ItemRef()->Object().As<pmItem>();
      if (!member)
        group.Errors()->Add(errors::InvalidItem, line->Item());
      else if (member->ItemType() == fwItemDiscount)
        group.Errors()->Add(errors::DiscountQuantity, "GroupLine");
    }
  }
  static constexpr Check Checks[] = {NameCheck, Check::Rule(&CheckLines)};
};

ItemGroup::ItemGroup()
    : ItemWithLines(fwItemGroup, kType, record::TablesOf<ItemGroup, ItemGroupTable>(),
                    ItemFieldsSaved::ApplicationAndPublic) {}

ItemGroup::~ItemGroup() = default;

// Stops at the first member that gives the wanted answer, so later members are not looked up. With
// the answers True, False and then a member that cannot be found, asking for False succeeds at the
// second line, while asking about two True members and a missing one raises at the third.
bool ItemGroup::AnyMemberAnswers(bool (pmItem::*question)() const, bool answer) const {
  for (const Ref<itemGroupLine>& line : Lines().Lines()) {
    const Ref<pmItem> member = MemberOf(*line).As<pmItem>();
    // The member was found, but it is not an item; this is a different error from the one MemberOf
    // raises.
    if (!member) throw automation::RuntimeError(automation::errors::TypeMismatch, std::string(ClassName()));
    if (((*member).*question)() == answer) return true;
  }
  return false;
}

// "All answer True" is put as "none answers False". For members answering True and False, the
// search for False succeeds and the group answers False.
bool ItemGroup::pmItem_HasSalesAndPurchase() const { return !AnyMemberAnswers(&pmItem::HasSalesAndPurchase, false); }

// Here one True is enough, so a group without lines answers False, the opposite of the method
// above.
bool ItemGroup::pmItem_ContainsExpenseAccount() const {
  return AnyMemberAnswers(&pmItem::ContainsExpenseAccount, true);
}

// GroupLines has a getter alone: clients edit the collection but cannot replace it.
const MemberTable* ItemGroup::Members() const noexcept {
  namespace members = record::members;
  using T = ItemGroupTable;
  // clang-format off
  static const MemberTable table(
      "ItemGroup",
      {item_members::Opening, members::Identity, members::UserData, members::FullName, item_members::IsActive,
       members::Times, record::Property<&T::PrintItemsInGroup>(),
       automation::Get<&ItemGroup::GroupLines>("GroupLines"), record::Property<&T::Description>(),
       members::Validate});
  // clang-format on
  return &table;
}

}  // namespace pellamor
