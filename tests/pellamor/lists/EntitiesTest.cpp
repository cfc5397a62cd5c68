// The entity collection against scripted answers: a mixed answer read into
// the four classes, a partial answer, the cached lookups and the kind of the
// record read last, the typed delete, the commit that refuses to add or
// modify, and mixed save files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmTimeInterval.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/EmployeePayroll.h"
#include "pellamor/lists/Entities.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/lists/ListCollectionChecks.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using namespace ::pellamor::test_support;
using automation::New;
using automation::Ref;
using automation::Variant;

const std::string kCustomer = "<CustomerRet><ListID>10-1</ListID><Name>Acme</Name><FullName>Acme</FullName></CustomerRet>";
// The ParentRef carries Acme's ListID, 10-1, and its full name. That reference is all that ties
// the job to its parent.
const std::string kJob =
    "<CustomerRet><ListID>10-2</ListID><Name>Harbour Job</Name><FullName>Acme:Harbour Job</FullName><ParentRef>"
    "<ListID>10-1</ListID><FullName>Acme</FullName></ParentRef><Sublevel>1</Sublevel></CustomerRet>";
// This record and the two below have no FullName element, so a lookup by full name has to find
// them by their Name.
const std::string kEmployee = "<EmployeeRet><ListID>20-1</ListID><Name>Ada Quill</Name></EmployeeRet>";
const std::string kOtherName = "<OtherNameRet><ListID>30-1</ListID><Name>Petty Cash</Name></OtherNameRet>";
const std::string kVendor = "<VendorRet><ListID>V-40</ListID><Name>Ironbridge Supply</Name></VendorRet>";

// Mind the crossing of names: the element name goes into the field called message, and the status
// text, called message here, goes into the field called status.
std::string EntityQueryAnswer(const std::string& code, const std::string& message, const std::string& records) {
  return ResponseOf({.message = "EntityQueryRs", .ret = records, .code = code, .status = message});
}
std::string Found(const std::string& records) { return EntityQueryAnswer("0", "Status OK", records); }

// The library error that action raises (0x800403EB from "Pellamor: Entity"), by its description.
template <class Action> std::string DescriptionOf(Action&& action) {
  try {
    action();
  } catch (const automation::ComError& e) {
    // Refused inserts and refused modifications share this one number, so only the description
    // tells the two apart. That is why the helper returns the text.
    EXPECT_EQ(e.Number(), errors::ModifyNotAllowed.number);
    EXPECT_EQ(e.Source(), "Pellamor: Entity");
    return e.Description();
  }
  // An action that raises nothing gives an empty text, which then fails the comparison with the
  // expected description.
  return {};
}

class EntitiesCollection : public SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  // A collection holding what one query answered.
  Ref<Entities> Loaded(const std::string& records) {
    // The answer has to be handed over before the call that consumes it. The tests that script
    // their own answers keep the same order.
    processor->Answer(Found(records));
    const auto entities = New<Entities>();
    entities->GetAll();
    return entities;
  }
  // At least one request must have been made, since back() on an empty sequence is undefined.
  std::string LastRequest() const { return MessagesIn(processor->Calls().back().request); }

  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
};

TEST_F(EntitiesCollection, AMixedAnswerBecomesRecordsOfTheFourClassesAndJobsJoinTheirParents) {
  // The order is deliberate: the job comes before its parent, so the join cannot rely on the
  // parent being read first, and the employee comes last, which fixes the kind expected from
  // LastEntityType.
  const Ref<Entities> entities = Loaded(kVendor + kJob + kOtherName + kCustomer + kEmployee);
  ASSERT_EQ(entities->Count(), 5);
  // As gives a null reference for an object of another class, so each of these lines checks the
  // class as well as the lookup. The capitals show that names are matched without regard to case.
  EXPECT_TRUE(entities->Item(Variant("IRONBRIDGE SUPPLY")).As<Vendor>());
  EXPECT_TRUE(entities->Item(Variant("Acme:Harbour Job")).As<Customer>());
  EXPECT_TRUE(entities->Item(Variant("Petty Cash")).As<OtherName>());
  EXPECT_TRUE(entities->Item(Variant("Ada Quill")).As<Employee>());
  // No record in the answer lists its children. The collection builds this list from the job's
  // ParentRef.
  const Ref<pmListObjectRefs> jobs = entities->Item(Variant("Acme"))->Children().As<pmListObjectRefs>();
  ASSERT_TRUE(jobs);
  ASSERT_EQ(jobs->Count(), 1);
  EXPECT_EQ(jobs->Item(Variant(1))->FullName(), "Acme:Harbour Job");
  EXPECT_EQ(entities->LastEntityType(), fwEmployee);
  // Filling the fields from an answer must not count as a change, or Commit would later find
  // something to send.
  for (int32_t at = 1; at <= 5; ++at) EXPECT_EQ(entities->Item(Variant(at))->ObjectState(), foObjectStateClean);
}

