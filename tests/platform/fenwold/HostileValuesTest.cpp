// Values the product cannot store, names that would clash within full names,
// and records damaged in the company file: each fails its message with a
// status that says why, and nothing of the message stays.
#include <gtest/gtest.h>

#include <string>

#include "platform/fenwold/RecordStore.h"
#include "platform/fenwold/SqliteNames.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

// Shared by the plain tests and, through RefusedValueTest, by the table of refused values. Each
// test sends messages and then looks at the records that remain.
class HostileValuesTest : public ProductTest {
protected:
  // Changes the company file behind the product's back, as another program
  // or a damaged disk would.
  void ChangeFile(const std::string& sql) {
    // This is a Database of its own, opened on the path of the company file, so the change passes
    // none of the checks a message goes through. It is local to the call and gone before the next
    // Send.
    Database db(CompanyPath());
    db.Execute(sql);
  }
  int CustomerCount() {
    // ActiveStatus All counts inactive customers too, so a customer kept by a refused add cannot
    // hide from the count.
    return Count(Send("<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>"),
                 "//CustomerRet");
  }
};

// One row of the table. The text in what becomes the test's name, so it must be unique and hold
// only letters, digits and underscores, or GoogleTest rejects the suite.
struct RefusedValue {
  const char* what;
  std::string message;
  int32_t status;
  const char* field;  // named in the status message
};

class RefusedValueTest : public HostileValuesTest, public ::testing::WithParamInterface<RefusedValue> {};

TEST_P(RefusedValueTest, FailsTheMessageNamingTheField) {
  const std::string answer = Send(GetParam().message);
  // The XPath takes the status from whatever element answers, so the same check serves customer
  // adds, customer queries and tax item adds.
  EXPECT_EQ(Find(answer, "/*/@statusCode"), std::to_string(GetParam().status));
  EXPECT_EQ(Find(answer, "/*/@statusSeverity"), "Error");
  // For the rows that refuse a name, the text looked for is the name itself, or its part before
  // the line break, not the tag of a field.
  EXPECT_NE(Find(answer, "/*/@statusMessage").find(GetParam().field), std::string::npos)
      << Find(answer, "/*/@statusMessage");
  EXPECT_EQ(CustomerCount(), 0);
}

std::string CustomerAdd(const std::string& fields) {
  return "<CustomerAddRq><CustomerAdd>" + fields + "</CustomerAdd></CustomerAddRq>";
}

std::string SalesTaxAdd(const std::string& rate) {
  return "<ItemSalesTaxAddRq><ItemSalesTaxAdd><Name>Tax</Name><TaxRate>" + rate +
         "</TaxRate></ItemSalesTaxAdd></ItemSalesTaxAddRq>";
}

