/*
 * Runs list queries that carry a total balance filter, and collects the names of the custom fields
 * assigned to one record type. A query hands its own criteria to the shared query road together
 * with a callback, and the callback adds the balance filter to the request being built. The names
 * come from walking the company's field definitions through late-bound calls, so they need an open
 * company; a list then keeps the result.
 */
#include "pellamor/lists/NameLists.h"

#include <utility>

#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Currency;
using automation::Date;
using automation::Ref;
using automation::Variant;

// ---- The balance filter ----

BalanceQueries::BalanceQueries(ListQueries road, const BalanceQuery& given) : road_(std::move(road)), given_(given) {}

void BalanceQueries::WriteBalanceFilter(xmlBldr& builder, std::optional<fwEnumOperator> BalanceFilter,
                                        std::optional<Currency> Balance) {
  // A missing operator and the zero operator count alike as no filter, so a Balance given without
  // an operator is dropped.
  if (BalanceFilter.value_or(fwEnumOperator{}) == fwEnumOperator{}) return;
  // Looked up before the aggregate is opened, so a code that raises leaves the builder as it was.
  const std::string op = EnumToXMLTag(*BalanceFilter, foeOperator);
  builder.OpenAggregateOnly("TotalBalanceFilter");
  builder.CreateElement("Operator", op);
  // An operator without a Balance compares against a default Currency.
  builder.CreateElement("Amount", ModConvertDtypes::AmountToXML(Balance.value_or(Currency())));
  builder.EndAggregate("TotalBalanceFilter");
}

int32_t BalanceQueries::ByStatus(fwEnumActiveStatus status) {
  // This query takes a plain count, with 0 standing for a missing MaxReturned; the other three
  // pass the optional on as it is.
  return road_.ByStatus(status, given_.MaxReturned.value_or(0), ExportPath(),
                        [this](xmlBldr& builder) { WriteFilter(builder); });
}

int32_t BalanceQueries::ByNameRange(const std::string& FromName, const std::string& ToName) {
  return road_.ByNameRange(FromName, ToName, given_.MaxReturned, ExportPath(),
                           [this](xmlBldr& builder) { WriteFilter(builder); });
}

int32_t BalanceQueries::ByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType) {
  return road_.ByNameMatch(MatchString, MatchType, given_.MaxReturned, ExportPath(),
                           [this](xmlBldr& builder) { WriteFilter(builder); });
}

int32_t BalanceQueries::ByDateSpan(Date FromDate, Date ToDate) {
  return road_.ByDateSpan(FromDate, ToDate, given_.MaxReturned, ExportPath(),
                          [this](xmlBldr& builder) { WriteFilter(builder); });
}

// ---- Custom-field names ----

automation::BoundedArray<std::string> AssignedCustomFieldNames::Names() {
  // If gathering raises, names_ stays unset and the next call tries again. Once set, later changes
  // to the definitions don't show here.
  if (!names_) names_ = CustomFieldNamesAssignedTo(ownerType_, slots_);
  return *names_;
}

automation::BoundedArray<std::string> CustomFieldNamesAssignedTo(foEnumListObjectType ownerType, int32_t slots) {
  automation::BoundedArray<std::string> names(1, slots);
  if (!Session().company) throw errors::NoSession.Error();
  const Ref<automation::Object> definitions = automation::Invoke(Session().company, "CustomFields").AsObject();
  int32_t slot = 0;
  automation::ForEach(*definitions, [&](const Variant& entry) {
    // The names beyond the slots are not the list's to give.
    if (slot == slots) return;
    const Ref<automation::Object> definition = entry.AsObject();
    const Ref<automation::Object> assignedTos = automation::Invoke(definition, "AssignedTos").AsObject();
    const int32_t count = automation::Invoke(assignedTos, "Count").ToLong();
    for (int32_t at = 1; at <= count; ++at) {
      if (automation::Invoke(assignedTos, "Item", {Variant(at)}).ToLong() != ownerType) continue;
      // The increment comes first, so names fill from slot 1 without gaps. With 7 slots, the
      // seventh match sets slot to 7 and later definitions are passed over.
      names(++slot) = automation::Invoke(definition, "Name").ToString();
      // One match is enough: a definition takes a single slot even if the type is listed twice.
      break;
    }
  });
  return names;
}

}  // namespace pellamor
