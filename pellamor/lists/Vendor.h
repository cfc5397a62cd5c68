// A vendor of the company file: a list record without hierarchy, built on the
// customer's shape.
//
// Its fields, list references, request bodies and validation are tables in
// Vendor.cpp, its one address among them (a part, made on first use: a
// changed address does not make the vendor report Dirty, but its commit
// sends a modify); what stands here is what no table says: its custom-field
// collections, its open bills and credits, and copying one vendor into
// another.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/RecordPart.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Address;
class pmListObjectRef;
class txnLinkedTransactions;

class PELLAMOR_API Vendor : public NameRecord {
public:
  static constexpr RecordType kType{"Vendor", foObjectTypeVendor, foListVendors, &NewRecord<Vendor>};
  Vendor();

  // Made on first use, then kept.
  automation::Ref<::pellamor::Address> Address() const;

  std::string AppendNotes() const { return appendNotes_; }
  std::string TaxId() const { return taxId_; }
  bool EligibleFor1099() const noexcept { return eligibleFor1099_; }

  // Takes over another vendor's values, key and state without the version
  // gate; not its suffix, mobile and pager numbers, UserData, custom fields,
  // errors, open bills and credits or pending payment.
  void Copy(const automation::Ref<Vendor>& From);
  automation::Ref<Vendor> Clone() const;

  // ---- Open bills and credits ----

  // Reads the vendor's bills to pay and credits to apply, optionally of one
  // accounts-payable account, into two new collections; always 0.
  int32_t GetBillsAndCredits(const std::string& APAccount);
  bool HaveOpenBillsAndCredits() const noexcept { return static_cast<bool>(openCredits_); }
  automation::Ref<txnLinkedTransactions> OpenBills() const;
  automation::Ref<txnLinkedTransactions> OpenCredits() const;
  // ---- The pending bill payment ----
  //
  // A bill payment is a transaction, and transactions sit in the layer above
  // the lists; so the vendor makes it late-bound, through the class registry,
  // and hands it to the company's BillPayments by name. While no payment
  // class is registered, Payment raises E_NOTIMPL.

  // The pending payment, made on the first read with the vendor's Name as
  // its Payee; the same object until it is posted.
  automation::Ref<automation::Object> Payment();
  // Hands the pending payment to the company's master BillPayments (its
  // AddPayment) and forgets it; always 0, and nothing happens without one.
  int32_t AddPaymentForPosting();

  int32_t XMLQueryRs(const automation::Ref<xmlBldr>& cxmlbldr) { return pmBase_XMLQueryRs(cxmlbldr); }

  // ---- Library-internal ----

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Vendor() override;

private:
  record::PartSlot address_;
  friend struct VendorTable;

  const automation::Ref<txnLinkedTransactions>& ReadBillsAndCredits(
      const automation::Ref<txnLinkedTransactions>& held) const;

  bool eligibleFor1099_ = false;
  automation::Ref<pmListObjectRef> vendorType_;
  std::string nameOnCheck_;
  std::string appendNotes_;
  std::string taxId_;
  automation::Ref<xmlBldr> builder_;
  automation::Ref<txnLinkedTransactions> openBills_;
  automation::Ref<txnLinkedTransactions> openCredits_;
  automation::Ref<automation::Object> pendingPayment_;
};

}  // namespace pellamor
