// Data event subscriptions against scripted answers: the add body with its
// lost-event tracking and its list and transaction event descriptors, the
// validation that keeps empty subscriptions back, the commit and the query
// in the ordinary message set, and the descriptor list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/DataEventSubscriptions.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/extensions/SubscriptionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::AnswerElement;
using test_support::kSubscriber;
using test_support::OrdinaryRequest;
using test_support::ResponseOf;
using test_support::SubscriptionRet;
using ::pellamor::test_support::RaisesError;

// Tests fill the events collection, queue an answer and then compare the request that the commit
// or query sent. The collection is new for each test, so positions and request ids start at 1.
class DataEventSubscriptions : public test_support::SubscriptionTest {
protected:
  // A subscription to added and modified customers and deleted invoices.
  Ref<DataEventSubcription> AddWatch() {
    // The second argument is the program id and ends up in COMCallbackInfo as ProgID. Without it
    // the request carries an empty CLSID element instead, as the test of the defaults shows.
    const auto watch = events->Add("Ledger Bell", std::string("Ledger.Bell"));
    watch->SetSubscriberId(kSubscriber);
    // The four flags stand for add, modify, delete and merge, in that order. This line therefore
    // asks for added and modified customers, the next for deleted invoices.
    watch->EventDescriptors()->Add(foObjectTypeCustomer, true, true, false, false);
    watch->EventDescriptors()->Add(foObjectTypeInvoice, false, false, true, false);
    return watch;
  }

  Ref<DataEventSubcriptions> events = New<DataEventSubcriptions>();
};

// The whole request is compared, so the order of the elements counts too: subscriber, callback,
// delivery policy, lost events, then the descriptors. A flag that is off leaves no operation
// element.
TEST_F(DataEventSubscriptions, ACommitSendsTheAddRequestInTheOrdinarySetWithTheSessionTicket) {
  const auto watch = AddWatch();
  // This gives "All" in the body below; a subscription left as it was added writes "None".
  watch->SetTrackLostEvents(true);
  // The answer has request id 1, the position of the one subscription, and status 0. That is what
  // lets the subscription become Clean at the end.
  processor->Answer(ResponseOf(
      AnswerElement("DataEventSubscriptionAddRs", 1, 0, SubscriptionRet("DataEventSubscriptionRet"))));
  EXPECT_EQ(events->Commit(), 0);
  EXPECT_EQ(LastCall().method, "ProcessRequest");
  EXPECT_EQ(LastCall().ticket, "ticket-1");
  EXPECT_EQ(LastCall().request,
            OrdinaryRequest("<DataEventSubscriptionAddRq requestID = \"1\"><DataEventSubscriptionAdd>"
                            "<SubscriberID>" + std::string(kSubscriber) + "</SubscriberID>"
                            "<COMCallbackInfo><AppName>Ledger Bell</AppName><ProgID>Ledger.Bell</ProgID>"
                            "</COMCallbackInfo><DeliveryPolicy>DeliverAlways</DeliveryPolicy>"
                            "<TrackLostEvents>All</TrackLostEvents>"
                            "<ListEventSubscription><ListEventType>Customer</ListEventType>"
                            "<ListEventOperation>Add</ListEventOperation>"
                            "<ListEventOperation>Modify</ListEventOperation></ListEventSubscription>"
                            "<TxnEventSubscription><TxnEventType>Invoice</TxnEventType>"
                            "<TxnEventOperation>Delete</TxnEventOperation></TxnEventSubscription>"
                            "</DataEventSubscriptionAdd></DataEventSubscriptionAddRq>"));
  EXPECT_EQ(watch->ObjectState(), foObjectStateClean);
}

