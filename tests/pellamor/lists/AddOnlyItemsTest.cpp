// The discount and payment items: their tables and interfaces, their add
// bodies and saved forms whole, the rate a discount keeps in one of two
// elements, the refused modify, the add-only setters as a table of cases,
// and their pmItem answers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/AddOnlyItems.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/lists/ItemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::ErrorNumberOf;
using test_support::FromRet;
using test_support::SavedFormOf;

using namespace test_support::slot_kinds;

// Tax and GST are different on purpose of the checks below, which tell SalesTaxCodeRef from
// TaxCodeRef by these values. The rate carries its percent sign, and the parent is given both by
// ParentRef and within FullName.
const std::string kDiscountRet =
    "<ItemDiscountRet><ListID>90-1</ListID><TimeCreated>2024-03-05T10:20:30</TimeCreated>"
    "<TimeModified>2024-03-06</TimeModified><EditSequence>4</EditSequence><Name>Ten</Name>"
    "<FullName>Offers:Ten</FullName><IsActive>true</IsActive><ParentRef><ListID>90-0</ListID><FullName>Offers"
    "</FullName></ParentRef><Sublevel>1</Sublevel><ItemDesc>Ten off</ItemDesc><SalesTaxCodeRef><FullName>Tax"
    "</FullName></SalesTaxCodeRef><DiscountRatePercent>10%</DiscountRatePercent><AccountRef><ListID>10-9</ListID>"
    "<FullName>Discounts</FullName></AccountRef><TaxCodeRef><FullName>GST</FullName></TaxCodeRef>"
    "<UserData>mine</UserData></ItemDiscountRet>";

// IsActive is false, unlike a new item's default, so a value that was not read would show. The
// deposit account has a ListID and a name, the payment method a name alone, which decides how each
// is written back.
const std::string kPaymentRet =
    "<ItemPaymentRet><ListID>91-1</ListID><TimeCreated>2024-03-05</TimeCreated><TimeModified>2024-03-06"
    "</TimeModified><EditSequence>2</EditSequence><Name>Check</Name><IsActive>false</IsActive><ItemDesc>By check"
    "</ItemDesc><DepositToAccountRef><ListID>10-3</ListID><FullName>Undeposited</FullName></DepositToAccountRef>"
    "<PaymentMethodRef><FullName>Cheque</FullName></PaymentMethodRef><UserData>mine</UserData></ItemPaymentRet>";

using AddOnlyItems = test_support::ItemTest;

// ---- Tables and interfaces ----

TEST_F(AddOnlyItems, ReadBackWhatTheyWrite) {
  test_support::ExpectTablesConsistent<ItemDiscount>(kDiscountRet);
  test_support::ExpectTablesConsistent<ItemPayment>(kPaymentRet);
}

TEST(AddOnlyItemInterfaces, StandInTheirSlotOrder) {
  // The order is part of what is checked, also within a pair: the two entries for Description
  // stand one way round here and the other way round in the payment item.
  test_support::ExpectSlots(
      *New<ItemDiscount>()->Members(),
      {{"TaxCodeRef", G}, {"CustomFields", G}, {"ApplicationFields", G}, {"SaveDataExtensions", M},
       {"ObjectState", G}, {"ItemType", G}, {"ListID", G}, {"Name", G}, {"CollectionKey", G}, {"Errors", G},
       {"UserData", L}, {"UserData", G}, {"IsActive", G}, {"TimeCreated", G}, {"TimeModified", G},
       {"EditSequence", G}, {"Account", G}, {"Account", L}, {"SalesTaxCode", G}, {"SalesTaxCode", L},
       {"Parent", G}, {"Children", G}, {"FullName", G}, {"Sublevel", G}, {"Description", L}, {"Description", G},
       {"Amount", L}, {"Amount", G}, {"AmountIsPercent", L}, {"AmountIsPercent", G}, {"Validate", M}});
  test_support::ExpectSlots(
      *New<ItemPayment>()->Members(),
      {{"CustomFields", G}, {"ApplicationFields", G}, {"SaveDataExtensions", M}, {"ObjectState", G},
       {"ItemType", G}, {"ListID", G}, {"Name", G}, {"CollectionKey", G}, {"Errors", G}, {"UserData", L},
       {"UserData", G}, {"FullName", G}, {"IsActive", G}, {"TimeCreated", G}, {"TimeModified", G},
       {"EditSequence", G}, {"DepositToAccount", G}, {"DepositToAccount", L}, {"PaymentMethod", G},
       {"PaymentMethod", L}, {"Description", G}, {"Description", L}, {"Validate", M}});
}

