// The purchase order and its collection: the add request byte for byte and
// its template by version, a read order (every change refused up to fwXML
// 2.0, taken after it; line and address changes reported as Dirty), the
// saved form read back the same, the setters that look names up and what
// follows them (terms and due date, addresses), the rules, Add, the queries
// and the reload of a member's lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/Fixtures.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace purchase_orders {
namespace {

using automation::ComError;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::EntriesOf;
using test_support::Fixture;
using test_support::FromRet;
using test_support::MessagesIn;
using test_support::Money;
using test_support::ResponseOf;
using test_support::RaisesError;
using test_support::StatusElement;

// The answer that most tests here read. Its numbers hang together, and the assertions depend on
// them: 2 at a rate of 45 makes the total of 90.00, and Net 30 from May 1 gives the due date of
// May 31. A change to one value has to be carried through to the others and to the tests.
constexpr const char* kOrderRet =
    "<PurchaseOrderRet><TxnID>7-1</TxnID><TimeCreated>2024-05-01T09:00:00</TimeCreated>"
    "<TimeModified>2024-05-01T09:00:00</TimeModified><EditSequence>2</EditSequence><TxnNumber>3</TxnNumber>"
    "<VendorRef><FullName>Lindqvist Supply</FullName></VendorRef><ClassRef><FullName>Retail</FullName></ClassRef>"
    "<TemplateRef><FullName>Custom PO</FullName></TemplateRef><TxnDate>2024-05-01</TxnDate>"
    "<RefNumber>PO-1</RefNumber><VendorAddress><Addr1>4 Quay Lane</Addr1></VendorAddress>"
    "<ShipAddress><Addr1>1 Mill Road</Addr1></ShipAddress><TermsRef><FullName>Net 30</FullName></TermsRef>"
    "<DueDate>2024-05-31</DueDate><ExpectedDate>2024-05-20</ExpectedDate><FOB>Dock</FOB>"
    "<TotalAmount>90.00</TotalAmount><Memo>Spring</Memo><VendorMsg>Call first</VendorMsg>"
    "<IsToBePrinted>true</IsToBePrinted><IsManuallyClosed>false</IsManuallyClosed>"
    "<IsFullyReceived>false</IsFullyReceived>"
    "<LinkedTxn><TxnID>6-1</TxnID><TxnType>ItemReceipt</TxnType><TxnDate>2024-05-06</TxnDate>"
    "<RefNumber>R-4</RefNumber><LinkType>QUANTYPE</LinkType><Amount>45.00</Amount></LinkedTxn>"
    "<PurchaseOrderLineRet><TxnLineID>7-2</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef>"
    "<Quantity>2</Quantity><Rate>45</Rate><Amount>90.00</Amount></PurchaseOrderLineRet></PurchaseOrderRet>";

// Besides the vendors and terms: a customer who ships to a mill, the vendor
// of the quay, and an employee, among the company's names.
class PurchaseOrderTest : public test_support::CompanyWithTermsTest {
protected:
  // The base set-up runs first because the names are added to the company it prepares. The
  // collection is then made the master, without which Add raises MasterOnly.
  void SetUp() override {
    CompanyWithTermsTest::SetUp();
    orders->SetIsMaster(true);
    AddRecords(entities,
               {NamedRet("Customer", "Mill Bakery", "Mill Bakery",
                         "<ShipAddress><Addr1>1 Mill Road</Addr1></ShipAddress>"),
                NamedRet("Vendor", "Lindqvist Supply", "Lindqvist Supply",
                         "<VendorAddress><Addr1>4 Quay Lane</Addr1></VendorAddress>"),
                NamedRet("Employee", "Ada Brook", "Ada Brook")});
  }

