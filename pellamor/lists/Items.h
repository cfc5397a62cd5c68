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

namespace pellamor {

struct ItemConstructor;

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

  automation::Ref<ItemService> AddServiceWithSalesOrPurchase(
      std::optional<std::string> Name = {}, std::optional<std::string> Parent = {},
      std::optional<std::string> Description = {}, std::optional<automation::Currency> Amount = {},
      std::optional<std::string> Account = {}, std::optional<std::string> SalesTaxCode = {},
      std::optional<bool> IsActive = {});
  automation::Ref<ItemService> AddServiceWithSalesAndPurchase(
      std::optional<std::string> Name = {}, std::optional<std::string> Parent = {},
      std::optional<std::string> SalesTaxCode = {}, std::optional<std::string> ExpenseAccount = {},
      std::optional<std::string> IncomeAccount = {}, std::optional<automation::Currency> PurchaseCost = {},
      std::optional<std::string> PurchaseDescription = {}, std::optional<automation::Currency> SalesPrice = {},
      std::optional<std::string> SalesDescription = {}, std::optional<std::string> Vendor = {},
      std::optional<bool> IsActive = {});
  automation::Ref<ItemNonInventory> AddNonInventoryWithSalesOrPurchase(
      std::optional<std::string> Name = {}, std::optional<std::string> Parent = {},
      std::optional<std::string> Description = {}, std::optional<automation::Currency> Price = {},
      std::optional<std::string> Account = {}, std::optional<std::string> SalesTaxCode = {},
      std::optional<bool> IsActive = {});
  automation::Ref<ItemNonInventory> AddNonInventoryWithSalesAndPurchase(
      std::optional<std::string> Name = {}, std::optional<std::string> Parent = {},
      std::optional<std::string> SalesTaxCode = {}, std::optional<std::string> ExpenseAccount = {},
      std::optional<std::string> IncomeAccount = {}, std::optional<automation::Currency> PurchaseCost = {},
      std::optional<std::string> PurchaseDescription = {}, std::optional<automation::Currency> SalesPrice = {},
      std::optional<std::string> SalesDescription = {}, std::optional<std::string> Vendor = {},
      std::optional<bool> IsActive = {});
  // The one constructor that takes a percentage.
  automation::Ref<ItemOtherCharge> AddOtherChargeWithSalesOrPurchase(
      std::optional<std::string> Name = {}, std::optional<std::string> Parent = {},
      std::optional<std::string> Description = {}, std::optional<automation::Currency> Amount = {},
      std::optional<bool> AmountIsPercent = {}, std::optional<std::string> Account = {},
      std::optional<std::string> SalesTaxCode = {}, std::optional<bool> IsActive = {});
  automation::Ref<ItemOtherCharge> AddOtherChargeWithSalesAndPurchase(
      std::optional<std::string> Name = {}, std::optional<std::string> Parent = {},
      std::optional<std::string> SalesTaxCode = {}, std::optional<std::string> ExpenseAccount = {},
      std::optional<std::string> IncomeAccount = {}, std::optional<automation::Currency> PurchaseCost = {},
      std::optional<std::string> PurchaseDescription = {}, std::optional<automation::Currency> SalesPrice = {},
      std::optional<std::string> SalesDescription = {}, std::optional<std::string> Vendor = {},
      std::optional<bool> IsActive = {});
  // The reorder point is set only when it is not 0.
  automation::Ref<ItemInventory> AddInventory(
      std::optional<std::string> Name = {}, std::optional<std::string> IncomeAccount = {},
      std::optional<std::string> COGSAccount = {}, std::optional<std::string> AssetAccount = {},
      std::optional<std::string> Parent = {}, std::optional<automation::Currency> PurchaseCost = {},
      std::optional<std::string> PurchaseDescription = {}, std::optional<automation::Currency> SalesPrice = {},
      std::optional<std::string> SalesDescription = {}, std::optional<automation::Currency> ReOrderPoint = {},
      std::optional<std::string> SalesTaxCode = {}, std::optional<std::string> Vendor = {},
      std::optional<bool> IsActive = {});
  // Refuses a collection that is not the master before it clears Errors.
  automation::Ref<ItemDiscount> AddDiscount(
      std::optional<std::string> Name = {}, std::optional<std::string> Parent = {},
      std::optional<std::string> Account = {}, std::optional<std::string> Description = {},
      std::optional<automation::Currency> Amount = {}, std::optional<bool> AmountIsPercent = {},
      std::optional<std::string> SalesTaxCode = {}, std::optional<bool> IsActive = {});
  automation::Ref<ItemPayment> AddPayment(std::optional<std::string> Name = {},
                                          std::optional<std::string> Description = {},
                                          std::optional<std::string> PaymentMethod = {},
                                          std::optional<std::string> DepositToAccount = {},
                                          std::optional<bool> IsActive = {});
  automation::Ref<ItemGroup> AddGroup(std::optional<std::string> Name = {},
                                      std::optional<std::string> Description = {},
                                      std::optional<bool> PrintItemsInGroup = {}, std::optional<bool> IsActive = {});
  automation::Ref<ItemSalesTax> AddSalesTax(std::optional<std::string> Name = {},
                                            std::optional<std::string> Description = {},
                                            std::optional<automation::Currency> TaxRate = {},
                                            std::optional<std::string> Vendor = {},
                                            std::optional<bool> IsActive = {});
  // Its members are added afterwards through its GroupLines.
  automation::Ref<ItemSalesTaxGroup> AddSalesTaxGroup(std::optional<std::string> Name = {},
                                                      std::optional<std::string> Description = {},
                                                      std::optional<bool> IsActive = {});
  // The arguments of AddInventory; the reorder point is always set.
  automation::Ref<ItemInventoryAssembly> AddAssembly(
      std::optional<std::string> Name = {}, std::optional<std::string> IncomeAccount = {},
      std::optional<std::string> COGSAccount = {}, std::optional<std::string> AssetAccount = {},
      std::optional<std::string> Parent = {}, std::optional<automation::Currency> PurchaseCost = {},
      std::optional<std::string> PurchaseDescription = {}, std::optional<automation::Currency> SalesPrice = {},
      std::optional<std::string> SalesDescription = {}, std::optional<automation::Currency> ReOrderPoint = {},
      std::optional<std::string> SalesTaxCode = {}, std::optional<std::string> Vendor = {},
      std::optional<bool> IsActive = {});
  // The name, then each value through its public setter in the order of the arguments.
  automation::Ref<ItemFixedAsset> AddFixedAsset(
      std::optional<std::string> Name = {}, std::optional<bool> AcquiredAsNew = {},
      std::optional<std::string> AssetAccount = {}, std::optional<std::string> AssetDesc = {},
      std::optional<std::string> AssetNumber = {}, std::optional<automation::Currency> CostBasis = {},
      std::optional<std::string> Location = {}, std::optional<std::string> Notes = {},
      std::optional<std::string> PONumber = {}, std::optional<automation::Currency> PurchaseCost = {},
      std::optional<automation::Date> PurchaseDate = {}, std::optional<std::string> PurchaseDesc = {},
      std::optional<automation::Date> SalesDate = {}, std::optional<std::string> SalesDesc = {},
      std::optional<automation::Currency> SalesExpense = {}, std::optional<automation::Currency> SalesPrice = {},
      std::optional<std::string> SerialNumber = {}, std::optional<std::string> VendorOrPayeeName = {},
      std::optional<automation::Date> WarrantyExpDate = {},
      std::optional<automation::Currency> YearEndAccumulatedDepreciation = {},
      std::optional<automation::Currency> YearEndBookValue = {});
  automation::Ref<ItemSubtotal> AddSubTotal(std::optional<std::string> Name = {},
                                            std::optional<std::string> Description = {},
                                            std::optional<bool> IsActive = {});

