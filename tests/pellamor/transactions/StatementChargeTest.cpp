// A statement charge: its add and modify bodies and its saved form, the
// amounts it keeps consistent, what its item, account and class setters
// take and refuse, and the modify gate every change of a loaded charge
// passes through.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/StatementCharge.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace statement_charge {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using test_support::Body;
using test_support::BodyOf;
using test_support::FromRet;
using test_support::Money;
using test_support::RaisesLibraryError;

// The figures agree with one another, 2 x 45.00 = 90.00, so a test that changes one of them can
// predict the others. The TxnID 8-1 and the EditSequence 9 are the stamps a modify body has to
// hand back.
constexpr const char* kChargeRet =
    "<ChargeRet><TxnID>8-1</TxnID><TimeCreated>2024-05-06T10:00:00</TimeCreated>"
    "<TimeModified>2024-05-06T10:00:00</TimeModified><EditSequence>9</EditSequence><TxnNumber>4</TxnNumber>"
    "<CustomerRef><ListID>2-1</ListID><FullName>Dana Whitfield</FullName></CustomerRef><TxnDate>2024-05-06</TxnDate>"
    "<RefNumber>SC-1</RefNumber><ItemRef><FullName>Labor</FullName></ItemRef><Quantity>2</Quantity>"
    "<Rate>45.00</Rate><Amount>90.00</Amount><BalanceRemaining>90.00</BalanceRemaining><Desc>Hourly labor</Desc>"
    "<ARAccountRef><FullName>Accounts Receivable</FullName></ARAccountRef><ClassRef><FullName>Retail</FullName>"
    "</ClassRef><BilledDate>2024-05-31</BilledDate><DueDate>2024-06-30</DueDate><IsPaid>false</IsPaid>"
    "<LinkedTxn><TxnID>9-1</TxnID></LinkedTxn></ChargeRet>";

// The base fixture supplies the company whose items, accounts and classes these tests name. A test
// that needs another fwXML version sets it itself through SetVersion.
class StatementChargeTest : public test_support::CompanyWithItemsTest {
protected:
  // A New charge of two hours of labor for Dana, with every field the add writes.
  Ref<StatementCharge> FilledCharge() {
    const auto charge = New<StatementCharge>();
    charge->SetCustomer("Dana Whitfield");
    charge->SetTxnDate(Date::FromParts(2024, 5, 6));
    charge->SetRefNumber("SC-1");
    // The item comes before the quantity. It gives the description, the rate 45 and one unit; the
    // 2.5 then replaces the unit and the amount becomes 2.5 x 45 = 112.50.
    charge->SetItem("Labor");
    charge->SetQuantity(Money("2.5"));
    charge->SetARAccount("Accounts Receivable");
    charge->SetClass("Retail");
    charge->SetBilledDate(Date::FromParts(2024, 5, 31));
    charge->SetDueDate(Date::FromParts(2024, 6, 30));
    // This setter is refused at fwXML 2.1, so the helper can be used only while the session has a
    // version that takes the override account.
    charge->SetOverrideItemAccount("Wages");
    return charge;
  }
};

// FilledCharge sets no rate, amount or description; those three come from the item Labor and from
// 2.5 x 45.00 = 112.50. The quantity is padded to seven digits with four decimals, while the money
// values keep two. The save test compares against this same text, so a change here affects both
// tests.
constexpr const char* kFilledAddBody =
    "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><TxnDate>2024-05-06</TxnDate>"
    "<RefNumber>SC-1</RefNumber><ItemRef><FullName>Labor</FullName></ItemRef><Quantity>0000002.5000</Quantity>"
    "<Rate>45.00</Rate><Amount>112.50</Amount><Desc>Hourly labor</Desc>"
    "<ARAccountRef><FullName>Accounts Receivable</FullName></ARAccountRef><ClassRef><FullName>Retail</FullName>"
    "</ClassRef><BilledDate>2024-05-31</BilledDate><DueDate>2024-06-30</DueDate>"
    "<OverrideItemAccountRef><FullName>Wages</FullName></OverrideItemAccountRef>";

