// The price blocks of service, non-inventory and other-charge items: the
// terms on which an item is sold or bought, kept apart from the item as the
// product's requests keep them.
//
// itemSalesOrPurchase holds one description, one price (or a percentage)
// and one account, for an item that is either sold or bought;
// itemSalesAndPurchase holds a sales side with its income account, a
// purchase side with its expense account, and a preferred vendor.
//
// An owning item holds one block at a time, makes it, lets it read its
// aggregate, writes it into its own requests and folds its validation into
// its own. A block has a state of its own: New until it is read, Clean after,
// Dirty once a setter changed a read block. The accounts can be set only
// while the block is New; every other setter turns a read block Dirty, which
// the owner reports as its own change.
#pragma once

#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"


namespace pellamor {

class pmErrors;
class pmListObjectRef;
class RowNode;
class xmlBldr;
struct SetterRule;
struct SalesOrPurchaseTable;
struct SalesAndPurchaseTable;

// What both blocks share: the state, the errors, the client's value and the
// setter rule.
class PELLAMOR_API ItemPriceBlock : public LibraryObject {
public:
  foEnumObjectState ObjectState() const noexcept { return objectState_; }
  automation::Ref<pmErrors> Errors() const;
  automation::Variant UserData() const { return userData_; }
  void SetUserData(const automation::Variant& value) { userData_ = value; }

  // Empties Errors; a Clean block passes at once, otherwise one entry per
  // failed check. True when Errors stays empty.
  bool Validate();

  // ---- Library-internal ----

  void SetObjectState(foEnumObjectState value) noexcept { objectState_ = value; }
  // A setter's rule: an add-only field refuses a block that is not New with
  // 0x800403EA from the block's class; any other field turns it Dirty.
  void Admit(const SetterRule& rule);
  // Reads the block's aggregate; the block ends Clean.
  void ParseRet(const RowNode& element);
  // The add form (also the owner's saved form) and the modify form, each
  // with its aggregate.
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder) const;
  PELLAMOR_LOCAL void ToModXML(xmlBldr& builder) const;

protected:
  ItemPriceBlock() = default;

private:
  virtual void Read(const RowNode& element) = 0;
  virtual void WriteAdd(xmlBldr& builder) const = 0;
  virtual void WriteModify(xmlBldr& builder) const = 0;
  virtual void Check() = 0;

  foEnumObjectState objectState_ = foObjectStateNew;
  mutable automation::Ref<pmErrors> errors_;
  automation::Variant userData_;
};

class PELLAMOR_API itemSalesOrPurchase : public ItemPriceBlock {
public:
  itemSalesOrPurchase();

  std::string Account() const;
  std::string Description() const { return description_; }
  automation::Currency Amount() const noexcept { return amount_; }
  bool AmountIsPercent() const noexcept { return amountIsPercent_; }

  const automation::MemberTable* Members() const noexcept override;

  // Raises what reading the block's aggregate raises, and stores nothing.
  static void CheckRow(const RowNode& element);

protected:
  ~itemSalesOrPurchase() override;

private:
  friend struct SalesOrPurchaseTable;

  void Read(const RowNode& element) override;
  PELLAMOR_LOCAL void WriteAdd(xmlBldr& builder) const override;
  PELLAMOR_LOCAL void WriteModify(xmlBldr& builder) const override;
  void Check() override;

  std::string description_;
  automation::Currency amount_;
  bool amountIsPercent_ = false;
  automation::Ref<pmListObjectRef> account_;
};

class PELLAMOR_API itemSalesAndPurchase : public ItemPriceBlock {
public:
  itemSalesAndPurchase();

  std::string IncomeAccount() const;
  std::string ExpenseAccount() const;
  std::string Vendor() const;
  std::string SalesDescription() const { return salesDescription_; }
  automation::Currency SalesPrice() const noexcept { return salesPrice_; }
  std::string PurchaseDescription() const { return purchaseDescription_; }
  automation::Currency PurchaseCost() const noexcept { return purchaseCost_; }

  const automation::MemberTable* Members() const noexcept override;

  // Raises what reading the block's aggregate raises, and stores nothing.
  static void CheckRow(const RowNode& element);

protected:
  ~itemSalesAndPurchase() override;

private:
  friend struct SalesAndPurchaseTable;

  void Read(const RowNode& element) override;
  PELLAMOR_LOCAL void WriteAdd(xmlBldr& builder) const override;
  PELLAMOR_LOCAL void WriteModify(xmlBldr& builder) const override;
  void Check() override;

  std::string salesDescription_;
  automation::Currency salesPrice_;
  std::string purchaseDescription_;
  automation::Currency purchaseCost_;
  automation::Ref<pmListObjectRef> incomeAccount_;
  automation::Ref<pmListObjectRef> expenseAccount_;
  automation::Ref<pmListObjectRef> vendor_;
};

}  // namespace pellamor
