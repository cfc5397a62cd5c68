// What the name lists hold besides the engine: the queries with a balance
// filter that customers and vendors make, and the names of the company's
// custom fields assigned to a list's record type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/base/ListCollection.h"
#include "pellamor/base/ListQueries.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

class xmlBldr;

// The optional arguments of the name lists' queries with a balance filter,
// in the interface's order; ListGetByActiveStatus takes no export path.
#define PELLAMOR_BALANCE_QUERY(X)                                                           \
  X(int32_t, MaxReturned) X(fwEnumOperator, BalanceFilter) X(automation::Currency, Balance) \
  X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(BalanceQuery, PELLAMOR_BALANCE_QUERY);
#define PELLAMOR_BALANCE_COUNT_QUERY(X) \
  X(int32_t, MaxReturned) X(fwEnumOperator, BalanceFilter) X(automation::Currency, Balance)
PELLAMOR_NAMED_ARGUMENTS(BalanceCountQuery, PELLAMOR_BALANCE_COUNT_QUERY);

// The list queries of a collection's query road, each with the total
// balance filter after its own filter, left out while no operator is given.
// A collection makes one for each query: Customers' GetAll is
//   BalanceQueries(QueryRoad(), given).ByStatus(fwStatusAny)
class PELLAMOR_API BalanceQueries {
public:
  // given outlives the queries.
  BalanceQueries(ListQueries road, const BalanceQuery& given);

  // The records of one status, as ListQueries::ByStatus gives them.
  int32_t ByStatus(fwEnumActiveStatus status);
  int32_t ByNameRange(const std::string& FromName, const std::string& ToName);
  int32_t ByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType);
  // The records of every status modified between the two dates.
  int32_t ByDateSpan(automation::Date FromDate, automation::Date ToDate);

  // Left out while no operator is given; the operator's lookup refuses a bad
  // code before anything is sent.
  PELLAMOR_LOCAL static void WriteBalanceFilter(xmlBldr& builder, std::optional<fwEnumOperator> BalanceFilter,
                                                std::optional<automation::Currency> Balance);

private:
  void WriteFilter(xmlBldr& builder) const { WriteBalanceFilter(builder, given_.BalanceFilter, given_.Balance); }
  std::string ExportPath() const { return given_.sMDBPath.value_or(""); }

  ListQueries road_;
  const BalanceQuery& given_;
};

// A name list whose list queries take the total balance filter
// (BalanceQuery in place of the engine's ListQuery): customers and vendors.
template <class R, class AddArguments> class BalanceListOf : public ListOf<R, AddArguments> {
public:
  int32_t GetAll(const BalanceQuery& given = {}) { return Queries(given).ByStatus(fwStatusAny); }
  int32_t GetActive(const BalanceQuery& given = {}) { return Queries(given).ByStatus(fwStatusActive); }
  int32_t GetByNameRange(const std::string& FromName, const std::string& ToName, const BalanceQuery& given = {}) {
    return Queries(given).ByNameRange(FromName, ToName);
  }
  int32_t GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType, const BalanceQuery& given = {}) {
    return Queries(given).ByNameMatch(MatchString, MatchType);
  }
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const BalanceQuery& given = {}) {
    return Queries(given).ByDateSpan(FromDate, ToDate);
  }

protected:
  using ListOf<R, AddArguments>::ListOf;

private:
  BalanceQueries Queries(const BalanceQuery& given) { return BalanceQueries(this->QueryRoad(), given); }
};

// The names of the company's public custom fields assigned to ownerType, in
// the order of their definitions, in slots 1 to slots; free slots are empty.
PELLAMOR_API automation::BoundedArray<std::string> CustomFieldNamesAssignedTo(foEnumListObjectType ownerType,
                                                                              int32_t slots);

// Those names as a list keeps them: gathered on the first read and kept for
// the life of the collection.
class PELLAMOR_API AssignedCustomFieldNames {
public:
  AssignedCustomFieldNames(foEnumListObjectType ownerType, int32_t slots) : ownerType_(ownerType), slots_(slots) {}

  automation::BoundedArray<std::string> Names();

private:
  const foEnumListObjectType ownerType_;
  const int32_t slots_;
  std::optional<automation::BoundedArray<std::string>> names_;
};

// The slots of the name lists' CustomFieldNames.
inline constexpr int32_t kNameListCustomFieldSlots = 7;

}  // namespace pellamor
