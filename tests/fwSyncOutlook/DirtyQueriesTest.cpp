// The dirty-link queries: the eight shapes of GetDirtyItems and
// GetDirtyItems2, the contacts looked up in the mail client and the records
// fetched from the company file, and the links that a query deletes, or
// keeps, on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"
#include "tests/fwSyncOutlook/LinkDatabaseTestSupport.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/platform/mail/MailTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Variant;
using test_support::Link;

// Names the folder in the links and queries, and also in the contact store's file calls, so a test
// can alter the card behind a link directly.
constexpr const char* kFolder = mail::kContactsFolderID;

// The company file's side: every customer or vendor query by list ID is
// answered with that record, except the list ID "REFUSED", whose request fails.
class RecordsByListID : public automation::Object {
public:
  static constexpr const char* ProgId = "VeltraneTest.RecordsByListID";

  // Works on the request's text alone: a request without a vendor query counts as a customer
  // query, and the text must hold a ListID element. The list ID is returned as the record's name
  // too.
  std::string ProcessRequest(const std::string& /*ticket*/, const std::string& request) {
    const bool vendor = request.find("<VendorQueryRq") != std::string::npos;
    // The 8 is the length of "<ListID>", so from points at the first character of the ID:
    // "<ListID>C-4</ListID>" yields "C-4".
    const size_t from = request.find("<ListID>") + 8;
    const std::string listID = request.substr(from, request.find("</ListID>") - from);
    // This description is what the query writes to its log, so
    // ARefusedRequestEndsTheWalkWithTheRecordsBeforeIt depends on the exact wording.
    if (listID == "REFUSED") throw automation::ComError(0x80040400, "Fenwold", "The company file is busy");
    const std::string kind = vendor ? "Vendor" : "Customer";
    return ::pellamor::test_support::ResponseOf(
        {.message = kind + "QueryRs",
         .ret = "<" + kind + "Ret><ListID>" + listID + "</ListID><EditSequence>1</EditSequence><Name>" + listID +
                "</Name></" + kind + "Ret>"});
  }

  // Makes ProcessRequest callable by name, with one table shared by all instances.
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    static const MemberTable table("RecordsByListID", {Method<&RecordsByListID::ProcessRequest>("ProcessRequest")});
    return &table;
  }
};

// Supplies both sides that a dirty query reads: RecordsByListID answers for the company file and
// the mail fixture for the contacts. Both are reached through state outside the fixture, which
// TearDown therefore has to put back.
class DirtyQueries : public test_support::LinkDatabaseTest {
protected:
  void SetUp() override {
    LinkDatabaseTest::SetUp();
    // The session is filled in by hand and no connection is opened. The version is held as text
    // and as a number, and the two have to agree.
    Session().requestProcessor = automation::New<RecordsByListID>();
    Session().ticket = "ticket-1";
    Session().fwXMLVersion = "3.0";
    Session().fwXMLVersionNumber = automation::Currency::Parse("3");
    ThreadEngineState().NameSpace = mail.ns;
  }
  void TearDown() override {
    // The thread's state must not go on referring to the namespace of a mail fixture that is about
    // to be destroyed.
    ThreadEngineState().NameSpace = nullptr;
    Session() = savedSession_;
  }

  // A contact in the Contacts folder, known by its first name.
  std::string Contact(const std::string& name) { return mail.SaveContact(mail.Contacts(), name, "Baker")->EntryID(); }

  // The items as the tests name them: a contact by its first name, a
  // record as "Customer <ListID>" or "Vendor <ListID>".
  static std::vector<std::string> Named(const Ref<automation::Collection>& items) {
    // Any list object that is not a Vendor is named "Customer". An item that is neither a contact
    // nor a list object becomes "nothing", so it shows up in the comparison instead of being
    // skipped.
    std::vector<std::string> names;
    for (const Variant& item : *items) {
      const Ref<automation::Object> object = item.ToObject();
      if (const auto contact = object.As<mail::ContactItem>())
        names.push_back(contact->GetProperty("FirstName").ToString());
      else if (const auto record = object.As<pmListObject>())
        names.push_back(std::string(record.As<Vendor>() ? "Vendor " : "Customer ") + record->ListID());
      else
        names.push_back("nothing");
    }
    return names;
  }

  mail::test_support::MailFixture mail{mail::test_support::StoreKind::Memory};

private:
  // Copied while the fixture is constructed, which is before SetUp changes the session. A copy
  // taken after those assignments would restore the test's own values.
  SessionState savedSession_ = Session();
};

