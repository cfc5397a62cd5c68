// The tax codes and the form templates of the company file: lists that the
// library reads whole and deletes from, and nothing else.
//
// Each collection reads all its records with one unfiltered query (no limit,
// no active status) and deletes a record by its ListID without looking it up
// first, so a deleted record stays loaded until the next GetAll, Remove or
// Clear. There is no add, commit, filtered query or save file. The company
// keeps one Templates, made on first use; clients make their own TaxCodes.
// Only the queries make records; a client never creates one.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/ListCollection.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "platform/automation/Export.h"

namespace pellamor {

struct TaxCodeTable;
struct TemplateTable;

// A record of these lists: its times reach clients as the system's date text.
class PELLAMOR_API ReadOnlyListRecord : public FlatClassificationRecord {
public:
  std::string TimeCreatedText() const;
  std::string TimeModifiedText() const;

protected:
  using FlatClassificationRecord::FlatClassificationRecord;
};

// Its description reaches clients only through its add body and saved form.
class PELLAMOR_API TaxCode : public ReadOnlyListRecord {
public:
  static constexpr RecordType kType{"TaxCode", foObjectTypeTaxCode, foEnumListType{}, &NewRecord<TaxCode>};
  TaxCode();
  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct TaxCodeTable;

  std::string desc_;
};

// It writes no body at all; its Validate clears Errors and fails.
class PELLAMOR_API Template : public ReadOnlyListRecord {
public:
  static constexpr RecordType kType{"Template", foObjectTypeTemplate, foEnumListType{}, &NewRecord<Template>};
  Template();

  // The kind of transaction the template prints, read from TemplateType.
  fwEnumTxnType AppliesTo() const noexcept { return static_cast<fwEnumTxnType>(appliesTo_); }

  bool ValidateUnder(const BodyState& state) override;
  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct TemplateTable;

  int32_t appliesTo_ = 0;
};

class PELLAMOR_API ReadOnlyList : public ListCollection {
public:
  // Replaces the members by every record of the list; with a database path
  // the answer goes to the export instead. The result is Count.
  int32_t GetAll(const ExportQuery& given = {});

protected:
  using ListCollection::ListCollection;

  // Every read is the whole list; the lookups send nothing and find nothing.
  int32_t pmList_GetActive(int32_t MaxReturned, const std::string& sMDBPath) override;
  int32_t pmList_GetAll(int32_t MaxReturned, const std::string& sMDBPath) override;
  automation::Ref<pmListObject> pmList_GetByFullName(const std::string& sFullName) override;
  automation::Ref<pmListObject> pmList_GetByListID(const std::string& sListID) override;
};

// A second record of one name in an answer raises the member set's error.
class PELLAMOR_API TaxCodes : public ListOf<TaxCode, void, ReadOnlyList> {
public:
  TaxCodes();
  const automation::MemberTable* Members() const noexcept override;
};

// A second record of one name in an answer is passed over.
class PELLAMOR_API Templates : public ListOf<Template, void, ReadOnlyList> {
public:
  Templates();
  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