TEST_F(EntitiesCollection, QueriesNeverAskForCustomFields) {
  // GetAll drops the limit of 5 that it is given, while the name range writes its limit of 10.
  // Only GetAll, GetActive and GetByFullName carry a requestID, and a zero date is written as the
  // word None.
  const QueryCase<Entities> cases[] = {
      {"GetAll", [](Entities& e) { e.GetAll({.MaxReturned = 5}); },
       "<EntityQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus></EntityQueryRq>"},
      {"GetActive", [](Entities& e) { e.GetActive(); },
       "<EntityQueryRq requestID = \"1\"><ActiveStatus>ActiveOnly</ActiveStatus></EntityQueryRq>"},
      {"GetByNameRange", [](Entities& e) { e.GetByNameRange("A", "M", {.MaxReturned = 10}); },
       "<EntityQueryRq><MaxReturned>10</MaxReturned><NameRangeFilter><FromName>A</FromName><ToName>M</ToName>"
       "</NameRangeFilter></EntityQueryRq>"},
      {"GetByNameMatch", [](Entities& e) { e.GetByNameMatch("Cash", fwMatchEndsWith); },
       "<EntityQueryRq><NameFilter><MatchCriterion>EndsWith</MatchCriterion><Name>Cash</Name></NameFilter>"
       "</EntityQueryRq>"},
      {"GetByDateSpan",
       [](Entities& e) { e.GetByDateSpan(automation::Date(), automation::Date::FromParts(2024, 3, 2)); },
       "<EntityQueryRq><FromModifiedDate>None</FromModifiedDate><ToModifiedDate>2024-03-02T00:00:00"
       "</ToModifiedDate></EntityQueryRq>"},
      {"GetByFullName", [](Entities& e) { e.GetByFullName("Acme"); },
       "<EntityQueryRq requestID = \"1\"><FullName>Acme</FullName></EntityQueryRq>"},
  };
  // The last argument turns data extensions on, so the expected requests show that the setting
  // adds nothing to them. With it off, the cases would prove little.
  ExpectQueryRequests<Entities>(*processor, EntityQueryAnswer("1", "None", ""), cases,
                                              [](Entities& e) { e.SetIncludeDataExtensions(true); });
  // The cast makes a match type outside the enumeration, which is refused with an error.
  EXPECT_EQ(ErrorNumberOf([&] { New<Entities>()->GetByNameMatch("x", static_cast<fwEnumMatchType>(4)); }),
            errors::InvalidEnumValue.number);
}

// A user who may read only customers and other names gets them with status
// 3260: they are loaded, and the entry says the answer is partial.
TEST_F(EntitiesCollection, APartialAnswerLoadsItsRecordsAndSaysSo) {
  const auto entities = New<Entities>();
  processor->Answer(EntityQueryAnswer("3260", "Insufficient permission level to perform this action.",
                                      kCustomer + kJob + kOtherName));
  // The result counts the records loaded, 3 here, although the status reports a failure.
  EXPECT_EQ(entities->GetActive(), 3);
  ASSERT_EQ(entities->Errors()->Count(), 1);
  EXPECT_EQ(entities->Errors()->Item(Variant(1))->Number(), 3260);
  // When records did arrive, the library's own text replaces the one in the answer. With none, as
  // in the next query, the answer's text is kept.
  EXPECT_EQ(entities->Errors()->Item(Variant(1))->Description(), errors::OnlySomeNamesReturned.message);

  // The same status without records loads nothing. The collection drops the three it held, and the
  // single entry afterwards shows that the earlier entry was cleared.
  processor->Answer(EntityQueryAnswer("3260", "Insufficient permission level to perform this action.", ""));
  EXPECT_EQ(entities->GetAll(), 0);
  ASSERT_EQ(entities->Errors()->Count(), 1);
  EXPECT_EQ(entities->Errors()->Item(Variant(1))->Description(), "Insufficient permission level to perform this action.");

  // A lookup takes 3260 for a failure.
  processor->Answer(EntityQueryAnswer("3260", "Insufficient permission level to perform this action.", kCustomer));
  // The answer does carry the customer, yet the lookup gives nothing back and the count of 0 shows
  // that the record was not kept either.
  EXPECT_FALSE(entities->GetByListID("10-1"));
  EXPECT_EQ(entities->Count(), 0);
}

