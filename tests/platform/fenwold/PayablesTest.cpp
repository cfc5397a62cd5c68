// Open bills and vendor credits: recording them, and BillToPayQueryRq, which
// answers them per vendor and accounts-payable account.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/Payables.h"
#include "platform/fenwold/XmlText.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using automation::Date;

// Checks how open bills and vendor credits are recorded and then answered. Tests write payables
// straight into the company file through Record and ask the product about them through Send, so
// the two sides meet in the stored file. BillToPayQuery builds the question for a payee and, if
// one is given, an account, while VendorBalance shows what the records did to the vendor. The
// fixture adds two payables accounts to the known company beforehand, because a record has to name
// an account that exists.
std::string BillToPayQuery(std::string_view payee, std::string_view account = {}) {
  std::string query = "<BillToPayQueryRq><PayeeEntityRef><FullName>";
  query.append(payee).append("</FullName></PayeeEntityRef>");
  if (!account.empty()) query.append("<APAccountRef><FullName>").append(account).append("</FullName></APAccountRef>");
  return query + "</BillToPayQueryRq>";
}

class PayablesTest : public KnownCompanyTest {
protected:
  PayablesTest() {
    Send("<AccountAddRq><AccountAdd><Name>Accounts Payable</Name><AccountType>AccountsPayable"
         "</AccountType></AccountAdd></AccountAddRq>"
         "<AccountAddRq><AccountAdd><Name>Payables Abroad</Name><AccountType>AccountsPayable"
         "</AccountType></AccountAdd></AccountAddRq>");
  }

  // Returns the id that the query answers as TxnID. Amounts are passed on in ten-thousandths, so
  // cents are multiplied by 100: 12345 cents become 1234500 and are answered as 123.45. The due
  // date is fixed at 30 days after the date.
  std::string Record(PayableKind kind, int64_t cents, Date date, std::string_view refNumber = "",
                     std::string_view account = "Accounts Payable") {
    // The file object lives only for this call, so it is gone before the test sends its next
    // request.
    CompanyFile file(CompanyPath());
    return RecordPayable(file, {kind, "Ironbridge Supply", std::string(account), date, date.AddDays(30),
                                std::string(refNumber), cents * 100});
  }

  std::string VendorBalance() {
    return Find(Send("<VendorQueryRq><FullName>Ironbridge Supply</FullName></VendorQueryRq>"), "//Balance");
  }
};

// Recorded out of date order, so the answer's order cannot come from insertion. The credit's date
// lies between those of the two bills, which tells "bills first, then credits" apart from a plain
// sort by date. The payee is asked for in lower case to show that case does not matter.
TEST_F(PayablesTest, AnswersTheOpenBillsThenTheCreditsOfTheVendorOldestFirst) {
  const std::string later = Record(PayableKind::Bill, 40000, Date::FromParts(2024, 3, 2), "B-2");
  const std::string credit = Record(PayableKind::VendorCredit, 2550, Date::FromParts(2024, 2, 20));
  const std::string earlier = Record(PayableKind::Bill, 12345, Date::FromParts(2024, 2, 10), "B-1");

  const std::string answer = Send(BillToPayQuery("ironbridge supply"));
  EXPECT_EQ(Find(answer, "//@statusCode"), "0");
  pugi::xml_document doc;
  doc.load_string(answer.c_str());
  // A node is only a handle into doc, so doc has to outlive rs and the nodes reached through it.
  const pugi::xml_node rs = doc.child("BillToPayQueryRs");
  std::vector<std::string> order;
  // The first child is either BillToPay or CreditToApply; going through it reads the TxnID of both
  // kinds alike.
  for (pugi::xml_node ret : rs.children("BillToPayRet")) order.push_back(ret.first_child().child_value("TxnID"));
  EXPECT_THAT(order, ::testing::ElementsAre(earlier, later, credit));

  const std::string accountId = Find(Send("<AccountQueryRq><FullName>Accounts Payable</FullName></AccountQueryRq>"),
                                     "//ListID");
  // Comparing the serialized element fixes the order of its children as well as their values. The
  // due date is 30 days after February 10 in a leap year, hence March 11.
  EXPECT_EQ(XmlText(rs.first_child().first_child()),
            "<BillToPay><TxnID>" + earlier + "</TxnID><TxnType>Bill</TxnType><APAccountRef><ListID>" + accountId +
                "</ListID><FullName>Accounts Payable</FullName></APAccountRef><TxnDate>2024-02-10</TxnDate>"
                "<RefNumber>B-1</RefNumber><DueDate>2024-03-11</DueDate><AmountDue>123.45</AmountDue></BillToPay>");
  // The credit was recorded without a number and its answer has no RefNumber element. It has no
  // DueDate either, although Record passes one for both kinds.
  EXPECT_EQ(XmlText(rs.last_child().first_child()),
            "<CreditToApply><TxnID>" + credit + "</TxnID><TxnType>VendorCredit</TxnType><APAccountRef><ListID>" +
                accountId + "</ListID><FullName>Accounts Payable</FullName></APAccountRef>"
                "<TxnDate>2024-02-20</TxnDate><CreditRemaining>25.50</CreditRemaining></CreditToApply>");
  // 75.25 opening balance + 400.00 + 123.45 - 25.50
  EXPECT_EQ(VendorBalance(), "573.20");
}

