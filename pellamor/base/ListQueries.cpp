/*
 * Builds the list queries, sends them and turns the answers into members, an export or a single
 * record. The public queries supply only their own elements; List or One then clears what the
 * policy says, has Write fill the target's builder, and sends. The answer comes back either as
 * rows or as a DOM document, and both paths end in the same status check and the same members. All
 * requests share one builder, so its error number must be read before the next request is written.
 * Errors and the members belong to the target, and an ordinary refusal reaches the caller as an
 * entry in Errors.
 */
#include "pellamor/base/ListQueries.h"

#include <memory>

#include "pellamor/dbexport/DatabaseExport.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Ref;

namespace {

// The Rets of the first answer; none when the response holds no answer.
std::span<const ResponseRows::Row> FirstAnswerRows(const ResponseRows& rows) {
  if (rows.Responses().empty()) return {};
  return rows.RowsOf(rows.Responses().front());
}

}  // namespace

// Starts from a cleared builder, so nothing of an earlier request travels along. The custom-field
// tag goes last, after the query's own elements, and is switched on only when the query, the
// list's policy and the target all agree.
void ListQueries::Write(const Elements& elements, bool withRequestID, bool withCustomFields) {
  xmlBldr& builder = target_.builder;
  const std::string queryTag = target_.stem() + "QueryRq";
  builder.NewClear();
  if (withRequestID)
    builder.OpenAggregate(queryTag, "requestID", "1");
  else
    builder.OpenAggregateOnly(queryTag);
  if (elements) elements(builder);
  builder.AddDataExtTag(withCustomFields && rules_.customFields != CustomFields::None && target_.customFieldsAsked,
                        rules_.type.objectType);
  builder.EndAggregate(std::string_view(queryTag));
}

xmldom::Document ListQueries::Send(const Elements& elements, bool withRequestID, bool withCustomFields) {
  Write(elements, withRequestID, withCustomFields);
  return target_.builder.NewSendRequest();
}

ResponseRows ListQueries::SendForRows(const Elements& elements, bool withRequestID, bool withCustomFields) {
  Write(elements, withRequestID, withCustomFields);
  // A list keyed by Position has no rule for keying a row, so RowKey gives nothing and ListID
  // stands in.
  return ResponseRows::ReadAnswerTo(target_.builder, rules_.keys.RowKey().value_or(RowKeyRule::ListID));
}

void ListQueries::WriteMaxReturned(xmlBldr& builder, std::optional<int32_t> MaxReturned) {
  // A missing, zero or negative limit writes nothing, so the query goes out unlimited; 25 writes
  // "25". The default of 0 also keeps the dereference from touching an empty optional.
  if (MaxReturned.value_or(0) > 0) builder.CreateElement("MaxReturned", std::to_string(*MaxReturned));
}

void ListQueries::WriteNameRangeFilter(xmlBldr& builder, const std::string& FromName, const std::string& ToName) {
  builder.OpenAggregateOnly("NameRangeFilter");
  builder.CreateElement("FromName", FromName);
  builder.CreateElement("ToName", ToName);
  builder.EndAggregate("NameRangeFilter");
}

void ListQueries::WriteNameFilter(xmlBldr& builder, const std::string& criterion, const std::string& MatchString) {
  builder.OpenAggregateOnly("NameFilter");
  builder.CreateElement("MatchCriterion", criterion);
  builder.CreateElement("Name", MatchString);
  builder.EndAggregate("NameFilter");
}

void ListQueries::WriteModifiedDates(xmlBldr& builder, automation::Date FromDate, automation::Date ToDate) {
  builder.CreateElement("FromModifiedDate", ModConvertDtypes::DateTimeToXML(FromDate));
  builder.CreateElement("ToModifiedDate", ModConvertDtypes::DateTimeToXML(ToDate));
}

// A refused request leaves one entry with the product's status and message.
bool ListQueries::StatusIsSuccess() {
  // Each call after a failure adds another entry, so a query asks once per answer.
  const xmlBldr& builder = target_.builder;
  if (builder.ErrNumber() == 0) return true;
  target_.errors.Add(builder.ErrNumber(), "", builder.ErrMsg());
  return false;
}

void ListQueries::ExportResponse(const xmldom::Document& response, const std::string& sMDBPath) {
  GenMakeDBRecs(FirstResponseElement(response), sMDBPath, target_.exportName());
}

// The records of a partial answer are loaded (or exported) like any others,
// and the entry that says the answer is partial follows them.
bool ListQueries::IsPartialAnswer(bool holdsRecords) {
  // The partial status without a single record counts as a plain refusal and is reported with the
  // product's own message.
  return rules_.refusals.partial && target_.builder.ErrNumber() == rules_.refusals.partial->number && holdsRecords;
}

