// List references: reading and writing them, resolving them through the
// company's Lists, and linking the records of a list to their parents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using example::ExampleList;
using example::ExampleRecord;
using test_support::ShipMethodRet;
using ::pellamor::test_support::ErrorNumberOf;
using testing::ElementsAre;

using ::pellamor::test_support::ElementOf;

// Without a listID the reference is known by name alone, so resolving it has to go by FullName.
Ref<pmListObjectRef> Reference(foEnumListType list, const std::string& fullName, const std::string& listID = "") {
  const auto ref = New<pmListObjectRef>();
  ref->SetList(list);
  ref->SetFullName(fullName);
  ref->SetListID(listID);
  return ref;
}

// What a writer puts into a fresh builder.
template <class Write> std::string Written(Write&& write) {
  // A new builder for each call, so the result is exactly what this one writer added, and "" means
  // it wrote nothing.
  const auto builder = New<xmlBldr>();
  write(*builder);
  return builder->GetXML();
}

// ---- Reading and writing ----

TEST(pmListObjectRefValue, ReadsItsIdentityFromTheReferenceElement) {
  const auto ref = New<pmListObjectRef>();
  // The unknown element between the two known ones must not stop the reading. The list type stays
  // at its zero value: it is not derived from the tag "TermsRef", so the caller has to set it.
  ref->FromDom(ElementOf("<TermsRef><ListID>40-1</ListID><Other>x</Other><FullName>Net 30</FullName></TermsRef>"));
  EXPECT_EQ(ref->ListID(), "40-1");
  EXPECT_EQ(ref->FullName(), "Net 30");
  EXPECT_EQ(ref->List(), foEnumListType{});
}

TEST(pmListObjectRefValue, ToXMLPrefersTheListIDAndNamesItsTagAfterTheListType) {
  // The ListID wins when both are set, and the name is written when there is no ID. With neither,
  // nothing is written, but the tag is still handed back.
  const struct {
    foEnumListType list;
    const char* fullName;
    const char* listID;
    const char* tag;
    const char* written;
  } cases[] = {
      {foListCustomerTypes, "Retail", "60-1", "CustomerTypeRef",
       "<CustomerTypeRef><ListID>60-1</ListID></CustomerTypeRef>"},
      {foListCustomerTypes, "Retail", "", "CustomerTypeRef",
       "<CustomerTypeRef><FullName>Retail</FullName></CustomerTypeRef>"},
      {foListSalesTaxCodes, "", "70-2", "SalesTaxCodeRef", "<SalesTaxCodeRef><ListID>70-2</ListID></SalesTaxCodeRef>"},
      {foListTerms, "", "", "TermsRef", ""},
  };
  for (const auto& c : cases) {
    const auto ref = Reference(c.list, c.fullName, c.listID);
    // Starts empty for each case, because ToXML derives a tag from the list type when it gets an
    // empty one and returns it through this argument.
    std::string tag;
    EXPECT_EQ(Written([&](xmlBldr& builder) { ref->ToXML(builder, tag); }), c.written);
    EXPECT_EQ(tag, c.tag);
  }
  const auto ref = Reference(foListCustomerTypes, "Retail");
  // A tag that is already filled is used as given and left alone, so "TypeRef" replaces the
  // "CustomerTypeRef" that the list type would give.
  std::string given = "TypeRef";
  EXPECT_EQ(Written([&](xmlBldr& builder) { ref->ToXML(builder, given); }),
            "<TypeRef><FullName>Retail</FullName></TypeRef>");
  EXPECT_EQ(given, "TypeRef");
}

TEST(pmListObjectRefValue, AReferenceOfAnUnknownListTypeCannotNameItsTag) {
  // 12 is no known list type. The tag is left empty, so it would have to come from the type, and
  // the write raises UnknownCode.
  const auto ref = Reference(static_cast<foEnumListType>(12), "Anything");
  std::string tag;
  EXPECT_EQ(ErrorNumberOf([&] { Written([&](xmlBldr& builder) { ref->ToXML(builder, tag); }); }),
            errors::UnknownCode.number);
}

