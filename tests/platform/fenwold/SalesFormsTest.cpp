// Sales receipts, credit memos, estimates and sales orders in the product:
// one table over the four for what their adds keep and compute, their
// modifies, queries, voids and deletions and their numbering; and invoices
// made from estimates and sales orders, which they link to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/Messages.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// AddOf("Estimate", x) puts x inside EstimateAdd inside EstimateAddRq. The content goes in as
// markup, so callers build it from Named, Wrapped and LineOf in the order the request needs.
std::string AddOf(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}

// Takes the TxnID and EditSequence from an earlier answer, so the message is good just as long as
// that answer is the sale's latest state. After another change the caller has to read the sale
// again, or the modify is answered as stale.
std::string ModOf(std::string_view type, const pugi::xml_node& ret, std::string_view content) {
  return Wrapped(std::string(type) + "ModRq",
                 Wrapped(std::string(type) + "Mod", Wrapped("TxnID", ret.child_value("TxnID")) +
                                                        Wrapped("EditSequence", ret.child_value("EditSequence")) +
                                                        std::string(content)));
}

// Empty filters ask for every sale of the type; a TxnID narrows the query to one.
std::string QueryOf(std::string_view type, std::string_view filters) {
  return Wrapped(std::string(type) + "QueryRq", filters);
}

// The item comes first and anything in more follows it, such as a quantity or a rate. A line
// without a quantity counts as one: a single Repairs comes to 40.00.
std::string LineOf(std::string_view type, std::string_view item, std::string_view more = {}) {
  return Wrapped(std::string(type) + "LineAdd", Named("ItemRef", item) + std::string(more));
}

// How one sales type answers the same add: the tags of its Ret, and values
// that it alone computes or takes.
struct SalesCase {
  // Also the stem of the type's tags: "Estimate" gives EstimateAddRq, EstimateRet and
  // EstimateLineRet, so it has to match the request names letter for letter.
  std::string type;
  // The header tags in the order they are answered, without the lines, which the test appends
  // itself.
  std::vector<std::string> tags;
  std::vector<std::pair<const char*, std::string>> values;  // path under the Ret, value
  // Where this is false, a void is malformed and raises an error instead of coming back with a
  // status.
  bool voids;
  bool modifiedBefore30;  // whether fwXML 2.1 has its modify
};

// GoogleTest finds this by the argument's type and prints the sale's name when a case fails, in
// place of the bytes of the struct.
void PrintTo(const SalesCase& c, std::ostream* out) { *out << c.type; }

