// Subscriptions in the product: adds checked and kept per subscriber in the
// company file, the same subscription refused a second time, the queries of
// each kind, the deletion of one subscriber's kind, the message sets each
// message belongs to, and the company file a subscription request without a
// session goes to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

namespace errors = processor_errors;

// Both are braced GUIDs, the form a SubscriberID must have: the plain word "ada" is answered with
// status 3140 further down.
constexpr const char* kAda = "{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}";
constexpr const char* kBea = "{FFEEDDCC-BBAA-4099-8877-665544332211}";

// Wraps messages in the envelope of the subscription set. The version appears only in the public
// identifier of the DOCTYPE, so a test of versions changes nothing else. The messages are pasted
// in as markup, unescaped, and several can be joined into one request.
std::string SubscriptionRequest(std::string_view messages, std::string_view version = "3.0") {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
         "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ " +
         std::string(version) + "//EN' ><FWXML><FWXMLSubscriptionMsgsRq>" + std::string(messages) +
         "</FWXMLSubscriptionMsgsRq></FWXML>";
}

// Shared by the three kinds of add, so two adds of one kind differ only in the arguments their
// builders take.
std::string Callback() {
  return "<COMCallbackInfo><AppName>Ledger Bell</AppName><ProgID>Ledger.Bell</ProgID></COMCallbackInfo>";
}

// The operation is part of what makes a subscription distinct: the same subscriber may hold one
// for Open and one for Close, but not two for Open.
std::string UIEventAdd(const std::string& subscriber, const std::string& operations = "Open") {
  return "<UIEventSubscriptionAddRq requestID = \"1\"><UIEventSubscriptionAdd><SubscriberID>" + subscriber +
         "</SubscriberID>" + Callback() +
         "<DeliveryPolicy>DeliverAlways</DeliveryPolicy><CompanyFileEventSubscription>"
         "<CompanyFileEventOperation>" + operations +
         "</CompanyFileEventOperation></CompanyFileEventSubscription></UIEventSubscriptionAdd>"
         "</UIEventSubscriptionAddRq>";
}

// The submenu has two items, one with an empty display condition and one with a condition of its
// own. The listing test counts both, so a change to the items here changes the number expected
// there.
std::string MenuAdd(const std::string& subscriber, const std::string& menu = "Customers") {
  return "<UIExtensionSubscriptionAddRq requestID = \"1\"><UIExtensionSubscriptionAdd><SubscriberID>" + subscriber +
         "</SubscriberID>" + Callback() + "<MenuExtensionSubscription><AddToMenu>" + menu +
         "</AddToMenu><Submenu><DisplayCondition><VisibleIf>HasCustomers</VisibleIf></DisplayCondition>"
         "<MenuItem><MenuText>Ring</MenuText><EventTag>ring</EventTag><DisplayCondition></DisplayCondition>"
         "</MenuItem><MenuItem><MenuText>Chime</MenuText><EventTag>chime</EventTag><DisplayCondition>"
         "<EnabledIfNot>SalesTaxEnabled</EnabledIfNot></DisplayCondition></MenuItem></Submenu>"
         "</MenuExtensionSubscription></UIExtensionSubscriptionAdd></UIExtensionSubscriptionAddRq>";
}

// Takes the events as finished markup rather than as names, so a test can leave them out
// altogether or combine a type with an operation that the product refuses.
std::string DataEventAdd(const std::string& subscriber, const std::string& events) {
  return "<DataEventSubscriptionAddRq requestID = \"1\"><DataEventSubscriptionAdd><SubscriberID>" + subscriber +
         "</SubscriberID>" + Callback() +
         "<DeliveryPolicy>DeliverOnlyIfRunning</DeliveryPolicy><TrackLostEvents>All</TrackLostEvents>" + events +
         "</DataEventSubscriptionAdd></DataEventSubscriptionAddRq>";
}

