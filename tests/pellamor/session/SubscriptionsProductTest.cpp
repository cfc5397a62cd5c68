// Subscriptions against the simulated product: each kind committed, read
// back and (for menu extensions) deleted through the connection's
// collections, a commit with one subscription the product refuses, and a
// client connected only for subscriptions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/DataEventSubscriptions.h"
#include "pellamor/extensions/MenuExtensions.h"
#include "pellamor/extensions/Subscriptions.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;

// Both fixtures register this id before connecting, and the tests expect it back as SubscriberId
// on the subscriptions they read from the product.
constexpr const char* kSubscriber = "{3F2504E0-4F89-41D3-9A0C-0305E82C3301}";

class SubscriptionsAgainstProduct : public test_support::ConnectionTest {
protected:
  // Starts with errorMode off. The tests that expect a refusal leave it off and read the number of
  // refused subscriptions from Commit; those that expect a clean commit switch it on first.
  void SetUp() override {
    connection->RegisterEventGUID(kSubscriber);
    connection->Connect("", "Subscription tests", fwOpenModeDontCare);
    Session().errorMode = false;
  }

  // Tests call this anew for each step, adding in one call and committing in the next, so they
  // depend on the connection handing back the same collection every time.
  Ref<UISubscriptions> UIEvents() const { return connection->UISubscriptions().As<UISubscriptions>(); }
  Ref<UIExtensionSubscriptions> Menus() const {
    return connection->UIExtensionSubscriptions().As<UIExtensionSubscriptions>();
  }
  // The requests that went to ProcessSubscription.
  static std::vector<std::string> Subscriptions() {
    std::vector<std::string> sent;
    for (const auto& call : SessionProcessor()->Calls())
      if (call.method == "ProcessSubscription") sent.push_back(call.arguments.back());
    return sent;
  }
};

TEST_F(SubscriptionsAgainstProduct, UIEventSubscriptionsAreCommittedAndReadBack) {
  const auto bell = UIEvents()->Add("Ledger Bell", std::string("Ledger.Bell"));
  bell->SetCompanyFileOpenEvent(true);
  Session().errorMode = true;
  EXPECT_EQ(UIEvents()->Commit(), 0);
  EXPECT_EQ(bell->ObjectState(), foObjectStateClean);
  EXPECT_EQ(Subscriptions().size(), 1u);

  // A separate collection starts without members, so what it lists must have come from the product
  // and not from the objects just committed.
  const auto listed = New<UISubscriptions>();
  EXPECT_EQ(listed->GetAll(), 1);
  EXPECT_EQ(listed->Item(Variant(1)).As<UISubscription>()->SubscriberId(), kSubscriber);
}

// The same subscription a second time is a taken name: gathered, and the
// subscription beside it is kept all the same.
TEST_F(SubscriptionsAgainstProduct, ACommitWithOneRefusedSubscription) {
  UIEvents()->Add("Ledger Bell", std::string("Ledger.Bell"))->SetCompanyFileCloseEvent(true);
  ASSERT_EQ(UIEvents()->Commit(), 0);

  const auto again = New<UISubscriptions>();
  const auto twice = again->Add("Ledger Bell", std::string("Ledger.Bell"));
  twice->SetCompanyFileCloseEvent(true);
  const auto other = again->Add("Ledger Chime", std::string("Ledger.Chime"));
  // Commit returns how many subscriptions were refused, here one of two. The refused one stays New
  // and its failure is gathered in the collection's Errors, while its neighbour becomes Clean.
  EXPECT_EQ(again->Commit(), 1);
  EXPECT_EQ(twice->ObjectState(), foObjectStateNew);
  EXPECT_EQ(other->ObjectState(), foObjectStateClean);
  EXPECT_EQ(again->Errors()->Item(Variant(1))->Number(), errors::CommitFailed.number);
  // The two are the Ledger Bell of the first commit and the Ledger Chime that got through beside
  // the refused duplicate.
  EXPECT_EQ(again->GetAll(), 2);
}

