// The ways in which list collections differ, each a closed set of named
// values with its meaning beside it. A collection's ListPolicy holds one
// value of each, and ListCollection decides by those values alone. Values
// that a family of lists shares (the plain lists' refusals, say) are named
// constants in that family's header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "pellamor/base/AddRows.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

class Record;
struct LibraryError;
enum class RowKeyRule : uint8_t;  // ResponseRows.h
namespace automation {
class Variant;
}

// A status of the product that a refused member enters as an error of the
// list's own, on a field of its own, instead of the product's message.
struct PELLAMOR_API StatusError {
  int32_t status;
  const LibraryError* error;
  std::string_view field;
};


// The record type a list holds, named once: the source of the collection's
// errors, its object and list type, and how its records are made. Each
// record class declares its own row as `kType`; its constructor, its
// table's shape and its collection's policy all take that one row. A list
// of several kinds (terms, items, entities) has a row of its own besides,
// whose kinds name their records' rows.
struct PELLAMOR_API RecordType {
  std::string_view name{};  // "Customer"
  foEnumListObjectType objectType{};
  foEnumListType listType{};  // none for the lists without a type of their own
  // A new record of the list, as Add and the readers make it.
  automation::Ref<Record> (*make)() = nullptr;
  // A list of several kinds (terms, items, entities): the record that reads
  // a Ret element, chosen by the element's name (a DOM element's or a row's
  // alike); it raises for a name of no kind. Null for a list of one kind,
  // whose readers use make.
  automation::Ref<Record> (*makeFor)(std::string_view retElement) = nullptr;
  // The object types of the kinds; empty for objectType alone.
  std::span<const foEnumListObjectType> kinds{};

  // True for the element that a record of the type travels as in a
  // response: its name and "Ret", exactly.
  constexpr bool IsRetElement(std::string_view element) const {
    return element.size() == name.size() + 3 && element.starts_with(name) && element.ends_with("Ret");
  }
};

// A new record of class R, as a RecordType's make.
template <class R> automation::Ref<Record> NewRecord() { return automation::New<R>(); }

// What a commit may send.
struct PELLAMOR_API Writes {
  enum class Mode : uint8_t {
    // Every valid New member is added and every valid Dirty one modified.
    AddAndModify,
    // The library only adds to the list: a Dirty member stops the commit
    // with modifyRefused (the record name as its context) before anything
    // is sent (the plain lists, the accounts, the wage items).
    AddOnly,
    // The library never writes the list: a New member stops the commit with
    // addRefused, a Dirty one with modifyRefused (the entities).
    Neither,
    // The library only reads the list: pmList.Commit does nothing and gives
    // 0, pmList.Validate does nothing and gives False; the list's own Commit
    // still refuses a Dirty member where modifyRefused names an error (the
    // tax codes, templates and non-wage payroll items).
    ReadOnly,
  };
  Mode mode = Mode::AddAndModify;
  const LibraryError* modifyRefused = nullptr;
  const LibraryError* addRefused = nullptr;

  // The error that stops a commit at a member of this request, or null.
  constexpr const LibraryError* RefusedAdd() const { return mode == Mode::Neither ? addRefused : nullptr; }
  constexpr const LibraryError* RefusedModify() const {
    return mode == Mode::AddAndModify ? nullptr : modifyRefused;
  }
};

// How a commit is carried out, where lists differ.
struct PELLAMOR_API CommitStyle {
  enum class Builder : uint8_t {
    Fresh,  // a builder apart from the collection's, kept between commits
    Own,    // the collection's own, whose status the commit then leaves behind
  };
  enum class FailedMember : uint8_t {
    ByKey,       // a member that fails validation is named by its key
    ByPosition,  // Commit(Member) names it by its position among the members
                 // ("0" for an object that is none); the all-members commit
                 // and Validate name failures by key always
  };
  // Where a New member stands once the product stored it.
  enum class StoredMember : uint8_t {
    MovesToOwnKey,  // one held under another key than its own (a pending
                    // key) moves to the end under its own, the full name
    StaysInPlace,   // it keeps its position and the key it was stored under,
                    // whatever its CollectionKey says now (the transactions)
  };
  Builder builder = Builder::Fresh;
  FailedMember failedMember = FailedMember::ByKey;
  StoredMember storedMember = StoredMember::MovesToOwnKey;
};

// How a list's members are keyed, and what a key already taken does.
struct PELLAMOR_API Keys {
  enum class Mode : uint8_t {
    // Under the record's own CollectionKey: a New customer's or vendor's
    // pending key, the full name otherwise.
    CollectionKey,
    // Under the full name whatever the state (the entities).
    FullName,
    // A record read from a response or a save file takes its key from its
    // position there, which place gives it (the to-dos' "2~"); a record
    // whose key is empty joins without one, reached by position alone.
    Position,
  };
  enum class Taken : uint8_t {
    // A record whose key a member holds raises takenError with the record's
    // full name as its detail, or without one the member set's duplicate-key
    // error, which names the key.
    Refused,
    // A record loaded or taken whose key a member holds letter for letter is
    // dropped, the first one kept; one that differs in letter case is
    // refused (the accounts).
    KeepsFirstSameLetters,
    // A record loaded or taken whose key a member holds, in any letter case,
    // is dropped, the first one kept, so that the records after it still
    // load (the templates).
    KeepsFirst,
  };
  Mode mode = Mode::CollectionKey;
  Taken taken = Taken::Refused;
  const LibraryError* takenError = nullptr;
  // Position only: gives a loaded record the key of its position.
  void (*place)(Record& record, int32_t position) = nullptr;
  // A list whose records also answer to a number of their own (the
  // accounts): the record's number. Item and ItemExists then take a bare
  // number and the form "number · name" besides a key.
  std::string_view (*number)(const Record& record) = nullptr;

