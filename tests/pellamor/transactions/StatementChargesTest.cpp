// The statement charges' collection against a scripted processor: what Add
// gives and in which order its setters run, the add request byte for byte,
// a loaded charge changed and sent as a modify, the members' keys through a
// commit, the queries' elements, the linked transactions that fwXML 3.0
// brings, and GetMultiple.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/StatementCharges.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace statement_charges {
namespace {

using automation::ComError;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ProductAnswer;
using test_support::ErrorNumbers;
using test_support::Fixture;
using test_support::MessagesIn;
using test_support::Money;
using test_support::Refusal;
using test_support::ResponseOf;
using test_support::StatusElement;

// The product's answer to a charge's add or modify: the charge with its TxnID.
ProductAnswer ChargeAnswer(const std::string& message, const std::string& requestID, const std::string& txnId) {
  // Only the message name, the request ID and the TxnID vary. EditSequence 2 and the amount 90.00
  // are the same in each answer, so a modify sent after a stored add has to carry EditSequence 2.
  return ProductAnswer{.message = message,
                .ret = "<ChargeRet><TxnID>" + txnId +
                       "</TxnID><EditSequence>2</EditSequence><TxnDate>2024-05-06</TxnDate><Amount>90.00</Amount>"
                       "</ChargeRet>",
                .requestID = requestID};
}

class StatementChargesTest : public test_support::CompanyWithItemsTest {
protected:
  // The company of the base fixture is set up first. The collection is then made the master,
  // because Add on one that is not raises MasterOnly.
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    charges->SetIsMaster(true);
  }

  // A member initializer runs when the fixture object is built, which is before SetUp, so the
  // collection exists before the base SetUp has run.
  Ref<StatementCharges> charges = New<StatementCharges>();
};

// The item gives its price and description first; a given description,
// quantity and rate replace them, and the amount, set last, sets the rate.
TEST_F(StatementChargesTest, AddRunsTheSettersInTheOrderThatKeepsTheDerivedValues) {
  // Nothing replaces the item's values except the quantity, so the rate stays 45 and the amount
  // becomes 2 x 45 = 90.
  const Ref<StatementCharge> priced = charges->Add({.ARAccount = "Accounts Receivable", .Customer = "Dana Whitfield",
                                                    .RefNumber = "SC-1", .Item = "Labor", .Quantity = Money("2")});
  EXPECT_EQ(priced->Rate(), Money("45"));
  EXPECT_EQ(priced->Amount(), Money("90"));
  EXPECT_EQ(priced->Description(), "Hourly labor");

  // The arguments are listed in the order the struct declares them, as C++ requires, not in the
  // order the setters run. The item gives 45, quantity 4 and rate 50 make 200, and the amount 120
  // set last brings the rate to 120 / 4 = 30. Were the quantity or the rate set after the amount,
  // the 120 would not survive.
  const Ref<StatementCharge> given = charges->Add({.ARAccount = "Accounts Receivable", .Customer = "Dana Whitfield",
                                                   .Item = "Labor", .Description = "Call-out", .Rate = Money("50"),
                                                   .Amount = Money("120"), .Quantity = Money("4"),
                                                   .TxnDate = Date::FromParts(2024, 5, 6),
                                                   .DueDate = Date::FromParts(2024, 6, 5), .Class = "Retail"});
  EXPECT_EQ(given->Description(), "Call-out");
  EXPECT_EQ(given->Quantity(), Money("4"));
  EXPECT_EQ(given->Rate(), Money("30"));
  EXPECT_EQ(given->Amount(), Money("120"));
  EXPECT_EQ(given->Class(), "Retail");
  EXPECT_EQ(given->TxnDate(), Date::FromParts(2024, 5, 6));
  EXPECT_EQ(given->DueDate(), Date::FromParts(2024, 6, 5));

  // Without an item the amount alone brings one unit and the rate 75.
  const Ref<StatementCharge> amountOnly =
      charges->Add({.ARAccount = "Accounts Receivable", .Customer = "Dana Whitfield", .Amount = Money("75")});
  EXPECT_EQ(amountOnly->Quantity(), Money("1"));
  EXPECT_EQ(amountOnly->Rate(), Money("75"));
  // No date was given, yet Add leaves the charge with one. The check asks only that it is not the
  // empty date.
  EXPECT_NE(amountOnly->TxnDate(), Date());

  ASSERT_EQ(charges->Count(), 3);
  // Positions count from 1, and the collection hands back the very object that Add returned, not a
  // copy.
  EXPECT_EQ(charges->Item(Variant(3)).get(), amountOnly.get());
  // The first charge has this reference number, but the number is not a key.
  EXPECT_FALSE(charges->ItemExists(Variant("SC-1")));
  EXPECT_EQ(amountOnly->ObjectState(), foObjectStateNew);

  // The item setter raises inside Add, before the charge joins the collection, so the count below
  // is still 3.
  EXPECT_THROW(charges->Add({.ARAccount = "Accounts Receivable", .Customer = "Dana Whitfield", .Item = "Kit"}),
               ComError);
  EXPECT_EQ(charges->Count(), 3) << "a refused setter adds nothing";
  // This collection is never made the master. The error is caught by hand because both its number
  // and its source are checked.
  const auto other = New<StatementCharges>();
  try {
    other->Add();
    ADD_FAILURE() << "a collection that is not the master added";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::MasterOnly.number);
    EXPECT_EQ(error.Source(), "Charge");
  }
}

