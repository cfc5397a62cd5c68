// The company's bills, vendor credits and item receipts: transaction collections of the
// banking family (BankingCollection's queries, members without a key,
// CollectionKey set to the position at a commit of all members), whose
// queries can ask for the transactions linked to each record. Clean bills
// and receipts with changed lines send their modify requests too
// (VendorTransaction).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/VendorTransaction.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// A collection of vendor transactions whose queries can ask for the
// transactions linked to each record (IncludeLinkedTxns, False at first).
// The collections differ in the fwXML
// version the setting needs and in the kinds of query that ask.
class PELLAMOR_API LinkingCollection : public BankingCollection {
public:
  bool IncludeLinkedTxns() const noexcept { return includeLinkedTxns_; }
  // Below the version the collection needs: 0x800403ED, the flag unchanged.
  void SetIncludeLinkedTxns(bool value);

protected:
  struct Links {
    // 0 where any version takes the setting.
    automation::Currency version;
    // Whether each kind of query asks, in the order of LinkedQuery.
    std::array<bool, 4> asking;
  };
  LinkingCollection(const TxnPolicy& policy, const Links& links) : BankingCollection(policy), links_(links) {}

  PELLAMOR_LOCAL void WriteLinkedTxns(xmlBldr& builder, LinkedQuery query) const override;

private:
  const Links links_;
  bool includeLinkedTxns_ = false;
};

// Add's arguments, in the interface's order: a bill's, and a vendor
// credit's or an item receipt's.
#define PELLAMOR_BILL_ADD(X)                                                                                    \
  X(std::string, Vendor) X(automation::Date, TxnDate) X(automation::Date, DueDate) X(std::string, Terms)        \
  X(std::string, RefNumber) X(std::string, Memo)
PELLAMOR_NAMED_ARGUMENTS(BillAdd, PELLAMOR_BILL_ADD);
#define PELLAMOR_VENDOR_TXN_ADD(X) \
  X(std::string, Vendor) X(automation::Date, TxnDate) X(std::string, RefNumber) X(std::string, Memo)
PELLAMOR_NAMED_ARGUMENTS(VendorTxnAdd, PELLAMOR_VENDOR_TXN_ADD);

// The query of one account of bills and item receipts: the banking family's,
// with PaidStatus last.
#define PELLAMOR_SINGLE_ACCOUNT_QUERY(X) \
  X(bool, IncludeLineItems) X(std::string, sMDBPath) X(fwEnumPaidStatus, PaidStatus)
PELLAMOR_NAMED_ARGUMENTS(SingleAccountQuery, PELLAMOR_SINGLE_ACCOUNT_QUERY);

// Bills ask for the linked transactions at any version, in every query but
// those of the lists of names and of the reference numbers.
class PELLAMOR_API Bills : public LinkingCollection {
public:
  Bills();

  automation::Ref<Bill> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<Bill>();
  }
  using AddArguments = BillAdd;
  // A New bill after the members, without a key; master collection only
  // (0x800403FD). A date of 0 or none is now. Its setters are called in the
  // order the product's clients rely on: DueDate, Memo, RefNumber, TxnDate,
  // then Terms and Vendor when named (so the vendor's terms win and the due
  // date follows them); a DueDate given is then set again, last, so that it
  // stands. A setter's error passes and the bill is not added.
  automation::Ref<Bill> Add(const BillAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;
  automation::Ref<Bill> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).As<Bill>();
  }
  // One account, the members replaced when the product answers; PaidStatus
  // is written unless it is all. 0.
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, const SingleAccountQuery& given = {}) {
    return BySingleName(NameFilter::Account, Account, WithChildren, QueryOf<PaidTxnQuery>(given));
  }

  const automation::MemberTable* Members() const noexcept override;
};

// Vendor credits ask for the linked transactions in every query, from
// fwXML 2.0 on.
class PELLAMOR_API VendorCredits : public LinkingCollection {
public:
  VendorCredits();

  automation::Ref<VendorCredit> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<VendorCredit>();
  }
  using AddArguments = VendorTxnAdd;
  // A New credit after the members, without a key; master collection only
  // (0x800403FD). Its setters in the order the product's clients rely on:
  // Memo, RefNumber, Vendor (when named), TxnDate (now, for a date of 0 or
  // none). A setter's error passes and the credit is not added.
  automation::Ref<VendorCredit> Add(const VendorTxnAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;
  automation::Ref<VendorCredit> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).As<VendorCredit>();
  }

  const automation::MemberTable* Members() const noexcept override;
};

// Item receipts ask for the linked transactions at any version, in GetAll
// and in the queries of one TxnID, entity or account.
class PELLAMOR_API ItemReceipts : public LinkingCollection {
public:
  ItemReceipts();

  automation::Ref<ItemReceipt> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<ItemReceipt>();
  }
  using AddArguments = VendorTxnAdd;
  // From fwXML 4.0 (0x800403ED below it, before anything else). A New
  // receipt after the members, without a key; master collection only
  // (0x800403FD). Its setters in the order the product's clients rely on:
  // Memo, RefNumber, TxnDate (now, for a date of 0 or none), then Vendor
  // when named. A setter's error passes and the receipt is not added.
  automation::Ref<ItemReceipt> Add(const VendorTxnAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;
  automation::Ref<ItemReceipt> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).As<ItemReceipt>();
  }
  // As the bills' query of one account, PaidStatus last.
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, const SingleAccountQuery& given = {}) {
    return BySingleName(NameFilter::Account, Account, WithChildren, QueryOf<PaidTxnQuery>(given));
  }

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
