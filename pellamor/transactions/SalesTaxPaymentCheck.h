// A sales-tax payment check, read only: the check the company wrote from a
// bank account to pay the sales tax of its sales-tax items, one line
// (salesTaxCheckLine) per item paid. The library only reads these checks:
// every setter refuses a check read from the product (0x800403EA from
// "SalesTaxPaymentCheck"), a modify is refused, and a check has no rules, so
// it always passes Validate. Its amount in words is the one every check
// prints (AmountInWords). A check read without its lines reads them through
// the company's SalesTaxPaymentChecks when they are first asked for.
#pragma once

#include <string>

#include "pellamor/base/Record.h"
#include "pellamor/base/RecordPart.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/transactions/LineState.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class Address;
class pmListObjectRef;
namespace xmldom {
class Node;
}

// One line of a sales-tax payment check: the sales-tax item paid and the amount.
class PELLAMOR_API salesTaxCheckLine : public LibraryObject {
public:
  static const record::LineKind kLineKind;

  salesTaxCheckLine();
  ~salesTaxCheckLine() override;

  automation::Variant UserData() const { return userData_; }
  void SetUserData(const automation::Variant& value) { userData_ = value; }
  automation::Ref<pmErrors> Errors() const { return state_.Errors(); }
  std::string TxnLineId() const { return txnLineId_; }
  std::string SalesTaxItem() const;
  automation::Currency Amount() const noexcept { return amount_; }
  // Reads a SalesTaxPaymentCheckLineRet element, as the row of its text; the
  // line ends Clean.
  void FromDom(const xmldom::Node& obj);

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of a line ----

  foEnumObjectState ObjectState() const noexcept { return state_.ObjectState(); }
  void SetObjectState(foEnumObjectState value) noexcept { state_.SetObjectState(value); }
  // The line has no setters: nothing is ever admitted.
  void Admit(const SetterRule& rule) const;

private:
  friend struct salesTaxCheckLineTable;
  LineState state_;
  std::string txnLineId_;
  automation::Ref<pmListObjectRef> salesTaxItem_;
  automation::Currency amount_;
  automation::Variant userData_;
};

class PELLAMOR_API salesTaxCheckLines : public LibraryObject {
public:
  salesTaxCheckLines();
  ~salesTaxCheckLines() override;

  // New until a line is read into it, then Clean for good.
  foEnumObjectState ObjectState() const noexcept { return state_.ObjectState(); }
  automation::Ref<pmErrors> Errors() const { return state_.Errors(); }
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // By position from 1; any other index raises 9.
  automation::Ref<salesTaxCheckLine> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(lines_.Count()); }
  automation::Ref<automation::Object> NewEnum() const;
  void Clear() noexcept { lines_.Clear(); }
  // Lines read from the product are never removed (0x800403EA from "SalesTaxCheckLines").
  void Remove(const automation::Variant& vntIndexKey);

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of the collection ----

  // Appends a line read from its row element, or left to wait in its row
  // (record::LineSet::ReadOrWait); the collection ends Clean.
  void AddRead(const RowNode& element);
  // The lines, as the check's row writes and reads them.
  record::LineSet& HeldLines() noexcept { return lines_; }

private:
  void ReadLine(const RowNode& element);
  salesTaxCheckLine& LineAt(size_t index) const { return static_cast<salesTaxCheckLine&>(lines_.At(index)); }

  record::LineSet lines_;
  LineState state_;
};

class PELLAMOR_API SalesTaxPaymentCheck : public RecordOfMembers {
public:
  static constexpr RecordType kType{"SalesTaxPaymentCheck", foObjectTypeSalesTaxPaymentCheck, {},
                                    &NewRecord<SalesTaxPaymentCheck>};

  SalesTaxPaymentCheck();
  ~SalesTaxPaymentCheck() override;

  // A key of the client's own: the product's answer leaves it empty.
  std::string CollectionKey() const override { return collectionKey_; }
  void SetCollectionKey(const std::string& value) { collectionKey_ = value; }
  const std::string& TxnId() const noexcept { return txnId_; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  // The lines; a check read without them first reads them into a check of
  // its own, whose lines move over (PendingLines): the header stays as read.
  automation::Ref<salesTaxCheckLines> Lines();
  bool IsToBePrinted() const noexcept { return isToBePrinted_; }
  void SetIsToBePrinted(bool value);
  // The full name of the bank account the check is drawn on.
  std::string Account() const;
  void SetAccount(const std::string& value);
  std::string PayeeEntity() const;
  void SetPayeeEntity(const std::string& value);
  automation::Ref<pellamor::Address> Address() const;
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  automation::Currency Amount() const noexcept { return amount_; }
  void SetAmount(automation::Currency value);
  // The amount in words, as the check is printed.
  std::string AmountAsString() const;
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  std::string_view RecordWord() const override { return "SalesTaxPaymentCheck"; }
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  bool SaveDataExtensions(const std::string& ListOrTxnId) override { return fields_.CommitApplication(ListOrTxnId); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  void BeforeRead() override;

private:
  friend struct SalesTaxPaymentCheckTable;
  std::string collectionKey_;
  std::string txnId_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  automation::Ref<pmListObjectRef> payee_;
  automation::Ref<pmListObjectRef> account_;
  automation::Currency amount_;
  std::string refNumber_;
  std::string memo_;
  record::PartSlot address_;
  bool isToBePrinted_ = false;
  automation::Ref<salesTaxCheckLines> lines_;
  PendingLines pendingLines_;
  NameRecordFields fields_{kType.objectType};
};

}  // namespace pellamor