// Has to stay above kSalesCases: Tags reads it while that table is being built at startup, and
// objects in one source file are initialized in the order they are defined.
const std::vector<std::string> kIdentity = {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber"};

// Puts the tags that the four types share in front of the given ones, so each row of the table
// lists just what follows them.
std::vector<std::string> Tags(std::vector<std::string> header) {
  std::vector<std::string> tags = kIdentity;
  tags.insert(tags.end(), header.begin(), header.end());
  return tags;
}

const SalesCase kSalesCases[] = {
    {"SalesReceipt",
     Tags({"CustomerRef", "TxnDate", "BillAddress", "ShipAddress", "IsPending", "Subtotal", "ItemSalesTaxRef",
           "SalesTaxPercentage", "SalesTaxTotal", "TotalAmount", "IsToBePrinted", "CustomerSalesTaxCodeRef",
           "DepositToAccountRef"}),
     {{"TotalAmount", "158.20"}, {"DepositToAccountRef/FullName", "Undeposited Funds"}},
     true,
     false},
    {"CreditMemo",
     Tags({"CustomerRef", "ARAccountRef", "TxnDate", "BillAddress", "ShipAddress", "IsPending", "TermsRef", "DueDate",
           "Subtotal", "ItemSalesTaxRef", "SalesTaxPercentage", "SalesTaxTotal", "TotalAmount", "CreditRemaining",
           "IsToBePrinted", "CustomerSalesTaxCodeRef"}),
     {{"TotalAmount", "158.20"}, {"CreditRemaining", "158.20"}, {"ARAccountRef/FullName", "Receivables"}},
     true,
     true},
    {"Estimate",
     Tags({"CustomerRef", "TxnDate", "BillAddress", "IsActive", "TermsRef", "DueDate", "Subtotal", "ItemSalesTaxRef",
           "SalesTaxPercentage", "SalesTaxTotal", "TotalAmount", "IsToBePrinted", "CustomerSalesTaxCodeRef"}),
     {{"TotalAmount", "158.20"}, {"IsActive", "true"}, {"DueDate", "2024-04-13"}},
     false,
     false},
    {"SalesOrder",
     Tags({"CustomerRef", "TxnDate", "RefNumber", "BillAddress", "ShipAddress", "TermsRef", "DueDate", "Subtotal",
           "ItemSalesTaxRef", "SalesTaxPercentage", "SalesTaxTotal", "TotalAmount", "IsManuallyClosed",
           "IsFullyInvoiced", "IsToBePrinted", "CustomerSalesTaxCodeRef"}),
     {{"TotalAmount", "158.20"}, {"RefNumber", "1"}, {"IsFullyInvoiced", "false"}, {"IsManuallyClosed", "false"}},
     true,
     false},
};

class SalesFormsTest : public SalesCompanyTest, public ::testing::WithParamInterface<SalesCase> {
protected:
  // Runs after the base class has been constructed, and adds what the totals below rest on: the
  // customer's defaults and the items charged as a percentage.
  SalesFormsTest() { AddCustomerDefaultsAndPercentItems(); }

  std::string Add(std::string_view content) { return AddOf(GetParam().type, content); }
  std::string Line(std::string_view item, std::string_view more = {}) { return LineOf(GetParam().type, item, more); }
};

// Harbour Inn gives its addresses, terms (Net 30), tax code and tax item;
// the lines are two repairs (80.00, taxed), three bolts (12.00), the fuel
// charge of 10% on the bolts (1.20), the kit (40.00 taxed and 16.00) and a
// line of text; the tax is 7.5% of the 120.00 taxed.
TEST_P(SalesFormsTest, AnAddTakesItsCustomersDefaultsAndComputesItsTotalsInRetOrder) {
  const std::string type = GetParam().type;
  const pugi::xml_document added = FirstRet(Send(Add(
      Named("CustomerRef", "Harbour Inn") + "<TxnDate>2024-03-14</TxnDate>" +
      Line("Repairs", "<Quantity>2</Quantity>") + Line("Bolts", "<Quantity>3</Quantity>") + Line("Fuel") +
      Wrapped(type + "LineGroupAdd", Named("ItemGroupRef", "Repair Kit")) +
      Wrapped(type + "LineAdd", "<Desc>Thank you</Desc>"))));
  const pugi::xml_node ret = added.document_element();
  ASSERT_EQ(std::string(ret.name()), type + "Ret");
  std::vector<std::string> tags = GetParam().tags;
  // The lines are answered in the order they were sent, with the kit as one group between the fuel
  // charge and the text. The match is exact, so a tag that is extra, missing or out of place
  // fails.
  for (const char* line : {"LineRet", "LineRet", "LineRet", "LineGroupRet", "LineRet"}) tags.push_back(type + line);
  EXPECT_THAT(ChildTags(ret), ElementsAreArray(tags));
  // 80.00 + 12.00 + 1.20 + 40.00 + 16.00.
  EXPECT_EQ(std::string(ret.child_value("Subtotal")), "149.20");
  EXPECT_EQ(std::string(ret.child_value("SalesTaxPercentage")), "7.50");
  EXPECT_EQ(std::string(ret.child_value("SalesTaxTotal")), "9.00");
  EXPECT_EQ(std::string(ret.child("BillAddress").child_value("City")), "Astoria");
  for (const auto& [path, value] : GetParam().values)
    EXPECT_EQ(std::string(ret.select_node(path).node().child_value()), value) << path;

  // Two steps on from the first line is the third, the fuel charge. This holds because the lines
  // stand next to each other at the end of the Ret.
  const pugi::xml_node fuel = ret.child((type + "LineRet").c_str()).next_sibling().next_sibling();
  EXPECT_EQ(std::string(fuel.child_value("RatePercent")), "10.00");
  // A tenth of the 12.00 for bolts, the line just above it; the repairs do not count towards it.
  EXPECT_EQ(std::string(fuel.child_value("Amount")), "1.20");
  EXPECT_EQ(std::string(ret.last_child().child_value("Desc")), "Thank you");
  // Matches just the lines inside the group, so the two are the members of the kit and the sale's
  // own lines are left out.
  const std::string members = "//" + type + "LineGroupRet/" + type + "LineRet";
  EXPECT_EQ(Count(Send(QueryOf(type, "<IncludeLineItems>true</IncludeLineItems>")), members.c_str()), 2);
}

// Add, change the memo and a line at fwXML 3.0 (what the modify leaves out
// stays), query, void where the type can be voided, and delete.
TEST_P(SalesFormsTest, ASaleGoesThroughItsWholeLife) {
  const std::string type = GetParam().type;
  const pugi::xml_document added = FirstRet(Send(Add(Named("CustomerRef", "Harbour Inn") +
                                                     "<RefNumber>S-1</RefNumber><Memo>Pumps</Memo>" +
                                                     Line("Repairs") + Line("Bolts"))));
  // A node is a handle into its document, so the document has to be kept in a variable for as long
  // as the node is used.
  const pugi::xml_node ret = added.document_element();
  EXPECT_EQ(std::string(ret.child_value("Subtotal")), "44.00");
  const std::string byId = Wrapped("TxnID", ret.child_value("TxnID"));

  // Names the first line, the repairs, and raises its quantity from 1 to 3. The bolts are left out
  // on purpose.
  const std::string lineMod = Wrapped(type + "LineMod", Wrapped("TxnLineID", ret.child((type + "LineRet").c_str())
                                                                                .child_value("TxnLineID")) +
                                                            "<Quantity>3</Quantity>");
  const std::string mod = ModOf(type, ret, "<Memo>Pumps and bolts</Memo>" + lineMod);
  // The credit memo is the one type here that skips this check. The refused message must not touch
  // the sale, since the same text with the same EditSequence is sent again below and has to
  // succeed.
  if (!GetParam().modifiedBefore30) {
    EXPECT_THAT([&] { Send(mod, "2.1"); }, RaisesError(processor_errors::MalformedRequest))
        << "a modify of this type came with fwXML 3.0";
  }
  // Moves the fixture's clock on, so the add and the modify do not fall at the same moment.
  clock_.Sleep(60'000);
  const pugi::xml_document modified = FirstRet(Send(mod));
  const pugi::xml_node changed = modified.document_element();
  std::vector<std::string> kept = ChildTags(ret);
  // The lines come last in the Ret, so this takes off the bolts line and leaves the header tags
  // and one line.
  kept.pop_back();
  EXPECT_EQ(ChildTags(changed), kept) << "what the modify leaves out stays, but the line it does not give";
  EXPECT_EQ(std::string(changed.child_value("RefNumber")), "S-1");
  EXPECT_EQ(std::string(changed.child_value("Memo")), "Pumps and bolts");
  // The bolts line, not given, is dropped: 3 x 40, taxed at 7.5%.
  EXPECT_EQ(std::string(changed.child_value("Subtotal")), "120.00");
  EXPECT_EQ(std::string(changed.child_value("SalesTaxTotal")), "9.00");
  EXPECT_EQ(Count(Send(QueryOf(type, byId + "<IncludeLineItems>true</IncludeLineItems>")),
                  ("//" + type + "LineRet").c_str()),
            1);
  // The same message a second time still carries the EditSequence from the add, which the modify
  // has replaced, so it is turned down and a change made in between cannot be overwritten.
  EXPECT_EQ(Find(Send(mod), "//@statusCode"), std::to_string(status::StaleEditSequence));
  EXPECT_THAT(RefNumbersOf(Send(QueryOf(type, "<EntityFilter><FullName>Harbour Inn</FullName></EntityFilter>"))),
              ElementsAre("S-1"));

  const std::string voiding = "<TxnVoidRq><TxnVoidType>" + type + "</TxnVoidType>" + byId + "</TxnVoidRq>";
  if (GetParam().voids) {
    EXPECT_EQ(Find(Send(voiding), "//@statusCode"), "0");
    const std::string afterVoid = Send(QueryOf(type, byId + "<IncludeLineItems>true</IncludeLineItems>"));
    EXPECT_EQ(Find(afterVoid, ("//" + type + "Ret/Memo").c_str()), "VOID: Pumps and bolts");
    // Counts the amounts that are not zero. The match on part of a name takes in both
    // SalesTaxTotal and TotalAmount, and types without a CreditRemaining simply add nothing to the
    // count.
    EXPECT_EQ(Count(afterVoid, "//Amount[. != '0.00'] | //*[contains(name(), 'Total')][. != '0.00'] | "
                               "//CreditRemaining[. != '0.00']"),
              0);
  } else {
    EXPECT_THAT([&] { Send(voiding); }, RaisesError(processor_errors::MalformedRequest));
  }
  // A voided sale can still be deleted, so the types that were voided above and the estimate that
  // was not end the same way.
  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>" + type + "</TxnDelType>" + byId + "</TxnDelRq>"), "//TxnDelType"),
            type);
  EXPECT_EQ(Find(Send(QueryOf(type, byId)), "//@statusCode"), std::to_string(status::NotFound));
}

// A sales order without a number takes the next from fwXML 2.1, as an
// invoice does; the other three keep what the request gives.
TEST_P(SalesFormsTest, OnlyASalesOrderIsNumbered) {
  const std::string type = GetParam().type;
  // Gives the numbering a place to start from: the next free number is then 1042.
  Send(Add(Named("CustomerRef", "Acme") + "<RefNumber>1041</RefNumber>" + Line("Bolts")));
  const std::string unnumbered = Add(Named("CustomerRef", "Acme") + Line("Bolts"));
  const int numbered = Count(Send(unnumbered, "2.1"), ("//" + type + "Ret/RefNumber").c_str());
  EXPECT_EQ(numbered, type == "SalesOrder" ? 1 : 0);
  if (numbered == 1) {
    // Read before the add at fwXML 2.0 below, which puts a third order in the company.
    EXPECT_THAT(RefNumbersOf(Send(QueryOf(type, ""))), ElementsAre("1041", "1042"));
  }
  // The version of the request decides: the same add at 2.0 leaves even a sales order without a
  // number.
  EXPECT_EQ(Count(Send(unnumbered, "2.0"), ("//" + type + "Ret/RefNumber").c_str()), 0);
}

// The type becomes the end of each test's name, as in OnlyASalesOrderIsNumbered/Estimate, so the
// types have to be distinct and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(EverySalesForm, SalesFormsTest, ::testing::ValuesIn(kSalesCases),
                         [](const auto& info) { return info.param.type; });

