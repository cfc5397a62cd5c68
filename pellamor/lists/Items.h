// The company's item list: one collection over every kind of item, which
// builds each record of a response as the class of its element (the record
// factory), queries one kind or all, commits new and changed items of any
// kind in one request, deletes by kind, and saves and loads its members.
//
// Where it differs from the other lists: the queries take the kind they ask
// for (its name is the query's stem); a record refused with 3180 says that
// its name is in use; records loaded from a save file stay as they were read,
// Clean, so a commit right after loading sends nothing; the typed
// constructors fill a new item through its setters in the order the product's
// rules need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/lists/AddOnlyItems.h"
#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/ItemFixedAsset.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/NameLists.h"
#include "pellamor/lists/SalesTaxItems.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

struct ItemConstructor;

// The typed constructors' arguments, each in the interface's order.
#define PELLAMOR_SALES_OR_PURCHASE_ADD(X, Price)                                                          \
  X(std::string, Name) X(std::string, Parent) X(std::string, Description) X(automation::Currency, Price) \
  X(std::string, Account) X(std::string, SalesTaxCode) X(bool, IsActive)
#define PELLAMOR_SERVICE_SALES_OR_PURCHASE_ADD(X) PELLAMOR_SALES_OR_PURCHASE_ADD(X, Amount)
PELLAMOR_NAMED_ARGUMENTS(ServiceSalesOrPurchaseAdd, PELLAMOR_SERVICE_SALES_OR_PURCHASE_ADD);
#define PELLAMOR_NON_INVENTORY_SALES_OR_PURCHASE_ADD(X) PELLAMOR_SALES_OR_PURCHASE_ADD(X, Price)
PELLAMOR_NAMED_ARGUMENTS(NonInventorySalesOrPurchaseAdd, PELLAMOR_NON_INVENTORY_SALES_OR_PURCHASE_ADD);
#define PELLAMOR_OTHER_CHARGE_SALES_OR_PURCHASE_ADD(X)                                                      \
  X(std::string, Name) X(std::string, Parent) X(std::string, Description) X(automation::Currency, Amount) \
  X(bool, AmountIsPercent) X(std::string, Account) X(std::string, SalesTaxCode) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(OtherChargeSalesOrPurchaseAdd, PELLAMOR_OTHER_CHARGE_SALES_OR_PURCHASE_ADD);
// The services', non-inventory items' and other charges' alike.
#define PELLAMOR_SALES_AND_PURCHASE_ADD(X)                                                                         \
  X(std::string, Name) X(std::string, Parent) X(std::string, SalesTaxCode) X(std::string, ExpenseAccount)         \
  X(std::string, IncomeAccount) X(automation::Currency, PurchaseCost) X(std::string, PurchaseDescription)         \
  X(automation::Currency, SalesPrice) X(std::string, SalesDescription) X(std::string, Vendor) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(SalesAndPurchaseAdd, PELLAMOR_SALES_AND_PURCHASE_ADD);
// The inventory items' and the assemblies'.
#define PELLAMOR_STOCKED_ITEM_ADD(X)                                                                              \
  X(std::string, Name) X(std::string, IncomeAccount) X(std::string, COGSAccount) X(std::string, AssetAccount)    \
  X(std::string, Parent) X(automation::Currency, PurchaseCost) X(std::string, PurchaseDescription)               \
  X(automation::Currency, SalesPrice) X(std::string, SalesDescription) X(automation::Currency, ReOrderPoint)     \
  X(std::string, SalesTaxCode) X(std::string, Vendor) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(StockedItemAdd, PELLAMOR_STOCKED_ITEM_ADD);
#define PELLAMOR_DISCOUNT_ITEM_ADD(X)                                                                     \
  X(std::string, Name) X(std::string, Parent) X(std::string, Account) X(std::string, Description)       \
  X(automation::Currency, Amount) X(bool, AmountIsPercent) X(std::string, SalesTaxCode) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(DiscountItemAdd, PELLAMOR_DISCOUNT_ITEM_ADD);
#define PELLAMOR_PAYMENT_ITEM_ADD(X)                                                               \
  X(std::string, Name) X(std::string, Description) X(std::string, PaymentMethod)                 \
  X(std::string, DepositToAccount) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(PaymentItemAdd, PELLAMOR_PAYMENT_ITEM_ADD);
#define PELLAMOR_GROUP_ITEM_ADD(X) \
  X(std::string, Name) X(std::string, Description) X(bool, PrintItemsInGroup) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(GroupItemAdd, PELLAMOR_GROUP_ITEM_ADD);
#define PELLAMOR_SALES_TAX_ITEM_ADD(X)                                                                      \
  X(std::string, Name) X(std::string, Description) X(automation::Currency, TaxRate) X(std::string, Vendor) \
  X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(SalesTaxItemAdd, PELLAMOR_SALES_TAX_ITEM_ADD);
// The sales tax groups' and the subtotals'.
#define PELLAMOR_DESCRIBED_ITEM_ADD(X) X(std::string, Name) X(std::string, Description) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(DescribedItemAdd, PELLAMOR_DESCRIBED_ITEM_ADD);
#define PELLAMOR_FIXED_ASSET_ADD(X)                                                                                 \
  X(std::string, Name) X(bool, AcquiredAsNew) X(std::string, AssetAccount) X(std::string, AssetDesc)               \
  X(std::string, AssetNumber) X(automation::Currency, CostBasis) X(std::string, Location) X(std::string, Notes)    \
  X(std::string, PONumber) X(automation::Currency, PurchaseCost) X(automation::Date, PurchaseDate)                \
  X(std::string, PurchaseDesc) X(automation::Date, SalesDate) X(std::string, SalesDesc)                           \
  X(automation::Currency, SalesExpense) X(automation::Currency, SalesPrice) X(std::string, SerialNumber)           \
  X(std::string, VendorOrPayeeName) X(automation::Date, WarrantyExpDate)                                          \
  X(automation::Currency, YearEndAccumulatedDepreciation) X(automation::Currency, YearEndBookValue)