// ---- Bodies ----

// The add body sends a rate only when there is one, as a price; the saved
// form always holds one, a percentage as an amount.
TEST_F(AddOnlyItems, ADiscountWritesItsRateInTheElementItsMarkNames) {
  // A zero rate is left out of the add body but saved as 0.00. A plain 10 is written as
  // 0000010.0000 in both forms, seven digits before the point and four after. A percentage of 12.5
  // is 0000012.5000 when added but 12.50 when saved.
  struct Case {
    bool percent;
    const char* amount;
    const char* added;
    const char* saved;
  };
  const Case cases[] = {
      {true, "0", "", "<DiscountRatePercent>0.00</DiscountRatePercent>"},
      {false, "10", "<DiscountRate>0000010.0000</DiscountRate>", "<DiscountRate>0000010.0000</DiscountRate>"},
      {true, "12.5", "<DiscountRatePercent>0000012.5000</DiscountRatePercent>",
       "<DiscountRatePercent>12.50</DiscountRatePercent>"},
  };
  for (const Case& c : cases) {
    const auto discount = New<ItemDiscount>();
    discount->SetName("Off");
    discount->SetProperty("Amount", Variant(Currency::Parse(c.amount)));
    // A new discount starts as a percentage, so the row with a plain amount depends on this mark
    // being set.
    discount->SetProperty("AmountIsPercent", Variant(c.percent));
    discount->SetProperty("Account", Variant("Discounts"));
    // The add body writes IsActive as 1 where the saved form below writes true. The account was
    // given by name and has no ListID, so it goes out as a FullName.
    EXPECT_EQ(BodyOf(*discount, Body::Add), std::string("<Name>Off</Name><IsActive>1</IsActive><ItemDesc></ItemDesc>") +
                                                c.added + "<AccountRef><FullName>Discounts</FullName></AccountRef>")
        << c.amount;
    // The saved form writes fields that have no value yet: ListID and EditSequence are empty, and
    // both times read None.
    EXPECT_EQ(BodyOf(*discount, Body::Saved),
              std::string("<ListID></ListID><TimeCreated>None</TimeCreated><TimeModified>None</TimeModified>"
                          "<EditSequence></EditSequence><Name>Off</Name><IsActive>true</IsActive><Sublevel>0"
                          "</Sublevel><ItemDesc></ItemDesc>") +
                  c.saved + "<AccountRef><FullName>Discounts</FullName></AccountRef>")
        << c.amount;
  }
}

TEST_F(AddOnlyItems, ADiscountReadsEitherRateWithItsMark) {
  struct Case {
    const char* element;
    const char* text;
    Currency amount;
    bool percent;
  };
  // The percent sign is dropped from the amount, so "5%" reads as 5. The mark comes from the
  // element's name.
  const Case cases[] = {
      {"DiscountRatePercent", "5%", Currency::FromInteger(5), true},
      {"DiscountRate", "7.25", Currency::Parse("7.25"), false},
  };
  for (const Case& c : cases) {
    const std::string element = std::string("<") + c.element + ">" + c.text + "</" + c.element + ">";
    const Ref<ItemDiscount> discount = FromRet<ItemDiscount>("<ItemDiscountRet>" + element + "</ItemDiscountRet>");
    EXPECT_EQ(discount->Amount(), c.amount) << c.element;
    EXPECT_EQ(discount->AmountIsPercent(), c.percent) << c.element;
    EXPECT_EQ(Ref<pmItem>(discount)->SalesCostIsPercent(), c.percent) << c.element;
  }
  // The default is a percentage, so the DiscountRate row above shows that reading that element
  // turns the mark off.
  EXPECT_TRUE(New<ItemDiscount>()->AmountIsPercent());
}

