// The seven classification collections against scripted answers: each on the
// rows where its policy differs (its words, its keys, linking, Add's gate),
// the queries they share, their commit answers and their interfaces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/ClassificationLists.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Message;
using test_support::Refusal;
using test_support::Request;
using test_support::ResponseOf;
using ::pellamor::test_support::ErrorNumberOf;
using testing::ElementsAre;

// One collection's row of the differences.
struct ClassificationListRow {
  // Builds a fresh, empty collection on each call, so a test that loops over the rows never
  // carries members or errors from one row into the next.
  std::function<Ref<ListCollection>()> make;
  std::string word;  // message stem, error source and ListDelType
  foEnumListType listType;
  // True for the lists whose records take a ParentRef. Their keys are full names such as
  // "Sales:East", and their members are linked to a parent; the flat lists key by the bare name.
  bool hierarchical;
  // True where Add empties the collection's Errors before it checks for the master, so an older
  // error is gone even when the Add itself is refused.
  bool addClearsErrors;
};

// Turns a Ref of the concrete class into a Ref of ListCollection, which gives every row's factory
// the same signature.
template <class C> Ref<ListCollection> NewClassificationList() { return New<C>(); }

// The word is not always the class name: CustomerMessages speaks as "CustomerMsg" in its messages,
// its deletes and its error source. A new collection needs a row here to be covered by the tests
// that loop over the table.
const ClassificationListRow kRows[] = {
    {&NewClassificationList<Classes>, "Class", foListClasses, true, false},
    {&NewClassificationList<CustomerTypes>, "CustomerType", foListCustomerTypes, true, false},
    {&NewClassificationList<JobTypes>, "JobType", foListJobTypes, true, false},
    {&NewClassificationList<VendorTypes>, "VendorType", foListVendorTypes, true, false},
    {&NewClassificationList<ShipMethods>, "ShipMethod", foListShipMethods, false, false},
    {&NewClassificationList<PaymentMethods>, "PaymentMethod", foListPaymentMethods, false, false},
    {&NewClassificationList<CustomerMessages>, "CustomerMsg", foListCustomerMessages, false, true},
};

// Builds one Ret element. An empty parent leaves out the whole ParentRef, and no FullName is ever
// sent, so a key such as "Sales:East" must be put together from the ParentRef and the Name. The
// texts are pasted in unescaped, so callers must pass them ready for XML.
std::string ClassificationRet(const std::string& word, const std::string& name, const std::string& parent = "",
                const std::string& listID = "80-1") {
  const std::string parentRef = parent.empty() ? "" : "<ParentRef><FullName>" + parent + "</FullName></ParentRef>";
  return "<" + word + "Ret><ListID>" + listID + "</ListID><EditSequence>3</EditSequence><Name>" + name + "</Name>" +
         parentRef + "<IsActive>true</IsActive></" + word + "Ret>";
}

// The answer to one query of the list of that word.
std::string ClassificationQueryAnswer(const std::string& word, const std::string& code, const std::string& rets = "") {
  // With code "0" and no rets this is a successful answer with no rows, which empties a list on a
  // filtered query. The tests use "1" for a lookup without a match and "500" for a query that
  // fails.
  return ResponseOf(Message(word + "QueryRs", code, rets));
}

