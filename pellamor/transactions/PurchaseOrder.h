// One purchase order of the company file: the vendor and its address, the
// ship-to party and its address, the terms and the due date they give, the
// expected date, the shipping method, texts and flags, the ordered item lines
// (in the purchase-order line form) and the transactions linked to it (the
// receipts and bills that received it).
//
// Every setter goes through the gate of a read order: at fwXML 2.0 and below
// it refuses (0x800403EA from "PurchaseOrder"), above it the order turns
// Dirty. Vendor, Terms and ShipToEntity look the name up first and refuse a
// name the company lacks with the list's "does not exist" error, changing
// nothing; a vendor brings its terms and its address, a ship-to party its
// shipping address. Class, ShipMethod and Template are stored unchecked.
//
// Setting the terms sets the due date they give (DueDateFromTerms: never
// before the transaction date); a later transaction date leaves it. DueDate,
// ExpectedDate and the two flags go in no request: the product keeps its own.
// The saved form writes everything the reader reads, so that a save file
// loses nothing. TotalAmount is the lines' total, recomputed when it is read
// after a line's amount changed; a read order shows the product's until then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pellamor/base/Record.h"
#include "pellamor/base/RecordPart.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/transactions/LinkedTxnsSlot.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Address;
class AmountChangeListener;
class pmListObjectRef;
class txnItemLines;
class txnLinkedTransactions;

class PELLAMOR_API PurchaseOrder : public RecordOfMembers {
public:
  static constexpr RecordType kType{"PurchaseOrder", foObjectTypePurchaseOrder, {},
                                    &NewRecord<PurchaseOrder>};

  // Dated now, shipping to the session company's address when there is a
  // session company.
  PurchaseOrder();
  ~PurchaseOrder() override;

  const std::string& TxnId() const noexcept { return txnId_; }
  // Stored, never interpreted; empty until the client or a commit sets it.
  std::string CollectionKey() const override { return key_; }
  void SetCollectionKey(const std::string& value) { key_ = value; }
  // A Clean order whose addresses or lines changed reports Dirty.
  foEnumObjectState ObjectState() const override;

  // ---- The header ----

  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  automation::Date DueDate() const noexcept { return dueDate_; }
  void SetDueDate(automation::Date value);
  automation::Date ExpectedDate() const noexcept { return expectedDate_; }
  void SetExpectedDate(automation::Date value);
  std::string FOB() const { return fob_; }
  void SetFOB(const std::string& value);
  std::string VendorMessage() const { return vendorMessage_; }
  void SetVendorMessage(const std::string& value);
  bool IsToBePrinted() const noexcept { return isToBePrinted_; }
  void SetIsToBePrinted(bool value);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  bool IsManuallyClosed() const noexcept { return isManuallyClosed_; }
  void SetIsManuallyClosed(bool value);
  bool IsFullyReceived() const noexcept { return isFullyReceived_; }
  void SetIsFullyReceived(bool value);
  automation::Currency TotalAmount();

  // The references by full name.
  std::string Template() const;
  void SetTemplate(const std::string& value);
  std::string Class() const;
  void SetClass(const std::string& value);
  std::string ShipMethod() const;
  void SetShipMethod(const std::string& value);
  // A vendor the company lacks (the empty name too): 0x800407D3. Then the
  // vendor's terms (Terms) and its address.
  std::string Vendor() const;
  void SetVendor(const std::string& value);
  // No terms (the empty text) changes nothing; terms the company lacks:
  // 0x800407D4. Then the due date the terms give.
  std::string Terms() const;
  void SetTerms(const std::string& value);
  // A customer ships to its ship-to address, a vendor or another name to its
  // address; an employee raises 0x800403EB "Unknown entity type" from
  // "Pellamor: PurchaseOrder". A name the company lacks: 0x800407DA. The
  // empty name empties the reference and leaves ShipTo as it is.
  std::string ShipToEntity() const;
  void SetShipToEntity(const std::string& value);

  // Always the same objects; their setters mark a read address Dirty, which
  // the order reports (ObjectState).
  automation::Ref<Address> VendorAddress() const;
  automation::Ref<Address> ShipTo() const;

  // ---- Lines, links and custom fields ----

  // A record read without its lines reads them first, through the company's
  // master PurchaseOrders, into a record of its own whose lines move over:
  // the header keeps whatever the client changed since the read.
  automation::Ref<txnItemLines> ItemLines();
  automation::Ref<txnLinkedTransactions> LinkedTxns() const;
  // The public values (owner "0") and the connected application's.
  automation::Ref<automation::Object> CustomFields() const { return fields_.Custom(); }
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  // The application's values only.
  bool SaveDataExtensions(const std::string& ListOrTxnId) override { return fields_.CommitApplication(ListOrTxnId); }

  const automation::MemberTable* Members() const noexcept override;

  // ---- Library-internal ----

  int32_t TxnNumber() const noexcept { return txnNumber_; }
  // A record read from a save file is New with its lines as the file gave them.
  void MarkLoadedAsNew() override;

  // The commit's answer, read keeping the item lines a client holds
  // (ReadKeepingHeldLines).
  void ReadCommitAnswer(const RowRef& row) override;

protected:
  void BeforeRead() override;
  void AfterRead() override;

private:
  friend struct PurchaseOrderTable;
  void RecalcDueDate();

  std::string txnId_;
  std::string key_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  std::string refNumber_;
  automation::Date dueDate_;
  automation::Date expectedDate_;
  std::string fob_;
  std::string vendorMessage_;
  bool isToBePrinted_ = false;
  std::string memo_;
  bool isManuallyClosed_ = false;
  bool isFullyReceived_ = false;
  automation::Currency totalAmount_;
  // A line's amount changed since the total was last computed or read.
  bool totalStale_ = false;
  automation::Ref<pmListObjectRef> vendor_;
  automation::Ref<pmListObjectRef> class_;
  automation::Ref<pmListObjectRef> shipToEntity_;
  automation::Ref<pmListObjectRef> terms_;
  automation::Ref<pmListObjectRef> shipMethod_;
  automation::Ref<pmListObjectRef> template_;
  record::PartSlot vendorAddress_;
  record::PartSlot shipTo_;
  std::unique_ptr<AmountChangeListener> amountKeeper_;
  automation::Ref<txnItemLines> itemLines_;
  LinkedTxnsSlot linkedTxns_;
  PendingLines pendingLines_;
  NameRecordFields fields_;
};

}  // namespace pellamor
