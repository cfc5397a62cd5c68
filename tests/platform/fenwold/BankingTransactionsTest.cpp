// Checks and credit-card charges and credits in the product: adds with
// expense, item and item group lines, the amounts the product computes,
// modifies that change, add and drop lines, queries by their filters, with
// or without lines and custom fields, voids and deletions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The extra fields are raw XML set after the amount, which is where the tests put a memo, a
// customer or a class.
std::string ExpenseLineAdd(std::string_view account, std::string_view amount, std::string_view more = {}) {
  return Wrapped("ExpenseLineAdd", Named("AccountRef", account) + Wrapped("Amount", amount) + std::string(more));
}

// The type gives both element names: "Check" becomes CheckAddRq around CheckAdd.
std::string BankingAdd(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}

// Lines belong in the content as well. A kind of line that appears there replaces the whole set of
// that kind, and a kind that does not appear is left alone.
std::string BankingMod(std::string_view type, std::string_view txnId, std::string_view editSequence,
                       std::string_view content) {
  return Wrapped(std::string(type) + "ModRq",
                 Wrapped(std::string(type) + "Mod", Wrapped("TxnID", txnId) + Wrapped("EditSequence", editSequence) +
                                                       std::string(content)));
}

// With empty filters the query asks for every transaction of the type.
std::string BankingQuery(std::string_view type, std::string_view filters) {
  return Wrapped(std::string(type) + "QueryRq", filters);
}

// The known company with what checks and card transactions name besides:
// the credit-card account Visa, the service Repairs at 40.00, the bolts at a
// cost of 2.50 and the group Repair Kit of one Repairs and four bolts.
class BankingTransactionsTest : public KnownCompanyTest {
protected:
  BankingTransactionsTest() {
    // The kit comes last because its lines name Repairs and Bolts, which the same message adds
    // before it. Bolts is a non-inventory item here, so its lines move no stock.
    const std::string answers = Send(
        "<AccountAddRq><AccountAdd><Name>Visa</Name><AccountType>CreditCard</AccountType></AccountAdd></AccountAddRq>"
        "<ItemServiceAddRq><ItemServiceAdd><Name>Repairs</Name><SalesOrPurchase><Price>40</Price>" +
        Named("AccountRef", "Wages") +
        "</SalesOrPurchase></ItemServiceAdd></ItemServiceAddRq>"
        "<ItemNonInventoryAddRq><ItemNonInventoryAdd><Name>Bolts</Name><SalesAndPurchase><SalesPrice>4</SalesPrice>"
        "<PurchaseCost>2.5</PurchaseCost>" +
        Named("ExpenseAccountRef", "Wages") +
        "</SalesAndPurchase></ItemNonInventoryAdd></ItemNonInventoryAddRq>"
        "<ItemGroupAddRq><ItemGroupAdd><Name>Repair Kit</Name><IsPrintItemsInGroup>true</IsPrintItemsInGroup>"
        "<ItemGroupLine>" +
        Named("ItemRef", "Repairs") + "<Quantity>1</Quantity></ItemGroupLine><ItemGroupLine>" +
        Named("ItemRef", "Bolts") + "<Quantity>4</Quantity></ItemGroupLine></ItemGroupAdd></ItemGroupAddRq>");
    EXPECT_EQ(Count(answers, "//*[@statusCode='0']"), 4) << answers;
  }

  // Adds a check from Checking with one expense line and returns its Ret.
  pugi::xml_document AddCheck(std::string_view date, std::string_view ref, std::string_view amount,
                              std::string_view payee = "Ironbridge Supply") {
    // The caller gets the whole document, as nodes are valid only while their document lives.
    // Tests that need just the TxnID copy it into a string within the same statement, before the
    // temporary document goes.
    return FirstRet(Send(BankingAdd("Check", Named("AccountRef", "Checking") + Named("PayeeEntityRef", payee) +
                                            Wrapped("RefNumber", ref) + Wrapped("TxnDate", date) +
                                            ExpenseLineAdd("Wages", amount))));
  }

};