  // Created with the fixture object, before SetUp runs, so each test starts with an empty
  // collection of its own.
  Ref<PurchaseOrders> orders = New<PurchaseOrders>();
};

TEST_F(PurchaseOrderTest, TheAddRequestIsTheGoldenOneByteForByteWithTheTemplateFromFwxml30) {
  // The due date given, June 9, differs from the May 31 that the vendor's Net 30 would produce, so
  // the two can't be mistaken for each other in the request. The ampersand in the memo makes the
  // request carry a character that XML has to escape.
  const Ref<PurchaseOrder> order = orders->Add({.Vendor = "Lindqvist Supply", .Class = "Retail",
                                                .TxnDate = Date::FromParts(2024, 5, 1), .RefNumber = "PO-1",
                                                .ShipToEntity = "Mill Bakery", .DueDate = Date::FromParts(2024, 6, 9),
                                                .ExpectedDate = Date::FromParts(2024, 5, 20),
                                                .VendorMessage = "Call first", .Memo = "Spring & summer"});
  order->SetTemplate("Custom PO");
  // No rate is given: the item's own price supplies it, and 2 at 45 makes the total of 90 checked
  // next.
  order->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
  EXPECT_EQ(order->TotalAmount(), Money("90"));
  // Runs before the version is raised, because it looks at the body for a version that must lack
  // the template. The assertion macro ends the test if the helper fails fatally, so the golden
  // comparison isn't made on an order already known to be wrong.
  ASSERT_NO_FATAL_FAILURE(
      ExpectAddBodyLeavesOutBelow(*order, "<TemplateRef><FullName>Custom PO</FullName></TemplateRef>", "2.1", "2.1"));

  // From this version on TemplateRef belongs in the request, so the golden comparison has to come
  // after the switch.
  SetVersion("3.0", "3");
  ExpectGoldenAdd(*orders, *order, AnswerOfOne("PurchaseOrderAddRs", kOrderRet, "PurchaseOrderLineRet", true),
                  "purchase-order-add-request.xml", "7-1");
}

TEST_F(PurchaseOrderTest, AReadOrderRefusesChangesUpToFwxml20AndReportsLineChangesAsDirtyAfter) {
  const Ref<PurchaseOrder> order = FromRet<PurchaseOrder>(kOrderRet);
  EXPECT_EQ(order->TotalAmount(), Money("90"));
  // The version decides whether the same order object takes changes: it is refused here and
  // accepted after the switch to 3.0 below, without being read again.
  SetVersion("2.0", "2");
  // The changes cover a text, a date, a flag and two setters that take the name of another record,
  // so the refusal is shown for each kind of setter. The lambdas capture by reference and run
  // while the order is still in scope.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"Memo", [&] { order->SetMemo("Summer"); }},
      {"ExpectedDate", [&] { order->SetExpectedDate(Date::FromParts(2024, 6, 1)); }},
      {"Class", [&] { order->SetClass("Retail:Online"); }},
      {"IsManuallyClosed", [&] { order->SetIsManuallyClosed(true); }},
      {"Terms", [&] { order->SetTerms("Tenth"); }},
  };
  for (const auto& [what, change] : changes)
    EXPECT_THAT((change), RaisesError(errors::FieldCannotBeModified.number, "PurchaseOrder")) << what;
  // A refused setter must raise before it writes anything. Otherwise the order would no longer be
  // Clean, or its terms would already read Tenth.
  EXPECT_EQ(order->ObjectState(), foObjectStateClean);
  EXPECT_EQ(order->Terms(), "Net 30");

  SetVersion("3.0", "3");
  // Items are counted from 1. The new quantity works out the line's amount again, 3 at 45, and the
  // order's total follows at 135. The state is read before any header setter is called, so Dirty
  // can only come from the line.
  order->ItemLines()->Item(Variant(1))->SetQuantity(Money("3"));
  EXPECT_EQ(order->ObjectState(), foObjectStateDirty) << "a line changed";
  EXPECT_EQ(order->TotalAmount(), Money("135"));
  order->SetMemo("Summer");
  order->SetIsManuallyClosed(true);
  // The searches that follow include neighbouring elements on purpose, because the order of
  // elements in a request matters as much as their presence.
  const std::string modify = BodyOf(*order, Body::Modify);
  EXPECT_TRUE(modify.starts_with("<TxnID>7-1</TxnID><EditSequence>2</EditSequence><VendorRef>")) << modify;
  EXPECT_NE(modify.find("<PurchaseOrderLineMod><TxnLineID>7-2</TxnLineID>"), std::string::npos) << modify;
  // The due date was not touched, yet it is sent with its value as read, directly after the terms
  // and before the expected date.
  EXPECT_NE(modify.find("</TermsRef><DueDate>2024-05-31</DueDate><ExpectedDate>2024-05-20</ExpectedDate>"),
            std::string::npos)
      << modify;
  // Flags are written as 1 although the answer spelled them true, and the printed flag goes along
  // unchanged. The line modifications come only after the header's last flag.
  EXPECT_NE(modify.find("<IsToBePrinted>1</IsToBePrinted><IsManuallyClosed>1</IsManuallyClosed><PurchaseOrderLineMod>"),
            std::string::npos)
      << modify;
}