// An estimate and a sales order for Acme, from which invoices are made.
class MadeFromTest : public SalesCompanyTest {
protected:
  // Adds a sale for Acme and returns its Ret as a document of its own. The caller has to hold on
  // to it, because nodes taken from it point into it.
  pugi::xml_document Keep(std::string_view type, std::string_view content) {
    return FirstRet(Send(AddOf(type, Named("CustomerRef", "Acme") + std::string(content))));
  }

  // The link stands after the customer and before whatever more holds, which may be lines of the
  // invoice's own or a second LinkToTxnID. The customer is Acme, the same as for the sales that
  // Keep adds.
  std::string InvoiceFrom(const pugi::xml_node& from, std::string_view more = {}) {
    return AddOf("Invoice", Named("CustomerRef", "Acme") + Wrapped("LinkToTxnID", from.child_value("TxnID")) +
                                std::string(more));
  }

  // Reads the sale as it is now. The Ret from its add was answered earlier and does not show
  // invoices made since, nor a new EditSequence.
  std::string Linked(std::string_view type, const pugi::xml_node& ret) {
    return Send(QueryOf(type, Wrapped("TxnID", ret.child_value("TxnID")) +
                                  "<IncludeLineItems>true</IncludeLineItems><IncludeLinkedTxns>true</IncludeLinkedTxns>"));
  }
};

