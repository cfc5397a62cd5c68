// The deleted-items query and the generic readers against scripted answers:
// the requests per type and version, the scan of the response text into
// columns, and the status of a refused query.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/DeletedItems.h"
#include "pellamor/extensions/GenericReaders.h"
#include "platform/automation/Date.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::BoundedArray;
using automation::Date;
using automation::New;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;
using test_support::ProductAnswer;
using test_support::MessagesIn;
using test_support::Refusal;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;

// The stem names the message, so "Customer" gives CustomerQueryRs around the records. The status
// text goes in already escaped, and it is there at status 0 too, so a test can tell whether a
// reader goes by the code or by the text.
std::string QueryRs(const std::string& stem, const std::string& records, const std::string& status = "0") {
  return ProductAnswer{.message = stem + "QueryRs", .ret = records, .code = status, .status = "Refused &amp; logged"}
      .Element();
}

// The readers take the fwXML version from the session, not from an argument. The fixture therefore
// settles it before a test body runs, and a test of another version sets it again before it
// queries.
class GenericReaders : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("4.0", "4"); }

  // Needs a request already sent, since back() of an empty list of calls is undefined. It looks at
  // the latest call, so it has to be read before the next query goes out.
  std::string LastMessages() const { return MessagesIn(processor->Calls().back().request); }

  // Made with the fixture object, so the processor stands in the session before SetUp and the test
  // body run. Answers are scripted on it ahead of the call that consumes them.
  automation::Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
};

// ---- Deleted items ----

TEST_F(GenericReaders, DeletedItemsAskByTypeAndDatesAndReadEveryKind) {
  const auto deleted = New<DeletedItems>();
  // The second record has no times and no name, so reading it also shows that a record may lack
  // those elements and still count.
  processor->Answer(ResponseOf(
      "<ListDeletedQueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"OK\">"
      "<ListDeletedRet><ListDelType>Customer</ListDelType><ListID>80-1</ListID>"
      "<TimeCreated>2024-01-02T10:00:00</TimeCreated><TimeDeleted>2024-03-04T11:30:00</TimeDeleted>"
      "<FullName>Acme:Site</FullName></ListDeletedRet>"
      "<ListDeletedRet><ListDelType>OtherName</ListDelType><ListID>80-2</ListID></ListDeletedRet>"
      "</ListDeletedQueryRs>"));
  // Here the return value is the number of records read, unlike the return value of
  // GetByActiveStatus further down.
  EXPECT_EQ(deleted->GetAll(), 2);
  // With no type given, the request lists these four list types in one query, and with no dates it
  // has no DeletedDateRangeFilter at all.
  EXPECT_EQ(LastMessages(),
            "<ListDeletedQueryRq><ListDelType>Customer</ListDelType><ListDelType>Employee</ListDelType>"
            "<ListDelType>OtherName</ListDelType><ListDelType>Vendor</ListDelType></ListDeletedQueryRq>");
  // Positions start at 1, in the order of the answer.
  const auto first = deleted->Item(Variant(1));
  EXPECT_EQ(first->DeletedObjectType(), foObjectTypeCustomer);
  EXPECT_EQ(first->ListOrTxnId(), "80-1");
  EXPECT_EQ(first->FullNameOrRefNumber(), "Acme:Site");
  // The record holds two times. The expected one is 11:30 on 4 March from TimeDeleted, not 10:00
  // on 2 January from TimeCreated.
  EXPECT_EQ(first->TimeDeleted(), Date::FromParts(2024, 3, 4, 11, 30, 0));
  EXPECT_EQ(deleted->Item(Variant(2))->DeletedObjectType(), foObjectTypeOtherName);
  // The record with ListID 80-1 is in the list at position 1, yet the ID does not work as a key: a
  // string is not matched against the IDs.
  EXPECT_FALSE(deleted->ItemExists(Variant("80-1")));

  processor->Answer(ResponseOf(test_support::StatusElement("ListDeletedQueryRs", "1", "No match")));
  // The start has a time of 13:00, but the filter is written as the bare date 2024-05-01. The
  // default Date() as the end leaves ToDeletedDate out instead of writing an empty bound.
  deleted->GetByDateSpan(Date::FromParts(2024, 5, 1, 13, 0, 0), Date(), {.ObjectType = foObjectTypeItemService});
  EXPECT_EQ(LastMessages(),
            "<ListDeletedQueryRq><ListDelType>ItemService</ListDelType><DeletedDateRangeFilter>"
            "<FromDeletedDate>2024-05-01</FromDeletedDate></DeletedDateRangeFilter></ListDeletedQueryRq>");
  // The two records of the first query are gone: a new query replaces the contents, even when it
  // finds nothing.
  EXPECT_EQ(deleted->Count(), 0);

  // Neither number maps to a type that can be asked for, so the call raises; no answer is scripted
  // for it. The casts are needed because the loop runs over plain numbers.
  for (const int32_t refused : {45, 56}) {
    EXPECT_EQ(ErrorNumberOf([&] { deleted->GetAll({.ObjectType = static_cast<foEnumListObjectType>(refused)}); }),
              errors::UnsupportedObjectType.number)
        << refused;
    EXPECT_EQ(deleted->Count(), 0);
  }
}

