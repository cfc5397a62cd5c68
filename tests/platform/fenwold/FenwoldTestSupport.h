// Shared by the product's tests: a company file in a private folder, a clock
// that stands still until a test moves it, one open session, and helpers that
// wrap messages in a request and read the answers.
#pragma once

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Object.h"
#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/Product.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/fenwold/XmlText.h"
#include "platform/system/Clock.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::fenwold::test_support {

using ::pellamor::test_support::ErrorNumberOf;
using ::pellamor::test_support::RaisesError;
using winsys::test_support::ScopedEnvironment;
using winsys::test_support::TemporaryFolder;

// 2024-03-14 09:26:53, which is 1710408413 seconds after 1970 began.
// The known company's customer Acme as the product answers it, up to where
// the values of custom fields would follow.
inline constexpr std::string_view kAcmeRetHead =
    "<CustomerRet>"
    "<ListID>80000006-1710408413</ListID>"
    "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
    "<TimeModified>2024-03-14T09:26:53</TimeModified>"
    "<EditSequence>1710408419</EditSequence>"
    "<Name>Acme</Name>"
    "<FullName>Acme</FullName>"
    "<IsActive>true</IsActive>"
    "<Sublevel>0</Sublevel>"
    "<CompanyName>Acme Ltd</CompanyName>"
    "<BillAddress><Addr1>Acme Ltd</Addr1><Addr2>1 Quay Street</Addr2><City>Portland</City>"
    "<State>OR</State><PostalCode>97209</PostalCode></BillAddress>"
    "<Phone>503-555-0100</Phone>"
    "<Email>ap@acme.example</Email>"
    "<Balance>0.00</Balance>"
    "<TotalBalance>250.00</TotalBalance>";

inline automation::Date StartTime() { return automation::Date::FromParts(2024, 3, 14, 9, 26, 53); }

// A request as clients write it for an fwXML version.
inline std::string Request(std::string_view messages, std::string_view version = "3.0",
                           std::string_view onError = "continueOnError") {
  return std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                     "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ ") +
         std::string(version) + "//EN' ><FWXML><FWXMLMsgsRq onError = \"" + std::string(onError) +
         "\">" + std::string(messages) + "</FWXMLMsgsRq></FWXML>";
}

// The answers inside a response: everything between <FWXMLMsgsRs> and its end.
inline std::string Answers(std::string_view response) {
  const std::string_view open = "<FWXMLMsgsRs>";
  const size_t begin = response.find(open);
  const size_t end = response.rfind("</FWXMLMsgsRs>");
  if (begin == std::string_view::npos || end == std::string_view::npos) return std::string(response);
  return std::string(response.substr(begin + open.size(), end - begin - open.size()));
}

// The text of the first element or attribute that an XPath finds in a
// response; empty when it finds none.
inline std::string Find(std::string_view response, const char* xpath) {
  pugi::xml_document doc;
  doc.load_buffer(response.data(), response.size());
  const pugi::xpath_node found = doc.select_node(xpath);
  return found.attribute() ? found.attribute().value() : found.node().child_value();
}

inline int Count(std::string_view response, const char* xpath) {
  pugi::xml_document doc;
  doc.load_buffer(response.data(), response.size());
  return static_cast<int>(doc.select_nodes(xpath).size());
}

// The RefNumbers of the journal entries a query answers, in order.
inline std::vector<std::string> RefNumbers(std::string_view answer) {
  pugi::xml_document doc;
  doc.load_buffer(answer.data(), answer.size());
  std::vector<std::string> refs;
  for (pugi::xml_node ret : doc.child("JournalEntryQueryRs").children("JournalEntryRet"))
    refs.emplace_back(ret.child_value("RefNumber"));
  return refs;
}

inline std::string Wrapped(std::string_view tag, std::string_view content) {
  return "<" + std::string(tag) + ">" + std::string(content) + "</" + std::string(tag) + ">";
}

// A reference element naming a record by its full name.
inline std::string Named(std::string_view tag, std::string_view fullName) {
  return Wrapped(tag, Wrapped("FullName", fullName));
}

// The names of the children of node, in order.
inline std::vector<std::string> ChildTags(const pugi::xml_node& node) {
  std::vector<std::string> tags;
  for (pugi::xml_node child : node.children()) tags.emplace_back(child.name());
  return tags;
}

