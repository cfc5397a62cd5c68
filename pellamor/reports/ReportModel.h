// The table that a report query answers with: column headers, rows, and in
// each row its cells, kept as the response gave them. The Report owns one
// header collection and one row collection and fills them from a response;
// clients may also make and fill them like any value object. The header
// collection doubles as the column list of a custom detail request: a
// client picks that report's columns by adding headers before a refresh.
//
// The three collections keep their items in insertion order, reached from 1
// or by an optional text key (case ignored, unique). Clear replaces the list
// as a whole: an item a client still holds stays valid, outside the list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/ReportEnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/xml/Dom.h"

namespace pellamor::automation {
class Collection;
}

namespace pellamor {

class pmError;

// The kinds of report row, by the name of the row element.
enum fwEnumRptRowType : int32_t {
  fwRptRowTypeText = 1,
  fwrptRowTypeData = 2,
  fwRptRowTypeTotal = 3,
  fwRptRowTypeSubTotal = 4,
};

// The list behind the three collections: items of one class, appended with
// or without a key. AddObject takes the error object that the collections'
// interface declares and stores it under its CollectionKey, as that
// interface says; such an entry is no item of the list's own class, so the
// typed readers below skip it.
class PELLAMOR_API ReportItemList : public LibraryObject {
public:
  // Starts a new empty list; items handed out before stay valid.
  void Clear();
  int32_t Count() const noexcept;
  automation::Ref<automation::Object> NewEnum() const;
  // Stores oNew under its key and returns the new Count (error 457 when the
  // key is taken, 91 for no object).
  int32_t AddObject(automation::Ref<pmError>& oNew);
  void Remove(const automation::Variant& vntIndexKey);

protected:
  explicit ReportItemList(const char* owner);
  ~ReportItemList() override;

  void Append(const automation::Ref<automation::Object>& item, const automation::Variant& key);
  automation::Ref<automation::Object> ItemObject(const automation::Variant& vntIndexKey) const;
  // The items in order, those of class T only.
  template <class T> std::vector<T*> ItemsOf() const {
    std::vector<T*> items;
    items.reserve(static_cast<size_t>(Count()));
    ForEachObject([&items](automation::Object& object) {
      if (auto* item = dynamic_cast<T*>(&object)) items.push_back(item);
    });
    return items;
  }

private:
  void ForEachObject(const std::function<void(automation::Object&)>& visit) const;

  const char* owner_;
  automation::Ref<automation::Collection> items_;
};

// One cell: the identifier of its column, its value and its data type, as
// text exactly as the response gave them.
class PELLAMOR_API rptColumn : public LibraryObject {
public:
  int32_t ID() const noexcept { return id_; }
  void SetID(int32_t value) noexcept { id_ = value; }
  std::string Text() const { return text_; }
  void SetText(std::string value) { text_ = std::move(value); }
  std::string DataType() const { return dataType_; }
  void SetDataType(std::string value) { dataType_ = std::move(value); }

  // Reads a ColData element: colID, value and dataType; other attributes
  // are passed over.
  void FromDom(const xmldom::Node& element);

  const automation::MemberTable* Members() const noexcept override;

private:
  int32_t id_ = 0;
  std::string text_;
  std::string dataType_;
};

class PELLAMOR_API rptColumns : public ReportItemList {
public:
  rptColumns();
  automation::Ref<rptColumn> Add();
  automation::Ref<rptColumn> Item(const automation::Variant& vntIndexKey) const;
  std::vector<rptColumn*> Cells() const { return ItemsOf<rptColumn>(); }

  const automation::MemberTable* Members() const noexcept override;
};

// One report row. Name and UserData are the client's; the library never
// writes them. IndentLevel is 0 until a refresh works the depths out.
class PELLAMOR_API rptRow : public LibraryObject {
public:
  fwEnumRptRowType RowType() const noexcept { return rowType_; }
  void SetRowType(fwEnumRptRowType value) noexcept { rowType_ = value; }
  int32_t RowNumber() const noexcept { return rowNumber_; }
  void SetRowNumber(int32_t value) noexcept { rowNumber_ = value; }
  std::string Text() const { return text_; }
  void SetText(std::string value) { text_ = std::move(value); }
  std::string Name() const { return name_; }
  void SetName(std::string value) { name_ = std::move(value); }
  std::string RowDataType() const { return rowDataType_; }
  void SetRowDataType(std::string value) { rowDataType_ = std::move(value); }
  std::string RowDataValue() const { return rowDataValue_; }
  void SetRowDataValue(std::string value) { rowDataValue_ = std::move(value); }
  int32_t CollectionIndex() const noexcept { return collectionIndex_; }
  void SetCollectionIndex(int32_t value) noexcept { collectionIndex_ = value; }
  int16_t IndentLevel() const noexcept { return indentLevel_; }
  void SetIndentLevel(int16_t value) noexcept { indentLevel_ = value; }
  automation::Variant UserData() const { return userData_; }
  void SetUserData(const automation::Variant& value) { userData_ = value; }
  // Created empty on first use.
  automation::Ref<rptColumns> Columns();