  // The rule by which a row read from a response gives the key its record
  // would have, so that the row is keyed before (and without) its record:
  // the full name for CollectionKey (a record read is Clean) and FullName;
  // none for Position, whose key only placing a made record gives.
  std::optional<RowKeyRule> RowKey() const;
};

// How the list queries are written, and what they do with the members.
struct PELLAMOR_API Queries {
  enum class Dialect : uint8_t {
    Paged,               // GetAll and GetActive write MaxReturned; no query carries a requestID
    PagedWithRequestID,  // as Paged, and GetAll and GetActive carry requestID "1"
    Whole,               // GetAll, GetActive and the lookups carry requestID "1", and no MaxReturned
    WholePlainLookup,    // as Whole, but GetByFullName and GetByListID carry no requestID
  };
  enum class DateSpan : uint8_t {
    ModifiedDates,  // GetByDateSpan writes MaxReturned and the two dates
    EveryStatus,    // and ActiveStatus "All" before the dates
  };
  enum class StatusRefused : uint8_t {
    Empties,       // GetAll and GetActive empty the members before they ask
    KeepsMembers,  // they leave them as they were when the product refuses, as the other queries do
  };
  Dialect dialect = Dialect::Paged;
  DateSpan dateSpan = DateSpan::ModifiedDates;
  StatusRefused statusRefused = StatusRefused::Empties;

  constexpr bool StatusQueryHasRequestID() const { return dialect != Dialect::Paged; }
  constexpr bool StatusQueryLimited() const { return dialect == Dialect::Paged || dialect == Dialect::PagedWithRequestID; }
  constexpr bool LookupHasRequestID() const { return dialect == Dialect::Whole; }
};

// Whether the list's custom fields take part.
enum class CustomFields : uint8_t {
  SavedAndQueried,    // a commit saves them (from fwXML 2.0 on); every query asks for them when IncludeDataExtensions is set
  NotOnDateSpan,      // as SavedAndQueried, but GetByDateSpan never asks (the other names)
  NotOnListIDLookup,  // as SavedAndQueried, but GetByListID never asks (the accounts)
  None,               // never saved, never asked for (the entities)
};

// How a refused member's error reads, and when a refused query still counts.
struct PELLAMOR_API Refusals {
  // The Field of a member's entry for a status that the product refused.
  std::string_view field{};
  // A text of the product's status message that is cut off with everything
  // before it ("Fenwold error message: "); empty for none.
  std::string_view cutAfter{};
  // Statuses whose refusal the member's Errors names in the list's words.
  std::span<const StatusError> named{};
  // A list query answered with this error's number that still holds records
  // (a user who may read only some of the lists) loads them and then enters
  // this error, with its own text, in Errors.
  const LibraryError* partial = nullptr;
};

// What Add does besides applying its arguments.
struct PELLAMOR_API Adds {
  enum class Errors : uint8_t { Kept, Cleared };  // whether Add empties Errors first
  enum class Parts : uint8_t {
    AsMade,  // the new record's parts keep the state they are made with
    New,     // every part is New with the record, so that a commit adds it (the customers' addresses)
  };
  enum class On : uint8_t {
    Master,       // only the master collection adds (0x800403FD elsewhere)
    AnyInstance,  // any collection of the list adds; Commit still wants the master
  };
  // Add's arguments, in the order it applies them; a missing one sets
  // nothing (the new record keeps its own value) unless its row says
  // otherwise (AddRows.h).
  AddRows parameters{};
  Errors errors = Errors::Kept;
  On on = On::Master;
  Parts parts = Parts::AsMade;
};

// Whether a list's records nest, and when a child joins its parent's
// Children among the members.
enum class Hierarchy : uint8_t {
  Flat,          // no record has a parent among the members
  LinkedOnLoad,  // every load (a response, a save file) links the whole list (the items, the names read together)
  ParentLinked,  // as LinkedOnLoad, and a record that Add makes joins its parent's Children at once
                 // (the classes and types, the accounts, the customers and their jobs)
};

// What a record read from a save file becomes.
enum class SavedRecords : uint8_t {
  LoadAsNew,   // New, so that a commit adds it
  LoadAsRead,  // as the file holds it (Clean), like a record read from a response
};

// How Delete finds the member it removes.
enum class Deletes : uint8_t {
  AfterLookup,    // looks the record up first (reading it when no member holds it) and removes that member
  WithoutLookup,  // sends at once and leaves a loaded record among the members whatever bRemove says
};

}  // namespace pellamor
