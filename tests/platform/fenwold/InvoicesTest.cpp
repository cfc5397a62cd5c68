// Invoices in the product: adds with item and item group lines and the
// totals the product computes (subtotal, sales tax on the taxable lines,
// balance, paid flag), numbering, refusals, queries by their filters,
// modifies, voids and deletions; what an add takes from its customer and its
// terms, the receivables account, percentage lines, and what a payment
// applied to an invoice links to it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/Messages.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The builders nest their content as given and check nothing, so the tests can also use them for
// messages that must be refused.
std::string InvoiceAdd(std::string_view content) { return Wrapped("InvoiceAddRq", Wrapped("InvoiceAdd", content)); }

// The TxnID and EditSequence come before the content. The EditSequence must be the invoice's
// current one, or the modify is refused as stale.
std::string InvoiceMod(std::string_view txnId, std::string_view editSequence, std::string_view content) {
  return Wrapped("InvoiceModRq", Wrapped("InvoiceMod", Wrapped("TxnID", txnId) +
                                                           Wrapped("EditSequence", editSequence) + std::string(content)));
}

std::string InvoiceQuery(std::string_view filters) { return Wrapped("InvoiceQueryRq", filters); }

// The fields in more follow the ItemRef in the order the caller wrote them. With nothing more, the
// line takes its price from the item and counts as one: Repairs then comes to 40.00 and Bolts to
// 4.00.
std::string LineAdd(std::string_view item, std::string_view more = {}) {
  return Wrapped("InvoiceLineAdd", Named("ItemRef", item) + std::string(more));
}

// The customers, items, terms and accounts that the messages name come from SalesCompanyTest,
// apart from those a test adds itself. The tests count on Repairs at 40.00 and taxable, Bolts at
// 4.00 and untaxed, and State Tax at 7.5%.
class InvoicesTest : public SalesCompanyTest {
protected:
  // Adds an invoice for customer with one line of Repairs and returns its Ret.
  pugi::xml_document AddInvoice(std::string_view date, std::string_view ref, std::string_view quantity,
                                std::string_view customer = "Acme") {
    // The invoice is taxed, so a quantity of 2 gives 80.00 and 6.00 of tax, 86.00 owed. A quantity
    // of 0 gives an invoice of nothing. The Ret is returned as a document of its own, which the
    // caller must keep for as long as it uses nodes or texts from it.
    return FirstRet(Send(InvoiceAdd(Named("CustomerRef", customer) + Wrapped("TxnDate", date) + Wrapped("RefNumber", ref) +
                               Named("ItemSalesTaxRef", "State Tax") +
                               LineAdd("Repairs", Wrapped("Quantity", quantity)))));
  }
};

TEST_F(InvoicesTest, AnAddKeepsItsHeaderAndLinesInRetOrderWithTheTotalsTheProductComputes) {
  // The message starts with the Memo, while the Ret has it after BalanceRemaining: the order
  // checked below is the Ret's own and not that of the message. The bolts are given a rate of 5 in
  // place of the item's 4.00, and the kit adds lines of its own.
  const pugi::xml_document added = FirstRet(Send(InvoiceAdd(
      "<Memo>March visit</Memo>" + Named("CustomerRef", "Acme") + Named("ClassRef", "Retail") +
      Named("ARAccountRef", "Receivables") + "<TxnDate>2024-03-02</TxnDate><RefNumber>1041</RefNumber>"
      "<BillAddress><Addr1>Acme Ltd</Addr1><City>Portland</City></BillAddress>"
      "<ShipAddress><Addr1>Dock 4</Addr1></ShipAddress><PONumber>PO-7</PONumber>" +
      Named("TermsRef", "Net 30") + "<DueDate>2024-04-01</DueDate><FOB>Portland</FOB><ShipDate>2024-03-03</ShipDate>" +
      Named("ShipMethodRef", "Courier") + Named("ItemSalesTaxRef", "State Tax") + Named("CustomerMsgRef", "Thank you") +
      "<IsToBePrinted>true</IsToBePrinted>" + Named("CustomerSalesTaxCodeRef", "Tax") +
      LineAdd("Repairs", "<Desc>Pump</Desc><Quantity>2</Quantity>") +
      LineAdd("Bolts", "<Quantity>3</Quantity><Rate>5</Rate>" + Named("ClassRef", "Retail")) +
      Wrapped("InvoiceLineGroupAdd", Named("ItemGroupRef", "Repair Kit") + "<Quantity>1</Quantity>"))));
  // Nodes are handles into the document, so added has to outlive ret and every node reached from
  // it.
  const pugi::xml_node ret = added.document_element();
  EXPECT_EQ(std::string(ret.name()), "InvoiceRet");
  EXPECT_THAT(ChildTags(ret),
              ElementsAre("TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "CustomerRef",
                          "ClassRef", "ARAccountRef", "TxnDate", "RefNumber", "BillAddress", "ShipAddress",
                          "IsPending", "PONumber", "TermsRef", "DueDate", "FOB", "ShipDate", "ShipMethodRef",
                          "Subtotal", "ItemSalesTaxRef", "SalesTaxPercentage", "SalesTaxTotal", "AppliedAmount",
                          "BalanceRemaining", "Memo", "IsPaid", "CustomerMsgRef", "IsToBePrinted",
                          "CustomerSalesTaxCodeRef", "InvoiceLineRet", "InvoiceLineRet", "InvoiceLineGroupRet"));
  // 2 x 40 + 3 x 5 + the kit (40 and 4 x 4); the tax is 7.5% of the taxable repairs, 120.
  EXPECT_EQ(std::string(ret.child_value("Subtotal")), "151.00");
  // Only the 80.00 of repairs on the first line and the 40.00 in the kit are taxed. The 15.00 and
  // 16.00 of bolts count in the subtotal alone, so 151.00 and 9.00 of tax make 160.00.
  EXPECT_EQ(std::string(ret.child_value("SalesTaxPercentage")), "7.50");
  EXPECT_EQ(std::string(ret.child_value("SalesTaxTotal")), "9.00");
  EXPECT_EQ(std::string(ret.child_value("AppliedAmount")), "0.00");
  EXPECT_EQ(std::string(ret.child_value("BalanceRemaining")), "160.00");
  EXPECT_EQ(std::string(ret.child_value("IsPaid")), "false");

  const pugi::xml_node repairs = ret.child("InvoiceLineRet");
  EXPECT_THAT(ChildTags(repairs), ElementsAre("TxnLineID", "ItemRef", "Desc", "Quantity", "Rate", "Amount"));
  EXPECT_EQ(std::string(repairs.child_value("Rate")), "40.00") << "the item's sales price";
  // Desc is missing because none was given for this line, and ClassRef is there because one was.
  EXPECT_THAT(ChildTags(repairs.next_sibling()),
              ElementsAre("TxnLineID", "ItemRef", "Quantity", "Rate", "ClassRef", "Amount"));
  const pugi::xml_node group = ret.child("InvoiceLineGroupRet");
  EXPECT_THAT(ChildTags(group), ElementsAre("TxnLineID", "ItemGroupRef", "Quantity", "IsPrintItemsInGroup",
                                            "TotalAmount", "InvoiceLineRet", "InvoiceLineRet"));
  EXPECT_EQ(std::string(group.child_value("TotalAmount")), "56.00");
  // The members come last in the group, so its last child is the bolts. They keep the item's 4.00
  // although the bolts line above has a rate of 5.
  EXPECT_EQ(std::string(group.last_child().child_value("Rate")), "4.00");
  // Two single lines, the group and its two members: the group has a TxnLineID of its own beside
  // those of its members.
  EXPECT_EQ(Count(Send(InvoiceQuery("<IncludeLineItems>true</IncludeLineItems>")), "//TxnLineID"), 5);
}