// One list event with two operations and one transaction event. Merge is accepted here for a list,
// while the same operation on a transaction makes the request malformed.
constexpr const char* kCustomerEvents =
    "<ListEventSubscription><ListEventType>Customer</ListEventType><ListEventOperation>Add</ListEventOperation>"
    "<ListEventOperation>Merge</ListEventOperation></ListEventSubscription>"
    "<TxnEventSubscription><TxnEventType>Invoice</TxnEventType><TxnEventOperation>Delete</TxnEventOperation>"
    "</TxnEventSubscription>";

// Names a subscriber and one kind, not a single subscription, so one message removes all that the
// subscriber holds of that kind.
std::string Delete(const std::string& subscriber, const std::string& type) {
  return "<SubscriptionDelRq><SubscriberID>" + subscriber + "</SubscriberID><SubscriptionType>" + type +
         "</SubscriptionType></SubscriptionDelRq>";
}

// Tests reach the product by two routes: Subscribe sends the subscription set, and the inherited
// Send the ordinary one. What one route adds the other can list or delete, and several tests rely
// on that.
class SubscriptionsTest : public ProductTest {
protected:
  // Sends messages in one request of the subscription set; the response whole.
  std::string Subscribe(std::string_view messages) {
    return processor_->ProcessSubscription(SubscriptionRequest(messages));
  }
  // The path matches the status of every answer in the response, so a test about one answer among
  // several names it by position instead.
  std::string Status(std::string_view response) { return Find(response, "//@statusCode"); }
};

TEST_F(SubscriptionsTest, AUIEventSubscriptionIsKeptAndListedAndTheSameOneIsATakenName) {
  const std::string added = Subscribe(UIEventAdd(kAda) + UIEventAdd(kBea, "Close"));
  EXPECT_EQ(Count(added, "/FWXML/FWXMLSubscriptionMsgsRs/UIEventSubscriptionAddRs[@statusCode='0']"), 2) << added;
  EXPECT_EQ(Find(added, "//UIEventSubscriptionRet/SubscriberID"), kAda);
  EXPECT_EQ(Find(added, "//UIEventSubscriptionRet/COMCallbackInfo/ProgID"), "Ledger.Bell");

  // A repeated add is an answer with an error status, not a raised error, and it carries no
  // record.
  const std::string again = Subscribe(UIEventAdd(kAda));
  EXPECT_EQ(Status(again), "3100");
  EXPECT_EQ(Count(again, "//UIEventSubscriptionRet"), 0);
  EXPECT_EQ(Status(Subscribe(UIEventAdd(kAda, "Close"))), "0") << "another subscription of the subscriber";

  // Reopening before the query means the listing shows what was kept, not just what the processor
  // still had at hand.
  Reopen();
  const std::string listed = Send("<UISubscriptionQueryRq></UISubscriptionQueryRq>");
  // Open for the first subscriber, Close for the second, then Close for the first. The refused
  // repeat adds nothing.
  EXPECT_EQ(Count(listed, "//UIEventSubscriptionRet"), 3);
  // Records come in the order they were added: the second subscriber stays in second place
  // although the first subscriber added another one later.
  EXPECT_EQ(Find(listed, "//UIEventSubscriptionRet[2]/SubscriberID"), kBea);
}

TEST_F(SubscriptionsTest, ASubscriberThatIsNoGuidFailsItsMessageOnly) {
  // The bad message goes first, so the second answer shows that processing carries on after a
  // failure.
  const std::string response = Subscribe(UIEventAdd("ada") + UIEventAdd(kAda));
  EXPECT_EQ(Find(response, "//UIEventSubscriptionAddRs[1]/@statusCode"), "3140");
  EXPECT_EQ(Find(response, "//UIEventSubscriptionAddRs[2]/@statusCode"), "0");
  // Status 0 means the query found something, here the valid add; with nothing to list it would be
  // 1.
  EXPECT_EQ(Status(Send("<UISubscriptionQueryRq></UISubscriptionQueryRq>")), "0");
}

