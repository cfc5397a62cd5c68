// The item classes beyond the frame: the service, non-inventory and
// other-charge items, which keep their prices in a price block, and the
// inventory item and inventory assembly, which keep them themselves with
// their stock figures.
//
// A priced item holds one block at a time (HasSalesAndPurchase says which).
// Its combined state is its own unless that is Clean, and then its block's:
// a change made on the block of a loaded item makes the item report Dirty,
// so the commit sends a modify for it, while pmItem.ObjectState and Validate
// read the item's own state. The three classes differ only in data: which
// setters change a loaded item and how, from which fwXML version they modify,
// and how a modify names the sales tax code (ItemKinds.cpp).
//
// In a session of an edition outside the US an item made then also holds the
// two tax codes that such editions report; an item made in a US session has
// none, reports empty names for them and passes their elements by.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/lists/ItemGroupLines.h"
#include "pellamor/lists/ItemRecord.h"
#include "pellamor/lists/PriceBlocks.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

struct PricedItemShape;
template <class R, const PricedItemShape& S> struct PricedItemTable;
struct StockShape;
template <class R, const StockShape& S> struct StockedItemTable;
struct ItemInventoryTable;
struct ItemInventoryAssemblyTable;

// What the items with tax codes of the editions outside the US share.
class PELLAMOR_API TaxedItem : public ItemRecord {
public:
  std::string SalesTaxCode() const;
  // The full names read; empty on an item made in a US session.
  std::string TaxCodeForSaleRef() const;
  std::string TaxCodeForPurchaseRef() const;

  const automation::MemberTable* Members() const noexcept override = 0;

protected:
  TaxedItem(fwEnumItemType itemType, const RecordType& type, const RecordTables& tables);
  ~TaxedItem() override;

  std::string pmItem_SalesTaxCode() const override { return SalesTaxCode(); }

  // Read a tax-code reference of the editions outside the US into an item that has it.
  template <class R> static void ReadTaxCodeForSale(R& item, const RowNode& element) {
    ReadEditionTaxCode(item.taxCodeForSale_, element);
  }
  template <class R> static void ReadTaxCodeForPurchase(R& item, const RowNode& element) {
    ReadEditionTaxCode(item.taxCodeForPurchase_, element);
  }

  automation::Ref<pmListObjectRef> salesTaxCode_;
  automation::Ref<pmListObjectRef> taxCodeForSale_;
  automation::Ref<pmListObjectRef> taxCodeForPurchase_;
};

class PELLAMOR_API PricedItem : public TaxedItem {
public:
  // The item's own state, or its block's while its own is Clean.
  foEnumObjectState ObjectState() const override;
  bool HasSalesAndPurchase() const noexcept { return hasSalesAndPurchase_; }
  // The block the item holds; Nothing for the other kind.
  automation::Ref<itemSalesOrPurchase> SalesOrPurchase() const { return salesOrPurchase_; }
  automation::Ref<itemSalesAndPurchase> SalesAndPurchase() const { return salesAndPurchase_; }

  // ---- Library-internal ----

  // Installs a new, empty block of the kind named, also when the item holds
  // that kind already; the values of the block held are gone. No state rule.
  void SwitchBlock(bool hasSalesAndPurchase);
  // The block the item holds.
  ItemPriceBlock& Block() const;

  const automation::MemberTable* Members() const noexcept override = 0;

protected:
  PricedItem(fwEnumItemType itemType, const RecordType& type, const RecordTables& tables);
  ~PricedItem() override;
  // A read item's block is as read, also when the response brought none:
  // a New or Dirty one kept would have the next commit send the item again.
  void AfterRead() override;

  template <class R, const PricedItemShape& S> friend struct PricedItemTable;

  std::string pmItem_SalesDescription() const override;
  std::string pmItem_PurchaseDescription() const override;
  bool pmItem_SalesCostIsPercent() const override;
  bool pmItem_PurchaseCostIsPercent() const override { return pmItem_SalesCostIsPercent(); }
  automation::Currency pmItem_SalesCost() const override;
  automation::Currency pmItem_PurchaseCost() const override;
  bool pmItem_HasSalesAndPurchase() const override { return hasSalesAndPurchase_; }
  // An item sold or bought through an expense account.
  bool pmItem_ContainsExpenseAccount() const override;

private:
  bool hasSalesAndPurchase_ = false;
  automation::Ref<itemSalesOrPurchase> salesOrPurchase_;
  automation::Ref<itemSalesAndPurchase> salesAndPurchase_;
};

class PELLAMOR_API ItemService : public PricedItem {
public:
  static constexpr RecordType kType{"ItemService", foObjectTypeItemService, foListItems, &NewRecord<ItemService>};
  ItemService();
  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemService() override;
};

class PELLAMOR_API ItemNonInventory : public PricedItem {
public:
  static constexpr RecordType kType{"ItemNonInventory", foObjectTypeItemNonInventory, foListItems,
                                    &NewRecord<ItemNonInventory>};
  ItemNonInventory();
  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemNonInventory() override;
};