// The collection is the session's cache of names: a record once looked up
// is returned again without a request, even when the product would now
// answer otherwise.
TEST_F(EntitiesCollection, LookupsKeepWhatTheyReadAndAnswerFromItAfterwards) {
  const auto entities = New<Entities>();
  // Zero means that no record has been read yet.
  EXPECT_EQ(entities->LastEntityType(), 0);
  processor->Answer(Found(kVendor));
  const Ref<pmListObject> vendor = entities->GetByListID("V-40");
  ASSERT_TRUE(vendor);
  EXPECT_EQ(entities->LastEntityType(), fwVendor);
  const size_t requests = processor->Calls().size();
  // Comparing the pointers shows that the kept object itself comes back, not a fresh one with the
  // same values.
  EXPECT_EQ(entities->GetByListID("V-40").get(), vendor.get());
  EXPECT_EQ(entities->GetByFullName("ironbridge supply").get(), vendor.get());
  EXPECT_EQ(processor->Calls().size(), requests);

  processor->Answer(Found(kCustomer));
  // A lookup adds to what is held, where a query replaces it: the vendor read before is still
  // found two lines down.
  entities->GetByFullName("Acme");
  EXPECT_EQ(entities->LastEntityType(), fwCustomer);
  EXPECT_EQ(entities->GetByFullName("ironbridge supply").get(), vendor.get());
  EXPECT_EQ(entities->LastEntityType(), fwCustomer) << "a kept record leaves the kind as it was";

  processor->Answer(EntityQueryAnswer("1", "None", ""));
  // The small v misses the kept V-40, so a request goes out. Two requests have been made since the
  // count was taken, this one and the one for Acme. A name, by contrast, matched in any case
  // above.
  EXPECT_FALSE(entities->GetByListID("v-40"));
  EXPECT_EQ(processor->Calls().size(), requests + 2) << "a ListID is compared exactly";
  // An empty name gives nothing and sends nothing, so the count of requests stands where it was.
  EXPECT_FALSE(entities->GetByFullName(""));
  EXPECT_EQ(processor->Calls().size(), requests + 2);
}

TEST_F(EntitiesCollection, AnElementOfNoNameListStopsTheLoad) {
  // The foreign element stands between two good ones. The customer before it is kept, and the
  // vendor after it is never reached, which leaves a count of 1.
  processor->Answer(Found(kCustomer + "<ItemServiceRet><Name>Labour</Name></ItemServiceRet>" + kVendor));
  const auto entities = New<Entities>();
  EXPECT_EQ(ErrorNumberOf([&] { entities->GetAll(); }), errors::UnknownEntity.number);
  EXPECT_EQ(entities->Count(), 1) << "the records read before it stay";
}

// The kinds are the type library's fwEnumEntityType; the contact sync's
// kinds (customer 6, vendor 7) are another enumeration and name no kind here.
TEST_F(EntitiesCollection, DeleteTakesTheKindOfName) {
  const Ref<Entities> entities = Loaded(kVendor + kOtherName);
  processor->Answer(ResponseOf("<ListDelRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
                               "statusMessage=\"Status OK\"/>"));
  // The third argument decides whether the member also leaves the collection. Left out, it removes
  // the member, as the last delete in this test shows.
  EXPECT_EQ(entities->Delete("V-40", fwVendor, false), 0);
  EXPECT_EQ(LastRequest(),
            "<ListDelRq requestID = \"1\"><ListDelType>Vendor</ListDelType><ListID>V-40</ListID></ListDelRq>");
  EXPECT_EQ(entities->Count(), 2) << "bRemove False keeps the member";

  const size_t requests = processor->Calls().size();
  for (const int32_t kind : {5, 6, 7})
    EXPECT_THAT([&] { entities->Delete("30-1", static_cast<fwEnumEntityType>(kind)); },
                RaisesError(errors::InvalidEnumValue.number, "Pellamor", std::string(errors::InvalidEnumValue.message)))
        << kind;
  // The kind is checked before anything is sent, so three refused kinds leave the number of
  // requests unchanged.
  EXPECT_EQ(processor->Calls().size(), requests) << "nothing is sent";

  processor->Answer(ResponseOf("<ListDelRs requestID=\"1\" statusCode=\"3170\" statusSeverity=\"Error\" "
                               "statusMessage=\"It is in use.\"/>"));
  // This call asks for removal by default, yet the member stays, because it leaves the collection
  // only once the deletion has succeeded.
  EXPECT_EQ(ErrorNumberOf([&] { entities->Delete("30-1", fwOtherName); }), errors::DeleteRefused.number);
  EXPECT_EQ(entities->Count(), 2);
  processor->Answer(ResponseOf("<ListDelRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
                               "statusMessage=\"Status OK\"/>"));
  entities->Delete("30-1", fwOtherName);
  EXPECT_EQ(entities->Count(), 1);
}