TEST_F(BankingTransactionsTest, AnAddKeepsItsHeaderAndLinesInRetOrderWithTheAmountsTheProductComputes) {
  // The same four lines serve all three types. The group stands between two item lines to show
  // that the order is kept across the two kinds, and the last line has only an amount, a negative
  // one.
  const std::string lines =
      ExpenseLineAdd("Wages", "100.25", "<Memo>Gloves</Memo>" + Named("CustomerRef", "Acme:Harbour Job") +
                                            Named("ClassRef", "Retail") + "<BillableStatus>Billable</BillableStatus>") +
      Wrapped("ItemLineAdd", Named("ItemRef", "Repairs") + "<Desc>Pump</Desc><Quantity>2</Quantity><Cost>40</Cost>") +
      Wrapped("ItemGroupLineAdd", Named("ItemGroupRef", "Repair Kit") + "<Quantity>2</Quantity>") +
      Wrapped("ItemLineAdd", Named("ItemRef", "Bolts") + "<Amount>-5</Amount>");
  const struct {
    std::string type;
    std::string header;
    // The order differs by type: a check answers its number before the date, the card types after
    // the amount. The credit is sent its number first and still answers the date first. Fields
    // that were not given, such as the credit's payee and memo, leave no empty tag.
    std::vector<std::string> tags;
  } cases[] = {
      {"Check",
       Named("AccountRef", "Checking") + Named("PayeeEntityRef", "Ironbridge Supply") +
           "<RefNumber>1001</RefNumber><TxnDate>2024-03-02</TxnDate><Memo>Repairs</Memo>"
           "<Address><Addr1>Ironbridge Supply</Addr1><City>Salem</City></Address><IsToBePrinted>0</IsToBePrinted>",
       {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "AccountRef", "PayeeEntityRef",
        "RefNumber", "TxnDate", "Amount", "Memo", "Address", "IsToBePrinted", "ExpenseLineRet", "ItemLineRet",
        "ItemGroupLineRet", "ItemLineRet"}},
      {"CreditCardCharge",
       Named("AccountRef", "Visa") + Named("PayeeEntityRef", "Ironbridge Supply") +
           "<TxnDate>2024-03-02</TxnDate><RefNumber>C-7</RefNumber><Memo>Repairs</Memo>",
       {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "AccountRef", "PayeeEntityRef",
        "TxnDate", "Amount", "RefNumber", "Memo", "ExpenseLineRet", "ItemLineRet", "ItemGroupLineRet", "ItemLineRet"}},
      {"CreditCardCredit",
       Named("AccountRef", "Visa") + "<RefNumber>R-1</RefNumber><TxnDate>2024-03-02</TxnDate>",
       {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "AccountRef", "TxnDate", "Amount",
        "RefNumber", "ExpenseLineRet", "ItemLineRet", "ItemGroupLineRet", "ItemLineRet"}},
  };
  for (const auto& c : cases) {
    const pugi::xml_document added = FirstRet(Send(BankingAdd(c.type, c.header + lines)));
    const pugi::xml_node ret = added.document_element();
    EXPECT_EQ(std::string(ret.name()), c.type + "Ret");
    EXPECT_THAT(ChildTags(ret), ElementsAreArray(c.tags)) << c.type;
    // 100.25 + 2 x 40 + the kit twice (2 x 40 and 8 x 2.50) - 5
    EXPECT_EQ(std::string(ret.child_value("Amount")), "275.25") << c.type;
    // All three types are added to one company and each still gets number 1, so every type counts
    // its transactions by itself.
    EXPECT_EQ(std::string(ret.child_value("TxnNumber")), "1");

    const pugi::xml_node expense = ret.child("ExpenseLineRet");
    EXPECT_THAT(ChildTags(expense), ElementsAre("TxnLineID", "AccountRef", "Amount", "Memo", "CustomerRef", "ClassRef",
                                                "BillableStatus"));
    EXPECT_EQ(std::string(expense.child("CustomerRef").child_value("FullName")), "Acme:Harbour Job");
    // child() looks only at direct children and takes the first, so this is the Repairs line, 2 x
    // 40, and not one from inside the kit.
    EXPECT_EQ(std::string(ret.child("ItemLineRet").child_value("Amount")), "80.00");
    // The group's quantity multiplies the quantities of its members: two kits hold 2 Repairs and 8
    // Bolts, 80.00 + 20.00 = 100.00.
    const pugi::xml_node group = ret.child("ItemGroupLineRet");
    EXPECT_THAT(ChildTags(group), ElementsAre("TxnLineID", "ItemGroupRef", "Quantity", "IsPrintItemsInGroup",
                                              "TotalAmount", "ItemLineRet", "ItemLineRet"));
    EXPECT_EQ(std::string(group.child_value("TotalAmount")), "100.00");
    // The tag check above has made sure that the last child is an item line, the second member of
    // the kit.
    EXPECT_EQ(std::string(group.last_child().child("ItemRef").child_value("FullName")), "Bolts");
    EXPECT_EQ(std::string(group.last_child().child_value("Quantity")), "8.00");
    // Six lines have an ID: the expense, the two single items, the group itself and its two
    // members.
    EXPECT_EQ(Count(Send(BankingQuery(c.type, "<IncludeLineItems>true</IncludeLineItems>")), "//TxnLineID"), 6);
  }
  const pugi::xml_document check = FirstRet(Send(BankingQuery("Check", "")));
  EXPECT_EQ(std::string(check.document_element().child("Address").child_value("City")), "Salem");
  // The flag was sent as 0 and is answered as a word.
  EXPECT_EQ(std::string(check.document_element().child_value("IsToBePrinted")), "false");
}

