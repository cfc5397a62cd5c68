// The runs of members that the sales types' interfaces, and their
// collections', have alike, each in its order; a type's member table joins
// them with the members of its own.
#pragma once

#include "pellamor/base/Address.h"
#include "pellamor/base/RecordTable.h"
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
using automation::Method;
using S = SalesTransaction;

// ---- The records ----

// The public custom fields and the application's, and the save of them.
inline constexpr automation::Member CustomFields = Get<&S::CustomFields>("CustomFields");
inline constexpr automation::Member ApplicationFields = Get<&S::ApplicationFields>("ApplicationFields");
inline constexpr automation::Member SaveDataExtensions = Method<&S::SaveDataExtensions>("SaveDataExtensions");
inline constexpr automation::Member Template[] = {Get<&S::Template>("Template"), Let<&S::SetTemplate>("Template")};
// From the state to the memo.
inline constexpr automation::Member State[] = {
    Get<&S::ObjectState>("ObjectState"),
    record::members::ObjectType,
    record::members::Errors,
    Let<&ListRecord::SetUserData>("UserData"),
    Get<&ListRecord::UserData>("UserData"),
    Get<&S::TxnId>("TxnId"),
    record::members::TimeCreated,
    record::members::TimeModified,
    record::members::EditSequence,
    Let<&S::SetTxnDate>("TxnDate"),
    Get<&S::TxnDate>("TxnDate"),
    Get<&S::ItemLines>("ItemLines"),
    Let<&S::SetRefNumber>("RefNumber"),
    Default(Get<&S::RefNumber>("RefNumber")),
    Let<&S::SetFOB>("FOB"),
    Get<&S::FOB>("FOB"),
    Let<&S::SetMemo>("Memo"),
    Get<&S::Memo>("Memo"),
};
inline constexpr automation::Member Addresses[] = {Get<&S::BillTo>("BillTo"), Get<&S::ShipTo>("ShipTo")};
inline constexpr automation::Member IsPending[] = {Let<&S::SetIsPending>("IsPending"), Get<&S::IsPending>("IsPending")};
// The printing flag, the ship method and the customer.
inline constexpr automation::Member PrintingToCustomer[] = {
    Let<&S::SetIsToBePrinted>("IsToBePrinted"), Get<&S::IsToBePrinted>("IsToBePrinted"),
    Let<&S::SetShipMethod>("ShipMethod"),       Get<&S::ShipMethod>("ShipMethod"),
    Let<&S::SetCustomer>("Customer"),           Get<&S::Customer>("Customer"),
};
inline constexpr automation::Member ARAccount[] = {Let<&S::SetARAccount>("ARAccount"),
                                                   Get<&S::ARAccount>("ARAccount")};
// From the sales rep to the sales tax code.
inline constexpr automation::Member SalesRepToTaxCode[] = {
    Let<&S::SetSalesRep>("SalesRep"),
    Get<&S::SalesRep>("SalesRep"),
    Let<&S::SetSalesTaxItem>("SalesTaxItem"),
    Get<&S::SalesTaxItem>("SalesTaxItem"),
    Let<&S::SetCustomerMessage>("CustomerMessage"),
    Get<&S::CustomerMessage>("CustomerMessage"),
    Let<&S::SetSalesTaxCode>("SalesTaxCode"),
    Get<&S::SalesTaxCode>("SalesTaxCode"),
};
inline constexpr automation::Member PONumber[] = {Let<&S::SetPONumber>("PONumber"), Get<&S::PONumber>("PONumber")};
// The due and ship dates, then the amounts the lines give.
inline constexpr automation::Member DatesToTax[] = {
    Let<&S::SetDueDate>("DueDate"),
    Get<&S::DueDate>("DueDate"),
    Let<&S::SetShipDate>("ShipDate"),
    Get<&S::ShipDate>("ShipDate"),
    Get<&S::Subtotal>("Subtotal"),
    Get<&S::SalesTaxPercentage>("SalesTaxPercentage"),
    Get<&S::SalesTaxTotal>("SalesTaxTotal"),
};

// ---- The collections ----

using T = TransactionCollection;
using C = SalesCollection;

// From Errors to Clear; Item, the default member, reaches a member by
// position or key.
inline constexpr automation::Member Membership[] = {
    Get<&T::Errors>("Errors"),
    Get<&T::ItemExists>("ItemExists"),
    Default(Method<&T::Item>("Item")),
    Get<&T::Count>("Count"),
    automation::EnumeratorMember(Get<&T::NewEnum>("NewEnum")),
    Method<&T::Remove>("Remove"),
    Method<&T::Clear>("Clear"),
};
inline constexpr automation::Member IncludeDataExtensions[] = {
    Get<&T::IncludeDataExtensions>("IncludeDataExtensions"),
    Let<&T::SetIncludeDataExtensions>("IncludeDataExtensions")};
inline constexpr automation::Member DeleteAndVoid[] = {Method<&T::Delete>("Delete"), Method<&T::Void>("Void")};
inline constexpr automation::Member IncludeLinkedTxns[] = {Get<&C::IncludeLinkedTxns>("IncludeLinkedTxns"),
                                                           Let<&C::SetIncludeLinkedTxns>("IncludeLinkedTxns")};
inline constexpr automation::Member DatedQueries[] = {Method<&C::GetByDateMacro>("GetByDateMacro"),
                                                      Method<&C::GetByDateSpan>("GetByDateSpan")};
// From the entity query to GetAll.
inline constexpr automation::Member NamedQueries[] = {
    Method<&C::GetByEntity>("GetByEntity"),
    Method<&C::GetByAccount>("GetByAccount"),
    Method<&C::GetByRefNumber>("GetByRefNumber"),
    Method<&C::GetByRefNumberMatch>("GetByRefNumberMatch"),
    Method<&C::GetAll>("GetAll"),
};
inline constexpr automation::Member GetByTxnID = Method<&T::GetByTxnID>("GetByTxnID");
inline constexpr automation::Member SingleNameQueries[] = {Method<&C::GetBySingleEntity>("GetBySingleEntity"),
                                                           Method<&C::GetBySingleAccount>("GetBySingleAccount")};
inline constexpr automation::Member Commits[] = {Method<&T::Commit2>("Commit2"), Method<&T::Commit>("Commit")};

}  // namespace pellamor::sales_members