// An other-charge item switches its block publicly, while it is New; its
// amount may be a percentage of the line before.
class PELLAMOR_API ItemOtherCharge : public PricedItem {
public:
  static constexpr RecordType kType{"ItemOtherCharge", foObjectTypeItemOtherCharge, foListItems,
                                    &NewRecord<ItemOtherCharge>};
  ItemOtherCharge();
  // Only while the item is New (0x800403EA otherwise), then the switch.
  void SetHasSalesAndPurchase(bool value);
  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemOtherCharge() override;
};

// What the inventory item and the inventory assembly share: accounts,
// prices, a preferred vendor, a reorder point and the stock figures that
// the product reports. Their tables differ in their setters' rules and in
// the bodies (StockedItemTable, ItemKinds.cpp).
class PELLAMOR_API StockedItem : public TaxedItem {
public:
  std::string IncomeAccount() const { return FullNameOf(incomeAccount_); }
  std::string COGSAccount() const { return FullNameOf(cogsAccount_); }
  std::string AssetAccount() const { return FullNameOf(assetAccount_); }
  std::string Vendor() const { return FullNameOf(vendor_); }
  std::string SalesDescription() const { return salesDescription_; }
  automation::Currency SalesPrice() const noexcept { return salesPrice_; }
  std::string PurchaseDescription() const { return purchaseDescription_; }
  automation::Currency PurchaseCost() const noexcept { return purchaseCost_; }
  automation::Currency ReOrderPoint() const noexcept { return reOrderPoint_; }
  automation::Currency QuantityOnHand() const noexcept { return quantityOnHand_; }
  // From fwXML 2.0 on (0x800403ED below).
  automation::Currency QuantityOnSalesOrder() const;
  automation::Currency AverageCost() const noexcept { return averageCost_; }
  automation::Currency QuantityOnOrder() const noexcept { return quantityOnOrder_; }
  // What the stock on hand is worth: the value the product answered for it
  // when it last read the item, else the quantity on hand at the average
  // cost (which the product rounds).
  automation::Currency ValueOnHand() const;

  const automation::MemberTable* Members() const noexcept override = 0;

protected:
  StockedItem(fwEnumItemType itemType, const RecordType& type, const RecordTables& tables);
  ~StockedItem() override;
  // Each read says anew whether the product answers the value on hand.
  void BeforeRead() override { valueAnswered_ = false; }

  template <class R, const StockShape& S> friend struct StockedItemTable;

  std::string pmItem_SalesDescription() const override { return salesDescription_; }
  std::string pmItem_PurchaseDescription() const override { return purchaseDescription_; }
  automation::Currency pmItem_SalesCost() const override { return salesPrice_; }
  automation::Currency pmItem_PurchaseCost() const override { return purchaseCost_; }
  bool pmItem_HasSalesAndPurchase() const override { return true; }

  automation::Ref<pmListObjectRef> incomeAccount_;
  automation::Ref<pmListObjectRef> cogsAccount_;
  automation::Ref<pmListObjectRef> assetAccount_;
  automation::Ref<pmListObjectRef> vendor_;
  std::string salesDescription_;
  automation::Currency salesPrice_;
  std::string purchaseDescription_;
  automation::Currency purchaseCost_;
  automation::Currency reOrderPoint_;
  automation::Currency quantityOnHand_;
  automation::Currency quantityOnSalesOrder_;
  automation::Currency averageCost_;
  automation::Currency quantityOnOrder_;
  automation::Currency totalValue_;
  bool valueAnswered_ = false;  // the last read gave TotalValue
  automation::Date inventoryDate_;
};

class PELLAMOR_API ItemInventory : public StockedItem {
public:
  static constexpr RecordType kType{"ItemInventory", foObjectTypeItemInventory, foListItems,
                                    &NewRecord<ItemInventory>};
  ItemInventory();

  // Through the setter's rule; from then on until the next read the add and
  // modify bodies carry the reorder point.
  void SetReOrderPoint(automation::Currency value);

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemInventory() override;
  // Each read starts without a reorder point set since the last one.
  void BeforeRead() override {
    StockedItem::BeforeRead();
    reOrderPointSet_ = false;
  }

private:
  friend struct ItemInventoryTable;

  // ReOrderPoint was set since the item was last read: only then do the
  // add and modify bodies carry it.
  bool reOrderPointSet_ = false;
};

// An inventory item built from components; the components and the build
// point reach the product only when the assembly is added.
class PELLAMOR_API ItemInventoryAssembly : public StockedItem {
public:
  static constexpr RecordType kType{"ItemInventoryAssembly", foObjectTypeItemAssembly, foListItems,
                                    &NewRecord<ItemInventoryAssembly>};
  ItemInventoryAssembly();

  automation::Currency BuildPoint() const noexcept { return buildPoint_; }
  // The same collection for the life of the assembly.
  automation::Ref<itemGroupLines> Components() const { return components_; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemInventoryAssembly() override;
  // The components read replace those held.
  void BeforeRead() override {
    StockedItem::BeforeRead();
    components_->RemoveAll();
  }

private:
  friend struct ItemInventoryAssemblyTable;

  automation::Currency buildPoint_;
  automation::Ref<itemGroupLines> components_;
};

}  // namespace pellamor