  // ---- Delete, queries ----

  // The kinds 1 to 10 (0x8004044D for any other, before anything is sent).
  int32_t Delete(const std::string& ListID, fwEnumItemType ItemType, std::optional<bool> bRemove = {});
  // ItemType 0 asks for every kind; a code outside 0 to 12 raises "Bad type in GetByType".
  int32_t GetAll(std::optional<fwEnumItemType> ItemType = {}, std::optional<int32_t> MaxReturned = {},
                 std::optional<std::string> sMDBPath = {});
  int32_t GetActive(std::optional<fwEnumItemType> ItemType = {}, std::optional<int32_t> MaxReturned = {},
                    std::optional<std::string> sMDBPath = {});
  int32_t GetByNameRange(const std::string& FromName, const std::string& ToName,
                         std::optional<int32_t> MaxReturned = {}, std::optional<std::string> sMDBPath = {},
                         std::optional<fwEnumItemType> ItemType = {});
  int32_t GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                         std::optional<int32_t> MaxReturned = {}, std::optional<std::string> sMDBPath = {},
                         std::optional<fwEnumItemType> ItemType = {});
  // The items of every status modified between the two dates.
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, std::optional<int32_t> MaxReturned = {},
                        std::optional<std::string> sMDBPath = {}, std::optional<fwEnumItemType> ItemType = {});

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
  automation::Ref<Record> AddItem(const ItemConstructor& constructor, const automation::Arguments& args);

  std::string prefix_ = "Item";
  std::string exportName_ = "Items";
  AssignedCustomFieldNames customFieldNames_;
};

}  // namespace pellamor
