/*
 * Adds to the list engine the queries that can be limited by balance, the renaming of a keyed
 * member, and the gathering of custom-field names. The name and date queries pass through
 * QueryWithBalance and the status queries through QueryStatusWithBalance; both end in
 * WriteBalanceFilter, so one place decides whether a filter is sent. Request elements are written
 * by callbacks that receive the builder, and the order of the calls there is their order in the
 * request. The custom-field names are the only state this class adds. The member tables list what
 * late-bound callers can reach.
 */
#include "pellamor/lists/NameListCollection.h"

#include <vector>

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

namespace {
// Upper bound of the array CustomFieldNames returns, whether or not that many names are found.
constexpr int32_t kCustomFieldSlots = 7;
}

NameListCollection::NameListCollection(const ListPolicy& policy) : ListCollection(policy) {}

NameListCollection::~NameListCollection() = default;

// Left out while no operator is given; the operator's lookup refuses a bad code before anything is sent.
void NameListCollection::WriteBalanceFilter(xmlBldr& builder, std::optional<fwEnumOperator> BalanceFilter,
                        std::optional<Currency> Balance) {
  // A missing operator and an explicit zero code count alike as no filter, so a Balance given
  // without an operator is ignored.
  if (BalanceFilter.value_or(fwEnumOperator{}) == fwEnumOperator{}) return;
  const std::string op = EnumToXMLTag(*BalanceFilter, foeOperator);
  builder.OpenAggregateOnly("TotalBalanceFilter");
  builder.CreateElement("Operator", op);
  // An operator without a Balance still writes the filter, with the amount of a default Currency.
  builder.CreateElement("Amount", ModConvertDtypes::AmountToXML(Balance.value_or(Currency())));
  builder.EndAggregate("TotalBalanceFilter");
}

automation::BoundedArray<std::string> NameListCollection::CustomFieldNames() {
  // Fields defined in the company after the first read do not show up in this collection. If the
  // gathering throws, nothing is stored and the next read tries again.
  if (!customFieldNames_) customFieldNames_ = CustomFieldNamesAssignedTo(Policy().type.objectType, kCustomFieldSlots);
  return *customFieldNames_;
}

automation::BoundedArray<std::string> CustomFieldNamesAssignedTo(foEnumListObjectType ownerType, int32_t slots) {
  automation::BoundedArray<std::string> names(1, slots);
  // Raised rather than answered with empty slots, which would look like a company without custom
  // fields.
  if (!Session().company) throw errors::NoSession.Error();
  const Ref<automation::Object> definitions = automation::Invoke(Session().company, "CustomFields").AsObject();
  // The last slot filled. It is raised before each store, so the first name lands in slot 1, the
  // array's lower bound.
  int32_t slot = 0;
  // The return in the callback ends only the current entry. With 7 slots and 9 matching
  // definitions, the last two are still visited but skipped before their AssignedTos is read.
  automation::ForEach(*definitions, [&](const Variant& entry) {
    // The names beyond the slots are not the list's to give.
    if (slot == slots) return;
    const Ref<automation::Object> definition = entry.AsObject();
    const Ref<automation::Object> assignedTos = automation::Invoke(definition, "AssignedTos").AsObject();
    const int32_t count = automation::Invoke(assignedTos, "Count").ToLong();
    for (int32_t at = 1; at <= count; ++at) {
      if (automation::Invoke(assignedTos, "Item", {Variant(at)}).ToLong() != ownerType) continue;
      names(++slot) = automation::Invoke(definition, "Name").ToString();
      // One match is enough: a definition takes a single slot even if it lists the owner type
      // twice.
      break;
    }
  });
  return names;
}

int32_t NameListCollection::QueryWithBalance(const QueryElements& elements, std::optional<fwEnumOperator> BalanceFilter,
                                    std::optional<Currency> Balance, const std::string& sMDBPath) {
  // The callback holds references to this call's arguments, so it has to run before QueryList
  // returns.
  return QueryList(
      [&](xmlBldr& builder) {
        // The caller's elements go first, which keeps the balance filter last in each of these
        // queries.
        elements(builder);
        WriteBalanceFilter(builder, BalanceFilter, Balance);
      },
      sMDBPath, QueryLoad::ReplaceOnSuccess);
}

