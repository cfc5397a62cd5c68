/*
 * Turns calls on a company's statement charges into requests and hands them to the base
 * TransactionCollection. Each query method supplies a lambda that writes its filters, and a base
 * routine (QueryList, QueryByNames, QueryMultiple or LookUp) does the rest. Add goes through a
 * table of rows that fixes the order in which the setters run. The only state kept here is the
 * linked-transactions flag, which is read while a request is being written, so it has to be set
 * before the query it should affect.
 */
#include "pellamor/transactions/StatementCharges.h"

#include "pellamor/base/CollectionMembers.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;

namespace {

// The base class works on plain records, so the parts that depend on the type, reading the TxnID
// and setting the collection key, are passed to it as functions instantiated for StatementCharge.
constexpr TxnPolicy kStatementCharges{
    .type = StatementCharge::kType,
    .txnIdOf = &TxnIdOf<StatementCharge>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .readKey = ReadKey::TxnID,
    .commitKeys = CommitKeys::PositionsThenTxnID,
    .setCollectionKey = &SetCollectionKeyOf<StatementCharge>,
};


// The account given, or else the company's default receivables account,
// taken as it is.
void ApplyARAccount(Record& record, const automation::Variant& ARAccount) {
  // The cast is unchecked. It holds because this function stands only in the rows of
  // StatementChargeAdd, whose records are statement charges.
  auto& charge = static_cast<StatementCharge&>(record);
  // An argument passed as empty text ends up like one left out: both take the default account.
  // Only a named account goes through SetARAccount, with its lookup and its errors.
  const std::string account = ARAccount.IsMissing() ? std::string() : ARAccount.ToString();
  if (!account.empty())
    charge.SetARAccount(account);
  else
    charge.TakeARAccount(TransactionCollection::DefaultARAccount());
}

using P = AddParameter;
using StatementChargeSlot = StatementChargeAdd::Slot;
// clang-format off
constexpr P kStatementChargesAddRows[] = {
    P::Always(StatementChargeSlot::Customer), P::Internal(StatementChargeSlot::ARAccount, &ApplyARAccount),
    P::Given(StatementChargeSlot::Item), P::Given(StatementChargeSlot::Description),
    P::Given(StatementChargeSlot::Quantity), P::Given(StatementChargeSlot::Rate), P::Given(StatementChargeSlot::Amount),
    P::Always(StatementChargeSlot::BalanceRemaining), P::Always(StatementChargeSlot::BilledDate),
    P::Always(StatementChargeSlot::Class), P::Always(StatementChargeSlot::DueDate),
    P::Always(StatementChargeSlot::RefNumber), P::Given(StatementChargeSlot::TxnDate),
};
// clang-format on

}  // namespace

// The rows run in their own order, not in that of the argument list. With Quantity 2, Rate 10 and
// Amount 30, the first two give an amount of 20, then Amount sets 30 and turns the rate into 15.
// Were Rate to run after Amount, the amount would fall back to 20 and the caller's 30 would be
// lost.
const TxnAdds StatementCharges::kAdds{.rows = {kStatementChargesAddRows, StatementChargeSlot::kCount},
                                      .errors = Adds::Errors::Kept};

StatementCharges::StatementCharges() : TransactionCollection(kStatementCharges) {}

void StatementCharges::SetIncludeLinkedTxns(bool value) {
  RequireVersion(FwXML(3));
  includeLinkedTxns_ = value;
}

void StatementCharges::WriteIncludeLinkedTxns(xmlBldr& builder) const {
  // A cleared flag writes no element at all, rather than one that says "false".
  if (includeLinkedTxns_) builder.CreateElement("IncludeLinkedTxns", "true");
}

Ref<StatementCharge> StatementCharges::Add(const StatementChargeAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<StatementCharge>();
}

int32_t StatementCharges::GetByDateMacro(fwEnumDateMacro DateMacro, const ListQuery& given) {
  // The lambda captures the arguments by reference, so it must run before this method returns and
  // must not be stored. The same holds for the other queries here.
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        WriteDateMacro(builder, DateMacro);
      },
      given.sMDBPath);
}

