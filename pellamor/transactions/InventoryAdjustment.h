// One inventory adjustment: the account that takes it, an optional customer
// (or job) and class, a number, a date, a memo, and the lines that change the
// quantity or the value on hand of inventory items and assemblies
// (invAdjLines). Made by the company's inventory adjustments
// (InventoryAdjustments.Add) or read from a response; its fields and bodies
// are a table (record::Table).
//
// An adjustment is added once and otherwise only read or deleted: the
// setters of what the product keeps refuse a record that is not New
// (0x800403EA from "InventoryAdjustment"), nothing makes it Dirty, and a
// modify is refused. The memo is the product's as well; only the number
// changes in any state, and stays local.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/Record.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/transactions/invAdjLines.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class pmListObjectRef;

class PELLAMOR_API InventoryAdjustment : public RecordOfMembers {
public:
  // An adjustment belongs to no list.
  static constexpr RecordType kType{"InventoryAdjustment", foObjectTypeInventoryAdjustment, {},
                                    &NewRecord<InventoryAdjustment>};

  InventoryAdjustment();
  ~InventoryAdjustment() override;

  const std::string& TxnId() const noexcept { return txnId_; }
  // The TxnID once the adjustment is read; a commit of all members sets its position.
  std::string CollectionKey() const override { return key_; }
  void SetCollectionKey(const std::string& value) { key_ = value; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  int32_t TxnNumber() const noexcept { return txnNumber_; }
  void SetTxnNumber(int32_t value);
  // A name of no customer raises 0x800407E2; an empty one changes nothing.
  std::string Customer() const;
  void SetCustomer(const std::string& value);
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  // An account the company has (0x800407E3, an empty name too).
  std::string Account() const;
  void SetAccount(const std::string& value);
  // An empty name clears the class; a name of none raises 0x800407DD.
  std::string Class() const;
  void SetClass(const std::string& value);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  automation::Ref<invAdjLines> Lines() const { return lines_; }
  std::string_view RecordWord() const override { return "InventoryAdjustment"; }
  // The connected application's custom fields; the product's public ones
  // that a response carries are kept where no property reaches them.
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  bool SaveDataExtensions(const std::string& ListOrTxnId) override { return fields_.CommitApplication(ListOrTxnId); }

  // ---- Library-internal ----

  // A record read from a save file is New with its lines.
  void MarkLoadedAsNew() override;
  // The commit's answer, read keeping the lines a client holds, with the
  // value the product gives a change of quantity (ReadKeepingHeldLines).
  void ReadCommitAnswer(const RowRef& row) override;
  CommitRequest RequestAtCommit() const override;

  const automation::MemberTable* Members() const noexcept override;

protected:
  // A read replaces the lines, whatever the response holds.
  void BeforeRead() override;

private:
  friend struct InventoryAdjustmentTable;

  std::string txnId_;
  std::string key_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  automation::Ref<pmListObjectRef> account_;
  automation::Ref<pmListObjectRef> customer_;
  automation::Ref<pmListObjectRef> class_;
  std::string refNumber_;
  std::string memo_;
  automation::Ref<invAdjLines> lines_;
  NameRecordFields fields_{kType.objectType};
};

}  // namespace pellamor