TEST_F(SubscriptionsTest, MenuExtensionsAreListedAndDeletedPerSubscriber) {
  // Three menu extensions and one UI event, so that the deletion below has both another subscriber
  // and another kind to leave alone.
  EXPECT_EQ(Status(Subscribe(MenuAdd(kAda) + MenuAdd(kAda, "Vendors") + MenuAdd(kBea) + UIEventAdd(kAda))), "0");
  const std::string listed = Subscribe("<UIExtensionSubscriptionQueryRq><SubscriberID>" + std::string(kAda) +
                                       "</SubscriberID></UIExtensionSubscriptionQueryRq>");
  EXPECT_EQ(Count(listed, "//UIExtensionSubscriptionRet"), 2);
  EXPECT_EQ(Find(listed, "//UIExtensionSubscriptionRet[2]//AddToMenu"), "Vendors");
  EXPECT_EQ(Count(listed, "//UIExtensionSubscriptionRet[1]//MenuItem"), 2);

  // This one message removes both the Customers and the Vendors extension, which is why the repeat
  // finds nothing and answers 3120.
  const std::string deleted = Subscribe(Delete(kAda, "UIExtension"));
  EXPECT_EQ(Status(deleted), "0");
  EXPECT_EQ(Find(deleted, "//SubscriptionDelRet/SubscriptionType"), "UIExtension");
  EXPECT_EQ(Status(Subscribe(Delete(kAda, "UIExtension"))), "3120") << "nothing left to delete";
  EXPECT_EQ(Status(Subscribe("<UIExtensionSubscriptionQueryRq><SubscriberID>" + std::string(kAda) +
                             "</SubscriberID></UIExtensionSubscriptionQueryRq>")),
            "1");
  EXPECT_EQ(Count(Send("<UISubscriptionQueryRq></UISubscriptionQueryRq>"), "//UIEventSubscriptionRet"), 1)
      << "the subscriber's other kinds stay";
  EXPECT_EQ(Count(Subscribe("<UIExtensionSubscriptionQueryRq><SubscriberID>" + std::string(kBea) +
                            "</SubscriberID></UIExtensionSubscriptionQueryRq>"),
                  "//UIExtensionSubscriptionRet"),
            1)
      << "another subscriber's stay";
}

// Data events are added and queried through the ordinary set but deleted through the subscription
// set, so the deletion has to reach what the other route stored.
TEST_F(SubscriptionsTest, DataEventSubscriptionsComeInTheOrdinarySet) {
  const std::string added = Send(DataEventAdd(kAda, kCustomerEvents));
  EXPECT_EQ(Status(added), "0");
  EXPECT_EQ(Find(added, "//DataEventSubscriptionRet/TxnEventSubscription/TxnEventType"), "Invoice");
  EXPECT_EQ(Status(Send(DataEventAdd(kAda, kCustomerEvents))), "3100");
  const std::string listed = Send("<DataEventSubscriptionQueryRq></DataEventSubscriptionQueryRq>");
  EXPECT_EQ(Count(listed, "//DataEventSubscriptionRet"), 1);
  EXPECT_EQ(Status(Subscribe(Delete(kAda, "DataEvent"))), "0");
  EXPECT_EQ(Status(Send("<DataEventSubscriptionQueryRq></DataEventSubscriptionQueryRq>")), "1");
}

// A message outside its set, or a body not in the message's form, is a
// request the product cannot read.
TEST_F(SubscriptionsTest, RequestsNotInTheMessagesFormAreRefusedWhole) {
  const struct {
    const char* what;
    bool subscriptionSet;
    std::string messages;
  } cases[] = {
      {"a UI event add in the ordinary set", false, UIEventAdd(kAda)},
      {"a data event add in the subscription set", true, DataEventAdd(kAda, kCustomerEvents)},
      {"the UI event query in the subscription set", true, "<UISubscriptionQueryRq></UISubscriptionQueryRq>"},
      {"an unknown file operation", true, UIEventAdd(kAda, "Save")},
      {"an unknown menu", true, MenuAdd(kAda, "Reports")},
      {"a data event without events", false, DataEventAdd(kAda, "")},
      {"a merged transaction", false,
       DataEventAdd(kAda, "<TxnEventSubscription><TxnEventType>Bill</TxnEventType>"
                          "<TxnEventOperation>Merge</TxnEventOperation></TxnEventSubscription>")},
      {"an unknown kind to delete", true, Delete(kAda, "Everything")},
  };
  // All rows run on the same processor, so a refused request must also leave it able to take the
  // next one.
  for (const auto& c : cases) {
    // Unlike a subscriber that is no GUID, which gets a status in its own answer, these raise an
    // error and there is no response to read.
    EXPECT_THAT([&] { c.subscriptionSet ? Subscribe(c.messages) : Send(c.messages); },
                RaisesError(errors::MalformedRequest))
        << c.what;
  }
  EXPECT_EQ(Status(Send("<UISubscriptionQueryRq></UISubscriptionQueryRq>")), "1") << "nothing was kept";
}

