// The vendors collection and a vendor's open bills and credits against
// scripted answers: the requests whole, the refused commit, GetMultiple and
// its empty list, a rename onto a taken name.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;
using ::pellamor::test_support::ErrorNumberOf;

// Both arguments go into the XML as they stand, so a caller must pass text that is already valid
// there. EditSequence is fixed at 1, as no test here depends on its value.
std::string VendorRetOf(const std::string& name, const std::string& listID) {
  return "<VendorRet><ListID>" + listID + "</ListID><EditSequence>1</EditSequence><Name>" + name +
         "</Name></VendorRet>";
}

// Yields a bare response element without an envelope, so it can be handed to ResponseOf or placed
// inside an envelope written by hand. Leaving rets empty gives an answer that has a status and no
// records.
std::string VendorAnswer(const std::string& message, const std::string& code, const std::string& statusMessage,
                         const std::string& rets = "") {
  return test_support::ProductAnswer{.message = message, .ret = rets, .code = code, .status = statusMessage}.Element() +
         "\r\n";
}

// The request text between the envelope's message-set tags.
std::string VendorRequestBody(const std::string& request) {
  // This matches the end of the message-set tag, so it relies on continueOnError being the last
  // attribute there. Adding the length of the match moves the start to the first character after
  // the tag.
  const std::string open = "continueOnError\">";
  const size_t from = request.find(open) + open.size();
  return request.substr(from, request.find("</FWXMLMsgsRq>") - from);
}

// The processor is a member, so it is installed while the fixture is constructed, before SetUp
// sets the version. Each test gets a new fixture and starts with no scripted answers of its own;
// it must queue an answer before the call that sends a request.
class VendorsCollection : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }
  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
};

TEST_F(VendorsCollection, AddWorksOnlyOnTheMasterCollection) {
  const auto vendors = New<Vendors>();
  // A new collection does not count as the master, so the same Add that succeeds further down is
  // refused here.
  EXPECT_EQ(ErrorNumberOf([&] { vendors->Add({.Name = "Brindle Supply"}); }), errors::MasterOnly.number);
  vendors->SetIsMaster(true);
  // The call goes through late binding, as a script client would make it: arguments are matched by
  // position, and Variant::Missing() holds the place of the one left out so that Net 30 still
  // lands in Terms. The result comes back as a Variant and has to be converted to Vendor.
  const Ref<Vendor> vendor =
      automation::Invoke(Ref<automation::Object>(vendors), "Add",
                         {Variant("Brindle Supply"), Variant("Brindle Ltd"), Variant("Suppliers"), Variant::Missing(),
                          Variant("Net 30"), Variant(Currency::Parse("100"))})
          .ToObject()
          .As<Vendor>();
  EXPECT_EQ(vendor->ObjectState(), foObjectStateNew);
  EXPECT_EQ(vendor->CompanyName(), "Brindle Ltd");
  EXPECT_EQ(vendor->Property("Terms").ToString(), "Net 30");
  EXPECT_TRUE(vendor->IsActive());
  // The vendor has not been stored yet, so the test looks it up by its CollectionKey. Comparing
  // the pointers shows that the collection holds the very object that Add returned.
  EXPECT_EQ(vendors->Item(Variant(vendor->CollectionKey())).get(), vendor.get());
}

TEST_F(VendorsCollection, ARefusedCommitKeepsOnlyTheProductsMessage) {
  const auto vendors = New<Vendors>();
  vendors->SetIsMaster(true);
  const Ref<Vendor> vendor = vendors->Add({.Name = "Brindle Supply"});
  // With the mode off, the refusal is counted in Commit's result and recorded on the vendor, which
  // is what the checks below read.
  Session().errorMode = false;  // the library starts with it on
  processor->Answer(ResponseOf(
      VendorAnswer("VendorAddRs", "3120", "Fenwold error message: Tax ID is not valid")));
  EXPECT_EQ(vendors->Commit(), 1);
  // The count is asserted, not merely expected, because the next lines read entry 1.
  ASSERT_EQ(vendor->Errors()->Count(), 1);
  EXPECT_EQ(vendor->Errors()->Item(Variant(1))->Field(), "Fenwold: ");
  EXPECT_EQ(vendor->Errors()->Item(Variant(1))->Number(), errors::ProductRefused.number);
  // The lead "Fenwold error message: " of the status text is cut off, and what follows it becomes
  // the description.
  EXPECT_EQ(vendor->Errors()->Item(Variant(1))->Description(), "Tax ID is not valid");
  // Nothing was stored, so the vendor must not turn clean.
  EXPECT_EQ(vendor->ObjectState(), foObjectStateNew);
}