// An invoice made from an estimate takes in every line of it, the group
// and the text among them; each then lists the other.
TEST_F(MadeFromTest, AnInvoiceMadeFromAnEstimateTakesItsLinesAndLinksToIt) {
  const pugi::xml_document estimate = Keep(
      "Estimate", "<RefNumber>E-1</RefNumber>" + LineOf("Estimate", "Repairs", "<Quantity>2</Quantity>") +
                      Wrapped("EstimateLineGroupAdd", Named("ItemGroupRef", "Repair Kit")) +
                      Wrapped("EstimateLineAdd", "<Desc>Valid for 30 days</Desc>"));
  const pugi::xml_document invoice =
      FirstRet(Send(InvoiceFrom(estimate.document_element(), LineOf("Invoice", "Bolts"))));
  const pugi::xml_node ret = invoice.document_element();
  // The order of these tags is part of what is checked.
  EXPECT_THAT(ChildTags(ret.child("LinkedTxn")), ElementsAre("TxnID", "TxnType", "TxnDate", "RefNumber", "LinkType",
                                                             "Amount"));
  EXPECT_EQ(std::string(ret.child("LinkedTxn").child_value("TxnType")), "Estimate");
  // The estimate's own share, 80.00 for two repairs and 56.00 for the kit, without the 4.00 of
  // bolts that the invoice adds.
  EXPECT_EQ(std::string(ret.child("LinkedTxn").child_value("Amount")), "136.00");
  // Its own bolts come first, then what the estimate brings: 4 + 80 + 56.
  EXPECT_EQ(std::string(ret.child_value("Subtotal")), "140.00");
  // Bolts, repairs, the kit and the text. The paths reach just the direct children of the Ret, so
  // the kit's two members are not counted.
  EXPECT_EQ(Count(Linked("Invoice", ret), "//InvoiceRet/InvoiceLineRet | //InvoiceRet/InvoiceLineGroupRet"), 4);
  EXPECT_EQ(Find(Linked("Invoice", ret), "//InvoiceRet/InvoiceLineRet[last()]/Desc"), "Valid for 30 days");

  // The estimate is asked for again, since its first answer was given before there was an invoice
  // to list.
  const std::string fromEstimate = Linked("Estimate", estimate.document_element());
  EXPECT_EQ(Find(fromEstimate, "//EstimateRet/LinkedTxn/TxnType"), "Invoice");
  EXPECT_EQ(Find(fromEstimate, "//EstimateRet/LinkedTxn/TxnID"), std::string(ret.child_value("TxnID")));
  EXPECT_EQ(Count(Send(QueryOf("Estimate", "")), "//LinkedTxn"), 0) << "links are answered only when asked for";
}