// A line may be text alone; a group's member priced by a percentage (a
// handling charge of 10 %) takes that share of the member before it (the
// repairs, 40.00).
TEST_F(InvoicesTest, ALineOfTextAndAMemberPricedByAPercentage) {
  // The charge has to be added before the group that names it, and both go in one request. The
  // count of 2 shows that both were accepted. In the group the repairs come first, because the
  // percentage needs a member before it.
  EXPECT_EQ(Count(Send("<ItemOtherChargeAddRq><ItemOtherChargeAdd><Name>Handling</Name>" +
                       Named("SalesTaxCodeRef", "Non") + "<SalesOrPurchase><PricePercent>10</PricePercent>" +
                       Named("AccountRef", "Wages") + "</SalesOrPurchase></ItemOtherChargeAdd></ItemOtherChargeAddRq>"
                       "<ItemGroupAddRq><ItemGroupAdd><Name>Handled Repairs</Name><ItemGroupLine>" +
                       Named("ItemRef", "Repairs") + "<Quantity>1</Quantity></ItemGroupLine><ItemGroupLine>" +
                       Named("ItemRef", "Handling") +
                       "<Quantity>1</Quantity></ItemGroupLine></ItemGroupAdd></ItemGroupAddRq>"),
                  "//*[@statusCode='0']"),
            2);
  // The group is given no quantity and its members count once: 40.00 for the repairs and 10% of
  // it, 4.00, for the handling.
  const pugi::xml_document added = FirstRet(Send(InvoiceAdd(
      Named("CustomerRef", "Acme") + Wrapped("InvoiceLineGroupAdd", Named("ItemGroupRef", "Handled Repairs")) +
      Wrapped("InvoiceLineAdd", "<Desc>Thank you</Desc>"))));
  const pugi::xml_node ret = added.document_element();
  const pugi::xml_node group = ret.child("InvoiceLineGroupRet");
  EXPECT_EQ(std::string(group.child_value("TotalAmount")), "44.00");
  const pugi::xml_node handling = group.last_child();
  EXPECT_EQ(std::string(handling.child_value("RatePercent")), "10.00");
  // A member priced by a percentage answers RatePercent in place of Rate.
  EXPECT_FALSE(handling.child("Rate"));
  EXPECT_EQ(std::string(handling.child_value("Amount")), "4.00");
  const pugi::xml_node text = ret.child("InvoiceLineRet");
  EXPECT_FALSE(text.child("ItemRef"));
  EXPECT_EQ(std::string(text.child_value("Desc")), "Thank you");
  // The line of text has no amount, so the subtotal is that of the group alone.
  EXPECT_EQ(std::string(ret.child_value("Subtotal")), "44.00");
}