class ClassificationCollections : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().errorMode = true;
  }

  // Add is refused with MasterOnly on any other collection, so tests that add members start here.
  // Loading and querying also work on collections without the flag.
  Ref<ListCollection> Master(const ClassificationListRow& row) {
    const Ref<ListCollection> list = row.make();
    list->SetIsMaster(true);
    return list;
  }

  // Loads the list with Sales, and East under it where the list nests.
  void LoadSalesAndEast(const ClassificationListRow& row, ListCollection& list) {
    // The ID differs from the default "80-1" that Sales takes, so the two records stay distinct
    // when looked up by ListID.
    const std::string east = ClassificationRet(row.word, "East", row.hierarchical ? "Sales" : "", "80-2");
    // Both records arrive in one answer with the parent first, so Sales is already there when East
    // names it in its ParentRef.
    processor->Answer(ClassificationQueryAnswer(row.word, "0", ClassificationRet(row.word, "Sales") + east));
    Ref<pmList>(&list)->GetAll(0, "");
  }

  // Gives the full names of the children in their stored order. The key must belong to a member of
  // the list.
  static std::vector<std::string> ChildrenOf(const ListCollection& list, const std::string& key) {
    const Ref<automation::Object> children = Ref<pmListObject>(list.Item(Variant(key)))->Children();
    std::vector<std::string> names;
    // Members of a flat list have no Children object at all. They give the same empty result as a
    // nesting member without children, so callers can compare sizes for both kinds.
    if (!children) return names;
    automation::ForEach(*children, [&](const Variant& child) {
      names.push_back(child.AsObject().As<pmListObjectRef>()->FullName());
    });
    return names;
  }

  // Calls Add by its name with positional arguments, because the parameters differ between the
  // collections: the nesting ones take a parent as the third, while the typed
  // CustomerMessages::Add takes a struct.
  static Ref<Record> AddTo(ListCollection& list, automation::Arguments args) {
    return automation::Invoke(Ref<automation::Object>(&list), "Add", std::move(args)).ToObject().As<Record>();
  }

  // Needs at least one earlier call, since back() on an empty vector is undefined. The calls pile
  // up over all rows of a loop, so only the newest one belongs to the current step.
  std::string LastRequest() const { return processor->Calls().back().request; }

  // Installed while the fixture is constructed, which is before SetUp and the test body run.
  // Answers are queued on it ahead of the calls that use them up.
  Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
};

TEST_F(ClassificationCollections, EachListSpeaksWithItsOwnWord) {
  for (const ClassificationListRow& row : kRows) {
    const Ref<ListCollection> list = Master(row);
    EXPECT_EQ(Ref<pmList>(list)->ListType(), row.listType);

    processor->Answer(ClassificationQueryAnswer(row.word, "0"));
    // The argument 5 leaves no trace in the request: a master's GetAll is expected to ask for
    // every record, active or not, with no MaxReturned element.
    automation::Invoke(Ref<automation::Object>(list), "GetAll", {Variant(5)});
    EXPECT_EQ(LastRequest(), Request("<" + row.word + "QueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus></" +
                                     row.word + "QueryRq>"));

    // A lookup that finds nothing is Nothing, without an error.
    processor->Answer(ClassificationQueryAnswer(row.word, "1"));
    EXPECT_EQ(list->GetByFullName("Nobody"), nullptr);
    EXPECT_EQ(LastRequest(), Request("<" + row.word + "QueryRq requestID = \"1\"><FullName>Nobody</FullName></" +
                                     row.word + "QueryRq>"));
    EXPECT_EQ(list->Errors()->Count(), 0);

    // Two answers are queued because Delete first looks up an ID the list does not hold and then
    // sends the ListDelRq. The lookup finding nothing must not stop the deletion.
    processor->Answer(ClassificationQueryAnswer(row.word, "1"));
    processor->Answer(ResponseOf(Message("ListDelRs", "0")));
    list->Delete("80-9");
    EXPECT_EQ(LastRequest(), Request("<ListDelRq requestID = \"1\"><ListDelType>" + row.word +
                                     "</ListDelType><ListID>80-9</ListID></ListDelRq>"));

    // The lookup appends the record it finds, which is why Item(1) exists two lines further down.
    processor->Answer(ClassificationQueryAnswer(row.word, "0", ClassificationRet(row.word, "Sales")));
    ASSERT_NE(list->GetByFullName("Sales"), nullptr);
    // The state is forced by hand, since the records' own setters do not turn a Clean record
    // Dirty.
    list->Item(Variant(1))->SetObjectState(foObjectStateDirty);
    // Taken just before the commit. The same count afterwards shows that the Dirty member was
    // refused before anything was sent.
    const size_t calls = processor->Calls().size();
    try {
      list->Commit();
      ADD_FAILURE() << row.word << " committed a Dirty member";
    } catch (const automation::ComError& e) {
      // Commit reports the word with the "Pellamor: " prefix, while the refusal of Add in the next
      // test carries the bare word as its source.
      EXPECT_EQ(e.Source(), "Pellamor: " + row.word);
      EXPECT_EQ(e.Description(), "Modify not allowed");
    }
    EXPECT_EQ(processor->Calls().size(), calls);
  }
}