TEST_F(VendorsCollection, AStoredVendorIsKeyedByItsName) {
  const auto vendors = New<Vendors>();
  vendors->SetIsMaster(true);
  const Ref<Vendor> vendor = vendors->Add({.Name = "Brindle Supply"});
  // The add is answered with the stored record. Commit takes the ListID 80-1 from it, and the
  // vendor can then be found by its name.
  processor->Answer(ResponseOf(VendorAnswer("VendorAddRs", "0", "Status OK", VendorRetOf("Brindle Supply", "80-1"))));
  EXPECT_EQ(vendors->Commit(), 0);
  EXPECT_EQ(vendor->ObjectState(), foObjectStateClean);
  EXPECT_EQ(vendors->Item(Variant("Brindle Supply"))->ListID(), "80-1");
}

TEST_F(VendorsCollection, GetMultipleAsksForEachFullNameAndLoadsTheAnswer) {
  const auto vendors = New<Vendors>();
  // The bounds are inclusive and start at 1, so this array holds exactly two names.
  automation::BoundedArray<std::string> names(1, 2);
  names(1) = "Brindle Supply";
  names(2) = "Cask & Co";
  // The second record is named Cask although Cask & Co was asked for. The members are loaded from
  // the answer and are not matched against the names requested.
  processor->Answer(ResponseOf(VendorAnswer("VendorQueryRs", "0", "Status OK",
                                            VendorRetOf("Brindle Supply", "80-1") + VendorRetOf("Cask", "80-2"))));
  EXPECT_TRUE(vendors->GetMultiple(names).IsEmpty());
  // The names follow the order of the array, one FullName element each, and the ampersand in Cask
  // & Co must be escaped for the request to be valid XML.
  EXPECT_EQ(VendorRequestBody(processor->Calls().back().request),
            "<VendorQueryRq><FullName>Brindle Supply</FullName><FullName>Cask &amp; Co</FullName></VendorQueryRq>");
  EXPECT_EQ(vendors->Count(), 2);
}

// A rename onto a name that another vendor holds is refused before anything
// changes: the vendor keeps its name, its key, its place and its state, so
// the next commit still finds it.
TEST_F(VendorsCollection, ARenameOntoAnotherVendorsNameChangesNothing) {
  const auto vendors = New<Vendors>();
  processor->Answer(ResponseOf(VendorAnswer("VendorQueryRs", "0", "Status OK",
                                            VendorRetOf("Acme", "80-1") + VendorRetOf("Bolt", "80-2"))));
  // GetAll returns the number of vendors loaded. The rest of the test relies on Acme being member
  // 1 and Bolt member 2.
  ASSERT_EQ(vendors->GetAll(), 2);
  const Ref<Vendor> bolt = vendors->Item(Variant("Bolt"));
  // Keys are compared without regard to case, so ACME collides with the existing Acme.
  EXPECT_EQ(ErrorNumberOf([&] { vendors->Rename(bolt, "ACME"); }), automation::errors::DuplicateKey);
  EXPECT_EQ(bolt->Name(), "Bolt");
  EXPECT_EQ(bolt->ObjectState(), foObjectStateClean);
  // Looking Bolt up by position and by name checks both the order of the members and the key; a
  // rename that removed and added the vendor again could lose either.
  EXPECT_EQ(vendors->Item(Variant(2)).get(), bolt.get());
  EXPECT_EQ(vendors->Item(Variant("Bolt")).get(), bolt.get());
  EXPECT_EQ(vendors->Item(Variant("Acme"))->Name(), "Acme");

  // Its own name in other letters is no other vendor's.
  EXPECT_TRUE(vendors->Rename(bolt, "BOLT"));
  // The vendor keeps its place after an accepted rename, and its state turns dirty because the
  // product still holds the old spelling.
  EXPECT_EQ(vendors->Item(Variant(2))->Name(), "BOLT");
  EXPECT_EQ(bolt->ObjectState(), foObjectStateDirty);
}

