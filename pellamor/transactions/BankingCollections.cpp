/*
 * Turns each list query and Add of the three banking collections into calls of the shared
 * TransactionCollection. A query supplies its own filter, and Filtered or ByNames puts the common
 * elements around it before handing the whole to QueryList or QueryByNames. Add passes its named
 * arguments to AddFrom with a constant table of rows that says which value is set when. The member
 * tables at the end publish these methods under their interface names, with one run of list
 * queries kept apart so that other tables can use it too.
 */
#include "pellamor/transactions/BankingCollections.h"

#include "pellamor/base/CollectionMembers.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

// ---- Queries ----

int32_t BankingCollection::Filtered(const ListQueries::Elements& filter, const PaidTxnQuery& given, LinkedQuery query) {
  // Built once, outside the lambda; it is empty when there is no paid status to write, so it is
  // tested before it is called, as the filter is.
  const ListQueries::Elements paid = PaidStatusFilter(given.PaidStatus);
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        if (filter) filter(builder);
        if (paid) paid(builder);
        // A caller who leaves IncludeLineItems out gets the lines; only an explicit false asks for
        // none.
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
        // The kind comes from the calling method, not from the filter: All from GetAll, Dates from
        // the two date queries, Listed from the reference-number queries, One from a single name.
        WriteLinkedTxns(builder, query);
      },
      given.sMDBPath);
}

// The empty filter is skipped in Filtered, so only the common elements are written.
int32_t BankingCollection::GetAll(const PaidTxnQuery& given) { return Filtered({}, given, LinkedQuery::All); }

int32_t BankingCollection::GetByDateMacro(fwEnumDateMacro DateMacro, const PaidTxnQuery& given) {
  return Filtered([&](xmlBldr& builder) { WriteDateMacro(builder, DateMacro); }, given, LinkedQuery::Dates);
}

int32_t BankingCollection::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                         const PaidDateSpanQuery& given) {
  // UseModifiedDate is consumed here, by the filter; QueryOf then hands on the arguments as the
  // PaidTxnQuery that Filtered takes.
  return Filtered(
      [&](xmlBldr& builder) { WriteDateSpan(builder, FromDate, ToDate, given.UseModifiedDate.value_or(false)); },
      QueryOf<PaidTxnQuery>(given), LinkedQuery::Dates);
}

int32_t BankingCollection::GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                                          const PaidTxnQuery& given) {
  return Filtered([&](xmlBldr& builder) { WriteRefNumberRange(builder, FromRefNumber, ToRefNumber); }, given,
                  LinkedQuery::Listed);
}

int32_t BankingCollection::GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                               const PaidTxnQuery& given) {
  return Filtered(RefNumberMatchFilter(MatchString, MatchType), given, LinkedQuery::Listed);
}

// MaxReturned goes before the filter, as every other query writes it.
int32_t BankingCollection::ByNames(std::string_view query, NameFilter filter,
                                   const automation::BoundedArray<std::string>& names, bool WithChildren,
                                   const PaidTxnQuery& given) {
  const ListQueries::Elements paid = PaidStatusFilter(given.PaidStatus);
  // MaxReturned and the names go to QueryByNames as arguments, so the lambda writes only what
  // follows the filter. Writing MaxReturned in it as well would repeat the element.
  return QueryByNames(
      query, filter, names, WithChildren, given.MaxReturned,
      [&](xmlBldr& builder) {
        if (paid) paid(builder);
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
        WriteLinkedTxns(builder, LinkedQuery::Listed);
      },
      given.sMDBPath);
}

int32_t BankingCollection::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                                       const PaidTxnQuery& given) {
  return ByNames("GetByEntity", NameFilter::Entity, EntityList, WithChildren, given);
}

int32_t BankingCollection::GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                                        const PaidTxnQuery& given) {
  return ByNames("GetByAccount", NameFilter::Account, AccountList, WithChildren, given);
}

int32_t BankingCollection::BySingleName(NameFilter filter, const std::string& name, bool WithChildren,
                                        const PaidTxnQuery& given) {
  // The count that Filtered returns is dropped on purpose: if the query finds three transactions
  // the result is still 0, and the caller reads Count for the number.
  Filtered([&](xmlBldr& builder) { WriteOneNameFilter(builder, filter, name, WithChildren); }, given, LinkedQuery::One);
  return 0;
}

int32_t BankingCollection::GetBySingleEntity(const std::string& Entity, bool WithChildren,
                                             const LineItemsQuery& given) {
  // LineItemsQuery is widened to the PaidTxnQuery that BySingleName shares with callers that do
  // take a PaidStatus.
  return BySingleName(NameFilter::Entity, Entity, WithChildren, QueryOf<PaidTxnQuery>(given));
}

