// A sales-tax payment check, read only: its reading with its lines, what it
// refuses, its amount in words, that it always passes Validate, and the
// lines of a check read without them, read once through the company's
// collection; a refused look-up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/base/Address.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/SalesTaxPaymentChecks.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"

namespace pellamor {
namespace sales_tax_payment_checks {
namespace {

using automation::ComError;
using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::MessagesIn;
using test_support::ResponseOf;

// Exercises a payment check and its collection in two ways. Some tests parse a check straight from
// XML or build a new one, which needs no request; the others queue an answer on the scripted
// processor, call the collection and then inspect the request that went out. The header and the
// lines are separate texts so that the same check can be answered with or without its lines. An
// answer has to be queued before the call that consumes it, including the first call of Lines() on
// a check that came without them.
const std::string kHeader =
    "<TxnID>30-1</TxnID><TxnNumber>2</TxnNumber><PayeeEntityRef><FullName>Harbour Estates</FullName>"
    "</PayeeEntityRef><TxnDate>2024-03-20</TxnDate><BankAccountRef><FullName>Checking</FullName></BankAccountRef>"
    "<Amount>1234567.89</Amount><RefNumber>ST-1</RefNumber><Address><Addr1>1 Quay</Addr1></Address>"
    "<IsToBePrinted>true</IsToBePrinted>";
// The two amounts add up to the header's: 1234500.00 + 67.89 = 1234567.89.
const std::string kLines =
    "<SalesTaxPaymentCheckLineRet><TxnLineID>L-1</TxnLineID><ItemSalesTaxRef><FullName>State Tax</FullName>"
    "</ItemSalesTaxRef><Amount>1234500.00</Amount></SalesTaxPaymentCheckLineRet><SalesTaxPaymentCheckLineRet>"
    "<TxnLineID>L-2</TxnLineID><ItemSalesTaxRef><FullName>County Tax</FullName></ItemSalesTaxRef>"
    "<Amount>67.89</Amount></SalesTaxPaymentCheckLineRet>";

std::string Ret(const std::string& content) { return "<SalesTaxPaymentCheckRet>" + content + "</SalesTaxPaymentCheckRet>"; }

class SalesTaxPaymentCheckTest : public test_support::CompanyWithListsTest {};

TEST_F(SalesTaxPaymentCheckTest, AReadCheckHoldsItsLinesRefusesChangesAndPassesValidate) {
  const auto check = test_support::FromRet<SalesTaxPaymentCheck>(Ret(kHeader + kLines));
  EXPECT_EQ(check->ObjectState(), foObjectStateClean);
  EXPECT_EQ(check->TxnId(), "30-1");
  EXPECT_EQ(check->CollectionKey(), "") << "the product's answer sets no key";
  EXPECT_EQ(check->PayeeEntity(), "Harbour Estates");
  EXPECT_EQ(check->Account(), "Checking");
  EXPECT_EQ(check->Address()->Line1(), "1 Quay");
  EXPECT_TRUE(check->IsToBePrinted());
  const auto lines = check->Lines();
  // Fatal, because the next checks fetch the second line. Item counts from one, so 2 is the last
  // of the two.
  ASSERT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->Item(Variant(2))->SalesTaxItem(), "County Tax");
  EXPECT_EQ(lines->Item(Variant(2))->Amount(), Currency::Parse("67.89"));
  EXPECT_TRUE(processor->Calls().empty()) << "lines read with the check ask nothing";
  EXPECT_TRUE(check->Validate()) << "a check the library only reads has no rules";
  EXPECT_EQ(check->Errors()->Count(), 0);