// Two kinds of refusal are told apart here. A message that is well formed but cannot be carried
// out answers a status of its own, while one that breaks the shape of the request raises an error
// for the call.
TEST_F(InvoicesTest, AddsAndModifiesAreChecked) {
  const pugi::xml_document added = AddInvoice("2024-03-02", "1001", "1");
  const std::string txnId = added.document_element().child_value("TxnID");
  const std::string acme = Named("CustomerRef", "Acme");
  // Repairs exists, but it is neither an item group nor a sales tax item, so a reference must also
  // be of the right kind. Of the two bolts amounts each fits, but their sum, 922337203685478, is
  // past the largest amount, 922337203685477.5807. The modify with EditSequence 1 names a real
  // invoice and fails as stale; the other names an invoice that does not exist and fails as not
  // found.
  const struct {
    std::string message;
    int32_t status;
  } cases[] = {
      {InvoiceAdd(Named("CustomerRef", "Nobody")), status::InvalidReference},
      {InvoiceAdd(acme + LineAdd("No Such Item")), status::InvalidReference},
      {InvoiceAdd(acme + Wrapped("InvoiceLineGroupAdd", Named("ItemGroupRef", "Repairs"))), status::InvalidReference},
      {InvoiceAdd(acme + Named("ItemSalesTaxRef", "Repairs")), status::InvalidReference},
      {InvoiceAdd(acme + LineAdd("Repairs", Named("SalesTaxCodeRef", "Exempt"))), status::InvalidReference},
      {InvoiceAdd(acme + "<RefNumber>123456789012</RefNumber>"), status::TextTooLong},
      {InvoiceAdd(acme + LineAdd("Bolts", "<Amount>922337203685477</Amount>") + LineAdd("Bolts", "<Amount>1</Amount>")),
       status::AmountOutOfRange},
      {InvoiceMod(txnId, "1", "<Memo>late</Memo>"), status::StaleEditSequence},
      {InvoiceMod("80000099-1", "1", "<Memo>late</Memo>"), status::NotFound},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Find(Send(c.message), "//@statusCode"), std::to_string(c.status)) << c.message;
  EXPECT_THAT(RefNumbersOf(Send(InvoiceQuery(""))), ElementsAre("1001")) << "nothing refused was kept";

  // An invoice needs its customer, Subtotal and IsPaid are computed and cannot be given, and a
  // line without an item may hold text, as tested above, but not a quantity.
  const std::string malformed[] = {
      InvoiceAdd(LineAdd("Repairs")),
      InvoiceAdd(acme + "<Subtotal>5</Subtotal>"),
      InvoiceAdd(acme + Wrapped("InvoiceLineAdd", "<Quantity>1</Quantity>")),
      InvoiceAdd(acme + "<IsPaid>true</IsPaid>"),
  };
  // Send throws for these, so the matcher is handed a function to call and not an answer to read.
  for (const std::string& message : malformed)
    EXPECT_THAT([&] { Send(message); }, RaisesError(processor_errors::MalformedRequest)) << message;
}

// Quantities and rates keep four decimals, amounts two. Zeros past the last decimal kept are no
// loss: a Quantity of 1.00010 is taken as 1.0001, but 1.00001 is refused rather than rounded.
// Answers show at least two decimals, so 3 reads 3.00.
TEST_F(InvoicesTest, ALineKeepsTheDecimalsItsFieldHoldsAndRefusesMore) {
  const struct {
    const char* field;
    const char* given;
    const char* kept;  // nullptr: refused
  } cases[] = {
      {"Quantity", "1.0001", "1.0001"},  {"Quantity", "2.5", "2.50"},      {"Quantity", "3", "3.00"},
      {"Quantity", "1.00010", "1.0001"}, {"Quantity", "1.00001", nullptr}, {"Rate", "19.9999", "19.9999"},
      {"Rate", "0.125", "0.125"},        {"Rate", "19.99991", nullptr},    {"Amount", "1.01", "1.01"},
      {"Amount", "1.0100", "1.01"},      {"Amount", "1.001", nullptr},     {"Amount", "1.0001", nullptr},
  };
  // Counts the invoices that were accepted, to be compared with what the company file holds at the
  // end. This needs a company that starts without invoices.
  int kept = 0;
  for (const auto& c : cases) {
    const std::string answer =
        Send(InvoiceAdd(Named("CustomerRef", "Acme") + LineAdd("Bolts", Wrapped(c.field, c.given))));
    const std::string where = std::string(c.field) + " " + c.given;
    if (c.kept) {
      ++kept;
      EXPECT_EQ(Find(answer, "//@statusCode"), "0") << where;
      EXPECT_EQ(Find(answer, ("//InvoiceLineRet/" + std::string(c.field)).c_str()), c.kept) << where;
    } else {
      EXPECT_EQ(Find(answer, "//@statusCode"), std::to_string(status::AmountOutOfRange)) << where;
      const std::string message = Find(answer, "//@statusMessage");
      // The refusal must name both the field and the value as it was given, so that the sender can
      // find the line at fault.
      EXPECT_NE(message.find(c.field), std::string::npos) << message;
      EXPECT_NE(message.find(c.given), std::string::npos) << message;
    }
  }
  EXPECT_EQ(Count(Send(InvoiceQuery("")), "//InvoiceRet"), kept) << "nothing refused was kept";

  // 1.0001 x 10000 is 10001.00. A quantity cut to two decimals would give 10000.00.
  const pugi::xml_document added = FirstRet(Send(InvoiceAdd(
      Named("CustomerRef", "Acme") + LineAdd("Bolts", "<Quantity>1.0001</Quantity><Rate>10000</Rate>"))));
  EXPECT_EQ(std::string(added.document_element().child("InvoiceLineRet").child_value("Amount")), "10001.00")
      << "the fourth decimal of the quantity counts in the amount";
}