// The RefNumbers of the Ret elements of a transaction query's answer, in order.
inline std::vector<std::string> RefNumbersOf(std::string_view answer) {
  pugi::xml_document doc;
  doc.load_buffer(answer.data(), answer.size());
  std::vector<std::string> refs;
  for (pugi::xml_node ret : doc.document_element().children()) refs.emplace_back(ret.child_value("RefNumber"));
  return refs;
}

// The first Ret of an answer, which must have succeeded.
inline pugi::xml_document FirstRet(const std::string& answer) {
  EXPECT_EQ(Find(answer, "//@statusCode"), "0") << answer;
  pugi::xml_document doc;
  doc.load_string(answer.c_str());
  pugi::xml_document ret;
  ret.append_copy(doc.document_element().first_child());
  return ret;
}

class ProductTest : public ::testing::Test {
protected:
  ProductTest() : clock_(StartTime()), scopedClock_(clock_) {
    CreateCompanyFile(CompanyPath());
    processor_->OpenConnection("", "Product tests");
    ticket_ = processor_->BeginSession(CompanyPath().string(), 2);
  }

  std::filesystem::path CompanyPath() const { return folder_.Path() / "Harbour Lights.fww"; }

  // Sends messages in one request and returns the answers.
  std::string Send(std::string_view messages, std::string_view version = "3.0") {
    return Answers(processor_->ProcessRequest(ticket_, Request(messages, version)));
  }

  // Ends the session and begins a new one on the same file, as a client
  // does that comes back later.
  void Reopen() {
    processor_->EndSession(ticket_);
    ticket_ = processor_->BeginSession(CompanyPath().string(), 2);
  }

  // Makes the company file one kept before a document's lines remembered the
  // order lines they were made from: the document txnId keeps its lines
  // without them, and the file names the schema of then. Reopened, the
  // session opens it as an older file.
  void KeepAsBeforeLinesRememberedTheirOrders(const std::string& txnId) {
    {
      CompanyFile file(CompanyPath());
      auto kept = file.Db().Cached("SELECT ret FROM transactions WHERE txn_id = ?");
      kept->Bind(1, txnId).Step();
      pugi::xml_document document;
      document.load_string(kept->Text(0).c_str());
      kept->Reset();
      for (pugi::xml_node line : document.document_element().children())
        while (line.first_attribute()) line.remove_attribute(line.first_attribute());
      file.Db()
          .Cached("UPDATE transactions SET ret = ? WHERE txn_id = ?")
          ->Bind(1, XmlText(document.document_element()))
          .Bind(2, txnId)
          .Run();
      file.Db().Execute("UPDATE meta SET value = '6' WHERE key = 'schema'");
    }
    Reopen();
  }

  std::string AddCustomer(std::string_view name, std::string_view parent = {},
                          std::string_view more = {}) {
    std::string add = "<CustomerAddRq><CustomerAdd><Name>" + std::string(name) + "</Name>";
    if (!parent.empty()) add += "<ParentRef><FullName>" + std::string(parent) + "</FullName></ParentRef>";
    add += std::string(more) + "</CustomerAdd></CustomerAddRq>";
    return Find(Send(add), "//ListID");
  }

  TemporaryFolder folder_;
  winsys::FakeClock clock_;
  winsys::ScopedClock scopedClock_;
  ScopedFaults faults_;
  automation::Ref<RequestProcessor> processor_ = automation::New<RequestProcessor>();
  std::string ticket_;
};

// The names of the records a response answers, in order: each record's
// FullName, or its Name where it has no FullName.
inline std::vector<std::string> Names(std::string_view response) {
  pugi::xml_document doc;
  doc.load_buffer(response.data(), response.size());
  std::vector<std::string> names;
  for (pugi::xml_node answer : doc.children())
    for (pugi::xml_node record : answer.children())
      names.emplace_back(record.child("FullName") ? record.child_value("FullName")
                                                  : record.child_value("Name"));
  return names;
}

