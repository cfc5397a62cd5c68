// The sales rep and its collection: the record's table, interface and
// bodies; its validation with the entity lookup it sends (by full name, or
// by ListID for a reference that holds only that); the collection's Add,
// commit and interface, against scripted answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/SalesReps.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumberOf;
using test_support::ErrorNumbers;
using test_support::Message;
using test_support::Refusal;
using test_support::Request;
using test_support::ResponseOf;
using test_support::Slot;
using testing::ElementsAre;

// Both arguments go into the XML unescaped. The entity reference is passed as inner markup so that
// a test can give a ListID, a FullName or both. The rep's own ListID is fixed, so use it for one
// rep per answer.
std::string RepRet(const std::string& initials, const std::string& entityRef) {
  return "<SalesRepRet><ListID>50-1</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated>"
         "<TimeModified>2023-01-09T08:00:00</TimeModified><EditSequence>3</EditSequence><Initial>" + initials +
         "</Initial><IsActive>true</IsActive><SalesRepEntityRef>" + entityRef + "</SalesRepEntityRef>"
         "<UserData>tag</UserData></SalesRepRet>";
}

// The kind becomes the element name, so "Vendor" gives a VendorRet, while an empty kind gives
// status 1 and no Ret. The Ret holds no name, which leaves the element name as what tells an
// acceptable entity from a customer.
std::string EntityAnswer(const std::string& kind) {
  if (kind.empty()) return ResponseOf(Message("EntityQueryRs", "1"));
  return ResponseOf(Message("EntityQueryRs", "0", "<" + kind + "Ret><ListID>20-1</ListID></" + kind + "Ret>"));
}

class SalesRepLists : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().errorMode = true;
    // Add refuses with MasterOnly on a collection that is not marked as master, as the last part
    // of the commit test shows.
    master->SetIsMaster(true);
  }

  // Needs at least one earlier call, since back() on an empty list is undefined.
  std::string LastRequest() const { return processor->Calls().back().request; }

  // Members are built in order, so the scripted processor is in the session before the collection
  // exists.
  Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
  Ref<SalesReps> master = New<SalesReps>();
};

TEST(SalesRepRecord, ReadsBackWhatItWritesAndStandsInItsSlotOrder) {
  test_support::ExpectTablesConsistent<SalesRep>(RepRet("JS", "<ListID>20-1</ListID><FullName>Jo Smith</FullName>"));
  // The order of this list is what is being checked, so a new member must be put at its exact
  // place and not just appended. UserData and Entity each have Let before Get.
  std::vector<Slot> slots;
  for (const char* get : {"ObjectState", "ListID", "CollectionKey", "Errors"}) slots.push_back({get, MemberKind::Get});
  slots.insert(slots.end(), {{"UserData", MemberKind::Let}, {"UserData", MemberKind::Get}});
  for (const char* get : {"IsActive", "TimeCreated", "TimeModified", "EditSequence", "FullName", "Initial"})
    slots.push_back({get, MemberKind::Get});
  slots.insert(slots.end(),
               {{"Entity", MemberKind::Let}, {"Entity", MemberKind::Get}, {"Validate", MemberKind::Method}});
  test_support::ExpectSlots(*New<SalesRep>()->Members(), slots);
}

TEST_F(SalesRepLists, ARepIsKnownByItsInitials) {
  processor->Answer(ResponseOf(Message("SalesRepQueryRs", "0", RepRet("JS", "<FullName>Jo Smith</FullName>"))));
  master->GetAll();
  // The key is "JS" but the search uses "js": lookup by key ignores case.
  const Ref<SalesRep> rep = master->Item(Variant("js"));
  EXPECT_EQ(rep->FullName(), "JS");
  EXPECT_EQ(rep->CollectionKey(), "JS");
  EXPECT_EQ(rep->Initial(), "JS");
  // Asked through the base type, a rep has neither name, parent nor children, although FullName
  // gives its initials.
  EXPECT_EQ(Ref<pmListObject>(rep)->Name(), "");
  EXPECT_EQ(Ref<pmListObject>(rep)->Parent(), "");
  EXPECT_EQ(Ref<pmListObject>(rep)->Children(), nullptr);
  automation::Arguments none;
  // The default member is the entity, not the initials that serve as key.
  EXPECT_EQ(automation::InvokeDefault(*rep, none).ToString(), "Jo Smith");

  // Written out instead of using ErrorNumberOf because the error's source is checked as well as
  // its number.
  try {
    rep->SetProperty("Entity", Variant("Someone Else"));
    ADD_FAILURE() << "the entity of a rep read from the company file changed";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Number(), errors::FieldCannotBeModified.number);
    EXPECT_EQ(e.Source(), "SalesRep");
  }
  EXPECT_EQ(rep->Entity(), "Jo Smith");
  // The rep is unchanged since it was read, so Validate succeeds without sending an entity lookup.
  const size_t calls = processor->Calls().size();
  EXPECT_TRUE(rep->Validate());
  EXPECT_EQ(processor->Calls().size(), calls);
}

