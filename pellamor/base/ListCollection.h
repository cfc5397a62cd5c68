// The list-collection engine: the algorithms that every list collection of
// the library shares, written once, and a policy per collection that says
// where it differs.
//
// The list collection is assembled from the engine's components, each in
// its own header with its own test, which a transaction collection is
// assembled from as well:
//   MemberSet       records in insertion order, positions from 1, each under
//                   the key Keys gives it (CollectionKey: the pending key of a
//                   New customer or vendor, the full name otherwise),
//                   compared without regard to case; the ListID index.
//   ListQueries     the road of every query (write <XQueryRq>, send it in the
//                   collection's own builder, enter a refusal, export or
//                   load the response); GetAll, GetActive, the lookups and
//                   the shared filters stand on it.
//   ValidationPass  each member validated before a commit and for Validate.
//   CommitPass      one add per valid New member and one modify per valid
//                   Dirty one in one request, the answers matched by
//                   requestID, the failures entered and raised.
//   SaveFiles       SaveToXml with its window, LoadFromXml.
// RecordCollection, the face it shares with the transaction collections,
// holds the members, Errors, the builder, the settings and the save files;
// ListCollection adds the commits' spare builder and what only a list does: Add from its parameter rows,
// AddExisting, Delete (ListDelRq), the choice of a commit's builder, the
// custom fields saved after a commit from fwXML 2.0 on, and pmList.
//
// What a policy says (ListPolicy): the record type, and one value for each
// way in which lists differ (what a commit may write, how it is carried
// out, keys, the query dialect, custom fields, refusals, Add, save files,
// Delete, hierarchy); ListPolicy.h gives each value its meaning.
// Behaviour of one list that is not data is handed to the engine as
// functions (ListCallbacks): the entity list notes the kind of each Ret
// element it reads, Customers raises CustomersChanged once a commit stored some, the
// terms and items change their queries' words with the kind asked for.
//
// A collection class is a record table plus a few policy values: it derives
// from ListOf<R> (its typed Item, and an Add of its arguments' types),
// passes its policy, and adds the members of its own interface in its
// member table, its own queries on the query road.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "pellamor/base/CommitPass.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/ListQueries.h"
#include "pellamor/base/Record.h"
#include "pellamor/base/RecordCollection.h"
#include "pellamor/base/MemberSet.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor::automation {
struct Member;
struct MemberLine;
using Arguments = std::vector<Variant>;
}  // namespace pellamor::automation
namespace pellamor::xmldom {
class Document;
class Node;
}

namespace pellamor {

struct LibraryError;

// A collection's policy: one value for each way lists differ (ListPolicy.h),
// named where the list differs from the default.
struct PELLAMOR_API ListPolicy {
  const RecordType& type;
  Writes writes{};
  CommitStyle commit{};
  Keys keys{};
  Queries queries{};
  CustomFields customFields = CustomFields::SavedAndQueried;
  Refusals refusals{};
  Adds adds{};
  SavedRecords savedRecords = SavedRecords::LoadAsNew;
  Deletes deletes = Deletes::AfterLookup;
  Hierarchy hierarchy = Hierarchy::Flat;
};

// What one list does that its policy's values cannot say, handed to the
// engine when the collection is made; each may be left empty.
struct ListCallbacks {
  // After a record was read from a Ret element.
  std::function<void(const Record& record)> read{};
  // After the members were loaded from a response or a save file, and
  // linked to their parents where the list nests.
  std::function<void()> loaded{};
  // After a commit stored some members, with them in the order of the
  // responses (Customers raises CustomersChanged).
  std::function<void(const std::vector<automation::Ref<Record>>& stored)> stored{};
  // Whether `stored` has anyone to tell now (Customers: a sink connected to
  // CustomersChanged); a commit gathers the stored members only then. Always
  // when empty.
  std::function<bool()> storedWanted{};
  // The query request's stem ("Customer") and the name the database export
  // is given, for the query being written; the record type's own when
  // empty (the terms and items answer by the kind asked for).
  std::function<std::string()> queryStem{};
  std::function<std::string()> exportName{};
  // After a Ret element was read, given its name: when a record read it, or,
  // for a row whose record waits until it is first needed, when the load
  // checked the row (that record, made later, reads nothing anew). The entity
  // list notes the kind of the last element read.
  std::function<void(std::string_view retElement)> retRead{};
};

class PELLAMOR_API ListCollection : public RecordCollection, public pmList {
public:
  // Writes the elements of a query inside its <XQueryRq>.
  using QueryElements = ListQueries::Elements;

  // The membership is the collection's own (RecordCollection), not pmList's
  // forwarders of it.
  using RecordCollection::Clear;
  using RecordCollection::Count;
  using RecordCollection::Errors;
  using RecordCollection::Item;
  using RecordCollection::ItemExists;
  using RecordCollection::NewEnum;
  using RecordCollection::Remove;
  using RecordCollection::Validate;

  // ---- Queries ----

