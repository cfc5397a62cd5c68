// The parts of a request that are the same for every record type: the add,
// modify and saved wrappers around a record's body, the one-query requests of
// the collections' lookups, the account, entity and date-range filters, and
// the OwnerID elements that ask for custom-field values.
#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmBase.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

// ---- Record requests ----

namespace {

// The stem of a type and a suffix ("CustomerAddRq"), made once per thread for
// each pair: a commit or a save file of many records writes the same tags.
// Those two tags, asked for every record in turn, are found among the last
// two asked, by the very suffix text the caller names (a literal, as the
// map's keys are), before the map.
const std::string& TagOf(foEnumListObjectType type, std::string_view suffix) {
  struct Asked {
    foEnumListObjectType type{};
    std::string_view suffix;
    const std::string* tag = nullptr;
  };
  struct Tags {
    std::map<std::pair<foEnumListObjectType, std::string_view>, std::string> made;
    std::array<Asked, 2> lastAsked;
    size_t older = 0;
  };
  thread_local Tags tags;
  for (const Asked& asked : tags.lastAsked)
    if (asked.tag && asked.type == type && asked.suffix.data() == suffix.data() && asked.suffix.size() == suffix.size())
      return *asked.tag;
  std::string& tag = tags.made[{type, suffix}];
  if (tag.empty()) tag = MessageStem(type) + std::string(suffix);
  tags.lastAsked[tags.older] = {type, suffix, &tag};
  tags.older ^= 1;
  return tag;
}

// The same for a stem of its own, which no object type names.
const std::string& TagOf(std::string_view stem, std::string_view suffix) {
  thread_local std::set<std::string, std::less<>> tags;
  return *tags.insert(std::string(stem) + std::string(suffix)).first;
}

// The record a caller's reference holds; a null reference raises error 91.
pmBase& HeldRecord(const Ref<pmBase>& o) {
  if (!o) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "XMLBldr");
  return *o;
}

}  // namespace

void xmlBldr::WriteRecordRequest(pmBase& o, int32_t iRequestId, std::string_view requestSuffix,
                                 std::string_view recordSuffix, const HeldBody& body, std::string_view stem) {
  const std::string& requestTag = stem.empty() ? TagOf(o.ObjectType(), requestSuffix) : TagOf(stem, requestSuffix);
  const std::string& recordTag = stem.empty() ? TagOf(o.ObjectType(), recordSuffix) : TagOf(stem, recordSuffix);
  // Both opening tags at once, as OpenAggregate and OpenAggregateOnly write
  // them: a requestID is digits, which need no escaping.
  char id[std::numeric_limits<int32_t>::digits10 + 2];
  const char* const idEnd = std::to_chars(std::begin(id), std::end(id), iRequestId).ptr;
  fragments_.append("<").append(requestTag).append(" requestID = \"");
  fragments_.append(std::string_view(id, static_cast<size_t>(idEnd - id))).append("\"><").append(recordTag).append(">");
  lastAggregate_ = recordTag;
  // A refused value names the record it belongs to.
  recordBeingWritten_ = recordTag;
  try {
    body(*this);
  } catch (...) {
    recordBeingWritten_ = {};
    throw;
  }
  recordBeingWritten_ = {};
  EndAggregate(std::string_view(recordTag));
  EndAggregate(std::string_view(requestTag));
}

void xmlBldr::InsertQueryRs(const Ref<pmBase>& o, int32_t iRequestId) {
  pmBase& held = HeldRecord(o);
  InsertSavedForm(held, iRequestId, [&](xmlBldr& self) { held.XMLQueryRs(Ref<xmlBldr>(&self)); });
}

void xmlBldr::InsertSavedForm(pmBase& o, int32_t iRequestId, const HeldBody& body) {
  WriteRecordRequest(o, iRequestId, "QueryRs", "Ret", body);
}

void xmlBldr::InsertAddRq(const Ref<pmBase>& o, int32_t iRequestId) { InsertAddRqAs({}, o, iRequestId); }

void xmlBldr::InsertAddRqAs(std::string_view stem, const Ref<pmBase>& o, int32_t iRequestId) {
  pmBase& held = HeldRecord(o);
  InsertHeldAdd(held, iRequestId, [&](xmlBldr& self) { held.XMLInsert(Ref<xmlBldr>(&self)); }, stem);
}

void xmlBldr::InsertModRq(const Ref<pmBase>& o, int32_t iRequestId) {
  pmBase& held = HeldRecord(o);
  InsertHeldMod(held, iRequestId, [&](xmlBldr& self) { held.XMLModify(Ref<xmlBldr>(&self)); });
}

void xmlBldr::InsertHeldAdd(pmBase& o, int32_t iRequestId, const HeldBody& body, std::string_view stem) {
  WriteRecordRequest(o, iRequestId, "AddRq", "Add", body, stem);
}

void xmlBldr::InsertHeldMod(pmBase& o, int32_t iRequestId, const HeldBody& body) {
  WriteRecordRequest(o, iRequestId, "ModRq", "Mod", body);
}

// ---- One-query requests ----

xmldom::Document xmlBldr::QueryFullTableExecute(const std::string& QueryName, int32_t /*MaxRows*/) {
  NewClear();
  OpenAggregate(QueryName, "requestID", "1");
  EndAggregate(std::string_view(QueryName));
  return NewSendRequest();
}

