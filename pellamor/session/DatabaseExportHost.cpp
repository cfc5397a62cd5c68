// What the database export, a layer below the collections, asks of the
// library: the progress event and company file of the thread's global
// connection, the records deleted in the company file, the company's
// public custom fields, and the queries of the records that an update
// refers to, each handing its response to the export.
#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/DatabaseExport.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/DeletedItems.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/Invoices.h"
#include "platform/automation/BoundedArray.h"

namespace pellamor {
namespace {

class GlobalConnectionExportHost final : public ExportHost {
public:
  void RecordProcessed2(int32_t CurrentRecord, int32_t TotalRecord, bool& bCancel) override {
    GlobalConnection()->RaiseRecordProcessed2(CurrentRecord, TotalRecord, bCancel);
  }

  std::string CompanyPath() override { return GlobalConnection()->CompanyPath(); }

  std::vector<std::string> DeletedRecords(automation::Date from, automation::Date to, int32_t objectType) override {
    const automation::Ref<DeletedItems> deleted = automation::New<DeletedItems>();
    deleted->GetByDateSpan(from, to, {.ObjectType = static_cast<foEnumListObjectType>(objectType)});
    std::vector<std::string> ids;
    for (int32_t at = 1; at <= deleted->Count(); ++at)
      ids.push_back(deleted->Item(automation::Variant(at))->ListOrTxnId());
    return ids;
  }

  // None without a company: an export outside a session has no fields.
  std::vector<CustomFieldDefinition> CustomFieldDefinitions() override {
    std::vector<CustomFieldDefinition> fields;
    const automation::Ref<Company> company = Session().company.As<Company>();
    if (!company) return fields;
    const automation::Ref<DataExtensionDefinitions> definitions = TypedCollections(company).CustomFields();
    for (const automation::Ref<DataExtensionDefinition>& definition : *definitions) {
      fields.push_back({definition->Name(), definition->AssignedTos()->Codes()});
    }
    return fields;
  }

  void ExportCustomerByListID(const std::string& ListID, const std::string& DatabasePath) override {
    Customers()->GetByListID(ListID, {.sMDBPath = DatabasePath});
  }

  void ExportCustomerByFullName(const std::string& FullName, const std::string& DatabasePath) override {
    Customers()->GetByFullName(FullName, {.sMDBPath = DatabasePath});
  }

  // With their lines: the update of an invoice replaces its line rows, which
  // an answer without lines would leave empty.
  void ExportInvoices(const std::vector<std::string>& TxnIDs, const std::string& DatabasePath) override {
    const automation::Ref<Invoices> invoices = automation::New<Invoices>();
    invoices->SetIncludeDataExtensions(true);
    if (Session().fwXMLVersionNumber >= FwXML(3)) invoices->SetIncludeLinkedTxns(true);
    automation::BoundedArray<std::string> ids(0, static_cast<int32_t>(TxnIDs.size()) - 1);
    ids.MutableElements() = TxnIDs;
    invoices->GetMultiple(ids, {.IncludeLineItems = true, .sMDBPath = DatabasePath});
  }

private:
  static automation::Ref<pellamor::Customers> Customers() {
    const automation::Ref<pellamor::Customers> customers = automation::New<pellamor::Customers>();
    customers->SetIncludeDataExtensions(true);
    return customers;
  }
};

GlobalConnectionExportHost exportHost;
const bool kExportHostInstalled = (SetExportHost(&exportHost), true);

}  // namespace
}  // namespace pellamor
