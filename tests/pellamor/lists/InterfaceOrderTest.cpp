// The interfaces of the customer and vendor records in slot order, as the
// add-in and the background engine bind to them, and the arguments of their
// collections' Add, each reaching its own field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ExpectSlots;
using ::pellamor::test_support::Slot;

using ::pellamor::test_support::slot_kinds::G;
using ::pellamor::test_support::slot_kinds::L;
using ::pellamor::test_support::slot_kinds::M;
using ::pellamor::test_support::slot_kinds::S;

// Each name as a Let followed by its Get.
void LetThenGet(std::vector<Slot>& slots, std::initializer_list<std::string_view> names) {
  // Appends to the caller's vector, so these calls can be mixed with single push_backs and the
  // order of statements is the slot order. The names {"Phone", "Fax"} give four slots: Phone Let,
  // Phone Get, Fax Let, Fax Get.
  for (const std::string_view name : names) {
    slots.push_back({name, L});
    slots.push_back({name, G});
  }
}
// The mirror of LetThenGet, with the Get in the earlier slot. Both helpers are needed because the
// order within a pair differs from property to property: Terms has its Get first on both records,
// CompanyName its Let. Moving a name from one helper to the other keeps the count right and still
// changes two slots.
void GetThenLet(std::vector<Slot>& slots, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    slots.push_back({name, G});
    slots.push_back({name, L});
  }
}

TEST(InterfaceOrder, CustomerHasItsEightyFiveSlots) {
  // The first 21 slots are spelled out because they follow no single pattern; the statements after
  // them must stay in this order, since position in the vector is what is compared.
  std::vector<Slot> slots = {
      {"CustomFields", G}, {"ApplicationFields", G}, {"SaveDataExtensions", M}, {"Clone", M},  {"Copy", M},
      {"ObjectState", G},  {"ListID", G},            {"Name", G},               {"CollectionKey", G},
      {"Errors", G},       {"UserData", L},          {"UserData", G},           {"IsActive", L}, {"IsActive", G},
      {"TimeCreated", G},  {"TimeModified", G},      {"EditSequence", G},       {"Parent", G},   {"Jobs", G},
      {"FullName", G},     {"Sublevel", G},
  };
  GetThenLet(slots, {"CustomerType", "Terms", "SalesRep", "SalesTaxCode", "SalesTaxItem"});
  slots.push_back({"Balance", G});
  LetThenGet(slots, {"OpeningBalance", "OpeningBalanceDate"});
  slots.push_back({"TotalBalance", G});
  LetThenGet(slots, {"ResaleNumber", "CreditLimit"});
  // Notes is the one property here whose Get and Let are not neighbours: the Get is the 42nd slot
  // and the Let the 84th, just before Validate, so neither helper can write it.
  slots.insert(slots.end(), {{"Notes", G}, {"BillTo", G}, {"ShipTo", G}});
  LetThenGet(slots, {"CompanyName", "Salutation", "FirstName", "MiddleName", "LastName", "Phone", "AltPhone", "Fax",
                     "Email", "Contact", "AltContact", "AccountNumber", "JobStartDate", "JobProjectedEndDate",
                     "JobEndDate", "JobDescription"});
  GetThenLet(slots, {"JobType"});
  LetThenGet(slots, {"JobStatus"});
  slots.push_back({"CreditCard", G});
  GetThenLet(slots, {"PaymentMethod"});
  slots.insert(slots.end(), {{"Notes", L}, {"Validate", M}});
  // Checks the expected list before it is compared with the class. The sum is 21 spelled out, 10
  // for the five Get-first pairs, 1, 4, 1, 4, 3, 32 for the sixteen names from CompanyName on, 2,
  // 2, 1, 2 and 2. ASSERT stops the test here, so a name lost from a helper call is reported as a
  // wrong count and not as a long run of shifted slots.
  ASSERT_EQ(slots.size(), 85u);
  ExpectSlots(*New<Customer>()->Members(), slots);
}

TEST(InterfaceOrder, VendorHasItsSeventyFourSlots) {
  // Unlike the customer, the vendor has three UserData slots and a Get alone for IsActive, so its
  // opening run of 17 can't be shared with the customer's.
  std::vector<Slot> slots = {
      {"CustomFields", G}, {"ApplicationFields", G}, {"SaveDataExtensions", M}, {"ObjectType", G},
      {"ObjectState", G},  {"ListID", G},            {"Name", G},               {"CollectionKey", G},
      {"Errors", G},       {"UserData", S},          {"UserData", L},           {"UserData", G},
      {"IsActive", G},     {"TimeCreated", G},       {"TimeModified", G},       {"EditSequence", G},
      {"FullName", G},
  };
  LetThenGet(slots, {"EligibleFor1099"});
  GetThenLet(slots, {"VendorType", "Terms"});
  LetThenGet(slots, {"CompanyName", "Salutation", "FirstName", "MiddleName", "LastName", "Phone", "AltPhone", "Fax",
                     "Email", "Contact", "AltContact", "NameOnCheck", "Notes", "AppendNotes", "AccountNumber",
                     "CreditLimit", "TaxId", "Balance", "OpeningBalance", "OpeningBalanceDate"});
  slots.insert(slots.end(), {{"Address", G},
                             {"Copy", M},
                             {"Clone", M},
                             {"GetBillsAndCredits", M},
                             {"HaveOpenBillsAndCredits", G},
                             {"OpenCredits", G},
                             {"OpenBills", G},
                             {"Payment", G},
                             {"AddPaymentForPosting", M},
                             {"XMLQueryRs", M},
                             {"Validate", M}});
  // 17 spelled out, 2 for EligibleFor1099, 4 for the two Get-first pairs, 40 for the twenty names
  // from CompanyName on and 11 at the end.
  ASSERT_EQ(slots.size(), 74u);
  ExpectSlots(*New<Vendor>()->Members(), slots);
}