TEST_F(ClassificationCollections, OnlyTheMasterAddsAndOnlyCustomerMessagesClearErrorsFirst) {
  for (const ClassificationListRow& row : kRows) {
    const Ref<ListCollection> other = row.make();
    // Planted so the test can tell whether Add clears the errors before it checks for the master.
    other->Errors()->Add(1, "", "earlier");
    try {
      AddTo(*other, {Variant("West")});
      ADD_FAILURE() << row.word << " added to a collection that is not the master";
    } catch (const automation::ComError& e) {
      EXPECT_EQ(e.Number(), errors::MasterOnly.number);
      EXPECT_EQ(e.Source(), row.word);
    }
    EXPECT_EQ(other->Count(), 0);
    // The refusal is raised but not stored in the collection. The planted error therefore leaves a
    // count of 1, or 0 for the customer messages, which cleared it first.
    EXPECT_EQ(other->Errors()->Count(), row.addClearsErrors ? 0 : 1) << row.word;
  }
}

TEST_F(ClassificationCollections, HierarchicalListsKeyByFullNameAndLinkAddsAndLoads) {
  for (const ClassificationListRow& row : kRows) {
    const Ref<ListCollection> list = Master(row);
    LoadSalesAndEast(row, *list);
    const std::string east = row.hierarchical ? "Sales:East" : "East";
    EXPECT_THAT(test_support::KeysOf(*list), ElementsAre("Sales", east)) << row.word;

    // A flat list takes the whole text as the name.
    const Ref<Record> west = row.hierarchical
                                     ? AddTo(*list, {Variant("West"), Variant::Missing(), Variant("Sales")})
                                     : AddTo(*list, {Variant("Sales:West")});
    EXPECT_EQ(west->ObjectState(), foObjectStateNew);
    // Keys are found whatever their case. Comparing the pointers shows that the list holds the
    // very record Add returned, not a copy.
    EXPECT_EQ(list->Item(Variant("SALES:WEST")).get(), west.get()) << row.word;
    if (row.hierarchical)
      EXPECT_THAT(ChildrenOf(*list, "Sales"), ElementsAre("Sales:East", "Sales:West"));
    else
      EXPECT_THAT(ChildrenOf(*list, "Sales"), ElementsAre());
    // "sales" collides with the loaded "Sales" because duplicates are also judged without regard
    // to case.
    EXPECT_EQ(ErrorNumberOf([&] { AddTo(*list, {Variant("sales")}); }), automation::errors::DuplicateKey);

    // A record that a lookup appends joins no parent.
    processor->Answer(ClassificationQueryAnswer(row.word, "0", ClassificationRet(row.word, "North", row.hierarchical ? "Sales" : "", "80-3")));
    list->GetByListID("80-3");
    // North names Sales as its parent, yet the count stays at the two children linked before, East
    // and West. Only loading and Add link members.
    EXPECT_EQ(ChildrenOf(*list, "Sales").size(), row.hierarchical ? 2u : 0u) << row.word;
  }
}

TEST_F(ClassificationCollections, ASaveFileLoadsBackNewAndLinked) {
  winsys::test_support::TemporaryFolder folder;
  // All rows share one path, so each save must replace the file of the row before it. Otherwise
  // the reload would bring back another list's records.
  const std::string file = (folder.Path() / "list.xml").string();
  for (const ClassificationListRow& row : kRows) {
    const Ref<ListCollection> list = Master(row);
    LoadSalesAndEast(row, *list);
    EXPECT_EQ(list->SaveToXml(file), 0);

    // This collection is not the master, so loading a save file must work without that flag.
    const Ref<ListCollection> loaded = row.make();
    EXPECT_EQ(loaded->LoadFromXml(file), nullptr);
    EXPECT_EQ(test_support::KeysOf(*loaded), test_support::KeysOf(*list));
    // Item 2 is East. It was Clean in the list that was saved but comes back New, so a loaded
    // record counts as one still to be added.
    EXPECT_EQ(loaded->Item(Variant(2))->ObjectState(), foObjectStateNew);
    // The link between East and Sales is rebuilt on loading, so the nesting lists show one child
    // again.
    EXPECT_EQ(ChildrenOf(*loaded, "Sales").size(), row.hierarchical ? 1u : 0u) << row.word;

    EXPECT_EQ(ErrorNumberOf([&] { loaded->LoadFromXml((folder.Path() / "missing.xml").string()); }),
              errors::SaveFileUnreadable.number);
    // A file that cannot be read raises an error and leaves the members loaded before untouched.
    EXPECT_EQ(test_support::KeysOf(*loaded), test_support::KeysOf(*list));
  }
}