// Deleted transactions are asked for with the transaction query, under the
// type's name (the bill payments under both of theirs) and the same dates,
// and are read with their TxnIDs and reference numbers.
TEST_F(GenericReaders, ATransactionTypeAsksWithTheDeletedTransactionsQuery) {
  const auto deleted = New<DeletedItems>();
  processor->Answer(ResponseOf(
      "<TxnDeletedQueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"OK\">"
      "<TxnDeletedRet><TxnDelType>Invoice</TxnDelType><TxnID>T-7</TxnID>"
      "<TimeCreated>2024-01-02T10:00:00</TimeCreated><TimeDeleted>2024-03-04T11:30:00</TimeDeleted>"
      "<RefNumber>1007</RefNumber></TxnDeletedRet></TxnDeletedQueryRs>"));
  // Both bounds are given this time, so the filter has From and To, in that order and after the
  // type.
  EXPECT_EQ(deleted->GetByDateSpan(Date::FromParts(2024, 3, 1, 0, 0, 0), Date::FromParts(2024, 3, 31, 0, 0, 0),
                                   {.ObjectType = foObjectTypeInvoice}),
            1);
  EXPECT_EQ(LastMessages(),
            "<TxnDeletedQueryRq><TxnDelType>Invoice</TxnDelType><DeletedDateRangeFilter>"
            "<FromDeletedDate>2024-03-01</FromDeletedDate><ToDeletedDate>2024-03-31</ToDeletedDate>"
            "</DeletedDateRangeFilter></TxnDeletedQueryRq>");
  // Transactions come back through the same accessors as list items: TxnID fills ListOrTxnId, and
  // RefNumber fills FullNameOrRefNumber. The reference number stays text, "1007".
  const auto first = deleted->Item(Variant(1));
  EXPECT_EQ(first->DeletedObjectType(), foObjectTypeInvoice);
  EXPECT_EQ(first->ListOrTxnId(), "T-7");
  EXPECT_EQ(first->FullNameOrRefNumber(), "1007");

  // The expected text is what stands between the request tags. Bill payments turn one type into
  // two TxnDelType elements in a single request; the other rows give one element.
  const std::pair<foEnumListObjectType, const char*> cases[] = {
      {foObjectTypeBillPayment, "<TxnDelType>BillPaymentCheck</TxnDelType><TxnDelType>BillPaymentCreditCard</TxnDelType>"},
      {foObjectTypeCheck, "<TxnDelType>Check</TxnDelType>"},
      {foObjectTypeInventoryAdjustment, "<TxnDelType>InventoryAdjustment</TxnDelType>"},
      {foObjectTypeSalesOrder, "<TxnDelType>SalesOrder</TxnDelType>"},
  };
  for (const auto& [type, types] : cases) {
    // An answer is scripted afresh in each pass, because each pass sends its own query.
    processor->Answer(ResponseOf(test_support::StatusElement("TxnDeletedQueryRs", "1", "No match")));
    EXPECT_EQ(deleted->GetAll({.ObjectType = type}), 0);
    // GetAll gives no dates, so the type elements are the whole body. The type streamed at the end
    // tells which row failed.
    EXPECT_EQ(LastMessages(), std::string("<TxnDeletedQueryRq>") + types + "</TxnDeletedQueryRq>") << type;
  }
}