// Amounts are counted in ten-thousandths in 64 bits, so the largest is 922337203685477.5807. The
// CreditLimit row is one step further out below zero, the lowest 64-bit number itself, and is
// refused too. The tax rate of 100000000000000 would fit that range, so only the limit of a
// hundred percent can refuse it. An XML parser turns a raw carriage return into a line feed but
// keeps one written as a character reference, hence a row for each. The name of 42 characters is
// one more than the longest accepted.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedValueTest,
    ::testing::Values(
        RefusedValue{"amountBeyond64Bits", CustomerAdd("<Name>A</Name><OpenBalance>999999999999999</OpenBalance>"),
                     status::AmountOutOfRange, "OpenBalance"},
        RefusedValue{"amountJustBeyondTheRange",
                     CustomerAdd("<Name>A</Name><CreditLimit>-922337203685477.5808</CreditLimit>"),
                     status::AmountOutOfRange, "CreditLimit"},
        RefusedValue{"amountFinerThanKept", CustomerAdd("<Name>A</Name><OpenBalance>1.00001</OpenBalance>"),
                     status::AmountOutOfRange, "OpenBalance"},
        RefusedValue{"filterAmountFinerThanKept",
                     "<CustomerQueryRq><TotalBalanceFilter><Operator>Equal</Operator>"
                     "<Amount>0.00005</Amount></TotalBalanceFilter></CustomerQueryRq>",
                     status::AmountOutOfRange, "Amount"},
        RefusedValue{"filterAmountBeyondTheRange",
                     "<CustomerQueryRq><TotalBalanceFilter><Operator>Equal</Operator>"
                     "<Amount>1000000000000000</Amount></TotalBalanceFilter></CustomerQueryRq>",
                     status::AmountOutOfRange, "Amount"},
        RefusedValue{"taxRateBelowZero", SalesTaxAdd("-1"), status::AmountOutOfRange, "TaxRate"},
        RefusedValue{"taxRateAboveAHundredPercent", SalesTaxAdd("100000000000000"), status::AmountOutOfRange,
                     "TaxRate"},
        RefusedValue{"taxRateFinerThanKept", SalesTaxAdd("0.00004"), status::AmountOutOfRange, "TaxRate"},
        RefusedValue{"colonInName", CustomerAdd("<Name>Zed:Job</Name>"), status::NameNotValid, "Zed:Job"},
        RefusedValue{"carriageReturnInName", CustomerAdd("<Name>Zed\rJob</Name>"), status::NameNotValid, "Zed"},
        RefusedValue{"referencedCarriageReturnInName", CustomerAdd("<Name>Zed&#13;Job</Name>"), status::NameNotValid,
                     "Zed"},
        RefusedValue{"lineFeedInName", CustomerAdd("<Name>Zed\nJob</Name>"), status::NameNotValid, "Zed"},
        RefusedValue{"nameTooLong", CustomerAdd("<Name>" + std::string(42, 'n') + "</Name>"),
                     status::TextTooLong, "Name"},
        RefusedValue{"phoneTooLong", CustomerAdd("<Name>A</Name><Phone>" + std::string(22, '5') + "</Phone>"),
                     status::TextTooLong, "Phone"},
        RefusedValue{"cityTooLong",
                     CustomerAdd("<Name>A</Name><BillAddress><City>" + std::string(32, 'c') +
                                 "</City></BillAddress>"),
                     status::TextTooLong, "City"},
        RefusedValue{"fieldWithoutLengthBeyondTheLongest",
                     CustomerAdd("<Name>A</Name><Mobile>" + std::string(4096, 'm') + "</Mobile>"),
                     status::TextTooLong, "Mobile"}),
    [](const ::testing::TestParamInfo<RefusedValue>& info) { return std::string(info.param.what); });

// Only digits that carry a value count as too fine: the seven decimals of 12.3400000 lose nothing
// at four, while 1.00001 in the table above is refused. The answer drops the spare zeros.
TEST_F(HostileValuesTest, AnAmountMayRunOnInZerosPastItsFourthDecimal) {
  const std::string answer = Send(CustomerAdd("<Name>A</Name><CreditLimit>12.3400000</CreditLimit>"));
  EXPECT_EQ(Find(answer, "/*/@statusCode"), "0");
  EXPECT_EQ(Find(answer, "//CreditLimit"), "12.34");
}

// Both ends of the range are accepted, and 0.0001 is the smallest step. Answers show at least two
// decimals and at most the four kept, so 0 reads 0.00 and 8.375 stays as it is.
TEST_F(HostileValuesTest, TaxRatesFromNoneToAHundredPercentAreKeptToFourDecimals) {
  const struct {
    const char* given;
    const char* kept;
  } rates[] = {{"0", "0.00"}, {"100", "100.00"}, {"8.375", "8.375"}, {"0.0001", "0.0001"}, {"7.2500000", "7.25"}};
  for (const auto& rate : rates) {
    const std::string answer = Send(SalesTaxAdd(rate.given));
    EXPECT_EQ(Find(answer, "/*/@statusCode"), "0") << rate.given;
    EXPECT_EQ(Find(answer, "//TaxRate"), rate.kept) << rate.given;
    // SalesTaxAdd names each item Tax, so the item has to go before the next rate can be added
    // under the same name.
    Send("<ListDelRq><ListDelType>ItemSalesTax</ListDelType><ListID>" + Find(answer, "//ListID") +
         "</ListID></ListDelRq>");
  }
}

TEST_F(HostileValuesTest, LengthsCountCharactersNotBytes) {
  std::string name;
  // Each of these letters takes two bytes in UTF-8, so the name is 82 bytes long but 41
  // characters, the longest a name may be.
  for (int i = 0; i < 41; ++i) name += "é";
  AddCustomer(name);
  EXPECT_EQ(Find(Send("<CustomerQueryRq></CustomerQueryRq>"), "//CustomerRet/Name"), name);
}