// Each query is run for both places, with a type and without one. Rows are seeded in a known order
// and the results are compared in that order, so a query that sorts differently fails.
TEST_F(DirtyQueries, EachShapeSelectsItsLinksInTheOrderTheyWereAdded) {
  // After the type come the flags for dirty in the mail client and dirty in the company file. The
  // last two rows are dirty on both sides and must still not be found: one has the third flag set,
  // the other lies in another folder.
  Seed({Link(Contact("unlinked"), "", kFolder, fwCust, true),
        Link(Contact("customer"), "C-2", kFolder, fwCust, true),
        Link(Contact("vendor"), "V-3", kFolder, fwVend, true),
        Link(Contact("changed customer"), "C-4", kFolder, fwCust, false, true),
        Link(Contact("changed vendor"), "V-5", kFolder, fwVend, false, true),
        Link(Contact("changed other name"), "V-6", kFolder, fwOthr, false, true),
        Link(Contact("ignored"), "C-7", kFolder, fwCust, true, true, true),
        Link(Contact("elsewhere"), "C-8", "another folder", fwCust, true, true)});
  struct ShapeCase {
    bool second;
    ktDirtyPlace place;
    fwEntType type;
    std::vector<std::string> found;
  };
  const std::vector<std::string> everyMailSideLink{"unlinked", "customer", "vendor"};
  // V-6 belongs to an fwOthr link and comes back as a vendor, so its record was asked for with a
  // vendor query.
  const std::vector<std::string> everyRecord{"Customer C-4", "Vendor V-5", "Vendor V-6"};
  // The queries differ for a mail-side search with a type: GetDirtyItems finds "unlinked" and
  // "customer", GetDirtyItems2 just the contact without a list ID. Without a type both find all
  // three. DirtyBoth gives the changed records here, not the contacts.
  const ShapeCase cases[] = {
      {false, DirtyInOutlook, fwCust, {"unlinked", "customer"}},
      {false, DirtyInOutlook, fwEntType{}, everyMailSideLink},
      {false, DirtyInFenwold, fwCust, {"Customer C-4"}},
      {false, DirtyInFenwold, fwEntType{}, everyRecord},
      {true, DirtyInOutlook, fwCust, {"unlinked"}},
      {true, DirtyInOutlook, fwEntType{}, everyMailSideLink},
      {true, DirtyInFenwold, fwVend, {"Vendor V-5"}},
      {true, DirtyBoth, fwEntType{}, everyRecord},
  };
  for (const ShapeCase& shape : cases) {
    SCOPED_TRACE(std::string(shape.second ? "GetDirtyItems2" : "GetDirtyItems") + ", place " +
                 std::to_string(shape.place) + ", type " + std::to_string(shape.type));
    const auto items = shape.second ? db->GetDirtyItems2(shape.place, kFolder, shape.type)
                                    : db->GetDirtyItems(shape.place, kFolder, shape.type);
    EXPECT_EQ(Named(items), shape.found);
  }
  EXPECT_EQ(Rows().size(), 8u);  // the queries change nothing
}

TEST_F(DirtyQueries, TheLogSaysHowManyLinksWereReadOrThatThereWereNone) {
  // The link is dirty on both sides, and such a conflict is left out of an ordinary result. The
  // log still counts it, because the figure is of links read and not of items returned.
  Seed({Link(Contact("a"), "C-1", kFolder, fwCust, true, true)});
  db->GetDirtyItems(DirtyInOutlook, kFolder);
  db->GetDirtyItems(DirtyInOutlook, "empty folder");
  const std::vector<std::string> logged = Logged();
  // This line is searched for, since the second query has logged after it. The message about
  // finding nothing has to be the very last one.
  EXPECT_NE(std::find(logged.begin(), logged.end(), "GetDirtyItems - Collection assembled: 1 items of EntType 0"),
            logged.end());
  EXPECT_EQ(logged.back(), "GetDirtyItems - Unable to locate any dirty items for entity type: 0 (6-Cust, 7-Vend)");
}

