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

Bills::Bills() : BankingCollection(kFamilyPolicy<Bill>) {}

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

void Bills::WriteLinkedTxns(xmlBldr& builder, bool takesThem) const {
  if (includeLinkedTxns_ && takesThem) builder.CreateElement("IncludeLinkedTxns", "true");
}

const automation::MemberTable* Bills::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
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
      Get<&Bills::IncludeLinkedTxns>("IncludeLinkedTxns"),
      Let<&Bills::SetIncludeLinkedTxns>("IncludeLinkedTxns"),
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

VendorCredits::VendorCredits() : BankingCollection(kFamilyPolicy<VendorCredit>) {}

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

void VendorCredits::SetIncludeLinkedTxns(bool value) {
  RequireVersion(FwXML(2));
  includeLinkedTxns_ = value;
}

// Every query of the credits asks for them when set.
void VendorCredits::WriteLinkedTxns(xmlBldr& builder, bool) const {
  if (includeLinkedTxns_) builder.CreateElement("IncludeLinkedTxns", "true");
}

const automation::MemberTable* VendorCredits::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  static const MemberTable table("VendorCredits", {
      Get<&T::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&T::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&VendorCredits::IncludeLinkedTxns>("IncludeLinkedTxns"),
      Let<&VendorCredits::SetIncludeLinkedTxns>("IncludeLinkedTxns"),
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

}  // namespace pellamor
