// The collections of the company's name lists that share their queries
// (customers, vendors): the engine plus the queries with a balance filter,
// by identifiers, name range, name match and modification date, and the
// custom-field names assigned to the list's record type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/base/ListCollection.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API NameListCollection : public ListCollection {
public:
  // The names of the company's custom fields assigned to the record type,
  // in slots 1 to 7; gathered on the first read and kept.
  automation::BoundedArray<std::string> CustomFieldNames();

  int32_t GetAll(std::optional<int32_t> MaxReturned = {}, std::optional<fwEnumOperator> BalanceFilter = {},
                 std::optional<automation::Currency> Balance = {}, std::optional<std::string> sMDBPath = {});
  int32_t GetActive(std::optional<int32_t> MaxReturned = {}, std::optional<fwEnumOperator> BalanceFilter = {},
                    std::optional<automation::Currency> Balance = {}, std::optional<std::string> sMDBPath = {});
  // One request for every identifier; members replaced on success; always 0.
  int32_t GetByListIDs(const automation::BoundedArray<std::string>& sListID,
                       std::optional<std::string> sMDBPath = {});
  int32_t GetByNameRange(const std::string& FromName, const std::string& ToName,
                         std::optional<int32_t> MaxReturned = {}, std::optional<fwEnumOperator> BalanceFilter = {},
                         std::optional<automation::Currency> Balance = {}, std::optional<std::string> sMDBPath = {});
  int32_t GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                         std::optional<int32_t> MaxReturned = {}, std::optional<fwEnumOperator> BalanceFilter = {},
                         std::optional<automation::Currency> Balance = {}, std::optional<std::string> sMDBPath = {});
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, std::optional<int32_t> MaxReturned = {},
                        std::optional<fwEnumOperator> BalanceFilter = {},
                        std::optional<automation::Currency> Balance = {}, std::optional<std::string> sMDBPath = {});
  // The queries that customers and vendors list together, in their order
  // (GetByListIDs to Commit).
  static automation::MemberLine QueryAndCommitMembers();

protected:
  explicit NameListCollection(const ListPolicy& policy);
  ~NameListCollection() override;

  // Left out while no operator is given.
  static void WriteBalanceFilter(xmlBldr& builder, std::optional<fwEnumOperator> BalanceFilter,
                                 std::optional<automation::Currency> Balance);

  // The record's full name once it is renamed.
  static std::string FullNameAfterRename(const ListRecord& record, const std::string& NewName);
  // Renames a member and, unless it is New, moves it to its new key; a key
  // that another member holds raises as a keyed add does, before anything changes.
  void RenameMember(const automation::Ref<ListRecord>& record, const std::string& NewName);
  // One request with an element tag for each value; members replaced on
  // success. No values send nothing and change nothing.
  void QueryEach(std::string_view tag, const automation::BoundedArray<std::string>& values,
                 std::optional<std::string> sMDBPath);

private:
  // A list query whose elements end with the balance filter.
  int32_t QueryWithBalance(const QueryElements& elements, std::optional<fwEnumOperator> BalanceFilter,
                           std::optional<automation::Currency> Balance, const std::string& sMDBPath);
  int32_t QueryStatusWithBalance(fwEnumActiveStatus status, std::optional<int32_t> MaxReturned,
                                 std::optional<fwEnumOperator> BalanceFilter,
                                 std::optional<automation::Currency> Balance, std::optional<std::string> sMDBPath);

  std::optional<automation::BoundedArray<std::string>> customFieldNames_;
};

// The name lists whose queries carry no balance filter: employees and other
// names. Their queries are the engine's, which the name lists' own hide.
class PELLAMOR_API NameListWithoutBalances : public NameListCollection {
public:
  using ListCollection::GetActive;
  using ListCollection::GetAll;
  using ListCollection::GetByDateSpan;
  using ListCollection::GetByNameMatch;
  using ListCollection::GetByNameRange;

  // The members that employees and other names list alike, in their
  // order (IncludeDataExtensions to Validate).
  static automation::MemberLine NameListMembers();

protected:
  using NameListCollection::NameListCollection;
  ~NameListWithoutBalances() override;
};

// Such a list of records of class R: its typed Item, and Add of a name for
// C++ callers, who set the other fields afterwards (late-bound callers pass
// any of Add's arguments). Master collection only; nothing is sent before
// Commit.
template <class R> class NameListOf : public NameListWithoutBalances {
public:
  automation::Ref<R> Item(const automation::Variant& vntIndexKey) const {
    return ListCollection::Item(vntIndexKey).template As<R>();
  }
  automation::Ref<R> Add(std::optional<std::string> Name = {}) {
    return AddFromArguments({Name ? automation::Variant(*Name) : automation::Variant::Missing()}).template As<R>();
  }

protected:
  using NameListWithoutBalances::NameListWithoutBalances;
};

// The names of the company's public custom fields assigned to ownerType, in
// the order of their definitions, in slots 1 to slots; free slots are empty.
PELLAMOR_API automation::BoundedArray<std::string> CustomFieldNamesAssignedTo(foEnumListObjectType ownerType,
                                                                              int32_t slots);

}  // namespace pellamor