int32_t NameListCollection::QueryStatusWithBalance(fwEnumActiveStatus status, std::optional<int32_t> MaxReturned,
                                          std::optional<fwEnumOperator> BalanceFilter,
                                          std::optional<Currency> Balance, std::optional<std::string> sMDBPath) {
  return QueryByStatus(status, MaxReturned.value_or(0), sMDBPath.value_or(""),
                       [&](xmlBldr& builder) { WriteBalanceFilter(builder, BalanceFilter, Balance); });
}

int32_t NameListCollection::GetAll(std::optional<int32_t> MaxReturned, std::optional<fwEnumOperator> BalanceFilter,
                          std::optional<Currency> Balance, std::optional<std::string> sMDBPath) {
  return QueryStatusWithBalance(fwStatusAny, MaxReturned, BalanceFilter, Balance, std::move(sMDBPath));
}

int32_t NameListCollection::GetActive(std::optional<int32_t> MaxReturned, std::optional<fwEnumOperator> BalanceFilter,
                             std::optional<Currency> Balance, std::optional<std::string> sMDBPath) {
  return QueryStatusWithBalance(fwStatusActive, MaxReturned, BalanceFilter, Balance, std::move(sMDBPath));
}

int32_t NameListCollection::GetByListIDs(const automation::BoundedArray<std::string>& sListID,
                                std::optional<std::string> sMDBPath) {
  // QueryEach drops QueryList's result, so the 0 returned here is the same whether a request was
  // sent or the array was empty.
  QueryEach("ListID", sListID, std::move(sMDBPath));
  return 0;
}

// An empty array asks for no records: nothing is sent, and the members and
// Errors stay as they were, since no query took place. Sent without a single
// value, the query would ask for the whole list.
void NameListCollection::QueryEach(std::string_view tag, const automation::BoundedArray<std::string>& values,
                                   std::optional<std::string> sMDBPath) {
  // Bounds of 1 to 0 mean empty, while 0 to 0 holds one value and is sent.
  if (values.UBound() < values.LBound()) return;
  const std::string element(tag);
  QueryList(
      [&](xmlBldr& builder) {
        // Runs over the array's own bounds, so arrays based at 0 or 1 both work. Blank and
        // repeated values are written as they stand.
        for (int32_t at = values.LBound(); at <= values.UBound(); ++at) builder.CreateElement(element, values(at));
      },
      sMDBPath.value_or(""), QueryLoad::ReplaceOnSuccess);
}

std::string NameListCollection::FullNameAfterRename(const ListRecord& record, const std::string& NewName) {
  const std::string parent = record.Parent();
  // Parent "A:B" and new name "C" give "A:B:C"; without a parent the result is "C".
  return parent.empty() ? NewName : parent + ":" + NewName;
}

// A refused rename changes nothing: the member's own key and the new one are
// checked before the name is set, so the member keeps its name, its key and
// its place.
void NameListCollection::RenameMember(const Ref<ListRecord>& record, const std::string& NewName) {
  // For a New record only the name is set; its key is neither checked nor moved here.
  if (record->ObjectState() == foObjectStateNew) {
    record->SetName(NewName);
    return;
  }
  // Taken before SetName, because Remove below needs the key under which the member is held now.
  const Variant oldKey(record->CollectionKey());
  Item(oldKey);  // a member not held under its key raises the member set's error here
  const std::string newFullName = FullNameAfterRename(*record, NewName);
  // The record itself is passed along so that its own hold on the key is no clash, as when it is
  // renamed to the name it already has.
  if (Membership().KeyHeldByOther(newFullName, *record)) Membership().RaiseKeyTaken(newFullName, newFullName);
  // Comes before Remove, so that if the setter throws, the member is still held under its old key.
  record->SetName(NewName);
  // Between this call and KeyedAdd the record is not a member, so the caller's reference has to
  // keep it alive.
  Remove(oldKey);
  KeyedAdd(record);
}

