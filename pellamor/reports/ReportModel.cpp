/*
 * Holds a report's headers, rows and cells and fills them from the elements of a response. Each
 * FromDom reads its own element's attributes and then its children; a row passes every ColData on
 * to a new cell, while a header reads its titles itself. The collections share one list class and
 * add typed Add and Item methods on top of it. Fields whose attribute or element is absent keep
 * their values, so a read fills in an object and does not reset it. The Members tables name what
 * Automation clients can reach.
 */
#include "pellamor/reports/ReportModel.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Collection.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"

namespace pellamor {

using automation::New;
using automation::Ref;
using automation::Variant;

namespace {

// A count or identifier of a response: a decimal number, error 13 otherwise
// (an empty text included).
int32_t DecimalAttribute(const std::string& text) { return automation::CLng(automation::TextToDouble(text)); }

// The Automation type code of a column's values by the response's data-type
// name; nothing for a name not listed.
std::optional<int32_t> ValueTypeOfDataType(std::string_view name) {
  // Names are compared exactly, case included. An unlisted name is no error: the header being read
  // then keeps the type code it had.
  struct Mapping {
    std::string_view name;
    int32_t valueType;
  };
  // clang-format off
  static constexpr Mapping mappings[] = {
      {"STRTYPE", 8},  {"DATETYPE", 7},    {"AMTTYPE", 6},          {"INTTYPE", 3},  {"BOOLTYPE", 11},
      {"QUANTYPE", 6}, {"PERCENTTYPE", 4}, {"TIMEINTERVALTYPE", 4}, {"ENUMTYPE", 8},
  };
  // clang-format on
  for (const Mapping& mapping : mappings)
    if (mapping.name == name) return mapping.valueType;
  return std::nullopt;
}

// Marked noreturn because callers use it as a guard and go straight on to index or resize the
// title lines.
[[noreturn]] void RaiseSubscript(const char* owner) {
  throw automation::RuntimeError(automation::errors::SubscriptOutOfRange, owner);
}

}  // namespace

// ---- The list behind the collections ----

ReportItemList::ReportItemList(const char* owner) : owner_(owner), items_(New<automation::Collection>(owner)) {}

// Defined here, where Collection is a complete type; the header only declares its name.
ReportItemList::~ReportItemList() = default;

// The new collection is made before the old one is let go, so a failure to make it leaves the list
// as it was.
void ReportItemList::Clear() { items_ = New<automation::Collection>(owner_); }

int32_t ReportItemList::Count() const noexcept { return items_->Count(); }

Ref<automation::Object> ReportItemList::NewEnum() const { return items_->NewEnum(); }

// The null test has to come first, since the key is read from the object itself. The count is
// taken after the add, so the first entry of an empty list returns 1.
int32_t ReportItemList::AddObject(Ref<pmError>& oNew) {
  if (!oNew) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, owner_);
  items_->Add(Variant(oNew), Variant(oNew->CollectionKey()));
  return Count();
}

void ReportItemList::Remove(const Variant& vntIndexKey) { items_->Remove(vntIndexKey); }

// Callers without a key pass Variant::Missing(); such an item can be reached by position only.
void ReportItemList::Append(const Ref<automation::Object>& item, const Variant& key) { items_->Add(Variant(item), key); }

Ref<automation::Object> ReportItemList::ItemObject(const Variant& vntIndexKey) const {
  return items_->Item(vntIndexKey).AsObject();
}

// Entries that hold no object are skipped. The reference taken here lasts for one visit only, so
// the plain pointers that ItemsOf collects rely on the list to keep their objects alive: use them
// before the list is cleared or an item removed.
void ReportItemList::ForEachObject(const std::function<void(automation::Object&)>& visit) const {
  for (const Variant& item : *items_)
    if (const Ref<automation::Object> object = item.AsObject()) visit(*object);
}

// ---- Cells ----

void rptColumn::FromDom(const xmldom::Node& element) {
  // Attributes are counted from 0, unlike the collections of this model, which count from 1. A
  // colID that is not a number raises error 13 and ends the read, with the attributes before it
  // already stored.
  const xmldom::AttributeList attributes = element.Attributes();
  for (int32_t at = 0; at < attributes.Length(); ++at) {
    const xmldom::Attribute attribute = attributes.Item(at);
    const std::string name = attribute.BaseName();
    if (name == "colID")
      id_ = DecimalAttribute(attribute.Text());
    else if (name == "value")
      text_ = attribute.Text();
    else if (name == "dataType")
      dataType_ = attribute.Text();
  }
}

