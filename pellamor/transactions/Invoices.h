// The company's invoices: a transaction collection (TransactionCollection)
// of Invoice records. Its members join without a key and are reached by
// position or, through GetByTxnID, by TxnID; a commit of all members first
// sets each one's CollectionKey to its position, and the product's refusal of
// an add or modify reaches the record's Errors on the field "Fenwold: ".
//
// Every query writes its filters, then PaidStatus (unless all), then
// IncludeLineItems (True unless given) and IncludeLinkedTxns (when asked for
// by the property), then the custom-field tags. A refused list query enters
// its status and message in Errors and leaves the collection empty; nothing
// found leaves it empty and enters nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class PELLAMOR_API Invoices : public TransactionCollection {
public:
  Invoices();

  // True has a commit of one New invoice number it through the thread's
  // second session (TransactionCollection::NumbersNewMembers); it stays False
  // on a session at fwXML 2.1 or lower, and when opening that session fails.
  bool AutoGenerateInvoiceNumbers() const noexcept { return NumbersNewMembers(); }
  void SetAutoGenerateInvoiceNumbers(bool value) { SetNumbersNewMembers(value); }

  automation::Ref<Invoice> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<Invoice>();
  }

  bool IncludeLinkedTxns() const noexcept { return includeLinkedTxns_; }
  void SetIncludeLinkedTxns(bool value) noexcept { includeLinkedTxns_ = value; }

  // A New invoice after the members, without a key; master collection only
  // (0x800403FD). The account is the company's default receivables account
  // unless given; the customer brings its defaults, which the addresses
  // given (empty ones too) then replace. A setter's refusal passes, and the
  // invoice is not added. Nothing is sent before Commit.
  automation::Ref<Invoice> Add(
      std::optional<std::string> ARAccount = {}, std::optional<std::string> Customer = {},
      std::optional<std::string> RefNumber = {}, std::optional<automation::Date> TxnDate = {},
      std::optional<std::string> BillAddressLine1 = {}, std::optional<std::string> BillAddressLine2 = {},
      std::optional<std::string> BillAddressLine3 = {}, std::optional<std::string> BillAddressCity = {},
      std::optional<std::string> BillAddressState = {}, std::optional<std::string> BillAddressPostalCode = {},
      std::optional<std::string> BillAddressCountry = {}, std::optional<std::string> ShipAddressLine1 = {},
      std::optional<std::string> ShipAddressLine2 = {}, std::optional<std::string> ShipAddressLine3 = {},
      std::optional<std::string> ShipAddressCity = {}, std::optional<std::string> ShipAddressState = {},
      std::optional<std::string> ShipAddressPostalCode = {}, std::optional<std::string> ShipAddressCountry = {},
      std::optional<std::string> Class = {}, std::optional<std::string> CustomerMessage = {},
      std::optional<automation::Date> DueDate = {}, std::optional<std::string> FOB = {},
      std::optional<bool> IsPending = {}, std::optional<bool> IsToBePrinted = {},
      std::optional<std::string> Memo = {}, std::optional<std::string> PONumber = {},
      std::optional<std::string> SalesRep = {}, std::optional<automation::Date> ShipDate = {},
      std::optional<std::string> ShipMethod = {});

  // ---- Queries ----

  int32_t GetByDateMacro(fwEnumDateMacro DateMacro, std::optional<bool> IncludeLineItems = {},
                         std::optional<int32_t> MaxReturned = {}, std::optional<fwEnumPaidStatus> PaidStatus = {},
                         std::optional<std::string> sMDBPath = {}, std::optional<std::string> Entity = {},
                         std::optional<bool> WithChildren = {});
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, std::optional<bool> UseModifiedDate = {},
                        std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                        std::optional<fwEnumPaidStatus> PaidStatus = {}, std::optional<std::string> sMDBPath = {},
                        std::optional<std::string> Entity = {}, std::optional<bool> WithChildren = {});
  // The names as texts; an array never dimensioned enters 0x800403FB and
  // leaves the members.
  int32_t GetByEntityV(const automation::BoundedArray<automation::Variant>& EntityList,
                       std::optional<bool> WithChildren = {}, std::optional<bool> IncludeLineItems = {},
                       std::optional<int32_t> MaxReturned = {}, std::optional<fwEnumPaidStatus> PaidStatus = {},
                       std::optional<std::string> sMDBPath = {});
  // The members emptied, the names checked before anything is sent; MaxReturned
  // is taken and not written.
  int32_t GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                      std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                      std::optional<fwEnumPaidStatus> PaidStatus = {}, std::optional<std::string> sMDBPath = {});
  int32_t GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                       std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                       std::optional<fwEnumPaidStatus> PaidStatus = {}, std::optional<std::string> sMDBPath = {});
  int32_t GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                         std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                         std::optional<fwEnumPaidStatus> PaidStatus = {}, std::optional<std::string> sMDBPath = {});
  int32_t GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                              std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                              std::optional<fwEnumPaidStatus> PaidStatus = {},
                              std::optional<std::string> sMDBPath = {});
  int32_t GetAll(std::optional<bool> IncludeLineItems = {}, std::optional<int32_t> MaxReturned = {},
                 std::optional<fwEnumPaidStatus> PaidStatus = {}, std::optional<std::string> sMDBPath = {});
  // One TxnID element per TxnID given; the members replaced. Empty.
  automation::Variant GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                  std::optional<bool> IncludeLineItems = {}, std::optional<std::string> sMDBPath = {});
  automation::Ref<Invoice> GetByTxnID(const std::string& TxnId, std::optional<bool> IncludeLineItems = {},
                                      std::optional<std::string> sMDBPath = {}) {
    return TransactionCollection::GetByTxnID(TxnId, IncludeLineItems, sMDBPath).As<Invoice>();
  }
  // One entity or account; the result is Count.
  int32_t GetBySingleEntity(const std::string& Entity, bool WithChildren, std::optional<bool> IncludeLineItems = {},
                            std::optional<std::string> sMDBPath = {});
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, std::optional<bool> IncludeLineItems = {},
                             std::optional<std::string> sMDBPath = {});
  // Reads the invoice again by its TxnID, lines included, in a builder of its
  // own (never the one of a commit in progress): it ends Clean with the
  // product's values. Empty.
  automation::Variant GetMe(const automation::Ref<Invoice>& invoice);

  const automation::MemberTable* Members() const noexcept override;

private:
  // The filter, PaidStatus, IncludeLineItems and IncludeLinkedTxns.
  ListQueries::Elements Switches(std::optional<fwEnumPaidStatus> PaidStatus,
                                 std::optional<bool> IncludeLineItems) const;
  int32_t Filtered(const ListQueries::Elements& filter, std::optional<bool> IncludeLineItems,
                   std::optional<int32_t> MaxReturned, std::optional<fwEnumPaidStatus> PaidStatus,
                   const std::optional<std::string>& sMDBPath);

  bool includeLinkedTxns_ = false;
};

}  // namespace pellamor