// Template, the two flags and the links go in no request, but the saved form
// keeps them with everything else the reader reads.
TEST_F(PurchaseOrderTest, ItsSavedFormReadsBackTheSame) {
  const Ref<PurchaseOrder> order = FromRet<PurchaseOrder>(kOrderRet);
  // User data is the client's own and is not in the answer, so it has to be set here to show that
  // the saved form carries it.
  order->SetUserData(Variant("kept"));
  const std::string saved = BodyOf(*order, Body::Saved);
  // The saved body comes without its enclosing element, which is put back so that the ordinary
  // reader can take it.
  const Ref<PurchaseOrder> reread = FromRet<PurchaseOrder>("<PurchaseOrderRet>" + saved + "</PurchaseOrderRet>");
  // Equal text alone would not reveal an element that the writer leaves out both times, so the
  // checks below look at single values in the order read back.
  EXPECT_EQ(BodyOf(*reread, Body::Saved), saved);
  EXPECT_EQ(reread->Template(), "Custom PO");
  EXPECT_TRUE(reread->IsToBePrinted());
  EXPECT_EQ(reread->ExpectedDate(), Date::FromParts(2024, 5, 20));
  EXPECT_EQ(reread->LinkedTxns()->Count(), 1);
  EXPECT_EQ(reread->ItemLines()->Count(), 1);
  EXPECT_EQ(reread->ShipTo()->Line1(), "1 Mill Road");
  EXPECT_EQ(reread->UserData().ToString(), "kept");
}

// The due date the terms give never falls before the order's date: a
// date-driven day too close to it moves to the next month.
TEST_F(PurchaseOrderTest, TheTermsSetTheDueDateAndALaterDateLeavesIt) {
  // Net 30 counts days: January 15 plus 30 is February 14. Tenth names a day of the month: from
  // March 3 it is still ahead, on March 10; from March 12 it has passed and becomes April 10; from
  // December 20 it crosses into January of the next year.
  const struct {
    const char* terms;
    Date txnDate;
    Date dueDate;
  } cases[] = {
      {"Net 30", Date::FromParts(2024, 1, 15), Date::FromParts(2024, 2, 14)},
      {"Tenth", Date::FromParts(2024, 3, 3), Date::FromParts(2024, 3, 10)},
      {"Tenth", Date::FromParts(2024, 3, 12), Date::FromParts(2024, 4, 10)},
      {"Tenth", Date::FromParts(2024, 12, 20), Date::FromParts(2025, 1, 10)},
  };
  for (const auto& c : cases) {
    const Ref<PurchaseOrder> order = New<PurchaseOrder>();
    // The date goes in before the terms, because the due date is worked out from the order's date
    // at the moment the terms are set.
    order->SetTxnDate(c.txnDate);
    order->SetTerms(c.terms);
    EXPECT_EQ(order->DueDate(), c.dueDate) << c.terms << " from " << c.txnDate.ToParts().day;
    // The Net 30 row shows this most clearly: January 18 would give February 17 if the due date
    // were worked out again, but it stays at February 14.
    order->SetTxnDate(c.txnDate.AddDays(3));
    EXPECT_EQ(order->DueDate(), c.dueDate) << "a later date leaves the due date";
  }
}

