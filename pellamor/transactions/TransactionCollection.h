// The transaction-collection engine: what every collection of transactions
// (journal entries now; deposits, checks, bills and the others after them)
// does alike, on the face it shares with the list collections
// (RecordCollection) and assembled from the components they are made of
// (MemberSet, ListQueries, ValidationPass, CommitPass, SaveFiles), with a
// policy of the values in which transaction collections differ
// (docs/transaction-policy.md tables how the transaction types differ; a
// value joins TxnPolicy with the first collection that names it).
//
// Unlike a list, a transaction collection keys its members by their
// CollectionKey as the record gives it (a generated key or the TxnID), finds
// them by TxnID through the member set's index, commits in its own builder,
// names a member that fails validation in Commit(Member) by its position,
// and deletes and voids with TxnDelRq and TxnVoidRq.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pellamor/base/AddRows.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/ListQueries.h"
#include "pellamor/base/Record.h"
#include "pellamor/base/RecordCollection.h"
#include "pellamor/base/MemberSet.h"
#include "pellamor/transactions/TxnQueries.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {

class CommitPass;
class pmErrors;
class xmlBldr;
struct LibraryError;

// Which members a transaction collection stores under a key
// (docs/transaction-policy.md, "Keys").
enum class TxnKeys : uint8_t {
  // Every member under its CollectionKey: the TxnID of a record read, the
  // generated key of one Add made (journal entries).
  TxnID,
  // Members join without a key and are reached by position: only a record
  // whose CollectionKey is not empty is stored under it (checks and the
  // other banking and purchase transactions, whose records read have none).
  None,
};

// What a commit of every member does with their CollectionKeys
// (docs/transaction-policy.md, "CollectionKey at commit").
enum class CommitKeys : uint8_t {
  // The key stays as it was stored (journal entries).
  Stored,
  // Each member's CollectionKey first becomes its position ("1", "2", ...),
  // so that the commit's errors name members by position; the key the
  // member set holds it under stays (checks and their kin).
  Positions,
  // As Positions, but a member the product stored takes its TxnID as its
  // CollectionKey when its answer is read: only the members the commit did
  // not store keep their positions (statement charges).
  PositionsThenTxnID,
};

// The key a record read from the product gives, which its row gives as well,
// so that a load keys the row and makes its record only when it is first
// needed (docs/transaction-policy.md, "Keys").
enum class ReadKey : uint8_t {
  // Only the record can tell: each record of a load is made at load, keyed
  // as it says (the undeposited funds, keyed by their TxnID and TxnLineID).
  OfRecord,
  // Its TxnID: the types stored under it (TxnKeys::TxnID), and those whose
  // reader makes the TxnID read its CollectionKey.
  TxnID,
  // None: it joins by position (TxnKeys::None).
  None,
};

// One of the product's types that a collection's records are kept as, where
// the product keeps them as several (docs/transaction-policy.md, "Product
// types"): bill payments by check and by card.
struct ProductType {
  // Its queries' stem and export table ("BillPaymentCheck").
  std::string_view name;
  // Tells a record read as this type which it is (a bill payment's kind).
  void (*readAs)(Record& record);
};

// A transaction collection's policy: the record type, how a record's TxnID
// is read, how a refusal becomes an error, and how members are keyed.
struct PELLAMOR_API TxnPolicy {
  const RecordType& type;
  // The TxnID a record of the type holds, for the member set's index.
  MemberSet::IdentifierOf txnIdOf;
  Refusals refusals{};
  TxnKeys keys = TxnKeys::TxnID;
  ReadKey readKey = ReadKey::OfRecord;
  CommitKeys commitKeys = CommitKeys::Stored;
  // CommitKeys::Positions and PositionsThenTxnID: how a record takes its
  // position as its CollectionKey.
  void (*setCollectionKey)(Record& record, const std::string& key) = nullptr;
  // The stem of the list queries and the export's table name, where it is
  // not the type name (the undeposited funds ask "ReceivePaymentToDepositQueryRq").
  std::string_view queryStem = {};
  // Where the product keeps the records as several types: every list query
  // and lookup asks each, in this order, into the one collection. Empty for
  // the collection's type alone.
  std::span<const ProductType> productTypes = {};
  // With productTypes: the type a record is added and deleted as.
  std::string_view (*productTypeOf)(const Record& record) = nullptr;
};