// Asked for no records, the queries by a list of values send nothing and
// leave the members and Errors as they were.
TEST_F(VendorsCollection, AnEmptyListOfValuesSendsNothingAndKeepsTheMembers) {
  const auto vendors = New<Vendors>();
  processor->Answer(ResponseOf(VendorAnswer("VendorQueryRs", "0", "Status OK", VendorRetOf("Kept", "80-1"))));
  ASSERT_EQ(vendors->GetAll(), 1);
  // The entry is put in by hand so that a call which cleared Errors on its way in would be
  // noticed.
  vendors->Errors()->Add(1, "Earlier", "an entry of an earlier call");
  const size_t calls = processor->Calls().size();
  // An upper bound below the lower one makes an array without elements.
  const automation::BoundedArray<std::string> none(1, 0);
  // The two queries report differently: GetMultiple gives back an empty Variant, GetByListIDs a
  // count of 0.
  EXPECT_TRUE(vendors->GetMultiple(none).IsEmpty());
  EXPECT_EQ(vendors->GetByListIDs(none), 0);
  EXPECT_EQ(processor->Calls().size(), calls);
  ASSERT_EQ(vendors->Count(), 1);
  EXPECT_EQ(vendors->Item(Variant(1))->Name(), "Kept");
  EXPECT_EQ(vendors->Errors()->Count(), 1);
}

// Comments and processing instructions before the elements are passed over.
TEST_F(VendorsCollection, OpenBillsPassOverCommentsBeforeTheElements) {
  const auto vendor = New<Vendor>();
  vendor->SetName("Brindle Supply");
  // The envelope is written out here instead of using ResponseOf, so that a comment or processing
  // instruction can stand ahead of the elements at every level, from the root down to a single
  // bill.
  processor->Answer("<?xml version=\"1.0\" ?><!-- product --><FWXML><!-- set --><FWXMLMsgsRs><?pi x?>" +
                    VendorAnswer("BillToPayQueryRs", "0", "Status OK",
                                 "<!-- records --><BillToPayRet><!-- bill --><BillToPay><TxnID>B-1</TxnID>"
                                 "<AmountDue>20.00</AmountDue></BillToPay></BillToPayRet>"
                                 "<BillToPayRet><CreditToApply><TxnID>C-1</TxnID>"
                                 "<CreditRemaining>5.00</CreditRemaining></CreditToApply></BillToPayRet>") +
                    "</FWXMLMsgsRs></FWXML>");
  EXPECT_EQ(vendor->GetBillsAndCredits(""), 0);
  ASSERT_EQ(vendor->OpenBills()->Count(), 1);
  // Both collections are keyed by TxnID. A bill takes its amount from AmountDue, a credit from
  // CreditRemaining.
  EXPECT_EQ(vendor->OpenBills()->Item(Variant("B-1"))->Amount(), Currency::Parse("20"));
  ASSERT_EQ(vendor->OpenCredits()->Count(), 1);
  EXPECT_EQ(vendor->OpenCredits()->Item(Variant("C-1"))->Amount(), Currency::Parse("5"));
}

