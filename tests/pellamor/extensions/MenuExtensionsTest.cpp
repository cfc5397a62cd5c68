// Menu extension subscriptions against scripted answers: the add body with
// one entry or a submenu and its conditions, the failures while it is
// written, the query by subscriber, the deletion of the subscriber's menu
// extensions, the commit that only gathers refusals, and the lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/MenuExtensions.h"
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
using test_support::SubscriptionRequest;
using test_support::SubscriptionResponseOf;
using test_support::SubscriptionRet;
using ::pellamor::test_support::ErrorNumberOf;
using ::pellamor::test_support::RaisesError;

// The opening of an add body. The application name and ProgID repeat what AddMenu passes to Add,
// so the two have to be changed together. No CLSID is given there, and none is written here.
std::string Head() {
  return "<SubscriberID>" + std::string(kSubscriber) +
         "</SubscriberID><COMCallbackInfo><AppName>Ledger Bell</AppName><ProgID>Ledger.Bell</ProgID>"
         "</COMCallbackInfo>";
}

// An accepting answer: status 0 and the subscription element as content. The requestID has to be
// that of the request it answers; a commit numbers its requests from 1.
std::string MenuExtensionAccepted(int requestID) {
  return AnswerElement("UIExtensionSubscriptionAddRs", requestID, 0, SubscriptionRet("UIExtensionSubscriptionRet"));
}

// The base fixture registers the subscriber and installs the scripted processor; this one adds the
// collection under test and two shortcuts, one to fill it and one to see a body without sending
// it.
class MenuExtensions : public test_support::SubscriptionTest {
protected:
  // A subscription to the Customers menu with the entries named.
  Ref<UIExtensionSubscription> AddMenu(std::initializer_list<const char*> entries) {
    // Add puts the subscription into the collection at once, so a later Commit sends it without a
    // further step. The returned reference is for changing or checking that same member.
    const auto subscription = extensions->Add("Ledger Bell", fwMnuCustomers, std::string("Ledger.Bell"));
    for (const char* entry : entries) {
      const auto item = subscription->MenuItems()->Add();
      item->SetText(entry);
      // The tag is derived from the text, so the entry Ring is expected with the event tag
      // tag-Ring.
      item->SetEventTag(std::string("tag-") + entry);
    }
    return subscription;
  }

  // Writes one subscription into a fresh builder and sends nothing, so a test can compare the body
  // without scripting an answer.
  std::string Body(const Ref<UIExtensionSubscription>& subscription) const {
    const auto builder = New<xmlBldr>();
    subscription->XMLInsert(builder);
    return builder->GetXML();
  }

  // Made before SetUp registers the subscriber. That order works because the subscriber is looked
  // up in the session when it is needed, not stored when the objects are made.
  Ref<UIExtensionSubscriptions> extensions = New<UIExtensionSubscriptions>();
};

TEST_F(MenuExtensions, ACommitSendsTheAddRequestInTheSubscriptionSet) {
  const auto subscription = AddMenu({"Ring"});
  // Scripted with requestID 1, the number of the first request in the commit.
  processor->Answer(SubscriptionResponseOf(MenuExtensionAccepted(1)));
  EXPECT_EQ(extensions->Commit(), 0);
  EXPECT_EQ(LastCall().method, "ProcessSubscription");
  // The entry's DisplayCondition is written even though it is empty, while the subscription's own
  // conditions do not appear, because a single entry gets no submenu to hold them.
  EXPECT_EQ(LastCall().request,
            SubscriptionRequest("<UIExtensionSubscriptionAddRq requestID = \"1\"><UIExtensionSubscriptionAdd>" +
                                Head() +
                                "<MenuExtensionSubscription><AddToMenu>Customers</AddToMenu>"
                                "<MenuItem><MenuText>Ring</MenuText><EventTag>tag-Ring</EventTag>"
                                "<DisplayCondition></DisplayCondition></MenuItem></MenuExtensionSubscription>"
                                "</UIExtensionSubscriptionAdd></UIExtensionSubscriptionAddRq>"));
  // Acceptance moves the subscription from new to clean, and its key is the position 1 as text.
  EXPECT_EQ(subscription->ObjectState(), foObjectStateClean);
  EXPECT_EQ(subscription->CollectionKey(), "1");
}