// An invoice made from a sales order takes each line still open, for what is
// left of it, and the order counts it invoiced; a line closed by hand stays.
TEST_F(MadeFromTest, AnInvoiceMadeFromASalesOrderInvoicesItsOpenLines) {
  // Three lines to tell apart: one open, one closed by hand, and one open for the same item as the
  // closed line, so that the item alone cannot decide what is invoiced.
  const pugi::xml_document order =
      Keep("SalesOrder", LineOf("SalesOrder", "Repairs", "<Quantity>5</Quantity>") +
                             LineOf("SalesOrder", "Bolts", "<Quantity>10</Quantity><IsManuallyClosed>true</IsManuallyClosed>") +
                             LineOf("SalesOrder", "Bolts", "<Quantity>4</Quantity>"));
  EXPECT_EQ(std::string(order.document_element().child_value("IsFullyInvoiced")), "false");
  const pugi::xml_document invoice = FirstRet(Send(InvoiceFrom(order.document_element())));
  const pugi::xml_node ret = invoice.document_element();
  EXPECT_EQ(std::string(ret.child("LinkedTxn").child_value("TxnType")), "SalesOrder");
  EXPECT_EQ(std::string(ret.child_value("Subtotal")), "216.00") << "5 x 40 and 4 x 4";
  // The closed line brings nothing over, not even a line with a quantity of zero.
  EXPECT_EQ(Count(Linked("Invoice", ret), "//InvoiceLineRet"), 2);

  const std::string fromOrder = Linked("SalesOrder", order.document_element());
  // The ten bolts closed by hand were never invoiced, yet they do not keep the order from counting
  // as fully invoiced.
  EXPECT_EQ(Find(fromOrder, "//SalesOrderRet/IsFullyInvoiced"), "true");
  pugi::xml_document orderDoc;
  orderDoc.load_string(fromOrder.c_str());
  std::vector<std::string> invoiced;
  for (const pugi::xpath_node line : orderDoc.select_nodes("//SalesOrderLineRet"))
    invoiced.push_back(line.node().child_value("Invoiced"));
  // child_value gives an empty string for a tag that is not there, so the middle entry says that
  // the closed line shows no invoiced quantity.
  EXPECT_THAT(invoiced, ElementsAre("5.00", "", "4.00"));
  EXPECT_EQ(Find(fromOrder, "//SalesOrderRet/LinkedTxn/TxnID"), std::string(ret.child_value("TxnID")));
}