TEST_F(VendorsCollection, OpenBillsAndCreditsAreReadIntoTwoCollections) {
  const auto vendor = New<Vendor>();
  vendor->SetName("Brindle Supply");
  EXPECT_FALSE(vendor->HaveOpenBillsAndCredits());
  // Before the first read the two collections raise an error instead of appearing empty, so a
  // caller cannot mistake "not asked" for "nothing open".
  EXPECT_EQ(ErrorNumberOf([&] { vendor->OpenBills(); }), errors::BillsAndCreditsNotRead.number);
  EXPECT_EQ(ErrorNumberOf([&] { vendor->OpenCredits(); }), errors::BillsAndCreditsNotRead.number);

  const std::string bill = "<BillToPayRet><BillToPay><TxnID>B-1</TxnID><TxnType>Bill</TxnType>"
                           "<TxnDate>2024-03-05</TxnDate><RefNumber>71</RefNumber><DueDate>2024-04-04</DueDate>"
                           "<AmountDue>150.00</AmountDue></BillToPay></BillToPayRet>";
  const std::string secondBill = "<BillToPayRet><BillToPay><TxnID>B-2</TxnID><AmountDue>20.00</AmountDue>"
                                 "</BillToPay></BillToPayRet>";
  const std::string credit = "<BillToPayRet><CreditToApply><TxnID>C-1</TxnID><TxnType>VendorCredit</TxnType>"
                             "<CreditRemaining>12.50</CreditRemaining></CreditToApply></BillToPayRet>";
  // The credit stands between the two bills, so the records have to be sorted by the element
  // inside each BillToPayRet and not by their position.
  processor->Answer(ResponseOf(VendorAnswer("BillToPayQueryRs", "0", "Status OK", bill + credit + secondBill)));
  EXPECT_EQ(vendor->GetBillsAndCredits("Accounts Payable"), 0);
  // The vendor's name becomes the payee, and the argument of GetBillsAndCredits becomes the
  // payables account.
  EXPECT_EQ(VendorRequestBody(processor->Calls().back().request),
            "<BillToPayQueryRq><PayeeEntityRef><FullName>Brindle Supply</FullName></PayeeEntityRef>"
            "<APAccountRef><FullName>Accounts Payable</FullName></APAccountRef></BillToPayQueryRq>");
  EXPECT_TRUE(vendor->HaveOpenBillsAndCredits());
  ASSERT_EQ(vendor->OpenBills()->Count(), 2);
  ASSERT_EQ(vendor->OpenCredits()->Count(), 1);
  const Ref<txnLinkedTransaction> first = vendor->OpenBills()->Item(Variant("B-1"));
  EXPECT_EQ(first->Amount(), Currency::Parse("150"));
  EXPECT_EQ(first->TxnType(), fwLinkedBill);
  EXPECT_EQ(first->RefNumber(), "71");
  EXPECT_EQ(vendor->OpenCredits()->Item(Variant("C-1"))->Amount(), Currency::Parse("12.5"));
}

TEST_F(VendorsCollection, AVendorWithoutOpenBillsHasTwoEmptyCollections) {
  const auto vendor = New<Vendor>();
  vendor->SetName("Brindle Supply");
  // Status 1 with no records is a normal outcome: the call still returns 0, and the collections
  // can be read afterwards, both empty.
  processor->Answer(ResponseOf(VendorAnswer("BillToPayQueryRs", "1", "No matches")));
  EXPECT_EQ(vendor->GetBillsAndCredits(""), 0);
  // An empty account name leaves the APAccountRef element out altogether.
  EXPECT_EQ(VendorRequestBody(processor->Calls().back().request),
            "<BillToPayQueryRq><PayeeEntityRef><FullName>Brindle Supply</FullName></PayeeEntityRef>"
            "</BillToPayQueryRq>");
  EXPECT_EQ(vendor->OpenBills()->Count(), 0);
  EXPECT_EQ(vendor->OpenCredits()->Count(), 0);
}

TEST_F(VendorsCollection, OpenBillsNeedFwXML2) {
  // This replaces the version that SetUp chose. The call must be refused before a request goes
  // out, which the empty call list confirms.
  SetVersion("1.1", "1.1");
  const auto vendor = New<Vendor>();
  EXPECT_EQ(ErrorNumberOf([&] { vendor->GetBillsAndCredits(""); }), errors::FeatureNotSupported.number);
  EXPECT_TRUE(processor->Calls().empty());
}

// Without a pending payment there is nothing to post.
TEST_F(VendorsCollection, TheBillPaymentFailsClearlyUntilPaymentsArrive) {
  const auto vendor = New<Vendor>();
  // 0x80004001 is the COM result E_NOTIMPL. The cast is needed because the literal does not fit a
  // signed 32-bit integer, while error numbers are compared as signed.
  EXPECT_EQ(ErrorNumberOf([&] { vendor->Payment(); }), static_cast<int32_t>(0x80004001));
  EXPECT_EQ(vendor->AddPaymentForPosting(), 0);
}

}  // namespace
}  // namespace pellamor