TEST_F(InvoicesTest, QueriesSelectByTheirFiltersInAnyOrder) {
  // Dates and numbers rise together, so the expected lists stand in the same order by date, by
  // number and by time of adding.
  AddInvoice("2024-01-10", "A-100", "1");
  AddInvoice("2024-03-05", "A-200", "2", "Zebra Café");
  // The document is a temporary that ends with this statement, so the text is copied into a
  // string; a pointer to it would be left dangling.
  const std::string third = AddInvoice("2024-03-12", "B-300", "0").document_element().child_value("TxnID");
  // Expected numbers are compared in order. StartsWith ignores case, as a- finds A-100 and A-200.
  // A range given only its start is open at the end: from A-150 it takes in A-200 and B-300.
  // MaxReturned cuts the list after its first two. Asking for lines or links changes what an
  // invoice shows, not which invoices are found.
  const struct {
    std::string filters;
    std::vector<std::string> refs;
  } cases[] = {
      {"", {"A-100", "A-200", "B-300"}},
      {"<TxnID>" + third + "</TxnID>", {"B-300"}},
      {"<MaxReturned>2</MaxReturned><IncludeLineItems>true</IncludeLineItems>", {"A-100", "A-200"}},
      {"<RefNumberFilter><MatchCriterion>StartsWith</MatchCriterion><RefNumber>a-</RefNumber></RefNumberFilter>",
       {"A-100", "A-200"}},
      {"<RefNumberRangeFilter><FromRefNumber>A-150</FromRefNumber></RefNumberRangeFilter>", {"A-200", "B-300"}},
      {"<TxnDateRangeFilter><FromTxnDate>2024-03-01</FromTxnDate></TxnDateRangeFilter>", {"A-200", "B-300"}},
      {"<EntityFilter><FullName>Zebra Café</FullName></EntityFilter>", {"A-200"}},
      // An invoice of nothing owes nothing: it is paid.
      {"<PaidStatus>PaidOnly</PaidStatus>", {"B-300"}},
      {"<PaidStatus>NotPaidOnly</PaidStatus>", {"A-100", "A-200"}},
      {"<PaidStatus>All</PaidStatus><IncludeLinkedTxns>true</IncludeLinkedTxns>", {"A-100", "A-200", "B-300"}},
  };
  for (const auto& c : cases) EXPECT_THAT(RefNumbersOf(Send(InvoiceQuery(c.filters))), ElementsAreArray(c.refs)) << c.filters;
}

// The next number is one more than the highest number in use, and it belongs to the company file
// and not to a session. Requests from 2.1 on are numbered; an add from an older one stays without
// a number and uses none up, so 1043 follows 1042.
TEST_F(InvoicesTest, AnInvoiceWithoutANumberIsNumberedFromFwxml21InEverySession) {
  AddInvoice("2024-03-02", "1041", "1");
  // A RefNumber that is not a number, added after 1041, neither breaks the sequence nor restarts
  // it.
  AddInvoice("2024-03-02", "Walk-in", "1");
  const std::string unnumbered = InvoiceAdd(Named("CustomerRef", "Acme") + LineAdd("Bolts"));
  EXPECT_EQ(Find(Send(unnumbered, "2.1"), "//RefNumber"), "1042");
  EXPECT_EQ(Count(Send(unnumbered, "2.0"), "//InvoiceRet/RefNumber"), 0) << "older requests are left unnumbered";

  // A second session on the same company file, as numbering clients open one.
  const std::string second = processor_->BeginSession(CompanyPath().string(), 2);
  // Send takes no session, so this request goes to the processor directly with the second one. It
  // continues from the 1042 given in the first session, and the first goes on from its 1043.
  EXPECT_EQ(Find(Answers(processor_->ProcessRequest(second, Request(unnumbered, "2.1"))), "//RefNumber"), "1043");
  processor_->EndSession(second);
  EXPECT_EQ(Find(Send(unnumbered, "3.0"), "//RefNumber"), "1044");
  // Empty counts as left out: the invoice is numbered like one without the field, and is not kept
  // with an empty number.
  const std::string emptyNumber = InvoiceAdd(Named("CustomerRef", "Acme") + "<RefNumber></RefNumber>");
  EXPECT_EQ(Find(Send(emptyNumber, "2.1"), "//RefNumber"), "1045") << "an empty RefNumber gives none";

  // Another edition numbers from its 2.0, which the library's numbering sends.
  HostSettings canadian;
  canadian.edition = "CA";
  canadian.country = "CA";
  // The host has to change before the requests with a CA version are sent, and it stays changed to
  // the end of the test. The sequence goes on across editions, while CA1.1 is too old to be
  // numbered.
  faults_->OverrideHost(canadian);
  EXPECT_EQ(Find(Send(unnumbered, "CA2.0"), "//RefNumber"), "1046");
  EXPECT_EQ(Count(Send(unnumbered, "CA1.1"), "//InvoiceRet/RefNumber"), 0);
}