// An invoice made from a sales order gives the order back what it cuts of
// its lines and, deleted or voided, all it took: the order is invoiced again
// from there, and lists the invoice no more. The order and the estimate an
// invoice was made from stay while it does.
TEST_F(MadeFromTest, AnInvoiceGivesTheOrderBackWhatItCutsOrTookWhenItGoes) {
  const pugi::xml_document estimate = Keep("Estimate", LineOf("Estimate", "Repairs"));
  const pugi::xml_document order = Keep("SalesOrder", LineOf("SalesOrder", "Repairs", "<Quantity>15</Quantity>"));
  const pugi::xml_node orderRet = order.document_element();
  // Reads the order anew at each call and puts three facts in one string: what its line has
  // invoiced, whether the order is fully invoiced, and how many invoices it lists. "15.00 true 1"
  // is an order fully taken by one invoice.
  const auto invoiced = [&] {
    const std::string answer = Linked("SalesOrder", orderRet);
    return Find(answer, "//SalesOrderLineRet/Invoiced") + " " + Find(answer, "//IsFullyInvoiced") + " " +
           std::to_string(Count(answer, "//SalesOrderRet/LinkedTxn"));
  };
  // Shares its name with the namespace of status codes. Writing status::InUse below still works,
  // because a name before :: is looked up among namespaces and types and passes over variables.
  const auto status = [&](const std::string& message) { return Find(Send(message), "//@statusCode"); };
  // Builds either message from its kind: "Del" gives TxnDelRq with a TxnDelType inside, "Void" the
  // same with TxnVoid. It needs no EditSequence, so an old Ret is good enough here.
  const auto removal = [&](std::string_view kind, std::string_view type, const pugi::xml_node& ret) {
    const std::string message = "Txn" + std::string(kind);
    return status(Wrapped(message + "Rq", Wrapped(message + "Type", type) + Wrapped("TxnID", ret.child_value("TxnID"))));
  };

  // The extra link makes one invoice from both the order and the estimate, so one removal later
  // has to release the two of them.
  const pugi::xml_document first =
      FirstRet(Send(InvoiceFrom(orderRet, Wrapped("LinkToTxnID", estimate.document_element().child_value("TxnID")))));
  EXPECT_EQ(invoiced(), "15.00 true 1");
  // While the invoice is there the order can be neither deleted nor voided, and the refusal is a
  // status and not a raised error.
  for (const char* kind : {"Del", "Void"})
    EXPECT_EQ(removal(kind, "SalesOrder", orderRet), std::to_string(status::InUse)) << kind;
  EXPECT_EQ(removal("Del", "Estimate", estimate.document_element()), std::to_string(status::InUse));

  const pugi::xml_document firstRead = FirstRet(Linked("Invoice", first.document_element()));
  const pugi::xml_node firstRet = firstRead.document_element();
  // Taken before a modify that changes just the memo. If the invoice wrote to its order each time
  // it was saved, this number would move and other users' pending changes to the order would
  // become stale for nothing.
  const std::string orderEdit = Find(Linked("SalesOrder", orderRet), "//EditSequence");
  EXPECT_EQ(status(ModOf("Invoice", firstRet, "<Memo>seen</Memo>")), "0");
  EXPECT_EQ(Find(Linked("SalesOrder", orderRet), "//EditSequence"), orderEdit) << "an order left as it was";
  // The invoice has a second repairs line, the one from the estimate with a quantity of 1, so the
  // order's line is picked by its quantity of 15.
  const std::string lineId = Find(Linked("Invoice", firstRet), "//InvoiceLineRet[Quantity='15.00']/TxnLineID");
  ASSERT_FALSE(lineId.empty());
  // Read again, because the memo change gave the invoice a new EditSequence. The temporary
  // document lives until the end of the statement, which is long enough for ModOf to copy from its
  // node. The estimate's line is not named in the modify and so is dropped.
  EXPECT_EQ(status(ModOf("Invoice", FirstRet(Linked("Invoice", firstRet)).document_element(),
                         Wrapped("InvoiceLineMod", Wrapped("TxnLineID", lineId) + "<Quantity>10</Quantity>"))),
            "0");
  // Cutting the line from 15 to 10 gives 5 back, which makes the order open again, while the
  // invoice stays listed.
  EXPECT_EQ(invoiced(), "10.00 false 1");
  EXPECT_EQ(removal("Del", "Invoice", firstRet), "0");
  EXPECT_EQ(invoiced(), "0.00 false 0");
  EXPECT_EQ(Count(Linked("Estimate", estimate.document_element()), "//LinkedTxn"), 0);
  // The deletion that was refused as in use above goes through now that the invoice is gone.
  EXPECT_EQ(removal("Del", "Estimate", estimate.document_element()), "0");

  const pugi::xml_document second = FirstRet(Send(InvoiceFrom(orderRet)));
  EXPECT_EQ(std::string(second.document_element().child_value("Subtotal")), "600.00") << "15 x 40 again";
  EXPECT_EQ(invoiced(), "15.00 true 1");
  EXPECT_EQ(removal("Void", "Invoice", second.document_element()), "0");
  // A voided invoice still exists, but it gives back its 15 and leaves the order's list just as a
  // deleted one does, so the order can be deleted next.
  EXPECT_EQ(invoiced(), "0.00 false 0");
  EXPECT_EQ(removal("Del", "SalesOrder", orderRet), "0");
}