TEST_F(BankingTransactionsTest, AddsAndModifiesAreChecked) {
  // This check stays the only one kept and is the target of the modify rows below.
  const std::string txnId = AddCheck("2024-03-02", "1001", "10").document_element().child_value("TxnID");
  const std::string bank = Named("AccountRef", "Checking");
  // The account must suit the type: a check on the card account or a charge on the bank account is
  // refused, and so is a group line that names a plain item. The two expense lines fit one by one,
  // but their sum 922337203685478 is past the largest currency amount, 922337203685477.5807. A
  // check's TxnID under another type counts as not found.
  const struct {
    std::string message;
    int32_t status;
  } cases[] = {
      {BankingAdd("Check", Named("AccountRef", "Visa") + ExpenseLineAdd("Wages", "1")), status::InvalidReference},
      {BankingAdd("CreditCardCharge", bank + ExpenseLineAdd("Wages", "1")), status::InvalidReference},
      {BankingAdd("Check", Named("AccountRef", "No Such Bank")), status::InvalidReference},
      {BankingAdd("Check", bank + Named("PayeeEntityRef", "Nobody")), status::InvalidReference},
      {BankingAdd("Check", bank + ExpenseLineAdd("No Such Account", "1")), status::InvalidReference},
      {BankingAdd("Check", bank + Wrapped("ItemLineAdd", Named("ItemRef", "Nothing"))), status::InvalidReference},
      {BankingAdd("Check", bank + Wrapped("ItemGroupLineAdd", Named("ItemGroupRef", "Repairs"))),
       status::InvalidReference},
      {BankingAdd("Check", bank + "<RefNumber>123456789012</RefNumber>"), status::TextTooLong},
      {BankingAdd("Check", bank + ExpenseLineAdd("Wages", "922337203685477") + ExpenseLineAdd("Wages", "1")),
       status::AmountOutOfRange},
      {BankingMod("Check", txnId, "1", "<Memo>late</Memo>"), status::StaleEditSequence},
      {BankingMod("Check", "80000099-1", "1", "<Memo>late</Memo>"), status::NotFound},
      {BankingMod("CreditCardCharge", txnId, "1", "<Memo>late</Memo>"), status::NotFound},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Find(Send(c.message), "//@statusCode"), std::to_string(c.status)) << c.message;
  // Rows that fail only at a line or at the total must leave no header behind, so the first check
  // still stands alone.
  EXPECT_THAT(RefNumbersOf(Send(BankingQuery("Check", ""))), ElementsAre("1001")) << "nothing refused was kept";

  // Here the form is wrong and Send raises an error. The header amount may not be sent because the
  // product computes it, only checks have a print flag, and 30 February is no date even in a leap
  // year.
  const std::string malformed[] = {
      BankingAdd("Check", ExpenseLineAdd("Wages", "1")),
      BankingAdd("Check", bank + "<Amount>5</Amount>"),
      BankingAdd("Check", bank + Wrapped("ExpenseLineAdd", "<Amount>1</Amount>")),
      BankingAdd("CreditCardCharge", Named("AccountRef", "Visa") + "<IsToBePrinted>1</IsToBePrinted>"),
      BankingAdd("Check", bank + "<TxnDate>2024-02-30</TxnDate>"),
  };
  for (const std::string& message : malformed)
    EXPECT_THAT([&] { Send(message); }, RaisesError(processor_errors::MalformedRequest)) << message;
}

