// The members that the sales types' interfaces, and their collections',
// have alike, each run in its order. A record type's interface is the
// family's (Record) with the type's own differences; a collection's table
// joins the runs with the members of its own.
#pragma once

#include "pellamor/base/Address.h"
#include "pellamor/base/CollectionMembers.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/Sequence.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/SalesCollection.h"
#include "pellamor/transactions/SalesTransaction.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Dispatch.h"

namespace pellamor::sales_members {

using automation::Default;
using automation::Get;
using automation::Let;
using automation::Member;
using automation::Method;
using S = SalesTransaction;

// ---- The records ----

inline constexpr Member Template[] = {Get<&S::Template>("Template"), Let<&S::SetTemplate>("Template")};
// The public custom fields and the application's, and the save of them.
inline constexpr Member CustomFields = Get<&S::CustomFields>("CustomFields");
inline constexpr Member ApplicationFields = Get<&S::ApplicationFields>("ApplicationFields");
inline constexpr Member SaveDataExtensions = Method<&S::SaveDataExtensions>("SaveDataExtensions");
inline constexpr Member SetCollectionKey = Let<&S::SetCollectionKey>("CollectionKey");
// The number is the record's default member.
inline constexpr Member RefNumber = Default(Get<&S::RefNumber>("RefNumber"));
// From the state to the memo.
// clang-format off
inline constexpr Member State[] = {
    Get<&S::ObjectState>("ObjectState"),
    record::members::ObjectType,
    record::members::Errors,
    Let<&Record::SetUserData>("UserData"),
    Get<&Record::UserData>("UserData"),
    Get<&S::TxnId>("TxnId"),
    record::members::TimeCreated,
    record::members::TimeModified,
    record::members::EditSequence,
    Let<&S::SetTxnDate>("TxnDate"),
    Get<&S::TxnDate>("TxnDate"),
    Get<&S::ItemLines>("ItemLines"),
    Let<&S::SetRefNumber>("RefNumber"),
    RefNumber,
    Let<&S::SetFOB>("FOB"),
    Get<&S::FOB>("FOB"),
    Let<&S::SetMemo>("Memo"),
    Get<&S::Memo>("Memo"),
};
// clang-format on
inline constexpr Member Class[] = {Get<&S::Class>("Class"), Let<&S::SetClass>("Class")};
inline constexpr Member Terms[] = {Get<&S::Terms>("Terms"), Let<&S::SetTerms>("Terms")};
inline constexpr Member BillTo = Get<&S::BillTo>("BillTo");
inline constexpr Member ShipTo = Get<&S::ShipTo>("ShipTo");
inline constexpr Member IsPending[] = {Let<&S::SetIsPending>("IsPending"), Get<&S::IsPending>("IsPending")};
inline constexpr Member IsToBePrinted[] = {Let<&S::SetIsToBePrinted>("IsToBePrinted"),
                                           Get<&S::IsToBePrinted>("IsToBePrinted")};
inline constexpr Member ShipMethod[] = {Let<&S::SetShipMethod>("ShipMethod"), Get<&S::ShipMethod>("ShipMethod")};
inline constexpr Member Customer[] = {Let<&S::SetCustomer>("Customer"), Get<&S::Customer>("Customer")};
inline constexpr Member ARAccount[] = {Let<&S::SetARAccount>("ARAccount"), Get<&S::ARAccount>("ARAccount")};
// From the sales rep to the sales tax code.
// clang-format off
inline constexpr Member SalesRepToTaxCode[] = {
    Let<&S::SetSalesRep>("SalesRep"),
    Get<&S::SalesRep>("SalesRep"),
    Let<&S::SetSalesTaxItem>("SalesTaxItem"),
    Get<&S::SalesTaxItem>("SalesTaxItem"),
    Let<&S::SetCustomerMessage>("CustomerMessage"),
    Get<&S::CustomerMessage>("CustomerMessage"),
    Let<&S::SetSalesTaxCode>("SalesTaxCode"),
    Get<&S::SalesTaxCode>("SalesTaxCode"),
};
// clang-format on
inline constexpr Member PONumber[] = {Let<&S::SetPONumber>("PONumber"), Get<&S::PONumber>("PONumber")};
inline constexpr Member DueDate[] = {Let<&S::SetDueDate>("DueDate"), Get<&S::DueDate>("DueDate")};
inline constexpr Member ShipDate[] = {Let<&S::SetShipDate>("ShipDate"), Get<&S::ShipDate>("ShipDate")};
// The amounts the lines give.
inline constexpr Member Amounts[] = {Get<&S::Subtotal>("Subtotal"), Get<&S::SalesTaxPercentage>("SalesTaxPercentage"),
                                     Get<&S::SalesTaxTotal>("SalesTaxTotal")};
inline constexpr Member Total = Get<&S::Total>("Total");
inline constexpr Member LinkedTxns = Get<&S::LinkedTxns>("LinkedTxns");
// The invoice's and the sales order's, where each has it.
inline constexpr Member IsFinanceCharge = Get<&S::IsFinanceCharge>("IsFinanceCharge");

// The runs that the types' interfaces share, in the order the interfaces
// hold them; each type's interface is this one with its own differences.
inline constexpr auto Record = record::Join<Member>(
    Template, CustomFields, ApplicationFields, SaveDataExtensions, SetCollectionKey, record::members::CollectionKey,
    State, Class, Terms, BillTo, ShipTo, IsPending, IsToBePrinted, ShipMethod, Customer, ARAccount, SalesRepToTaxCode,
    PONumber, DueDate, ShipDate, Amounts, Total, LinkedTxns, record::members::Validate);

// The member table of a type whose interface is `members`.
template <size_t N>
automation::MemberTable TableOf(std::string_view type, const record::Sequence<Member, N>& members) {
  return automation::MemberTable(type, {automation::MemberLine(members)});
}

// ---- The collections ----

using T = TransactionCollection;
using C = SalesCollection;

inline constexpr automation::Member DeleteAndVoid[] = {Method<&T::Delete>("Delete"), Method<&T::Void>("Void")};
inline constexpr const auto& IncludeLinkedTxns = collection_members::kIncludeLinkedTxnsOf<C>;
inline constexpr automation::Member DatedQueries[] = {Method<&C::GetByDateMacro>("GetByDateMacro"),
                                                      Method<&C::GetByDateSpan>("GetByDateSpan")};
// From the entity query to GetAll.
// clang-format off
inline constexpr automation::Member NamedQueries[] = {
    Method<&C::GetByEntity>("GetByEntity"),
    Method<&C::GetByAccount>("GetByAccount"),
    Method<&C::GetByRefNumber>("GetByRefNumber"),
    Method<&C::GetByRefNumberMatch>("GetByRefNumberMatch"),
    Method<&C::GetAll>("GetAll"),
};
// clang-format on
inline constexpr automation::Member GetByTxnID = Method<&T::GetByTxnID>("GetByTxnID");
inline constexpr automation::Member SingleNameQueries[] = {Method<&C::GetBySingleEntity>("GetBySingleEntity"),
                                                           Method<&C::GetBySingleAccount>("GetBySingleAccount")};
inline constexpr automation::Member Commits[] = {Method<&T::Commit2>("Commit2"), Method<&T::Commit>("Commit")};
inline constexpr automation::Member GetByEntityV = Method<&C::GetByEntityV>("GetByEntityV");
inline constexpr automation::Member GetMultiple = Method<&C::GetMultiple>("GetMultiple");

// The family's collection interface, with the Add of collection `Of`, up to
// the commits; a collection's table is the family's with its differences
// made on it, then the save files and Validate (CollectionTableOf).
template <class Of> constexpr auto Collection() {
  return record::Join<Member>(collection_members::kMembershipOf<T>, AddMemberOf<Of>(), DeleteAndVoid, IncludeLinkedTxns,
                              DatedQueries, NamedQueries, GetByTxnID, SingleNameQueries, Commits);
}
// The collections that number their New members through a second session
// (invoices, sales orders): the array-taking entity query and GetMultiple
// too.
template <class Of> constexpr auto NumberingCollection() {
  return Collection<Of>().After(DatedQueries, GetByEntityV).After(NamedQueries, GetMultiple);
}

// The member table of a collection whose interface, up to the commits, is `members`.
template <size_t N>
automation::MemberTable CollectionTableOf(std::string_view name, const record::Sequence<Member, N>& members) {
  return automation::MemberTable(name, {automation::MemberLine(members), automation::MemberLine(T::SaveFileMembers()),
                                        Method<&T::Validate>("Validate")});
}

}  // namespace pellamor::sales_members