TEST_F(PurchaseOrderTest, TheVendorBringsItsTermsAndAddressAndTheShipToPartyItsShippingAddress) {
  const Ref<PurchaseOrder> order = New<PurchaseOrder>();
  // The terms are set first so that there is something to lose. The first vendor leaves them
  // alone, and the second replaces them with its own.
  order->SetTerms("Tenth");
  order->SetVendor("Quay Traders");
  EXPECT_EQ(order->Terms(), "Tenth") << "a vendor without terms leaves them";
  order->SetVendor("Lindqvist Supply");
  EXPECT_EQ(order->Terms(), "Net 30");
  EXPECT_EQ(order->VendorAddress()->Line1(), "4 Quay Lane");
  EXPECT_EQ(order->VendorAddress()->City(), "Harwick");
  // An empty name is ignored here, whereas an empty vendor raises an error and an empty ship-to
  // party clears the name.
  order->SetTerms("");
  EXPECT_EQ(order->Terms(), "Net 30") << "no terms change nothing";

  order->SetShipToEntity("Mill Bakery");
  EXPECT_EQ(order->ShipTo()->Line1(), "1 Mill Road") << "a customer's ship-to address";
  order->SetShipToEntity("Lindqvist Supply");
  EXPECT_EQ(order->ShipTo()->Line1(), "4 Quay Lane") << "a vendor's address";
  // Only the name is cleared. The address stays as the last party left it, so the order can still
  // be shipped there without naming anyone.
  order->SetShipToEntity("");
  EXPECT_EQ(order->ShipToEntity(), "");
  EXPECT_EQ(order->ShipTo()->Line1(), "4 Quay Lane") << "no party leaves the address";
}

// A name the list lacks raises that list's error and changes nothing; an
// employee is no party an order ships to.
TEST_F(PurchaseOrderTest, ASetterGivenANameItsListLacksRaisesThatListsError) {
  // The last field tells whether the setter asks the product about a name it can't find. An empty
  // vendor is refused without asking, and the employee is found among the names and refused for
  // its type. The source in the employee's row has a space after the colon that the other rows
  // lack.
  const struct {
    const char* what;
    std::function<void(PurchaseOrder&)> set;
    int32_t number;
    const char* source;
    bool asksTheProduct;
  } cases[] = {
      {"vendor", [](PurchaseOrder& o) { o.SetVendor("Nobody"); }, errors::VendorDoesNotExist.number,
       "Pellamor:PurchaseOrder", true},
      {"no vendor", [](PurchaseOrder& o) { o.SetVendor(""); }, errors::VendorDoesNotExist.number,
       "Pellamor:PurchaseOrder", false},
      {"terms", [](PurchaseOrder& o) { o.SetTerms("Nobody"); }, errors::TermCodeDoesNotExist.number,
       "Pellamor:PurchaseOrder", true},
      {"ship-to party", [](PurchaseOrder& o) { o.SetShipToEntity("Nobody"); }, errors::EntityDoesNotExist.number,
       "Pellamor:PurchaseOrder", true},
      {"employee", [](PurchaseOrder& o) { o.SetShipToEntity("Ada Brook"); }, errors::UnknownEntityType.number,
       "Pellamor: PurchaseOrder", false},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh order with a vendor already set, so a setter that cleared or replaced
    // a value before raising would show up in the comparison.
    const Ref<PurchaseOrder> order = orders->Add({.Vendor = "Quay Traders", .TxnDate = Date::FromParts(2024, 5, 1)});
    const std::string before = BodyOf(*order, Body::Saved);
    // The answer has to be waiting before the setter runs, since the setter itself sends the
    // query.
    if (c.asksTheProduct) AnswerNoMatch();
    EXPECT_THAT(([&] { c.set(*order); }), RaisesError(c.number, c.source)) << c.what;
    // Comparing the whole saved form covers every value written there, not just the one the setter
    // is named after.
    EXPECT_EQ(BodyOf(*order, Body::Saved), before) << c.what;
  }
}

TEST_F(PurchaseOrderTest, ValidationNeedsAVendorAndALineWithAnItemAndDropsTrailingBlankLines) {
  // One run reports both faults instead of stopping at the first. The text of the NeedsLine entry
  // is the number of lines, here 0.
  const Ref<PurchaseOrder> empty = orders->Add();
  EXPECT_FALSE(empty->Validate());
  EXPECT_EQ(EntriesOf(*empty->Errors()),
            (std::vector<std::pair<int32_t, std::string>>{{errors::VendorRequired.number, "Vendor"},
                                                          {errors::NeedsLine.number, "0"}}));

  // Validation changes the order: of the three lines, the two blank ones at the end are removed
  // and the one with an item remains.
  const Ref<PurchaseOrder> trailing = orders->Add({.Vendor = "Quay Traders"});
  trailing->ItemLines()->Add({.Item = "Labor"});
  trailing->ItemLines()->Add();
  trailing->ItemLines()->Add();
  EXPECT_TRUE(trailing->Validate());
  EXPECT_EQ(trailing->ItemLines()->Count(), 1);

  const Ref<PurchaseOrder> blank = orders->Add({.Vendor = "Quay Traders"});
  for (int line = 0; line < 3; ++line) blank->ItemLines()->Add();
  EXPECT_FALSE(blank->Validate());
  EXPECT_EQ(blank->ItemLines()->Count(), 0);
  // The entry says 3 although the collection is already empty, so the number is that of the lines
  // before the blank ones were dropped.
  EXPECT_EQ(EntriesOf(*blank->Errors()),
            (std::vector<std::pair<int32_t, std::string>>{{errors::NeedsLine.number, "3"}}));
  // The same order is used again because its earlier error must not survive into the next run.
  blank->ItemLines()->Add({.Item = "Labor"});
  EXPECT_TRUE(blank->Validate()) << "the errors of the run before are gone";
}

