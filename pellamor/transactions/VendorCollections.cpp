/*
 * Describes bill, vendor credit and item receipt collections mostly by tables: argument rows for
 * Add, flags for the queries that ask for linked transactions, and the members offered to
 * automation clients. Add passes its arguments to AddFrom with kAdds, whose rows run setters in
 * their listed order, so moving a row changes the result. IncludeLinkedTxns is state of the
 * collection: once set, it applies to its later queries, which consult it through WriteLinkedTxns.
 */
#include "pellamor/transactions/VendorCollections.h"

#include "pellamor/base/CollectionMembers.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Date;
using automation::Ref;

namespace {

using P = AddParameter;
using T = TransactionCollection;

// The date and the vendor's terms recompute the due date: a due date the
// caller gives is set again, last, so that it stands.
using B = BillAdd::Slot;
// clang-format off
constexpr P kBillAddRows[] = {
    P::OrElse(B::DueDate, &T::NowArgument), P::Always(B::Memo), P::Always(B::RefNumber),
    P::OrElse(B::TxnDate, &T::NowArgument), P::Given(B::Terms), P::Given(B::Vendor), P::Given(B::DueDate).Again(),
};
// clang-format on

using V = VendorTxnAdd::Slot;
// clang-format off
constexpr P kVendorCreditAddRows[] = {
    P::Always(V::Memo), P::Always(V::RefNumber), P::Given(V::Vendor), P::OrElse(V::TxnDate, &T::NowArgument),
};
// clang-format on

// clang-format off
constexpr P kItemReceiptAddRows[] = {
    P::Always(V::Memo), P::Always(V::RefNumber), P::OrElse(V::TxnDate, &T::NowArgument), P::Given(V::Vendor),
};
// clang-format on

}  // namespace

// Without a DueDate from the caller, the now set by the first row does not last: the TxnDate row's
// setter recomputes the due date. The rows pick arguments by slot, so kCount must come from the
// same Slot.
const TxnAdds Bills::kAdds{.rows = {kBillAddRows, B::kCount}};
// Credits and receipts share VendorTxnAdd's slots but not a row table: a credit sets Vendor before
// TxnDate, a receipt after it.
const TxnAdds VendorCredits::kAdds{.rows = {kVendorCreditAddRows, V::kCount}};
// The required version travels with the rows, so Add itself holds no check.
const TxnAdds ItemReceipts::kAdds{.rows = {kItemReceiptAddRows, V::kCount}, .version = FwXML(4)};

// ---- Linked transactions ----

void LinkingCollection::SetIncludeLinkedTxns(bool value) {
  // Checked for False as well as True, so turning the setting off needs the version too.
  RequireVersion(links_.version);
  includeLinkedTxns_ = value;
}

// The flag must be on and this kind of query must ask: for bills, asking[2] is false, so that
// query writes nothing even with the flag on. A False flag leaves the element out instead of
// writing "false".
void LinkingCollection::WriteLinkedTxns(xmlBldr& builder, LinkedQuery query) const {
  if (includeLinkedTxns_ && links_.asking[static_cast<size_t>(query)])
    builder.CreateElement("IncludeLinkedTxns", "true");
}

// ---- Bills ----

Bills::Bills()
    : LinkingCollection(kPositionedPolicy<Bill>, {.version = {}, .asking = {true, true, false, true}}) {}

Ref<Bill> Bills::Add(const BillAdd& given) { return AddFrom(kAdds, given.Arguments()).As<Bill>(); }

// The table is a local static, built on the first call and shared by later ones.
// GetBySingleAccount comes from Bills, not from BankingCollection, because its own form takes
// PaidStatus.
const automation::MemberTable* Bills::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using L = LinkingCollection;
  // clang-format off
  static const MemberTable table("Bills", {
      collection_members::MembershipOf<Bills>(),
      AddMemberOf<Bills>(),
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
  // clang-format on
  return &table;
}

// ---- Vendor credits ----

VendorCredits::VendorCredits()
    : LinkingCollection(kPositionedPolicy<VendorCredit>, {.version = FwXML(2), .asking = {true, true, true, true}}) {}

Ref<VendorCredit> VendorCredits::Add(const VendorTxnAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<VendorCredit>();
}

// Opens with LinkingMembershipOf and lists no IncludeLinkedTxns entries itself, unlike the other
// two tables. GetBySingleAccount is the banking family's.
const automation::MemberTable* VendorCredits::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  // clang-format off
  static const MemberTable table("VendorCredits", {
      collection_members::LinkingMembershipOf<VendorCredits>(),
      AddMemberOf<VendorCredits>(),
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
  // clang-format on
  return &table;
}

// ---- Item receipts ----

ItemReceipts::ItemReceipts()
    : LinkingCollection(kPositionedPolicy<ItemReceipt>, {.version = {}, .asking = {true, false, false, true}}) {}

Ref<ItemReceipt> ItemReceipts::Add(const VendorTxnAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<ItemReceipt>();
}

// No Commit2; Validate before the save files.
const automation::MemberTable* ItemReceipts::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using L = LinkingCollection;
  // clang-format off
  static const MemberTable table("ItemReceipts", {
      collection_members::MembershipOf<ItemReceipts>(),
      AddMemberOf<ItemReceipts>(),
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
  // clang-format on
  return &table;
}

}  // namespace pellamor