  // The row's first cell by position; nothing for a row without cells.
  const rptColumn* FirstCell() const;

  // Reads a row element: its kind by its name (an unknown name leaves the
  // kind as it was), rowNumber and value, the RowData and every ColData.
  void FromDom(const xmldom::Node& element);

  const automation::MemberTable* Members() const noexcept override;

private:
  fwEnumRptRowType rowType_{};
  int32_t rowNumber_ = 0;
  std::string text_;
  std::string name_;
  std::string rowDataType_;
  std::string rowDataValue_;
  int32_t collectionIndex_ = 0;
  int16_t indentLevel_ = 0;
  automation::Variant userData_;
  automation::Ref<rptColumns> columns_;
};

class PELLAMOR_API rptRows : public ReportItemList {
public:
  rptRows();
  automation::Ref<rptRow> Add();
  // A key already in the list is refused and nothing is added.
  automation::Ref<rptRow> AddWithKey(const std::string& sKey);
  automation::Ref<rptRow> Item(const automation::Variant& vntIndexKey) const;
  std::vector<rptRow*> Rows() const { return ItemsOf<rptRow>(); }

  const automation::MemberTable* Members() const noexcept override;
};

// One column: its identifier, the Automation type code of its values, its
// column type and its title, one line per title row of the report.
class PELLAMOR_API rptColumnHeader : public LibraryObject {
public:
  int32_t ID() const noexcept { return id_; }
  void SetID(int32_t value) noexcept { id_ = value; }
  int32_t DataType() const noexcept { return dataType_; }
  void SetDataType(int32_t value) noexcept { dataType_ = value; }
  int32_t TitleRow() const noexcept { return titleRow_; }
  void SetTitleRow(int32_t value) noexcept { titleRow_ = value; }
  std::string Title() const { return title_; }
  void SetTitle(std::string value) { title_ = std::move(value); }
  fwEnumReportFields Field() const noexcept { return field_; }
  void SetField(fwEnumReportFields value) noexcept { field_ = value; }
  // The number of title lines, 0 while there are none. Setting it discards
  // the lines and makes that many empty ones; below 1 is error 9.
  int16_t TitleLines() const noexcept { return static_cast<int16_t>(titleLines_.size()); }
  void SetTitleLines(int16_t value);
  // Title line Index, from 1; error 9 outside the lines.
  std::string TitleText(int32_t Index) const;
  void SetTitleText(int32_t Index, const std::string& value);

  // Reads a ColDesc element: colID and dataType, every ColTitle's lines,
  // and the ColType ("Unsupported..." is field 0).
  void FromDom(const xmldom::Node& element);

  const automation::MemberTable* Members() const noexcept override;

private:
  std::string& Line(int32_t index);
  void ReadTitle(const xmldom::Node& title);

  int32_t id_ = 0;
  int32_t dataType_ = 0;
  int32_t titleRow_ = 0;
  std::string title_;
  fwEnumReportFields field_{};
  std::vector<std::string> titleLines_;
};

// The columns of a report. UserSet turns true whenever Add runs (by a
// client, or by the request's default columns) and false on Clear; nothing
// else touches it, so a response's columns, read through Reset and AddNew,
// leave it as it was.
class PELLAMOR_API rptColumnHeaders : public ReportItemList {
public:
  rptColumnHeaders();
  bool UserSet() const noexcept { return userSet_; }
  void SetUserSet(bool value) noexcept { userSet_ = value; }
  void Clear();
  automation::Ref<rptColumnHeader> Add(std::optional<fwEnumReportFields> Field = std::nullopt);
  automation::Ref<rptColumnHeader> Item(const automation::Variant& vntIndexKey) const;
  std::vector<rptColumnHeader*> Headers() const { return ItemsOf<rptColumnHeader>(); }

  // For the response parse: a new list, and a header appended, both
  // without touching UserSet.
  void Reset() { ReportItemList::Clear(); }
  automation::Ref<rptColumnHeader> AddNew(fwEnumReportFields Field);

  const automation::MemberTable* Members() const noexcept override;

private:
  bool userSet_ = false;
};

}  // namespace pellamor