// The addresses given replace all seven parts, empty ones too; none given
// keeps what the vendor and the ship-to party brought.
TEST_F(PurchaseOrderTest, AddSetsTheHeaderAndTheAddressesGivenWhole) {
  // No address part is given in this call, so both addresses come from the parties' records. The
  // terms come from the vendor too, the printed flag defaults to false, and the order gets a date
  // though none was passed.
  const Ref<PurchaseOrder> kept = orders->Add({.Vendor = "Lindqvist Supply", .ShipToEntity = "Mill Bakery"});
  EXPECT_EQ(kept->VendorAddress()->Line1(), "4 Quay Lane");
  EXPECT_EQ(kept->ShipTo()->Line1(), "1 Mill Road");
  EXPECT_FALSE(kept->IsToBePrinted());
  EXPECT_EQ(kept->Terms(), "Net 30");
  EXPECT_NE(kept->TxnDate(), Date());

  // A single part is enough to count as an address given: the city alone empties Line1, which the
  // vendor had filled, and the country alone does the same for the ship-to address.
  const Ref<PurchaseOrder> given = orders->Add({.Vendor = "Lindqvist Supply", .ShipToEntity = "Mill Bakery",
                                                .Terms = "Tenth", .IsToBePrinted = true,
                                                .VendorAddressCity = "Oldport", .ShippingAddressCountry = "Norway"});
  EXPECT_EQ(given->VendorAddress()->City(), "Oldport");
  EXPECT_EQ(given->VendorAddress()->Line1(), "") << "the parts not given are emptied";
  EXPECT_EQ(given->ShipTo()->Country(), "Norway");
  EXPECT_EQ(given->ShipTo()->Line1(), "");
  EXPECT_EQ(given->Terms(), "Tenth") << "the terms given come after the vendor's";
  // Add has to use the order's date when the vendor's terms give the due date: May 1 plus 30 days
  // is May 31.
  const Ref<PurchaseOrder> dated = orders->Add({.Vendor = "Lindqvist Supply", .TxnDate = Date::FromParts(2024, 5, 1)});
  EXPECT_EQ(dated->DueDate(), Date::FromParts(2024, 5, 31)) << "the vendor's terms, for the order's date";
  const Ref<PurchaseOrder> due = orders->Add(
      {.Vendor = "Lindqvist Supply", .TxnDate = Date::FromParts(2024, 5, 1), .DueDate = Date::FromParts(2024, 5, 9)});
  EXPECT_EQ(due->DueDate(), Date::FromParts(2024, 5, 9)) << "a due date given stands over the terms'";
  EXPECT_TRUE(given->IsToBePrinted());
  // The four successful calls above, for kept, given, dated and due, each left one member in the
  // collection.
  EXPECT_EQ(orders->Count(), 4);
  EXPECT_THAT(([&] { New<PurchaseOrders>()->Add(); }),
              RaisesError(errors::MasterOnly.number, "PurchaseOrder")) << "Add on a collection that is not the master";
}