TEST_F(AddOnlyItems, APaymentSendsItsDepositAccountByListIDOnceItHasOne) {
  const auto fresh = New<ItemPayment>();
  fresh->SetName("Cash");
  // Unset references are left out, but an empty description is still written. IsActive is true
  // here, where the discount's add body has 1.
  EXPECT_EQ(BodyOf(*fresh, Body::Add), "<Name>Cash</Name><IsActive>true</IsActive><ItemDesc></ItemDesc>");
  // Only a name is known for these two, so both references go out by FullName.
  fresh->SetProperty("DepositToAccount", Variant("Undeposited"));
  fresh->SetProperty("PaymentMethod", Variant("Cash"));
  EXPECT_EQ(BodyOf(*fresh, Body::Add),
            "<Name>Cash</Name><IsActive>true</IsActive><ItemDesc></ItemDesc><DepositToAccountRef><FullName>"
            "Undeposited</FullName></DepositToAccountRef><PaymentMethodRef><FullName>Cash</FullName>"
            "</PaymentMethodRef>");

  const Ref<ItemPayment> read = FromRet<ItemPayment>(kPaymentRet);
  // Read from an answer, the deposit account has a ListID, which is sent in place of its name. The
  // payment method came without one and still goes by name.
  EXPECT_EQ(BodyOf(*read, Body::Add),
            "<Name>Check</Name><IsActive>false</IsActive><ItemDesc>By check</ItemDesc><DepositToAccountRef><ListID>"
            "10-3</ListID></DepositToAccountRef><PaymentMethodRef><FullName>Cheque</FullName></PaymentMethodRef>");
  // The saved form does the reverse of the add body: it keeps the deposit account's name and drops
  // its ListID 10-3. An item loaded from it would know the account by name alone.
  EXPECT_EQ(SavedFormOf(read),
            "<ItemPaymentQueryRs requestID = \"1\"><ItemPaymentRet><ListID>91-1</ListID><TimeCreated>2024-03-05"
            "</TimeCreated><TimeModified>2024-03-06</TimeModified><EditSequence>2</EditSequence><Name>Check</Name>"
            "<IsActive>false</IsActive><ItemDesc>By check</ItemDesc><DepositToAccountRef><FullName>Undeposited"
            "</FullName></DepositToAccountRef><PaymentMethodRef><FullName>Cheque</FullName></PaymentMethodRef>"
            "<UserData>mine</UserData></ItemPaymentRet></ItemPaymentQueryRs>");
}

TEST_F(AddOnlyItems, RefuseToWriteAModify) {
  struct Case {
    Ref<Record> item;
    const char* source;
    const char* description;
  };
  // Both raise the same error number, but each has its own source and wording, so the texts are
  // compared in full.
  const Case cases[] = {
      {FromRet<ItemDiscount>(kDiscountRet), "Pellamor: ItemDiscount", "Modify not allowed"},
      {FromRet<ItemPayment>(kPaymentRet), "Pellamor: ItemPayment", "XMLModify not supported"},
  };
  for (const Case& c : cases) {
    const auto builder = New<xmlBldr>();
    builder->NewClear();
    // Taken after NewClear, so the comparison at the end shows that the refusal came before
    // anything was written to the builder.
    const std::string before = builder->GetXML();
    try {
      c.item->XMLModify(builder);
      // Reached when nothing was raised. It records the failure without leaving the loop, so the
      // other item is still tested.
      ADD_FAILURE() << c.source << " wrote a modify";
    } catch (const automation::ComError& e) {
      EXPECT_EQ(e.Number(), errors::ModifyNotAllowed.number) << c.source;
      EXPECT_EQ(e.Source(), c.source);
      EXPECT_EQ(e.Description(), c.description);
    }
    EXPECT_EQ(builder->GetXML(), before) << c.source;
  }
}

// ---- State ----

TEST_F(AddOnlyItems, ALoadedItemRefusesItsReferencesAndKeepsItsStateForTheRest) {
  struct Case {
    Ref<Record> item;
    const char* property;
    Variant value;
    int32_t refusal;  // 0 when taken
  };
  // Each row builds its own item, so a value taken in one row cannot change what the next one
  // starts from.
  const auto discount = [] { return FromRet<ItemDiscount>(kDiscountRet); };
  const auto payment = [] { return FromRet<ItemPayment>(kPaymentRet); };
  const int32_t cannot = errors::FieldCannotBeModified.number;
  const Case cases[] = {
      {discount(), "Account", Variant("Other"), cannot},
      {discount(), "SalesTaxCode", Variant("Out"), cannot},
      {discount(), "Description", Variant("Changed"), 0},
      {discount(), "Amount", Variant(Currency::FromInteger(3)), 0},
      {discount(), "AmountIsPercent", Variant(false), 0},
      {payment(), "DepositToAccount", Variant("Other"), cannot},
      {payment(), "PaymentMethod", Variant("Other"), cannot},
      {payment(), "Description", Variant("Changed"), 0},
  };
  for (const Case& c : cases) {
    // Reading the property as text lets one comparison serve strings, amounts and booleans alike.
    const auto text = [&] { return automation::FromVariant<std::string>(c.item->Property(c.property)); };
    const std::string before = text();
    EXPECT_EQ(ErrorNumberOf([&] { c.item->SetProperty(c.property, c.value); }), c.refusal) << c.property;
    // The text must stay the same exactly when the setter refused. This needs each taken value to
    // differ from the loaded one, as 3 does from 10 and false from true.
    EXPECT_EQ(text() == before, c.refusal != 0) << c.property;
    // A change that is taken still leaves the item Clean with no request for the commit. Such an
    // item can be added but not modified, so the new value stays local.
    EXPECT_EQ(c.item->ObjectState(), foObjectStateClean) << c.property;
    EXPECT_EQ(c.item->RequestAtCommit(), Record::CommitRequest::None) << c.property;
  }
  // While New they are taken any number of times.
  const auto fresh = New<ItemPayment>();
  // These are the setters a loaded item refuses; it is the New state that lets them through, and
  // the last value wins.
  fresh->SetProperty("DepositToAccount", Variant("One"));
  fresh->SetProperty("DepositToAccount", Variant("Two"));
  EXPECT_EQ(fresh->DepositToAccount(), "Two");
  EXPECT_EQ(fresh->ObjectState(), foObjectStateNew);
}

