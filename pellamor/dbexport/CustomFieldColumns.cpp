#include "pellamor/dbexport/CustomFieldColumns.h"

#include <span>
#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/ExportState.h"
#include "pellamor/dbexport/ExportWriting.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"

namespace pellamor::dbexport {
namespace {

using Names = std::span<const std::string>;

// The object types of the definitions' assignments.
constexpr int32_t kCustomerType = 14;
constexpr int32_t kVendorType = 20;
constexpr int32_t kEmployeeType = 26;
constexpr int32_t kItemType = 45;

// The first free place receives the name; a full list takes no more.
template <size_t N> void AddCustomFieldName(std::array<std::string, N>& list, const std::string& name) {
  for (std::string& place : list) {
    if (place.empty()) {
      place = name;
      return;
    }
  }
}

std::string Column(size_t position) { return "CustomField" + std::to_string(position + 1); }

// The column of a listed name; empty when the name is not listed.
std::string ListedColumn(Names names, const std::string& name) {
  for (size_t at = 0; at < names.size(); ++at)
    if (!name.empty() && names[at] == name) return Column(at);
  return {};
}

// Only the public fields (owner "0") have columns; a block that names no
// owner counts as public.
bool IsPublic(const xmldom::Node& dataExt) {
  for (const xmldom::Node& child : dataExt.ChildElements())
    if (child.BaseName() == "OwnerID") return child.Text() == "0";
  return true;
}

// The field's name is its second child's text, as the product orders them
// (OwnerID, DataExtName, DataExtType, DataExtValue).
std::string FieldNameOf(const xmldom::Node& dataExt) { return dataExt.ChildNodes().Item(1).Text(); }

void PutText(ado::Recordset& row, const std::string& column, const std::string& text) {
  Put(row, column, automation::Variant(text));
}

// "Other" and "Other1" in CustomField8, "Other2" in CustomField9, which a
// table may lack without an error. Whether the name was one of them.
bool PutOtherField(ado::Recordset& row, const std::string& name, const std::string& value) {
  if (name == "Other" || name == "Other1") {
    PutText(row, "CustomField8", value);
    return true;
  }
  if (name != "Other2") return false;
  try {
    PutText(row, "CustomField9", value);
  } catch (const automation::ComError&) {
    // The ninth column is optional.
  }
  return true;
}

void DoNameCustomFields(Names names, const xmldom::Node& dataExt, ado::Recordset& row) {
  const std::string field = FieldNameOf(dataExt);
  for (const xmldom::Node& child : dataExt.ChildElements()) {
    if (child.BaseName() != "DataExtValue") continue;
    const std::string value = child.Text();
    if (PutOtherField(row, field, value)) continue;
    if (const std::string column = ListedColumn(names, field); !column.empty()) PutText(row, column, value);
  }
}

bool IsOneOfUpper(std::string_view upper, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names)
    if (upper == name) return true;
  return false;
}

}  // namespace

void GenCustomFieldLists() {
  CustomFieldNames& lists = State().customFields;
  lists = {};
  if (Session().fwXMLVersionNumber < FwXML(2)) return;
  for (const CustomFieldDefinition& definition : Host().CustomFieldDefinitions()) {
    for (int32_t type : definition.assignedTo) {
      if (type == kItemType) AddCustomFieldName(lists.item, definition.name);
      if (type == kCustomerType) AddCustomFieldName(lists.customer, definition.name);
      if (type == kVendorType) AddCustomFieldName(lists.vendor, definition.name);
      if (type == kEmployeeType) AddCustomFieldName(lists.employee, definition.name);
    }
  }
}

void DoCustomFields(const xmldom::Node& dataExt, ado::Recordset& row, std::string_view table) {
  if (!IsPublic(dataExt)) return;
  const CustomFieldNames& lists = State().customFields;
  const std::string upper = automation::UCase(table);
  if (upper == "ITEMS") return DoItemCustomFields(dataExt, row);
  if (IsOneOfUpper(upper, {"CUSTOMER", "INVOICE", "ESTIMATE", "SALESORDER", "SALESRECEIPT", "CREDITMEMO"}))
    return DoNameCustomFields(lists.customer, dataExt, row);
  if (IsOneOfUpper(upper, {"VENDOR", "PURCHASEORDER"})) return DoNameCustomFields(lists.vendor, dataExt, row);
  if (upper == "EMPLOYEE") return DoNameCustomFields(lists.employee, dataExt, row);
}

void DoItemCustomFields(const xmldom::Node& dataExt, ado::Recordset& row) {
  if (!IsPublic(dataExt)) return;
  const std::string field = FieldNameOf(dataExt);
  std::string column = field == "Other1" ? "CustomField6" : field == "Other2" ? "CustomField7" : "";
  if (column.empty()) column = ListedColumn(State().customFields.item, field);
  if (column.empty()) return;
  for (const xmldom::Node& child : dataExt.ChildElements())
    if (child.BaseName() == "DataExtValue") PutText(row, column, child.Text());
}

}  // namespace pellamor::dbexport