// The table is built on the first call and shared by all cells; being static, its address stays
// good after the return. A Get and a Let under the same name make one property that can be read
// and written.
const automation::MemberTable* rptColumn::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("rptColumn", {
      Get<&rptColumn::ID>("ID"),
      Let<&rptColumn::SetID>("ID"),
      Get<&rptColumn::Text>("Text"),
      Let<&rptColumn::SetText>("Text"),
      Get<&rptColumn::DataType>("DataType"),
      Let<&rptColumn::SetDataType>("DataType"),
  });
  // clang-format on
  return &table;
}

rptColumns::rptColumns() : ReportItemList("rptColumns") {}

// The cell is in the list before the caller fills it, so a read that fails halfway leaves a partly
// filled cell behind.
Ref<rptColumn> rptColumns::Add() {
  Ref<rptColumn> cell = New<rptColumn>();
  Append(cell, Variant::Missing());
  return cell;
}

Ref<rptColumn> rptColumns::Item(const Variant& vntIndexKey) const { return ItemObject(vntIndexKey).As<rptColumn>(); }

// Clear, Count, NewEnum, AddObject and Remove come from the shared list class. Cells is left out,
// as its plain pointers are for C++ callers.
const automation::MemberTable* rptColumns::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("rptColumns", {
      Method<&rptColumns::Clear>("Clear"),
      Method<&rptColumns::Add>("Add"),
      Default(Method<&rptColumns::Item>("Item")),
      Get<&rptColumns::Count>("Count"),
      EnumeratorMember(Get<&rptColumns::NewEnum>("NewEnum")),
      Method<&rptColumns::AddObject>("AddObject"),
      Method<&rptColumns::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

// ---- Rows ----

Ref<rptColumns> rptRow::Columns() {
  // FirstCell looks at columns_ directly and not through this method, so asking a row for its
  // first cell never creates a collection.
  if (!columns_) columns_ = New<rptColumns>();
  return columns_;
}

// The result is a borrowed pointer: it holds only while the cell stays in the row's collection.
const rptColumn* rptRow::FirstCell() const {
  if (!columns_ || columns_->Count() == 0) return nullptr;
  // The collection keeps the cell alive.
  return columns_->Item(Variant(int32_t{1})).get();
}

// Attributes overwrite what the row held, but cells are appended: reading a second element with
// three ColData into a row that has three leaves six.
void rptRow::FromDom(const xmldom::Node& element) {
  static constexpr std::pair<std::string_view, fwEnumRptRowType> kinds[] = {
      {"TextRow", fwRptRowTypeText},
      {"DataRow", fwrptRowTypeData},
      {"TotalRow", fwRptRowTypeTotal},
      {"SubtotalRow", fwRptRowTypeSubTotal},
  };
  const std::string name = element.BaseName();
  for (const auto& [kindName, kind] : kinds)
    if (kindName == name) rowType_ = kind;

  const xmldom::AttributeList attributes = element.Attributes();
  for (int32_t at = 0; at < attributes.Length(); ++at) {
    const xmldom::Attribute attribute = attributes.Item(at);
    const std::string attributeName = attribute.BaseName();
    if (attributeName == "rowNumber")
      rowNumber_ = DecimalAttribute(attribute.Text());
    else if (attributeName == "value")
      text_ = attribute.Text();
  }
  // Children are taken in document order, so the first ColData becomes cell 1, the one whose text
  // names the groups in IndentByTotals.
  for (const xmldom::Node& child : element.ChildElements()) {
    const std::string_view childName = child.ElementBaseName();
    if (childName == "ColData") {
      Columns()->Add()->FromDom(child);
    } else if (childName == "RowData") {
      const xmldom::AttributeList data = child.Attributes();
      for (int32_t at = 0; at < data.Length(); ++at) {
        const xmldom::Attribute attribute = data.Item(at);
        const std::string attributeName = attribute.BaseName();
        // This rowType describes the record behind the row and goes to RowDataType; the row's own
        // kind came from the element name above. The value beside it is the name that
        // IndentByRowPath splits at its colons.
        if (attributeName == "rowType")
          rowDataType_ = attribute.Text();
        else if (attributeName == "value")
          rowDataValue_ = attribute.Text();
      }
    }
  }
}

// UserData is listed under both Let and Set, so that a client can assign a plain value or an
// object; both end in the same setter.
const automation::MemberTable* rptRow::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("rptRow", {
      Get<&rptRow::RowType>("RowType"),
      Let<&rptRow::SetRowType>("RowType"),
      Get<&rptRow::RowNumber>("RowNumber"),
      Let<&rptRow::SetRowNumber>("RowNumber"),
      Get<&rptRow::Text>("Text"),
      Let<&rptRow::SetText>("Text"),
      Get<&rptRow::Name>("Name"),
      Let<&rptRow::SetName>("Name"),
      Get<&rptRow::RowDataType>("RowDataType"),
      Let<&rptRow::SetRowDataType>("RowDataType"),
      Get<&rptRow::RowDataValue>("RowDataValue"),
      Let<&rptRow::SetRowDataValue>("RowDataValue"),
      Get<&rptRow::CollectionIndex>("CollectionIndex"),
      Let<&rptRow::SetCollectionIndex>("CollectionIndex"),
      Get<&rptRow::IndentLevel>("IndentLevel"),
      Let<&rptRow::SetIndentLevel>("IndentLevel"),
      Get<&rptRow::UserData>("UserData"),
      Let<&rptRow::SetUserData>("UserData"),
      Set<&rptRow::SetUserData>("UserData"),
      Get<&rptRow::Columns>("Columns"),
  });
  // clang-format on
  return &table;
}

rptRows::rptRows() : ReportItemList("rptRows") {}

Ref<rptRow> rptRows::Add() {
  Ref<rptRow> row = New<rptRow>();
  Append(row, Variant::Missing());
  return row;
}

// The key is checked only when the row is appended. If that fails, the error leaves through here
// and the new row is released with its reference.
Ref<rptRow> rptRows::AddWithKey(const std::string& sKey) {
  Ref<rptRow> row = New<rptRow>();
  Append(row, Variant(sKey));
  return row;
}

Ref<rptRow> rptRows::Item(const Variant& vntIndexKey) const { return ItemObject(vntIndexKey).As<rptRow>(); }

// This is the only one of the three collections that offers AddWithKey to clients.
const automation::MemberTable* rptRows::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("rptRows", {
      Method<&rptRows::Clear>("Clear"),
      Method<&rptRows::Add>("Add"),
      Method<&rptRows::AddWithKey>("AddWithKey"),
      Default(Method<&rptRows::Item>("Item")),
      Get<&rptRows::Count>("Count"),
      EnumeratorMember(Get<&rptRows::NewEnum>("NewEnum")),
      Method<&rptRows::AddObject>("AddObject"),
      Method<&rptRows::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

// ---- Column headers ----

void rptColumnHeader::SetTitleLines(int16_t value) {
  // The test comes before the cast, which would turn a negative number into a huge size. Unlike
  // the resize in ReadTitle, assign also empties the lines that were there.
  if (value < 1) RaiseSubscript("rptColumnHeader");
  titleLines_.assign(static_cast<size_t>(value), std::string());
}

// Index 1 is element 0, and with no lines every index is refused. The reference returned is good
// only until the lines are next resized or replaced.
std::string& rptColumnHeader::Line(int32_t index) {
  if (index < 1 || static_cast<size_t>(index) > titleLines_.size()) RaiseSubscript("rptColumnHeader");
  return titleLines_[static_cast<size_t>(index) - 1];
}

// The cast lets reading share the range check of Line, which changes nothing itself; the text is
// returned as a copy.
std::string rptColumnHeader::TitleText(int32_t Index) const {
  return const_cast<rptColumnHeader*>(this)->Line(Index);
}

// Only the line changes; Title keeps its own text.
void rptColumnHeader::SetTitleText(int32_t Index, const std::string& value) { Line(Index) = value; }

// A title row resizes the lines to its number, keeping those there; its
// value goes to the last line and to Title, so a title over several rows
// ends with one line per row and Title holding the last one read.
void rptColumnHeader::ReadTitle(const xmldom::Node& title) {
  const xmldom::AttributeList attributes = title.Attributes();
  for (int32_t at = 0; at < attributes.Length(); ++at) {
    const xmldom::Attribute attribute = attributes.Item(at);
    const std::string name = attribute.BaseName();
    if (name == "titleRow") {
      // TitleLines counts the lines in 16 bits: a row past that is no title
      // line but a damaged answer, refused before the lines are made.
      const int32_t lines = automation::CLng(automation::Val(attribute.Text()));
      if (lines < 1 || lines > std::numeric_limits<int16_t>::max()) RaiseSubscript("rptColumnHeader");
      // A number below the current count drops the lines past it: titleRow 1 after titleRow 2
      // leaves one line.
      titleLines_.resize(static_cast<size_t>(lines));
    } else if (name == "value") {
      // The value needs a line to go into, made by a titleRow already read, by an earlier title or
      // by SetTitleLines; back() on an empty list would be undefined.
      if (titleLines_.empty()) RaiseSubscript("rptColumnHeader");
      title_ = attribute.Text();
      titleLines_.back() = title_;
    }
  }
}

void rptColumnHeader::FromDom(const xmldom::Node& element) {
  const xmldom::AttributeList attributes = element.Attributes();
  for (int32_t at = 0; at < attributes.Length(); ++at) {
    const xmldom::Attribute attribute = attributes.Item(at);
    const std::string name = attribute.BaseName();
    if (name == "colID") {
      id_ = DecimalAttribute(attribute.Text());
    } else if (name == "dataType") {
      if (const auto valueType = ValueTypeOfDataType(attribute.Text())) dataType_ = *valueType;
    }
  }
  // Title row numbers are used up in ReadTitle to size the lines, so TitleRow is 0 after every
  // complete read, whatever it was before.
  titleRow_ = 0;
  for (const xmldom::Node& child : element.ChildElements()) {
    const std::string_view name = child.ElementBaseName();
    if (name == "ColTitle") {
      ReadTitle(child);
    } else if (name == "ColType") {
      const std::string type = child.Text();
      // The prefix is tested first so that such a type never reaches the lookup by key. With
      // several ColType elements the last one decides.
      field_ = type.starts_with("Unsupported")
                   ? fwEnumReportFields{}
                   : static_cast<fwEnumReportFields>(EnumFromKey(type, foeReportField));
    }
  }
}

// TitleText takes a line number in both directions, so clients see it as a property with an index,
// from 1 to TitleLines.
const automation::MemberTable* rptColumnHeader::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("rptColumnHeader", {
      Get<&rptColumnHeader::ID>("ID"),
      Let<&rptColumnHeader::SetID>("ID"),
      Get<&rptColumnHeader::DataType>("DataType"),
      Let<&rptColumnHeader::SetDataType>("DataType"),
      Get<&rptColumnHeader::TitleRow>("TitleRow"),
      Let<&rptColumnHeader::SetTitleRow>("TitleRow"),
      Get<&rptColumnHeader::Title>("Title"),
      Let<&rptColumnHeader::SetTitle>("Title"),
      Get<&rptColumnHeader::Field>("Field"),
      Let<&rptColumnHeader::SetField>("Field"),
      Get<&rptColumnHeader::TitleLines>("TitleLines"),
      Let<&rptColumnHeader::SetTitleLines>("TitleLines"),
      Get<&rptColumnHeader::TitleText>("TitleText"),
      Let<&rptColumnHeader::SetTitleText>("TitleText"),
  });
  // clang-format on
  return &table;
}

rptColumnHeaders::rptColumnHeaders() : ReportItemList("rptColumnHeaders") {}

// The flag goes back to false together with the list. Reset calls the base Clear directly to renew
// the list and leave the flag alone.
void rptColumnHeaders::Clear() {
  ReportItemList::Clear();
  userSet_ = false;
}

// The flag is set last, so an append that fails does not mark the columns as chosen. Without a
// Field the header gets field 0.
Ref<rptColumnHeader> rptColumnHeaders::Add(std::optional<fwEnumReportFields> Field) {
  Ref<rptColumnHeader> header = AddNew(Field.value_or(fwEnumReportFields{}));
  userSet_ = true;
  return header;
}

// The field is set before the header joins the list. When FromDom then reads a response's column
// into it, a ColType replaces this value; without one it stays.
Ref<rptColumnHeader> rptColumnHeaders::AddNew(fwEnumReportFields Field) {
  Ref<rptColumnHeader> header = New<rptColumnHeader>();
  header->SetField(Field);
  Append(header, Variant::Missing());
  return header;
}

Ref<rptColumnHeader> rptColumnHeaders::Item(const Variant& vntIndexKey) const {
  return ItemObject(vntIndexKey).As<rptColumnHeader>();
}

// Reset and AddNew are not listed, so Automation clients work through Clear and Add, which keep
// UserSet in step, or set the flag themselves.
const automation::MemberTable* rptColumnHeaders::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("rptColumnHeaders", {
      Get<&rptColumnHeaders::UserSet>("UserSet"),
      Let<&rptColumnHeaders::SetUserSet>("UserSet"),
      Method<&rptColumnHeaders::Clear>("Clear"),
      Method<&rptColumnHeaders::Add>("Add"),
      Default(Method<&rptColumnHeaders::Item>("Item")),
      Get<&rptColumnHeaders::Count>("Count"),
      EnumeratorMember(Get<&rptColumnHeaders::NewEnum>("NewEnum")),
      Method<&rptColumnHeaders::AddObject>("AddObject"),
      Method<&rptColumnHeaders::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
