// Vendors against the simulated product: open bills and credits read from
// the company file, a commit that the product partly refuses, and the
// global object's shortcut to the master collection.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pellamor/base/Company.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/session/PellamorGlobals.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/Payables.h"
#include "pellamor/transactions/BillPayment.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using fenwold::PayableKind;

// Each test works on the connected company's own Vendors collection, held in master. Bills,
// credits and customers are put in from outside that collection, so the tests see what the library
// reads back from the product and not what it already remembered.
class VendorsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    connection->Connect("", "Vendor tests", fwOpenModeDontCare);
    // The generic getter returns the collection under its general type, and As gives it back as
    // Vendors. The connection has to be made first, since the company comes from it.
    master = connection->Company()->Collection(CompanyCollection::Vendors).As<Vendors>();
    Session().errorMode = false;
  }
  // The fixture lets go of its collection before the base class takes the connection down, so that
  // master does not hold an object of the company through that step.
  void TearDown() override {
    master = nullptr;
    ConnectionTest::TearDown();
  }

  // Sends messages to the product outside the library, as another program would.
  void SendToProduct(std::string_view messages) {
    // The request goes out on the library's own session ticket but straight to the processor, so
    // master takes no part in it.
    SessionProcessor()->ProcessRequest(Session().ticket, fenwold::test_support::Request(messages));
  }

  // Commits just this vendor, where 0 means that nothing was refused. The check is an EXPECT
  // because a function that returns a value cannot use ASSERT, so the vendor comes back even after
  // a failure.
  Ref<Vendor> StoreVendor(const std::string& name) {
    const Ref<Vendor> vendor = master->Add({.Name = name});
    EXPECT_EQ(master->Commit(Ref<automation::Object>(vendor)), 0);
    return vendor;
  }

  // Writes one open bill or credit straight into the company file and returns the key by which the
  // tests later find it. The due date is 30 days after the date, and the reference number is made
  // from the amount, so 15000 cents gives "R15000".
  std::string Record(PayableKind kind, const std::string& vendor, int64_t cents, Date date,
                     const std::string& account = "Accounts Payable") {
    fenwold::CompanyFile file(CompanyFile());
    // The amount is stored in ten-thousandths: 15000 cents become 1500000, which the test reads
    // back as 150.
    return fenwold::RecordPayable(file, {kind, vendor, account, date, date.AddDays(30), "R" + std::to_string(cents),
                                         cents * 100});
  }

  Ref<Vendors> master;
};

TEST_F(VendorsAgainstProduct, OpenBillsAndCreditsComeFromTheCompanyFile) {
  // Two payable accounts are needed so that reading for one account can be told from reading for
  // all. They are added before the bills that name them.
  SendToProduct(
      "<AccountAddRq><AccountAdd><Name>Accounts Payable</Name><AccountType>AccountsPayable</AccountType>"
      "</AccountAdd></AccountAddRq><AccountAddRq><AccountAdd><Name>Payables Abroad</Name>"
      "<AccountType>AccountsPayable</AccountType></AccountAdd></AccountAddRq>");
  const Ref<Vendor> vendor = StoreVendor("Brindle & Cask");
  const std::string bill = Record(PayableKind::Bill, "Brindle & Cask", 15000, Date::FromParts(2024, 3, 5));
  const std::string abroad =
      Record(PayableKind::Bill, "Brindle & Cask", 2099, Date::FromParts(2024, 3, 9), "Payables Abroad");
  const std::string credit = Record(PayableKind::VendorCredit, "Brindle & Cask", 1250, Date::FromParts(2024, 3, 7));

  // An empty account name does not narrow the reading: the bills of both accounts arrive, along
  // with the credit.
  EXPECT_EQ(vendor->GetBillsAndCredits(""), 0);
  // This reference is kept past the second reading below, to show that the collection read first
  // is not emptied or refilled.
  const Ref<txnLinkedTransactions> bills = vendor->OpenBills();
  ASSERT_EQ(bills->Count(), 2);
  ASSERT_EQ(vendor->OpenCredits()->Count(), 1);
  const Ref<txnLinkedTransaction> first = bills->Item(Variant(bill));
  EXPECT_EQ(first->TxnType(), fwLinkedBill);
  EXPECT_EQ(first->TxnDate(), Date::FromParts(2024, 3, 5));
  EXPECT_EQ(first->RefNumber(), "R15000");
  EXPECT_EQ(first->Amount(), Currency::Parse("150"));
  EXPECT_EQ(bills->Item(Variant(abroad))->Amount(), Currency::Parse("20.99"));
  const Ref<txnLinkedTransaction> open = vendor->OpenCredits()->Item(Variant(credit));
  EXPECT_EQ(open->TxnType(), fwLinkedVendorCredit);
  EXPECT_EQ(open->Amount(), Currency::Parse("12.5"));

  // One account: new collections, while the ones read before keep theirs.
  EXPECT_EQ(vendor->GetBillsAndCredits("Payables Abroad"), 0);
  // Only the bill of 20.99 was recorded on this account. The credit went to the default "Accounts
  // Payable", so no credits are left.
  EXPECT_EQ(vendor->OpenBills()->Count(), 1);
  EXPECT_TRUE(vendor->OpenBills()->ItemExists(Variant(abroad)));
  EXPECT_EQ(vendor->OpenCredits()->Count(), 0);
  EXPECT_EQ(bills->Count(), 2);

  // The vendor's balance follows its open bills and credits.
  const auto reread = New<Vendors>();
  // A fresh collection reads the vendor from the product again, so the balance does not come from
  // the vendor object held above.
  reread->GetActive();
  ASSERT_EQ(reread->Count(), 1);
  // The bills add up and the credit is taken off: 150.00 + 20.99 - 12.50 = 158.49.
  EXPECT_EQ(reread->Item(Variant("Brindle & Cask"))->Balance(), Currency::Parse("158.49"));
}