// ---- Answers ----

TEST_F(AddOnlyItems, AnswerPmItemFromTheirOwnFields) {
  // Held as a pmItem, so the answers come through the shared interface. A discount has one
  // description, which serves for both sales and purchase, and its rate of 10% appears as a sales
  // cost of 10 with no purchase cost.
  const Ref<pmItem> discount = FromRet<ItemDiscount>(kDiscountRet);
  EXPECT_EQ(discount->ItemType(), fwItemDiscount);
  EXPECT_EQ(discount->SalesDescription(), "Ten off");
  EXPECT_EQ(discount->PurchaseDescription(), "Ten off");
  EXPECT_EQ(discount->SalesCost(), Currency::FromInteger(10));
  EXPECT_EQ(discount->PurchaseCost(), Currency());
  EXPECT_EQ(discount->SalesTaxCode(), "Tax");
  EXPECT_EQ(discount->FullName(), "Offers:Ten");
  EXPECT_FALSE(discount->HasSalesAndPurchase());

  const Ref<ItemPayment> read = FromRet<ItemPayment>(kPaymentRet);
  const Ref<pmItem> payment = read;
  EXPECT_EQ(payment->ItemType(), fwItemPayment);
  EXPECT_EQ(payment->SalesDescription(), "By check");
  // A payment has neither a cost nor a tax code, so it answers with a zero amount and an empty
  // text instead of raising.
  EXPECT_EQ(payment->SalesCost(), Currency());
  EXPECT_EQ(payment->SalesTaxCode(), "");
  EXPECT_FALSE(payment->SupportsChildren());
  EXPECT_EQ(payment->Sublevel(), 0);
  EXPECT_EQ(read->PaymentMethod(), "Cheque");
  // A payment item stands outside the hierarchy: a full name read changes nothing.
  const Ref<ItemPayment> named =
      FromRet<ItemPayment>("<ItemPaymentRet><Name>Cash</Name><FullName>A:Cash</FullName></ItemPaymentRet>");
  // The name alone makes the full name and the key, so "A:Cash" from the answer puts no parent in
  // front.
  EXPECT_EQ(named->FullName(), "Cash");
  EXPECT_EQ(named->CollectionKey(), "Cash");
}

TEST_F(AddOnlyItems, TakeTheEditionTaxCodeOnlyWhenMadeOutsideTheUS) {
  EXPECT_EQ(FromRet<ItemDiscount>(kDiscountRet)->TaxCodeRef(), "");
  // Set before the second item is made: the same answer gave an empty TaxCodeRef under the US
  // edition and gives GST now.
  Session().nonUSEdition = true;
  const Ref<ItemDiscount> discount = FromRet<ItemDiscount>(kDiscountRet);
  EXPECT_EQ(discount->TaxCodeRef(), "GST");
  // The edition's code is read but not sent. The add body still carries the sales tax code, so
  // leaving out TaxCodeRef does not drop both.
  EXPECT_EQ(BodyOf(*discount, Body::Add).find("<TaxCodeRef>"), std::string::npos);
  EXPECT_NE(BodyOf(*discount, Body::Add).find("<SalesTaxCodeRef><FullName>Tax</FullName>"), std::string::npos);
}

}  // namespace
}  // namespace pellamor