// Both bills belong to the same vendor, so a query that ignored the account would answer two.
TEST_F(PayablesTest, AnAccountNarrowsTheAnswerToThatAccount) {
  Record(PayableKind::Bill, 100, Date::FromParts(2024, 1, 5));
  const std::string abroad = Record(PayableKind::Bill, 200, Date::FromParts(2024, 1, 6), "", "Payables Abroad");
  const std::string answer = Send(BillToPayQuery("Ironbridge Supply", "Payables Abroad"));
  EXPECT_EQ(Count(answer, "//BillToPayRet"), 1);
  EXPECT_EQ(Find(answer, "//TxnID"), abroad);
  EXPECT_EQ(Find(answer, "//APAccountRef/FullName"), "Payables Abroad");
}

// Status 1 means the names exist but nothing is open for them; 3140 means that a payee or account
// name was not found. The recorded bill makes sure that an empty answer comes from the selection
// and not from an empty table.
TEST_F(PayablesTest, StatusesOfQueriesThatFindNothingOrNameNothing) {
  Record(PayableKind::Bill, 100, Date::FromParts(2024, 1, 5));
  struct Case {
    std::string query;
    std::string status;
  } const cases[] = {
      {BillToPayQuery("Petty Cash"), "1"},                             // an entity without bills
      {BillToPayQuery("Acme"), "1"},                                   // a customer
      {BillToPayQuery("Ironbridge Supply", "Payables Abroad"), "1"},  // no bill on that account
      {BillToPayQuery("Nobody Ltd"), "3140"},
      {BillToPayQuery("Ironbridge Supply", "No Such Account"), "3140"},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(Send(c.query), "//@statusCode"), c.status) << c.query;
}

// Exactly one payee is required, and elements outside the form, such as DueDate, are not ignored.
// These requests raise an error from Send instead of being answered with a status.
TEST_F(PayablesTest, RefusesQueriesOutsideItsForm) {
  const std::string refused[] = {
      "<BillToPayQueryRq/>",
      "<BillToPayQueryRq><APAccountRef><FullName>Accounts Payable</FullName></APAccountRef></BillToPayQueryRq>",
      "<BillToPayQueryRq><PayeeEntityRef><FullName>A</FullName></PayeeEntityRef>"
      "<PayeeEntityRef><FullName>B</FullName></PayeeEntityRef></BillToPayQueryRq>",
      "<BillToPayQueryRq><PayeeEntityRef><FullName>A</FullName></PayeeEntityRef><DueDate>2024-01-01</DueDate>"
      "</BillToPayQueryRq>",
  };
  for (const std::string& query : refused)
    EXPECT_THAT([&] { Send(query); }, RaisesError(processor_errors::MalformedRequest)) << query;
  // The same query is answered at Send's default version; only the version 1.1 makes it malformed
  // here.
  EXPECT_THAT([&] { Send(BillToPayQuery("Ironbridge Supply"), "1.1"); },
              RaisesError(processor_errors::MalformedRequest));
}