TEST_F(MenuExtensions, OneEntryStandsInTheMenuAndTwoMakeASubmenuWithItsConditions) {
  // The same conditions are set in both cases, so the difference in the expected text comes from
  // the number of entries alone.
  const struct {
    const char* what;
    std::initializer_list<const char*> entries;
    std::string menu;
  } cases[] = {
      {"one entry, the subscription's conditions left out", {"Ring"},
       "<MenuItem><MenuText>Ring</MenuText><EventTag>tag-Ring</EventTag><DisplayCondition>"
       "<VisibleIf>HasVendors</VisibleIf></DisplayCondition></MenuItem>"},
      {"two entries in a submenu", {"Ring", "Chime"},
       "<Submenu><DisplayCondition><VisibleIf>HasCustomers</VisibleIf><VisibleIf>MultiUserMode</VisibleIf>"
       "<EnabledIfNot>SalesTaxEnabled</EnabledIfNot></DisplayCondition>"
       "<MenuItem><MenuText>Ring</MenuText><EventTag>tag-Ring</EventTag><DisplayCondition>"
       "<VisibleIf>HasVendors</VisibleIf></DisplayCondition></MenuItem>"
       "<MenuItem><MenuText>Chime</MenuText><EventTag>tag-Chime</EventTag><DisplayCondition></DisplayCondition>"
       "</MenuItem></Submenu>"},
  };
  for (const auto& c : cases) {
    // The collection keeps the subscription of the previous pass as well. That does no harm here,
    // because Body writes just the one it is given.
    const auto subscription = AddMenu(c.entries);
    // The subscription's own conditions, added out of the written order.
    const auto own = subscription->DisplayConditions();
    // EnabledIfNot is added first but written last: the order of the lists is fixed by the writer.
    // Within one list the order of adding is kept, so HasCustomers stands before MultiUserMode.
    own->EnabledIfNots()->Add(fwMnuSalesTaxEnabled);
    own->VisibleIfs()->Add(fwMnuHasCustomers);
    own->VisibleIfs()->Add(fwMnuMultiUserMode);
    // Set on the first entry alone, so in the submenu Ring has a condition while Chime is written
    // with an empty DisplayCondition.
    subscription->MenuItems()->Item(Variant(1))->DisplayConditions()->VisibleIfs()->Add(fwMnuHasVendors);
    EXPECT_EQ(Body(subscription), Head() + "<MenuExtensionSubscription><AddToMenu>Customers</AddToMenu>" + c.menu +
                                      "</MenuExtensionSubscription>")
        << c.what;
  }
}

TEST_F(MenuExtensions, EveryConditionListIsWrittenInItsPlace) {
  // Conditions can be written on their own, without an entry or a subscription around them.
  const auto conditions = New<mnuDisplayCondition>();
  conditions->EnabledIfNots()->Add(fwMnuIsAccountantCopy);
  conditions->EnabledIfs()->Add(fwMnuPayrollEnabled);
  conditions->VisibleIfNots()->Add(fwMnuAccountantCopyExists);
  // The same condition a second time is not merged with the first; it is written twice, as it was
  // added.
  conditions->VisibleIfNots()->Add(fwMnuAccountantCopyExists);
  const auto builder = New<xmlBldr>();
  conditions->ToXML(builder);
  // The lists are filled from last to first and still come out in the fixed order. VisibleIfs was
  // left empty and leaves no element behind.
  EXPECT_EQ(builder->GetXML(),
            "<DisplayCondition><VisibleIfNot>AccountantCopyExists</VisibleIfNot>"
            "<VisibleIfNot>AccountantCopyExists</VisibleIfNot><EnabledIf>PayrollEnabled</EnabledIf>"
            "<EnabledIfNot>IsAccountantCopy</EnabledIfNot></DisplayCondition>");
}

// The request fails while it is written, before anything is sent.
TEST_F(MenuExtensions, ASubscriptionWithoutEntriesOrWithAnUnknownValueFailsTheCommit) {
  // Each row breaks a valid subscription in one way and names the error expected. An empty list of
  // entries fails with the subscript error, the number Item gives for a position that is not
  // there, and not with an error of its own.
  const struct {
    const char* what;
    std::function<void(UIExtensionSubscription&)> spoil;
    int32_t error;
  } cases[] = {
      {"no entry", [](UIExtensionSubscription& s) { s.MenuItems()->Clear(); }, automation::errors::SubscriptOutOfRange},
      {"unknown menu", [](UIExtensionSubscription& s) { s.SetAddToMenu(static_cast<fwMnuNames>(7)); },
       errors::InvalidEnumValue.number},
      {"unknown condition",
       [](UIExtensionSubscription& s) {
         s.MenuItems()->Item(Variant(1))->DisplayConditions()->EnabledIfs()->Add(static_cast<fwMnuConditions>(15));
       },
       errors::InvalidEnumValue.number},
  };
  for (const auto& c : cases) {
    // Without this, the broken subscription of the previous pass would still be in the collection
    // and could fail the commit first, with the wrong error.
    extensions->Clear();
    // The breaking step runs outside ErrorNumberOf, so it must not raise: the unknown numbers are
    // accepted when they are set, and it is the commit that refuses them.
    c.spoil(*AddMenu({"Ring"}));
    EXPECT_EQ(ErrorNumberOf([&] { extensions->Commit(); }), c.error) << c.what;
  }
  // Checked once after the loop, so it covers the three commits together.
  EXPECT_TRUE(processor->Calls().empty());
}

