// The issues of a run: how each kind is added, counted, reached and removed,
// and what becomes of a conflict whose fields all agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/clsIssues.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "pellamor/lists/Customer.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "tests/fwMerrowin/AddinTestSupport.h"
#include "tests/fwSyncOutlook/EngineTestSupport.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using automation::Variant;

// Exercises the collection of a run's issues and the smaller collection of differing fields that a
// conflict carries. Adding an issue can do more than store it: a ktConflict payload not marked as
// a duplicate has its two sides compared on the way in, and is then either dropped with its link
// cleaned or kept with the fields that differ. The fixture builds such a conflict together with
// its link row, so tests read the outcome from the issue count, the conflict's items and the row's
// dirty flags.
TEST(ConflictItems, KeepTheirTextsUnchangedInTheOrderAdded) {
  const auto items = automation::New<clsConflictItems>();
  items->Add("Business Phone", "(555) 1", "Phone", "");
  items->Add("", "", "Fax", "555 2");
  ASSERT_EQ(items->Count(), 2);
  const Ref<clsConflictItem> first = items->Item(Variant(1));
  EXPECT_EQ(first->OutlookField() + "|" + first->OutlookValue() + "|" + first->FenwoldField() + "|" +
                first->FenwoldValue(),
            "Business Phone|(555) 1|Phone|");
  EXPECT_EQ(items->Item(Variant(2))->FenwoldValue(), "555 2");
  EXPECT_FALSE(items->Item(Variant(3)));
  // "Phone" is the Fenwold field of the first item, but items are not keyed by field name, so the
  // lookup gives null.
  EXPECT_FALSE(items->Item(Variant("Phone")));
  EXPECT_THROW(items->Remove(Variant(3)), automation::ComError);
  items->Clear();
  EXPECT_EQ(items->Count(), 0);
}

class IssuesTest : public test_support::AddinTest {
protected:
  void SetUp() override {
    AddinTest::SetUp();
    Session().fwXMLVersion = "4.0";
    Session().fwXMLVersionNumber = automation::Currency::Parse("4");
  }

  // A conflict between a contact and a customer of these names, linked and
  // dirty on both sides.
  Ref<clsConflictObj> Conflict(const char* contactFirst, const char* customerFirst) {
    // The contact is saved first because its entry ID ties together the link row and the conflict.
    const auto contact = mail.SaveContact(mail.Contacts(), contactFirst, "Lee");
    Seed({veltrane::test_support::Link(contact->EntryID(), "80000001-1", mail.Contacts()->EntryID(), veltrane::fwCust,
                                       true, true)});
    const auto conflict = automation::New<clsConflictObj>();
    conflict->SetOutlookEntryID(contact->EntryID());
    conflict->SetFenwoldObject(
        veltrane::test_support::Record<Customer>({{"FirstName", customerFirst}, {"LastName", "Lee"}}));
    conflict->SetMappings(automation::New<ombrise::fwDatabase>());
    conflict->SetEntType(veltrane::fwCust);
    return conflict;
  }

  Ref<clsIssues> issues = automation::New<clsIssues>();
};

TEST_F(IssuesTest, EachKindStartsResolvedOrNotAndCarriesItsPayload) {
  const auto error = automation::New<clsErrorObj>();
  const Ref<clsIssue> failed = issues->Add(error, ktError, "Ann Lee");
  EXPECT_TRUE(failed->IsResolved());
  // Both sides are compared as references to the base Object, which checks that the issue holds
  // the very payload it was given.
  EXPECT_EQ(failed->Issue(), Ref<automation::Object>(error));
  EXPECT_EQ(failed->Name(), "Ann Lee");

  const auto duplicate = automation::New<clsConflictObj>();
  duplicate->SetIsDupe(true);
  const Ref<clsIssue> dupe = issues->Add(duplicate, ktDuplicate, "Lee, Ann");
  EXPECT_FALSE(dupe->IsResolved());
  // No comparison: the payload's items stay as they were.
  EXPECT_FALSE(duplicate->ConflictItems());

  // A conflict reported as a duplicate is kept without comparison.
  const auto reported = automation::New<clsConflictObj>();
  reported->SetIsDupe(true);
  issues->Add(reported, ktConflict, "Bo");
  ASSERT_TRUE(reported->ConflictItems());
  // The kind decides what happens to the items: under ktConflict a reported duplicate gets an
  // empty collection, while under ktDuplicate above it gets none.
  EXPECT_EQ(reported->ConflictItems()->Count(), 0);

  // An unknown kind is still added and counted, but its payload is not kept and it starts
  // unresolved.
  const Ref<clsIssue> unknown = issues->Add(error, ktIssueType{108}, "x");
  EXPECT_FALSE(unknown->Issue());
  EXPECT_FALSE(unknown->IsResolved());
  EXPECT_EQ(issues->Count(), 4);
}