// Add with lines, read back with and without them, change a line, add one
// and drop one, then void and delete.
TEST_F(BankingTransactionsTest, ACheckGoesThroughItsWholeLife) {
  // No date is given, so the product fills in its own. The amounts add up to 30 + 12.5 + 4 x 2.5 =
  // 52.50.
  pugi::xml_document added = FirstRet(Send(BankingAdd(
      "Check", Named("AccountRef", "Checking") + "<RefNumber>2001</RefNumber><Memo>Supplies</Memo>" +
                   ExpenseLineAdd("Wages", "30", Named("CustomerRef", "Zebra Café")) +
                   ExpenseLineAdd("Wages", "12.5") +
                   Wrapped("ItemLineAdd", Named("ItemRef", "Bolts") + "<Quantity>4</Quantity><Cost>2.5</Cost>"))));
  const pugi::xml_node ret = added.document_element();
  const std::string txnId = ret.child_value("TxnID");
  EXPECT_EQ(std::string(ret.child_value("Amount")), "52.50");
  EXPECT_EQ(std::string(ret.child_value("TxnDate")), "2024-03-14") << "today on the product's clock";
  // A modify names the lines it keeps by their IDs, so the first line's ID is needed further down.
  const std::string kept = ret.child("ExpenseLineRet").child_value("TxnLineID");

  const std::string byId = "<TxnID>" + txnId + "</TxnID>";
  // Lines are left out unless asked for, even when a single check is asked for by ID.
  EXPECT_EQ(Count(Send(BankingQuery("Check", byId)), "//ExpenseLineRet | //ItemLineRet"), 0);
  EXPECT_EQ(Count(Send(BankingQuery("Check", byId + "<IncludeLineItems>true</IncludeLineItems>")),
                  "//ExpenseLineRet | //ItemLineRet"),
            3);

  // The clock moves on by a minute, so that the time of the modify can be told from the time of
  // the add.
  clock_.Sleep(60'000);
  // The kept line is sent with only its new amount; its other fields stay. The line ID -1 asks for
  // a new line, which therefore has to name its account.
  const pugi::xml_document modified = FirstRet(Send(BankingMod(
      "Check", txnId, ret.child_value("EditSequence"),
      "<Memo>Supplies and gloves</Memo><ExpenseLineMod><TxnLineID>" + kept +
          "</TxnLineID><Amount>35</Amount></ExpenseLineMod><ExpenseLineMod><TxnLineID>-1</TxnLineID>" +
          Named("AccountRef", "Wages") + "<Amount>7</Amount><Memo>Gloves</Memo></ExpenseLineMod>")));
  const pugi::xml_node changed = modified.document_element();
  EXPECT_EQ(std::string(changed.child_value("Memo")), "Supplies and gloves");
  EXPECT_EQ(std::string(changed.child_value("RefNumber")), "2001") << "a field not given stays";
  EXPECT_NE(std::string(changed.child_value("EditSequence")), std::string(ret.child_value("EditSequence")));
  EXPECT_EQ(std::string(changed.child_value("TimeModified")), "2024-03-14T09:27:53");
  EXPECT_EQ(std::string(changed.child_value("TimeCreated")), std::string(ret.child_value("TimeCreated")));
  // The second expense line, not given, is dropped; the item line, whose set was not given, stays.
  std::vector<std::string> expenseIds;
  for (pugi::xml_node line : changed.children("ExpenseLineRet")) expenseIds.emplace_back(line.child_value("TxnLineID"));
  // The lines below index the list, so a wrong size has to stop the test here.
  ASSERT_EQ(expenseIds.size(), 2u);
  EXPECT_EQ(expenseIds[0], kept);
  // The -1 is only a mark in the request: the new line must get a real ID, or a later modify could
  // not name it.
  EXPECT_NE(expenseIds[1], "-1");
  EXPECT_FALSE(expenseIds[1].empty());
  EXPECT_EQ(Count(Send(BankingQuery("Check", byId + "<IncludeLineItems>1</IncludeLineItems>")), "//ItemLineRet"), 1);
  // 35 for the changed line, 7 for the new one and 10 for the bolts make 52.00; the dropped 12.5
  // no longer counts.
  EXPECT_EQ(std::string(changed.child_value("Amount")), "52.00");
  // The edit sequence is the current one, so the refusal is about the line. An unknown line counts
  // as an invalid reference, while an unknown transaction is not found.
  const std::string unknownLine =
      Send(BankingMod("Check", txnId, changed.child_value("EditSequence"),
                      "<ExpenseLineMod><TxnLineID>80000099-1</TxnLineID></ExpenseLineMod>"));
  EXPECT_EQ(Find(unknownLine, "//@statusCode"), std::to_string(status::InvalidReference));

  // The customer that the kept line names cannot be deleted while the check stands.
  const std::string zebra =
      Find(Send("<CustomerQueryRq><FullName>Zebra Café</FullName></CustomerQueryRq>"), "//ListID");
  // The same message is sent twice, refused while the check stands and accepted once it is
  // deleted.
  const std::string deleteZebra =
      "<ListDelRq><ListDelType>Customer</ListDelType><ListID>" + zebra + "</ListID></ListDelRq>";
  // This also shows that the kept line still names its customer after a modify that sent nothing
  // but an amount.
  EXPECT_EQ(Find(Send(deleteZebra), "//@statusCode"), std::to_string(status::InUse));

  // A void needs no edit sequence, only the type and the ID.
  const std::string voided =
      Send("<TxnVoidRq><TxnVoidType>Check</TxnVoidType><TxnID>" + txnId + "</TxnID></TxnVoidRq>");
  EXPECT_EQ(Find(voided, "//@statusCode"), "0");
  const std::string afterVoid = Send(BankingQuery("Check", byId + "<IncludeLineItems>true</IncludeLineItems>"));
  // A void keeps the check and its memo and puts the mark in front.
  EXPECT_EQ(Find(afterVoid, "//CheckRet/Memo"), "VOID: Supplies and gloves");
  // The path finds amounts at any depth, so the header and the remaining lines must all read 0.00.
  EXPECT_EQ(Count(afterVoid, "//Amount[. != '0.00']"), 0);

  const std::string deleted =
      Send("<TxnDelRq><TxnDelType>Check</TxnDelType><TxnID>" + txnId + "</TxnID></TxnDelRq>");
  EXPECT_EQ(Find(deleted, "//TxnDelType"), "Check");
  // Asking for a deleted ID is an error, NotFound, whereas the query without filters below merely
  // finds nothing and answers 1.
  EXPECT_EQ(Find(Send(BankingQuery("Check", byId)), "//@statusCode"), std::to_string(status::NotFound));
  EXPECT_EQ(Find(Send(BankingQuery("Check", "")), "//@statusCode"), "1");
  // With the check gone, nothing names the customer any longer and the deletion goes through.
  EXPECT_EQ(Find(Send(deleteZebra), "//@statusCode"), "0");
  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>CreditCardCharge</TxnDelType><TxnID>" + txnId + "</TxnID></TxnDelRq>"),
                 "//@statusCode"),
            std::to_string(status::NotFound));
}