TEST_F(StatementChargeTest, TheAddBodyWritesEveryFieldInTheProductsOrder) {
  EXPECT_EQ(BodyOf(*FilledCharge(), Body::Add), kFilledAddBody);
}

// Quantity 1, an empty number and dates of 0 are left out; the description
// is written empty.
TEST_F(StatementChargeTest, TheAddBodyLeavesOutWhatIsUnset) {
  const auto charge = New<StatementCharge>();
  charge->SetCustomer("Dana Whitfield");
  charge->SetTxnDate(Date::FromParts(2024, 1, 2));
  // With no quantity given, the amount brings one unit with it and the rate becomes 30 / 1 =
  // 30.00. That is why a rate is written although only the amount was set.
  charge->SetAmount(Money("30"));
  EXPECT_EQ(BodyOf(*charge, Body::Add),
            "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><TxnDate>2024-01-02</TxnDate>"
            "<Rate>30.00</Rate><Amount>30.00</Amount><Desc></Desc>");
}

TEST_F(StatementChargeTest, AReadChargeIsCleanKeyedByItsTxnIDAndModifiesWithItsStamps) {
  // Reading fills the fields without counting as a change, so the charge comes out Clean; a setter
  // call afterwards is what makes it Dirty.
  const auto charge = FromRet<StatementCharge>(kChargeRet);
  EXPECT_EQ(charge->ObjectState(), foObjectStateClean);
  EXPECT_EQ(charge->CollectionKey(), "8-1");
  EXPECT_EQ(charge->TxnNumber(), 4);
  EXPECT_EQ(charge->Customer(), "Dana Whitfield");
  EXPECT_EQ(charge->Amount(), Money("90"));
  EXPECT_EQ(charge->BalanceRemaining(), Money("90"));
  EXPECT_FALSE(charge->IsPaid());
  EXPECT_EQ(charge->Description(), "Hourly labor");
  EXPECT_EQ(charge->DueDate(), Date::FromParts(2024, 6, 30));

  // One changed field sends the whole charge, not just the difference: the stamps come first, then
  // the fields as read. The transaction number, the times, the balance, the paid flag and the
  // linked transaction stay out, and the customer goes by full name without its ListID.
  charge->SetRefNumber("SC-2");
  EXPECT_EQ(charge->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(BodyOf(*charge, Body::Modify),
            "<TxnID>8-1</TxnID><EditSequence>9</EditSequence>"
            "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><TxnDate>2024-05-06</TxnDate>"
            "<RefNumber>SC-2</RefNumber><ItemRef><FullName>Labor</FullName></ItemRef><Quantity>0000002.0000</Quantity>"
            "<Rate>45.00</Rate><Amount>90.00</Amount><Desc>Hourly labor</Desc>"
            "<ARAccountRef><FullName>Accounts Receivable</FullName></ARAccountRef><ClassRef><FullName>Retail</FullName>"
            "</ClassRef><BilledDate>2024-05-31</BilledDate><DueDate>2024-06-30</DueDate>");
}

TEST_F(StatementChargeTest, TheSavedFormKeepsEverythingTheReaderTakes) {
  test_support::ExpectTablesConsistent<StatementCharge>(kChargeRet);
  // The charge is saved, read back into a second object and compared through its add body. A lost
  // field shows as a missing element, but only if the add body writes that field.
  const auto saved = test_support::ReadSavedForm<StatementCharge>(test_support::SavedFormOf(FilledCharge()));
  EXPECT_EQ(BodyOf(*saved, Body::Add), kFilledAddBody) << "a save file loses nothing of a charge";
}

TEST_F(StatementChargeTest, TheAmountFollowsTheRateAndQuantityAndTheRateTheAmount) {
  const auto charge = New<StatementCharge>();
  // On an empty charge the amount sets the quantity to 1 and the rate to 100 / 1 = 100.
  charge->SetAmount(Money("100"));
  EXPECT_EQ(charge->Quantity(), Money("1"));
  EXPECT_EQ(charge->Rate(), Money("100"));
  // A new quantity keeps the rate and recalculates the amount, 4 x 100 = 400.
  charge->SetQuantity(Money("4"));
  EXPECT_EQ(charge->Amount(), Money("400"));
  // A new amount keeps the quantity and recalculates the rate, 100 / 4 = 25.
  charge->SetAmount(Money("100"));
  EXPECT_EQ(charge->Rate(), Money("25"));
  charge->SetQuantity(Money("3"));
  // The rate 25 from the step before is replaced, and the amount follows with the quantity held at
  // 3: 3 x 10 = 30, then 3 x 12 = 36.
  charge->SetRate(Money("10"));
  EXPECT_EQ(charge->Amount(), Money("30"));
  charge->SetRate(Money("12"));
  EXPECT_EQ(charge->Amount(), Money("36"));
}

// What an item gives a new charge: its sales price and description, one
// unit; a percentage price bills nothing. A charge bills none of the other kinds.
TEST_F(StatementChargeTest, AnItemGivesItsPriceAndDescriptionOrIsRefused) {
  // Setup is the percentage item: its rate is 0, yet it still gives its description and one unit.
  const struct {
    const char* item;
    const char* rate;
    const char* description;
  } taken[] = {{"Labor", "45", "Hourly labor"}, {"Setup", "0", "Setup share"}, {"Freight", "50", "Freight"},
               {"Widget", "9.99", "A widget"}};
  for (const auto& c : taken) {
    // Each item gets a new charge, so no price or description of the item before it can make a
    // check pass.
    const auto charge = New<StatementCharge>();
    charge->SetItem(c.item);
    EXPECT_EQ(charge->Item(), c.item);
    EXPECT_EQ(charge->Rate(), Money(c.rate)) << c.item;
    EXPECT_EQ(charge->Description(), c.description) << c.item;
    EXPECT_EQ(charge->Quantity(), Money("1")) << c.item;
    EXPECT_EQ(charge->Amount(), Money(c.rate)) << c.item;
  }
  for (const char* refused : {"Kit", "Sub", "Ten", "Paid", "City Tax", "Both"}) {
    const auto charge = New<StatementCharge>();
    EXPECT_THAT([&] { charge->SetItem(refused); },
                RaisesLibraryError(errors::UnsupportedItemType, "Pellamor:Charge"))
        << refused;
    // The refusal has to come before anything is stored. The quantity is still zero here, not the
    // one unit an accepted item gives.
    EXPECT_EQ(charge->Item(), "") << refused;
    EXPECT_EQ(charge->Quantity(), Currency()) << refused;
  }
  // An empty name is a different error from an item of a kind that cannot be charged.
  EXPECT_THAT([] { New<StatementCharge>()->SetItem(""); }, RaisesLibraryError(errors::InvalidItem, "Pellamor:Charge"));
}

TEST_F(StatementChargeTest, TheReferenceSettersRefuseWhatTheCompanyLacksOrCannotTake) {
  const auto charge = New<StatementCharge>();
  // Wages is an account the company has, as FilledCharge uses it for the override, but it is not a
  // receivables account. It therefore gets its own error, apart from the one for an empty name.
  EXPECT_THAT([&] { charge->SetARAccount("Wages"); },
              RaisesLibraryError(errors::ReceivablesAccountRequired, "Pellamor:Charge"));
  EXPECT_THAT([&] { charge->SetARAccount(""); }, RaisesLibraryError(errors::InvalidAccount, "Pellamor:Charge"));
  AnswerNoMatch();
  EXPECT_THAT([&] { charge->SetCustomer("Nobody"); }, RaisesLibraryError(errors::InvalidCustomer, "Pellamor:Charge"));
  AnswerNoMatch();
  EXPECT_THAT([&] { charge->SetClass("Nothing"); },
              RaisesLibraryError(errors::ClassCodeDoesNotExist, "Pellamor:Charge"));
  // An empty name clears the customer and the class, whereas the receivables account refuses it
  // above.
  charge->SetCustomer("");
  charge->SetClass("Retail");
  charge->SetClass("");
  EXPECT_EQ(charge->Customer(), "");
  EXPECT_EQ(charge->Class(), "");
  EXPECT_EQ(charge->ARAccount(), "");

  // The older version comes last because it stays in force for the rest of the test.
  SetVersion("2.1", "2.1");
  EXPECT_THAT([&] { charge->SetOverrideItemAccount("Wages"); },
              RaisesLibraryError(errors::FeatureNotSupported, "Pellamor"));
}

// Every change of what the product keeps, the amounts and dates included,
// turns a loaded charge Dirty above fwXML 2.0, so that it reaches the
// product; at 2.0 the product takes no modify and the change is refused.
TEST_F(StatementChargeTest, EveryChangeOfALoadedChargePassesTheModifyGate) {
  // Each value differs from the one in kChargeRet, so every entry is a real change. A setter is
  // covered by this test only if it is listed here.
  const std::function<void(StatementCharge&)> changes[] = {
      [](StatementCharge& c) { c.SetRefNumber("SC-2"); },
      [](StatementCharge& c) { c.SetRate(Money("50")); },
      [](StatementCharge& c) { c.SetQuantity(Money("3")); },
      [](StatementCharge& c) { c.SetAmount(Money("10")); },
      [](StatementCharge& c) { c.SetDescription("Two hours"); },
      [](StatementCharge& c) { c.SetDueDate(Date::FromParts(2024, 7, 1)); },
      [](StatementCharge& c) { c.SetBilledDate(Date::FromParts(2024, 6, 1)); },
      [](StatementCharge& c) { c.SetClass("Retail:Online"); },
  };
  for (const auto& change : changes) {
    // The version is set again on each pass, before the charge is read, because the second half of
    // the pass before left it at 2.0.
    SetVersion("2.1", "2.1");
    const auto charge = FromRet<StatementCharge>(kChargeRet);
    change(*charge);
    EXPECT_EQ(charge->ObjectState(), foObjectStateDirty);

    SetVersion("2.0", "2");
    const auto old = FromRet<StatementCharge>(kChargeRet);
    EXPECT_THAT([&] { change(*old); }, RaisesLibraryError(errors::FieldCannotBeModified, "Charge"));
    EXPECT_EQ(old->ObjectState(), foObjectStateClean);
    // Comparing the whole saved form also catches derived values. A rate of 50 stored before the
    // refusal would show up, as would an amount of 2 x 50 = 100.
    EXPECT_EQ(BodyOf(*old, Body::Saved), BodyOf(*FromRet<StatementCharge>(kChargeRet), Body::Saved))
        << "a refused change leaves the charge as it was";
  }
  // The session is still at 2.0 here, where the gated setters raise an error. The balance setter
  // neither raises one nor turns the charge Dirty, so it does not go through the gate.
  const auto charge = FromRet<StatementCharge>(kChargeRet);
  charge->SetBalanceRemaining(Money("5"));
  EXPECT_EQ(charge->ObjectState(), foObjectStateClean) << "the balance is the product's, never sent";
}

// A charge has no public custom fields: a query that asks for custom fields
// answers the company's public values too, which are kept where no property
// reaches them instead of failing the read.
TEST_F(StatementChargeTest, APublicCustomFieldValueDoesNotFailTheRead) {
  // The field is defined before the read, so that the answer carries a value for a field the
  // company knows.
  DefinePublicFields({"Region"});
  const auto charge = FromRet<StatementCharge>(WithPublicValue(kChargeRet, "Region", "North"));
  EXPECT_EQ(charge->TxnId(), "8-1");
  EXPECT_EQ(charge->ObjectState(), foObjectStateClean);
}

TEST_F(StatementChargeTest, ValidateHasNoRules) {
  const auto charge = New<StatementCharge>();
  // Even a charge with no customer, item or amount passes and enters no error, so a caller cannot
  // rely on Validate to find an incomplete one.
  EXPECT_TRUE(charge->Validate());
  EXPECT_EQ(charge->Errors()->Count(), 0);
}

}  // namespace
}  // namespace statement_charge
}  // namespace pellamor
