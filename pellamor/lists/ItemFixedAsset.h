// The fixed-asset item: a piece of property the company bought, with its
// purchase, an optional sale, what describes it and its book values.
//
// It stands outside the item hierarchy (its full name is its name). Its
// flag and asset account change a loaded asset from fwXML 2.0 on; every
// other setter marks a loaded asset Dirty at any version. The four sales
// values travel as one aggregate, written only from fwXML 3.0 on, as its
// members are, and only when the sale has a description or a date. Its
// saved form holds every element its reader takes, so that an asset loaded
// from a file is the asset saved.
#pragma once

#include <string>

#include "pellamor/lists/ItemRecord.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

struct ItemFixedAssetTable;

class PELLAMOR_API ItemFixedAsset : public ItemRecord {
public:
  static constexpr RecordType kType{"ItemFixedAsset", foObjectTypeItemFixedAssset, foListItems,
                                    &NewRecord<ItemFixedAsset>};
  ItemFixedAsset();

  std::string AssetAccount() const { return FullNameOf(assetAccount_); }
  bool AcquiredAsNew() const noexcept { return acquiredAsNew_; }
  std::string PurchaseDesc() const { return purchaseDesc_; }
  automation::Date PurchaseDate() const noexcept { return purchaseDate_; }
  automation::Currency PurchaseCost() const noexcept { return purchaseCost_; }
  std::string SalesDesc() const { return salesDesc_; }
  automation::Currency SalesPrice() const noexcept { return salesPrice_; }
  automation::Currency YearEndBookValue() const noexcept { return yearEndBookValue_; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemFixedAsset() override;

  bool pmListObject_SupportsChildren() const override { return false; }
  bool pmItem_SupportsChildren() const override { return false; }
  std::string pmItem_SalesDescription() const override { return salesDesc_; }
  std::string pmItem_PurchaseDescription() const override { return purchaseDesc_; }
  automation::Currency pmItem_SalesCost() const override { return salesPrice_; }
  automation::Currency pmItem_PurchaseCost() const override { return purchaseCost_; }
  bool pmItem_HasSalesAndPurchase() const override { return true; }

private:
  friend struct ItemFixedAssetTable;

  automation::Ref<pmListObjectRef> assetAccount_;
  bool acquiredAsNew_ = false;
  std::string purchaseDesc_;
  automation::Date purchaseDate_;
  automation::Currency purchaseCost_;
  std::string vendorOrPayeeName_;
  std::string salesDesc_;
  automation::Date salesDate_;
  automation::Currency salesPrice_;
  automation::Currency salesExpense_;
  std::string assetDesc_;
  std::string location_;
  std::string poNumber_;
  std::string serialNumber_;
  automation::Date warrantyExpDate_;
  std::string notes_;
  std::string assetNumber_;
  automation::Currency costBasis_;
  automation::Currency yearEndAccumulatedDepreciation_;
  automation::Currency yearEndBookValue_;
};

}  // namespace pellamor