// What a transaction collection's Add does, written as a table of its own
// beside the collection's Add: the new record is made, its arguments
// applied row by row (AddRows.h), and it joins the members at the end
// under its own key (none while its CollectionKey is empty). Nothing is
// sent before Commit. A setter that refuses its value raises, and the
// record is not added.
struct TxnAdds {
  // The arguments, in the order Add applies them.
  AddRows rows{};
  // Whether Add empties Errors before anything else; Errors is emptied once
  // the record is filled whatever this says.
  Adds::Errors errors = Adds::Errors::Cleared;
  // The fwXML version Add needs, checked first (0x800403ED below it); 0 for any.
  automation::Currency version{};
  // Once the arguments are set, gives the record a generated key
  // (NewTransactionKey) as its TxnID; null for a record whose TxnID only
  // the product gives.
  void (*setTxnId)(Record& record, const std::string& key) = nullptr;
};

// The next generated key: the type name followed by the thread's counter,
// 32-bit, from 1 ("JournalEntry1"); past 2147483647 keys it overflows (6).
PELLAMOR_API std::string NewTransactionKey(std::string_view typeName);

// A policy's reader of a member's TxnID and setter of its CollectionKey, for
// members of record class R.
template <class R> const std::string& TxnIdOf(const Record& record) {
  return static_cast<const R&>(record).TxnId();
}
template <class R> void SetCollectionKeyOf(Record& record, const std::string& key) {
  static_cast<R&>(record).SetCollectionKey(key);
}
template <class R> void SetTxnIdOf(Record& record, const std::string& key) {
  static_cast<R&>(record).SetTxnId(key);
}

// The policy of a collection of records of class R whose members have no key:
// numbered by position at a commit of all, the product's refusal entered on
// the field "Fenwold: ".
template <class R> inline constexpr TxnPolicy kPositionedPolicy{
    .type = R::kType,
    .txnIdOf = &TxnIdOf<R>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .readKey = ReadKey::None,
    .commitKeys = CommitKeys::Positions,
    .setCollectionKey = &SetCollectionKeyOf<R>,
};

// The lines of a record that a query left out. Every read of the record
// marks them missing (MarkMissing, from the record's BeforeRead) and every
// line it reads marks them read, so a record answered without line
// elements has them missing; its lines' getter calls Complete first, which
// has the company's master collection of the type read the record again,
// lines included, into a record of its own. After that read the lines count
// as read, also when the stored record has none, so a second read of the
// lines sends nothing. A record made by Add never has them missing.
class PELLAMOR_API PendingLines {
public:
  // Moves the lines (and what else the record reads with them) of the
  // record read again over to the record whose lines were missing.
  using AdoptLines = std::function<void(Record& reloaded)>;

  void MarkMissing() noexcept { missing_ = true; }
  void MarkRead() noexcept { missing_ = false; }
  bool Missing() const noexcept { return missing_; }
  // While the lines are missing, `master` reads the record into a record of
  // its own (TransactionCollection::ReadWithLines), whose lines adoptLinesOf
  // moves over: the header keeps whatever the client changed since its read,
  // and its state stays as it was. A reload that raises leaves them missing.
  // linksHeld: the record holds linked transactions that its read asked for.
  void Complete(const Record& record, CompanyCollection master, const AdoptLines& adoptLinesOf, bool linksHeld = false);

private:
  bool missing_ = false;
};

class PELLAMOR_API TransactionCollection : public RecordCollection {
public:
  // ---- Queries ----