TEST_F(BankingTransactionsTest, QueriesSelectByTheirFiltersInAnyOrder) {
  const std::string first = AddCheck("2024-01-10", "A-100", "10").document_element().child_value("TxnID");
  // The hour puts the first check's last change before 10:00 and that of the next two after it,
  // which the row with the modified date relies on.
  clock_.Sleep(3'600'000);
  // The payee is a job of Acme and the next check's payee is Acme itself, so that filters with and
  // without children give different answers.
  AddCheck("2024-03-05", "A-200", "20", "Acme:Harbour Job");
  const std::string third = AddCheck("2024-03-12", "B-300", "30", "Acme").document_element().child_value("TxnID");
  // The charge is dated inside the range that a row below asks for, so a query that mixed up the
  // types would show it there.
  FirstRet(Send(BankingAdd("CreditCardCharge", Named("AccountRef", "Visa") + "<TxnDate>2024-03-01</TxnDate>" +
                                              "<RefNumber>V-1</RefNumber>" + ExpenseLineAdd("Wages", "5"))));

  // IDs are answered in the order asked, the third check before the first. Text is matched without
  // regard to case, as "a-" finds A-100. A range of numbers compares them as text: B-300 sorts
  // after "B" and falls outside, and A-100 sorts before "A-150".
  const struct {
    // Both ends of a date range count, as the check of 5 March is found by a range ending on that
    // day. The month to date runs from 1 March to the clock's 14 March, which leaves out the
    // January check. A plain name finds Acme's own check only; the name with children adds that of
    // its job.
    std::string filters;
    // The numbers are compared in order, so each row also fixes the sequence of the answer.
    std::vector<std::string> refs;
  } cases[] = {
      {"", {"A-100", "A-200", "B-300"}},
      {"<TxnID>" + third + "</TxnID><TxnID>" + first + "</TxnID>", {"B-300", "A-100"}},
      {"<IncludeLineItems>true</IncludeLineItems><MaxReturned>2</MaxReturned>", {"A-100", "A-200"}},
      {"<RefNumber>A-200</RefNumber>", {"A-200"}},
      {"<RefNumberFilter><MatchCriterion>StartsWith</MatchCriterion><RefNumber>a-</RefNumber></RefNumberFilter>",
       {"A-100", "A-200"}},
      {"<RefNumberFilter><MatchCriterion>Contains</MatchCriterion><RefNumber>-3</RefNumber></RefNumberFilter>",
       {"B-300"}},
      {"<RefNumberFilter><MatchCriterion>EndsWith</MatchCriterion><RefNumber>00</RefNumber></RefNumberFilter>",
       {"A-100", "A-200", "B-300"}},
      {"<RefNumberRangeFilter><FromRefNumber>A-150</FromRefNumber><ToRefNumber>B</ToRefNumber>"
       "</RefNumberRangeFilter>",
       {"A-200"}},
      {"<TxnDateRangeFilter><FromTxnDate>2024-03-01</FromTxnDate><ToTxnDate>2024-03-05</ToTxnDate>"
       "</TxnDateRangeFilter>",
       {"A-200"}},
      {"<TxnDateRangeFilter><DateMacro>ThisMonthToDate</DateMacro></TxnDateRangeFilter>", {"A-200", "B-300"}},
      {"<ModifiedDateRangeFilter><FromModifiedDate>2024-03-14T10:00:00</FromModifiedDate>"
       "</ModifiedDateRangeFilter>",
       {"A-200", "B-300"}},
      {"<EntityFilter><FullName>Acme</FullName></EntityFilter>", {"B-300"}},
      {"<EntityFilter><FullNameWithChildren>Acme</FullNameWithChildren></EntityFilter>", {"A-200", "B-300"}},
      {"<AccountFilter><FullName>Checking</FullName></AccountFilter><PaidStatus>PaidOnly</PaidStatus>",
       {"A-100", "A-200", "B-300"}},
      {"<AccountFilter><FullName>Wages</FullName></AccountFilter>", {"A-100", "A-200", "B-300"}},
      {"<AccountFilter><FullName>Visa</FullName></AccountFilter>", {}},
      {"<PaidStatus>NotPaidOnly</PaidStatus>", {}},
      {"<IncludeLinkedTxns>true</IncludeLinkedTxns><RefNumber>B-300</RefNumber>", {"B-300"}},
  };
  // The account filter looks at lines as well as the header: Wages appears only on the expense
  // lines and still finds all three checks. Checks count as paid, so PaidOnly keeps them all and
  // NotPaidOnly none.
  for (const auto& c : cases) {
    const std::string answer = Send(BankingQuery("Check", c.filters));
    EXPECT_EQ(RefNumbersOf(answer), c.refs) << c.filters;
    // A query by filters that finds nothing is answered with status 1 and no Ret.
    EXPECT_EQ(Find(answer, "//@statusCode"), c.refs.empty() ? "1" : "0") << c.filters;
  }
  EXPECT_THAT(RefNumbersOf(Send(BankingQuery("CreditCardCharge", ""))), ElementsAre("V-1"));
  EXPECT_EQ(Find(Send(BankingQuery("CreditCardCredit", "")), "//@statusCode"), "1");
  // An ID that does not exist is treated differently from a filter without a match: it is
  // NotFound, not 1.
  EXPECT_EQ(Find(Send(BankingQuery("Check", "<TxnID>80000099-1</TxnID>")), "//@statusCode"),
            std::to_string(status::NotFound));
}