class AddArguments : public test_support::SessionTest {
protected:
  // gtest runs this before the body of each test on the fixture, so the session stands at 3.0
  // before a collection or record is made.
  void SetUp() override { SetVersion("3.0", "3"); }

  // Add called late-bound, as the add-in and scripts call it.
  template <class C> static Ref<automation::Object> AddThrough(const Ref<C>& collection, automation::Arguments args) {
    return automation::Invoke(Ref<automation::Object>(collection), "Add", std::move(args)).ToObject();
  }
  // A text argument that names its own slot.
  static Variant Text(int slot) {
    // Text(16) is "a16". Because the texts differ, two arguments that were swapped show up as a
    // mismatch, and the failing value names the position it came from.
    std::string text = "a";
    text += std::to_string(slot);
    return Variant(text);
  }
};

TEST_F(AddArguments, EachOfTheCustomersFortyFourReachesItsField) {
  const auto customers = New<Customers>();
  customers->SetIsMaster(true);
  automation::Arguments args;
  // Fills positions 0 to 43 with text first; the positions whose fields are not plain text are
  // then overwritten. Position 0 stays "a0" and becomes the customer's name.
  for (int slot = 0; slot < 44; ++slot) args.push_back(Text(slot));
  // The parent is given as a path of two names, so that the full name and the level derived from
  // it can both be checked below.
  args[1] = Variant("Acme:Site");
  // The typed values carry their position too: 8 and 9 as amounts, and position 10 as 10 January
  // 2010. Swapping two dates or two amounts therefore fails just as swapped texts do.
  args[8] = Variant(Currency::Parse("8"));
  args[9] = Variant(Currency::Parse("9"));
  args[10] = Variant(Date::FromParts(2010, 1, 10));
  // An enumerator can't carry its position. Closed is used because a new customer starts at
  // fwJobStatusNone, so a dropped argument would be seen.
  args[11] = Variant(static_cast<int32_t>(fwJobStatusClosed));
  args[12] = Variant(Date::FromParts(2012, 1, 12));
  args[13] = Variant(Date::FromParts(2013, 1, 13));
  args[14] = Variant(Date::FromParts(2014, 1, 14));
  // A new customer is active, so passing true would prove nothing; false shows that the argument
  // arrived.
  args[27] = Variant(false);
  const auto customer = AddThrough(customers, args).As<Customer>();

  // Parent "Acme:Site" and name "a0" are joined by a colon. The two names in the parent path put
  // the customer at level 2, where a customer without a parent is at 0.
  EXPECT_EQ(customer->FullName(), "Acme:Site:a0");
  EXPECT_EQ(customer->Sublevel(), 2);
  // Covers positions 2 to 29, in argument order and not in slot order. Positions 0 and 1 are
  // proved by the full name above, and 30 to 43 by the two addresses below. Typed rows reuse the
  // argument itself, so the expected value can't drift from the one passed.
  const struct {
    const char* property;
    Variant value;
  } fields[] = {
      {"CustomerType", Text(2)},   {"Terms", Text(3)},
      {"SalesRep", Text(4)},       {"SalesTaxCode", Text(5)},
      {"SalesTaxItem", Text(6)},   {"ResaleNumber", Text(7)},
      {"CreditLimit", args[8]},    {"OpeningBalance", args[9]},
      {"OpeningBalanceDate", args[10]}, {"JobStatus", args[11]},
      {"JobStartDate", args[12]},  {"JobProjectedEndDate", args[13]},
      {"JobEndDate", args[14]},    {"JobDescription", Text(15)},
      {"JobType", Text(16)},       {"AccountNumber", Text(17)},
      {"AltContact", Text(18)},    {"AltPhone", Text(19)},
      {"CompanyName", Text(20)},   {"Contact", Text(21)},
      {"Email", Text(22)},         {"Fax", Text(23)},
      {"FirstName", Text(24)},     {"MiddleName", Text(25)},
      {"LastName", Text(26)},      {"IsActive", args[27]},
      {"Phone", Text(28)},         {"Salutation", Text(29)},
  };
  // Reads by property name and compares as text, which lets one loop serve amounts, dates, flags
  // and strings. The property name is streamed out because the loop would otherwise not say which
  // row failed.
  for (const auto& field : fields)
    EXPECT_EQ(customer->Property(field.property).ToString(), field.value.ToString()) << field.property;
  const std::vector<std::string> billTo = {customer->BillTo()->Line1(), customer->BillTo()->Line2(),
                                           customer->BillTo()->Line3(), customer->BillTo()->City(),
                                           customer->BillTo()->State(), customer->BillTo()->PostalCode(),
                                           customer->BillTo()->Country()};
  // The billing address takes the seven positions 30 to 36, in the order the getters are listed
  // above.
  EXPECT_EQ(billTo, (std::vector<std::string>{"a30", "a31", "a32", "a33", "a34", "a35", "a36"}));
  // The shipping address follows in the same order from 37, so its postal code is 37 + 5 = 42 and
  // its country 37 + 6 = 43, the last argument Add takes.
  EXPECT_EQ(customer->ShipTo()->Line1(), "a37");
  EXPECT_EQ(customer->ShipTo()->PostalCode(), "a42");
  EXPECT_EQ(customer->ShipTo()->Country(), "a43");
  // Filling the fields through Add must not count as an edit: the customer and its nested address
  // are both still new, not dirty.
  EXPECT_EQ(customer->ObjectState(), foObjectStateNew);
  EXPECT_EQ(customer->BillTo()->ObjectState(), foObjectStateNew);

  // The vector now holds 45 arguments, one more than Add takes. The call has to be refused for its
  // count, not run with the extra one ignored.
  args.push_back(Text(44));
  EXPECT_EQ(::pellamor::test_support::ErrorNumberOf([&] { AddThrough(customers, args); }), automation::errors::WrongArgumentCount);
}