  // A member holding the TxnID, or else the record the product gives, with
  // its lines unless IncludeLineItems is False; Nothing when the product
  // refuses (its status and message in Errors) or has none.
  automation::Ref<Record> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {});

  // ---- Commit and upkeep ----

  // Commits every member, or the one given; the number of entries in Errors.
  // Master collection only (0x800403FD). A commit that sent nothing raises
  // no status of an earlier send.
  int32_t Commit(std::optional<automation::Ref<automation::Object>> Member = std::nullopt);
  int32_t Commit2() { return Commit(); }
  // Deletes or voids a transaction in the company file by its TxnID, in a
  // builder of its own; a refusal raises 0x80040402 (delete) or 0x80040403
  // (void) with the product's message. With bRemove (the default) the first
  // member holding the TxnID leaves. Errors is left alone. 0.
  int32_t Delete(const std::string& TxnId, std::optional<bool> bRemove = std::nullopt);
  int32_t Void(const std::string& TxnId, std::optional<bool> bRemove = std::nullopt);
  // LoadFromXml keys each record, New with its lines, as TxnKeys keys a
  // record read: journal entries under their TxnID, the banking transactions
  // under none.

  // ---- Library-internal ----

  // Its policy: the record type of its members, their keys, its refusals.
  const TxnPolicy& Policy() const noexcept { return policy_; }
  // The session company's default receivables account: Add's account when
  // none is given; empty without a company.
  static std::string DefaultARAccount();
  // Add's fallbacks for an argument left out (AddParameter::OrElse): the
  // default receivables account, the clock's date and time, its date alone,
  // and True.
  static automation::Variant DefaultARAccountArgument();
  static automation::Variant NowArgument();
  static automation::Variant TodayArgument();
  static automation::Variant TrueArgument();
  // Reads the record again by its TxnID, lines included (custom fields too
  // when IncludeDataExtensions), then `linked`, what the read asks of the
  // linked transactions: its header and lines are replaced and it ends
  // Clean. The request goes in a builder of its own, and Errors and the
  // collection's builder are left alone. The response's status is not looked
  // at: a response without the record (deleted since, or refused) raises 91
  // from the type name and leaves the record as it was.
  PELLAMOR_LOCAL void ReloadMember(Record& record, const ListQueries::Elements& linked);
  // The same read into a new record of the type, record left as it was. A
  // record whose read brought linked transactions (linksHeld) asks for them
  // again, whatever this collection's own setting says, and one whose read
  // brought none asks for none, and the custom fields are asked for when
  // the record's own read asked for them: the lines read later keep what
  // the record showed.
  automation::Ref<Record> ReadWithLines(const Record& record, bool linksHeld);
  // The numbering flag, which the collections that have one name
  // (AutoGenerateInvoiceNumbers and its kin). While it holds, a commit of one
  // New member numbers it in two steps: the add through the thread's second
  // session at fwXML 2.1, then a modify through the session's own. Setting it
  // True opens that second session when needed (SwitchNumbering); a failure
  // reaches the caller with the flag False. Members that are not New, and a
  // commit of every member, are committed as without it.
  bool NumbersNewMembers() const noexcept { return numbersNewMembers_; }
  void SetNumbersNewMembers(bool value);

