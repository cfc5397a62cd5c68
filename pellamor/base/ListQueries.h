// The road of every list query: clear Errors, write <XQueryRq> with the
// query's elements (and the custom-field tag where asked), send it in the
// collection's own builder, put a refused status into Errors, hand the
// response to the database export when a path is given, and otherwise load
// the records of <XQueryRs> into the members. On it stand the status queries
// (GetAll, GetActive), the lookups by full name and by ListID, and the name
// and date filters several lists share. Reads Queries, CustomFields, the
// partial answer of Refusals, and Keys' placing of loaded records.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/MemberSet.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Date.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor::xmldom {
class Document;
class Node;
}  // namespace pellamor::xmldom

namespace pellamor {

class pmErrors;
class ResponseRows;
struct RowRef;
class xmlBldr;

// The list queries' optional arguments, after the ones each query needs, in
// the interface's order: at most MaxReturned records when it is above 0, and
// the database export's path, which takes the answer instead of the members.
#define PELLAMOR_LIST_QUERY(X) X(int32_t, MaxReturned) X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(ListQuery, PELLAMOR_LIST_QUERY);
// Those two out of a query's struct that adds an argument of its own (the
// kind that Items' and Terms' queries ask for).
template <class Query> ListQuery ListQueryOf(const Query& given) {
  return {.MaxReturned = given.MaxReturned, .sMDBPath = given.sMDBPath};
}
// The one optional argument of a query that takes no limit: the database
// export's path.
#define PELLAMOR_EXPORT_QUERY(X) X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(ExportQuery, PELLAMOR_EXPORT_QUERY);

// The rules a list query follows: the record type and the policy values it reads.
struct QueryRules {
  const RecordType& type;
  const Queries& queries;
  CustomFields customFields;
  const Refusals& refusals;
  const Keys& keys;
};

// The collection a query fills, as it stands for this query.
struct QueryTarget {
  MemberSet& members;
  pmErrors& errors;
  xmlBldr& builder;
  // The request's stem ("Customer" asks <CustomerQueryRq>) and the name the
  // database export is given, asked for once the query has cleared what it
  // clears: a list whose queries change their words answers for the query
  // being written, and may refuse it.
  std::function<std::string()> stem;
  std::function<std::string()> exportName;
  bool customFieldsAsked;  // IncludeDataExtensions
  // A new record read from one Ret element.
  std::function<automation::Ref<Record>(const xmldom::Node& ret)> read;
  // After the members were loaded from a response.
  std::function<void()> loaded;
  // A new record read from a compact row; set for a list whose records read
  // rows (RecordType::reader), whose answers are then read as rows, without
  // a DOM (but for the database export, which takes the DOM).
  std::function<automation::Ref<Record>(const RowRef& ret)> readRow{};
  // How the members of a list of rows are made when first needed (set with readRow).
  MemberSet::RowLoading rowLoading{};
};

// The collections' engine: its header is installed because the collections'
// headers hold it, but the library keeps its functions to itself.
class ListQueries {
public:
  // Writes the elements of a query inside its <XQueryRq>.
  using Elements = std::function<void(xmlBldr&)>;
  // How a list query treats the members held before it.
  enum class Load : uint8_t {
    ClearFirst,        // emptied before the request, whatever its outcome
    ReplaceOnSuccess,  // replaced by the response's records when it succeeds
    // The response's records follow them when it succeeds, and Errors keeps
    // what it holds: a later pass of a query that several of the product's
    // types answer into one collection.
    Append,
  };

  ListQueries(const QueryRules& rules, QueryTarget target) : rules_(rules), target_(std::move(target)) {}

  // The query request around elements, with the custom-field tag unless
  // told otherwise; the response, whatever its status.
  xmldom::Document Send(const Elements& elements, bool withRequestID, bool withCustomFields = true);
  // The road for a list of records; the result is the members' count.
  int32_t List(const Elements& elements, const std::string& sMDBPath, Load load, bool withRequestID = false,
               bool withCustomFields = true);
  // The road for one record, added to the members; null when the request
  // failed, the response went to the export, or it held no record.
  automation::Ref<Record> One(const Elements& elements, const std::string& sMDBPath, bool withRequestID,
                                  bool withCustomFields = true);