int32_t StatementCharges::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                        const ChargeDateSpanQuery& given) {
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        // UseModifiedDate left out counts as False. Neither date query writes IncludeLinkedTxns,
        // so the flag has no effect on them.
        WriteDateSpan(builder, FromDate, ToDate, given.UseModifiedDate.value_or(false));
      },
      given.sMDBPath);
}

int32_t StatementCharges::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                                      const ListQuery& given) {
  // GetByEntity and GetByAccount differ only in the filter and in the method name passed along.
  return QueryByNames("GetByEntity", NameFilter::Entity, EntityList, WithChildren, given.MaxReturned, {},
                      given.sMDBPath);
}

int32_t StatementCharges::GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                                       const ListQuery& given) {
  return QueryByNames("GetByAccount", NameFilter::Account, AccountList, WithChildren, given.MaxReturned, {},
                      given.sMDBPath);
}

int32_t StatementCharges::GetAll(const ListQuery& given) {
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        WriteIncludeLinkedTxns(builder);
      },
      given.sMDBPath);
}

automation::Variant StatementCharges::GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                                  const ExportQuery& given) {
  QueryMultiple(
      TxnIds, [&](xmlBldr& builder) { WriteIncludeLinkedTxns(builder); }, given.sMDBPath);
  // The caller always gets an empty Variant; the charges found are to be read from the collection.
  return {};
}

Ref<StatementCharge> StatementCharges::GetByTxnID(const std::string& TxnId, const ExportQuery& given) {
  return LookUp(
             TxnId, [&](xmlBldr& builder) { WriteIncludeLinkedTxns(builder); }, given.sMDBPath)
      .As<StatementCharge>();
}

int32_t StatementCharges::BySingleName(NameFilter filter, const std::string& name, bool WithChildren,
                                       const std::optional<std::string>& sMDBPath) {
  // The count from QueryList is dropped and 0 is returned even when charges were found, so a
  // caller must ask the collection how many there are.
  QueryList(
      [&](xmlBldr& builder) {
        WriteOneNameFilter(builder, filter, name, WithChildren);
        WriteIncludeLinkedTxns(builder);
      },
      sMDBPath);
  return 0;
}

int32_t StatementCharges::GetBySingleEntity(const std::string& Entity, bool WithChildren, const ExportQuery& given) {
  return BySingleName(NameFilter::Entity, Entity, WithChildren, given.sMDBPath);
}

int32_t StatementCharges::GetBySingleAccount(const std::string& Account, bool WithChildren, const ExportQuery& given) {
  return BySingleName(NameFilter::Account, Account, WithChildren, given.sMDBPath);
}

// The table is built on the first call and shared by all collections, so the pointer stays valid
// after any one of them is gone. As the method is noexcept, an exception while building it would
// end the program.
const automation::MemberTable* StatementCharges::Members() const noexcept {
  using namespace automation;
  using C = TransactionCollection;
  using S = StatementCharges;
  // clang-format off
  static const MemberTable table("StatementCharges", {
      collection_members::LinkingMembershipOf<S>(),
      AddMemberOf<S>(),
      Method<&C::Delete>("Delete"),
      Method<&S::GetByDateMacro>("GetByDateMacro"),
      Method<&S::GetByDateSpan>("GetByDateSpan"),
      Method<&S::GetByEntity>("GetByEntity"),
      Method<&S::GetByAccount>("GetByAccount"),
      Method<&S::GetAll>("GetAll"),
      Method<&S::GetMultiple>("GetMultiple"),
      Method<&S::GetByTxnID>("GetByTxnID"),
      Method<&S::GetBySingleEntity>("GetBySingleEntity"),
      Method<&S::GetBySingleAccount>("GetBySingleAccount"),
      Method<&C::Commit2>("Commit2"),
      Method<&C::Commit>("Commit"),
      MemberLine(C::SaveFileMembers()),
      Method<&C::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