// A custom field of an application on a check and on one of its lines is
// kept under the check's TxnID, answered where its owner is asked for, and
// goes with the check.
TEST_F(BankingTransactionsTest, CustomFieldsOfACheckAndItsLinesAreKeptAndAnswered) {
  // The owner ID stands for the application. With the field's name it picks out the field, so the
  // definition and all later messages must carry the same one.
  const std::string guid = "{5B0E3C21-8F4A-4D6B-9C1E-2A7F6D3B8E90}";
  // The field must be defined before a value can be kept in it. Assigning it to Check covers the
  // lines of checks too, as the value for a line below shows.
  Send("<DataExtDefAddRq><DataExtDefAdd><OwnerID>" + guid +
       "</OwnerID><DataExtName>Approver</DataExtName><DataExtType>STR255TYPE</DataExtType>"
       "<AssignToObject>Check</AssignToObject></DataExtDefAdd></DataExtDefAddRq>");
  const pugi::xml_document check = AddCheck("2024-03-02", "CF-1", "5.00");
  const std::string txnId = check.document_element().child_value("TxnID");
  const std::string lineId = check.document_element().child("ExpenseLineRet").child_value("TxnLineID");
  // Builds the add, modify and delete messages, which differ only in their name and in what
  // follows the TxnID. With a TxnLineID in that last part the value belongs to the line, without
  // one to the check itself.
  const auto value = [&](std::string_view message, std::string_view target, std::string_view more) {
    return Send(Wrapped(std::string(message) + "Rq",
                        Wrapped(message, "<OwnerID>" + guid + "</OwnerID><DataExtName>Approver</DataExtName>"
                                         "<TxnDataExtType>Check</TxnDataExtType><TxnID>" + std::string(target) +
                                             "</TxnID>" + std::string(more))));
  };
  EXPECT_EQ(Find(value("DataExtAdd", txnId, "<DataExtValue>Dana</DataExtValue>"), "//@statusCode"), "0");
  // The same field can hold one value on the check and another on its line, so this add does not
  // clash with the one before.
  EXPECT_EQ(Find(value("DataExtAdd", txnId, "<TxnLineID>" + lineId + "</TxnLineID><DataExtValue>Lee</DataExtValue>"),
                 "//@statusCode"),
            "0");
  // Without a line ID only the check's own value changes, from Dana to Robin; Lee must stay on the
  // line.
  EXPECT_EQ(Find(value("DataExtMod", txnId, "<DataExtValue>Robin</DataExtValue>"), "//@statusCode"), "0");
  // The first pair has an unknown transaction, the second a known transaction with an unknown
  // line. Both are refused as an invalid reference, so no value can be kept without something it
  // belongs to.
  const std::pair<std::string, std::string> noSuchTarget[] = {
      {"80000099-1", ""}, {txnId, "<TxnLineID>80000099-1</TxnLineID>"}};
  for (const auto& [target, line] : noSuchTarget)
    EXPECT_EQ(Find(value("DataExtAdd", target, line + "<DataExtValue>Dana</DataExtValue>"), "//@statusCode"),
              std::to_string(status::InvalidReference))
        << target << line;

  // Lines are asked for in every query here, so a missing line value can only come from the owner
  // not being named.
  const std::string byId = "<TxnID>" + txnId + "</TxnID><IncludeLineItems>true</IncludeLineItems>";
  const std::string answer = Send(BankingQuery("Check", byId + "<OwnerID>" + guid + "</OwnerID>"));
  // The path steps from the Ret straight to the field, so the check's value and the line's value
  // cannot be taken for each other.
  EXPECT_EQ(Find(answer, "//CheckRet/DataExtRet/DataExtValue"), "Robin");
  EXPECT_EQ(Find(answer, "//ExpenseLineRet/DataExtRet/DataExtValue"), "Lee");
  EXPECT_EQ(Count(Send(BankingQuery("Check", byId)), "//DataExtRet"), 0) << "no owner asked for";

  EXPECT_EQ(Find(value("DataExtDel", txnId, ""), "//@statusCode"), "0");
  // The deletion took only the check's own value, so the one left is Lee on the line.
  EXPECT_EQ(Count(Send(BankingQuery("Check", byId + "<OwnerID>" + guid + "</OwnerID>")), "//DataExtRet"), 1);
  Send("<TxnDelRq><TxnDelType>Check</TxnDelType><TxnID>" + txnId + "</TxnID></TxnDelRq>");
  // Once the check is deleted its ID is no longer a valid target for a value.
  EXPECT_EQ(Find(value("DataExtAdd", txnId, "<DataExtValue>Dana</DataExtValue>"), "//@statusCode"),
            std::to_string(status::InvalidReference));
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
