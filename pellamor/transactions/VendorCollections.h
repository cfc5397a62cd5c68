// The company's bills and vendor credits: transaction collections of the
// banking family (BankingCollection's queries, members without a key,
// CollectionKey set to the position at a commit of all members), whose
// queries can ask for the transactions linked to each record. Clean bills
// with changed lines send their modify requests too (VendorTransaction).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/VendorTransaction.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API Bills : public BankingCollection {
public:
  Bills();

  automation::Ref<Bill> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<Bill>();
  }
  // A New bill after the members, without a key; master collection only
  // (0x800403FD). A date of 0 or none is now. Its setters are called in the
  // order the product's clients rely on: DueDate, Memo, RefNumber, TxnDate,
  // then Terms and Vendor when named (so the vendor's terms win and the due
  // date follows them); a DueDate given is then set again, last, so that it
  // stands. A setter's error passes and the bill is not added.
  automation::Ref<Bill> Add(std::optional<std::string> Vendor = {}, std::optional<automation::Date> TxnDate = {},
                            std::optional<automation::Date> DueDate = {}, std::optional<std::string> Terms = {},
                            std::optional<std::string> RefNumber = {}, std::optional<std::string> Memo = {});
  automation::Ref<Bill> GetByTxnID(const std::string& TxnId, std::optional<bool> IncludeLineItems = {},
                                   std::optional<std::string> sMDBPath = {}) {
    return TransactionCollection::GetByTxnID(TxnId, IncludeLineItems, sMDBPath).As<Bill>();
  }
  // One account, the members replaced when the product answers; PaidStatus
  // is written unless it is all. 0.
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, std::optional<bool> IncludeLineItems = {},
                             std::optional<std::string> sMDBPath = {},
                             std::optional<fwEnumPaidStatus> PaidStatus = {}) {
    return BySingleName(NameFilter::Account, Account, WithChildren, IncludeLineItems, sMDBPath, PaidStatus);
  }
  // Whether GetAll, GetByDateMacro, GetByDateSpan, GetByTxnID, the queries
  // of one name and the reload of a member's lines ask for the transactions
  // linked to each bill; False at first.
  bool IncludeLinkedTxns() const noexcept { return includeLinkedTxns_; }
  void SetIncludeLinkedTxns(bool value) noexcept { includeLinkedTxns_ = value; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  void WriteLinkedTxns(xmlBldr& builder, bool takesThem) const override;

private:
  bool includeLinkedTxns_ = false;
};

class PELLAMOR_API VendorCredits : public BankingCollection {
public:
  VendorCredits();

  automation::Ref<VendorCredit> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<VendorCredit>();
  }
  // A New credit after the members, without a key; master collection only
  // (0x800403FD). Its setters in the order the product's clients rely on:
  // Memo, RefNumber, Vendor (when named), TxnDate (now, for a date of 0 or
  // none). A setter's error passes and the credit is not added.
  automation::Ref<VendorCredit> Add(std::optional<std::string> Vendor = {},
                                    std::optional<automation::Date> TxnDate = {},
                                    std::optional<std::string> RefNumber = {}, std::optional<std::string> Memo = {});
  automation::Ref<VendorCredit> GetByTxnID(const std::string& TxnId, std::optional<bool> IncludeLineItems = {},
                                           std::optional<std::string> sMDBPath = {}) {
    return TransactionCollection::GetByTxnID(TxnId, IncludeLineItems, sMDBPath).As<VendorCredit>();
  }
  // Whether every query and the reload of a member's lines ask for the
  // transactions linked to each credit; False at first. Set from fwXML 2.0
  // on (0x800403ED below it, the flag unchanged).
  bool IncludeLinkedTxns() const noexcept { return includeLinkedTxns_; }
  void SetIncludeLinkedTxns(bool value);

  const automation::MemberTable* Members() const noexcept override;

protected:
  void WriteLinkedTxns(xmlBldr& builder, bool takesThem) const override;

private:
  bool includeLinkedTxns_ = false;
};

}  // namespace pellamor
