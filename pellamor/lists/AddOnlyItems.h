// The item classes that the product only ever adds: the discount item and
// the payment item.
//
// Neither writes a modify body (asked for one, it raises and writes nothing);
// the references they hold are taken only while the item is New, and their
// other setters change a loaded item's values without making it Dirty, so
// such changes reach a save file but never the company file.
//
// A discount subtracts a fixed amount or a percentage of the line before it;
// it keeps the choice as a fixed-rate mark, which says in which of its two
// rate elements the amount travels. A payment item records where payments
// go and by which method; it stands outside the item hierarchy (no parent,
// no children, its full name its name) and commits only its application's
// custom fields.
#pragma once

#include <string>

#include "pellamor/lists/ItemRecord.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"

namespace pellamor {

struct ItemDiscountTable;
struct ItemPaymentTable;

class PELLAMOR_API ItemDiscount : public ItemRecord {
public:
  static constexpr RecordType kType{"ItemDiscount", foObjectTypeItemDiscount, foListItems,
                                    &NewRecord<ItemDiscount>};
  ItemDiscount();

  std::string Description() const { return description_; }
  automation::Currency Amount() const noexcept { return amount_; }
  bool AmountIsPercent() const noexcept { return !fixedRate_; }
  // Stores the opposite as the fixed-rate mark, in any state, changing none.
  void SetAmountIsPercent(bool value) noexcept {
    BodiesChanged();
    fixedRate_ = !value;
  }
  std::string Account() const;
  std::string SalesTaxCode() const;
  // The tax code that editions outside the US report; empty on an item made in a US session.
  std::string TaxCodeRef() const { return FullNameOf(taxCode_); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemDiscount() override;

  std::string pmItem_SalesDescription() const override { return description_; }
  std::string pmItem_PurchaseDescription() const override { return description_; }
  automation::Currency pmItem_SalesCost() const override { return amount_; }
  bool pmItem_SalesCostIsPercent() const override { return AmountIsPercent(); }
  std::string pmItem_SalesTaxCode() const override { return SalesTaxCode(); }

private:
  friend struct ItemDiscountTable;

  std::string description_;
  automation::Currency amount_;
  // Amount is a fixed amount ("DiscountRate"), not a percentage.
  bool fixedRate_ = false;
  automation::Ref<pmListObjectRef> account_;
  automation::Ref<pmListObjectRef> salesTaxCode_;
  automation::Ref<pmListObjectRef> taxCode_;
};

class PELLAMOR_API ItemPayment : public ItemRecord {
public:
  static constexpr RecordType kType{"ItemPayment", foObjectTypeItemPayment, foListItems, &NewRecord<ItemPayment>};
  ItemPayment();

  std::string Description() const { return description_; }
  std::string DepositToAccount() const;
  // The method's full name, as set before the add or as last read.
  std::string PaymentMethod() const;

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemPayment() override;

  bool pmListObject_SupportsChildren() const override { return false; }
  bool pmItem_SupportsChildren() const override { return false; }
  std::string pmItem_SalesDescription() const override { return description_; }
  std::string pmItem_PurchaseDescription() const override { return description_; }

private:
  friend struct ItemPaymentTable;

  std::string description_;
  automation::Ref<pmListObjectRef> depositToAccount_;
  automation::Ref<pmListObjectRef> paymentMethod_;
};

}  // namespace pellamor