// Each line of an invoice gives back to the order's line it was made from,
// not to the first line of its item: cut, the order's first line is open
// again for what was cut, and the next invoice bills that line at its rate.
// The answers never show what a line was made from.
TEST_F(MadeFromTest, AnInvoiceLineGivesBackToTheOrderLineItWasMadeFrom) {
  // The same item twice at different rates, so that a quantity given back to the wrong line shows
  // in the counts and in the price of the next invoice.
  const pugi::xml_document order =
      Keep("SalesOrder", LineOf("SalesOrder", "Bolts", "<Quantity>10</Quantity><Rate>6.50</Rate>") +
                             LineOf("SalesOrder", "Bolts", "<Quantity>5</Quantity><Rate>5.00</Rate>"));
  const pugi::xml_node orderRet = order.document_element();
  // The invoiced quantity of each order line, in the order of the lines, read anew at each call.
  const auto invoiced = [&] {
    pugi::xml_document read;
    read.load_string(Linked("SalesOrder", orderRet).c_str());
    std::vector<std::string> counts;
    for (const pugi::xpath_node line : read.select_nodes("//SalesOrderLineRet"))
      counts.push_back(line.node().child_value("Invoiced"));
    return counts;
  };
  // Kept as text, because the check for the inner name has to see the whole answer and not just
  // the tags that a test thinks to look up.
  const std::string firstAnswer = Send(InvoiceFrom(orderRet));
  EXPECT_THAT(firstAnswer, Not(HasSubstr("madeFrom")));
  const pugi::xml_document first = FirstRet(firstAnswer);
  EXPECT_THAT(invoiced(), ElementsAre("10.00", "5.00"));

  const std::string read = Linked("Invoice", first.document_element());
  EXPECT_THAT(read, Not(HasSubstr("madeFrom")));
  const pugi::xml_document firstRead = FirstRet(read);
  const pugi::xml_node firstLine = firstRead.document_element().child("InvoiceLineRet");
  // Cuts the first line from 10 to 4. The second is named by its TxnLineID alone, which keeps it
  // as it is; left out, it would be dropped and give back its 5.
  const std::string cut = Wrapped("InvoiceLineMod", Wrapped("TxnLineID", firstLine.child_value("TxnLineID")) +
                                                        "<Quantity>4</Quantity>") +
                          Wrapped("InvoiceLineMod", Wrapped("TxnLineID", firstLine.next_sibling("InvoiceLineRet")
                                                                             .child_value("TxnLineID")));
  EXPECT_EQ(Find(Send(ModOf("Invoice", firstRead.document_element(), cut)), "//@statusCode"), "0");
  EXPECT_THAT(invoiced(), ElementsAre("4.00", "5.00"));

  const pugi::xml_document second = FirstRet(Send(InvoiceFrom(orderRet)));
  // The 6 that were cut are billed at the first line's 6.50. At the second line's rate they would
  // come to 30.00.
  EXPECT_EQ(std::string(second.document_element().child_value("Subtotal")), "39.00") << "6 x 6.50";
  EXPECT_THAT(invoiced(), ElementsAre("10.00", "5.00"));
  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>Invoice</TxnDelType><TxnID>" +
                      std::string(firstRead.document_element().child_value("TxnID")) + "</TxnID></TxnDelRq>"),
                 "//@statusCode"),
            "0");
  // The first invoice held 4 of the first line and 5 of the second, so 10 - 4 leaves the 6 of the
  // second invoice and 5 - 5 leaves none. Were the 9 all given to the first line of the item, this
  // would read 1.00 and 5.00.
  EXPECT_THAT(invoiced(), ElementsAre("6.00", "0.00"));
}