TEST_F(GenericReaders, ARefusedDeletedItemsQueryIsAnErrorNotAnEmptyList) {
  const auto deleted = New<DeletedItems>();
  processor->Answer(ResponseOf(
      Refusal("ListDeletedQueryRs", "1", "3250", "Not allowed")));
  // The return value is 0, the same as for a query that matches nothing, so a caller has to look
  // at Errors to tell the two apart.
  EXPECT_EQ(deleted->GetAll(), 0);
  ASSERT_EQ(deleted->Errors()->Count(), 1);
  // The number is the product's own status code, 3250, passed on as it came and not replaced by
  // one of the library's error numbers.
  EXPECT_EQ(deleted->Errors()->Item(Variant(1))->Number(), 3250);
}

// ---- ListEntries ----

TEST_F(GenericReaders, FromFwXML4TheQueryAsksOnlyForTheChosenFieldsAndFillsTheirColumns) {
  const auto entries = New<ListEntries>();
  entries->SetListType(foListCustomers);
  // The array starts at 0 but slot 0 is left unset. The fields in slots 1 to 5 become columns 1 to
  // 5, and the request names five elements, not six.
  BoundedArray<foFields> fields(0, 5);
  fields(1) = foFldListId;
  fields(2) = foFldCustCompanyName;
  fields(3) = foFldFullName;
  // A field number of 0 still takes its place: it is written as an empty IncludeRetElement and
  // gives a column of empty strings, so the customer type after it stays in column 5.
  fields(4) = static_cast<foFields>(0);
  fields(5) = foFldCustType;
  entries->SetFields(fields);
  // FullName comes before CompanyName here, though the fields were chosen the other way round, so
  // values must be placed by element name. The ListID and FullName inside CustomerTypeRef must not
  // overwrite columns 1 and 3. The last record is empty.
  processor->Answer(ResponseOf(QueryRs(
      "Customer",
      "<CustomerRet><ListID>80-1</ListID><FullName>Harbour &amp; Co</FullName><CompanyName>Harbour</CompanyName>"
      "<CustomerTypeRef><ListID>20-1</ListID><FullName>Retail</FullName></CustomerTypeRef></CustomerRet>"
      "<CustomerRet><ListID>80-2</ListID><FullName>Quay &#8211; Works</FullName></CustomerRet>"
      "<CustomerRet/>")));
  // The return value is not the record count: it is 0 while Count() below is 2.
  EXPECT_EQ(entries->GetByActiveStatus(fwStatusActive), 0);
  EXPECT_EQ(LastMessages(),
            "<CustomerQueryRq><ActiveStatus>ActiveOnly</ActiveStatus><IncludeRetElement>ListID</IncludeRetElement>"
            "<IncludeRetElement>CompanyName</IncludeRetElement><IncludeRetElement>FullName</IncludeRetElement>"
            "<IncludeRetElement></IncludeRetElement><IncludeRetElement>CustomerTypeRef</IncludeRetElement>"
            "</CustomerQueryRq>");
  // Three CustomerRet elements came, but the empty one is not counted. The assertion stops the
  // test here, since the columns below are read on the strength of two rows.
  ASSERT_EQ(entries->Count(), 2);
  const BoundedArray<std::string> values = entries->FieldValueStrings();
  // The first dimension is the column and the second is the record, so a value is read as (column,
  // record).
  EXPECT_EQ(values.LBound(1), 1);
  EXPECT_EQ(values.UBound(1), 5);
  EXPECT_THAT(test_support::ColumnOf(values, 1), testing::ElementsAre("80-1", "80-2"));
  EXPECT_THAT(test_support::ColumnOf(values, 2), testing::ElementsAre("Harbour", ""));
  // Both kinds of reference are decoded: &amp; becomes an ampersand, and the decimal 8211 is
  // hexadecimal 2013, the en dash.
  EXPECT_THAT(test_support::ColumnOf(values, 3), testing::ElementsAre("Harbour & Co", "Quay \u2013 Works"));
  EXPECT_THAT(test_support::ColumnOf(values, 4), testing::ElementsAre("", ""));
  EXPECT_THAT(test_support::ColumnOf(values, 5), testing::ElementsAre("Retail", ""));
  // The answer carried a refusal text with status 0, and no error came of it: the code decides,
  // not the message.
  EXPECT_EQ(entries->Errors()->Count(), 0);

  // No records: one empty row at 0; a refusal says so in Errors.
  processor->Answer(ResponseOf(QueryRs("Customer", "", "3250")));
  // A maximum of -1 is left out of the request at this version; below fwXML 4 the same value is
  // written, as the next test shows.
  entries->GetByActiveStatus(fwStatusAny, {.MaxReturned = -1});
  EXPECT_THAT(LastMessages(), testing::Not(testing::HasSubstr("MaxReturned")));
  EXPECT_EQ(entries->Count(), 0);
  // Both bounds of the record dimension are 0, so the array can still be indexed without records.
  // Real records start at 1, which keeps the empty row apart from them.
  EXPECT_EQ(entries->FieldValueStrings().LBound(2), 0);
  EXPECT_EQ(entries->FieldValueStrings().UBound(2), 0);
  ASSERT_EQ(entries->Errors()->Count(), 1);
  EXPECT_EQ(entries->Errors()->Item(Variant(1))->Description(), "Refused & logged");
}