class ReferenceWriting : public test_support::SessionTest {};

TEST_F(ReferenceWriting, WriteRefXMLPrefersTheFullName) {
  // Version 3 meets a minimum of "1" and fails the "4" of the last case.
  SetVersion("3.0", "3");
  // The order is the reverse of ToXML: the name comes before the ListID. With force set and no
  // name, an empty FullName element is written even if a ListID is present, as in the third case.
  // An unmet minimum version suppresses everything, force included.
  const struct {
    const char* fullName;
    const char* listID;
    bool force;
    const char* minVersion;
    const char* written;
  } cases[] = {
      {"Net 30", "40-1", false, "1", "<TermsRef><FullName>Net 30</FullName></TermsRef>"},
      {"", "40-1", false, "1", "<TermsRef><ListID>40-1</ListID></TermsRef>"},
      {"", "40-1", true, "1", "<TermsRef><FullName></FullName></TermsRef>"},
      {"", "", false, "1", ""},
      {"", "", true, "1", "<TermsRef><FullName></FullName></TermsRef>"},
      {"Net 30", "40-1", true, "4", ""},
  };
  for (const auto& c : cases) {
    const auto ref = Reference(foListTerms, c.fullName, c.listID);
    EXPECT_EQ(Written([&](xmlBldr& builder) {
                WriteRefXML(*ref, builder, "TermsRef", c.force, automation::Currency::Parse(c.minVersion));
              }),
              c.written)
        << c.fullName << "|" << c.listID << "|" << c.force << "|" << c.minVersion;
  }
}

TEST(pmListObjectRefValue, IsReachedLateBoundWithItsFullNameAsDefault) {
  const auto ref = Reference(foListTerms, "Net 30", "40-1");
  automation::PutProperty(*ref, "UserData", Variant("mine"));
  automation::Arguments none;
  // Invoking the reference without naming a member gives its full name.
  EXPECT_EQ(automation::InvokeDefault(*ref, none).ToString(), "Net 30");
  EXPECT_EQ(automation::Invoke(ref, "ListID").ToString(), "40-1");
  EXPECT_EQ(automation::Invoke(ref, "List").ToLong(), foListTerms);
  EXPECT_EQ(automation::Invoke(ref, "UserData").ToString(), "mine");
}

// ---- Resolution through the company's Lists ----

class ListReferences : public test_support::CompanySessionTest {
protected:
  // The base fixture has to be set up before a list can be registered, and the answer has to be in
  // place before GetAll asks for it. Afterwards the list holds "Ground" with ListID "80-1", and
  // one request has been sent.
  void SetUp() override {
    CompanySessionTest::SetUp();
    shipMethods = RegisterList();
    AnswerShipMethodQuery(ShipMethodRet("Ground", "80-1"));
    shipMethods->GetAll();
  }

  // Includes the request made by SetUp, so the tests compare the count before and after rather
  // than with zero.
  size_t Sent() const { return processor->Calls().size(); }

  Ref<ExampleList> shipMethods;
};

TEST_F(ListReferences, ObjectFindsAHeldRecordWithoutARequest) {
  // Lower case on purpose: the held record is named "Ground", and the match ignores case.
  const auto ref = Reference(foListShipMethods, "ground");
  const size_t before = Sent();
  const Ref<pmListObject> found = ref->Object();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name(), "Ground");
  EXPECT_EQ(Sent(), before);
  // The late-bound property must give the very same object, not another one for the same record.
  EXPECT_EQ(automation::Invoke(ref, "Object").ToObject().get(), static_cast<automation::Object*>(found.get()));
}