  // Replaces the members by the records of one status ("ActiveOnly",
  // "InactiveOnly", "All"), at most MaxReturned of them when it is above 0;
  // moreElements follow ActiveStatus. The result is Count.
  PELLAMOR_LOCAL int32_t QueryByStatus(fwEnumActiveStatus status, int32_t MaxReturned, const std::string& sMDBPath,
                                       const QueryElements& moreElements = {});
  automation::Ref<pmListObject> GetByFullName(const std::string& sFullName, const ExportQuery& given = {});
  automation::Ref<pmListObject> GetByListID(const std::string& sListID, const ExportQuery& given = {});
  // The list queries of a list without balances. GetAll and GetActive
  // replace the members whatever the answer; the others only when the
  // product answers. The result is Count.
  int32_t GetAll(const ListQuery& given = {});
  int32_t GetActive(const ListQuery& given = {});
  int32_t GetByNameRange(const std::string& FromName, const std::string& ToName, const ListQuery& given = {});
  int32_t GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType, const ListQuery& given = {});
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const ListQuery& given = {});
  // One request for every identifier; members replaced on success; always 0.
  int32_t GetByListIDs(const automation::BoundedArray<std::string>& sListID, const ExportQuery& given = {});

  // ---- Commit and upkeep ----

  // Commits every member, or the one given (a record of another list raises
  // 13); the number of entries in Errors.
  int32_t Commit(std::optional<automation::Ref<automation::Object>> Member = std::nullopt);
  int32_t Commit2() { return Commit(); }
  // Deletes a record in the company file by its ListID; a refusal raises
  // 0x80040402 with the product's message. With bRemove the record found
  // leaves the members too. The request names the list by its message stem,
  // as the product knows it ("TaxCode", never the type's description "Tax
  // Code").
  int32_t Delete(const std::string& ListID, std::optional<bool> bRemove = std::nullopt);

  // ---- Library-internal ----

  // Add: a new record from the arguments of the policy's parameters, at the
  // end under its own key; master collection only, unless the policy lets
  // any instance add. Nothing is sent before Commit.
  automation::Ref<Record> AddFromArguments(automation::ArgumentsView args);
  // The late-bound Add, with its arguments in slot order.
  static automation::Member AddMember();
  // A new record of the collection's kind read from one Ret element, outside
  // the collection (the generic readers make their records so).
  automation::Ref<Record> RecordFrom(const xmldom::Node& ret) { return ReadMember(ret); }
  // Adds the record at the end under its own CollectionKey; the new Count.
  int32_t KeyedAdd(const automation::Ref<Record>& record);
  // The position of that very object (not of an equal key); 0 when it is no member.
  int32_t IndexOfMember(const automation::Object& record) const;
  // The commit's passes, with requestIDs = positions: every valid member, or
  // one member; bAsQueryRs writes the saved Ret form instead (save files).
  PELLAMOR_LOCAL int32_t AddAllRequests(xmlBldr& builder, bool bAsQueryRs);
  PELLAMOR_LOCAL bool AddMemberRequest(const automation::Ref<Record>& record, xmlBldr& builder, bool bAsQueryRs,
                                       int32_t requestID);

  const automation::MemberTable* Members() const noexcept override = 0;

