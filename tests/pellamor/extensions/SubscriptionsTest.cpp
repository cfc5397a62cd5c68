// UI event subscriptions and the machinery every subscription collection
// shares, against scripted answers: the add body, the commit with its
// answers read by request, its refusals and its raises, one member's commit,
// the query that replaces the members, and the interfaces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/DataEventSubscriptions.h"
#include "pellamor/extensions/Subscriptions.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/extensions/SubscriptionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::ComError;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::AnswerElement;
using test_support::kSubscriber;
using test_support::OrdinaryRequest;
using test_support::ResponseOf;
using test_support::SubscriptionRequest;
using test_support::SubscriptionResponseOf;
using test_support::SubscriptionRet;
using ::pellamor::test_support::ErrorNumberOf;
using ::pellamor::test_support::RaisesError;

// Status 0 with a Ret is what lets a commit read the member back and turn it Clean. The requestID
// must equal the member's position in the collection, since answers are matched to members by it.
std::string UIEventAccepted(int requestID) {
  return AnswerElement("UIEventSubscriptionAddRs", requestID, 0, SubscriptionRet("UIEventSubscriptionRet"));
}

// A refusal carries no Ret, so its member has nothing to read back and stays New. The message goes
// into XML as it stands and must be escaped: the default's &amp; reaches the raised description as
// a plain "&".
std::string UIEventRefused(int requestID, int status, const std::string& message = "Refused &amp; sorry") {
  return AnswerElement("UIEventSubscriptionAddRs", requestID, status, "", message);
}

class UIEventSubscriptions : public test_support::SubscriptionTest {
protected:
  // Add only builds a New member locally; nothing reaches the processor until a commit. Tests that
  // need two distinguishable members pass a second ProgID.
  Ref<UISubscription> AddBell(const std::string& progId = "Ledger.Bell") {
    return subscriptions->Add("Ledger Bell", progId);
  }

  Ref<UISubscriptions> subscriptions = New<UISubscriptions>();
};

TEST_F(UIEventSubscriptions, ACommitOfOneMemberSendsItsAddRequestThroughProcessSubscription) {
  const auto bell = AddBell();
  bell->SetDeliveryAlways(true);
  bell->SetCompanyFileOpenEvent(true);
  bell->SetCompanyFileCloseEvent(true);
  processor->Answer(SubscriptionResponseOf(UIEventAccepted(1)));
  // The result is the number of failures gathered, so 0 means the one member was accepted; a
  // commit with one refusal gives 1.
  EXPECT_EQ(subscriptions->Commit(), 0);
  EXPECT_EQ(LastCall().method, "ProcessSubscription");
  // The whole text is compared, so element order counts. Close stands before Open although Open
  // was set first: the body has its own fixed order, whatever the order of the setters.
  EXPECT_EQ(LastCall().request,
            SubscriptionRequest("<UIEventSubscriptionAddRq requestID = \"1\"><UIEventSubscriptionAdd>"
                                "<SubscriberID>" + std::string(kSubscriber) + "</SubscriberID>"
                                "<COMCallbackInfo><AppName>Ledger Bell</AppName><ProgID>Ledger.Bell</ProgID>"
                                "</COMCallbackInfo><DeliveryPolicy>DeliverAlways</DeliveryPolicy>"
                                "<CompanyFileEventSubscription>"
                                "<CompanyFileEventOperation>Close</CompanyFileEventOperation>"
                                "<CompanyFileEventOperation>Open</CompanyFileEventOperation>"
                                "</CompanyFileEventSubscription>"
                                "</UIEventSubscriptionAdd></UIEventSubscriptionAddRq>"));
  EXPECT_EQ(bell->ObjectState(), foObjectStateClean);
}

