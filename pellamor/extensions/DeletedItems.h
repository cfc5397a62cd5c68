// The records deleted in the company file: one query for a list type, or
// for the four kinds of name together, optionally within a span of deletion
// dates (DeletedItems), and one DeletedItem per record found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"
#include "platform/automation/Variant.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

class pmErrors;
class xmlBldr;

// The deleted records' queries' one optional argument: the list type asked
// for, the four kinds of name when it is left out or 0.
#define PELLAMOR_DELETED_QUERY(X) X(foEnumListObjectType, ObjectType)
PELLAMOR_NAMED_ARGUMENTS(DeletedQuery, PELLAMOR_DELETED_QUERY);

class PELLAMOR_API DeletedItem : public LibraryObject {
public:
  foEnumListObjectType DeletedObjectType() const noexcept { return type_; }
  std::string ListOrTxnId() const { return listOrTxnId_; }
  automation::Date TimeCreated() const noexcept { return timeCreated_; }
  automation::Date TimeDeleted() const noexcept { return timeDeleted_; }
  std::string FullNameOrRefNumber() const { return fullNameOrRefNumber_; }

  // ---- Library-internal ----

  // Reads one ListDeletedRet or TxnDeletedRet element.
  void ParseRet(const xmldom::Node& element);

  const automation::MemberTable* Members() const noexcept override;

private:
  foEnumListObjectType type_{};
  std::string listOrTxnId_;
  automation::Date timeCreated_;
  automation::Date timeDeleted_;
  std::string fullNameOrRefNumber_;
};

class PELLAMOR_API DeletedItems : public LibraryObject {
public:
  DeletedItems();

  automation::Ref<pmErrors> Errors() const;
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // The member at a position from 1; error 9 for a position not held.
  automation::Ref<DeletedItem> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(members_.size()); }
  automation::Ref<automation::Object> NewEnum() const;
  void Clear() noexcept { members_.clear(); }
  // The records of one list type (the four kinds of name for 0) deleted
  // between the two dates (a zero date leaves that side open); Count. A type
  // that is no list raises 0x80040406, a transaction type reads nothing and
  // leaves Errors empty. A status the product refuses the query with goes
  // into Errors.
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const DeletedQuery& given = {});
  int32_t GetAll(const DeletedQuery& given = {});

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~DeletedItems() override;

private:
  PELLAMOR_LOCAL xmlBldr& Builder();

  std::vector<automation::Ref<DeletedItem>> members_;
  mutable automation::Ref<pmErrors> errors_;
  automation::Ref<xmlBldr> builder_;
};

}  // namespace pellamor
