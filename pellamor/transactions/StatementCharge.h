// One statement charge: a single charge of one item to a customer's (or a
// job's) account, billed later on a statement. Made by the company's
// statement charges (StatementCharges.Add) or read from a response; its
// fields and bodies are a table (record::Table).
//
// The charge keeps its amount consistent with its rate and quantity: setting
// either recomputes Amount, setting Amount recomputes Rate (Quantity 1 when
// it was 0), and setting Item takes the item's sales price and description.
// Every setter that changes what the product keeps goes through the modify
// gate: a loaded charge turns Dirty above fwXML 2.0 and refuses the change
// (0x800403EA from "Charge") at 2.0 and below, so that no edit of a loaded
// charge stays local. A Dirty charge is committed as a ChargeMod.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/Record.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class pmListObjectRef;

class PELLAMOR_API StatementCharge : public RecordOfMembers {
public:
  // A statement charge belongs to no list; the product calls it a Charge.
  static constexpr RecordType kType{"Charge", foObjectTypeStatementCharge, {}, &NewRecord<StatementCharge>};

  StatementCharge();

  const std::string& TxnId() const noexcept { return txnId_; }
  // The TxnID once the charge is read; a commit of all members sets its position.
  std::string CollectionKey() const override { return key_; }
  void SetCollectionKey(const std::string& value) { key_ = value; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  // A name that names no customer raises 0x800407E2; an empty one changes nothing.
  std::string Customer() const;
  void SetCustomer(const std::string& value);
  // Only a service, inventory, non-inventory or other-charge item is billed
  // (0x800407D2 for any other); a name of no item raises 0x800407D1.
  std::string Item() const;
  void SetItem(const std::string& value);
  automation::Currency Quantity() const noexcept { return quantity_; }
  void SetQuantity(automation::Currency value);
  automation::Currency Rate() const noexcept { return rate_; }
  void SetRate(automation::Currency value);
  automation::Currency Amount() const noexcept { return amount_; }
  void SetAmount(automation::Currency value);
  // As read; never written into a request, so its setter leaves the state.
  automation::Currency BalanceRemaining() const noexcept { return balanceRemaining_; }
  void SetBalanceRemaining(automation::Currency value);
  std::string Description() const { return description_; }
  void SetDescription(const std::string& value);
  // An accounts-receivable account: 0x800407E3 for a name of none,
  // 0x800407E4 for an account of another type.
  std::string ARAccount() const;
  void SetARAccount(const std::string& value);
  // An empty name clears the class; a name of none raises 0x800407DD.
  std::string Class() const;
  void SetClass(const std::string& value);
  automation::Date BilledDate() const noexcept { return billedDate_; }
  void SetBilledDate(automation::Date value);
  automation::Date DueDate() const noexcept { return dueDate_; }
  void SetDueDate(automation::Date value);
  // As read; never written into a request.
  bool IsPaid() const noexcept { return isPaid_; }
  void SetIsPaid(bool value);
  // From fwXML 3.0; stored as given, without a lookup.
  std::string OverrideItemAccount() const;
  void SetOverrideItemAccount(const std::string& value);
  std::string_view RecordWord() const override { return "Charge"; }
  // The connected application's custom fields; the product's public ones
  // that a response carries are kept where no property reaches them.
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  bool SaveDataExtensions(const std::string& ListOrTxnId) override { return fields_.CommitApplication(ListOrTxnId); }

  // ---- Library-internal ----

  int32_t TxnNumber() const noexcept { return txnNumber_; }
  // The A/R account a new charge starts with (the company's default), as
  // given: no lookup and no gate.
  void TakeARAccount(const std::string& fullName);

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct StatementChargeTable;
  // Amount := Rate × Quantity, without a gate of its own.
  void Reprice();
  // A reference setter's lookup: the record the name names, or error raised.
  template <class Found> automation::Ref<Found> Resolve(const std::string& name, foEnumListType list,
                                                        const LibraryError& unknown) const;

  std::string txnId_;
  std::string key_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  automation::Ref<pmListObjectRef> customer_;
  std::string refNumber_;
  automation::Ref<pmListObjectRef> item_;
  automation::Currency quantity_;
  automation::Currency rate_;
  automation::Currency amount_;
  automation::Currency balanceRemaining_;
  std::string description_;
  automation::Ref<pmListObjectRef> arAccount_;
  automation::Ref<pmListObjectRef> class_;
  automation::Date billedDate_;
  automation::Date dueDate_;
  bool isPaid_ = false;
  automation::Ref<pmListObjectRef> overrideItemAccount_;
  NameRecordFields fields_{kType.objectType};
};

}  // namespace pellamor
