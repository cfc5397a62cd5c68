// The company's checks, credit-card charges and credit-card credits: three
// transaction collections (TransactionCollection) of one family. Their
// members join without a key and are reached by position, a commit of all
// members first sets each member's CollectionKey to its position, and the
// product's refusal of an add reaches the record's Errors unchanged on the
// field "Fenwold: ". BankingCollection holds what the three do alike: the
// ten queries, each the members replaced by what the product answers, with
// PaidStatus besides the filters journal entries have, and the header that
// Add sets; the classes add their record type and their Add.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/BankingTransaction.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

namespace automation {
struct Member;
}

// Add's arguments, in the interface's order: a check's, and a credit-card
// charge's or credit's.
#define PELLAMOR_CHECK_ADD(X)                                                                                   \
  X(std::string, Account) X(std::string, PayeeEntity) X(automation::Date, TxnDate) X(std::string, RefNumber)    \
  X(bool, IsToBePrinted) X(std::string, Memo) PELLAMOR_ADDRESS_ARGUMENTS(X, Address)
PELLAMOR_NAMED_ARGUMENTS(CheckAdd, PELLAMOR_CHECK_ADD);
#define PELLAMOR_CREDIT_CARD_ADD(X)                                                                             \
  X(std::string, Account) X(std::string, PayeeEntity) X(automation::Date, TxnDate) X(std::string, RefNumber)    \
  X(std::string, Memo)
PELLAMOR_NAMED_ARGUMENTS(CreditCardAdd, PELLAMOR_CREDIT_CARD_ADD);

class PELLAMOR_API BankingCollection : public TransactionCollection {
public:
  // The list queries: the members are replaced when the product answers.
  // IncludeLineItems is True unless given, MaxReturned is written unless 0,
  // PaidStatus unless it is all; the result is Count.
  int32_t GetAll(const PaidTxnQuery& given = {});
  int32_t GetByDateMacro(fwEnumDateMacro DateMacro, const PaidTxnQuery& given = {});
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const PaidDateSpanQuery& given = {});
  int32_t GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                         const PaidTxnQuery& given = {});
  int32_t GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                              const PaidTxnQuery& given = {});
  // The transactions naming any of the entities or accounts (with
  // WithChildren one name and those below it). The members are emptied
  // first; a bad list of names is entered in Errors and its error's number
  // is the result, with nothing sent. MaxReturned is honoured here too.
  int32_t GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                      const PaidTxnQuery& given = {});
  int32_t GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                       const PaidTxnQuery& given = {});
  // One entity or account, the members replaced when the product answers; 0.
  int32_t GetBySingleEntity(const std::string& Entity, bool WithChildren, const LineItemsQuery& given = {});
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, const LineItemsQuery& given = {});

protected:
  explicit BankingCollection(const TxnPolicy& policy) : TransactionCollection(policy) {}

  // Every collection's member table, in the interface's order, with its own
  // Add, Item and GetByTxnID.
  template <class C> static const automation::MemberTable* MembersOf(std::string_view name);
  // The run of members that every collection of the family has alike, for
  // the member tables of those whose interfaces order the rest otherwise:
  // the list queries from GetByDateMacro to GetAll (the save files' run is
  // TransactionCollection::SaveFileMembers).
  static std::span<const automation::Member> ListQueryMembers();

  // One entity or account, with the PaidStatus that the bills' query of one
  // account takes besides; 0.
  int32_t BySingleName(NameFilter filter, const std::string& name, bool WithChildren, const PaidTxnQuery& given);

  // MaxReturned, the filter, PaidStatus, IncludeLineItems, then the linked
  // transactions as a query of the kind asks for them.
  PELLAMOR_LOCAL int32_t Filtered(const ListQueries::Elements& filter, const PaidTxnQuery& given, LinkedQuery query);

private:
  int32_t ByNames(std::string_view query, NameFilter filter, const automation::BoundedArray<std::string>& names,
                  bool WithChildren, const PaidTxnQuery& given);
};

class PELLAMOR_API Checks : public BankingCollection {
public:
  Checks();

  automation::Ref<Check> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<Check>();
  }
  using AddArguments = CheckAdd;
  // A New check after the members, without a key; master collection only
  // (0x800403FD): its account, number, printing flag (True unless given),
  // memo, payee and date (now, for a date of 0 or none), then its address.
  // Nothing is sent before Commit.
  automation::Ref<Check> Add(const CheckAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;
  automation::Ref<Check> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).As<Check>();
  }

  const automation::MemberTable* Members() const noexcept override;
};

// The credit-card charges and credits, twins: each with the record type of
// its own, and an Add of the header alone.
template <class R> class PELLAMOR_API CreditCardCollection : public BankingCollection {
public:
  automation::Ref<R> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).template As<R>();
  }
  using AddArguments = CreditCardAdd;
  // A New record after the members, without a key; master collection only
  // (0x800403FD): its account, number, memo, payee and date (now, for a date
  // of 0 or none). Nothing is sent before Commit.
  automation::Ref<R> Add(const CreditCardAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;
  automation::Ref<R> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).template As<R>();
  }

protected:
  using BankingCollection::BankingCollection;
};

// Both twins are instantiated once, with their Add table, in the library.
extern template class CreditCardCollection<CreditCardCharge>;
extern template class CreditCardCollection<CreditCardCredit>;

class PELLAMOR_API CreditCardCharges : public CreditCardCollection<CreditCardCharge> {
public:
  CreditCardCharges();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API CreditCardCredits : public CreditCardCollection<CreditCardCredit> {
public:
  CreditCardCredits();
  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