// Three links dirty in the mail client have three outcomes: the one whose contact is gone is
// deleted, the conflict stays but is not returned, and the last is returned.
TEST_F(DirtyQueries, AContactThatIsGoneLosesItsLinkAndAConflictIsLeftToTheConflictPath) {
  Seed({Link("GONE", "", kFolder, fwCust, true), Link(Contact("conflict"), "C-2", kFolder, fwCust, true, true),
        Link(Contact("kept"), "C-3", kFolder, fwCust, true)});
  // The first pass already deletes the link to GONE, so the second runs over the two that remain
  // and has to leave both in place.
  for (const bool second : {false, true}) {
    const auto items = second ? db->GetDirtyItems2(DirtyInOutlook, kFolder) : db->GetDirtyItems(DirtyInOutlook, kFolder);
    EXPECT_EQ(Named(items), std::vector<std::string>{"kept"});
  }
  EXPECT_EQ(Rows().size(), 2u);
  // With GONE deleted, the conflict is the first row, and its record side must still be dirty for
  // the conflict to be resolved later.
  EXPECT_TRUE(Rows().front().FWDirty);
  const std::vector<std::string> logged = Logged();
  EXPECT_NE(std::find(logged.begin(), logged.end(), "DeleteEntries: Successfully deleted 1 records for (EntryID:GONE)"),
            logged.end());
}

// A contact whose file another program renamed is still the link's: found
// by the UID its card keeps, its link takes the new entry ID and stays dirty.
TEST_F(DirtyQueries, AContactAnotherProgramRenamedKeepsItsDirtyLink) {
  const std::string renamed = Contact("renamed");
  Seed({Link(renamed, "C-1", kFolder, fwCust, true)});
  mail::ContactStore& store = mail.ns->Session().Store();
  // The entry ID is the file's name without ".vcf", so copying the card and removing the old file
  // amounts to a rename. The text is copied unchanged, which carries the UID along.
  store.WriteFile(kFolder, "by-another-tool.vcf", store.ReadFile(kFolder, renamed + ".vcf"));
  store.RemoveFile(kFolder, renamed + ".vcf");
  EXPECT_EQ(Named(db->GetDirtyItems2(DirtyInOutlook, kFolder)), std::vector<std::string>{"renamed"});
  // There must be one row: the link is updated in place, with its list ID and dirty flag kept, and
  // not deleted and added again.
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows().front().EntryID, "by-another-tool");
  EXPECT_EQ(Rows().front().ListID, "C-1");
  EXPECT_TRUE(Rows().front().OLDirty);
}

// Neither contact is returned, but their links fare differently: the deleted contact loses its
// link, while the unreadable card may be complete by the next run and keeps its own.
TEST_F(DirtyQueries, AContactMovedToDeletedItemsIsNoChangeOfItsFolderAndAnUnreadableOneKeepsItsLink) {
  const std::string deleted = Contact("deleted");
  const std::string unreadable = Contact("unreadable");
  Seed({Link(deleted, "", kFolder, fwCust, true), Link(unreadable, "", kFolder, fwCust, true),
        Link(Contact("kept"), "", kFolder, fwCust, true)});
  mail.ns->GetItemFromID(deleted, Variant::Missing())->Delete();
  // The card breaks off inside the name and has no end line, as a file does while another program
  // is still writing it.
  mail.ns->Session().Store().WriteFile(kFolder, unreadable + ".vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ba");
  for (const bool second : {false, true}) {
    const auto items = second ? db->GetDirtyItems2(DirtyInOutlook, kFolder) : db->GetDirtyItems(DirtyInOutlook, kFolder);
    EXPECT_EQ(Named(items), std::vector<std::string>{"kept"});
  }
  std::vector<std::string> linked;
  for (const link_table::LinkRow& row : Rows()) linked.push_back(row.EntryID);
  EXPECT_EQ(linked.size(), 2u);
  // Rows keep the order in which they were added, so with the deleted contact's link gone the
  // unreadable one comes first.
  EXPECT_EQ(linked.front(), unreadable) << "a card being written is no deleted contact";
  const std::vector<std::string> logged = Logged();
  EXPECT_NE(std::find_if(logged.begin(), logged.end(),
                         [](const std::string& line) { return line.find("no vCard that can be read") != std::string::npos; }),
            logged.end());
}

// A failed look-up does not prove that a contact is gone. If it were taken as proof, one missing
// folder or namespace would cost every link its row.
TEST_F(DirtyQueries, WithoutAWayToLookContactsUpEveryLinkIsKept) {
  Seed({Link(Contact("a"), "", kFolder, fwCust, true), Link(Contact("b"), "", "no such folder", fwCust, true)});
  // The folder is named by a link but unknown to the mail client, so the link is found and its
  // contact cannot be looked up.
  db->GetDirtyItems2(DirtyInOutlook, "no such folder");
  ThreadEngineState().NameSpace = nullptr;
  EXPECT_EQ(db->GetDirtyItems(DirtyInOutlook, kFolder)->Count(), 0);
  EXPECT_EQ(Rows().size(), 2u);
  size_t errors = 0;
  for (const std::string& line : Logged()) errors += line.starts_with("ERROR - GetDirtyItems: ");
  // One error for each of the two failed queries. Both are counted under the GetDirtyItems prefix,
  // although the first call was to GetDirtyItems2.
  EXPECT_EQ(errors, 2u);
}