TEST_F(DataEventSubscriptions, AddLeavesTheSubscriberToTheClientAndDeliversAlways) {
  const auto watch = events->Add("Ledger Bell");
  watch->EventDescriptors()->Add(foObjectTypeBillPayment, false, false, false, true);
  // The descriptor was added with merge alone. Changing the flags afterwards must reach the
  // request, since the XML is made from the descriptor's present state: it shows Add and no merge.
  watch->EventDescriptors()->Item(Variant(1))->SetTrackMerge(false);
  watch->EventDescriptors()->Item(Variant(1))->SetTrackAdd(true);
  watch->EventDescriptors()->Add(foObjectTypeSalesOrder, false, true, false, false);
  EXPECT_EQ(watch->SubscriberId(), "");
  EXPECT_TRUE(watch->DeliveryAlways());
  // The subscription writes itself into a builder, so its fragment can be checked without a commit
  // or a queued answer.
  const auto builder = New<xmlBldr>();
  watch->XMLInsert(builder);
  // The subscriber id and the CLSID are written as empty elements, not left out. The descriptors
  // follow in the order they were added, and a bill payment is named BillPaymentCheck.
  EXPECT_EQ(builder->GetXML(),
            "<SubscriberID></SubscriberID><COMCallbackInfo><AppName>Ledger Bell</AppName><CLSID></CLSID>"
            "</COMCallbackInfo><DeliveryPolicy>DeliverAlways</DeliveryPolicy><TrackLostEvents>None</TrackLostEvents>"
            "<TxnEventSubscription><TxnEventType>BillPaymentCheck</TxnEventType>"
            "<TxnEventOperation>Add</TxnEventOperation></TxnEventSubscription>"
            "<TxnEventSubscription><TxnEventType>SalesOrder</TxnEventType>"
            "<TxnEventOperation>Modify</TxnEventOperation></TxnEventSubscription>");
}

// A descriptor with no operation is not enough, and a merge is accepted for a list record but not
// for a transaction. In the third row the add flag is on as well, yet the merge still makes the
// subscription invalid.
TEST_F(DataEventSubscriptions, ASubscriptionMustAskForSomethingTheProductReports) {
  const struct {
    const char* what;
    std::function<void(dataEventDescriptors&)> describe;
    bool valid;
  } cases[] = {
      {"no descriptor", [](dataEventDescriptors&) {}, false},
      {"no operation", [](dataEventDescriptors& d) { d.Add(foObjectTypeVendor, false, false, false, false); }, false},
      {"a merged transaction", [](dataEventDescriptors& d) { d.Add(foObjectTypeBill, true, false, false, true); },
       false},
      {"a merged list record", [](dataEventDescriptors& d) { d.Add(foObjectTypeVendor, false, false, false, true); },
       true},
  };
  for (const auto& c : cases) {
    // Neither name nor subscriber is set here, and the last row is still valid, so the result
    // rests on the descriptors alone.
    const auto watch = New<DataEventSubcription>();
    c.describe(*watch->EventDescriptors());
    EXPECT_EQ(watch->Validate(), c.valid) << c.what;
  }

  AddWatch();
  // This second subscription has no descriptor, which is enough to make the whole collection
  // invalid.
  events->Add("Ledger Bell");
  EXPECT_FALSE(events->Validate());
  // One answer is enough, because the invalid subscription is kept back while the valid one is
  // still sent.
  processor->Answer(ResponseOf(AnswerElement("DataEventSubscriptionAddRs", 1, 0)));
  // The result is the number of errors. The 1 comes from the validation, as the one request that
  // was sent is answered with status 0.
  EXPECT_EQ(events->Commit2(), 1);
  const auto entry = events->Errors()->Item(Variant(1));
  EXPECT_EQ(entry->Number(), errors::ValidateFailed.number);
  // The field of the error holds the position of the subscription that failed, as text, so the
  // caller can tell which member it was.
  EXPECT_EQ(entry->Field(), "2");
  EXPECT_THAT(LastCall().request, ::testing::Not(::testing::HasSubstr("requestID = \"2\"")));
}

TEST_F(DataEventSubscriptions, ARefusedSubscriptionStaysNewAndIsOnlyGathered) {
  const auto watch = AddWatch();
  // A status other than 0 refuses the subscription. It is recorded as CommitFailed and counted in
  // the result.
  processor->Answer(ResponseOf(AnswerElement("DataEventSubscriptionAddRs", 1, 3180, "", "Busy")));
  EXPECT_EQ(events->Commit(), 1);
  // Staying New matters for what follows: the second commit sends the same subscription again
  // without any change to it.
  EXPECT_EQ(watch->ObjectState(), foObjectStateNew);
  EXPECT_EQ(events->Errors()->Item(Variant(1))->Number(), errors::CommitFailed.number);

  Session().errorMode = true;
  // The first commit used up its answer, so the same refusal is queued once more. The difference
  // now is error mode, which turns the gathered error into a raised one.
  processor->Answer(ResponseOf(AnswerElement("DataEventSubscriptionAddRs", 1, 3180, "", "Busy")));
  EXPECT_THAT([&] { events->Commit(); }, RaisesError(errors::CommitErrors.number));
}