// Each balance fits by itself, but two of 900000000000000 make 1800000000000000, past the limit of
// about 922337203685477. The sum is formed in the totals above the job, so the second add must
// fail there and take its job and its share of the totals back with it.
TEST_F(HostileValuesTest, ASumBeyondTheRangeFailsAndLeavesTheTotalsAsTheyWere) {
  const std::string top = AddCustomer("Top");
  const std::string job =
      "<CustomerAddRq><CustomerAdd><Name>Job%</Name><ParentRef><FullName>Top</FullName></ParentRef>"
      "<OpenBalance>900000000000000</OpenBalance></CustomerAdd></CustomerAddRq>";
  // The percent sign occurs once in the template and marks where the job's number goes, which
  // gives the two jobs different names under the same parent.
  std::string first = job;
  first.replace(first.find('%'), 1, "1");
  std::string second = job;
  second.replace(second.find('%'), 1, "2");
  EXPECT_EQ(Find(Send(first), "/*/@statusCode"), "0");
  const std::string answer = Send(second);
  EXPECT_EQ(Find(answer, "/*/@statusCode"), std::to_string(status::AmountOutOfRange));
  EXPECT_NE(Find(answer, "/*/@statusMessage").find("field Balance"), std::string::npos) << "of the receivables";
  EXPECT_EQ(Find(Send("<CustomerQueryRq><ListID>" + top + "</ListID></CustomerQueryRq>"), "//TotalBalance"),
            "900000000000000.00");
  // Top and Job1 remain; Job2 is not kept.
  EXPECT_EQ(CustomerCount(), 2);
}

TEST_F(HostileValuesTest, ARenameThatWouldTakeAnotherRecordsFullNameFailsAndDeletesNothing) {
  const std::string alpha = AddCustomer("Alpha");
  AddCustomer("Job", "Alpha");
  AddCustomer("Zed-Job");
  // A company file from before names could not hold a colon.
  ChangeFile("UPDATE records SET name = 'Zed:Job', full_name = 'Zed:Job', name_key = '" + NameKey("Zed:Job") +
             "', ret = replace(ret, 'Zed-Job', 'Zed:Job') WHERE name = 'Zed-Job'");
  // Read after the file was changed, so that the modify carries the current EditSequence and is
  // refused for its name and not as stale.
  const std::string editSequence =
      Find(Send("<CustomerQueryRq><ListID>" + alpha + "</ListID></CustomerQueryRq>"), "//EditSequence");

  // Renaming Alpha to Zed would also rename its job from Alpha:Job to Zed:Job, the full name the
  // changed record already has. The clash is with a child's new name, so checking Zed alone would
  // not find it.
  const std::string answer = Send("<CustomerModRq><CustomerMod><ListID>" + alpha + "</ListID><EditSequence>" +
                                  editSequence + "</EditSequence><Name>Zed</Name></CustomerMod></CustomerModRq>");
  EXPECT_EQ(Find(answer, "/*/@statusCode"), std::to_string(status::NameInUse));
  EXPECT_EQ(Names(Send("<CustomerQueryRq></CustomerQueryRq>")),
            (std::vector<std::string>{"Alpha", "Alpha:Job", "Zed:Job"}));
  // Deleted records are listed by this query, so an empty list shows that neither of the clashing
  // records was removed to make room.
  EXPECT_EQ(Count(Send("<ListDeletedQueryRq><ListDelType>Customer</ListDelType></ListDeletedQueryRq>"),
                  "//ListDeletedRet"),
            0);
}

TEST_F(HostileValuesTest, ADamagedRecordAnswersAnErrorStatusInsteadOfAPartOfIt) {
  const std::string id = AddCustomer("Acme");
  // Only the first 40 characters of each stored Ret stay, which cuts its XML off before its end.
  ChangeFile("UPDATE records SET ret = substr(ret, 1, 40)");
  // The query reads the damaged record to answer it and the modify reads it to change it; both
  // must fail, and name the record's ListID so that it can be found.
  for (const std::string& message :
       {std::string("<CustomerQueryRq></CustomerQueryRq>"),
        "<CustomerModRq><CustomerMod><ListID>" + id + "</ListID><EditSequence>" + "1710408414" +
            "</EditSequence><Phone>1</Phone></CustomerMod></CustomerModRq>"}) {
    const std::string answer = Send(message);
    EXPECT_EQ(Find(answer, "/*/@statusCode"), std::to_string(status::RecordDamaged)) << message;
    EXPECT_NE(Find(answer, "/*/@statusMessage").find(id), std::string::npos) << message;
    EXPECT_EQ(Count(answer, "//CustomerRet"), 0) << message;
  }
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