TEST_F(SalesRepLists, ValidationLooksTheEntityUp) {
  struct Case {
    const char* what;
    std::string initials;
    std::string entity;
    std::string answer;  // the kind of record the product holds; empty for none
    std::vector<int32_t> errors;
  };
  // The long cases sit on both sides of the limits: 5 initials and 31 characters of name pass, 6
  // and 32 fail. A customer is found but not accepted, which is a different error from finding
  // nobody. The initials must differ between rows, since the reps all join one collection.
  const Case cases[] = {
      {"an employee", "ABCDE", std::string(31, 'e'), "Employee", {}},
      {"a vendor", "V", "Supplies Inc", "Vendor", {}},
      {"an other name", "ON", "Petty Cash", "OtherName", {}},
      {"a customer", "CU", "Acme", "Customer", {errors::SalesRepEntityInvalid.number}},
      {"nobody", "NB", "Nobody", "", {errors::SalesRepEntityNotFound.number}},
      {"long initials and name", "ABCDEF", std::string(32, 'e'), "Employee",
       {errors::InitialsTooLong.number, errors::SalesRepEntityTooLong.number}},
  };
  for (const Case& c : cases) {
    const Ref<SalesRep> rep = master->Add({.Initial = c.initials, .EntityFullName = c.entity});
    // The answer has to be queued before Validate, which sends its lookup during the call.
    processor->Answer(EntityAnswer(c.answer));
    EXPECT_EQ(rep->Validate(), c.errors.empty()) << c.what;
    EXPECT_EQ(ErrorNumbers(*rep->Errors()), c.errors) << c.what;
    // The lookup is sent even when the initials or the name are too long, so those errors do not
    // cut validation short.
    EXPECT_EQ(LastRequest(), Request("<EntityQueryRq requestID = \"1\"><FullName>" + c.entity +
                                     "</FullName></EntityQueryRq>"))
        << c.what;
  }

  // Without an entity nothing is asked.
  const Ref<SalesRep> none = master->Add({.Initial = "NO"});
  const size_t calls = processor->Calls().size();
  EXPECT_FALSE(none->Validate());
  // The missing entity is reported twice over, as a required name and as an entity not found,
  // although no lookup was made.
  EXPECT_THAT(ErrorNumbers(*none->Errors()),
              ElementsAre(errors::SalesRepNameRequired.number, errors::SalesRepEntityNotFound.number));
  EXPECT_EQ(processor->Calls().size(), calls);
}

// A rep read from a save file names its entity by ListID alone; the lookup
// asks for that ListID instead of an empty name.
TEST_F(SalesRepLists, AnEntityHeldByListIDAloneIsLookedUpByIt) {
  processor->Answer(ResponseOf(Message("SalesRepQueryRs", "0", RepRet("JS", "<ListID>20-1</ListID>"))));
  master->GetAll();
  // Items can also be fetched by position, counted from 1.
  const Ref<SalesRep> rep = master->Item(Variant(1));
  // A rep just read would validate without a lookup, so it is marked as new to force one. The same
  // state makes Commit below send it as an add.
  rep->SetObjectState(foObjectStateNew);
  processor->Answer(EntityAnswer("Employee"));
  EXPECT_TRUE(rep->Validate());
  EXPECT_EQ(LastRequest(), Request("<EntityQueryRq requestID = \"1\"><ListID>20-1</ListID></EntityQueryRq>"));


  // Its add body names the entity by that ListID too.
  processor->Answer(EntityAnswer("Employee"));
  // Commit validates the rep again, so the lookup answer queued above is used up first and this
  // one then replies to the add request.
  processor->Answer(ResponseOf(
      {.message = "SalesRepAddRs", .ret = RepRet("JS", "<ListID>20-1</ListID><FullName>Jo Smith</FullName>")}));
  EXPECT_EQ(master->Commit(), 0);
  EXPECT_EQ(LastRequest(), Request("<SalesRepAddRq requestID = \"1\"><SalesRepAdd><Initial>JS</Initial><IsActive>true"
                                   "</IsActive><SalesRepEntityRef><ListID>20-1</ListID></SalesRepEntityRef>"
                                   "</SalesRepAdd></SalesRepAddRq>"));
  // The rep held only a ListID until now; the name comes from the Ret in the add answer, which is
  // read back into the record.
  EXPECT_EQ(rep->Entity(), "Jo Smith");
}

