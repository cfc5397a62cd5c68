#include "pellamor/dbexport/LineDetails.h"

#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/CustomFieldColumns.h"
#include "pellamor/dbexport/ExportState.h"
#include "pellamor/dbexport/ExportWriting.h"
#include "pellamor/dbexport/TableClearing.h"
#include "platform/automation/Text.h"

namespace pellamor::dbexport {
namespace {

using automation::Variant;
using xmldom::Node;

// Whether a reference's column is one the export fills: its ListID and its
// FullName.
bool IsReferenceColumn(std::string_view column) { return EndsWith(column, "ID") || EndsWith(column, "FullName"); }

bool IsPayrollElement(std::string_view name) {
  return UpperCaseIs(name, "EARNINGS") || UpperCaseIs(name, "SICKHOURS") || UpperCaseIs(name, "VACATIONHOURS");
}

// One write of a line-detail row from an element: a column that the table
// lacks costs that value and one log line; any other failure is logged and
// goes on up. The element's text (of all its parts, for a reference) is read
// for the log line only when there is one.
template <class Write>
void WriteLogged(std::string_view table, std::string_view field, const Node& element, std::string_view key,
                 const Write& write) {
  try {
    write();
  } catch (const automation::ComError& failure) {
    LogExportError(failure, "DoLineItemUpdate", table, field, element.Text(), key);
    if (!LosesOneValue(failure)) throw;
  }
}

// The reference's children into the columns named by the reference, "_"
// and the child.
void DoRefColumns(const std::string& refName, const Node& reference, ado::Recordset& row) {
  PrefixedColumn columns(refName + "_");
  std::string buffer;
  for (const Node& child : reference.ChildElements()) {
    const std::string& column = columns.Of(child);
    if (IsReferenceColumn(column)) PutCut(row, column, Trimmed(child.Text(buffer)), Cut::ToSize, false);
  }
}

void PutDateOrText(ado::Recordset& row, std::string_view name, std::string_view text, Cut rule, bool clean) {
  if (IsDateName(name))
    Put(row, name, DateValue(text));
  else
    PutCut(row, ColumnName(name), text, rule, clean);
}

// Earnings and accrued hours of a payroll block: a row of their own table,
// written as they are.
void WritePayrollRow(const Node& element, const std::string& key) {
  const DetailRows row(element.BaseName() + "Detail");
  row->AddNew();
  std::string buffer;
  for (const Node& child : element.ChildElements()) {
    const std::string name = child.BaseName();
    if (EndsWith(name, "Ref"))
      DoRefColumns(name, child, *row);
    else
      PutDateOrText(*row, name, child.Text(buffer), Cut::ToSize, false);
  }
  Put(*row, "IDKey", Variant(key));
  row->Update();
}

void DoGroupLineUpdate(const Node& line, ado::Recordset& lines, const std::string& table, const std::string& key,
                       const std::string& groupKey) {
  lines.AddNew();
  Put(lines, "IDKey", Variant(key));
  if (!groupKey.empty()) Put(lines, "GroupIDKey", Variant(groupKey));
  std::string buffer;
  for (const Node& child : line.ChildElements()) {
    const std::string name = child.BaseName();
    WriteLogged(table, name, child, key, [&] {
      if (name == "DataExtRet" && Session().fwXMLVersionNumber >= FwXML(2))
        DoItemCustomFields(child, lines);
      else if (EndsWith(name, "Ref"))
        DoRefColumns(name, child, lines);
      else
        PutDateOrText(lines, name, child.Text(buffer), Cut::ToSize, true);
    });
  }
}

// The lines of a line group, from the first of them on, as rows of their
// own table saved together; the group's other elements after its first
// line are not written. A column that a line's table lacks costs that
// value, and every line is stored once.
void WriteNestedLines(const Node& first, const std::string& key, const std::string& groupKey) {
  const std::string element = first.BaseName();
  std::string lineName = element.substr(0, element.size() - 3);
  if (lineName == "ItemLine") lineName = "TxnItemLine";
  const std::string table = lineName + "Detail";
  const DetailRows lines(table);
  for (Node element = first; element; element = element.NextSibling()) {
    if (EndsWith(element.BaseName(), "LineRet")) DoGroupLineUpdate(element, *lines, table, key, groupKey);
  }
  lines->UpdateBatch(3);
}

// The lines of a group item: only their item reference.
void WriteGroupItemLine(const Node& element, ado::Recordset& row, const std::string& key, bool& keyed) {
  for (const Node& child : element.ChildElements()) {
    if (!keyed) {
      Put(row, "IDKey", Variant(key));
      keyed = true;
    }
    const std::string column = "ItemRef_" + child.BaseName();
    if (IsReferenceColumn(column)) PutCut(row, column, child.Text(), Cut::ToSize, false);
  }
}

enum class Walk { Next, Stop, DropRow };

}  // namespace

void DoLineItemUpdate(const Node& aggregate, const std::string& DetailName, const std::string& IDKey) {
  const std::string table = DetailName + "Detail";
  const DetailRows row(table);
  row->AddNew();
  bool keyed = false;
  std::string groupKey;
  const bool inGroup = EndsWith(DetailName, "LineGroup");
  std::string buffer;
  for (Node element = aggregate.FirstChild(); element; element = element.NextSibling()) {
    const std::string name(element.ElementBaseName());
    if (name.empty() || DetailName == "ItemSalesTaxGroupLine") continue;
    Walk walk = Walk::Next;
    WriteLogged(table, name, element, IDKey, [&] {
      if (DetailName == "ItemGroupLine") {
        WriteGroupItemLine(element, *row, IDKey, keyed);
      } else if (EndsWith(name, "Ref")) {
        DoRefColumns(name, element, *row);
      } else if (name == "DataExtRet") {
        DoItemCustomFields(element, *row);
      } else if (name == "OwnerID") {
        // A block of private custom fields: no row.
        walk = Walk::DropRow;
      } else if (IsPayrollElement(name)) {
        WritePayrollRow(element, IDKey);
      } else {
        if (!keyed) {
          Put(*row, "IDKey", Variant(IDKey));
          if (DetailName == "DataExt") Put(*row, "OwnerType", Variant(State().ownerTable));
          keyed = true;
        }
        if (inGroup && name == "TxnLineID") groupKey = element.Text();
        if ((inGroup || EndsWith(DetailName, "GroupLine")) && EndsWith(name, "LineRet")) {
          WriteNestedLines(element, IDKey, groupKey);
          walk = Walk::Stop;
          return;
        }
        PutDateOrText(*row, name, element.Text(buffer), Cut::DetailLine, true);
      }
    });
    if (walk == Walk::DropRow) return;
    if (walk == Walk::Stop) break;
  }
  row->Update();
}

void DoAggregateUpdate(const Node& aggregate, const std::string& DetailName, const std::string& IDKey,
                       const std::string& OwnerType) {
  const DetailRows row(DetailName + "Detail");
  bool keyed = false;
  std::string buffer;
  for (const Node& element : aggregate.ChildElements()) {
    if (!keyed) {
      row->AddNew();
      Put(*row, "IDKey", Variant(IDKey));
      if (DetailName == "DataExt") Put(*row, "OwnerType", Variant(OwnerType));
      keyed = true;
    }
    if (DetailName == "ItemSalesTaxGroupLine") continue;
    const std::string name = element.BaseName();
    if (EndsWith(name, "Ref"))
      DoRefColumns(name, element, *row);
    else
      PutDateOrText(*row, name, Trimmed(element.Text(buffer)), Cut::ToSize, false);
  }
  row->Update();
}

void DoRefUpdate(const Node& reference, std::string_view text, const std::string& TableName,
                 const std::string& IDKey, ado::Recordset& recordRow, GroupRows groupRows) {
  if (text.empty()) return;
  const std::string refName = reference.BaseName();
  const size_t blank = text.find(' ');
  const std::string_view listPart = Trimmed(text.substr(0, blank));
  const std::string_view namePart = blank == std::string_view::npos ? std::string_view() : Trimmed(text.substr(blank + 1));
  if (automation::EqualsNoCase(TableName, "ItemSalesTaxGroup")) {
    // A member of a sales-tax group: a row of its own.
    if (groupRows == GroupRows::ClearTableOnce && !State().cleared.lineDetails)
      GenDeleteTable("ItemSalesTaxGroupLineDetail");
    if (groupRows == GroupRows::DeleteRecordsRows) DeleteKeyedRows("ItemSalesTaxGroupLineDetail", IDKey);
    const DetailRows row("ItemSalesTaxGroupLineDetail");
    row->AddNew();
    for (const Node& child : reference.ChildElements()) {
      const std::string column = refName + "_" + child.BaseName();
      if (EndsWith(column, "ID")) PutCut(*row, refName + "_ListID", listPart, Cut::ToSize, false);
      if (EndsWith(column, "FullName"))
        PutCut(*row, refName + "_FullName", namePart, Cut::ToSize, false);
    }
    Put(*row, "IDKey", Variant(IDKey));
    row->Update();
    return;
  }
  PrefixedColumn columns(refName + "_");
  for (const Node& child : reference.ChildElements()) {
    const std::string& column = columns.Of(child);
    if (EndsWith(column, "ID")) PutCut(recordRow, refName + "_ListID", listPart, Cut::ToSize, false);
    if (EndsWith(column, "FullName") && blank != std::string::npos)
      Put(recordRow, refName + "_FullName", Variant(automation::Left(namePart, 255)));
  }
}

}  // namespace pellamor::dbexport