TEST_F(ClassificationCollections, TheFilteredQueriesReplaceTheMembersOnlyWhenAnswered) {
  // Not made the master, and the requests expected further down carry no requestID, unlike those
  // of the master lists above.
  const auto classes = New<Classes>();
  processor->Answer(ClassificationQueryAnswer("Class", "0", ClassificationRet("Class", "Sales")));
  EXPECT_EQ(classes->GetByNameRange("A", "C", {.MaxReturned = 10}), 1);
  // The failed query still returns 1, because Sales from the query before stays in the list.
  processor->Answer(ClassificationQueryAnswer("Class", "500"));
  EXPECT_EQ(classes->GetByNameMatch("al", fwMatchContains), 1);
  // A successful answer without rows does replace the members, so the count drops from 1 to 0.
  processor->Answer(ClassificationQueryAnswer("Class", "0"));
  // The default Date is an open start and is sent as "None", while the end is written with its
  // time of day.
  EXPECT_EQ(classes->GetByDateSpan(automation::Date(), automation::Date::FromParts(2023, 3, 1, 12, 0, 0)), 0);
  const size_t calls = processor->Calls().size();
  // The value 4 is outside the enumeration's range. It must be refused before a request goes out,
  // which the unchanged call count confirms.
  EXPECT_EQ(ErrorNumberOf([&] { classes->GetByNameMatch("al", static_cast<fwEnumMatchType>(4)); }),
            errors::InvalidEnumValue.number);
  EXPECT_EQ(processor->Calls().size(), calls);

  // Checks the three queries that were sent, in order. The refused one must not appear among them,
  // so this has to run before the calls below add more.
  std::vector<std::string> sent;
  for (const auto& call : processor->Calls()) sent.push_back(call.request);
  EXPECT_THAT(sent, ElementsAre(Request("<ClassQueryRq><MaxReturned>10</MaxReturned><NameRangeFilter>"
                                         "<FromName>A</FromName><ToName>C</ToName></NameRangeFilter></ClassQueryRq>"),
                                 Request("<ClassQueryRq><NameFilter><MatchCriterion>Contains</MatchCriterion>"
                                         "<Name>al</Name></NameFilter></ClassQueryRq>"),
                                 Request("<ClassQueryRq><FromModifiedDate>None</FromModifiedDate>"
                                         "<ToModifiedDate>2023-03-01T12:00:00</ToModifiedDate></ClassQueryRq>")));

  // With a database path the answer goes to the export, which finds no such file.
  processor->Answer(ClassificationQueryAnswer("Class", "0", ClassificationRet("Class", "Sales")));
  // The date query left the list empty, so it is filled again with Sales. Without a member here
  // the last check could not show that the failed export changes nothing.
  classes->GetAll();
  processor->Answer(ClassificationQueryAnswer("Class", "0", ClassificationRet("Class", "Other")));
  EXPECT_EQ(ErrorNumberOf([&] { classes->GetByNameRange("A", "Z", {.MaxReturned = 0,
                                                                   .sMDBPath = "c:\\export\\company.mdb"}); }),
            errors::DatabaseFileNotFound.number);
  // "Other" was in the answer but did not become a member, since a query with a database path
  // leaves the collection as it was.
  EXPECT_THAT(test_support::KeysOf(*classes), ElementsAre("Sales"));
}