TEST_F(SubscriptionsAgainstProduct, MenuExtensionsAreCommittedReadBackAndDeleted) {
  const auto menu = Menus()->Add("Ledger Bell", fwMnuCustomers, std::string("Ledger.Bell"));
  for (const char* text : {"Ring", "Chime"}) {
    const auto item = menu->MenuItems()->Add();
    item->SetText(text);
    item->SetEventTag(text);
    item->DisplayConditions()->VisibleIfs()->Add(fwMnuHasCustomers);
  }
  menu->DisplayConditions()->EnabledIfNots()->Add(fwMnuIsAccountantCopy);
  const auto single = Menus()->Add("Ledger Bell", fwMnuBanking);
  single->MenuItems()->Add()->SetText("Reconcile");
  Session().errorMode = true;
  EXPECT_EQ(Menus()->Commit(), 0);
  EXPECT_EQ(single->ObjectState(), foObjectStateClean);

  EXPECT_EQ(Menus()->GetAll(), 2);
  // One call removes both menu subscriptions: the collection is empty at once, and the GetAll
  // after it confirms that the product holds none either. A further Delete then has nothing to act
  // on and raises DeleteRefused.
  EXPECT_EQ(Menus()->Delete(1), 0);
  EXPECT_EQ(Menus()->Count(), 0);
  EXPECT_EQ(Menus()->GetAll(), 0);
  EXPECT_THAT([&] { Menus()->Delete(1); },
              ::pellamor::test_support::RaisesError(errors::DeleteRefused.number))
      << "nothing is left to delete";
}

TEST_F(SubscriptionsAgainstProduct, DataEventSubscriptionsAreCommittedAndReadBack) {
  const auto events = New<DataEventSubcriptions>();
  const auto watch = events->Add("Ledger Bell", std::string("Ledger.Bell"));
  watch->SetSubscriberId(kSubscriber);
  watch->SetTrackLostEvents(true);
  watch->EventDescriptors()->Add(foObjectTypeCustomer, true, true, true, true);
  watch->EventDescriptors()->Add(foObjectTypeInventoryAdjustment, true, false, false, false);
  // Never given a subscriber id, so the product refuses it. The GUID registered on the connection
  // does not fill the gap, which is why the other subscription sets its id by hand.
  const auto anonymous = events->Add("Nobody");
  anonymous->EventDescriptors()->Add(foObjectTypeVendor, true, false, false, false);
  EXPECT_EQ(events->Commit(), 1) << "a subscription without a subscriber is refused";
  EXPECT_EQ(watch->ObjectState(), foObjectStateClean);
  EXPECT_EQ(anonymous->ObjectState(), foObjectStateNew);
  EXPECT_TRUE(Subscriptions().empty()) << "data events go in the ordinary set";

  const auto listed = New<DataEventSubcriptions>();
  EXPECT_EQ(listed->GetAll(), 1);
  EXPECT_EQ(listed->Item(Variant(1)).As<DataEventSubcription>()->SubscriberId(), kSubscriber);
}

// A client connected only for subscriptions has no session: it names its
// requests with the product's own version and sends them all through
// ProcessSubscription.
class SubscriptionsConnectedForSubscriptions : public SubscriptionsAgainstProduct {
protected:
  // Replaces the base SetUp without calling it, so the ordinary Connect never runs and no company
  // file is opened through it.
  void SetUp() override {
    connection->RegisterEventGUID(kSubscriber);
    connection->ConnectForSubscriptions("", "Subscription tests");
    Session().errorMode = true;
  }
};

TEST_F(SubscriptionsConnectedForSubscriptions, SubscribeFindTheSubscriptionHeldAndUnsubscribe) {
  // Asserted before anything is sent, because the envelope check at the end expects this same
  // version in every request.
  ASSERT_EQ(connection->fwXMLVersion(), "13.0");
  const auto bell = UIEvents()->Add("Ledger Bell", std::string("Ledger.Bell"));
  bell->SetCompanyFileOpenEvent(true);
  EXPECT_EQ(UIEvents()->Commit(), 0);
  EXPECT_EQ(bell->ObjectState(), foObjectStateClean);

  const auto menu = Menus()->Add("Ledger Bell", fwMnuCustomers, std::string("Ledger.Bell"));
  menu->MenuItems()->Add()->SetText("Ring");
  EXPECT_EQ(Menus()->Commit(), 0);
  EXPECT_EQ(menu->ObjectState(), foObjectStateClean);

  const auto held = New<UIExtensionSubscriptions>();
  EXPECT_EQ(held->GetAll(), 1);
  EXPECT_EQ(held->Item(Variant(1)).As<UIExtensionSubscription>()->SubscriberId(), kSubscriber);
  EXPECT_EQ(held->Delete(1), 0);
  EXPECT_EQ(held->GetAll(), 0);

  const std::vector<std::string> sent = Subscriptions();
  // The five are the two commits, the first GetAll, the Delete and the last GetAll, one request
  // each.
  ASSERT_EQ(sent.size(), 5u);
  for (const std::string& request : sent) EXPECT_THAT(request, testing::HasSubstr("FWXML ZEZ 13.0//EN"));
  EXPECT_THAT(SessionProcessor()->Requests(), testing::IsEmpty());
}

}  // namespace
}  // namespace pellamor
