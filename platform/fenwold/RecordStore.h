// The list records of a company file. A record is kept as its Ret element;
// the columns beside it (type, ListID, names, parent, sublevel, active flag,
// edit sequence, times, balance) are read from that element when it is
// saved, so the element is the one truth and the columns only find it. What
// the books answer (balances, stock on hand) is not kept in it (Ledger.h).
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/fenwold/RecordTypes.h"
#include "platform/fenwold/SqliteNames.h"

namespace pellamor::fenwold {

struct PELLAMOR_API StoredRecord {
  std::string type;
  std::string listId;
  std::string name;
  std::string fullName;
  std::string parentId;
  int sublevel = 0;
  std::string editSequence;
  std::string timeCreated;
  std::string ret;  // the Ret element
};

// The record's Ret element as a document of its own; a record the product
// cannot read fails the message (RecordDamaged).
PELLAMOR_API pugi::xml_document ParseStored(const StoredRecord& record);

enum class ActiveStatus { ActiveOnly, InactiveOnly, All };
enum class NameMatch { StartsWith, Contains, EndsWith };

// Which records a query asks for. Records come in list order: by full name,
// letter case ignored, each parent before the records below it.
struct PELLAMOR_API Selection {
  std::vector<std::string_view> types;
  std::vector<std::string> listIds;    // when given, only these (any active status)
  std::vector<std::string> fullNames;  // likewise
  ActiveStatus active = ActiveStatus::ActiveOnly;
  std::string fromModified;  // "yyyy-mm-ddThh:mm:ss", inclusive; empty: no bound
  std::string toModified;
  std::optional<std::pair<NameMatch, std::string>> nameMatch;
  std::optional<std::pair<std::string, std::string>> nameRange;  // from, to; empty: open
  std::string category;
  int64_t maxReturned = 0;  // 0: no limit
};

struct PELLAMOR_API DeletedRecord {
  std::string type;
  std::string listId;
  std::string fullName;
  std::string timeCreated;
  std::string timeDeleted;
};

class PELLAMOR_API RecordStore {
public:
  explicit RecordStore(Database& db) : db_(db) {}

  std::optional<StoredRecord> ById(std::string_view listId);
  // The record of a reference target with that full name (letter case ignored).
  std::optional<StoredRecord> ByFullName(const ReferenceTarget& target, std::string_view fullName);
  // The record of the target that a reference names: by its ListID when one
  // is given, else by its full name.
  std::optional<StoredRecord> ByReference(const ReferenceTarget& target, std::string_view listId,
                                          std::string_view fullName);
  // Whether another record of the group already has that full name.
  bool NameTaken(std::string_view group, std::string_view fullName, std::string_view exceptListId);
  std::vector<std::string> Children(std::string_view listId);
  // Whether a record or an open bill or credit names listId.
  bool IsReferenced(std::string_view listId);
  // The records that name listId in a reference.
  std::vector<StoredRecord> RecordsReferencing(std::string_view listId);

  // Adds or replaces the record whose Ret element is ret.
  void Save(const RecordType& type, const pugi::xml_node& ret);
  void Remove(std::string_view listId);
  // Notes that the record or transaction from names each record of to.
  void AddReferences(std::string_view from, const std::vector<std::string>& to);

  // Calls visit for every selected record, in list order, until it returns false.
  void Select(const Selection& selection, const std::function<bool(const StoredRecord&)>& visit);

  void LogDeletion(const DeletedRecord& record);
  std::vector<DeletedRecord> Deletions(const std::vector<std::string>& types,
                                       std::string_view from, std::string_view to);

private:
  Database& db_;
};

// Whether an element names another record (ParentRef, TermsRef, ...).
inline bool IsReferenceTag(std::string_view tag) { return tag.size() > 3 && tag.ends_with("Ref"); }

// The key that orders and finds full names: folded for letter case, with the
// separator ':' sorting before every other character so that a parent comes
// right before the records below it.
PELLAMOR_API std::string NameKey(std::string_view fullName);

}  // namespace pellamor::fenwold