TEST_F(DataEventSubscriptions, GetAllListsEverySubscriptionAndDropsUncommittedMembers) {
  // This member was never committed. Had GetAll kept it, the count below would be 4 and not 3.
  AddWatch();
  processor->Answer(ResponseOf(AnswerElement(
      "DataEventSubscriptionQueryRs", 1, 0,
      SubscriptionRet("DataEventSubscriptionRet", "{1}") + SubscriptionRet("DataEventSubscriptionRet", "{2}") +
          SubscriptionRet("DataEventSubscriptionRet", "{3}"))));
  EXPECT_EQ(events->GetAll(), 3);
  EXPECT_EQ(LastCall().request, OrdinaryRequest("<DataEventSubscriptionQueryRq></DataEventSubscriptionQueryRq>"));
  // Item gives back a general object, so it is cast. The ASSERT then stops the test before a
  // failed cast could be used as a null reference.
  const auto read = events->Item(Variant(3)).As<DataEventSubcription>();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->SubscriberId(), "{3}");
  EXPECT_EQ(read->ObjectState(), foObjectStateClean);
  // Delete returns 0 and the processor still has just the query's call, so no request goes out for
  // the three members that were read.
  EXPECT_EQ(events->Delete(), 0);
  EXPECT_EQ(processor->Calls().size(), 1u);
}

// No session or processor is involved, so this is a plain test without the fixture. The list is
// used on its own, outside any subscription.
TEST(DataEventDescriptors, ADescriptorHoldsWhatItWasGivenAndIsReachedByPosition) {
  const auto list = New<dataEventDescriptors>();
  const auto added = list->Add(foObjectTypeCustomer, true, false, false, false);
  EXPECT_EQ(added->ObjectType(), foObjectTypeCustomer);
  EXPECT_TRUE(added->TrackAdd());
  EXPECT_FALSE(added->TrackModify());
  EXPECT_FALSE(added->TrackDelete());
  EXPECT_FALSE(added->TrackMerge());
  // This compares references: Item must return the very object that Add returned, so that a change
  // through either one is seen by both.
  EXPECT_EQ(list->Item(Variant(1)), added);
  // With one descriptor held, position 2 is just past the end. Item and Remove raise the same
  // error and leave the list as it is, so the Remove of position 1 further down still works.
  EXPECT_THAT([&] { list->Item(Variant(2)); },
              RaisesError(automation::errors::SubscriptOutOfRange, "dataEventDescriptors", "Subscript out of range"));
  EXPECT_THAT([&] { list->Remove(Variant(2)); },
              RaisesError(automation::errors::SubscriptOutOfRange, "dataEventDescriptors", "Subscript out of range"));
  list->Remove(Variant(1));
  EXPECT_EQ(list->Count(), 0);
  // Adding and removing a descriptor leaves the state at New, and an empty list reports New as
  // well.
  EXPECT_EQ(list->ObjectState(), foObjectStateNew);
}

// The expected lists are in order, so adding, dropping or moving a member in a table breaks this
// test. A property that can be read and written takes two slots, the read one first.
TEST(DataEventInterfaces, TheMembersStandInSlotOrder) {
  using ::pellamor::test_support::ExpectSlots;
  const auto G = MemberKind::Get;
  const auto L = MemberKind::Let;
  const auto S = MemberKind::Set;
  const auto M = MemberKind::Method;
  // EventDescriptors holds an object, so its second slot is a Set where the plain value
  // TrackLostEvents has a Let.
  ExpectSlots(*New<DataEventSubcription>()->Members(),
              test_support::DeliveredSlots({{"TrackLostEvents", G},
                                            {"TrackLostEvents", L},
                                            {"EventDescriptors", G},
                                            {"EventDescriptors", S}}));
  ExpectSlots(*New<dataEventDescriptor>()->Members(),
              {{"ObjectType", G}, {"ObjectType", L}, {"TrackAdd", G}, {"TrackAdd", L}, {"TrackModify", G},
               {"TrackModify", L}, {"TrackDelete", G}, {"TrackDelete", L}, {"TrackMerge", G}, {"TrackMerge", L}});
  ExpectSlots(*New<dataEventDescriptors>()->Members(),
              {{"ObjectState", G}, {"Clear", M}, {"Add", M}, {"Item", M}, {"Count", G}, {"Remove", M}});
  ExpectSlots(*New<DataEventSubcriptions>()->Members(),
              test_support::CollectionSlots());
}

}  // namespace
}  // namespace pellamor