TEST_F(StatementChargesTest, TheAddRequestIsTheGoldenOneByteForByte) {
  // The ampersand in the description makes the golden text cover XML escaping. The rate and amount
  // are not given, so they come from the item.
  const Ref<StatementCharge> charge = charges->Add({.ARAccount = "Accounts Receivable", .Customer = "Dana Whitfield",
                                                    .RefNumber = "SC-7", .Item = "Labor",
                                                    .Description = "Call-out & travel", .Quantity = Money("2"),
                                                    .TxnDate = Date::FromParts(2024, 5, 6),
                                                    .BilledDate = Date::FromParts(2024, 5, 31),
                                                    .DueDate = Date::FromParts(2024, 6, 30), .Class = "Retail"});
  // The answer is scripted before the commit that consumes it, and its request ID 1 is that of the
  // first message in the request.
  processor->Answer(ResponseOf(ChargeAnswer("ChargeAddRs", "1", "8-1")));
  EXPECT_EQ(charges->Commit(), 0);
  ASSERT_EQ(processor->Calls().size(), 1u);
  EXPECT_EQ(processor->Calls()[0].request, Fixture("charge-add-request.xml"));
  EXPECT_EQ(charge->ObjectState(), foObjectStateClean);
  EXPECT_EQ(charge->TxnId(), "8-1");
}

