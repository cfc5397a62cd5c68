// The frame that every item record shares, and the subtotal item, which is
// the frame and a description.
//
// An item is a list record of the company's item list: its identity, name,
// active flag, parent (a reference into the item list), children (filled by
// the Items collection), the full name as the product last gave it, its
// custom fields and its answers to pmItem, through which transaction lines
// ask any item for its descriptions, prices and tax code without knowing its
// class. Each class declares its fields and bodies in tables (ItemKinds.cpp,
// ItemRecord.cpp); the frame's own fields and steps stand once in
// ItemFrameTable (ItemTables.h).
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/Record.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Export.h"

namespace pellamor {

class pmListObjectRef;
class pmListObjectRefs;
template <class R> struct ItemFrameTable;
struct ItemSubtotalTable;

// Which custom-field values an item saves after its commit.
enum class ItemFieldsSaved : uint8_t {
  ApplicationAndPublic,  // the application's, then from fwXML 3.0 on the public ones
  ApplicationOnly,
};

class PELLAMOR_API ItemRecord : public RecordOfMembers, public pmItem {
public:
  // Record and pmItem both name these; a client of the class means the record's.
  using Record::CollectionKey;
  using Record::Errors;
  using Record::FullName;
  using Record::ListID;
  using Record::Name;
  using Record::ObjectState;
  using Record::SetObjectState;
  using Record::Sublevel;
  using Record::Validate;

  fwEnumItemType ItemType() const noexcept { return itemType_; }
  bool IsActive() const noexcept { return isActive_; }
  // The parent reference's full name; empty at the top.
  std::string Parent() const override;
  // References to the items directly below, keyed by their full names.
  automation::Ref<pmListObjectRefs> Children() const;
  // Made on first use, and pointed at the item owner type and the owner on every read.
  automation::Ref<automation::Object> CustomFields() const;
  automation::Ref<automation::Object> ApplicationFields() const;
  bool SaveDataExtensions(const std::string& ListOrTxnId) override;

  // ---- Library-internal: plain stores, as the typed constructors fill a new item ----

  void SetIsActive(bool value) noexcept {
    BodiesChanged();
    isActive_ = value;
  }
  // Names the parent by full name.
  void SetParent(const std::string& FullName);

  const automation::MemberTable* Members() const noexcept override = 0;

protected:
  ItemRecord(fwEnumItemType itemType, const RecordType& type, const RecordTables& tables,
             ItemFieldsSaved saved);
  ~ItemRecord() override;

  bool pmListObject_SupportsChildren() const override { return true; }
  automation::Ref<automation::Object> pmListObject_Children() const override;

  std::string pmItem_ListID() const override { return listID_; }
  std::string pmItem_Name() const override { return Name(); }
  fwEnumItemType pmItem_ItemType() const override { return itemType_; }
  std::string pmItem_CollectionKey() const override { return CollectionKey(); }
  automation::Ref<pmErrors> pmItem_Errors() const override;
  // The stored state, whatever the item's parts say.
  foEnumObjectState pmItem_ObjectState() const override { return StoredState(); }
  void pmItem_SetObjectState(foEnumObjectState value) override { SetObjectState(value); }
  std::string pmItem_Parent() const override { return Parent(); }
  automation::Ref<automation::Object> pmItem_Children() const override;
  std::string pmItem_FullName() const override { return FullName(); }
  int16_t pmItem_Sublevel() const override { return Sublevel(); }
  bool pmItem_SupportsChildren() const override { return true; }
  int32_t pmItem_FromDom(const xmldom::Node& obj) override;
  bool pmItem_Validate() override { return Validate(); }

  template <class R> friend struct ItemFrameTable;

  // The tax-code reference that editions outside the US report: made only
  // in a session of such an edition, Nothing otherwise.
  static automation::Ref<pmListObjectRef> NewEditionTaxCode();
  // Reads such a reference into an item that has it; one without passes it by.
  static void ReadEditionTaxCode(automation::Ref<pmListObjectRef>& held, const RowNode& element);
  // The full name a reference holds; empty for one not made.
  static std::string FullNameOf(const automation::Ref<pmListObjectRef>& held);

  bool isActive_ = true;
  // The FullName element as last read; the saved form writes it back, and
  // FullName itself always comes from the parent and the name.
  std::string fullNameAsRead_;
  automation::Ref<pmListObjectRef> parent_;
  automation::Ref<pmListObjectRefs> children_;

private:
  fwEnumItemType itemType_;
  ItemFieldsSaved saved_;
  NameRecordFields fields_;
};

// A subtotal line's item: a description, summing the lines above it.
class PELLAMOR_API ItemSubtotal : public ItemRecord {
public:
  static constexpr RecordType kType{"ItemSubtotal", foObjectTypeItemSubtotal, foListItems,
                                    &NewRecord<ItemSubtotal>};
  ItemSubtotal();

  std::string Description() const { return description_; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemSubtotal() override;

  std::string pmItem_SalesDescription() const override { return description_; }
  std::string pmItem_PurchaseDescription() const override { return description_; }

private:
  friend struct ItemSubtotalTable;

  std::string description_;
};

}  // namespace pellamor