TEST_F(AddArguments, EachOfTheVendorsTwentyNineReachesItsField) {
  const auto vendors = New<Vendors>();
  vendors->SetIsMaster(true);
  automation::Arguments args;
  // Positions 0 to 28: the name, nineteen fields, seven address parts from 20 to 26, and two flags
  // at the end.
  for (int slot = 0; slot < 29; ++slot) args.push_back(Text(slot));
  args[5] = Variant(Currency::Parse("5"));
  args[7] = Variant(Currency::Parse("7"));
  args[8] = Variant(Date::FromParts(2008, 1, 8));
  // Each flag is the opposite of what a new vendor has: EligibleFor1099 starts false and IsActive
  // true, as the last test shows. If the two were swapped or dropped, both checks would fail.
  args[27] = Variant(true);
  args[28] = Variant(false);
  const auto vendor = AddThrough(vendors, args).As<Vendor>();

  EXPECT_EQ(vendor->Name(), "a0");
  EXPECT_FALSE(vendor->IsActive());
  // Runs from position 1 to 19 and then jumps to 27, since the address parts between them are
  // checked on the address object.
  const struct {
    const char* property;
    Variant value;
  } fields[] = {
      {"CompanyName", Text(1)},  {"VendorType", Text(2)},     {"NameOnCheck", Text(3)},
      {"Terms", Text(4)},        {"CreditLimit", args[5]},    {"TaxId", Text(6)},
      {"OpeningBalance", args[7]}, {"OpeningBalanceDate", args[8]}, {"AccountNumber", Text(9)},
      {"AltContact", Text(10)},  {"AltPhone", Text(11)},      {"Contact", Text(12)},
      {"Email", Text(13)},       {"Fax", Text(14)},           {"FirstName", Text(15)},
      {"MiddleName", Text(16)},  {"LastName", Text(17)},      {"Phone", Text(18)},
      {"Salutation", Text(19)},  {"EligibleFor1099", args[27]},
  };
  for (const auto& field : fields)
    EXPECT_EQ(vendor->Property(field.property).ToString(), field.value.ToString()) << field.property;
  const Ref<Address> address = vendor->Address();
  const std::vector<std::string> lines = {address->Line1(),      address->Line2(), address->Line3(),
                                          address->City(),       address->State(), address->PostalCode(),
                                          address->Country()};
  // City, state, postal code and country follow the three lines, as in the customer's addresses,
  // but here the block starts at 20.
  EXPECT_EQ(lines, (std::vector<std::string>{"a20", "a21", "a22", "a23", "a24", "a25", "a26"}));
}

TEST_F(AddArguments, MissingArgumentsLeaveANewRecordsValues) {
  const auto customers = New<Customers>();
  customers->SetIsMaster(true);
  // Only the name is passed; the other 43 positions are left off the end of the list, not sent as
  // empty values. The record must then keep the values it was created with.
  const auto customer = AddThrough(customers, {Variant("Acme")}).As<Customer>();
  EXPECT_TRUE(customer->IsActive());
  EXPECT_EQ(customer->JobStatus(), fwJobStatusNone);
  EXPECT_EQ(customer->Parent(), "");
  EXPECT_EQ(customer->Sublevel(), 0);

  const auto vendors = New<Vendors>();
  vendors->SetIsMaster(true);
  // The same rule for the vendor with 28 positions left off. These two defaults are what make true
  // and false the telling values in the test above.
  const auto vendor = AddThrough(vendors, {Variant("Brindle")}).As<Vendor>();
  EXPECT_TRUE(vendor->IsActive());
  EXPECT_FALSE(vendor->EligibleFor1099());
}

}  // namespace
}  // namespace pellamor