TEST_F(GenericReaders, BelowFwXML4TheQueryIsTheSingleQueryOfWholeRecords) {
  // Replaces the fixture's 4.0, and has to come before the query, whose form depends on the
  // version.
  SetVersion("3.0", "3");
  const auto entries = New<ListEntries>();
  entries->SetListType(foListVendors);
  BoundedArray<foFields> fields(1, 1);
  fields(1) = foFldName;
  entries->SetFields(fields);
  processor->Answer(ResponseOf(QueryRs("Vendor", "<VendorRet><ListID>1</ListID><Name>Quay</Name></VendorRet>")));
  entries->GetByActiveStatus(fwStatusActive, {.MaxReturned = -1});
  // No IncludeRetElement is written, though a field was chosen: the product sends whole records
  // and the reader picks the column from them. This form also has a requestID attribute and writes
  // the maximum of -1.
  EXPECT_EQ(LastMessages(),
            "<VendorQueryRq requestID = \"1\"><MaxReturned>-1</MaxReturned><ActiveStatus>ActiveOnly</ActiveStatus>"
            "</VendorQueryRq>");
  // The record holds ListID before Name, and column 1 still gets the name, because the chosen
  // field settles the column and not the position in the record.
  EXPECT_EQ(entries->FieldValueStrings()(1, 1), "Quay");
  // A reader without a list type has no query to name, so it raises instead of gathering the
  // error.
  const auto unset = New<ListEntries>();
  EXPECT_EQ(ErrorNumberOf([&] { unset->GetByActiveStatus(fwStatusActive); }), errors::ListTypeNotSet.number);
}