TEST_F(ListReferences, ObjectAsksTheProductOnceAndKeepsWhatItFound) {
  const auto ref = Reference(foListShipMethods, "Air");
  // The answer is put in place first, because Object sends its query at once when the list does
  // not hold the name.
  AnswerShipMethodQuery(ShipMethodRet("Air", "80-2"));
  const Ref<pmListObject> found = ref->Object();
  EXPECT_EQ(LastRequest(), test_support::Request("<ShipMethodQueryRq><FullName>Air</FullName></ShipMethodQueryRq>"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ListID(), "80-2");
  // The record that was fetched also joins the company's list, so later look-ups by other
  // references find it there.
  EXPECT_TRUE(shipMethods->ItemExists(Variant("Air")));

  const size_t before = Sent();
  // With the list emptied, the second Object call can succeed without a request just because the
  // reference kept what it found.
  shipMethods->Clear();
  EXPECT_EQ(ref->Object(), found);
  EXPECT_EQ(Sent(), before);
}

TEST_F(ListReferences, ANewFullNameResolvesAnew) {
  const auto ref = Reference(foListShipMethods, "Ground");
  const Ref<pmListObject> ground = ref->Object();
  AnswerShipMethodQuery(ShipMethodRet("Air", "80-2"));
  // Setting another name must drop the object kept from the first look-up, or "Ground" would be
  // returned for "Air".
  ref->SetFullName("Air");
  const Ref<pmListObject> air = ref->Object();
  ASSERT_NE(air, nullptr);
  EXPECT_NE(air, ground);
  EXPECT_EQ(air->Name(), "Air");
}

TEST_F(ListReferences, ARecordThatDoesNotExistIsNothingAndIsAskedForAgain) {
  const auto ref = Reference(foListShipMethods, "Sled");
  // An answer without a record. A failed look-up is not remembered, so each of the three calls
  // below needs an answer of its own.
  AnswerShipMethodQuery("", "1");
  EXPECT_EQ(ref->Object(), nullptr);
  AnswerShipMethodQuery("", "1");
  EXPECT_EQ(ref->Object(), nullptr);
  AnswerShipMethodQuery("", "1");
  EXPECT_FALSE(IsRefValid(*ref));
  // One request from SetUp and three from the failed look-ups.
  EXPECT_EQ(processor->Calls().size(), 4u);
}

TEST_F(ListReferences, AListIDAloneResolvesOnlyThroughTheSharedRoutine) {
  const auto ref = Reference(foListShipMethods, "", "80-7");
  const size_t before = Sent();
  // Object goes by the full name. Without one it returns nothing and sends nothing, even though a
  // ListID is set.
  EXPECT_EQ(ref->Object(), nullptr);
  EXPECT_EQ(Sent(), before);

  AnswerShipMethodQuery(ShipMethodRet("Rail", "80-7"));
  // The shared routine falls back to the ListID and queries by it. The name of the record it finds
  // is not copied into the reference, as the last check shows.
  const Ref<pmListObject> found = ResolveListObjectRef(*ref);
  EXPECT_EQ(LastRequest(), test_support::Request("<ShipMethodQueryRq><ListID>80-7</ListID></ShipMethodQueryRq>"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name(), "Rail");
  EXPECT_EQ(ref->FullName(), "");
}

TEST_F(ListReferences, ResolvingByFullNameGivesTheReferenceItsListID) {
  const auto ref = Reference(foListShipMethods, "Air");
  AnswerShipMethodQuery(ShipMethodRet("Air", "80-2"));
  EXPECT_TRUE(IsRefValid(*ref));
  // The ListID of the fetched record is stored in the reference. This changes what ToXML writes
  // afterwards: the ID in place of the name.
  EXPECT_EQ(ref->ListID(), "80-2");
  std::string tag;
  EXPECT_EQ(Written([&](xmlBldr& builder) { ref->ToXML(builder, tag); }),
            "<ShipMethodRef><ListID>80-2</ListID></ShipMethodRef>");

  // A record the list already holds is valid without a query, and the reference then gets no
  // ListID, although "Ground" has "80-1".
  const auto held = Reference(foListShipMethods, "Ground");
  EXPECT_TRUE(IsRefValid(*held));
  EXPECT_EQ(held->ListID(), "");
}

TEST_F(ListReferences, AnEmptyReferenceIsAcceptedWithoutARequest) {
  const size_t before = Sent();
  // Neither call sends a request: the first reference is empty, and the second names a record the
  // list holds.
  EXPECT_TRUE(IsRefEmptyOrValid(*Reference(foListShipMethods, "")));
  EXPECT_TRUE(IsRefEmptyOrValid(*Reference(foListShipMethods, "Ground")));
  EXPECT_EQ(Sent(), before);
  AnswerShipMethodQuery("", "1");
  EXPECT_FALSE(IsRefEmptyOrValid(*Reference(foListShipMethods, "Sled")));
}

TEST_F(ListReferences, ListTypesWithoutACollectionOrARowCannotResolve) {
  // The list is a plain integer because 12 and 0 are no list types. Known types for which the
  // company has no collection fail at the look-up in its Lists. Unknown numbers fail earlier, with
  // UnknownCode.
  const struct {
    int32_t list;
    int32_t error;
  } cases[] = {
      {foListAccounts, automation::errors::InvalidProcedureCall},
      {foListJournalEntries, automation::errors::InvalidProcedureCall},
      {12, errors::UnknownCode.number},
      {0, errors::UnknownCode.number},
  };
  for (const auto& c : cases) {
    const auto ref = Reference(static_cast<foEnumListType>(c.list), "Anyone");
    EXPECT_EQ(ErrorNumberOf([&] { ref->Object(); }), c.error) << c.list;
    // Both ways of resolving must report the same error.
    EXPECT_EQ(ErrorNumberOf([&] { ResolveListObjectRef(*ref); }), c.error) << c.list;
  }
}

TEST_F(ListReferences, ResolutionNeedsTheSessionsCompany) {
  // Even a record that was loaded in SetUp is out of reach, since the way to any list leads
  // through the session's company.
  Session().company = nullptr;
  const auto ref = Reference(foListShipMethods, "Ground");
  EXPECT_EQ(ErrorNumberOf([&] { ref->Object(); }), errors::NoSession.number);
  EXPECT_EQ(ErrorNumberOf([&] { FindListObjectByName("Ground", foListShipMethods); }), errors::NoSession.number);
}

TEST_F(ListReferences, FindListObjectByNameAsksOnlyForWhatIsNotHeld) {
  const size_t before = Sent();
  EXPECT_EQ(FindListObjectByName("GROUND", foListShipMethods)->Name(), "Ground");
  EXPECT_EQ(Sent(), before);
  AnswerShipMethodQuery(ShipMethodRet("Air", "80-2"));
  EXPECT_EQ(FindListObjectByName("Air", foListShipMethods)->Name(), "Air");
  // Exactly one request more, for "Air". "GROUND" was answered from the list.
  EXPECT_EQ(Sent(), before + 1);
}

// ---- A list with parents and children ----

// An example record with a parent of its own and references to its children.
class TreeRecord : public ExampleRecord {
public:
  // parent is the full name of the parent, such as "Freight:Air", not just its last part. The
  // record is set to Clean so that it counts as loaded rather than New.
  TreeRecord(const std::string& name, const std::string& parent) : parent_(parent) {
    SetName(name);
    SetObjectState(foObjectStateClean);
  }
  std::string Parent() const override { return parent_; }
  Ref<pmListObjectRefs> ChildRefs() const { return children_; }

protected:
  // Hands out the same collection as ChildRefs, so the tests see what is added through the base
  // class.
  Ref<automation::Object> pmListObject_Children() const override { return children_; }

private:
  std::string parent_;
  Ref<pmListObjectRefs> children_ = New<pmListObjectRefs>();
};

// Also checks each reference on the way: it carries the list type and no ListID, so children are
// linked by name alone.
std::vector<std::string> ChildNames(const TreeRecord& record) {
  std::vector<std::string> names;
  const auto children = record.ChildRefs();
  for (const auto& ref : *children) {
    EXPECT_EQ(ref->List(), foListShipMethods);
    EXPECT_EQ(ref->ListID(), "");
    names.push_back(ref->FullName());
  }
  return names;
}

class ListHierarchy : public test_support::CompanySessionTest {
protected:
  Ref<TreeRecord> Hold(const std::string& name, const std::string& parent = "") {
    const auto record = New<TreeRecord>(name, parent);
    tree->AddExisting(record);
    return record;
  }

  // Not registered with the company, since linking works on the list it is given. The test of
  // ResolveParent registers it itself.
  Ref<ExampleList> tree = New<ExampleList>();
};

TEST_F(ListHierarchy, LoadedRecordsAreLinkedToTheParentsTheListHolds) {
  const auto freight = Hold("Freight");
  const auto sea = Hold("Sea", "Freight");
  const auto air = Hold("Air", "Freight");
  Hold("Overnight", "Freight:Air");
  // Its parent is not in the list. LinkChildren passes over such a record without an error.
  Hold("Orphan", "Gone");

  LinkChildren(*tree);
  // Children come in the order in which the list holds them, each under its full name.
  EXPECT_THAT(ChildNames(*freight), ElementsAre("Freight:Sea", "Freight:Air"));
  EXPECT_THAT(ChildNames(*air), ElementsAre("Freight:Air:Overnight"));
  EXPECT_TRUE(ChildNames(*sea).empty());

  // A second run adds the same names again and fails, so LinkChildren belongs after loading, once
  // for each list.
  EXPECT_EQ(ErrorNumberOf([&] { LinkChildren(*tree); }), automation::errors::DuplicateKey);
}

// Records loaded from a save file are New and held under pending keys; their
// parents are found by full name all the same.
TEST_F(ListHierarchy, ParentsAreFoundByFullNameWhateverKeyTheyAreHeldUnder) {
  const auto held = [&](const std::string& name, const std::string& parent) {
    const auto record = New<TreeRecord>(name, parent);
    // Marked as New before it is added, so that the list takes it under a pending key instead of
    // its name.
    record->MarkLoadedAsNew();
    tree->AddExisting(record);
    return record;
  };
  const auto freight = held("Freight", "");
  const auto air = held("Air", "Freight");
  // The parent is written in another case and is still found. The link is built from the child's
  // own text, hence "FREIGHT:AIR:Overnight" below.
  held("Overnight", "FREIGHT:AIR");
  ASSERT_THAT(freight->CollectionKey(), testing::StartsWith("Pending"));

  LinkChildren(*tree);
  EXPECT_THAT(ChildNames(*freight), ElementsAre("Freight:Air"));
  EXPECT_THAT(ChildNames(*air), ElementsAre("FREIGHT:AIR:Overnight"));
}

TEST_F(ListHierarchy, LinkingOneRecordIgnoresWhatCannotBeLinked) {
  const auto freight = Hold("Freight");
  const auto sea = Hold("Sea", "Freight");
  LinkChild(*tree, *sea);
  // Linking the same record twice is harmless here, while LinkChildren raises DuplicateKey on a
  // repeat.
  LinkChild(*tree, *sea);
  // A record whose parent is not held, and on the next line one without any parent: both calls do
  // nothing and raise nothing.
  LinkChild(*tree, *New<TreeRecord>("Lost", "Nowhere"));
  LinkChild(*tree, *freight);
  EXPECT_THAT(ChildNames(*freight), ElementsAre("Freight:Sea"));
}

TEST_F(ListHierarchy, ResolveParentNamesAnInvalidParentInTheRecordsErrors) {
  // ResolveParent looks in the company's Lists, so the list must be registered there under the
  // name that belongs to foListShipMethods.
  company->Lists()->AddObject(tree, "ShipMethod");
  const auto freight = Hold("Freight");
  // No parent is a valid state: the result is nothing, and no error is recorded.
  EXPECT_EQ(ResolveParent(*freight, foListShipMethods), nullptr);
  EXPECT_EQ(freight->Errors()->Count(), 0);

  const auto sea = Hold("Sea", "freight");
  EXPECT_EQ(ResolveParent(*sea, foListShipMethods), freight);

  // The parent is not in the list, so the product is asked, and it answers without a record. The
  // failure then goes into the record's own Errors and is not raised.
  AnswerShipMethodQuery("", "1");
  const auto lost = New<TreeRecord>("Lost", "Nowhere");
  EXPECT_EQ(ResolveParent(*lost, foListShipMethods), nullptr);
  ASSERT_EQ(lost->Errors()->Count(), 1);
  const auto error = lost->Errors()->Item(Variant(1));
  EXPECT_EQ(error->Number(), errors::InvalidParent.number);
  EXPECT_EQ(error->Field(), "Parent");
  EXPECT_EQ(error->Description(), "Invalid parent specified");
}

// ---- The collection of references ----

TEST_F(ListReferences, ReferencesAreKeptByFullName) {
  const auto refs = New<pmListObjectRefs>();
  // The ListID is optional. "Air" below is added without one and reads back as empty.
  const auto ground = refs->Add("Ground", foListShipMethods, "80-1");
  refs->Add("Air", foListShipMethods);
  EXPECT_EQ(ground->ListID(), "80-1");
  EXPECT_EQ(refs->Item(Variant("AIR"))->ListID(), "");
  EXPECT_EQ(refs->Item(Variant(1)), ground);
  EXPECT_EQ(refs->Count(), 2);

  // Keys are compared without case, so "ground" collides with "Ground". The failed Add leaves the
  // count at 2.
  EXPECT_EQ(ErrorNumberOf([&] { refs->Add("ground", foListShipMethods); }), automation::errors::DuplicateKey);
  EXPECT_EQ(refs->Count(), 2);
  EXPECT_EQ(ErrorNumberOf([&] { refs->Item(Variant("Sled")); }), automation::errors::InvalidProcedureCall);
  EXPECT_FALSE(refs->ItemExists(Variant("Sled")));
  // Positions run from 1 to the count, so with two references 2 exists and 3 does not. ItemExists
  // answers false where Item would raise.
  EXPECT_FALSE(refs->ItemExists(Variant(3)));
  EXPECT_TRUE(refs->ItemExists(Variant(2)));

  // Resolves the reference to its record. "Ground" is held by the list, so no answer has to be
  // prepared.
  EXPECT_EQ(refs->Object(Variant("Ground"))->Name(), "Ground");
  std::vector<std::string> names;
  automation::ForEach(*refs, [&](const Variant& ref) {
    names.push_back(ref.AsObject().As<pmListObjectRef>()->FullName());
  });
  EXPECT_THAT(names, ElementsAre("Ground", "Air"));

  refs->Remove(Variant("ground"));
  // After the removal "Air" moves up to position 1.
  EXPECT_EQ(refs->Item(Variant(1))->FullName(), "Air");
  refs->Clear();
  EXPECT_EQ(refs->Count(), 0);
}

TEST_F(ListReferences, TheCollectionResolvesAnewOnEveryCall) {
  const auto refs = New<pmListObjectRefs>();
  refs->Add("Air", foListShipMethods);
  // The first call finds nothing and the second, with a new answer, finds the record: the earlier
  // miss is not kept.
  AnswerShipMethodQuery("", "1");
  EXPECT_EQ(refs->Object(Variant(1)), nullptr);
  AnswerShipMethodQuery(ShipMethodRet("Air", "80-2"));
  EXPECT_EQ(automation::Invoke(refs, "Object", {Variant(1)}).ToObject().As<pmListObject>()->Name(), "Air");
  EXPECT_EQ(LastRequest(), test_support::Request("<ShipMethodQueryRq><FullName>Air</FullName></ShipMethodQueryRq>"));
}

}  // namespace
}  // namespace pellamor