TEST_F(UIEventSubscriptions, TheAddBodyWritesTheComponentThePolicyAndTheOperationsAsSet) {
  // A non-empty ProgID wins over a CLSID. Only when it is empty is the CLSID element written, even
  // if that is empty too. An operation that was not set leaves no element, but its enclosing
  // element is still written.
  const struct {
    const char* what;
    std::function<void(UISubscription&)> set;
    std::string body;
  } cases[] = {
      {"without ProgId the CLSID, also empty", [](UISubscription& s) { s.SetProgId(""); },
       "<SubscriberID>S</SubscriberID><COMCallbackInfo><AppName>A</AppName><CLSID></CLSID></COMCallbackInfo>"
       "<DeliveryPolicy>DeliverOnlyIfRunning</DeliveryPolicy>"
       "<CompanyFileEventSubscription></CompanyFileEventSubscription>"},
      {"with both only the ProgID",
       [](UISubscription& s) {
         s.SetCLSID("{C}");
         s.SetCompanyFileOpenEvent(true);
       },
       "<SubscriberID>S</SubscriberID><COMCallbackInfo><AppName>A</AppName><ProgID>P</ProgID></COMCallbackInfo>"
       "<DeliveryPolicy>DeliverOnlyIfRunning</DeliveryPolicy><CompanyFileEventSubscription>"
       "<CompanyFileEventOperation>Open</CompanyFileEventOperation></CompanyFileEventSubscription>"},
  };
  for (const auto& c : cases) {
    const auto subscription = New<UISubscription>();
    subscription->SetSubscriberId("S");
    subscription->SetAppName("A");
    subscription->SetProgId("P");
    // The case's own step runs after the common values, so that the first case can take the ProgID
    // "P" away again.
    c.set(*subscription);
    const auto builder = New<xmlBldr>();
    // XMLInsert writes the bare body, without the request element and the envelope that a commit
    // puts around it.
    subscription->XMLInsert(builder);
    EXPECT_EQ(builder->GetXML(), c.body) << c.what;
  }
}

TEST_F(UIEventSubscriptions, AddTakesTheSubscriberRegisteredAtThatMoment) {
  // The subscriber is taken over by Add and not looked up later. The first member therefore keeps
  // its empty ID even after the session gets one, and the order of these four statements matters.
  Session().eventSubscriberGUID.clear();
  const auto early = AddBell();
  Session().eventSubscriberGUID = kSubscriber;
  const auto later = subscriptions->Add("Ledger Bell");
  EXPECT_EQ(early->SubscriberId(), "");
  EXPECT_EQ(later->SubscriberId(), kSubscriber);
  EXPECT_EQ(later->ProgId(), "");
  EXPECT_EQ(later->ObjectState(), foObjectStateNew);
  EXPECT_EQ(subscriptions->Item(Variant(2)), later);
  EXPECT_TRUE(processor->Calls().empty());
}

// 3100 is only gathered; the other member is read back and becomes Clean.
TEST_F(UIEventSubscriptions, ACommitWithOneRefusedSubscriptionGathersOneEntryAndRaisesAtItsEnd) {
  const auto first = AddBell();
  const auto second = AddBell("Ledger.Chime");
  // One response answers both requests. The first member's refusal must not keep the second
  // member's answer from being read.
  processor->Answer(SubscriptionResponseOf(UIEventRefused(1, 3100) + UIEventAccepted(2)));
  EXPECT_EQ(subscriptions->Commit(), 1);
  EXPECT_EQ(first->ObjectState(), foObjectStateNew);
  EXPECT_EQ(second->ObjectState(), foObjectStateClean);
  ASSERT_EQ(subscriptions->Errors()->Count(), 1);
  const auto entry = subscriptions->Errors()->Item(Variant(1));
  // The entry holds the library's own CommitFailed, not the product's status 3100.
  EXPECT_EQ(entry->Number(), errors::CommitFailed.number);
  EXPECT_EQ(entry->Field(), "");

  // With errorMode on, the same refusal is still gathered but the commit ends by raising
  // CommitErrors. Only the first member is still New, so the answer needs just request 1.
  Session().errorMode = true;
  processor->Answer(SubscriptionResponseOf(UIEventRefused(1, 3100)));
  try {
    subscriptions->Commit();
    ADD_FAILURE() << "nothing raised";
  } catch (const ComError& raised) {
    EXPECT_EQ(raised.Number(), errors::CommitErrors.number);
    EXPECT_EQ(raised.Source(), "UISubscription");
  }
  // The history of calls is read here because the commit raised after sending; its last request
  // shows which members went out.
  EXPECT_THAT(processor->Calls().back().request, ::testing::HasSubstr("requestID = \"1\""));
  EXPECT_THAT(processor->Calls().back().request, ::testing::Not(::testing::HasSubstr("requestID = \"2\"")))
      << "a Clean member is not sent again";
}

