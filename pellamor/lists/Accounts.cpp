#include "pellamor/lists/Accounts.h"

#include <algorithm>
#include <utility>

#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Member;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;

namespace {

// ---- Add's arguments ----

// The parent names the account by full name; the depth follows from it.
void ApplyParent(Record& record, const Variant& Parent) {
  Account& account = static_cast<Account&>(record);
  const std::string parent = Parent.IsMissing() ? std::string() : Parent.ToString();
  account.SetParent(parent);
  account.SetSublevel(parent.empty() ? 0 : static_cast<int16_t>(std::count(parent.begin(), parent.end(), ':') + 1));
}

// In the order Add applies them; the opening date reaches its setter as the
// date's text.
// clang-format off
using AccountSlot = AccountAdd::Slot;
constexpr AddParameter kAccountAddParameters[] = {
    AddParameter::Name(AccountSlot::Name),
    AddParameter::Kept(AccountSlot::AccountType),
    AddParameter::Kept(AccountSlot::BankNumber),
    AddParameter::Kept(AccountSlot::Description),
    AddParameter::Kept(AccountSlot::IsActive),
    AddParameter::Kept(AccountSlot::Number),
    AddParameter::Kept(AccountSlot::OpeningBalance),
    AddParameter::Kept(AccountSlot::OpeningBalanceDate),
    AddParameter::Internal(AccountSlot::Parent, &ApplyParent),
};
// clang-format on

// The library only adds accounts: a commit that met a Dirty one (none can
// become so) would refuse as the account's XMLModify does.
constexpr ListPolicy kAccountsPolicy{
    .type = Account::kType,
    .writes = {.mode = Writes::Mode::AddOnly, .modifyRefused = &errors::XMLModifyNotSupported},
    .keys = {.taken = Keys::Taken::KeepsFirstSameLetters, .number = &AccountNumberOf},
    .queries = {.dialect = Queries::Dialect::Whole, .statusRefused = Queries::StatusRefused::KeepsMembers},
    .customFields = CustomFields::NotOnListIDLookup,
    .refusals = {.field = "Fenwold response: "},
    .adds = {.parameters = {kAccountAddParameters, AccountSlot::kCount}, .errors = Adds::Errors::Cleared},
    .hierarchy = Hierarchy::ParentLinked,
};

}  // namespace

Accounts::Accounts() : ListCollection(kAccountsPolicy) {}

Accounts::~Accounts() = default;

Ref<Account> Accounts::Item(Variant& vntIndexKey) const { return Membership().ItemOfKey(vntIndexKey).As<Account>(); }

bool Accounts::ItemExists(Variant& vntIndexKey) const { return Membership().ItemOfKeyExists(vntIndexKey); }

Ref<Account> Accounts::Add(const AccountAdd& given) { return AddFromArguments(given.Arguments()).As<Account>(); }

// ---- Queries ----

// ItemExists and Item both see the key as the caller's variable holds it,
// so a "number · name" that ItemExists found by its number is looked up
// again by its name part alone.
Ref<pmListObject> Accounts::GetByFullName(std::string& sFullName, const ExportQuery& given) {
  if (sFullName.empty()) return nullptr;
  Errors()->Clear();
  Variant key(sFullName);
  const bool held = Membership().ItemOfKeyExists(key);
  sFullName = key.ToString();
  if (held) return Membership().ItemOfKey(key);
  return QueryOne([&](xmlBldr& builder) { builder.CreateElement("FullName", sFullName); }, given.sMDBPath.value_or(""),
                  false);
}

Ref<pmListObject> Accounts::pmList_GetByFullName(const std::string& sFullName) {
  std::string fullName = sFullName;
  return GetByFullName(fullName);
}

int32_t Accounts::GetByAccountType(fwEnumAccountType AccountType, const ListQuery& given) {
  const std::string type = EnumToXMLTag(AccountType, foeAccountType);
  return FilteredQuery([&](xmlBldr& builder) { builder.CreateElement("AccountType", type); }, given.MaxReturned,
                       given.sMDBPath);
}

int32_t Accounts::GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const ListQuery& given) {
  return FilteredQuery(
      [&](xmlBldr& builder) {
        builder.CreateElement("ActiveStatus", EnumToXMLTag(fwStatusAny, foeActiveStatus));
        ListQueries::WriteModifiedDates(builder, FromDate, ToDate);
      },
      given.MaxReturned, given.sMDBPath);
}

// ---- Late-bound members, in slot order ----

const MemberTable* Accounts::Members() const noexcept {
  using automation::Get;
  using automation::Let;
  using automation::Method;
  // ItemExists is the accounts' own.
  static constexpr auto membership = collection_members::kMembershipOf<Accounts>.Replacing(
      collection_members::ItemExists, Get<&Accounts::ItemExists>("ItemExists"));
  // clang-format off
  static const MemberTable table(
      "Accounts",
      {collection_members::LineOf(membership), AddMember(),
       list_members::kDelete, Method<&ListCollection::GetAll>("GetAll"),
       Method<&ListCollection::GetActive>("GetActive"), Method<&Accounts::GetByFullName>("GetByFullName"),
       Method<&ListCollection::GetByListID>("GetByListID"),
       Method<&ListCollection::GetByNameRange>("GetByNameRange"),
       Method<&ListCollection::GetByNameMatch>("GetByNameMatch"),
       Method<&Accounts::GetByAccountType>("GetByAccountType"), Method<&Accounts::GetByDateSpan>("GetByDateSpan"),
       list_members::kCommit2, list_members::kCommit,
       list_members::kValidate, SaveFileMembers()});
  // clang-format on
  return &table;
}

}  // namespace pellamor
