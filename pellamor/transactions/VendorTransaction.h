// What the company owes a vendor, what a vendor owes the company, and what
// it received from a vendor: a bill,
// with the vendor, the accounts-payable account, the terms and the dates they
// give, the expense and item lines, the transactions it receives (an order,
// an item receipt) and the amounts the product reports for it (what is due,
// what is open, whether it is paid); and a vendor credit, with the vendor,
// the account, its lines and what of it is left to apply; and an item
// receipt, with the vendor, the account, its lines and the orders it
// receives. All are records of the vendor transactions' class
// (VendorTransaction), each class a table of its bodies.
//
// A bill read from the product may be changed: from fwXML 2.1 on a setter
// makes it Dirty and a commit sends its modify request; up to 2.0 a setter
// refuses it (0x800403EA). The product keeps a credit as it was added: a
// read credit refuses every change and a modify request (0x800403EB).
// A setter that names a record looks the name up
// first and refuses a name the company lacks with the list's "does not
// exist" error, changing nothing. Setting the transaction date or the terms
// recomputes the due date (DueDateFromTerms); setting the vendor brings the
// vendor's terms. A record read without its lines reads them when they are
// first asked for, through the company's master Bills (PendingLines).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pellamor/base/CompanyCollections.h"
#include "pellamor/base/Record.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/transactions/LinkedTxnsSlot.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

namespace record {
template <class R> struct Field;
}
struct LibraryError;
class ExpenseAndItemLines;
class pmListObjectRef;
class pmTerm;
class txnExpenseLines;
class txnItemLines;
class txnLinkedTransactions;

class PELLAMOR_API VendorTransaction : public RecordOfMembers {
public:
  const std::string& TxnId() const noexcept { return txnId_; }
  // The key the client or a commit of all members gave; empty until then.
  std::string CollectionKey() const override { return key_; }
  void SetCollectionKey(const std::string& value) { key_ = value; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  // Then the due date follows from the terms.
  void SetTxnDate(automation::Date value);
  // The full names of the vendor, the accounts-payable account and the terms.
  std::string Vendor() const;
  // A vendor the company lacks: 0x800407D3. Then the vendor's terms, when it has any.
  void SetVendor(const std::string& value);
  // Nothing while no vendor is named, else the vendor's record.
  automation::Ref<automation::Object> VendorObject() const;
  // From fwXML 2.0 (0x800403ED below it). An account the company lacks:
  // 0x800403F6; one not of accounts payable: 0x800407F1.
  std::string APAccount() const;
  void SetAPAccount(const std::string& value);
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  // The lines; a record read without them first reads them (PendingLines).
  automation::Ref<txnItemLines> ItemLines();
  automation::Ref<txnExpenseLines> ExpenseLines();
  // The transactions linked to this one as the product reports them, and
  // those a new one receives: each member's TxnID goes into its request.
  automation::Ref<txnLinkedTransactions> LinkedTxns() const;
  // What remains to pay or to apply, as the product last reported it.
  automation::Currency OpenAmount() const noexcept { return openAmount_; }
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  bool SaveDataExtensions(const std::string& ListOrTxnId) override { return fields_.CommitApplication(ListOrTxnId); }

  // ---- Library-internal ----

  int32_t TxnNumber() const noexcept { return txnNumber_; }
  // The amount due: the item lines' total (their dependent amounts
  // recomputed) and the expense lines' amounts, whatever the record's state.
  void RecalcAmount();
  // A record read from a save file is New with its lines as the file gave them.
  void MarkLoadedAsNew() override;
  // A Clean record whose lines changed sends its modify request too; one
  // whose lines were never read has no line changes.
  CommitRequest RequestAtCommit() const override;

  // The commit's answer, read keeping the item and expense lines a client
  // holds (ReadKeepingHeldLines).
  void ReadCommitAnswer(const RowRef& row) override;

protected:
  VendorTransaction(const RecordType& type, const RecordTables& tables, CompanyCollection master);
  ~VendorTransaction() override;

  void BeforeRead() override;
  // Stores a name in the reference field once the field's list holds it;
  // unknown is the list's "does not exist" error.
  void Name(const record::Field<VendorTransaction>& field, const std::string& fullName, const LibraryError& unknown);
  // The gate of every setter: refuses a change the record may not take
  // (0x800403EA from the class's name).
  virtual void CheckModifiable() const = 0;
  // The transaction date's gate, where the class keeps the date as added.
  virtual void CheckTxnDateModifiable() const { CheckModifiable(); }
  // What follows a new transaction date, and a new vendor (its record).
  virtual void TxnDateChanged() {}
  virtual void VendorChanged(automation::Object&) {}

  // The terms' record, or none when no terms are named or they name nothing.
  automation::Ref<automation::Object> TermsObject() const;

  automation::Date dueDate_;
  automation::Currency amount_;  // a bill's amount due
  bool isPaid_ = false;

private:
  // Moves the lines of the same record read again over to this one.
  PendingLines::AdoptLines LinesAdopter();
  friend struct VendorFields;


  CompanyCollection master_;
  std::string txnId_;
  std::string key_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  automation::Ref<pmListObjectRef> vendor_;
  automation::Ref<pmListObjectRef> apAccount_;
  automation::Ref<pmListObjectRef> terms_;
  std::string refNumber_;
  std::string memo_;
  automation::Currency openAmount_;
  // Their amount changes recompute the amount (RecalcAmount).
  std::unique_ptr<ExpenseAndItemLines> lines_;
  LinkedTxnsSlot linkedTxns_;
  NameRecordFields fields_;
};

// A vendor's bill. A new bill is dated now and due ten days later.
class PELLAMOR_API Bill : public VendorTransaction {
public:
  static constexpr RecordType kType{"Bill", foObjectTypeBill, {}, &NewRecord<Bill>};