  // The records of one status, at most MaxReturned of them when it is above
  // 0 and the dialect writes it; moreElements follow ActiveStatus.
  int32_t ByStatus(fwEnumActiveStatus status, int32_t MaxReturned, const std::string& sMDBPath,
                   const Elements& moreElements = {});
  // MaxReturned, then the filter; the members are replaced on success.
  int32_t Filtered(const Elements& filter, std::optional<int32_t> MaxReturned, const std::string& sMDBPath,
                   bool withCustomFields = true);
  // The shared filters; moreElements follow the filter (the name lists'
  // balance filter).
  int32_t ByNameRange(const std::string& FromName, const std::string& ToName, std::optional<int32_t> MaxReturned,
                      const std::string& sMDBPath, const Elements& moreElements = {});
  int32_t ByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType, std::optional<int32_t> MaxReturned,
                      const std::string& sMDBPath, const Elements& moreElements = {});
  int32_t ByDateSpan(automation::Date FromDate, automation::Date ToDate, std::optional<int32_t> MaxReturned,
                     const std::string& sMDBPath, const Elements& moreElements = {});
  // One request with an element tag for each value; the members are
  // replaced on success. No values send nothing and change nothing.
  void Each(std::string_view tag, const automation::BoundedArray<std::string>& values, const std::string& sMDBPath);
  // A member held under the name, or else the record the product gives.
  automation::Ref<Record> ByFullName(const std::string& sFullName, const std::string& sMDBPath);
  // A lookup by ListID is two halves, so that a member found needs no
  // query object: first the member holding the ListID, Errors cleared, or
  // null (an empty ListID finds none and clears nothing); then, for none,
  // the record the product gives.
  static const automation::Ref<Record>* HeldByListID(MemberSet& members, pmErrors& errors,
                                                         const std::string& sListID);
  automation::Ref<Record> NotHeldByListID(const std::string& sListID, const std::string& sMDBPath);

  // MaxReturned, left out unless above zero.
  static void WriteMaxReturned(xmlBldr& builder, std::optional<int32_t> MaxReturned);
  static void WriteNameRangeFilter(xmlBldr& builder, const std::string& FromName, const std::string& ToName);
  // The criterion is the match type's XML tag, which the caller looks up
  // before it starts the request, so that a bad type sends nothing.
  static void WriteNameFilter(xmlBldr& builder, const std::string& criterion, const std::string& MatchString);
  static void WriteModifiedDates(xmlBldr& builder, automation::Date FromDate, automation::Date ToDate);

private:
  // The query request, ready for the builder to send.
  void Write(const Elements& elements, bool withRequestID, bool withCustomFields);
  // Sends the request and reads the answer as compact rows, the builder's
  // status read from them.
  ResponseRows SendForRows(const Elements& elements, bool withRequestID, bool withCustomFields);
  bool ReadsRows(const std::string& sMDBPath) const { return target_.readRow && sMDBPath.empty(); }
  bool StatusIsSuccess();
  // The builder's status is the partial answer of Refusals and the response
  // still holds records.
  bool IsPartialAnswer(bool holdsRecords);
  // The list road once the answer is in: a refusal entered, or load run (and
  // a partial answer entered after it); the members' count.
  int32_t Loaded(bool holdsRecords, const std::function<void()>& load);
  // A member for each Ret after the members; a record read from each.
  template <class Rets, class Read> void LoadRets(const Rets& rets, const Read& read);
  // A member for each row of the first answer after the members.
  void LoadRows(const std::shared_ptr<const ResponseRows>& rows);
  automation::Ref<Record> Added(automation::Ref<Record> record);
  void ExportResponse(const xmldom::Document& response, const std::string& sMDBPath);

  const QueryRules rules_;
  QueryTarget target_;
};

}  // namespace pellamor
