// The transactions that the product reports as linked to another one (the
// payments of an invoice, the bills a vendor still has to pay, the credits
// that can be applied to them): information read from the product. Apart
// from their TxnIDs, which a new bill or item receipt links to, nothing of
// them goes into a request; they are written only into their owner's saved
// form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {
class Collection;
}

namespace pellamor {

class pmErrors;
class RowNode;
class xmlBldr;

class PELLAMOR_API txnLinkedTransaction : public LibraryObject {
public:
  bool IsQuantityLink() const noexcept { return isQuantityLink_; }
  void SetUserData(const automation::Variant& value) { userData_ = value; }
  automation::Variant UserData() const { return userData_; }
  foEnumObjectState ObjectState() const noexcept { return state_; }
  automation::Ref<pmErrors> Errors() const;
  std::string TxnId() const { return txnId_; }
  // A member that is not New becomes Dirty.
  void SetTxnId(const std::string& value);
  std::string TxnLineId() const { return txnLineId_; }
  void SetTxnLineId(const std::string& value);
  // A code of the linked-transaction types; 0 when none was read.
  int32_t TxnType() const noexcept { return txnType_; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  std::string RefNumber() const { return refNumber_; }
  // Add-only: a different amount on a member that is not New is refused.
  void SetAmount(automation::Currency value);
  automation::Currency Amount() const noexcept { return amount_; }

  // ---- Library-internal ----

  void SetOwnerType(int32_t value) noexcept { ownerType_ = value; }
  // Fills the member from the children of a LinkedTxn (or BillToPay,
  // CreditToApply) element; the member ends Clean.
  void ParseRet(const RowNode& element);
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder) const;

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~txnLinkedTransaction() override;

private:
  void Touch() noexcept;

  std::string txnId_;
  std::string txnLineId_;
  std::string refNumber_;
  int32_t txnType_ = 0;
  automation::Date txnDate_;
  automation::Currency amount_;
  bool isQuantityLink_ = false;
  automation::Variant userData_;
  foEnumObjectState state_ = foObjectStateNew;
  mutable automation::Ref<pmErrors> errors_;
  int32_t ownerType_ = 0;
};

class PELLAMOR_API txnLinkedTransactions : public LibraryObject {
public:
  txnLinkedTransactions();

  // Clean reports Dirty as soon as one member is not Clean.
  foEnumObjectState ObjectState() const;
  automation::Ref<pmErrors> Errors() const;
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // A position from 1 or a TxnID; a missing one is the collection's error.
  automation::Ref<txnLinkedTransaction> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept;
  automation::Ref<automation::Object> NewEnum() const;
  void Clear();
  // A new member without a key; the collection becomes Dirty.
  automation::Ref<txnLinkedTransaction> Add(const std::string& TxnId, std::optional<std::string> TxnLineId = {});
  // Only while the collection is New.
  void Remove(const automation::Variant& vntIndexKey);

  // ---- Library-internal ----

  void SetOwnerType(int32_t value) noexcept { ownerType_ = value; }
  // Owners set it after parsing; the collection's state follows its members.
  void SetObjectState(foEnumObjectState) noexcept {}
  // Appends a member read from the element, keyed by its TxnID when it has one.
  void AddRead(const RowNode& element);
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder) const;

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~txnLinkedTransactions() override;

private:
  automation::Ref<automation::Collection> entries_;
  foEnumObjectState state_ = foObjectStateNew;
  mutable automation::Ref<pmErrors> errors_;
  int32_t ownerType_ = 0;
};

}  // namespace pellamor