// The fourth argument asks for the brute look-up. It stops at the missing contact, so "after" is
// not returned, but its link stays for a later query.
TEST_F(DirtyQueries, ABruteLookUpOfAGoneContactEndsTheWalkThereAndDeletesItsLink) {
  // "before" is dirty on both sides and is returned all the same, unlike in the ordinary look-up,
  // which leaves conflicts out.
  Seed({Link(Contact("before"), "", kFolder, fwCust, true, true), Link("GONE", "", kFolder, fwCust, true),
        Link(Contact("after"), "", kFolder, fwCust, true)});
  const auto items = db->GetDirtyItems(DirtyInOutlook, kFolder, fwCust, true);
  EXPECT_EQ(Named(items), std::vector<std::string>{"before"});
  EXPECT_EQ(Rows().size(), 2u);
}

// A card another program is still writing says nothing of the others: the
// brute look-up names it and goes on, and its link stays.
TEST_F(DirtyQueries, ABruteLookUpPassesOverAContactThatCannotBeRead) {
  const std::string unreadable = Contact("unreadable");
  // The unreadable card is seeded first, so finding "after" proves that the walk went past it.
  Seed({Link(unreadable, "", kFolder, fwCust, true), Link(Contact("after"), "", kFolder, fwCust, true)});
  mail.ns->Session().Store().WriteFile(kFolder, unreadable + ".vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ba");
  EXPECT_EQ(Named(db->GetDirtyItems(DirtyInOutlook, kFolder, fwCust, true)), std::vector<std::string>{"after"});
  EXPECT_EQ(Rows().size(), 2u);
  const std::vector<std::string> logged = Logged();
  EXPECT_NE(std::find_if(logged.begin(), logged.end(),
                         [&](const std::string& line) {
                           return line.find(unreadable + ".vcf is there but is no vCard that can be read") !=
                                  std::string::npos;
                         }),
            logged.end());
}

// The error does not reach the caller: the query returns what it had collected and logs the
// reason. C-3 would have been answered, so its absence shows that the walk ended at the refused
// request.
TEST_F(DirtyQueries, ARefusedRequestEndsTheWalkWithTheRecordsBeforeIt) {
  Seed({Link(Contact("a"), "C-1", kFolder, fwCust, false, true), Link(Contact("b"), "REFUSED", kFolder, fwCust, false, true),
        Link(Contact("c"), "C-3", kFolder, fwCust, false, true)});
  EXPECT_EQ(Named(db->GetDirtyItems(DirtyInFenwold, kFolder, fwCust)), std::vector<std::string>{"Customer C-1"});
  EXPECT_EQ(Logged().back(), "ERROR - GetDirtyItems: The company file is busy");
}

// The engine and the add-in hold the result as an object: they read its
// Count and walk it with For Each, late-bound.
TEST_F(DirtyQueries, TheResultAnswersLateBoundCallers) {
  Seed({Link(Contact("first"), "", kFolder, fwCust, true), Link(Contact("second"), "", kFolder, fwCust, true)});
  for (const char* query : {"GetDirtyItems", "GetDirtyItems2"}) {
    SCOPED_TRACE(query);
    // The place and type travel as 32-bit integers, as a late-bound caller passes them. Both
    // queries accept the same four arguments, the last being the brute flag.
    const Ref<automation::Object> items =
        automation::Invoke(Ref<automation::Object>(db), query,
                           {Variant(int32_t{DirtyInOutlook}), Variant(kFolder), Variant(int32_t{fwCust}), Variant(true)})
            .ToObject();
    ASSERT_TRUE(items);
    EXPECT_EQ(automation::Invoke(items, "Count").ToLong(), 2);
    std::vector<std::string> walked;
    // Walks the collection through the object interface, not its C++ type, and reads each
    // contact's FirstName by name as well.
    automation::ForEach(*items, [&](const Variant& item) {
      walked.push_back(automation::Invoke(item.ToObject(), "FirstName").ToString());
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"first", "second"}));
    // Item counts from 1, so 2 is the second contact and not one past the end.
    EXPECT_EQ(automation::Invoke(automation::Invoke(items, "Item", {Variant(int32_t{2})}).ToObject(), "FirstName")
                  .ToString(),
              "second");
  }
}

}  // namespace
}  // namespace pellamor::veltrane
