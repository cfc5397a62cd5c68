// The payments waiting in the company's undeposited funds, read only: one
// UndepositedFund per entry the product answers to
// ReceivePaymentToDepositQueryRq. A fund names the transaction that took the
// payment in (its TxnID, and the line of it that holds the payment where the
// payment waits line by line), the customer, the date, the reference number
// and the amount; its TxnId and TxnLineId are what a deposit line takes to
// deposit it (DepositLines::Add).
//
// A fund's CollectionKey, and its key in the collection, is its TxnID, or
// "TxnID:TxnLineID" when it names a line, so that the lines of one
// transaction waiting apart each have a key. GetAll with IncludeTxns
// completes each fund with the payment method and reference number of its
// transaction: one request per kind of transaction (customer payments, sales
// receipts, invoices), a fund of any other kind left as it is.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/Record.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class pmListObjectRef;

class PELLAMOR_API UndepositedFund : public RecordOfMembers {
public:
  static constexpr RecordType kType{"UndepositedFund", foObjectTypeUndepositedFund, {}, &NewRecord<UndepositedFund>};

  UndepositedFund();

  std::string CollectionKey() const override;
  const std::string& TxnId() const noexcept { return txnId_; }
  std::string TxnLineId() const { return txnLineId_; }
  fwEnumTxnType TxnType() const noexcept { return static_cast<fwEnumTxnType>(txnType_); }
  // The full name the customer reference holds, unresolved.
  std::string Customer() const;
  automation::Date TxnDate() const noexcept { return txnDate_; }
  std::string RefNumber() const { return refNumber_; }
  automation::Currency Amount() const noexcept { return amount_; }
  // Empty until GetAll's completion fills it.
  std::string PaymentMethod() const { return paymentMethod_; }

  // ---- Library-internal: the completion's values ----

  void SetRefNumber(const std::string& value);
  void SetPaymentMethod(const std::string& value);

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct UndepositedFundTable;
  std::string txnId_;
  std::string txnLineId_;
  int32_t txnType_ = 0;  // an fwEnumTxnType
  automation::Ref<pmListObjectRef> customer_;
  automation::Date txnDate_;
  std::string refNumber_;
  automation::Currency amount_;
  std::string paymentMethod_;
};

class PELLAMOR_API UndepositedFunds : public TransactionCollection {
public:
  UndepositedFunds();

  automation::Ref<UndepositedFund> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<UndepositedFund>();
  }
  // Every fund waiting, in place of the members, then with IncludeTxns the
  // completion of the members held; with a database path the answer goes to
  // the export under "ReceivePaymentToDeposit" and the members stay. Count.
  int32_t GetAll(bool IncludeTxns, const ExportQuery& given = {});

  const automation::MemberTable* Members() const noexcept override;

private:
  // The payment method and reference number of each fund's transaction.
  // The sales collections' own GetMultiple can take this over once the
  // library has them: it sends their requests and reads their answers itself.
  void FillPaymentDetails();
};

}  // namespace pellamor