TEST_F(PurchaseOrderTest, EveryQueryAsksForLinkedTransactionsFromFwxml30AndTheDateQueriesNameAnEntity) {
  // Below 3.0 the setter raises even for false, so it is the use of the property that is refused
  // and not the value.
  SetVersion("2.1", "2.1");
  EXPECT_THAT(([&] { orders->SetIncludeLinkedTxns(false); }),
              RaisesError(errors::FeatureNotSupported.number, "Pellamor")) << "IncludeLinkedTxns at fwXML 2.1";
  SetVersion("3.0", "3");
  // Set once on the collection, it applies to each query below without being passed as an option.
  orders->SetIncludeLinkedTxns(true);
  // The common end of every expected request. The queries that pass no options expect line items
  // too, so including them is the default.
  const std::string links = "<IncludeLineItems>true</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>";
  // An entity with children becomes FullNameWithChildren, while WithChildren without an entity
  // adds no filter at all. An empty end date leaves out ToTxnDate, and a maximum of 0 is not
  // written, so neither turns into a limit in the request.
  const struct {
    const char* name;
    std::function<void(PurchaseOrders&)> query;
    std::string elements;
  } cases[] = {
      {"GetByDateMacro",
       [](PurchaseOrders& c) { c.GetByDateMacro(LastMonth, {.Entity = "Retail", .WithChildren = true}); },
       "<TxnDateRangeFilter><DateMacro>LastMonth</DateMacro></TxnDateRangeFilter>"
       "<EntityFilter><FullNameWithChildren>Retail</FullNameWithChildren></EntityFilter>" +
           links},
      {"GetByDateSpan",
       [](PurchaseOrders& c) { c.GetByDateSpan(Date::FromParts(2024, 1, 1), Date(), {.WithChildren = true}); },
       "<TxnDateRangeFilter><FromTxnDate>2024-01-01</FromTxnDate></TxnDateRangeFilter>" + links},
      {"GetAll",
       [](PurchaseOrders& c) {
         c.GetAll({.IncludeLineItems = true, .MaxReturned = 0, .PaidStatus = fwPaidStatusPaidOnly});
       },
       "<PaidStatus>PaidOnly</PaidStatus>" + links},
      {"GetByRefNumber", [](PurchaseOrders& c) { c.GetByRefNumber("A", "B"); },
       "<RefNumberRangeFilter><FromRefNumber>A</FromRefNumber><ToRefNumber>B</ToRefNumber></RefNumberRangeFilter>" +
           links},
      {"GetByTxnID", [](PurchaseOrders& c) { c.GetByTxnID("7-1"); }, "<TxnID>7-1</TxnID>" + links},
  };
  ExpectQueriesAsk(*orders, "PurchaseOrder", cases);
}

// An order read without its lines reads them, once, through the master,
// with the links its read brought.
TEST_F(PurchaseOrderTest, TheLinesOfAnOrderReadWithoutThemAreReadOnceThroughTheMaster) {
  // The company's own collection is marked as master as well, beside the fixture's, for the read
  // that ItemLines sets off further down.
  company->Collection(CompanyCollection::PurchaseOrders).As<PurchaseOrders>()->SetIsMaster(true);
  // The last argument leaves the lines out of the answer, which puts the order in the state this
  // test needs: read, but with its lines still to be fetched.
  processor->Answer(AnswerOfOne("PurchaseOrderQueryRs", kOrderRet, "PurchaseOrderLineRet", false));
  orders->GetAll({.IncludeLineItems = false});
  const Ref<PurchaseOrder> order = orders->Item(Variant(1));
  ASSERT_TRUE(order);
  // The header is changed before the lines are fetched. The second answer still says Spring, so a
  // reload that took over the whole record would lose this memo.
  order->SetMemo("Summer");
  processor->Answer(AnswerOfOne("PurchaseOrderQueryRs", kOrderRet, "PurchaseOrderLineRet", true));
  // This access is what sends the query, so the request examined next is the last one the
  // processor received. It names the order by its TxnID and asks for the links as well as the
  // lines.
  ASSERT_EQ(order->ItemLines()->Count(), 1);
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<PurchaseOrderQueryRq><TxnID>7-1</TxnID><IncludeLineItems>true</IncludeLineItems>"
            "<IncludeLinkedTxns>true</IncludeLinkedTxns></PurchaseOrderQueryRq>");
  EXPECT_EQ(order->LinkedTxns()->Count(), 1);
  EXPECT_EQ(order->Memo(), "Summer") << "the header keeps the client's change";
  // The count is taken after the first access. If the second one asked again, the number of calls
  // would grow, so an equal number shows that the lines are kept once read.
  const size_t calls = processor->Calls().size();
  EXPECT_EQ(order->ItemLines()->Count(), 1);
  EXPECT_EQ(processor->Calls().size(), calls);
}

}  // namespace
}  // namespace purchase_orders
}  // namespace pellamor