// Raising at the first refusal would leave the second member New although
// the product holds it, and a retry would register it twice.
TEST_F(UIEventSubscriptions, ARefusalOtherThanATakenNameIsRaisedOnlyOnceEveryAnswerIsRead) {
  const auto first = AddBell();
  const auto second = AddBell("Ledger.Chime");
  // This status is raised itself, although the test does not turn errorMode on. The accepted
  // answer stands behind the refused one, so the second member turns Clean only if reading goes on
  // past the refusal.
  processor->Answer(SubscriptionResponseOf(UIEventRefused(1, 3180) + UIEventAccepted(2)));
  try {
    subscriptions->Commit();
    ADD_FAILURE() << "nothing raised";
  } catch (const ComError& raised) {
    EXPECT_EQ(raised.Number(), 3180);
    EXPECT_EQ(raised.Source(), "Pellamor");
    // The description is a fixed prefix followed by the product's message with its XML escapes
    // resolved.
    EXPECT_EQ(raised.Description(), "Fenwold: Refused & sorry");
  }
  EXPECT_EQ(first->ObjectState(), foObjectStateNew);
  EXPECT_EQ(second->ObjectState(), foObjectStateClean);
  // The refusal is gathered as an entry as well as raised.
  EXPECT_EQ(subscriptions->Errors()->Count(), 1);
}

// The builder still holds the refused query's status; a commit that sends
// nothing has none of its own.
TEST_F(UIEventSubscriptions, ACommitThatSendsNothingRaisesNoEarlierStatus) {
  // The refused query does not raise here: GetAll returns 0 and leaves the collection empty, so
  // the commit below has nothing to send.
  processor->Answer(ResponseOf(AnswerElement("UISubscriptionQueryRs", 1, 3120)));
  EXPECT_EQ(subscriptions->GetAll(), 0);
  // errorMode is turned on so that a leftover status would show itself as a raise.
  Session().errorMode = true;
  EXPECT_EQ(subscriptions->Commit2(), 0);
  // The one call is the query; the empty commit made none.
  EXPECT_EQ(processor->Calls().size(), 1u);

  // A sent request whose answer cannot be read raises its status.
  AddBell();
  // The root element is never closed, so the text is not well-formed XML and cannot be loaded.
  processor->Answer("<FWXML>");
  EXPECT_THAT([&] { subscriptions->Commit(); }, RaisesError(errors::ResponseUnreadable.number));
}

TEST_F(UIEventSubscriptions, OneMemberIsCommittedByItsPositionAndOnlyWhenItIsAMember) {
  AddBell();
  const auto second = AddBell("Ledger.Chime");
  // The member's position, 2, is its request ID even when it is the only one sent. An answer
  // numbered 1 would not belong to it.
  processor->Answer(SubscriptionResponseOf(UIEventAccepted(2)));
  EXPECT_EQ(subscriptions->Commit(Ref<automation::Object>(second)), 0);
  EXPECT_THAT(LastCall().request, ::testing::HasSubstr("<UIEventSubscriptionAddRq requestID = \"2\">"));
  EXPECT_THAT(LastCall().request, ::testing::Not(::testing::HasSubstr("requestID = \"1\"")));
  EXPECT_EQ(second->ObjectState(), foObjectStateClean);

  const auto stranger = New<UISubscription>();
  // An object of the right class that is not in the collection is gathered as an error and not
  // sent, so the count of calls below stays at 1.
  EXPECT_EQ(subscriptions->Commit(Ref<automation::Object>(stranger)), 1);
  const auto entry = subscriptions->Errors()->Item(Variant(1));
  EXPECT_EQ(entry->Number(), errors::NotAMember.number);
  EXPECT_EQ(entry->Field(), "UISubscription");
  EXPECT_EQ(processor->Calls().size(), 1u);

  // Objects of another class raise instead of being gathered. One that is no subscription at all
  // gives MemberNotFound, and a subscription of another kind gives TypeMismatch.
  EXPECT_THAT([&] { subscriptions->Commit(Ref<automation::Object>(New<pmErrors>())); },
              RaisesError(automation::errors::MemberNotFound));
  EXPECT_THAT([&] { subscriptions->Commit(Ref<automation::Object>(New<DataEventSubcription>())); },
              RaisesError(automation::errors::TypeMismatch));
}