// A small company whose every record is known, added in this order (the
// ListIDs count up from 80000001): the accounts Wages and Checking, the
// classes Retail and Retail:Online, the wage item Hourly, the customers Acme,
// its job Acme:Harbour Job, the inactive Bolt & Nut and Zebra Café, the
// vendor Ironbridge Supply, the employee Dana Whitfield and the other name
// Petty Cash.
class KnownCompanyTest : public ProductTest {
protected:
  KnownCompanyTest() {
    Send("<AccountAddRq><AccountAdd><Name>Wages</Name><AccountType>Expense</AccountType>"
         "<AccountNumber>6510</AccountNumber></AccountAdd></AccountAddRq>"
         "<AccountAddRq><AccountAdd><Name>Checking</Name><AccountType>Bank</AccountType>"
         "<AccountNumber>1000</AccountNumber><BankNumber>0044-1187</BankNumber>"
         "<OpenBalance>1500.5</OpenBalance><OpenBalanceDate>2024-01-01</OpenBalanceDate>"
         "</AccountAdd></AccountAddRq>"
         "<ClassAddRq><ClassAdd><Name>Retail</Name></ClassAdd></ClassAddRq>"
         "<ClassAddRq><ClassAdd><Name>Online</Name><ParentRef><FullName>Retail</FullName>"
         "</ParentRef></ClassAdd></ClassAddRq>"
         "<PayrollItemWageAddRq><PayrollItemWageAdd><Name>Hourly</Name>"
         "<WageType>HourlyRegular</WageType><ExpenseAccountRef><FullName>Wages</FullName>"
         "</ExpenseAccountRef></PayrollItemWageAdd></PayrollItemWageAddRq>"
         "<CustomerAddRq><CustomerAdd><Name>Acme</Name><CompanyName>Acme Ltd</CompanyName>"
         "<BillAddress><Addr1>Acme Ltd</Addr1><Addr2>1 Quay Street</Addr2><City>Portland</City>"
         "<State>OR</State><PostalCode>97209</PostalCode></BillAddress>"
         "<Phone>503-555-0100</Phone><Email>ap@acme.example</Email></CustomerAdd></CustomerAddRq>"
         "<CustomerAddRq><CustomerAdd><Name>Harbour Job</Name><ParentRef><FullName>Acme</FullName>"
         "</ParentRef><OpenBalance>250</OpenBalance><JobStatus>InProgress</JobStatus>"
         "</CustomerAdd></CustomerAddRq>"
         "<CustomerAddRq><CustomerAdd><Name>Bolt &amp; Nut</Name><IsActive>0</IsActive>"
         "</CustomerAdd></CustomerAddRq>"
         "<CustomerAddRq><CustomerAdd><Name>Zebra Café</Name><CreditLimit>1000</CreditLimit>"
         "</CustomerAdd></CustomerAddRq>"
         "<VendorAddRq><VendorAdd><Name>Ironbridge Supply</Name><OpenBalance>75.25</OpenBalance>"
         "<OpenBalanceDate>2024-02-01</OpenBalanceDate></VendorAdd></VendorAddRq>"
         "<EmployeeAddRq><EmployeeAdd><FirstName>Dana</FirstName><LastName>Whitfield</LastName>"
         "<EmployeePayrollInfo><PayPeriod>Weekly</PayPeriod><ClassRef><FullName>Retail:Online"
         "</FullName></ClassRef><Earnings><PayrollItemWageRef><FullName>Hourly</FullName>"
         "</PayrollItemWageRef><Rate>22.5</Rate></Earnings></EmployeePayrollInfo>"
         "</EmployeeAdd></EmployeeAddRq>"
         "<OtherNameAddRq><OtherNameAdd><Name>Petty Cash</Name></OtherNameAdd></OtherNameAddRq>");
  }
};