// The vendor's pending payment is a New bill payment to the vendor, whose
// kind the caller still has to give.
TEST_F(VendorsAgainstProduct, ThePendingPaymentIsABillPaymentToTheVendor) {
  const Ref<Vendor> vendor = StoreVendor("Quiet Supply");
  const Ref<BillPayment> payment = vendor->Payment().As<BillPayment>();
  ASSERT_NE(payment, nullptr);
  EXPECT_EQ(payment->Payee(), "Quiet Supply");
  EXPECT_EQ(payment->ObjectState(), foObjectStateNew);
  // Nothing but the kind changes between the two calls of Validate, so the kind alone accounts for
  // the different answers.
  EXPECT_FALSE(payment->Validate()) << "a payment of unset kind";
  payment->SetPaymentMethod(BillPayment::kCheck);
  EXPECT_TRUE(payment->Validate());
}

TEST_F(VendorsAgainstProduct, AVendorWithoutOpenBillsHasEmptyCollections) {
  const Ref<Vendor> vendor = StoreVendor("Quiet Supply");
  EXPECT_EQ(vendor->GetBillsAndCredits(""), 0);
  // This is true although both collections are empty, so it must not be taken to mean that the
  // vendor has something open.
  EXPECT_TRUE(vendor->HaveOpenBillsAndCredits());
  EXPECT_EQ(vendor->OpenBills()->Count(), 0);
  EXPECT_EQ(vendor->OpenCredits()->Count(), 0);
}

// The four name lists share their names: a vendor named like a customer is
// refused, and the other new vendor of the same commit is stored.
TEST_F(VendorsAgainstProduct, ACommitThatTheProductPartlyRefusesStoresTheRest) {
  // The customer is stored first and outside the library, so the clash is found by the product
  // during the commit and not when the vendor is added.
  SendToProduct("<CustomerAddRq><CustomerAdd><Name>Harbour Lights</Name></CustomerAdd></CustomerAddRq>");
  const Ref<Vendor> taken = master->Add({.Name = "Harbour Lights"});
  const Ref<Vendor> stored = master->Add({.Name = "Quayside Freight"});
  // The key is read before the commit, since it is the key the vendor had then that the
  // collection's error is expected to name.
  const std::string takenKey = taken->CollectionKey();
  // The result counts the refused records: 1 of the 2 new vendors.
  EXPECT_EQ(master->Commit(), 1);
  ASSERT_EQ(master->Errors()->Count(), 1);
  EXPECT_EQ(master->Errors()->Item(Variant(1))->Field(), takenKey);
  ASSERT_EQ(taken->Errors()->Count(), 1);
  EXPECT_EQ(taken->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
  // The refused vendor stays New, while the stored one turns Clean and has received its ListID.
  EXPECT_EQ(taken->ObjectState(), foObjectStateNew);
  EXPECT_EQ(stored->ObjectState(), foObjectStateClean);
  EXPECT_FALSE(stored->ListID().empty());
  // The lower-case name finds "Quayside Freight", so the lookup by name ignores case.
  EXPECT_EQ(master->Item(Variant("quayside freight")).get(), stored.get());
}

TEST_F(VendorsAgainstProduct, TheGlobalObjectReachesTheMasterVendors) {
  StoreVendor("Brindle Supply");
  const auto globals = New<PellamorGlobals>();
  // The shortcut is called by name, as a late-bound client would call it, so the result comes back
  // as a variant and has to be turned into Vendors.
  const Ref<Vendors> vendors = automation::Invoke(globals, "Vendors").ToObject().As<Vendors>();
  ASSERT_TRUE(vendors);
  EXPECT_EQ(vendors.get(), master.get());
  EXPECT_EQ(vendors->Item(Variant("Brindle Supply"))->Name(), "Brindle Supply");
  // The shortcut gives a collection that can be added to as well as read. The new vendor is not
  // committed here and so stays New.
  EXPECT_EQ(vendors->Add({.Name = "Cask Imports"})->ObjectState(), foObjectStateNew);
}

}  // namespace
}  // namespace pellamor
