// The generic readers: chosen fields of every record of one list
// (ListEntries) or of the invoices (TxnEntries), read in one query into a
// two-dimensional array of texts, one column per field and one row per
// record, without making record objects.
//
// The responses are read by scanning their text, which the product writes
// compactly (<Tag>value</Tag>, no blanks between the tags); from fwXML 4.0
// on the query asks only for the elements of the chosen fields.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"
#include "platform/automation/Variant.h"
#include "platform/xml/Dom.h"

namespace pellamor {

class pmErrors;
class pmListObject;

// The readers' queries' one optional argument: at most MaxReturned records
// when it is above 0.
#define PELLAMOR_LIMIT_QUERY(X) X(int32_t, MaxReturned)
PELLAMOR_NAMED_ARGUMENTS(LimitQuery, PELLAMOR_LIMIT_QUERY);

// What both readers share: their fields, the texts read and the status of
// the last query.
class PELLAMOR_API EntryReader : public LibraryObject {
public:
  automation::BoundedArray<foFields> Fields() const { return fields_; }
  void SetFields(const automation::BoundedArray<foFields>& value) { fields_ = value; }
  int32_t Count() const noexcept { return count_; }
  automation::BoundedArray<std::string> FieldValueStrings() const { return values_; }
  // The product's refusal of the last query (a status other than 0 or 1),
  // so that a refused query can be told from an empty list.
  automation::Ref<pmErrors> Errors() const;

protected:
  explicit EntryReader(foFields defaultField);
  ~EntryReader() override;

  // The columns: positions 1 to the upper bound of Fields.
  int32_t Columns() const;
  // Records the refusal that the response element's status says, if any.
  void ReadStatus(std::string_view response, std::string_view responseTag);
  // Runs `read` over a response; one that it cannot read gives no records
  // and says so in Errors, as an unreadable response does.
  void ReadResponse(const std::function<void()>& read);
  // Sizes the texts for the records found, all cells empty.
  void Dimension(int32_t records);

  automation::BoundedArray<foFields> fields_;
  int32_t count_ = 0;
  automation::BoundedArray<std::string> values_;
  mutable automation::Ref<pmErrors> errors_;
};

class PELLAMOR_API ListEntries : public EntryReader {
public:
  ListEntries();

  bool IncludeCustomFields() const noexcept { return includeCustomFields_; }
  void SetIncludeCustomFields(bool value) noexcept { includeCustomFields_ = value; }
  foEnumListType ListType() const noexcept { return listType_; }
  void SetListType(foEnumListType value) noexcept { listType_ = value; }
  // The next record of the last GetFirst, made by its list's own record
  // class; Nothing after the last.
  automation::Ref<pmListObject> GetNext();
  // Queries every record of the list, active or not; the first of them. A
  // response that cannot be read gives none, and Errors says why.
  automation::Ref<pmListObject> GetFirst(const LimitQuery& given = {});
  // Queries the list and fills Count and FieldValueStrings; always 0.
  int32_t GetByActiveStatus(fwEnumActiveStatus ActiveStatus, const LimitQuery& given = {});

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~ListEntries() override;

private:
  class Scan;

  std::string Stem() const;
  PELLAMOR_LOCAL std::string Request(fwEnumActiveStatus status, int32_t maxReturned);
  void LoadCustomFieldNames();

  bool includeCustomFields_ = false;
  foEnumListType listType_{};
  // The public custom fields of the list, by slot.
  std::string customFieldNames_[7];
  xmldom::Document records_;
  int32_t position_ = 0;
};

class PELLAMOR_API TxnEntries : public EntryReader {
public:
  TxnEntries();

  fwEnumTxnType TxnType() const noexcept { return txnType_; }
  // Only invoices (13); any other type raises 0x80040B5E and keeps the type.
  void SetTxnType(fwEnumTxnType value);
  // Queries the transactions of TxnType and fills Count and
  // FieldValueStrings; always 0.
  int32_t GetAll(const LimitQuery& given = {});

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~TxnEntries() override;

private:
  fwEnumTxnType txnType_{};
};

}  // namespace pellamor