TEST_F(MenuExtensions, ARefusedSubscriptionIsGatheredAndNeverRaisedByItself) {
  // The refused one is first on purpose: the second can be accepted only if the commit goes on
  // after a refusal. Answers 1 and 2 belong to the subscriptions in the order they were added.
  const auto refused = AddMenu({"Ring"});
  const auto accepted = AddMenu({"Chime"});
  processor->Answer(SubscriptionResponseOf(AnswerElement("UIExtensionSubscriptionAddRs", 1, 3180, "", "Busy") +
                                           MenuExtensionAccepted(2)));
  // One of the two was refused and the commit returns 1; the commit with no refusal above returns
  // 0.
  EXPECT_EQ(extensions->Commit(), 1);
  // The refused subscription keeps the state it had before it was sent, while its neighbour
  // becomes clean.
  EXPECT_EQ(refused->ObjectState(), foObjectStateNew);
  EXPECT_EQ(accepted->ObjectState(), foObjectStateClean);
  // The gathered error has the library's CommitFailed as its number, not the product's 3180.
  EXPECT_EQ(extensions->Errors()->Item(Variant(1))->Number(), errors::CommitFailed.number);
}

TEST_F(MenuExtensions, GetAllAsksForTheRegisteredSubscribersExtensions) {
  processor->Answer(SubscriptionResponseOf(AnswerElement("UIExtensionSubscriptionQueryRs", 0, 0,
                                                         SubscriptionRet("UIExtensionSubscriptionRet"))));
  // The return value is the number of subscriptions read, and they become members of the
  // collection.
  EXPECT_EQ(extensions->GetAll(), 1);
  EXPECT_EQ(LastCall().method, "ProcessSubscription");
  EXPECT_EQ(LastCall().request, SubscriptionRequest("<UIExtensionSubscriptionQueryRq><SubscriberID>" +
                                                    std::string(kSubscriber) +
                                                    "</SubscriberID></UIExtensionSubscriptionQueryRq>"));
  // Item gives a general reference, so it is converted to the subscription type before its own
  // properties can be read.
  const auto read = extensions->Item(Variant(1)).As<UIExtensionSubscription>();
  EXPECT_EQ(read->ObjectState(), foObjectStateClean);
  // The answer has Ledger Bell inside COMCallbackInfo, but the record that was read gives an empty
  // name. Code that needs the name cannot count on it after a query.
  EXPECT_EQ(read->AppName(), "");
  // The record keeps no subscriber: it follows the registration.
  Session().eventSubscriberGUID = "{0}";
  EXPECT_EQ(read->SubscriberId(), "{0}");

  // With no subscriber registered there is nobody to ask for, so the call raises. The source is
  // the name of the member class, not of the collection.
  Session().eventSubscriberGUID.clear();
  try {
    extensions->GetAll();
    ADD_FAILURE() << "nothing raised";
  } catch (const ComError& raised) {
    EXPECT_EQ(raised.Number(), errors::EventGUIDNotRegistered.number);
    EXPECT_EQ(raised.Source(), "UIExtensionSubscription");
  }
  // Still the one call of the first GetAll: the missing registration is found before a request is
  // sent.
  EXPECT_EQ(processor->Calls().size(), 1u);
}

// The request names no subscription: every menu extension of the subscriber
// goes, and so do the members.
TEST_F(MenuExtensions, DeleteRemovesEveryExtensionOfTheSubscriberAndEmptiesTheCollection) {
  // These two are never committed. Delete goes by the subscriber, so it is sent, and empties the
  // collection, whatever the members' state.
  AddMenu({"Ring"});
  AddMenu({"Chime"});
  processor->Answer(SubscriptionResponseOf(AnswerElement("SubscriptionDelRs", 0, 0)));
  // The argument 2 does not show in the request below, which carries the subscriber and the type
  // UIExtension and nothing about a single member.
  EXPECT_EQ(extensions->Delete(2), 0);
  EXPECT_EQ(LastCall().request, SubscriptionRequest("<SubscriptionDelRq><SubscriberID>" + std::string(kSubscriber) +
                                                    "</SubscriberID><SubscriptionType>UIExtension</SubscriptionType>"
                                                    "</SubscriptionDelRq>"));
  EXPECT_EQ(extensions->Count(), 0);
}