TEST_F(SalesRepLists, AddAndCommitWriteTheInitialsAndTheEntity) {
  const Ref<SalesRep> rep = master->Add({.Initial = "JS", .EntityFullName = "Jo Smith"});
  const Ref<SalesRep> plain = master->Add({.IsActive = false});
  EXPECT_EQ(rep->ObjectState(), foObjectStateNew);
  // Keys clash regardless of case, and the refused rep does not stay in the collection: the count
  // is still 2.
  EXPECT_EQ(ErrorNumberOf([&] { master->Add({.Initial = "js"}); }), automation::errors::DuplicateKey);
  EXPECT_EQ(master->Count(), 2);

  processor->Answer(EntityAnswer("Employee"));
  processor->Answer(EntityAnswer(""));
  processor->Answer(
      ResponseOf(Refusal("SalesRepAddRs", "1", "3140", "There is an invalid reference to Jo Smith")));
  EXPECT_EQ(ErrorNumberOf([&] { master->Commit(); }), errors::CommitErrors.number);
  // The last request is the add for JS, so no add was sent after it for the rep that failed
  // validation.
  EXPECT_EQ(LastRequest(), Request("<SalesRepAddRq requestID = \"1\"><SalesRepAdd><Initial>JS</Initial><IsActive>true"
                                   "</IsActive><SalesRepEntityRef><FullName>Jo Smith</FullName></SalesRepEntityRef>"
                                   "</SalesRepAdd></SalesRepAddRq>"));
  // A refused add leaves the rep new, with the refusal as its single error.
  EXPECT_EQ(rep->ObjectState(), foObjectStateNew);
  EXPECT_EQ(rep->Errors()->Count(), 1);
  EXPECT_THAT(ErrorNumbers(*plain->Errors()),
              ElementsAre(errors::SalesRepNameRequired.number, errors::SalesRepEntityNotFound.number));

  const auto other = New<SalesReps>();
  // This collection was never marked as master. The refusal is raised to the caller but not kept
  // in the collection's own error list.
  EXPECT_EQ(ErrorNumberOf([&] { other->Add({.Initial = "XX"}); }), errors::MasterOnly.number);
  EXPECT_EQ(other->Errors()->Count(), 0);

  // The saved form of a rep never read: no dates, the entity by name.
  EXPECT_EQ(test_support::SavedFormOf(rep),
            "<SalesRepQueryRs requestID = \"1\"><SalesRepRet><ListID></ListID><TimeCreated>None</TimeCreated>"
            "<TimeModified>None</TimeModified><EditSequence></EditSequence><Initial>JS</Initial><IsActive>true"
            "</IsActive><SalesRepEntityRef><FullName>Jo Smith</FullName></SalesRepEntityRef></SalesRepRet>"
            "</SalesRepQueryRs>");
}

TEST(SalesRepsInterface, StandsInItsSlotOrder) {
  // Order matters here too. Commit2 stands before Commit, and the XMLSave properties have Get
  // before Let, the reverse of the properties on the record.
  std::vector<Slot> slots = {{"Errors", MemberKind::Get},   {"ItemExists", MemberKind::Get},
                             {"Item", MemberKind::Method},  {"Count", MemberKind::Get},
                             {"NewEnum", MemberKind::Get},  {"Remove", MemberKind::Method},
                             {"Clear", MemberKind::Method}};
  for (const char* method : {"Add", "Delete", "GetAll", "GetActive", "GetByFullName", "GetByListID", "GetByNameRange",
                             "GetByNameMatch", "GetByDateSpan", "Commit2", "Commit", "SaveToXml", "LoadFromXml"})
    slots.push_back({method, MemberKind::Method});
  slots.insert(slots.end(), {{"XMLSaveStart", MemberKind::Get},
                             {"XMLSaveStart", MemberKind::Let},
                             {"XMLSaveEnd", MemberKind::Get},
                             {"XMLSaveEnd", MemberKind::Let},
                             {"Validate", MemberKind::Method}});
  test_support::ExpectSlots(*New<SalesReps>()->Members(), slots);
}

}  // namespace
}  // namespace pellamor