TEST_F(EntitiesCollection, CommitRefusesToAddOrModifyAndSendsNothing) {
  EXPECT_EQ(ErrorNumberOf([] { New<Entities>()->Commit(); }), errors::MasterOnly.number);

  const Ref<Entities> entities = Loaded(kVendor + kCustomer);
  entities->SetIsMaster(true);
  const size_t requests = processor->Calls().size();
  // Members fresh from a query are Clean, so there is nothing to refuse and the commit ends with
  // 0.
  EXPECT_EQ(entities->Commit(), 0);

  // Setting a property makes the customer Dirty, and the commit then refuses to modify it.
  entities->Item(Variant("Acme")).As<Customer>()->SetProperty("Phone", "555-0100");
  EXPECT_EQ(DescriptionOf([&] { entities->Commit(); }), "Modify not allowed");
  // This is the same customer, second in the answer. Marked New, it counts as an insert, and the
  // refusal changes its wording to match.
  entities->Item(Variant(2))->SetObjectState(foObjectStateNew);
  EXPECT_EQ(DescriptionOf([&] { entities->Commit(); }), "Insert not allowed");
  // The count was taken before the three commits, so neither the one that passed nor the two that
  // were refused sent a request.
  EXPECT_EQ(processor->Calls().size(), requests);
}

// A Clean member whose parts changed has a change to send as much as a
// Dirty one, and this list sends none.
TEST_F(EntitiesCollection, CommitRefusesACleanMemberWhosePartsChanged) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing and work only on
    // the collection they are given.
    void (*change)(Entities&);
  };
  const Case cases[] = {
      {"a vendor's address", [](Entities& e) { e.Item(Variant(1)).As<Vendor>()->Address()->SetCity("Hull"); }},
      {"an employee's rate",
       [](Entities& e) {
         e.Item(Variant(2)).As<Employee>()->EarningsTypes()->Item(Variant(1))->SetRate(automation::Currency());
       }},
      {"an employee's accrual",
       [](Entities& e) { e.Item(Variant(2)).As<Employee>()->SickTime()->TimeAvailable()->SetHours(4); }},
  };
  // The case that changes a rate needs an earnings line to change, and kEmployee has none, so this
  // employee brings one.
  const std::string paidEmployee =
      "<EmployeeRet><ListID>20-1</ListID><Name>Ada Quill</Name><EmployeePayrollInfo><Earnings><PayrollItemWageRef>"
      "<FullName>Hourly</FullName></PayrollItemWageRef><Rate>10.00</Rate></Earnings></EmployeePayrollInfo>"
      "</EmployeeRet>";
  for (const Case& c : cases) {
    // Each case loads the records anew. A change left over from the case before would cause the
    // refusal by itself and hide a part that goes unnoticed.
    const Ref<Entities> entities = Loaded(kVendor + paidEmployee);
    entities->SetIsMaster(true);
    c.change(*entities);
    // Changing a part leaves its owner's state Clean, so a commit that looked only at ObjectState
    // would miss the change.
    EXPECT_EQ(entities->Item(Variant(1))->ObjectState(), foObjectStateClean) << c.what;
    EXPECT_EQ(entities->Item(Variant(2))->ObjectState(), foObjectStateClean) << c.what;
    EXPECT_EQ(DescriptionOf([&] { entities->Commit(); }), "Modify not allowed") << c.what;
  }
}

// A member given to Commit that fails validation is named by its position,
// "0" for an object that is no member, before any refusal of its change.
TEST_F(EntitiesCollection, AGivenMemberThatFailsValidationIsNamedByItsPosition) {
  Session().errorMode = false;
  const Ref<Entities> entities = Loaded(kVendor + kEmployee);
  entities->SetIsMaster(true);
  const Ref<Employee> employee = entities->Item(Variant(2)).As<Employee>();
  // The setter accepts all 26 characters, and the length is faulted only when the member is
  // committed. The change also makes the member one that this list refuses to modify, which is
  // what puts the order of the two checks to the test.
  employee->SetProperty("FirstName", std::string(26, 'f'));
  const struct {
    const char* what;
    Ref<automation::Object> member;
    std::string field;
  } cases[] = {
      {"the member at position 2", employee, "2"},
      {"an employee of no list", New<Employee>(), "0"},
  };
  for (const auto& c : cases) {
    // Both cases return 1 and raise nothing. Had the refusal come first, the call would have ended
    // with a "not allowed" error and no field name.
    EXPECT_EQ(entities->Commit(c.member), 1) << c.what;
    EXPECT_EQ(EntriesOf(*entities->Errors()),
              (std::vector<std::pair<int32_t, std::string>>{{errors::ValidateFailed.number, c.field}}))
        << c.what;
  }
}

