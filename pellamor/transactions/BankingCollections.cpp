#include "pellamor/transactions/BankingCollections.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

// ---- Queries ----

int32_t BankingCollection::Filtered(const ListQueries::Elements& filter, std::optional<bool> IncludeLineItems,
                                    std::optional<int32_t> MaxReturned, std::optional<fwEnumPaidStatus> PaidStatus,
                                    const std::optional<std::string>& sMDBPath, LinkedQuery query) {
  const ListQueries::Elements paid = PaidStatusFilter(PaidStatus);
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        if (filter) filter(builder);
        if (paid) paid(builder);
        WriteIncludeLineItems(builder, IncludeLineItems.value_or(true));
        WriteLinkedTxns(builder, query);
      },
      sMDBPath);
}

int32_t BankingCollection::GetAll(std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                  std::optional<fwEnumPaidStatus> PaidStatus, std::optional<std::string> sMDBPath) {
  return Filtered({}, IncludeLineItems, MaxReturned, PaidStatus, sMDBPath, LinkedQuery::All);
}

int32_t BankingCollection::GetByDateMacro(fwEnumDateMacro DateMacro, std::optional<bool> IncludeLineItems,
                                          std::optional<int32_t> MaxReturned,
                                          std::optional<fwEnumPaidStatus> PaidStatus,
                                          std::optional<std::string> sMDBPath) {
  return Filtered([&](xmlBldr& builder) { WriteDateMacro(builder, DateMacro); }, IncludeLineItems, MaxReturned,
                  PaidStatus, sMDBPath, LinkedQuery::Dates);
}

int32_t BankingCollection::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                         std::optional<bool> UseModifiedDate, std::optional<bool> IncludeLineItems,
                                         std::optional<int32_t> MaxReturned,
                                         std::optional<fwEnumPaidStatus> PaidStatus,
                                         std::optional<std::string> sMDBPath) {
  return Filtered(
      [&](xmlBldr& builder) { WriteDateSpan(builder, FromDate, ToDate, UseModifiedDate.value_or(false)); },
      IncludeLineItems, MaxReturned, PaidStatus, sMDBPath, LinkedQuery::Dates);
}

int32_t BankingCollection::GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                                          std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                          std::optional<fwEnumPaidStatus> PaidStatus,
                                          std::optional<std::string> sMDBPath) {
  return Filtered([&](xmlBldr& builder) { WriteRefNumberRange(builder, FromRefNumber, ToRefNumber); },
                  IncludeLineItems, MaxReturned, PaidStatus, sMDBPath, LinkedQuery::Listed);
}

int32_t BankingCollection::GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                               std::optional<bool> IncludeLineItems,
                                               std::optional<int32_t> MaxReturned,
                                               std::optional<fwEnumPaidStatus> PaidStatus,
                                               std::optional<std::string> sMDBPath) {
  return Filtered(RefNumberMatchFilter(MatchString, MatchType), IncludeLineItems, MaxReturned, PaidStatus, sMDBPath,
                  LinkedQuery::Listed);
}

// MaxReturned goes before the filter, as every other query writes it.
int32_t BankingCollection::ByNames(std::string_view query, NameFilter filter,
                                   const automation::BoundedArray<std::string>& names, bool WithChildren,
                                   std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                   std::optional<fwEnumPaidStatus> PaidStatus,
                                   const std::optional<std::string>& sMDBPath) {
  const ListQueries::Elements paid = PaidStatusFilter(PaidStatus);
  return QueryByNames(
      query, filter, names, WithChildren, MaxReturned,
      [&](xmlBldr& builder) {
        if (paid) paid(builder);
        WriteIncludeLineItems(builder, IncludeLineItems.value_or(true));
        WriteLinkedTxns(builder, LinkedQuery::Listed);
      },
      sMDBPath);
}

int32_t BankingCollection::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                                       std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                       std::optional<fwEnumPaidStatus> PaidStatus,
                                       std::optional<std::string> sMDBPath) {
  return ByNames("GetByEntity", NameFilter::Entity, EntityList, WithChildren, IncludeLineItems, MaxReturned,
                 PaidStatus, sMDBPath);
}

int32_t BankingCollection::GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                                        std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                        std::optional<fwEnumPaidStatus> PaidStatus,
                                        std::optional<std::string> sMDBPath) {
  return ByNames("GetByAccount", NameFilter::Account, AccountList, WithChildren, IncludeLineItems, MaxReturned,
                 PaidStatus, sMDBPath);
}

int32_t BankingCollection::BySingleName(NameFilter filter, const std::string& name, bool WithChildren,
                                        std::optional<bool> IncludeLineItems,
                                        const std::optional<std::string>& sMDBPath,
                                        std::optional<fwEnumPaidStatus> PaidStatus) {
  Filtered([&](xmlBldr& builder) { WriteOneNameFilter(builder, filter, name, WithChildren); }, IncludeLineItems,
           std::nullopt, PaidStatus, sMDBPath, LinkedQuery::One);
  return 0;
}

int32_t BankingCollection::GetBySingleEntity(const std::string& Entity, bool WithChildren,
                                             std::optional<bool> IncludeLineItems,
                                             std::optional<std::string> sMDBPath) {
  return BySingleName(NameFilter::Entity, Entity, WithChildren, IncludeLineItems, sMDBPath);
}

int32_t BankingCollection::GetBySingleAccount(const std::string& Account, bool WithChildren,
                                              std::optional<bool> IncludeLineItems,
                                              std::optional<std::string> sMDBPath) {
  return BySingleName(NameFilter::Account, Account, WithChildren, IncludeLineItems, sMDBPath);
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

const TxnAdds Checks::kAdds{.rows = {kCheckAddRows, C::kCount}};
template <class R> const TxnAdds CreditCardCollection<R>::kAdds{.rows = {kCreditCardAddRows, D::kCount}};

Checks::Checks() : BankingCollection(kFamilyPolicy<Check>) {}

Ref<Check> Checks::Add(const CheckAdd& given) { return AddFrom(kAdds, given.Arguments()).As<Check>(); }

template <class R> Ref<R> CreditCardCollection<R>::Add(const CreditCardAdd& given) {
  return this->AddFrom(kAdds, given.Arguments()).template As<R>();
}

template class CreditCardCollection<CreditCardCharge>;
template class CreditCardCollection<CreditCardCredit>;

CreditCardCharges::CreditCardCharges() : CreditCardCollection(kFamilyPolicy<CreditCardCharge>) {}
CreditCardCredits::CreditCardCredits() : CreditCardCollection(kFamilyPolicy<CreditCardCredit>) {}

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

std::span<const automation::Member> BankingCollection::ListQueryMembers() { return kListQueries; }

template <class C> const automation::MemberTable* BankingCollection::MembersOf(std::string_view name) {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  // clang-format off
  static const MemberTable table(name, {
      Get<&T::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&T::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&T::Errors>("Errors"),
      Get<&T::ItemExists>("ItemExists"),
      Default(Method<&C::Item>("Item")),
      Get<&T::Count>("Count"),
      EnumeratorMember(Get<&T::NewEnum>("NewEnum")),
      Method<&T::Remove>("Remove"),
      Method<&T::Clear>("Clear"),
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