// A client connected only for subscriptions names its requests with the
// product's own version, which only the subscription set takes.
TEST_F(SubscriptionsTest, TheSubscriptionSetAlsoTakesTheProductsOwnVersion) {
  const std::string productVersion =
      std::to_string(processor_->MajorVersion()) + "." + std::to_string(processor_->MinorVersion());
  // Stops the test if the product's version changes, because the refused versions below are picked
  // as near misses of 13.0.
  ASSERT_EQ(productVersion, "13.0");
  EXPECT_EQ(Status(processor_->ProcessSubscription(SubscriptionRequest(MenuAdd(kAda), productVersion))), "0");
  const std::string listed = processor_->ProcessSubscription(SubscriptionRequest(
      "<UIExtensionSubscriptionQueryRq><SubscriberID>" + std::string(kAda) + "</SubscriberID>"
      "</UIExtensionSubscriptionQueryRq>",
      productVersion));
  EXPECT_EQ(Count(listed, "//UIExtensionSubscriptionRet"), 1) << listed;

  // Each differs from 13.0 in one way: a lower major number, a higher minor number, or a prefix
  // before the right number.
  for (const char* other : {"12.0", "13.1", "CA13.0"}) {
    EXPECT_THAT([&] { processor_->ProcessSubscription(SubscriptionRequest(MenuAdd(kBea), other)); },
                RaisesError(errors::MalformedRequest))
        << other;
  }
  // The same version string that the subscription set has just accepted, so the refusal comes from
  // the set and not from the version alone.
  EXPECT_THAT([&] { Send("<UISubscriptionQueryRq></UISubscriptionQueryRq>", productVersion); },
              RaisesError(errors::MalformedRequest))
      << "not in the ordinary set";
}

// Without a session of its own, a processor answers subscriptions on the
// file the product has open.
TEST_F(SubscriptionsTest, WithoutASessionTheFileTheProductHasOpenKeepsTheSubscriptions) {
  // Points the product's open file at the fixture's own company file, so the fixture's processor
  // can check the result.
  ScopedEnvironment openFile(kCompanyFileVariable, CompanyPath().string());
  const auto subscriber = automation::New<RequestProcessor>();
  // A connection is opened but no session is begun, so the processor has to find the company file
  // through the environment.
  subscriber->OpenConnection("", "Ledger Bell");
  EXPECT_EQ(Status(subscriber->ProcessSubscription(SubscriptionRequest(UIEventAdd(kAda)))), "0");
  // Sent through the fixture's processor, this shows that the subscription landed in the same
  // file.
  EXPECT_EQ(Count(Send("<UISubscriptionQueryRq></UISubscriptionQueryRq>"), "//UIEventSubscriptionRet"), 1);

  // No file named, and no product ini file on the drives.
  ScopedEnvironment noFile(kCompanyFileVariable, "");
  // Both ways of finding a file have to fail: the variable is empty, and the drives folder holds
  // no ini file. The drives must be redirected too, or an ini file on the machine running the test
  // could supply a company file.
  ScopedEnvironment emptyDrives("PELLAMOR_DRIVE_ROOT", (folder_.Path() / "drives").string());
  // A new processor, so nothing found for the earlier one can carry over.
  const auto lost = automation::New<RequestProcessor>();
  lost->OpenConnection("", "Ledger Bell");
  EXPECT_THAT([&] { lost->ProcessSubscription(SubscriptionRequest(UIEventAdd(kBea))); },
              RaisesError(errors::NoCompanyFileOpen));
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