// Each member is written as a block of its own class, and read back as a New
// record of that class under its full name.
TEST_F(EntitiesCollection, ASaveFileHoldsTheClassesMixedAndReadsThemBack) {
  winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "names.xml").string();
  const Ref<Entities> entities = Loaded(kCustomer + kJob + kEmployee + kOtherName + kVendor);
  // The bounds count from 1 and include both ends, so 2 to 3 writes the job and the employee out
  // of the five members.
  entities->SetXMLSaveStart(2);
  entities->SetXMLSaveEnd(3);
  EXPECT_EQ(entities->SaveToXml(file), 0);

  const auto reader = New<Entities>();
  EXPECT_FALSE(reader->LoadFromXml(file));
  ASSERT_EQ(reader->Count(), 2);
  // The job keeps its full name although its parent is not in the file.
  const Ref<Customer> job = reader->Item(Variant("Acme:Harbour Job")).As<Customer>();
  ASSERT_TRUE(job);
  EXPECT_EQ(job->ObjectState(), foObjectStateNew);
  EXPECT_EQ(job->ListID(), "10-2");
  EXPECT_EQ(reader->Item(Variant(2)).As<Employee>()->Name(), "Ada Quill");

  // Zero for both bounds lifts the limit, and all five members are written.
  entities->SetXMLSaveStart(0);
  entities->SetXMLSaveEnd(0);
  entities->SaveToXml(file);
  // The reader already holds the job and the employee. After this load it holds the file's five
  // members, with no second copy of those two.
  reader->LoadFromXml(file);
  EXPECT_EQ(reader->Count(), 5);
  EXPECT_TRUE(reader->Item(Variant("Petty Cash")).As<OtherName>());
  EXPECT_TRUE(reader->Item(Variant("Ironbridge Supply")).As<Vendor>());

  // A block of no name list makes the file unreadable, and the members stay
  // as they were, as with any damaged save file.
  std::ofstream(file) << "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\"><VendorQueryRs requestID = \"1\">"
                      << kVendor << "</VendorQueryRs><ItemServiceQueryRs requestID = \"2\"><ItemServiceRet><Name>"
                      << "Labour</Name></ItemServiceRet></ItemServiceQueryRs></FWXMLMsgsRq></Pellamor>\n";
  // The readable vendor block stands ahead of the foreign one, so the count of 5 afterwards shows
  // that a failed load does not leave the collection partly filled.
  EXPECT_EQ(ErrorNumberOf([&] { reader->LoadFromXml(file); }), errors::SaveFileUnreadable.number);
  EXPECT_EQ(reader->Count(), 5);
}

// Clear comes before Count here, and the queries after Delete start with the lookups.
TEST_F(EntitiesCollection, MembersStandInTheInterfacesSlotOrder) {
  using automation::MemberKind;
  // A property that can be read and set takes two slots, the getter first. These eight slots, the
  // fourteen methods and the four for the save bounds make up the whole interface, in this order.
  std::vector<Slot> slots = {
      {"IncludeDataExtensions", MemberKind::Get}, {"IncludeDataExtensions", MemberKind::Let},
      {"Errors", MemberKind::Get}, {"ItemExists", MemberKind::Get}, {"Item", MemberKind::Method},
      {"Clear", MemberKind::Method}, {"Count", MemberKind::Get}, {"NewEnum", MemberKind::Get}};
  for (const char* method : {"Remove", "Delete", "GetByFullName", "GetByListID", "GetAll", "GetActive",
                             "GetByNameRange", "GetByNameMatch", "GetByDateSpan", "Commit2", "Commit", "Validate",
                             "SaveToXml", "LoadFromXml"})
    slots.push_back({method, MemberKind::Method});
  for (const char* bound : {"XMLSaveStart", "XMLSaveEnd"}) {
    slots.push_back({bound, MemberKind::Get});
    slots.push_back({bound, MemberKind::Let});
  }
  ExpectSlots(*New<Entities>()->Members(), slots);
}

}  // namespace
}  // namespace pellamor