// Add, change a line, add one and drop one, then void and delete.
TEST_F(InvoicesTest, AnInvoiceGoesThroughItsWholeLife) {
  // 80.00 of repairs with 6.00 of tax, and one bolt at 4.00, since a line without a quantity
  // counts as one: 90.00 in all.
  const pugi::xml_document added = FirstRet(Send(InvoiceAdd(
      Named("CustomerRef", "Zebra Café") + "<RefNumber>2001</RefNumber><Memo>Pumps</Memo>" +
      Named("ItemSalesTaxRef", "State Tax") + LineAdd("Repairs", "<Quantity>2</Quantity>") + LineAdd("Bolts"))));
  const pugi::xml_node ret = added.document_element();
  const std::string txnId = ret.child_value("TxnID");
  EXPECT_EQ(std::string(ret.child_value("BalanceRemaining")), "90.00");
  // The first line is the repairs. The modify needs its TxnLineID to change that line and not add
  // another.
  const std::string kept = ret.child("InvoiceLineRet").child_value("TxnLineID");

  // Time passes between the add and the modify, which must leave the invoice with a new
  // EditSequence.
  clock_.Sleep(60'000);
  // The lines given are the whole new set: one with a known TxnLineID is changed, one with -1 is
  // new, and one not mentioned is dropped. Header fields work the other way: those left out keep
  // their values.
  const pugi::xml_document modified = FirstRet(Send(InvoiceMod(
      txnId, ret.child_value("EditSequence"),
      "<Memo>Pumps and kit</Memo><InvoiceLineMod><TxnLineID>" + kept +
          "</TxnLineID><Quantity>3</Quantity></InvoiceLineMod><InvoiceLineGroupMod><TxnLineID>-1</TxnLineID>" +
          Named("ItemGroupRef", "Repair Kit") + "</InvoiceLineGroupMod>")));
  const pugi::xml_node changed = modified.document_element();
  EXPECT_EQ(std::string(changed.child_value("RefNumber")), "2001") << "a field not given stays";
  EXPECT_NE(std::string(changed.child_value("EditSequence")), std::string(ret.child_value("EditSequence")));
  // The bolts line, not given, is dropped: 3 x 40 and the kit, 56, with 7.5% of 160 taxable.
  EXPECT_EQ(ChildTags(changed).back(), "InvoiceLineGroupRet");
  // The path takes only the lines directly under the invoice. The kit's members are also called
  // InvoiceLineRet but stand inside their group, and //InvoiceLineRet would count them as well.
  EXPECT_EQ(Count(Send(InvoiceQuery("<TxnID>" + txnId + "</TxnID><IncludeLineItems>true</IncludeLineItems>")),
                  "/InvoiceQueryRs/InvoiceRet/InvoiceLineRet"),
            1);
  EXPECT_EQ(std::string(changed.child_value("Subtotal")), "176.00");
  EXPECT_EQ(std::string(changed.child_value("SalesTaxTotal")), "12.00");
  EXPECT_EQ(std::string(changed.child_value("BalanceRemaining")), "188.00");
  // This is the EditSequence from the add, which the first modify has replaced.
  EXPECT_EQ(Find(Send(InvoiceMod(txnId, ret.child_value("EditSequence"), "<Memo>late</Memo>")), "//@statusCode"),
            std::to_string(status::StaleEditSequence));

  const std::string zebra = Find(Send("<CustomerQueryRq><FullName>Zebra Café</FullName></CustomerQueryRq>"), "//ListID");
  const std::string deleteZebra = "<ListDelRq><ListDelType>Customer</ListDelType><ListID>" + zebra + "</ListID></ListDelRq>";
  // The invoice still names this customer, so it cannot be deleted. The same message is sent again
  // at the end, when the invoice is gone, and then succeeds.
  EXPECT_EQ(Find(Send(deleteZebra), "//@statusCode"), std::to_string(status::InUse));

  const std::string byId = "<TxnID>" + txnId + "</TxnID>";
  EXPECT_EQ(Find(Send("<TxnVoidRq><TxnVoidType>Invoice</TxnVoidType>" + byId + "</TxnVoidRq>"), "//@statusCode"), "0");
  // A void keeps the invoice and its lines, marks the memo in front of its old text and sets the
  // amounts to zero. Nothing is owed any more, so it counts as paid.
  const std::string afterVoid = Send(InvoiceQuery(byId + "<IncludeLineItems>true</IncludeLineItems>"));
  EXPECT_EQ(Find(afterVoid, "//InvoiceRet/Memo"), "VOID: Pumps and kit");
  EXPECT_EQ(Find(afterVoid, "//InvoiceRet/IsPaid"), "true");
  // Counts what is not 0.00, so a result of 0 means that no line kept its amount.
  EXPECT_EQ(Count(afterVoid, "//Amount[. != '0.00'] | //InvoiceRet/*[contains(name(), 'Total')][. != '0.00']"), 0);
  EXPECT_EQ(Find(afterVoid, "//BalanceRemaining"), "0.00");

  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>Invoice</TxnDelType>" + byId + "</TxnDelRq>"), "//TxnDelType"),
            "Invoice");
  // Unlike a void, a deletion leaves nothing to find: a query by its TxnID now answers a status of
  // not found.
  EXPECT_EQ(Find(Send(InvoiceQuery(byId)), "//@statusCode"), std::to_string(status::NotFound));
  EXPECT_EQ(Find(Send(deleteZebra), "//@statusCode"), "0");
}

