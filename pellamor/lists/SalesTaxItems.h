// The sales-tax item, a named rate in percent paid to a tax vendor, and the
// sales-tax group, whose rate is the sum of its members' rates.
//
// The tax on an amount keeps four decimals and is never rounded to cents:
// the amount times the rate as a currency product, divided by 100, a half
// going to the even neighbour. A group
// computes it twice over: member by member, each share rounded before it is
// added (its own CalculateTax, which the transaction lines use), or once at
// the summed rate (pmItemTax, which the transaction headers use); the two
// may differ in the fourth decimal.
//
// A group's members are found as those of every item made of lines
// (ItemGroups.h), so a transaction never works with a missing rate.
#pragma once

#include <string>

#include "pellamor/lists/ItemGroups.h"
#include "pellamor/lists/ItemRecord.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"

namespace pellamor {

struct ItemSalesTaxTable;
struct ItemSalesTaxGroupTable;

// The tax on Amount at TaxRate percent, as one sales-tax item computes it.
PELLAMOR_API automation::Currency TaxAtRate(automation::Currency Amount, automation::Currency TaxRate);
// The tax on Amount at a rate that sums several, rounded once.
PELLAMOR_API automation::Currency TaxAtSummedRate(automation::Currency Amount, automation::Currency TaxRate);

class PELLAMOR_API ItemSalesTax : public ItemRecord, public pmItemTax {
public:
  static constexpr RecordType kType{"ItemSalesTax", foObjectTypeItemSalesTax, foListItems,
                                    &NewRecord<ItemSalesTax>};
  ItemSalesTax();

  std::string Description() const { return description_; }
  automation::Currency TaxRate() const noexcept { return taxRate_; }
  std::string Vendor() const;
  // Validate as the class answers it: -1 when valid, 0 when not.
  int32_t ValidateAsCode() { return Validate() ? -1 : 0; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemSalesTax() override;

  std::string pmItem_SalesDescription() const override { return description_; }
  std::string pmItem_PurchaseDescription() const override { return description_; }
  automation::Currency pmItem_SalesCost() const override { return taxRate_; }
  bool pmItem_SalesCostIsPercent() const override { return true; }

  bool pmItemTax_IsGroup() const override { return false; }
  automation::Currency pmItemTax_CalculateTax(automation::Currency Amount) const override {
    return TaxAtRate(Amount, taxRate_);
  }
  // The exact name, letter case counting.
  bool pmItemTax_ContainsTax(const std::string& TaxCode) const override { return TaxCode == Name(); }
  automation::Currency pmItemTax_TaxRate() const override { return taxRate_; }

private:
  friend struct ItemSalesTaxTable;

  std::string description_;
  automation::Currency taxRate_;
  automation::Ref<pmListObjectRef> vendor_;
};

class PELLAMOR_API ItemSalesTaxGroup : public ItemWithLines, public pmItemTax {
public:
  static constexpr RecordType kType{"ItemSalesTaxGroup", foObjectTypeItemSalesTaxGroup, foListItems,
                                    &NewRecord<ItemSalesTaxGroup>};
  ItemSalesTaxGroup();

  // The sum of the members' rates, asked anew each time.
  automation::Currency TaxRate() const { return pmItemTax_TaxRate(); }
  // Made when asked while the group holds none.
  automation::Ref<itemGroupLines> GroupLines();
  // Holds that very collection, shared with the caller.
  void SetGroupLines(const automation::Ref<itemGroupLines>& value) {
    BodiesChanged();
    groupLines_ = value;
  }
  // Member by member, each share rounded before it is added.
  automation::Currency CalculateTax(automation::Currency Amount) const;

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ItemSalesTaxGroup() override;

  bool pmItemTax_IsGroup() const override { return true; }
  automation::Currency pmItemTax_CalculateTax(automation::Currency Amount) const override;
  bool pmItemTax_ContainsTax(const std::string& TaxCode) const override;
  automation::Currency pmItemTax_TaxRate() const override;

private:
  friend struct ItemSalesTaxGroupTable;

  // The member a line names, as a tax; a member that is none is a type mismatch.
  template <class T> automation::Ref<T> TaxOf(const itemGroupLine& line) const;
};

}  // namespace pellamor