// Runs load only for a successful or partial answer. On a refusal the count is of whatever members
// are left: 0 if the list was cleared first, the old count if it was to be replaced on success.
int32_t ListQueries::Loaded(bool holdsRecords, const std::function<void()>& load) {
  const bool partial = IsPartialAnswer(holdsRecords);
  if (!partial && !StatusIsSuccess()) return target_.members.Count();
  load();
  if (partial) target_.errors.Add(*rules_.refusals.partial, "");
  return target_.members.Count();
}

template <class Rets, class Read> void ListQueries::LoadRets(const Rets& rets, const Read& read) {
  int32_t position = 0;
  for (const auto& ret : rets) {
    Ref<Record> record = read(ret);
    // Positions restart at 1 with every load. The key must be placed before the record joins,
    // because AddUnderOwnKey files it under the key it has at that moment.
    if (rules_.keys.place) rules_.keys.place(*record, ++position);
    target_.members.AddUnderOwnKey(record);
  }
  // Runs once, after the last record is in, and also when the answer held none. A record fetched
  // through One does not trigger it.
  if (target_.loaded) target_.loaded();
}

void ListQueries::LoadRows(const std::shared_ptr<const ResponseRows>& rows) {
  // The span owns nothing, so the shared pointer goes along with it and lets the rows outlive this
  // call.
  target_.members.LoadRows(rows, FirstAnswerRows(*rows), target_.rowLoading);
  if (target_.loaded) target_.loaded();
}

// ClearFirst empties the members before the request, so a refusal leaves the list empty;
// ReplaceOnSuccess waits until the answer is accepted. Append touches neither the members nor
// Errors beforehand.
int32_t ListQueries::List(const Elements& elements, const std::string& sMDBPath, Load load, bool withRequestID,
                          bool withCustomFields) {
  if (load != Load::Append) target_.errors.Clear();
  if (load == Load::ClearFirst) target_.members.Clear();
  const auto replaceMembers = [&] {
    if (load != Load::Append) target_.members.Clear();
  };
  // This branch has no export step, so ReadsRows has to be false whenever a path is to be written.
  if (ReadsRows(sMDBPath)) {
    const auto rows = std::make_shared<const ResponseRows>(SendForRows(elements, withRequestID, withCustomFields));
    return Loaded(!FirstAnswerRows(*rows).empty(), [&] {
      replaceMembers();
      LoadRows(rows);
    });
  }
  const xmldom::Document response = Send(elements, withRequestID, withCustomFields);
  const xmldom::Node answer = FirstResponseElement(response);
  return Loaded(!answer.Child().IsNull(), [&] {
    // An export loads nothing: under ReplaceOnSuccess the old members stay, and the number
    // returned counts members, not exported records.
    if (!sMDBPath.empty()) {
      ExportResponse(response, sMDBPath);
      return;
    }
    replaceMembers();
    LoadRets(answer.ChildElements(), target_.read);
  });
}

// Gives the first record of the answer, or null when the request is refused, the answer is empty
// or the records went to an export. A partial status gets no special treatment here and counts as
// a refusal. Errors is not cleared, which the callers must do first.
Ref<Record> ListQueries::One(const Elements& elements, const std::string& sMDBPath, bool withRequestID,
                                 bool withCustomFields) {
  if (ReadsRows(sMDBPath)) {
    const auto rows = std::make_shared<const ResponseRows>(SendForRows(elements, withRequestID, withCustomFields));
    if (!StatusIsSuccess()) return nullptr;
    const std::span<const ResponseRows::Row> rets = FirstAnswerRows(*rows);
    return rets.empty() ? nullptr : Added(target_.readRow(RowRef::Of(rows, rets.front())));
  }
  const xmldom::Document response = Send(elements, withRequestID, withCustomFields);
  if (!StatusIsSuccess()) return nullptr;
  if (!sMDBPath.empty()) {
    ExportResponse(response, sMDBPath);
    return nullptr;
  }
  const xmldom::Node ret = FirstResponseElement(response).Child();
  return ret ? Added(target_.read(ret)) : nullptr;
}

Ref<Record> ListQueries::Added(Ref<Record> record) {
  // Joins the members already there without clearing them, so lookups accumulate.
  target_.members.AddUnderOwnKey(record);
  return record;
}

// The dialect decides the shape. With MaxReturned 50, Paged writes the limit and then
// ActiveStatus, without a requestID; Whole drops the 50 and carries the requestID instead.
int32_t ListQueries::ByStatus(fwEnumActiveStatus status, int32_t MaxReturned, const std::string& sMDBPath,
                              const Elements& moreElements) {
  const Queries& queries = rules_.queries;
  return List(
      [&](xmlBldr& builder) {
        if (queries.StatusQueryLimited()) WriteMaxReturned(builder, MaxReturned);
        builder.CreateElement("ActiveStatus", EnumToXMLTag(status, foeActiveStatus));
        if (moreElements) moreElements(builder);
      },
      sMDBPath, queries.statusRefused == Queries::StatusRefused::KeepsMembers ? Load::ReplaceOnSuccess : Load::ClearFirst,
      queries.StatusQueryHasRequestID());
}