// What an add leaves out it takes from its customer; what it gives stays.
TEST_F(InvoicesTest, AnAddTakesWhatItLeavesOutFromItsCustomer) {
  AddCustomerDefaultsAndPercentItems();
  // The date is the last of January in a leap year, so 30 days on is 1 March: one day completes no
  // month, and February has 29.
  const std::string inn = Named("CustomerRef", "Harbour Inn") + "<TxnDate>2024-01-31</TxnDate>";
  // Each expected entry is a path below the InvoiceRet and the text it must have. An address is
  // taken whole or not at all: with a BillAddress of one line the customer's city must not appear,
  // while the ShipAddress, not given, still comes from the customer. Terms given on the invoice
  // also decide its due date. A due date given stays, even beside the customer's terms. The tax of
  // 3.00 is 7.5% of one repair.
  const struct {
    std::string given;
    std::vector<std::string> expected;  // xpath = value
  } cases[] = {
      {"",
       {"BillAddress/Addr1=Harbour Inn", "BillAddress/City=Astoria", "ShipAddress/Addr1=Back door",
        "TermsRef/FullName=Net 30", "DueDate=2024-03-01", "ItemSalesTaxRef/FullName=State Tax",
        "CustomerSalesTaxCodeRef/FullName=Tax", "SalesTaxTotal=3.00"}},
      {"<BillAddress><Addr1>Front desk</Addr1></BillAddress>" + Named("TermsRef", "10th") +
           Named("CustomerSalesTaxCodeRef", "Non"),
       {"BillAddress/Addr1=Front desk", "BillAddress/City=", "ShipAddress/Addr1=Back door", "TermsRef/FullName=10th",
        "DueDate=2024-02-10", "CustomerSalesTaxCodeRef/FullName=Non"}},
      {"<DueDate>2024-02-02</DueDate>", {"TermsRef/FullName=Net 30", "DueDate=2024-02-02"}},
  };
  for (const auto& c : cases) {
    const pugi::xml_document added = FirstRet(Send(InvoiceAdd(inn + c.given + LineAdd("Repairs"))));
    for (const std::string& expected : c.expected) {
      // Split at the first equals sign. Nothing after it means the text must be empty, and a path
      // that finds no node reads as empty too.
      const size_t equals = expected.find('=');
      const std::string path = expected.substr(0, equals);
      EXPECT_EQ(std::string(added.document_element().select_node(path.c_str()).node().child_value()),
                expected.substr(equals + 1))
          << c.given << " " << path;
    }
  }
  EXPECT_EQ(Count(Send(InvoiceAdd(Named("CustomerRef", "Zebra Café"))), "//InvoiceRet/TermsRef | //InvoiceRet/DueDate"),
            0)
      << "a customer without terms gives none";
}

// Date-driven terms fall due on their day of this month, or of the next when
// the invoice is dated within their days of it; a short month ends the day.
TEST_F(InvoicesTest, TermsGiveTheDueDate) {
  AddCustomerDefaultsAndPercentItems();
  // The rows for the 10th show where the month changes: 4 March is six days before and still falls
  // due on 10 March, but 5 March is five days before and goes to 10 April. A date after the 10th
  // goes to the next month as well, and 28 December to the next year. Month end follows the length
  // of the month: 29 in February 2024, 31 in May.
  const struct {
    const char* terms;
    const char* dated;
    const char* due;
  } cases[] = {
      {"Net 30", "2024-01-31", "2024-03-01"}, {"10th", "2024-03-02", "2024-03-10"},
      {"10th", "2024-03-04", "2024-03-10"},   {"10th", "2024-03-05", "2024-04-10"},
      {"10th", "2024-03-20", "2024-04-10"},   {"10th", "2024-12-28", "2025-01-10"},
      {"Month end", "2024-02-01", "2024-02-29"}, {"Month end", "2024-04-30", "2024-05-31"},
  };
  for (const auto& c : cases) {
    const std::string add = InvoiceAdd(Named("CustomerRef", "Acme") + "<TxnDate>" + c.dated + "</TxnDate>" +
                                       Named("TermsRef", c.terms));
    EXPECT_EQ(Find(Send(add), "//InvoiceRet/DueDate"), c.due) << c.terms << " " << c.dated;
  }
}