TEST_F(GenericReaders, ItemsOfEveryKindGiveTheirKindDescriptionPriceAndName) {
  const auto entries = New<ListEntries>();
  entries->SetListType(foListItems);
  BoundedArray<foFields> fields(1, 4);
  fields(1) = foFldFullName;
  fields(2) = foFldItemType;
  fields(3) = foFldItemSalesDesc;
  fields(4) = foFldItemPrice;
  entries->SetFields(fields);
  // The price stands in a different place in each kind: directly in the record, as a percentage in
  // SalesOrPurchase, as SalesPrice in SalesAndPurchase, or as Price in SalesOrPurchase. The kit
  // has no description.
  processor->Answer(ResponseOf(QueryRs(
      "Item",
      "<ItemInventoryRet><Name>Bolt</Name><FullName>Parts:Bolt</FullName><SalesDesc>A bolt</SalesDesc>"
      "<SalesPrice>1.50</SalesPrice></ItemInventoryRet>"
      "<ItemServiceRet><FullName>Labour</FullName><SalesOrPurchase><Desc>Work</Desc><PricePercent>15</PricePercent>"
      "</SalesOrPurchase></ItemServiceRet>"
      "<ItemNonInventoryRet><FullName>Paint</FullName><SalesAndPurchase><SalesDesc>Tin</SalesDesc>"
      "<SalesPrice>9.00</SalesPrice></SalesAndPurchase></ItemNonInventoryRet>"
      "<ItemInventoryAssemblyRet><FullName>Kit</FullName><SalesOrPurchase><Price>4.00</Price></SalesOrPurchase>"
      "</ItemInventoryAssemblyRet>")));
  entries->GetByActiveStatus(fwStatusAny);
  // Name is asked for right after FullName, although no field of that name was chosen. The
  // substring match leaves the rest of the request unchecked.
  EXPECT_THAT(LastMessages(), testing::HasSubstr("<IncludeRetElement>FullName</IncludeRetElement>"
                                                 "<IncludeRetElement>Name</IncludeRetElement>"));
  const BoundedArray<std::string> values = entries->FieldValueStrings();
  // The bolt has both a Name and a FullName, and the column takes the full one, Parts:Bolt.
  EXPECT_THAT(test_support::ColumnOf(values, 1), testing::ElementsAre("Parts:Bolt", "Labour", "Paint", "Kit"));
  // The kind is not in the record's content. It is the record's element name without the leading
  // Item and the closing Ret: ItemInventoryAssemblyRet gives InventoryAssembly.
  EXPECT_THAT(test_support::ColumnOf(values, 2), testing::ElementsAre("Inventory", "Service", "NonInventory", "InventoryAssembly"));
  EXPECT_THAT(test_support::ColumnOf(values, 3), testing::ElementsAre("A bolt", "Work", "Tin", ""));
  // A percentage keeps its sign, so 15 from PricePercent reads "15%" and cannot be taken for a
  // price of 15.
  EXPECT_THAT(test_support::ColumnOf(values, 4), testing::ElementsAre("1.50", "15%", "9.00", "4.00"));
}

// ---- TxnEntries ----

TEST_F(GenericReaders, TxnEntriesReadTheInvoicesIdentifiers) {
  const auto entries = New<TxnEntries>();
  EXPECT_EQ(ErrorNumberOf([&] { entries->GetAll(); }), errors::TxnTypeNotSet.number);
  // The refusal comes when the type is set, not at the query, and it leaves the type as it was:
  // the next line still finds the zero value.
  EXPECT_EQ(ErrorNumberOf([&] { entries->SetTxnType(static_cast<fwEnumTxnType>(9)); }),
            errors::NotSupportedByLibrary.number);
  EXPECT_EQ(entries->TxnType(), fwEnumTxnType{});
  entries->SetTxnType(fwTxnInvoice);
  // No fields are set for invoices, and column 1 is the TxnID. In the second record it follows
  // RefNumber, so it has to be found by name.
  processor->Answer(ResponseOf(QueryRs("Invoice", "<InvoiceRet><TxnID>1-2</TxnID></InvoiceRet>"
                                                  "<InvoiceRet><RefNumber>7</RefNumber><TxnID>3&amp;4</TxnID></InvoiceRet>")));
  entries->GetAll({.MaxReturned = 10});
  EXPECT_EQ(LastMessages(),
            "<InvoiceQueryRq><MaxReturned>10</MaxReturned><IncludeRetElement>TxnID</IncludeRetElement>"
            "</InvoiceQueryRq>");
  EXPECT_EQ(entries->Count(), 2);
  EXPECT_THAT(test_support::ColumnOf(entries->FieldValueStrings(), 1), testing::ElementsAre("1-2", "3&4"));
}

