// The item frame's behaviour, and the subtotal item's table.
#include "pellamor/lists/ItemRecord.h"

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ItemTables.h"

namespace pellamor {

using automation::MemberTable;
using automation::Ref;

// ---- The frame ----

ItemRecord::ItemRecord(fwEnumItemType itemType, const RecordType& type, const RecordTables& tables,
                       ItemFieldsSaved saved)
    : RecordOfMembers(type, NewRecordKey::FullName, tables),
      parent_(NewListObjectRef(foListItems)),
      children_(automation::New<pmListObjectRefs>()),
      itemType_(itemType),
      saved_(saved),
      fields_(type.objectType) {
  parent_->SetIsParentRef(true);
}

// The header only declares pmListObjectRef and pmListObjectRefs, so the destructor that releases
// the parent and the children is defined here.
ItemRecord::~ItemRecord() = default;

std::string ItemRecord::Parent() const { return parent_->FullName(); }

void ItemRecord::SetParent(const std::string& FullName) { parent_->SetFullName(FullName); }

Ref<automation::Object> ItemRecord::CustomFields() const { return fields_.Custom(); }

Ref<automation::Object> ItemRecord::ApplicationFields() const { return fields_.Application(); }

// The choice is fixed at construction by saved_. The subtotal passes ApplicationOnly, so its
// public custom fields are not committed here.
bool ItemRecord::SaveDataExtensions(const std::string& ListOrTxnId) {
  return saved_ == ItemFieldsSaved::ApplicationOnly ? fields_.CommitApplication(ListOrTxnId)
                                                    : fields_.Commit(ListOrTxnId);
}

Ref<pmListObjectRefs> ItemRecord::Children() const { return children_; }

Ref<automation::Object> ItemRecord::pmListObject_Children() const { return children_; }

Ref<automation::Object> ItemRecord::pmItem_Children() const { return children_; }

Ref<pmErrors> ItemRecord::pmItem_Errors() const { return Errors(); }

// The null returned in a US session stays in the item for its whole use. ReadEditionTaxCode and
// FullNameOf both test for it; other code that takes such a reference must do the same.
Ref<pmListObjectRef> ItemRecord::NewEditionTaxCode() {
  return Session().nonUSEdition ? NewListObjectRef(foEnumListType{}) : nullptr;
}

void ItemRecord::ReadEditionTaxCode(Ref<pmListObjectRef>& held, const RowNode& element) {
  if (held) held->FromDom(element);
}

std::string ItemRecord::FullNameOf(const Ref<pmListObjectRef>& held) {
  return held ? held->FullName() : "";
}

// The 0 is fixed and says nothing about the parse; a failure can reach the caller only as an
// exception or through the record's own state.
int32_t ItemRecord::pmItem_FromDom(const xmldom::Node& obj) {
  ParseRet(obj);
  return 0;
}

// ---- The subtotal ----

struct ItemSubtotalTable : ItemFrameTable<ItemSubtotal> {
  static constexpr Field IsActive = Field::Property(Keys::IsActive, &ItemSubtotal::isActive_);
  static constexpr Field Description =
      Field::Property(Keys::Description, &ItemSubtotal::description_, SetterRule::Plain()).Element("ItemDesc");

  static constexpr Step AddBody[] = {Always(Name), Always(IsActive), Always(Description)};
  // A modify cannot empty the description, and never sends the name or the flag.
  static constexpr Step ModBody[] = {Steps(ModIdentity), UnlessEmpty(Description)};
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(SavedStamps), Always(IsActive).As(record::Form::FlagWord), Always(Description), UserDataSaved,
  };
  // clang-format on
  static constexpr Reader AlsoReads[] = {DataExtRet};

  // The subtotal enters its own name errors, numbered 0 and held under the key "0".
  static void CheckName(ItemSubtotal& item) {
    // Null means that the name passes, so this pointer is both the verdict and the text of the
    // error.
    const char* problem = nullptr;
    const std::string name = item.Name();
    // The limit counts characters, not bytes: 31 accented letters pass although they take more
    // than 31 bytes in UTF-8, and a 32nd is refused. The two tests exclude each other, so one call
    // enters at most one error.
    if (name.empty())
      problem = "Name must be entered";
    else if (automation::CharCount(name) > 31)
      problem = "Name length cannot exceed 31";
    if (!problem) return;
    // The error is filled in by hand because its key and number are fixed at 0, where the frame's
    // checks add a LibraryError under a label.
    Ref<pmError> error = automation::New<pmError>();
    error->SetKey("0");
    error->SetNumber(0);
    error->SetField("Name");
    error->SetDescription(problem);
    item.Errors()->AddObject(error);
  }
  // This list names the one rule. The frame's NameCheck, with the same limit of 31, and its
  // CheckParent are not in it.
  static constexpr Check Checks[] = {Check::Rule(&CheckName)};
};

ItemSubtotal::ItemSubtotal()
    : ItemRecord(fwItemSubtotal, kType, record::TablesOf<ItemSubtotal, ItemSubtotalTable>(),
                 ItemFieldsSaved::ApplicationOnly) {}

ItemSubtotal::~ItemSubtotal() = default;

// The table is built on the first call and shared by every subtotal, so callers may keep the
// pointer but must not delete it.
const MemberTable* ItemSubtotal::Members() const noexcept {
  namespace members = record::members;
  using T = ItemSubtotalTable;
  // clang-format off
  static const MemberTable table("ItemSubtotal",
                                 {item_members::Opening, members::Identity, members::UserData, members::FullName,
                                  item_members::IsActive, members::Times, record::PropertyGetFirst<&T::Description>(),
                                  members::Validate});
  // clang-format on
  return &table;
}

}  // namespace pellamor