// An invoice is owed on an accounts-receivable account, the company's first
// when it names none; an AccountFilter selects invoices by it.
TEST_F(InvoicesTest, TheReceivablesAccountIsCheckedAndFiltersQueries) {
  // A second receivables account, so that the default has two to choose from and the filter has
  // something to tell apart.
  Send("<AccountAddRq><AccountAdd><Name>Retainers</Name><AccountType>AccountsReceivable</AccountType>"
       "</AccountAdd></AccountAddRq>");
  const std::string acme = Named("CustomerRef", "Acme");
  // The account's name also serves as the RefNumber, so the filter checks below can read from the
  // numbers which account each invoice is on. Receivables has 11 characters and just fits, as 12
  // are refused. Wages and Checking exist but are not receivables accounts.
  const struct {
    std::string given;
    std::string status;
    std::string account;
  } cases[] = {
      {"", "0", "Receivables"},
      {Named("ARAccountRef", "Retainers"), "0", "Retainers"},
      {Named("ARAccountRef", "Wages"), std::to_string(status::InvalidReference), ""},
      {Named("ARAccountRef", "Checking"), std::to_string(status::InvalidReference), ""},
  };
  for (const auto& c : cases) {
    const std::string answer = Send(InvoiceAdd(acme + c.given + "<RefNumber>" + c.account + "</RefNumber>"));
    EXPECT_EQ(Find(answer, "//@statusCode"), c.status) << c.given;
    EXPECT_EQ(Find(answer, "//InvoiceRet/ARAccountRef/FullName"), c.account) << c.given;
  }
  const std::string refused = Send(InvoiceAdd(acme + Named("ARAccountRef", "Wages")));
  EXPECT_THAT(Find(refused, "//@statusMessage"), ::testing::HasSubstr("Wages"));

  // Filtering by Checking is no error: the account exists, no invoice is on it, and the list is
  // empty.
  const struct {
    std::string filter;
    std::vector<std::string> refs;
  } filters[] = {
      {"<AccountFilter><FullName>Retainers</FullName></AccountFilter>", {"Retainers"}},
      {"<AccountFilter><FullName>Receivables</FullName></AccountFilter>", {"Receivables"}},
      {"<AccountFilter><FullName>Checking</FullName></AccountFilter>", {}},
  };
  for (const auto& f : filters)
    EXPECT_THAT(RefNumbersOf(Send(InvoiceQuery(f.filter))), ElementsAreArray(f.refs)) << f.filter;
}

// A percentage line takes its share of the line just above it, as the
// library computes it: the fuel charge adds 10% of the bolts' 20.00, and the
// loyalty discount takes 5% of the fuel charge's 2.00 off.
TEST_F(InvoicesTest, APercentageLineTakesItsShareOfTheLineAboveIt) {
  AddCustomerDefaultsAndPercentItems();
  // In the second row the fuel charge's own 10% gives way to the 2.5% on the line, 1.00 of 40.00,
  // and the bolts, normally sold at a rate, take 50% of that 1.00. In the third the discount has
  // no line above it and comes to 0.00. A discount answers its percentage as a positive 5.00; only
  // its amount is negative.
  const struct {
    std::string lines;
    std::vector<std::string> amounts;
    std::vector<std::string> percents;
    std::string subtotal;
  } cases[] = {
      {LineAdd("Repairs", "<Quantity>2</Quantity>") + LineAdd("Bolts", "<Quantity>5</Quantity>") + LineAdd("Fuel") +
           LineAdd("Loyalty"),
       {"80.00", "20.00", "2.00", "-0.10"}, {"", "", "10.00", "5.00"}, "101.90"},
      {LineAdd("Repairs") + LineAdd("Fuel", "<RatePercent>2.5</RatePercent>") +
           LineAdd("Bolts", "<RatePercent>50</RatePercent>"),
       {"40.00", "1.00", "0.50"}, {"", "2.50", "50.00"}, "41.50"},
      {LineAdd("Loyalty") + LineAdd("Repairs"), {"0.00", "40.00"}, {"5.00", ""}, "40.00"},
  };
  for (const auto& c : cases) {
    const pugi::xml_document added = FirstRet(Send(InvoiceAdd(Named("CustomerRef", "Acme") + c.lines)));
    std::vector<std::string> amounts, percents;
    for (pugi::xml_node line : added.document_element().children("InvoiceLineRet")) {
      amounts.push_back(line.child_value("Amount"));
      percents.push_back(line.child_value("RatePercent"));
      // The text is tested by its first character, which is the ending zero when there is no
      // RatePercent. A line may answer a percentage or a rate, not both.
      EXPECT_FALSE(*line.child_value("RatePercent") && line.child("Rate")) << c.lines;
    }
    EXPECT_EQ(amounts, c.amounts) << c.lines;
    EXPECT_EQ(percents, c.percents) << c.lines;
    EXPECT_EQ(std::string(added.document_element().child_value("Subtotal")), c.subtotal) << c.lines;
  }
}