TEST_F(IssuesTest, CountsByStateAndNothingForAnotherState) {
  issues->Add(automation::New<clsErrorObj>(), ktError, "a");
  const auto dupe = automation::New<clsConflictObj>();
  issues->Add(dupe, ktDuplicate, "b")->SetIsIgnored(true);
  issues->Add(dupe, ktDuplicate, "c")->SetIsAddressed(true);
  // The two are b and c: neither ignoring nor addressing an issue resolves it.
  EXPECT_EQ(issues->GetCount(ktUnresolved), 2);
  EXPECT_EQ(issues->GetUnresolvedCount(), 2);
  // An error issue is resolved but still waits to be addressed.
  EXPECT_EQ(issues->GetCount(ktUnaddressed), 2);
  // Here the two are a and b, since an ignored issue has not been addressed.
  EXPECT_EQ(issues->GetUnaddressedCount(), 2);
  EXPECT_EQ(issues->GetCount(ktIgnored), 1);
  EXPECT_EQ(issues->GetCount(ktGetIssueType{0}), 0);
  EXPECT_EQ(issues->GetCount(ktGetIssueType{108}), 0);
}

TEST(IssueCounts, PastTheSixteenBitLimitRaiseOverflow) {
  const auto issues = automation::New<clsIssues>();
  const auto error = automation::New<clsErrorObj>();
  // Error issues start resolved but unaddressed, so they fill one count up to 32767, the largest
  // signed 16-bit value, and leave the other at zero.
  for (int i = 0; i < 32767; ++i) issues->Add(error, ktError, "");
  EXPECT_EQ(issues->GetUnaddressedCount(), 32767);
  // The 32768th issue is added without trouble; it is the counting that throws. The unresolved
  // count still works, because the limit applies to the result and not to the size of the
  // collection.
  issues->Add(error, ktError, "");
  EXPECT_THROW(issues->GetUnaddressedCount(), automation::ComError);
  EXPECT_EQ(issues->GetUnresolvedCount(), 0);
}

TEST_F(IssuesTest, IssuesAreReachedByPositionOnly) {
  issues->Add(automation::New<clsErrorObj>(), ktError, "a");
  EXPECT_TRUE(issues->Item(Variant(1)));
  // Positions start at 1, so 0 and 2 both miss, and the issue's name "a" is no key. A miss gives
  // null here, but makes Remove throw.
  for (const Variant& index : {Variant(0), Variant(2), Variant("a")}) EXPECT_FALSE(issues->Item(index));
  EXPECT_THROW(issues->Remove(Variant(2)), automation::ComError);
  // Late-bound, as the issue screens walk them.
  EXPECT_EQ(automation::Invoke(Ref<automation::Object>(issues), "Count").ToLong(), 1);
  issues->Remove(Variant(1));
  EXPECT_EQ(issues->Count(), 0);
}

TEST_F(IssuesTest, AConflictWhoseFieldsAllAgreeIsDroppedAndItsLinkCleaned) {
  // The first names differ only in case, which the comparison takes as agreement.
  const Ref<clsConflictObj> conflict = Conflict("ANN", "Ann");
  const Ref<clsIssue> issue = issues->Add(conflict, ktConflict, "Ann Lee");
  // Add returns an issue with its payload even though the collection has not kept it, so a
  // returned reference does not prove that the issue was stored.
  ASSERT_TRUE(issue);
  EXPECT_EQ(issue->Issue(), Ref<automation::Object>(conflict));
  EXPECT_EQ(issues->Count(), 0);
  const auto row = RowOf(conflict->OutlookEntryID());
  EXPECT_FALSE(row.OLDirty);
  EXPECT_FALSE(row.FWDirty);
  // Cleaning the row needs the link database, which must be released again by the time Add
  // returns.
  EXPECT_FALSE(HoldsLinkDb());
}

TEST_F(IssuesTest, AConflictThatDiffersKeepsItsItems) {
  const Ref<clsConflictObj> conflict = Conflict("Anne", "Ann");
  issues->Add(conflict, ktConflict, "Ann Lee");
  ASSERT_EQ(issues->Count(), 1);
  // Only the first name gives an item, Anne against Ann; the last name is Lee on both sides.
  ASSERT_EQ(conflict->ConflictItems()->Count(), 1);
  EXPECT_EQ(conflict->ConflictItems()->Item(Variant(1))->OutlookValue(), "Anne");
  EXPECT_TRUE(RowOf(conflict->OutlookEntryID()).OLDirty);
}

TEST_F(IssuesTest, AConflictWhoseComparisonFailsIsKeptAndItsLinkLeftDirty) {
  const Ref<clsConflictObj> conflict = Conflict("Ann", "Ann");
  // Without the Fenwold record the comparison cannot run. Add does not throw, and the empty item
  // list must not be taken for agreement: the issue stays and both dirty flags remain, unlike the
  // case where all fields agree.
  conflict->SetFenwoldObject(nullptr);
  issues->Add(conflict, ktConflict, "Ann Lee");
  EXPECT_EQ(issues->Count(), 1);
  EXPECT_EQ(conflict->ConflictItems()->Count(), 0);
  const auto row = RowOf(conflict->OutlookEntryID());
  EXPECT_TRUE(row.OLDirty);
  EXPECT_TRUE(row.FWDirty);
}

TEST_F(IssuesTest, AConflictPayloadWithoutItsMembersRaises) {
  // An error object lacks what a conflict payload must offer, and null offers nothing. Both calls
  // throw, and neither may leave a half-added issue in the collection.
  EXPECT_THROW(issues->Add(automation::New<clsErrorObj>(), ktConflict, "x"), automation::ComError);
  EXPECT_THROW(issues->Add(nullptr, ktConflict, "x"), automation::ComError);
  EXPECT_EQ(issues->Count(), 0);
}

}  // namespace
}  // namespace pellamor::kantrell