  Bill();

  automation::Date DueDate() const noexcept { return dueDate_; }
  // Stored as given: nothing is recomputed.
  void SetDueDate(automation::Date value);
  std::string Terms() const;
  // Terms the company lacks: 0x800407D4; no terms (the empty text) changes
  // nothing. Then the due date follows from the terms.
  void SetTerms(const std::string& value);
  automation::Currency AmountDue() const noexcept { return amount_; }
  // From fwXML 2.0 (0x800403ED below it).
  bool IsPaid() const;
  // The discount the terms give for the transaction date; the empty date
  // and 0 without terms. The amount is the terms' percent of the amount
  // due, to the cent, half a cent up.
  automation::Date DiscountDate() const;
  automation::Currency DiscountAmount() const;

  // The due date from the terms, for the transaction date.
  void RecalcDueDate();

protected:
  void CheckModifiable() const override;
  void TxnDateChanged() override;
  // The vendor's terms, when it has any.
  void VendorChanged(automation::Object& vendor) override;

public:
  const automation::MemberTable* Members() const noexcept override;
};

// A vendor's credit, dated now when new.
class PELLAMOR_API VendorCredit : public VendorTransaction {
public:
  static constexpr RecordType kType{"VendorCredit", foObjectTypeVendorCredit, {}, &NewRecord<VendorCredit>};

  VendorCredit();

  // What the lines add up to; the product's CreditAmount once read.
  automation::Currency Amount() const noexcept { return amount_; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  void CheckModifiable() const override;
};

// Items received from a vendor, before or without their bill, dated now when
// new. A read receipt takes every change but its date, which stays as added
// (0x800403EA at every version), and sends its modify request. It keeps no
// amount of its own: the product's TotalAmount is read past.
class PELLAMOR_API ItemReceipt : public VendorTransaction {
public:
  static constexpr RecordType kType{"ItemReceipt", foObjectTypeItemReceipt, {}, &NewRecord<ItemReceipt>};

  ItemReceipt();

  const automation::MemberTable* Members() const noexcept override;

protected:
  void CheckModifiable() const override {}
  void CheckTxnDateModifiable() const override;
};

}  // namespace pellamor