TEST_F(PayablesTest, AVendorWithOpenBillsKeepsThemThroughRenamesAndCannotBeDeleted) {
  const std::string bill = Record(PayableKind::Bill, 100, Date::FromParts(2024, 1, 5));
  const std::string vendor = Find(Send("<VendorQueryRq><FullName>Ironbridge Supply</FullName></VendorQueryRq>"),
                                  "//ListID");
  const std::string account = Find(Send("<AccountQueryRq><FullName>Accounts Payable</FullName></AccountQueryRq>"),
                                   "//ListID");
  // A modify must carry the record's current edit sequence, so it is read just before the rename.
  const std::string editSequence = Find(Send("<AccountQueryRq><ListID>" + account + "</ListID></AccountQueryRq>"),
                                        "//EditSequence");
  EXPECT_EQ(Find(Send("<AccountModRq><AccountMod><ListID>" + account + "</ListID><EditSequence>" + editSequence +
                      "</EditSequence><Name>Trade Payables</Name></AccountMod></AccountModRq>"),
                 "//@statusCode"),
            "0");
  // The bill was recorded under the old name, so the answer has to follow the account itself and
  // not the text given when recording.
  EXPECT_EQ(Find(Send(BillToPayQuery("Ironbridge Supply")), "//APAccountRef/FullName"), "Trade Payables");

  const std::string answer =
      Send("<ListDelRq><ListDelType>Vendor</ListDelType><ListID>" + vendor + "</ListID></ListDelRq>");
  EXPECT_EQ(Find(answer, "//@statusCode"), "3170");
  EXPECT_EQ(Find(Send(BillToPayQuery("Ironbridge Supply")), "//TxnID"), bill);
}

// Each case breaks one rule and keeps the rest valid, so the exception can be put down to that
// rule. The amount 10000 is 1.00, and -100 is minus one cent.
TEST_F(PayablesTest, RecordingRefusesWhatTheFileCannotHoldAndRecordsNothing) {
  struct Case {
    const char* what;
    Payable payable;
  } const cases[] = {
      {"unknown vendor", {PayableKind::Bill, "Nobody Ltd", "Accounts Payable", {}, {}, "", 10000}},
      {"a customer", {PayableKind::Bill, "Acme", "Accounts Payable", {}, {}, "", 10000}},
      {"unknown account", {PayableKind::Bill, "Ironbridge Supply", "Nowhere", {}, {}, "", 10000}},
      {"not payables", {PayableKind::Bill, "Ironbridge Supply", "Checking", {}, {}, "", 10000}},
      {"zero", {PayableKind::VendorCredit, "Ironbridge Supply", "Accounts Payable", {}, {}, "", 0}},
      {"negative", {PayableKind::Bill, "Ironbridge Supply", "Accounts Payable", {}, {}, "", -100}},
  };
  for (const Case& c : cases) {
    CompanyFile file(CompanyPath());
    EXPECT_THROW(RecordPayable(file, c.payable), std::invalid_argument) << c.what;
  }
  // Balance and query are checked after the whole loop, so a record left behind by any of the
  // cases would show here.
  EXPECT_EQ(VendorBalance(), "75.25");
  EXPECT_EQ(Find(Send(BillToPayQuery("Ironbridge Supply")), "//@statusCode"), "1");
}

TEST_F(PayablesTest, AFileOfTheFirstSchemaGetsTheTableWhenOpened) {
  {
    // The inner block destroys this file object before Record opens the file again. With the table
    // dropped and the schema set back to 1, that opening has to create the table, or the insert
    // would fail.
    CompanyFile file(CompanyPath());
    file.Db().Execute("DROP TABLE open_payables; UPDATE meta SET value = '1' WHERE key = 'schema'");
  }
  Record(PayableKind::Bill, 100, Date::FromParts(2024, 1, 5));
  Reopen();
  EXPECT_EQ(Count(Send(BillToPayQuery("Ironbridge Supply")), "//BillToPay"), 1);
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