protected:
  explicit ListCollection(const ListPolicy& policy, ListCallbacks callbacks = {});
  ~ListCollection() override;

  const ListPolicy& Policy() const noexcept { return policy_; }

  // Add of a list with several kinds of records: record, New, takes the
  // arguments of parameters and joins the members at the end.
  automation::Ref<Record> AddRecord(automation::ArgumentsView args, automation::Ref<Record> record,
                                    AddRows parameters);
  // Delete, with the ListDelType of the object type given.
  int32_t DeleteAs(foEnumListObjectType type, const std::string& ListID, std::optional<bool> bRemove);
  // Renames a member and, unless it is New, moves it to its new key; a key
  // that another member holds raises as a keyed add does, before anything changes.
  void RenameMember(const automation::Ref<Record>& record, const std::string& NewName);
  // The record's full name once it is renamed.
  static std::string FullNameAfterRename(const Record& record, const std::string& NewName);
  // AddExisting: the keyed add, refused on the master collection (0x80040401).
  // Nothing raises 91 and a record of another list 13.
  int32_t AddExisting(const automation::Ref<pmListObject>& oNew);
  // The caller's object as a record of this list's type: Nothing raises 91,
  // anything else 13.
  automation::Ref<Record> RecordOfThisList(const automation::Ref<automation::Object>& object) const;
  // The members, for what a collection checks about keys (MemberSet.h).
  const MemberSet& Membership() const noexcept { return members_; }

  using QueryLoad = ListQueries::Load;

  // The query road on this collection as it stands now (its query stem
  // and export name may change with the query being written).
  ListQueries QueryRoad();

  // The query request of the collection's record type around elements, with
  // the custom-field tag unless told otherwise; the response, whatever its
  // status.
  PELLAMOR_LOCAL xmldom::Document SendQuery(const QueryElements& elements, bool withRequestID,
                                            bool withCustomFields = true);
  // MaxReturned, then the filter; the members are replaced on success.
  PELLAMOR_LOCAL int32_t FilteredQuery(const QueryElements& filter, std::optional<int32_t> MaxReturned,
                                       const std::optional<std::string>& sMDBPath, bool withCustomFields = true);
  // The query road for a list of records; the result is Count.
  PELLAMOR_LOCAL int32_t QueryList(const QueryElements& elements, const std::string& sMDBPath, QueryLoad load,
                                   bool withRequestID = false, bool withCustomFields = true);
  // The query road for one record, added to the members; Nothing when the
  // request failed, the response went to the export, or it held no record.
  PELLAMOR_LOCAL automation::Ref<Record> QueryOne(const QueryElements& elements, const std::string& sMDBPath,
                                                  bool withRequestID, bool withCustomFields = true);

  foEnumListType pmList_ListType() const override;
  automation::Ref<automation::Object> pmList_NewEnum() const override;
  automation::Ref<pmListObject> pmList_Item(const automation::Variant& vKey) const override;
  automation::Ref<pmErrors> pmList_Errors() const override;
  bool pmList_ItemExists(const automation::Variant& vntIndexKey) const override;
  int32_t pmList_Count() const override;
  void pmList_Remove(const automation::Variant& vntIndexKey) override;
  void pmList_Clear() override;
  int32_t pmList_Commit() override;
  bool pmList_Validate() override;
  int32_t pmList_GetActive(int32_t MaxReturned, const std::string& sMDBPath) override;
  int32_t pmList_GetAll(int32_t MaxReturned, const std::string& sMDBPath) override;
  automation::Ref<pmListObject> pmList_GetByFullName(const std::string& sFullName) override;
  automation::Ref<pmListObject> pmList_GetByListID(const std::string& sListID) override;
  PELLAMOR_LOCAL bool pmList_AddRequests(const automation::Ref<xmlBldr>& oXmlBldr, bool bAsQueryRs) override;
  PELLAMOR_LOCAL bool pmList_AddRequest(const automation::Ref<pmListObject>& o,
                                        const automation::Ref<xmlBldr>& oXmlBldr, bool bAsQueryRs,
                                        int32_t iRequestID) override;
  int32_t pmList_AddObject(const automation::Ref<pmListObject>& o) override;

private:
  struct BuilderLoan;

  // A new member read from one Ret element of a response or a save file:
  // the record that the policy makes for the element, which reads it.
  automation::Ref<Record> ReadMember(const xmldom::Node& ret);
  automation::Ref<Record> ReadMember(const RowRef& ret);
  // A member loaded from a row, made when first needed.
  PELLAMOR_LOCAL automation::Ref<Record> ReadMember(const MemberSet::LoadedRow& row);
  MemberSet::RowLoading RowMembers();
  // The record a Ret element of that name is read into.
  automation::Ref<Record> NewMemberFor(std::string_view retElement) const;
  // After a member was read: the list's read callback.
  automation::Ref<Record> MemberRead(automation::Ref<Record> record);
  // After a Ret element of that name was read: the list's callback for it.
  void RetRead(std::string_view retElement) const;
  // After Add put a new record among the members.
  void MemberAdded(Record& record);
  // A nested list links each parent as it is made from its row.
  void MembersLoaded() override;
  MemberSet::RowLoading SavedRowLoading() override { return RowMembers(); }
  std::string QueryStem() const;
  std::string ExportName() const;
  // Whether the record is of a kind this list holds.
  bool HoldsKindOf(const Record& record) const;
  // The commit's work on the members, by the policy's rules.
  CommitPass CommitPassOfList();
  // The stored callback while it has anyone to tell, else none.
  CommitPass::StoredMembers StoredMembersWanted() const;

  const ListPolicy& policy_;
  const ListCallbacks callbacks_;
  automation::Ref<xmlBldr> spareBuilder_;  // the commits' own, between commits
};

// A typed Add's optional argument as the late-bound Add receives it.
template <class T> automation::Variant ArgumentOf(const std::optional<T>& value) {
  return value ? automation::Variant(*value) : automation::Variant::Missing();
}

// A collection class whose members are records R, as C++ callers want it:
// its Item typed, and, where Add takes the struct of arguments AddArguments
// (PELLAMOR_NAMED_ARGUMENTS), an Add of that struct whose arguments left out
// are Missing, as late-bound callers leave them (the record keeps its own
// value). Base is the engine, or the read-only lists' class on it.
template <class R, class AddArguments = void, class Base = ListCollection> class ListOf;

template <class R, class Base> class ListOf<R, void, Base> : public Base {
public:
  automation::Ref<R> Item(const automation::Variant& vntIndexKey) const {
    return ListCollection::Item(vntIndexKey).template As<R>();
  }

protected:
  using Base::Base;
};

template <class R, class Arguments, class Base> class ListOf : public ListOf<R, void, Base> {
public:
  using AddArguments = Arguments;
  // A New record at the end under its own key; master collection only,
  // unless the policy lets any instance add. Nothing is sent before Commit.
  automation::Ref<R> Add(const Arguments& given = {}) {
    return this->AddFromArguments(given.Arguments()).template As<R>();
  }

protected:
  using ListOf<R, void, Base>::ListOf;
};

}  // namespace pellamor
