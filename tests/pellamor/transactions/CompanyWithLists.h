// The company the transactions tests run in: a session at fwXML 3.0 whose
// company holds, loaded already, the accounts, classes, names and customers that the
// tests' lines name, so that a line finds them without asking the product.
// Its master journal entries, checks, card charges and credits and invoices, and
// its sales-tax payment checks, read again the records read without their lines. The request processor is scripted; a test that names what the
// company lacks scripts the product's answer to the lookup (AnswerNoMatch).
#pragma once

#include <initializer_list>
#include <string>

#include "pellamor/base/Company.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/base/Lists.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Entities.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/SalesTaxPaymentChecks.h"
#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/Estimates.h"
#include "pellamor/transactions/SalesOrders.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor::test_support {

class CompanyWithListsTest : public SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().company = company;
    Hold(accounts, "Account",
         {AccountRet("Checking", "Bank"), AccountRet("Rent", "Expense"), AccountRet("Wages", "Expense"),
          AccountRet("A", "Expense"), AccountRet("B", "Expense"), AccountRet("C", "Expense"),
          AccountRet("D", "Expense"), AccountRet("Accounts Payable", "AccountsPayable"),
          AccountRet("Accounts Receivable", "AccountsReceivable"), AccountRet("Purchase Orders", "NonPosting"),
          AccountRet("Visa", "CreditCard")});
    Hold(classes, "Class",
         {NamedRet("Class", "Retail", "Retail"),
          NamedRet("Class", "Online", "Retail:Online", "<ParentRef><FullName>Retail</FullName></ParentRef>")});
    Hold(entities, "Entity",
         {NamedRet("Customer", "Dana Whitfield", "Dana Whitfield"),
          NamedRet("Vendor", "Harbour Estates", "Harbour Estates"), NamedRet("OtherName", "Tom Ferris", "Tom Ferris")});
    Hold(vendors, "Vendor", {NamedRet("Vendor", "Harbour Estates", "Harbour Estates")});
    Hold(customers, "Customer", {NamedRet("Customer", "Dana Whitfield", "Dana Whitfield")});
  }

  // The product finds nothing for the next request, a lookup of a name.
  void AnswerNoMatch() {
    processor->Answer(ResponseOf({.message = "ListQueryRs", .requestID = "", .code = "1", .status = "No match"}));
  }

  // Each query of `cases` (name, query, elements) on `collection` asks for
  // records of `type` with the case's elements; the product finds none.
  template <class Collection, class Cases>
  void ExpectQueriesAsk(Collection& collection, const std::string& type, const Cases& cases) {
    for (const auto& c : cases) {
      processor->Answer(ResponseOf(StatusElement(type + "QueryRs", "1", "None")));
      c.query(collection);
      const std::string query = type + "QueryRq";
      EXPECT_EQ(MessagesIn(processor->Calls().back().request), "<" + query + ">" + c.elements + "</" + query + ">")
          << c.name;
    }
  }

  // The company's custom fields are public text fields of these names, as
  // the product defines them.
  void DefinePublicFields(std::initializer_list<std::string> names) {
    std::string definitions;
    for (const std::string& name : names)
      definitions += "<DataExtDefRet><OwnerID>0</OwnerID><DataExtName>" + name +
                     "</DataExtName><DataExtType>STR255TYPE</DataExtType></DataExtDefRet>";
    processor->Answer(ResponseOf({.message = "DataExtDefQueryRs", .ret = definitions, .status = "OK"}));
    company->CustomFields();
  }

  // A record's Ret with the value of the public text field `name` at its end.
  static std::string WithPublicValue(std::string ret, const std::string& name, const std::string& value) {
    ret.insert(ret.rfind("</"), "<DataExtRet><OwnerID>0</OwnerID><DataExtName>" + name +
                                    "</DataExtName><DataExtType>STR255TYPE</DataExtType><DataExtValue>" + value +
                                    "</DataExtValue></DataExtRet>");
    return ret;
  }

  automation::Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
  automation::Ref<Company> company = NewCompany();
  automation::Ref<Accounts> accounts = automation::New<Accounts>();
  automation::Ref<Classes> classes = automation::New<Classes>();
  automation::Ref<Entities> entities = automation::New<Entities>();
  automation::Ref<Vendors> vendors = automation::New<Vendors>();
  automation::Ref<Customers> customers = automation::New<Customers>();

  // The records of the rets in list, registered in the company's Lists under key.
  template <class List>
  void Hold(const automation::Ref<List>& list, const std::string& key, std::initializer_list<std::string> rets) {
    list->SetIsMaster(true);
    AddRecords(list, rets);
    company->Lists()->AddObject(list, key);
  }
  // The records of the rets in list, besides those it holds.
  template <class List>
  static void AddRecords(const automation::Ref<List>& list, std::initializer_list<std::string> rets) {
    for (const std::string& ret : rets) {
      xmldom::Document document = xmldom::Document::New();
      ASSERT_TRUE(document.LoadXml(ret)) << ret;
      list->KeyedAdd(list->RecordFrom(document.DocumentElement()));
    }
  }
  // The answer to one message `rs`, status OK, holding the Ret element `ret`;
  // without lines, the Ret is cut from its first element `firstLine` on.
  static std::string AnswerOfOne(const std::string& rs, std::string ret, const std::string& firstLine,
                                 bool withLines) {
    if (!withLines) {
      const size_t lines = ret.find("<" + firstLine + ">");
      ret.erase(lines, ret.rfind("</") - lines);
    }
    return ResponseOf({.message = rs, .ret = ret});
  }

  static std::string NamedRet(const std::string& type, const std::string& name, const std::string& fullName,
                              const std::string& more = "") {
    static int listId = 0;
    return "<" + type + "Ret><ListID>" + std::to_string(++listId) + "-1</ListID><Name>" + name + "</Name><FullName>" +
           fullName + "</FullName>" + more + "</" + type + "Ret>";
  }
  static std::string AccountRet(const std::string& name, const std::string& type) {
    return NamedRet("Account", name, name, "<AccountType>" + type + "</AccountType>");
  }