protected:
  explicit TransactionCollection(const TxnPolicy& policy);
  ~TransactionCollection() override;

  // Add by its table: a new record from the arguments, in slot order.
  automation::Ref<Record> AddFrom(const TxnAdds& adds, automation::ArgumentsView args);
  // Add's store: Errors emptied, the record at the end under its own key.
  void AddNew(const automation::Ref<Record>& record);
  // A record made elsewhere at the end under its own key (none when its
  // CollectionKey is empty), Errors left alone; a key taken raises and
  // nothing is stored. The new Count.
  int32_t Join(const automation::Ref<Record>& record);
  // The query road for a list of records: the members are replaced when the
  // product answers. Where the product keeps the records as several types,
  // Errors and the members are emptied at once (unless the answers go to
  // the export) and each type's query follows, its records after the
  // others'. Without withCustomFields the query asks for no custom fields,
  // whatever IncludeDataExtensions says. The result is Count.
  PELLAMOR_LOCAL int32_t QueryList(const ListQueries::Elements& elements, const std::optional<std::string>& sMDBPath,
                                   bool withCustomFields = true);
  // The entity or account queries: Errors and the members emptied, then the
  // names checked before anything is sent: an array never dimensioned enters
  // 0x800403FB (its field the query's name), more than one name with
  // WithChildren 0x80040640 (its field the type name), and that number is
  // the result. Otherwise MaxReturned (unless 0 or none), the filter (one
  // FullName per name, or FullNameWithChildren alone), then `more`; the
  // result is Count.
  // TimeTrackingEntity: the time entries' own filter of the names that worked.
  enum class NameFilter : uint8_t { Entity, Account, TimeTrackingEntity };
  PELLAMOR_LOCAL int32_t QueryByNames(std::string_view query, NameFilter filter,
                                      const automation::BoundedArray<std::string>& names, bool WithChildren,
                                      std::optional<int32_t> MaxReturned, const ListQueries::Elements& more,
                                      const std::optional<std::string>& sMDBPath);
  // GetByTxnID's road: a member holding the TxnID, else the record the
  // product gives for TxnID followed by `more`.
  PELLAMOR_LOCAL automation::Ref<Record> LookUp(const std::string& TxnId, const ListQueries::Elements& more,
                                                const std::optional<std::string>& sMDBPath);
  // GetMultiple's road: one TxnID per element, then `more`; the members are
  // replaced when the product answers, and a refusal enters its status and
  // message in Errors. A query without a TxnID would ask for every record:
  // an array never dimensioned raises 9 and an empty one sends nothing and
  // leaves the members and Errors as they were, as a list's queries by a
  // list of values do. Custom fields are asked for as QueryList says.
  PELLAMOR_LOCAL void QueryMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                    const ListQueries::Elements& more, const std::optional<std::string>& sMDBPath,
                                    bool withCustomFields = true);
  // IncludeLineItems "true", written when asked for.
  PELLAMOR_LOCAL static void WriteIncludeLineItems(xmlBldr& builder, bool IncludeLineItems);
  // The kinds of query, as the collections that can ask for the transactions
  // linked to their members differ in which of them ask.
  enum class LinkedQuery : uint8_t {
    All,     // GetAll
    Dates,   // GetByDateMacro, GetByDateSpan
    Listed,  // the lists of GetByEntity and GetByAccount, the reference numbers
    One,     // one TxnID (GetByTxnID), one entity or account
  };
  // What such a collection writes after IncludeLineItems in a query of the
  // kind. Nothing by default.
  PELLAMOR_LOCAL virtual void WriteLinkedTxns(xmlBldr& builder, LinkedQuery query) const;
  // PaidStatus by its request text, unless it is "all" (or left out). The
  // text is looked up here, before anything is written: a code outside the
  // table raises 0x800403EF and the query sends nothing.
  PELLAMOR_LOCAL static ListQueries::Elements PaidStatusFilter(std::optional<fwEnumPaidStatus> PaidStatus);
  // The filters the transaction queries share, each one element.
  PELLAMOR_LOCAL static void WriteDateMacro(xmlBldr& builder, fwEnumDateMacro DateMacro);
  // TxnDateRangeFilter, or ModifiedDateRangeFilter with UseModifiedDate.
  PELLAMOR_LOCAL static void WriteDateSpan(xmlBldr& builder, automation::Date FromDate, automation::Date ToDate,
                                           bool UseModifiedDate);
  PELLAMOR_LOCAL static void WriteRefNumberRange(xmlBldr& builder, const std::string& FromRefNumber,
                                                 const std::string& ToRefNumber);
  // The match type is looked up when the filter is made, so that a bad one
  // sends nothing.
  PELLAMOR_LOCAL static ListQueries::Elements RefNumberMatchFilter(const std::string& MatchString,
                                                                   fwEnumMatchType MatchType);
  // <EntityFilter> or <AccountFilter> of one name: FullName, or
  // FullNameWithChildren with WithChildren; an empty name too.
  PELLAMOR_LOCAL static void WriteOneNameFilter(xmlBldr& builder, NameFilter filter, const std::string& name,
                                                bool WithChildren);
  // The date filter, then an entity's of one name (WriteOneNameFilter) when
  // one is named: the date queries of the orders and the invoices.
  PELLAMOR_LOCAL static ListQueries::Elements DatedForEntity(const ListQueries::Elements& dates,
                                                             const std::optional<std::string>& Entity,
                                                             std::optional<bool> WithChildren);
  // The element of a name filter ("EntityFilter").
  static std::string_view FilterTag(NameFilter filter);

private:
  // The road of the collection's own type, or of one of its product types,
  // asking for custom fields or not.
  PELLAMOR_LOCAL ListQueries QueryRoad(xmlBldr& builder, const ProductType* as, bool customFields);
  // A list query of each product type, or of the type alone with load.
  PELLAMOR_LOCAL int32_t QueryEachType(const ListQueries::Elements& elements, const std::string& sMDBPath,
                                       ListQueries::Load load, bool withCustomFields = true);
  // The type the product keeps the transaction as, for its deletion: the
  // collection's, or the product type of the record GetByTxnID finds
  // (0x80040407 when it finds none).
  std::string DeletedTypeOf(const std::string& TxnId);
  // Reads record's TxnID again, lines included (custom fields too when
  // customFields), then `linked`, into `into`.
  PELLAMOR_LOCAL void ReadWithLinesInto(const Record& record, Record& into, const ListQueries::Elements& linked,
                                        bool customFields);
  int32_t SendDeletion(std::string_view request, std::string_view typeTag, const LibraryError& refused,
                       const std::string& TxnId, std::optional<bool> bRemove);
  MemberSet::RowLoading SavedRowLoading() override;
  bool TakesTwoSteps(const automation::Ref<automation::Object>& member) const;
  PELLAMOR_LOCAL bool SendNumbered(const automation::Ref<automation::Object>& member, xmlBldr& builder,
                                   CommitPass& pass);

  const TxnPolicy& policy_;
  CommitStyle commitStyle_{CommitStyle::Builder::Own, CommitStyle::FailedMember::ByPosition,
                           CommitStyle::StoredMember::StaysInPlace};
  Writes writes_{};
  Queries queries_{};
  bool numbersNewMembers_ = false;
};

}  // namespace pellamor