// The limit goes before the filter, and no requestID is sent. The filter is called unchecked, so
// it must hold a function, unlike the optional moreElements of the callers.
int32_t ListQueries::Filtered(const Elements& filter, std::optional<int32_t> MaxReturned, const std::string& sMDBPath,
                              bool withCustomFields) {
  return List(
      [&](xmlBldr& builder) {
        WriteMaxReturned(builder, MaxReturned);
        filter(builder);
      },
      sMDBPath, Load::ReplaceOnSuccess, false, withCustomFields);
}

int32_t ListQueries::ByNameRange(const std::string& FromName, const std::string& ToName,
                                 std::optional<int32_t> MaxReturned, const std::string& sMDBPath,
                                 const Elements& moreElements) {
  return Filtered(
      [&](xmlBldr& builder) {
        WriteNameRangeFilter(builder, FromName, ToName);
        if (moreElements) moreElements(builder);
      },
      MaxReturned, sMDBPath);
}

int32_t ListQueries::ByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                 std::optional<int32_t> MaxReturned, const std::string& sMDBPath,
                                 const Elements& moreElements) {
  // Worked out before List runs, while Errors and the members are still untouched.
  const std::string criterion = EnumToXMLTag(MatchType, foeMatchType);
  return Filtered(
      [&](xmlBldr& builder) {
        WriteNameFilter(builder, criterion, MatchString);
        if (moreElements) moreElements(builder);
      },
      MaxReturned, sMDBPath);
}

int32_t ListQueries::ByDateSpan(automation::Date FromDate, automation::Date ToDate, std::optional<int32_t> MaxReturned,
                                const std::string& sMDBPath, const Elements& moreElements) {
  const bool everyStatus = rules_.queries.dateSpan == Queries::DateSpan::EveryStatus;
  return Filtered(
      [&](xmlBldr& builder) {
        // For an EveryStatus list the order is MaxReturned, ActiveStatus, the two dates, then any
        // further elements.
        if (everyStatus) builder.CreateElement("ActiveStatus", EnumToXMLTag(fwStatusAny, foeActiveStatus));
        WriteModifiedDates(builder, FromDate, ToDate);
        if (moreElements) moreElements(builder);
      },
      MaxReturned, sMDBPath, rules_.customFields != CustomFields::NotOnDateSpan);
}

// An empty array asks for no records: nothing is sent, and the members and
// Errors stay as they were, since no query took place. Sent without a single
// value, the query would ask for the whole list.
void ListQueries::Each(std::string_view tag, const automation::BoundedArray<std::string>& values,
                       const std::string& sMDBPath) {
  if (values.UBound() < values.LBound()) return;
  const std::string element(tag);
  List(
      [&](xmlBldr& builder) {
        // Both bounds are inclusive: an array from 1 to 3 writes three elements of the same tag
        // into one request.
        for (int32_t at = values.LBound(); at <= values.UBound(); ++at) builder.CreateElement(element, values(at));
      },
      sMDBPath, Load::ReplaceOnSuccess);
}

Ref<Record> ListQueries::ByFullName(const std::string& sFullName, const std::string& sMDBPath) {
  // An empty name returns before Errors is cleared, so earlier entries survive.
  if (sFullName.empty()) return nullptr;
  target_.errors.Clear();
  // A held member is returned as it stands, with no request sent and nothing exported even if a
  // path was given.
  if (const Ref<Record>* held = target_.members.Find(sFullName)) return *held;
  return One([&](xmlBldr& builder) { builder.CreateElement("FullName", sFullName); }, sMDBPath,
             rules_.queries.LookupHasRequestID());
}

// The first half of a lookup by ListID, working on its arguments alone. It clears Errors for the
// whole lookup, so it must run before NotHeldByListID, which leaves Errors alone.
const Ref<Record>* ListQueries::HeldByListID(MemberSet& members, pmErrors& errors, const std::string& sListID) {
  if (sListID.empty()) return nullptr;
  errors.Clear();
  return members.HeldByID(sListID);
}

// The second half, for an ID that no member holds; it does not search the members itself. An empty
// ID gives null in both halves, so nothing is sent for it.
Ref<Record> ListQueries::NotHeldByListID(const std::string& sListID, const std::string& sMDBPath) {
  if (sListID.empty()) return nullptr;
  return One([&](xmlBldr& builder) { builder.CreateElement("ListID", sListID); }, sMDBPath,
             rules_.queries.LookupHasRequestID(), rules_.customFields != CustomFields::NotOnListIDLookup);
}

}  // namespace pellamor