// The customer messages commit in their own builder: the product's words
// reach the members decoded, and a later commit that sends nothing does not
// raise the status that builder kept.
TEST_F(ClassificationCollections, CommitAnswersReachTheirMembersDecoded) {
  const auto messages = New<CustomerMessages>();
  messages->SetIsMaster(true);
  // The order of the three Adds matters: the commit numbers its requests in this order, so the
  // refusals for "2" and "3" below belong to Again and Later.
  const Ref<CustomerMessage> thanks = messages->Add({.Name = "Thanks"});
  const Ref<CustomerMessage> again = messages->Add({.Name = "Again"});
  const Ref<CustomerMessage> later = messages->Add({.Name = "Later"});
  const std::string stored = ClassificationRet("CustomerMsg", "Thanks", "", "80-7");
  // One response holds all three answers, because the commit sends its New members together.
  processor->Answer(
      ResponseOf({{.message = "CustomerMsgAddRs", .ret = stored},
                  Refusal("CustomerMsgAddRs", "2", "3100", "The name &quot;Again&quot; is in use"),
                  Refusal("CustomerMsgAddRs", "3", "3180", "Fenwold error message: Tom &amp; Jerry are busy")}));
  // One stored record does not save the commit from raising. The accepted member still becomes
  // Clean and takes its ListID from the answer.
  EXPECT_EQ(ErrorNumberOf([&] { messages->Commit(); }), errors::CommitErrors.number);
  EXPECT_EQ(thanks->ObjectState(), foObjectStateClean);
  EXPECT_EQ(thanks->ListID(), "80-7");
  // The collection gathers one error for each refused member, and each member also keeps its own.
  EXPECT_EQ(messages->Errors()->Count(), 2);
  ASSERT_EQ(again->Errors()->Count(), 1);
  // Status 3100 is turned into the library's own NameExists error on the field Name, so callers
  // need not know the product's codes.
  EXPECT_EQ(again->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
  EXPECT_EQ(again->Errors()->Item(Variant(1))->Field(), "Name");
  ASSERT_EQ(later->Errors()->Count(), 1);
  // The text before " error message: " becomes the field, "Fenwold: ", and the rest the
  // description, with &amp; decoded to a plain ampersand.
  EXPECT_EQ(later->Errors()->Item(Variant(1))->Field(), "Fenwold: ");
  EXPECT_EQ(later->Errors()->Item(Variant(1))->Description(), "Tom & Jerry are busy");
  // A refused record stays New and would be sent again by the next commit. That is why Again and
  // Later are removed before Commit2 below.
  EXPECT_EQ(later->ObjectState(), foObjectStateNew);

  messages->Remove(Variant("Again"));
  messages->Remove(Variant("Later"));
  // Leaves a failed status behind. Commit2 then has nothing to send and must return 0 instead of
  // reporting that old status.
  processor->Answer(ClassificationQueryAnswer("CustomerMsg", "500"));
  EXPECT_EQ(messages->GetByFullName("Nobody"), nullptr);
  const size_t calls = processor->Calls().size();
  EXPECT_EQ(messages->Commit2(), 0);
  EXPECT_EQ(processor->Calls().size(), calls);
}

TEST(ClassificationCollectionInterfaces, StandInTheirSlotOrder) {
  using ::pellamor::test_support::Slot;
  using Kind = automation::MemberKind;
  // The order of the entries is what is tested, and the customer messages below pick from this
  // list by index. Inserting or moving an entry here shifts those indices too.
  const std::vector<Slot> front = {{"Item", Kind::Method},   {"Add", Kind::Method},     {"Delete", Kind::Method},
                                   {"Errors", Kind::Get},    {"ItemExists", Kind::Get}, {"Count", Kind::Get},
                                   {"NewEnum", Kind::Get},   {"Remove", Kind::Method},  {"Clear", Kind::Method}};
  std::vector<Slot> queries;
  for (const std::string_view name : {"GetAll", "GetActive", "GetByFullName", "GetByListID", "GetByNameRange",
                                      "GetByNameMatch", "GetByDateSpan", "Commit2", "Commit"})
    queries.push_back({name, Kind::Method});
  // A readable and writable property takes two slots, one for Get and one for Let, so XMLSaveStart
  // and XMLSaveEnd appear twice.
  const std::vector<Slot> saveFiles = {{"SaveToXml", Kind::Method}, {"LoadFromXml", Kind::Method},
                                       {"XMLSaveStart", Kind::Get}, {"XMLSaveStart", Kind::Let},
                                       {"XMLSaveEnd", Kind::Get},   {"XMLSaveEnd", Kind::Let}};
  const Slot validate{"Validate", Kind::Method};

  std::vector<Slot> standard = front;
  standard.insert(standard.end(), queries.begin(), queries.end());
  standard.push_back(validate);
  standard.insert(standard.end(), saveFiles.begin(), saveFiles.end());
  // The customer messages are left out because their interface has an order of its own, checked
  // below.
  for (const ClassificationListRow& row : kRows)
    if (row.word != "CustomerMsg") ::pellamor::test_support::ExpectSlots(*row.make()->Members(), standard);

  // Same members in another order: Errors, ItemExists, Item, Count, NewEnum, Remove, Clear, Add,
  // Delete. Validate also moves, from before the save file members to the very end.
  std::vector<Slot> messages = {front[3], front[4], front[0], front[5], front[6],
                                front[7], front[8], front[1], front[2]};
  messages.insert(messages.end(), queries.begin(), queries.end());
  messages.insert(messages.end(), saveFiles.begin(), saveFiles.end());
  messages.push_back(validate);
  ::pellamor::test_support::ExpectSlots(*New<CustomerMessages>()->Members(), messages);
}

}  // namespace
}  // namespace pellamor