TEST_F(UIEventSubscriptions, GetAllReplacesEveryMemberByTheProductsSubscriptionsClean) {
  AddBell();
  processor->Answer(ResponseOf(AnswerElement(
      "UISubscriptionQueryRs", 1, 0,
      SubscriptionRet("UIEventSubscriptionRet", "{1}") + SubscriptionRet("UIEventSubscriptionRet", "{2}"))));
  // The bell added above must be gone: had it stayed in front, the count would be 3 and position 2
  // would hold "{1}".
  EXPECT_EQ(subscriptions->GetAll(), 2);
  // The query is an ordinary request that carries the session's ticket, while a commit goes
  // through ProcessSubscription.
  EXPECT_EQ(LastCall().method, "ProcessRequest");
  EXPECT_EQ(LastCall().ticket, "ticket-1");
  EXPECT_EQ(LastCall().request, OrdinaryRequest("<UISubscriptionQueryRq></UISubscriptionQueryRq>"));
  const auto read = subscriptions->Item(Variant(2)).As<UISubscription>();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->SubscriberId(), "{2}");
  EXPECT_EQ(read->AppName(), "") << "only the subscriber is read";
  EXPECT_EQ(read->ObjectState(), foObjectStateClean);

  // A response without the query's answer element raises, unlike a refused query, which has the
  // element and gives 0.
  processor->Answer(ResponseOf(""));
  EXPECT_THAT([&] { subscriptions->GetAll(); }, RaisesError(automation::errors::ObjectVariableNotSet));
}

TEST_F(UIEventSubscriptions, MembersAreReachedByPositionOnly) {
  AddBell();
  AddBell("Ledger.Chime");
  EXPECT_TRUE(subscriptions->ItemExists(Variant(2)));
  EXPECT_FALSE(subscriptions->ItemExists(Variant(3)));
  // Text is no key here, not even the member's application name, and asking for it gives false
  // rather than a raise.
  EXPECT_FALSE(subscriptions->ItemExists(Variant("Ledger Bell")));
  // Positions start at 1, so 0 is out of range.
  EXPECT_EQ(ErrorNumberOf([&] { subscriptions->Item(Variant(0)); }), automation::errors::SubscriptOutOfRange);
  // Removing a member closes the gap, and the second one moves to position 1. Request IDs follow
  // positions, so they move with it.
  subscriptions->Remove(Variant(1));
  EXPECT_EQ(subscriptions->Item(Variant(1))->ProgId(), "Ledger.Chime");
  subscriptions->Clear();
  EXPECT_EQ(subscriptions->Count(), 0);
  EXPECT_EQ(subscriptions->Delete(), 0);
  EXPECT_TRUE(processor->Calls().empty());
}

TEST_F(UIEventSubscriptions, ASubscriptionIsNeverModified) {
  const auto bell = AddBell();
  try {
    bell->XMLModify(New<xmlBldr>());
    ADD_FAILURE() << "nothing raised";
  } catch (const ComError& raised) {
    EXPECT_EQ(raised.Number(), errors::XMLModifyNotSupported.number);
    // The source names the subscription "UIEventSubscription", while errors gathered or raised by
    // the collection say "UISubscription".
    EXPECT_EQ(raised.Source(), "Pellamor: UIEventSubscription");
    EXPECT_EQ(raised.Description(), "XMLModify not supported");
  }
  EXPECT_EQ(bell->ObjectType(), foObjectTypeUISubscription);
}

TEST(UISubscriptionInterfaces, TheMembersStandInSlotOrder) {
  using ::pellamor::test_support::ExpectSlots;
  const auto G = MemberKind::Get;
  const auto L = MemberKind::Let;
  // The reader stands before the writer for both properties. Callers bound to slots depend on this
  // order, so a new member must not be put between these.
  ExpectSlots(*New<UISubscription>()->Members(),
              test_support::DeliveredSlots({{"CompanyFileOpenEvent", G},
                                            {"CompanyFileOpenEvent", L},
                                            {"CompanyFileCloseEvent", G},
                                            {"CompanyFileCloseEvent", L}}));
  ExpectSlots(*New<UISubscriptions>()->Members(),
              test_support::CollectionSlots());
  EXPECT_EQ(New<UISubscriptions>()->Members()->FindDispid(automation::DispidValue), nullptr)
      << "Item is no default member";
}

}  // namespace
}  // namespace pellamor