private:
  static automation::Ref<Company> NewCompany() {
    ProvideMasterCollection<JournalEntries>(CompanyCollection::JournalEntries);
    ProvideMasterCollection<Checks>(CompanyCollection::Checks);
    ProvideMasterCollection<CreditCardCharges>(CompanyCollection::CreditCardCharges);
    ProvideMasterCollection<CreditCardCredits>(CompanyCollection::CreditCardCredits);
    ProvideMasterCollection<Bills>(CompanyCollection::Bills);
    ProvideMasterCollection<VendorCredits>(CompanyCollection::VendorCredits);
    ProvideMasterCollection<ItemReceipts>(CompanyCollection::ItemReceipts);
    ProvideMasterCollection<PurchaseOrders>(CompanyCollection::PurchaseOrders);
    ProvideMasterCollection<Invoices>(CompanyCollection::Invoices);
    ProvideCollectionMadeOnFirstUse<SalesTaxPaymentChecks>(CompanyCollection::SalesTaxPaymentChecks);
    ProvideMasterCollection<SalesReceipts>(CompanyCollection::SalesReceipts);
    ProvideMasterCollection<CreditMemos>(CompanyCollection::CreditMemos);
    ProvideMasterCollection<Estimates>(CompanyCollection::Estimates);
    ProvideMasterCollection<SalesOrders>(CompanyCollection::SalesOrders);
    // The lines' custom fields take their types from the company's definitions.
    automation::RegisterClass("Pellamorfw.DataExtensionDefinitions", &automation::Create<DataExtensionDefinitions>);
    return automation::New<Company>();
  }
};

}  // namespace pellamor::test_support