// A subtotal line sums the lines above it back to the subtotal before it; a
// percentage line after it takes its share of that sum; the invoice's
// subtotal counts every line once, the subtotal lines not again.
TEST_F(InvoicesTest, ASubtotalLineSumsTheLinesAboveItAndADiscountAfterItTakesItsShare) {
  AddCustomerDefaultsAndPercentItems();
  // The company has no subtotal item until this add, and the lines below refer to it by name.
  EXPECT_EQ(Find(Send("<ItemSubtotalAddRq><ItemSubtotalAdd><Name>Subtotal</Name></ItemSubtotalAdd>"
                      "</ItemSubtotalAddRq>"),
                 "//@statusCode"),
            "0");
  // First row: 40.00 and 20.00 sum to 60.00, and the discount takes 5% of that, 3.00, not of the
  // bolts alone. Second: the later subtotal starts after the earlier one, so it is 20.00 and not
  // 60.00 or 100.00. Third: a discount above the subtotal counts in it, 38.00, and the fuel charge
  // adds 10% of that, 3.80.
  const struct {
    std::string lines;
    std::vector<std::string> amounts;
    std::string subtotal;
  } cases[] = {
      {LineAdd("Repairs") + LineAdd("Bolts", "<Quantity>5</Quantity>") + LineAdd("Subtotal") + LineAdd("Loyalty"),
       {"40.00", "20.00", "60.00", "-3.00"}, "57.00"},
      {LineAdd("Repairs") + LineAdd("Subtotal") + LineAdd("Bolts", "<Quantity>5</Quantity>") + LineAdd("Subtotal"),
       {"40.00", "40.00", "20.00", "20.00"}, "60.00"},
      {LineAdd("Repairs") + LineAdd("Loyalty") + LineAdd("Subtotal") + LineAdd("Fuel"),
       {"40.00", "-2.00", "38.00", "3.80"}, "41.80"},
  };
  for (const auto& c : cases) {
    const pugi::xml_document added = FirstRet(Send(InvoiceAdd(Named("CustomerRef", "Acme") + c.lines)));
    std::vector<std::string> amounts;
    for (pugi::xml_node line : added.document_element().children("InvoiceLineRet"))
      amounts.push_back(line.child_value("Amount"));
    EXPECT_EQ(amounts, c.amounts) << c.lines;
    EXPECT_EQ(std::string(added.document_element().child_value("Subtotal")), c.subtotal) << c.lines;
  }
}

// A payment applied to an invoice is listed in its LinkedTxn, which a query
// answers when asked for, and the invoice owes what is left; a modify keeps
// the link.
TEST_F(InvoicesTest, WhatIsAppliedToAnInvoiceIsLinkedToIt) {
  // Two repairs with tax come to 86.00, which the two payments below, 50.00 and 36.00, pay off
  // exactly.
  const std::string txnId = AddInvoice("2024-03-02", "1001", "2").document_element().child_value("TxnID");
  pugi::xml_document payment;
  payment.load_string("<ReceivePaymentRet><TxnID>9A-1</TxnID><TxnDate>2024-03-09</TxnDate>"
                      "<RefNumber>P-7</RefNumber></ReceivePaymentRet>");
  // Applies the payment through the product's own function and not by a message. The amount is in
  // ten-thousandths, so 500'000 is 50.00. The file is opened for each call and let go at its end,
  // before the next Send reads the invoice.
  const auto apply = [&](int64_t amount) {
    CompanyFile file(CompanyPath());
    RequestContext request(file, MakeVersion(3, 0), HostSettings{}, "SingleUser");
    ApplyToInvoice(request, "Invoice", txnId, payment.document_element(), amount);
  };
  const std::string byId = "<TxnID>" + txnId + "</TxnID>";
  const std::string withLinks = byId + "<IncludeLinkedTxns>true</IncludeLinkedTxns>";

  apply(500'000);
  // The amounts are part of the invoice whether or not its links are asked for; only the LinkedTxn
  // elements depend on the query. What is applied shows as a negative amount: 86.00 less 50.00
  // leaves 36.00, not yet paid.
  const struct {
    std::string query;
    int links;
    std::string applied, balance, paid;
  } afterFirst[] = {
      {withLinks, 1, "-50.00", "36.00", "false"},
      {byId, 0, "-50.00", "36.00", "false"},
  };
  for (const auto& c : afterFirst) {
    const std::string answer = Send(InvoiceQuery(c.query));
    EXPECT_EQ(Count(answer, "//LinkedTxn"), c.links) << c.query;
    EXPECT_EQ(Find(answer, "//AppliedAmount"), c.applied) << c.query;
    EXPECT_EQ(Find(answer, "//BalanceRemaining"), c.balance) << c.query;
    EXPECT_EQ(Find(answer, "//IsPaid"), c.paid) << c.query;
  }
  const std::string linked = Send(InvoiceQuery(withLinks + "<IncludeLineItems>true</IncludeLineItems>"));
  EXPECT_THAT(ChildTags(FirstRet(linked).document_element().child("LinkedTxn")),
              ElementsAre("TxnID", "TxnType", "TxnDate", "RefNumber", "LinkType", "Amount"));
  EXPECT_EQ(Find(linked, "//LinkedTxn/TxnType"), "ReceivePayment");
  EXPECT_EQ(Find(linked, "//LinkedTxn/Amount"), "-50.00");
  EXPECT_EQ(ChildTags(FirstRet(linked).document_element()).back(), "InvoiceLineRet") << "links come before lines";

  // Taken from the answer after the payment, so the modify carries the invoice's current
  // EditSequence.
  const std::string editSequence = Find(linked, "//EditSequence");
  EXPECT_EQ(Find(Send(InvoiceMod(txnId, editSequence, "<Memo>part paid</Memo>")), "//@statusCode"), "0");
  // Applied after the modify: the 36.00 left brings the balance to zero only if the first 50.00
  // was kept. The same payment applied again makes a second link and is not merged into the first.
  apply(360'000);
  const std::string paid = Send(InvoiceQuery(withLinks));
  EXPECT_EQ(Count(paid, "//LinkedTxn"), 2);
  EXPECT_EQ(Find(paid, "//BalanceRemaining"), "0.00");
  // At a balance of zero the invoice moves to the paid ones by itself; no message sets the flag.
  EXPECT_THAT(RefNumbersOf(Send(InvoiceQuery("<PaidStatus>PaidOnly</PaidStatus>"))), ElementsAre("1001"));
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
