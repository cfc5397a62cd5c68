// The parts of a request that are the same for every record type: the add,
// modify and saved wrappers around a record's body, the one-query requests of
// the collections' lookups, the account, entity and date-range filters, and
// the OwnerID elements that ask for custom-field values.
#include <charconv>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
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

// The fixed text around a record's body, whose tags are a stem and the
// request's and the record's suffixes ("CustomerAddRq", "CustomerAdd"): what
// stands before the requestID, what stands between it and the body, and the
// end tags after the body, each written as one piece.
struct RecordWrapper {
  std::string recordTag;
  std::string head;     // <CustomerAddRq requestID = "
  std::string afterID;  // "><CustomerAdd>
  std::string tail;     // </CustomerAdd></CustomerAddRq>

  RecordWrapper(std::string_view stem, std::string_view requestSuffix, std::string_view recordSuffix)
      : recordTag(std::string(stem).append(recordSuffix)) {
    const std::string requestTag = std::string(stem).append(requestSuffix);
    head.append("<").append(requestTag).append(" requestID = \"");
    afterID.append("\"><").append(recordTag).append(">");
    tail.append("</").append(recordTag).append("></").append(requestTag).append(">");
  }
};

// The wrapper of a type's records, made once per thread for each type and
// pair of suffixes: a commit or a save file of many records writes the same
// one. The one asked for last is found by the very suffix text the caller
// names (a literal, as the map's keys are), before the map.
const RecordWrapper& WrapperOf(foEnumListObjectType type, std::string_view requestSuffix,
                               std::string_view recordSuffix) {
  using Key = std::tuple<foEnumListObjectType, std::string_view, std::string_view>;
  struct Wrappers {
    std::map<Key, RecordWrapper> made;
    Key lastKey{};
    const RecordWrapper* last = nullptr;
  };
  thread_local Wrappers wrappers;
  const auto same = [](std::string_view asked, std::string_view held) {
    return asked.data() == held.data() && asked.size() == held.size();
  };
  const auto& [lastType, lastRequest, lastRecord] = wrappers.lastKey;
  if (wrappers.last && lastType == type && same(requestSuffix, lastRequest) && same(recordSuffix, lastRecord))
    return *wrappers.last;
  const Key key{type, requestSuffix, recordSuffix};
  auto found = wrappers.made.find(key);
  if (found == wrappers.made.end())
    found = wrappers.made.try_emplace(key, MessageStem(type), requestSuffix, recordSuffix).first;
  wrappers.lastKey = key;
  wrappers.last = &found->second;
  return found->second;
}

// The same for a stem of its own, which no object type names.
const RecordWrapper& WrapperOf(std::string_view stem, std::string_view requestSuffix, std::string_view recordSuffix) {
  thread_local std::map<std::string, RecordWrapper, std::less<>> wrappers;
  const std::string key = std::string(stem).append(" ").append(requestSuffix).append(" ").append(recordSuffix);
  auto found = wrappers.find(key);
  if (found == wrappers.end()) found = wrappers.try_emplace(key, stem, requestSuffix, recordSuffix).first;
  return found->second;
}

// The record a caller's reference holds; a null reference raises error 91.
pmBase& HeldRecord(const Ref<pmBase>& o) {
  if (!o) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "XMLBldr");
  return *o;
}

}  // namespace

void xmlBldr::WriteRecordRequest(pmBase& o, int32_t iRequestId, std::string_view requestSuffix,
                                 std::string_view recordSuffix, const HeldBody& body, std::string_view stem) {
  const RecordWrapper& wrapper = stem.empty() ? WrapperOf(o.ObjectType(), requestSuffix, recordSuffix)
                                              : WrapperOf(stem, requestSuffix, recordSuffix);
  const std::string& recordTag = wrapper.recordTag;
  // Both opening tags at once, as OpenAggregate and OpenAggregateOnly write
  // them: a requestID is digits, which need no escaping.
  char id[std::numeric_limits<int32_t>::digits10 + 2];
  const char* const idEnd = std::to_chars(std::begin(id), std::end(id), iRequestId).ptr;
  fragments_.append(wrapper.head).append(std::string_view(id, static_cast<size_t>(idEnd - id))).append(wrapper.afterID);
  NoteAggregate(recordTag);
  // A refused value names the record it belongs to.
  recordBeingWritten_ = recordTag;
  try {
    body(*this);
  } catch (...) {
    recordBeingWritten_ = {};
    throw;
  }
  recordBeingWritten_ = {};
  fragments_.append(wrapper.tail);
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