TEST_F(MenuExtensions, ARefusedDeleteRaisesTheProductsMessageAndKeepsTheMembers) {
  AddMenu({"Ring"});
  // Unlike a commit, which gathers refusals, a refused delete raises. The number is the library's
  // DeleteRefused, and the product's own text is kept as the description.
  processor->Answer(SubscriptionResponseOf(AnswerElement("SubscriptionDelRs", 0, 3120, "", "Nothing to delete")));
  try {
    extensions->Delete(1);
    ADD_FAILURE() << "nothing raised";
  } catch (const ComError& raised) {
    EXPECT_EQ(raised.Number(), errors::DeleteRefused.number);
    EXPECT_EQ(raised.Source(), "UIExtensionSubscription");
    EXPECT_EQ(raised.Description(), "Nothing to delete");
  }
  // The member is still there, so the collection is emptied after the product has accepted the
  // deletion, not before.
  EXPECT_EQ(extensions->Count(), 1);
}

TEST(MenuLists, PositionsFromOneAndTheStateStaysNew) {
  const auto conditions = New<mnuConditions>();
  conditions->Add(fwMnuHasCustomers);
  conditions->Add(fwMnuHasVendors);
  // Item is declared with the list object type, so the condition has to be cast to it for the
  // comparison; the number is the same.
  EXPECT_EQ(conditions->Item(Variant(2)), static_cast<foEnumListObjectType>(fwMnuHasVendors));
  // Removing the first closes the gap: HasVendors moves from position 2 to 1, and position 2 is
  // then out of range.
  conditions->Remove(Variant(1));
  EXPECT_EQ(conditions->Item(Variant(1)), static_cast<foEnumListObjectType>(fwMnuHasVendors));
  EXPECT_THAT([&] { conditions->Item(Variant(2)); },
              RaisesError(automation::errors::SubscriptOutOfRange, "mnuConditions", "Subscript out of range"));
  // Two additions and a removal have not moved the state from new.
  EXPECT_EQ(conditions->ObjectState(), foObjectStateNew);

  const auto items = New<mnuItems>();
  const auto first = items->Add();
  items->Add();
  items->Remove(Variant(2));
  EXPECT_EQ(items->Item(Variant(1)), first);
  EXPECT_EQ(items->Count(), 1);
  // Positions start at 1, so 0 is refused although the list still holds an entry.
  EXPECT_THAT([&] { items->Remove(Variant(0)); },
              RaisesError(automation::errors::SubscriptOutOfRange, "mnuItems", "Subscript out of range"));
  EXPECT_EQ(items->ObjectState(), foObjectStateNew);
  // Each part is made once, on first access.
  EXPECT_EQ(first->DisplayConditions(), first->DisplayConditions());
}

// The order of the members is part of the interface, so a member that is moved, added or dropped
// shows up here. A property takes one slot for each accessor it has.
TEST(MenuExtensionInterfaces, TheMembersStandInSlotOrder) {
  using ::pellamor::test_support::ExpectSlots;
  const auto G = MemberKind::Get;
  const auto L = MemberKind::Let;
  const auto S = MemberKind::Set;
  const auto M = MemberKind::Method;
  // Plain values are assigned through Let and objects through Set. SubscriberId and ObjectState
  // have a Get alone: the first follows the registration, the second is moved by the commit.
  ExpectSlots(*New<UIExtensionSubscription>()->Members(),
              {{"AppName", G}, {"AppName", L}, {"CLSID", G}, {"CLSID", L}, {"ProgId", G}, {"ProgId", L},
               {"AddToMenu", G}, {"AddToMenu", L}, {"DisplayConditions", G}, {"DisplayConditions", S},
               {"MenuItems", G}, {"MenuItems", S}, {"CollectionKey", G}, {"CollectionKey", L},
               {"SubscriberId", G}, {"ObjectState", G}, {"Validate", M}});
  ExpectSlots(*New<mnuItem>()->Members(), {{"Text", G},
                                           {"Text", L},
                                           {"EventTag", G},
                                           {"EventTag", L},
                                           {"DisplayConditions", G},
                                           {"DisplayConditions", S},
                                           {"ToXML", M}});
  ExpectSlots(*New<mnuItems>()->Members(), {{"ObjectState", G},
                                            {"Clear", M},
                                            {"Add", M},
                                            {"Item", M},
                                            {"Count", G},
                                            {"Remove", M},
                                            {"ToXML", M}});
  ExpectSlots(*New<mnuDisplayCondition>()->Members(),
              {{"VisibleIfs", G}, {"VisibleIfs", S}, {"VisibleIfNots", G}, {"VisibleIfNots", S}, {"EnabledIfs", G},
               {"EnabledIfs", S}, {"EnabledIfNots", G}, {"EnabledIfNots", S}, {"ToXML", M}});
  // The collection has no slots of its own kind; it is held to the list shared by the subscription
  // collections.
  ExpectSlots(*New<UIExtensionSubscriptions>()->Members(),
              test_support::CollectionSlots());
}

}  // namespace
}  // namespace pellamor