// A charge the commit stored takes its TxnID as its key; one it did not
// send keeps its position. A changed loaded charge goes as a modify.
TEST_F(StatementChargesTest, ACommitKeysStoredChargesByTxnIDAndSendsAChangedOneAsAModify) {
  const Ref<StatementCharge> added =
      charges->Add({.ARAccount = "Accounts Receivable", .Customer = "Dana Whitfield", .Amount = Money("90")});
  // The first commit stores the charge, which gives it the TxnID and the EditSequence that the
  // later modify needs.
  processor->Answer(ResponseOf(ChargeAnswer("ChargeAddRs", "1", "8-1")));
  EXPECT_EQ(charges->Commit2(), 0);
  EXPECT_EQ(added->CollectionKey(), "8-1");

  added->SetAmount(Money("95"));
  EXPECT_EQ(added->ObjectState(), foObjectStateDirty);
  // This second charge is new when the next commit runs, so one request carries a modify and an
  // add together.
  const Ref<StatementCharge> untouched =
      charges->Add({.ARAccount = "Accounts Receivable", .Customer = "Dana Whitfield", .Amount = Money("5")});
  // The request IDs follow the order of the members: 1 is the modify of the stored charge, 2 the
  // add of the new one. The refusal of the second does not undo the first.
  processor->Answer(
      ResponseOf({ChargeAnswer("ChargeModRs", "1", "8-1"),
                  Refusal("ChargeAddRs", "2", "3100", "It is there already")}));
  // One of the two messages was refused and the result is 1; the commit above, with nothing
  // refused, gave 0.
  EXPECT_EQ(charges->Commit2(), 1);
  const std::string request = MessagesIn(processor->Calls().back().request);
  // Searching backwards from position 0 can match only at the very start, so this checks a prefix.
  // The modify has to come first, with its TxnID and EditSequence ahead of the other fields.
  EXPECT_EQ(request.rfind("<ChargeModRq requestID = \"1\"><ChargeMod><TxnID>8-1</TxnID><EditSequence>2</EditSequence>", 0),
            0u)
      << request;
  EXPECT_NE(request.find("<Amount>95.00</Amount>"), std::string::npos) << request;
  EXPECT_EQ(added->ObjectState(), foObjectStateClean);
  EXPECT_EQ(added->CollectionKey(), "8-1");
  // The refused charge has no TxnID to take as its key, so it keeps its position, 2, and stays
  // New.
  EXPECT_EQ(untouched->CollectionKey(), "2");
  EXPECT_EQ(untouched->ObjectState(), foObjectStateNew);
  // The refusal is entered twice: on the charge itself, and in the collection's errors, where the
  // field holds the member's key 2.
  EXPECT_EQ(untouched->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
  EXPECT_EQ(charges->Errors()->Item(Variant(1))->Field(), "2");
}

// Each query's elements in its order; only the lookups, GetAll and the
// single-name queries ask for linked transactions.
TEST_F(StatementChargesTest, EachQueryWritesItsElementsInItsOrder) {
  using Names = automation::BoundedArray<std::string>;
  // The flag is on for every case, so a case without the element shows that its query leaves it
  // out even when asked.
  charges->SetIncludeLinkedTxns(true);
  const std::string linked = "<IncludeLinkedTxns>true</IncludeLinkedTxns>";
  const struct {
    const char* name;
    std::function<void(StatementCharges&)> query;
    std::string elements;
  } cases[] = {
      {"GetAll", [](StatementCharges& c) { c.GetAll(); }, linked},
      {"GetAll at most 5", [](StatementCharges& c) { c.GetAll({.MaxReturned = 5}); },
       "<MaxReturned>5</MaxReturned>" + linked},
      {"GetByDateMacro", [](StatementCharges& c) { c.GetByDateMacro(ThisMonthToDate, {.MaxReturned = 50}); },
       "<MaxReturned>50</MaxReturned><TxnDateRangeFilter><DateMacro>ThisMonthToDate</DateMacro>"
       "</TxnDateRangeFilter>"},
      {"GetByDateSpan", [](StatementCharges& c) { c.GetByDateSpan(Date(), Date()); },
       "<TxnDateRangeFilter></TxnDateRangeFilter>"},
      {"GetByEntity",
       [](StatementCharges& c) {
         // False as the second argument writes each name as FullName; the cases that pass true
         // write FullNameWithChildren instead. The limit on the number returned goes ahead of the
         // filter.
         c.GetByEntity(Names{"A", "B"}, false, {.MaxReturned = 10});
       },
       "<MaxReturned>10</MaxReturned><EntityFilter><FullName>A</FullName><FullName>B</FullName></EntityFilter>"},
      {"GetByAccount", [](StatementCharges& c) { c.GetByAccount(Names{"Accounts Receivable"}, true); },
       "<AccountFilter><FullNameWithChildren>Accounts Receivable</FullNameWithChildren></AccountFilter>"},
      {"GetMultiple",
       [](StatementCharges& c) {
         // Each ID becomes its own TxnID element, in the order given, and the linked transactions
         // element follows the last one.
         c.GetMultiple(Names{"8-1", "8-2"});
       },
       "<TxnID>8-1</TxnID><TxnID>8-2</TxnID>" + linked},
      {"GetByTxnID", [](StatementCharges& c) { c.GetByTxnID("8-3"); }, "<TxnID>8-3</TxnID>" + linked},
      {"GetBySingleEntity", [](StatementCharges& c) { EXPECT_EQ(c.GetBySingleEntity("Dana", true), 0); },
       "<EntityFilter><FullNameWithChildren>Dana</FullNameWithChildren></EntityFilter>" + linked},
      {"GetBySingleAccount", [](StatementCharges& c) { c.GetBySingleAccount("Accounts Receivable", false); },
       "<AccountFilter><FullName>Accounts Receivable</FullName></AccountFilter>" + linked},
  };
  ExpectQueriesAsk(*charges, "Charge", cases);
}

TEST_F(StatementChargesTest, LinkedTransactionsAreAskedForFromFwXML3On) {
  SetVersion("2.1", "2.1");
  // Turning the flag off is refused just like turning it on, although false is already its value.
  for (const bool value : {true, false}) {
    try {
      charges->SetIncludeLinkedTxns(value);
      ADD_FAILURE() << "IncludeLinkedTxns took " << value << " at fwXML 2.1";
    } catch (const ComError& error) {
      EXPECT_EQ(error.Number(), errors::FeatureNotSupported.number);
    }
  }
  // Only the setter is refused at 2.1; reading the flag still works and gives false.
  EXPECT_FALSE(charges->IncludeLinkedTxns());
}

// GetMultiple answers nothing itself; a refusal is entered and the members stay.
TEST_F(StatementChargesTest, ARefusedGetMultipleKeepsTheMembers) {
  // This member is in place before the query, so the count at the end can tell whether the refused
  // query emptied the collection.
  charges->Add({.ARAccount = "Accounts Receivable", .Customer = "Dana Whitfield", .Amount = Money("5")});
  processor->Answer(ResponseOf(StatusElement("ChargeQueryRs", "3120", "No such charge")));
  // A refusal by the product does not raise here. The return value is empty, so a caller has to
  // look in Errors to learn of it.
  EXPECT_TRUE(charges->GetMultiple(automation::BoundedArray<std::string>{"9-9"}).IsEmpty());
  EXPECT_EQ(ErrorNumbers(*charges->Errors()), std::vector<int32_t>{3120});
  EXPECT_EQ(charges->Count(), 1);
}

}  // namespace
}  // namespace statement_charges
}  // namespace pellamor