// A reference to a character XML does not allow makes the response
// unreadable wherever the scan meets it: no records, and Errors says so.
TEST_F(GenericReaders, AReferenceToACharacterXmlDoesNotAllowMakesTheResponseUnreadable) {
  const auto list = New<ListEntries>();
  list->SetListType(foListCustomers);
  const auto invoices = New<TxnEntries>();
  invoices->SetTxnType(fwTxnInvoice);
  // The cases put the bad reference in a later record, in a refusal's status text and in an
  // identifier, and go through GetFirst as well. The raw reader pointers and the reference
  // captures hold because both readers outlive the loop.
  const struct {
    EntryReader* reader;
    std::function<void()> read;
    std::string response;
  } cases[] = {
      {list.get(), [&] { list->GetByActiveStatus(fwStatusAny); },
       QueryRs("Customer", "<CustomerRet><FullName>Quay</FullName></CustomerRet>"
                           "<CustomerRet><FullName>Cut&#0;off</FullName></CustomerRet>")},
      {list.get(), [&] { list->GetByActiveStatus(fwStatusAny); },
       "<CustomerQueryRs requestID=\"1\" statusCode=\"3250\" statusSeverity=\"Error\" statusMessage=\"&#xD800;\"/>"},
      {list.get(), [&] { list->GetFirst(); },
       "<CustomerQueryRs requestID=\"1\" statusCode=\"3250\" statusSeverity=\"Error\" statusMessage=\"&#0;\"/>"},
      {invoices.get(), [&] { invoices->GetAll(); },
       QueryRs("Invoice", "<InvoiceRet><TxnID>1-2&#x1F;</TxnID></InvoiceRet>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.response);
    processor->Answer(ResponseOf(c.response));
    c.read();
    // In the first case a good record comes before the bad one, and it is dropped too: a response
    // counts as a whole or not at all.
    EXPECT_EQ(c.reader->Count(), 0);
    EXPECT_EQ(c.reader->FieldValueStrings().UBound(2), 0);
    // Three of the cases use the same list reader, so a count of one also shows that the errors of
    // the previous read are cleared.
    ASSERT_EQ(c.reader->Errors()->Count(), 1);
    // Two of the cases carry status 3250, but a status text that cannot be decoded makes the
    // response unreadable, and that is reported in place of the refusal.
    EXPECT_EQ(c.reader->Errors()->Item(Variant(1))->Number(), errors::ResponseUnreadable.number);
    EXPECT_EQ(c.reader->Errors()->Item(Variant(1))->Description(),
              errors::ResponseUnreadable.Describe("Invalid character reference"));
  }
}

// A response that the DOM refuses gives GetFirst no record, and Errors
// gives the parser's reason and where it found the fault, as for a send
// whose response cannot be read.
TEST_F(GenericReaders, GetFirstOfAResponseTheDomRefusesGivesNoRecordAndSaysWhy) {
  const auto list = New<ListEntries>();
  list->SetListType(foListCustomers);
  const std::string whole = ResponseOf(QueryRs("Customer", "<CustomerRet><FullName>Quay</FullName></CustomerRet>"));
  // Two ways to be malformed: an end tag that does not match the open CustomerRet, and a response
  // cut off inside the record.
  const std::string answers[] = {
      ResponseOf(QueryRs("Customer", "<CustomerRet><FullName>Quay</FullName></CustomerQueryRs>")),
      whole.substr(0, whole.find("</CustomerRet>")),
  };
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer);
    // The answer is first parsed here on its own, so the expected reason and offset come from the
    // parser instead of being written out. The assertion makes sure that there is a fault to
    // compare with.
    xmldom::Document dom = xmldom::Document::New();
    ASSERT_FALSE(dom.LoadXml(answer));
    const xmldom::ParseErrorInfo& fault = dom.ParseError();
    processor->Answer(answer);
    EXPECT_FALSE(list->GetFirst());
    EXPECT_EQ(list->Count(), 0);
    // Going on after a failed GetFirst is allowed: it gives no record and, as the next check
    // shows, adds no second error.
    EXPECT_FALSE(list->GetNext());
    ASSERT_EQ(list->Errors()->Count(), 1);
    EXPECT_EQ(list->Errors()->Item(Variant(1))->Number(), errors::ResponseUnreadable.number);
    EXPECT_EQ(list->Errors()->Item(Variant(1))->Description(),
              errors::ResponseUnreadable.Describe(fault.reason + " at character " + std::to_string(fault.offset)));
  }
}

}  // namespace
}  // namespace pellamor