// The known company with what sales forms name besides: the receivables
// account, the undeposited funds, the taxable code Tax and the code Non, the sales tax State Tax at
// 7.5 per cent, the taxable service Repairs at 40.00, the untaxed bolts at
// 4.00 and the group Repair Kit of one Repairs and four bolts.
class SalesCompanyTest : public KnownCompanyTest {
protected:
  SalesCompanyTest() {
    const std::string answers = Send(
        "<AccountAddRq><AccountAdd><Name>Receivables</Name><AccountType>AccountsReceivable</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<AccountAddRq><AccountAdd><Name>Undeposited Funds</Name><AccountType>OtherCurrentAsset</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<SalesTaxCodeAddRq><SalesTaxCodeAdd><Name>Tax</Name><IsTaxable>true</IsTaxable></SalesTaxCodeAdd>"
        "</SalesTaxCodeAddRq>"
        "<SalesTaxCodeAddRq><SalesTaxCodeAdd><Name>Non</Name><IsTaxable>false</IsTaxable></SalesTaxCodeAdd>"
        "</SalesTaxCodeAddRq>"
        "<ItemSalesTaxAddRq><ItemSalesTaxAdd><Name>State Tax</Name><TaxRate>7.5</TaxRate></ItemSalesTaxAdd>"
        "</ItemSalesTaxAddRq>"
        "<ItemServiceAddRq><ItemServiceAdd><Name>Repairs</Name>" +
        Named("SalesTaxCodeRef", "Tax") + "<SalesOrPurchase><Price>40</Price>" + Named("AccountRef", "Wages") +
        "</SalesOrPurchase></ItemServiceAdd></ItemServiceAddRq>"
        "<ItemNonInventoryAddRq><ItemNonInventoryAdd><Name>Bolts</Name>" +
        Named("SalesTaxCodeRef", "Non") + "<SalesAndPurchase><SalesPrice>4</SalesPrice><PurchaseCost>2.5</PurchaseCost>" +
        Named("ExpenseAccountRef", "Wages") +
        "</SalesAndPurchase></ItemNonInventoryAdd></ItemNonInventoryAddRq>"
        "<ItemGroupAddRq><ItemGroupAdd><Name>Repair Kit</Name><ItemGroupLine>" +
        Named("ItemRef", "Repairs") + "<Quantity>1</Quantity></ItemGroupLine><ItemGroupLine>" +
        Named("ItemRef", "Bolts") + "<Quantity>4</Quantity></ItemGroupLine></ItemGroupAdd></ItemGroupAddRq>"
        "<StandardTermsAddRq><StandardTermsAdd><Name>Net 30</Name><StdDueDays>30</StdDueDays></StandardTermsAdd>"
        "</StandardTermsAddRq>"
        "<ShipMethodAddRq><ShipMethodAdd><Name>Courier</Name></ShipMethodAdd></ShipMethodAddRq>"
        "<CustomerMsgAddRq><CustomerMsgAdd><Name>Thank you</Name></CustomerMsgAdd></CustomerMsgAddRq>");
    EXPECT_EQ(Count(answers, "//*[@statusCode='0']"), 11) << answers;
  }

  // The customer Harbour Inn, with addresses, terms, a tax item and a tax
  // code; the date-driven terms "10th" (due the 10th, next month within 5
  // days of it) and "Month end"; the percentage items Fuel (a charge of 10%)
  // and Loyalty (a discount of 5%).
  void AddCustomerDefaultsAndPercentItems() {
    const std::string answers = Send(
        "<DateDrivenTermsAddRq><DateDrivenTermsAdd><Name>10th</Name><DayOfMonthDue>10</DayOfMonthDue>"
        "<DueNextMonthDays>5</DueNextMonthDays></DateDrivenTermsAdd></DateDrivenTermsAddRq>"
        "<DateDrivenTermsAddRq><DateDrivenTermsAdd><Name>Month end</Name><DayOfMonthDue>31</DayOfMonthDue>"
        "</DateDrivenTermsAdd></DateDrivenTermsAddRq>"
        "<CustomerAddRq><CustomerAdd><Name>Harbour Inn</Name>"
        "<BillAddress><Addr1>Harbour Inn</Addr1><City>Astoria</City></BillAddress>"
        "<ShipAddress><Addr1>Back door</Addr1></ShipAddress>" +
        Named("TermsRef", "Net 30") + Named("SalesTaxCodeRef", "Tax") + Named("ItemSalesTaxRef", "State Tax") +
        "</CustomerAdd></CustomerAddRq>"
        "<ItemOtherChargeAddRq><ItemOtherChargeAdd><Name>Fuel</Name><SalesOrPurchase><PricePercent>10"
        "</PricePercent>" + Named("AccountRef", "Wages") + "</SalesOrPurchase></ItemOtherChargeAdd>"
        "</ItemOtherChargeAddRq>"
        "<ItemDiscountAddRq><ItemDiscountAdd><Name>Loyalty</Name><DiscountRatePercent>5</DiscountRatePercent>" +
        Named("AccountRef", "Wages") + "</ItemDiscountAdd></ItemDiscountAddRq>");
    EXPECT_EQ(Count(answers, "//*[@statusCode='0']"), 5) << answers;
  }
};

}  // namespace pellamor::fenwold::test_support