PELLAMOR_NAMED_ARGUMENTS(FixedAssetAdd, PELLAMOR_FIXED_ASSET_ADD);

// The queries' optional arguments: the kind asked for stands first in the
// status queries and last in the filtered ones.
#define PELLAMOR_ITEM_QUERY(X) X(fwEnumItemType, ItemType) X(int32_t, MaxReturned) X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(ItemQuery, PELLAMOR_ITEM_QUERY);
#define PELLAMOR_ITEM_FILTER_QUERY(X) X(int32_t, MaxReturned) X(std::string, sMDBPath) X(fwEnumItemType, ItemType)
PELLAMOR_NAMED_ARGUMENTS(ItemFilterQuery, PELLAMOR_ITEM_FILTER_QUERY);

class PELLAMOR_API Items : public ListCollection {
public:
  Items();

  automation::Ref<ItemRecord> Item(const automation::Variant& vntIndexKey) const {
    return ListCollection::Item(vntIndexKey).As<ItemRecord>();
  }
  // The names of the company's custom fields assigned to items, in slots 1
  // to 10; read once for the life of the collection.
  automation::BoundedArray<std::string> CustomFieldNames();
  // The same object, for a kind the list knows; Nothing otherwise.
  automation::Ref<automation::Object> CastObject(const automation::Ref<pmItem>& Item) const;
  // The same for a script's variant; one holding no item is error 13.
  automation::Ref<automation::Object> ScriptCastObject(const automation::Variant& Item) const;
  // Keeps the caller's item itself, in a collection the client made; the new Count.
  int32_t AddExisting(const automation::Ref<pmListObject>& oNew) { return ListCollection::AddExisting(oNew); }

  // ---- Typed constructors: a New item under its full name, master collection only ----

  automation::Ref<ItemService> AddServiceWithSalesOrPurchase(const ServiceSalesOrPurchaseAdd& given = {});
  automation::Ref<ItemService> AddServiceWithSalesAndPurchase(const SalesAndPurchaseAdd& given = {});
  automation::Ref<ItemNonInventory> AddNonInventoryWithSalesOrPurchase(
      const NonInventorySalesOrPurchaseAdd& given = {});
  automation::Ref<ItemNonInventory> AddNonInventoryWithSalesAndPurchase(const SalesAndPurchaseAdd& given = {});
  // The one constructor that takes a percentage.
  automation::Ref<ItemOtherCharge> AddOtherChargeWithSalesOrPurchase(const OtherChargeSalesOrPurchaseAdd& given = {});
  automation::Ref<ItemOtherCharge> AddOtherChargeWithSalesAndPurchase(const SalesAndPurchaseAdd& given = {});
  // The reorder point is set only when it is not 0.
  automation::Ref<ItemInventory> AddInventory(const StockedItemAdd& given = {});
  // Refuses a collection that is not the master before it clears Errors.
  automation::Ref<ItemDiscount> AddDiscount(const DiscountItemAdd& given = {});
  automation::Ref<ItemPayment> AddPayment(const PaymentItemAdd& given = {});
  automation::Ref<ItemGroup> AddGroup(const GroupItemAdd& given = {});
  automation::Ref<ItemSalesTax> AddSalesTax(const SalesTaxItemAdd& given = {});
  // Its members are added afterwards through its GroupLines.
  automation::Ref<ItemSalesTaxGroup> AddSalesTaxGroup(const DescribedItemAdd& given = {});
  // The arguments of AddInventory; the reorder point is always set.
  automation::Ref<ItemInventoryAssembly> AddAssembly(const StockedItemAdd& given = {});
  // The name, then each value through its public setter in the order of the arguments.
  automation::Ref<ItemFixedAsset> AddFixedAsset(const FixedAssetAdd& given = {});
  automation::Ref<ItemSubtotal> AddSubTotal(const DescribedItemAdd& given = {});

  // ---- Delete, queries ----

  // The kinds 1 to 10 (0x8004044D for any other, before anything is sent).
  int32_t Delete(const std::string& ListID, fwEnumItemType ItemType, std::optional<bool> bRemove = {});
  // ItemType 0 asks for every kind; a code outside 0 to 12 raises "Bad type in GetByType".
  int32_t GetAll(const ItemQuery& given = {});
  int32_t GetActive(const ItemQuery& given = {});
  int32_t GetByNameRange(const std::string& FromName, const std::string& ToName, const ItemFilterQuery& given = {});
  int32_t GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                         const ItemFilterQuery& given = {});
  // The items of every status modified between the two dates.
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const ItemFilterQuery& given = {});

  // Library-internal: the number of levels of a full name ("A:B" has 2, "" none).
  static int16_t LevelCount(const std::string& FullName);

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Items() override;

private:
  class TypedQuery;

  // A new item of the constructor's kind, started and filled from the
  // arguments by its rows, then joined to the members under its full name;
  // master collection only, Errors cleared first.
  automation::Ref<Record> AddItem(const ItemConstructor& constructor, automation::ArgumentsView args);

  std::string prefix_ = "Item";
  std::string exportName_ = "Items";
  AssignedCustomFieldNames customFieldNames_;
};

}  // namespace pellamor