  // Two changes go through the check's own setters and the third through its line collection,
  // which has to refuse with the same error number although it is a separate object.
  for (const auto& change : {std::function<void()>([&] { check->SetMemo("x"); }),
                             std::function<void()>([&] { check->SetAmount(Currency::Parse("1")); }),
                             std::function<void()>([&] { lines->Remove(Variant(1)); })}) {
    try {
      change();
      // Reached only when the change did not throw; without it an accepted change would pass
      // unnoticed. The failure is not fatal, so the remaining changes are still tried.
      ADD_FAILURE() << "a read check took a change";
    } catch (const ComError& error) {
      EXPECT_EQ(error.Number(), errors::FieldCannotBeModified.number);
    }
  }
  EXPECT_THROW(BodyOf(*check, Body::Modify), ComError);
  EXPECT_EQ(BodyOf(*check, Body::Add), "");
  // The saved body carries no outer element, so Ret wraps it before it is parsed again. Comparing
  // the two saved bodies shows up an element that is written but not read back; one that is never
  // written would be missing from both and go unseen.
  const auto again = test_support::FromRet<SalesTaxPaymentCheck>(Ret(BodyOf(*check, Body::Saved)));
  EXPECT_EQ(BodyOf(*again, Body::Saved), BodyOf(*check, Body::Saved)) << "the saved form reads back whole";
}

// The amount, in cents, put into words.
TEST_F(SalesTaxPaymentCheckTest, TheAmountInWordsIsThatOfEveryCheck) {
  // The rows fix the details of the wording: cents are printed without a leading zero (0.07 gives
  // 7/100), a zero amount is still named, "million" and "thousand" stay in lower case, and 10.99
  // keeps its 99 cents instead of rounding up.
  const struct {
    const char* amount;
    const char* words;
  } cases[] = {
      {"0", "Zero and 0/100"},
      {"0.07", "Zero and 7/100"},
      {"1234567.89", "One million Two Hundred Thirty Four thousand Five Hundred Sixty Seven and 89/100"},
      {"10.99", "Ten and 99/100"},
  };
  for (const auto& c : cases) {
    // A new check is needed here, since one read from the product refuses SetAmount.
    const auto check = New<SalesTaxPaymentCheck>();
    check->SetAmount(Currency::Parse(c.amount));
    EXPECT_EQ(check->AmountAsString(), c.words) << c.amount;
  }
}

TEST_F(SalesTaxPaymentCheckTest, ACheckReadWithoutItsLinesReadsThemOnceThroughTheCompanysCollection) {
  // Taken before any request so that its count can be compared at the end; the later read of the
  // lines goes through this collection, not through the local one that found the check.
  const Ref<SalesTaxPaymentChecks> companys =
      company->Collection(CompanyCollection::SalesTaxPaymentChecks).As<SalesTaxPaymentChecks>();
  ASSERT_NE(companys, nullptr);
  const auto checks = New<SalesTaxPaymentChecks>();
  processor->Answer(ResponseOf("<SalesTaxPaymentCheckQueryRs statusCode=\"0\" statusSeverity=\"Info\" "
                               "statusMessage=\"Status OK\">" + Ret(kHeader) + "</SalesTaxPaymentCheckQueryRs>\r\n"));
  ASSERT_EQ(checks->GetAll({.IncludeLineItems = false}), 1);
  // Turning the lines off leaves the element out of the request altogether instead of sending it
  // as false.
  EXPECT_EQ(MessagesIn(processor->Calls().back().request), "<SalesTaxPaymentCheckQueryRq></SalesTaxPaymentCheckQueryRq>");
  // Queued ahead of the Lines() call below, which sends the second request. This answer repeats
  // the header and adds the lines.
  processor->Answer(ResponseOf("<SalesTaxPaymentCheckQueryRs statusCode=\"0\" statusSeverity=\"Info\" "
                               "statusMessage=\"Status OK\">" + Ret(kHeader + kLines) +
                               "</SalesTaxPaymentCheckQueryRs>\r\n"));
  const Ref<SalesTaxPaymentCheck> check = checks->Item(Variant(1));
  EXPECT_EQ(check->Lines()->Count(), 2);
  // The re-read names the one check by the TxnID from its header and asks for the lines
  // explicitly.
  EXPECT_EQ(MessagesIn(processor->Calls().back().request),
            "<SalesTaxPaymentCheckQueryRq><TxnID>30-1</TxnID><IncludeLineItems>true</IncludeLineItems>"
            "</SalesTaxPaymentCheckQueryRq>");
  // A second access must be served from the lines already held: the processor's calls stay at two,
  // one for GetAll and one for the lines.
  EXPECT_EQ(check->Lines()->Count(), 2);
  EXPECT_EQ(processor->Calls().size(), 2u);
  EXPECT_EQ(companys->Count(), 0) << "the company's collection keeps its members";
  EXPECT_TRUE(checks->Validate());
}

// A refused look-up is no empty success: it enters the product's status and
// message, as every collection's look-up does, and finds nothing.
TEST_F(SalesTaxPaymentCheckTest, ARefusedLookUpEntersItsStatusAndFindsNothing) {
  const auto checks = New<SalesTaxPaymentChecks>();
  processor->Answer(ResponseOf("<SalesTaxPaymentCheckQueryRs statusCode=\"3120\" statusSeverity=\"Error\" "
                               "statusMessage=\"Object &quot;30-9&quot; specified in the request cannot be found.\"/>"
                               "\r\n"));
  // The refusal comes back as a null result and an entry in the collection's errors, not as an
  // exception, so a caller has to look at Errors() to tell why nothing was found.
  EXPECT_EQ(checks->GetByTxnID("30-9"), nullptr);
  EXPECT_EQ(checks->Count(), 0);
  // Fatal, because the checks below take the first entry.
  ASSERT_EQ(checks->Errors()->Count(), 1);
  EXPECT_EQ(static_cast<int32_t>(checks->Errors()->Item(Variant(1))->Number()), 3120);
  EXPECT_EQ(checks->Errors()->Item(Variant(1))->Field(), "");
  // The &quot; entities of the answer arrive as plain quotation marks, since the message is taken
  // from the parsed attribute.
  EXPECT_EQ(checks->Errors()->Item(Variant(1))->Description(),
            "Object \"30-9\" specified in the request cannot be found.");
}

}  // namespace
}  // namespace sales_tax_payment_checks
}  // namespace pellamor
