#include "pellamor/transactions/VendorCollections.h"

#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Date;
using automation::Ref;

namespace {

// A date of 0, or none, is now.
Date OrNow(std::optional<Date> date) {
  const Date given = date.value_or(Date());
  return given == Date() ? winsys::CurrentClock().Now() : given;
}

}  // namespace

// ---- Linked transactions ----

void LinkingCollection::SetIncludeLinkedTxns(bool value) {
  RequireVersion(links_.version);
  includeLinkedTxns_ = value;
}

void LinkingCollection::WriteLinkedTxns(xmlBldr& builder, LinkedQuery query) const {
  if (includeLinkedTxns_ && links_.asking[static_cast<size_t>(query)])
    builder.CreateElement("IncludeLinkedTxns", "true");
}

// ---- Bills ----

Bills::Bills()
    : LinkingCollection(kFamilyPolicy<Bill>, {.version = {}, .asking = {true, true, false, true}}) {}

Ref<Bill> Bills::Add(std::optional<std::string> Vendor, std::optional<Date> TxnDate, std::optional<Date> DueDate,
                     std::optional<std::string> Terms, std::optional<std::string> RefNumber,
                     std::optional<std::string> Memo) {
  Errors()->Clear();
  RequireMaster();
  const Ref<Bill> bill = automation::New<Bill>();
  bill->SetDueDate(OrNow(DueDate));
  bill->SetMemo(Memo.value_or(""));
  bill->SetRefNumber(RefNumber.value_or(""));
  bill->SetTxnDate(OrNow(TxnDate));
  if (!Terms.value_or("").empty()) bill->SetTerms(*Terms);
  if (!Vendor.value_or("").empty()) bill->SetVendor(*Vendor);
  // The date and the vendor's terms recompute the due date: a due date the
  // caller gives would be lost without this.
  if (DueDate && *DueDate != Date()) bill->SetDueDate(*DueDate);
  AddNew(bill);
  return bill;
}

const automation::MemberTable* Bills::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using L = LinkingCollection;
  static const MemberTable table("Bills", {
      Get<&T::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&T::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&T::Errors>("Errors"),
      Get<&T::ItemExists>("ItemExists"),
      Default(Method<&Bills::Item>("Item")),
      Get<&T::Count>("Count"),
      EnumeratorMember(Get<&T::NewEnum>("NewEnum")),
      Method<&T::Remove>("Remove"),
      Method<&T::Clear>("Clear"),
      Method<&Bills::Add>("Add"),
      Method<&T::Delete>("Delete"),
      Method<&T::Void>("Void"),
      Get<&L::IncludeLinkedTxns>("IncludeLinkedTxns"),
      Let<&L::SetIncludeLinkedTxns>("IncludeLinkedTxns"),
      MemberLine(ListQueryMembers()),
      Method<&Bills::GetByTxnID>("GetByTxnID"),
      Method<&B::GetBySingleEntity>("GetBySingleEntity"),
      Method<&Bills::GetBySingleAccount>("GetBySingleAccount"),
      Method<&T::Commit2>("Commit2"),
      Method<&T::Commit>("Commit"),
      Method<&T::Validate>("Validate"),
      MemberLine(SaveFileMembers()),
  });
  return &table;
}

// ---- Vendor credits ----

VendorCredits::VendorCredits()
    : LinkingCollection(kFamilyPolicy<VendorCredit>, {.version = FwXML(2), .asking = {true, true, true, true}}) {}

Ref<VendorCredit> VendorCredits::Add(std::optional<std::string> Vendor, std::optional<Date> TxnDate,
                                     std::optional<std::string> RefNumber, std::optional<std::string> Memo) {
  Errors()->Clear();
  RequireMaster();
  const Ref<VendorCredit> credit = automation::New<VendorCredit>();
  credit->SetMemo(Memo.value_or(""));
  credit->SetRefNumber(RefNumber.value_or(""));
  if (!Vendor.value_or("").empty()) credit->SetVendor(*Vendor);
  credit->SetTxnDate(OrNow(TxnDate));
  AddNew(credit);
  return credit;
}

const automation::MemberTable* VendorCredits::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using L = LinkingCollection;
  static const MemberTable table("VendorCredits", {
      Get<&T::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&T::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&L::IncludeLinkedTxns>("IncludeLinkedTxns"),
      Let<&L::SetIncludeLinkedTxns>("IncludeLinkedTxns"),
      Get<&T::Errors>("Errors"),
      Get<&T::ItemExists>("ItemExists"),
      Default(Method<&VendorCredits::Item>("Item")),
      Get<&T::Count>("Count"),
      EnumeratorMember(Get<&T::NewEnum>("NewEnum")),
      Method<&T::Remove>("Remove"),
      Method<&T::Clear>("Clear"),
      Method<&VendorCredits::Add>("Add"),
      Method<&T::Delete>("Delete"),
      Method<&T::Void>("Void"),
      MemberLine(ListQueryMembers()),
      Method<&VendorCredits::GetByTxnID>("GetByTxnID"),
      Method<&B::GetBySingleEntity>("GetBySingleEntity"),
      Method<&B::GetBySingleAccount>("GetBySingleAccount"),
      Method<&T::Commit2>("Commit2"),
      Method<&T::Commit>("Commit"),
      MemberLine(SaveFileMembers()),
      Method<&T::Validate>("Validate"),
  });
  return &table;
}

// ---- Item receipts ----

ItemReceipts::ItemReceipts()
    : LinkingCollection(kFamilyPolicy<ItemReceipt>, {.version = {}, .asking = {true, false, false, true}}) {}

Ref<ItemReceipt> ItemReceipts::Add(std::optional<std::string> Vendor, std::optional<Date> TxnDate,
                                   std::optional<std::string> RefNumber, std::optional<std::string> Memo) {
  RequireVersion(FwXML(4));
  Errors()->Clear();
  RequireMaster();
  const Ref<ItemReceipt> receipt = automation::New<ItemReceipt>();
  receipt->SetMemo(Memo.value_or(""));
  receipt->SetRefNumber(RefNumber.value_or(""));
  receipt->SetTxnDate(OrNow(TxnDate));
  if (!Vendor.value_or("").empty()) receipt->SetVendor(*Vendor);
  AddNew(receipt);
  return receipt;
}

// No Commit2; Validate before the save files.
const automation::MemberTable* ItemReceipts::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using L = LinkingCollection;
  static const MemberTable table("ItemReceipts", {
      Get<&T::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&T::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&T::Errors>("Errors"),
      Get<&T::ItemExists>("ItemExists"),
      Default(Method<&ItemReceipts::Item>("Item")),
      Get<&T::Count>("Count"),
      EnumeratorMember(Get<&T::NewEnum>("NewEnum")),
      Method<&T::Remove>("Remove"),
      Method<&T::Clear>("Clear"),
      Method<&ItemReceipts::Add>("Add"),
      Method<&T::Delete>("Delete"),
      Method<&T::Void>("Void"),
      Get<&L::IncludeLinkedTxns>("IncludeLinkedTxns"),
      Let<&L::SetIncludeLinkedTxns>("IncludeLinkedTxns"),
      MemberLine(ListQueryMembers()),
      Method<&ItemReceipts::GetByTxnID>("GetByTxnID"),
      Method<&B::GetBySingleEntity>("GetBySingleEntity"),
      Method<&ItemReceipts::GetBySingleAccount>("GetBySingleAccount"),
      Method<&T::Commit>("Commit"),
      Method<&T::Validate>("Validate"),
      MemberLine(SaveFileMembers()),
  });
  return &table;
}

}  // namespace pellamor