void xmlBldr::WriteSingleQuery(const std::string& QueryType, const std::string& sValue,
                               const std::string& sIdentifier, int32_t MaxRows, foEnumListObjectType ObjType,
                               const std::optional<std::string>& sFilterType,
                               std::optional<bool> IncludeDataExtensions) {
  NewClear();
  OpenAggregate(QueryType, "requestID", "1");
  if (MaxRows != 0) CreateElement("MaxReturned", std::to_string(MaxRows));
  const std::string filter = sFilterType.value_or("");
  if (filter.empty()) {
    CreateElement(sIdentifier, sValue);
  } else {
    OpenAggregateOnly(filter);
    CreateElement(sIdentifier, sValue);
    EndAggregate(std::string_view(filter));
  }
  AddDataExtTag(IncludeDataExtensions.value_or(false), ObjType);
  EndAggregate(std::string_view(QueryType));
}

xmldom::Document xmlBldr::QuerySingleExecute(const std::string& QueryType, const std::string& sValue,
                                             const std::string& sIdentifier, int32_t MaxRows,
                                             foEnumListObjectType ObjType, std::optional<std::string> sFilterType,
                                             std::optional<bool> IncludeDataExtensions) {
  WriteSingleQuery(QueryType, sValue, sIdentifier, MaxRows, ObjType, sFilterType, IncludeDataExtensions);
  return NewSendRequest();
}

std::string xmlBldr::XMLQuerySingleExecute(const std::string& QueryType, const std::string& sValue,
                                           const std::string& sIdentifier, int32_t MaxRows,
                                           foEnumListObjectType ObjType, std::optional<std::string> sFilterType,
                                           std::optional<bool> IncludeDataExtensions) {
  WriteSingleQuery(QueryType, sValue, sIdentifier, MaxRows, ObjType, sFilterType, IncludeDataExtensions);
  return XMLSendToFW();
}

// ---- Filters ----

void xmlBldr::WriteNameFilter(std::string_view filterTag, const automation::BoundedArray<std::string>& names,
                              bool WithChildren) {
  const std::string tag(filterTag);
  OpenAggregateOnly(tag);
  if (WithChildren) {
    CreateElement("FullNameWithChildren", names(names.LBound()));
  } else {
    for (int32_t at = names.LBound(); at <= names.UBound(); ++at) CreateElement("FullName", names(at));
  }
  EndAggregate(filterTag);
}

automation::Variant xmlBldr::InsertAccountFilter(const automation::BoundedArray<std::string>& Accounts,
                                                 bool WithChildren) {
  WriteNameFilter("AccountFilter", Accounts, WithChildren);
  return {};
}

automation::Variant xmlBldr::InsertEntityFilter(const automation::BoundedArray<std::string>& Entities,
                                                bool WithChildren) {
  WriteNameFilter("EntityFilter", Entities, WithChildren);
  return {};
}

int32_t xmlBldr::InsertDateFilter(const std::string& FilterType, std::optional<automation::Date> FromDate,
                                  std::optional<automation::Date> ToDate, std::optional<fwEnumDateMacro> DateMacro) {
  // Modification dates are date-times; every other filter takes plain dates.
  const auto dateText = FilterType == "Modified" ? &ModConvertDtypes::DateTimeToXML : &ModConvertDtypes::DateToXML;
  const std::string filterTag = FilterType + "DateRangeFilter";
  OpenAggregateOnly(filterTag);
  if (const automation::Date from = FromDate.value_or(automation::Date()); !from.IsZero())
    CreateElement("From" + FilterType + "Date", dateText(from));
  if (const automation::Date to = ToDate.value_or(automation::Date()); !to.IsZero())
    CreateElement("To" + FilterType + "Date", dateText(to));
  if (const int32_t macro = DateMacro.value_or(fwEnumDateMacro{}); macro != 0)
    CreateElement("DateMacro", EnumKey(macro, foeDateMacro));
  EndAggregate(std::string_view(filterTag));
  return 0;
}

// ---- Custom-field owners ----

void xmlBldr::AddDataExtTag(bool bAdd, foEnumListObjectType mObjectType) {
  if (!bAdd || !SessionReaches(FwXML(2))) return;
  CreateElement("OwnerID", "0");
  const std::string& guid = Session().dataExtOwnerGUID;
  if (!guid.empty() && ObjectTypeHasAppFields(mObjectType)) CreateElement("OwnerID", guid);
}

namespace {

// Whether a field assigned to `assigned` is one of `type`'s fields: an entity
// has the fields of every name type.
bool AssignmentCovers(foEnumListObjectType type, int32_t assigned) {
  if (type != foObjectTypeEntity) return assigned == type;
  return assigned == foObjectTypeCustomer || assigned == foObjectTypeVendor || assigned == foObjectTypeOtherName ||
         assigned == foObjectTypeEmployee;
}

// The definitions and their assignments are reached by name, as the company
// and the custom-field classes offer them.
bool DefinitionAssignedTo(const automation::Variant& definition, foEnumListObjectType type) {
  const Ref<automation::Object> assignedTos = automation::Invoke(definition.ToObject(), "AssignedTos").ToObject();
  const int32_t count = automation::Invoke(assignedTos, "Count").ToLong();
  for (int32_t at = 1; at <= count; ++at)
    if (AssignmentCovers(type, automation::Invoke(assignedTos, "Item", {at}).ToLong())) return true;
  return false;
}

}  // namespace

bool xmlBldr::ObjectTypeHasAppFields(foEnumListObjectType mObjectType) {
  const Ref<automation::Object> definitions =
      automation::Invoke(Session().company, "ApplicationFields").ToObject();
  bool assigned = false;
  automation::ForEach(*definitions, [&](const automation::Variant& definition) {
    assigned = assigned || DefinitionAssignedTo(definition, mObjectType);
  });
  return assigned;
}

}  // namespace pellamor
