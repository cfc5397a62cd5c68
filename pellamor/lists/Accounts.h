// The chart of accounts of the company file: the collection engine with the
// accounts' policy, on the hierarchical classification lists' queries, its
// accounts linked to their parents as theirs are.
//
// Where it differs from those lists: a member is found by its key, by its
// number alone, or by "number · name" (Item, ItemExists and GetByFullName
// take the key in-out and leave the name part in it); the accounts can be
// asked for by type; GetAll and GetActive keep the members when the product
// refuses; a response that names one full name twice keeps the first
// account; the lookup by ListID never asks for custom-field values; and Add
// takes every value an account can only get while it is New.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/lists/Account.h"
#include "pellamor/base/ListCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_ACCOUNT_ADD(X)                                                                                \
  X(fwEnumAccountType, AccountType) X(std::string, Name) X(std::string, Parent) X(std::string, BankNumber)    \
  X(std::string, Description) X(bool, IsActive) X(std::string, Number) X(automation::Currency, OpeningBalance) \
  X(automation::Date, OpeningBalanceDate)
PELLAMOR_NAMED_ARGUMENTS(AccountAdd, PELLAMOR_ACCOUNT_ADD);

class PELLAMOR_API Accounts : public ListCollection {
public:
  Accounts();

  // A position, a full name (letter case ignored), a number, or "number ·
  // name", which leaves vntIndexKey holding the name. A text that names
  // neither a member nor a number gives Nothing; a position out of range
  // raises the member set's error.
  automation::Ref<Account> Item(automation::Variant& vntIndexKey) const;
  bool ItemExists(automation::Variant& vntIndexKey) const;
  // A New account under its full name, in its parent's Children when the
  // parent is a member; master collection only. Nothing is sent before Commit.
  automation::Ref<Account> Add(const AccountAdd& given = {});

  // ---- Queries ----

  // A member the key finds (sFullName is left as ItemExists leaves it), else
  // the product's account of that full name, added to the members.
  automation::Ref<pmListObject> GetByFullName(std::string& sFullName, const ExportQuery& given = {});
  // The members are replaced only when the product answers; the result is Count.
  int32_t GetByAccountType(fwEnumAccountType AccountType, const ListQuery& given = {});
  // The accounts of every status modified between the two dates.
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const ListQuery& given = {});

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Accounts() override;

  automation::Ref<pmListObject> pmList_GetByFullName(const std::string& sFullName) override;
};

}  // namespace pellamor