int32_t NameListCollection::GetByNameRange(const std::string& FromName, const std::string& ToName,
                                  std::optional<int32_t> MaxReturned, std::optional<fwEnumOperator> BalanceFilter,
                                  std::optional<Currency> Balance, std::optional<std::string> sMDBPath) {
  return QueryWithBalance(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        ListQueries::WriteNameRangeFilter(builder, FromName, ToName);
      },
      BalanceFilter, Balance, sMDBPath.value_or(""));
}

int32_t NameListCollection::GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                  std::optional<int32_t> MaxReturned, std::optional<fwEnumOperator> BalanceFilter,
                                  std::optional<Currency> Balance, std::optional<std::string> sMDBPath) {
  // Looked up before the query starts, so a match type that the lookup refuses raises with no
  // request begun.
  const std::string criterion = EnumToXMLTag(MatchType, foeMatchType);
  return QueryWithBalance(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        ListQueries::WriteNameFilter(builder, criterion, MatchString);
      },
      BalanceFilter, Balance, sMDBPath.value_or(""));
}

int32_t NameListCollection::GetByDateSpan(Date FromDate, Date ToDate, std::optional<int32_t> MaxReturned,
                                 std::optional<fwEnumOperator> BalanceFilter, std::optional<Currency> Balance,
                                 std::optional<std::string> sMDBPath) {
  return QueryWithBalance(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        // The caller cannot choose a status here: records made inactive within the span are asked
        // for too.
        builder.CreateElement("ActiveStatus", EnumToXMLTag(fwStatusAny, foeActiveStatus));
        ListQueries::WriteModifiedDates(builder, FromDate, ToDate);
      },
      BalanceFilter, Balance, sMDBPath.value_or(""));
}

automation::MemberLine NameListCollection::QueryAndCommitMembers() {
  using namespace automation;
  // The first four entries name this class's own queries, which take the balance arguments; naming
  // ListCollection's would offer the ones without. The array is static because the returned line
  // refers to it after the call.
  static constexpr Member members[] = {
      Method<&NameListCollection::GetByListIDs>("GetByListIDs"),
      Method<&NameListCollection::GetByNameRange>("GetByNameRange"),
      Method<&NameListCollection::GetByNameMatch>("GetByNameMatch"),
      Method<&NameListCollection::GetByDateSpan>("GetByDateSpan"),
      Method<&NameListCollection::Commit2>("Commit2"),
      Method<&ListCollection::Commit>("Commit"),
  };
  return members;
}

// ---- The lists without balances ----

NameListWithoutBalances::~NameListWithoutBalances() = default;

automation::MemberLine NameListWithoutBalances::NameListMembers() {
  using namespace automation;
  using L = ListCollection;
  // Taken from ListCollection, so late-bound callers get the queries without balance arguments.
  static constexpr Member queries[] = {
      Method<&L::Delete>("Delete"),           Method<&L::GetAll>("GetAll"),
      Method<&L::GetActive>("GetActive"),     Method<&L::GetByFullName>("GetByFullName"),
      Method<&L::GetByListID>("GetByListID"), Method<&L::GetByNameRange>("GetByNameRange"),
      Method<&L::GetByNameMatch>("GetByNameMatch"), Method<&L::GetByDateSpan>("GetByDateSpan"),
      Method<&L::Commit2>("Commit2"),         Method<&L::Commit>("Commit"),
  };
  // Joined once, on the first call, and left unchanged afterwards, since every returned line
  // points into this vector.
  static const std::vector<Member> members = [] {
    std::vector<Member> all;
    // The groups are appended in the order written here, which becomes the order of the table;
    // moving one changes the interface's member order.
    for (const MemberLine& line : {MembershipMembers(), MemberLine(AddMember()), MemberLine(queries), SaveFileMembers(),
                                   MemberLine(Method<&L::Validate>("Validate"))})
      all.insert(all.end(), line.Members().begin(), line.Members().end());
    return all;
  }();
  return MemberLine(std::span<const Member>(members));
}

}  // namespace pellamor