int32_t BankingCollection::GetBySingleAccount(const std::string& Account, bool WithChildren,
                                              const LineItemsQuery& given) {
  return BySingleName(NameFilter::Account, Account, WithChildren, QueryOf<PaidTxnQuery>(given));
}

// ---- Add ----

namespace {

using P = AddParameter;
using T = TransactionCollection;

// The header's rows, in the order the product's clients rely on: Account,
// RefNumber, IsToBePrinted (a check's only), Memo, PayeeEntity, TxnDate.
using C = CheckAdd::Slot;
// clang-format off
constexpr P kCheckAddRows[] = {
    P::Always(C::Account), P::Always(C::RefNumber), P::OrElse(C::IsToBePrinted, &T::TrueArgument), P::Always(C::Memo),
    P::Always(C::PayeeEntity), P::OrElse(C::TxnDate, &T::NowArgument), P::Address(C::AddressLine1, "Address"),
};
// clang-format on

using D = CreditCardAdd::Slot;
// clang-format off
constexpr P kCreditCardAddRows[] = {
    P::Always(D::Account), P::Always(D::RefNumber), P::Always(D::Memo), P::Always(D::PayeeEntity),
    P::OrElse(D::TxnDate, &T::NowArgument),
};
// clang-format on

}  // namespace

// The rows give the order in which values are set, while the slots follow the order of the
// arguments: PayeeEntity is the second argument but the fifth row. kCount is the number of slots,
// so a new argument needs a row here to reach the record.
const TxnAdds Checks::kAdds{.rows = {kCheckAddRows, C::kCount}};
template <class R> const TxnAdds CreditCardCollection<R>::kAdds{.rows = {kCreditCardAddRows, D::kCount}};

Checks::Checks() : BankingCollection(kPositionedPolicy<Check>) {}

Ref<Check> Checks::Add(const CheckAdd& given) { return AddFrom(kAdds, given.Arguments()).As<Check>(); }

template <class R> Ref<R> CreditCardCollection<R>::Add(const CreditCardAdd& given) {
  return this->AddFrom(kAdds, given.Arguments()).template As<R>();
}

// These instantiations emit Add and kAdds for both record types. The header declares them extern,
// so clients don't generate their own and would fail to link without these lines, which must stay
// below the template definitions above.
template class CreditCardCollection<CreditCardCharge>;
template class CreditCardCollection<CreditCardCredit>;

CreditCardCharges::CreditCardCharges() : CreditCardCollection(kPositionedPolicy<CreditCardCharge>) {}
CreditCardCredits::CreditCardCredits() : CreditCardCollection(kPositionedPolicy<CreditCardCredit>) {}

// ---- Members ----

namespace {

using T = TransactionCollection;
using B = BankingCollection;

// clang-format off
constexpr automation::Member kListQueries[] = {
    automation::Method<&B::GetByDateMacro>("GetByDateMacro"),
    automation::Method<&B::GetByDateSpan>("GetByDateSpan"),
    automation::Method<&B::GetByEntity>("GetByEntity"),
    automation::Method<&B::GetByAccount>("GetByAccount"),
    automation::Method<&B::GetByRefNumber>("GetByRefNumber"),
    automation::Method<&B::GetByRefNumberMatch>("GetByRefNumberMatch"),
    automation::Method<&B::GetAll>("GetAll"),
};
// clang-format on

}  // namespace

// The span views a constant array of static storage, so it stays valid for as long as the program
// runs.
std::span<const automation::Member> BankingCollection::ListQueryMembers() { return kListQueries; }

// The table is a static local, so each C has one, built on the first call and shared by all its
// objects; the name counts only on that call. GetByTxnID is taken from C because each class
// redeclares it with its own record type, whereas the rest comes from the bases. The entries stand
// in interface order, so the single-name queries stay outside the shared run.
template <class C> const automation::MemberTable* BankingCollection::MembersOf(std::string_view name) {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  // clang-format off
  static const MemberTable table(name, {
      collection_members::MembershipOf<C>(),
      AddMemberOf<C>(),
      Method<&T::Delete>("Delete"),
      Method<&T::Void>("Void"),
      MemberLine(ListQueryMembers()),
      Method<&C::GetByTxnID>("GetByTxnID"),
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

const automation::MemberTable* Checks::Members() const noexcept { return MembersOf<Checks>("Checks"); }
const automation::MemberTable* CreditCardCharges::Members() const noexcept {
  return MembersOf<CreditCardCharges>("CreditCardCharges");
}
const automation::MemberTable* CreditCardCredits::Members() const noexcept {
  return MembersOf<CreditCardCredits>("CreditCardCredits");
}

}  // namespace pellamor