TEST_F(MadeFromTest, WhatAnInvoiceIsMadeFromIsChecked) {
  const pugi::xml_document order = Keep("SalesOrder", LineOf("SalesOrder", "Repairs"));
  const pugi::xml_document credit = Keep("CreditMemo", LineOf("CreditMemo", "Repairs"));
  const pugi::xml_node orderRet = order.document_element();
  // Closes the whole order through its header, where the earlier test closed a single line.
  const std::string closed = ModOf("SalesOrder", orderRet, "<IsManuallyClosed>true</IsManuallyClosed>");
  EXPECT_EQ(Find(Send(closed), "//@statusCode"), "0");
  EXPECT_EQ(Find(Send(InvoiceFrom(orderRet)), "//@statusCode"), std::to_string(status::InvalidReference))
      << "a closed order";
  // The credit memo exists and belongs to the same customer, so its type is the reason for the
  // refusal.
  EXPECT_EQ(Find(Send(InvoiceFrom(credit.document_element())), "//@statusCode"),
            std::to_string(status::InvalidReference))
      << "not a type an invoice is made from";
  // A credit memo's add has no place for a link, so this is an error in the form of the request
  // and is raised, while the two refusals above are statuses about a sale that was looked up.
  EXPECT_THAT([&] { Send(AddOf("CreditMemo", Named("CustomerRef", "Acme") + Wrapped("LinkToTxnID", "1"))); },
              RaisesError(processor_errors::MalformedRequest))
      << "only an invoice is made from another";
  // Each refused add must leave nothing behind, and a query that matches no invoice answers with
  // status 1.
  EXPECT_EQ(Find(Send(QueryOf("Invoice", "")), "//@statusCode"), "1") << "no invoice was kept";
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
