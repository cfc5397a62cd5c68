// The Customers collection against the simulated product, connected through
// FWConnection: commits that the product partly refuses, every query, save
// files with names that need escaping, lookups that find nothing, renaming
// a job, and the custom-field values a commit saves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Fields.h"
#include "platform/automation/BoundedArray.h"
#include "tests/pellamor/lists/CustomersChangedLog.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the customers collection against a simulated product and checks both sides of each step:
// what the library's records and errors hold afterwards, and which request text the product
// received. Setup connects and takes the company's own collection as master, through which records
// are added and committed; the querying tests load into collections created on the spot, which
// start empty and cannot commit. The session's errorMode and the processor's request log are
// shared state, so a test sets the mode before the step it checks and compares the log with a
// count taken just before. Product refusals are either provoked by the data or forced by request
// name.
class CustomersAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    connection->Connect("", "Customer tests", fwOpenModeDontCare);
    master = connection->Company()->Collection(CompanyCollection::Customers).As<Customers>();
    // With errorMode on, a failing commit raises. StoreCustomers relies on this, because it
    // ignores the count that Commit returns.
    Session().errorMode = true;
  }
  void TearDown() override {
    // The reference is dropped before the base fixture's teardown runs, so the test holds no
    // company object by then.
    master = nullptr;
    ConnectionTest::TearDown();
  }

  // Needs at least one request in the log, since it takes the last element.
  std::string LastRequest() { return SessionProcessor()->Requests().back(); }

  // The ListIDs of the records whose custom-field values were added, in the
  // requests from the one at `from` on.
  static std::vector<std::string> ValueOwnersSince(size_t from) {
    std::vector<std::string> owners;
    const auto& requests = SessionProcessor()->Requests();
    for (size_t at = from; at < requests.size(); ++at) {
      const std::string& request = requests[at];
      // One request can batch several adds, so the search resumes one character past the last hit
      // until nothing more is found.
      for (size_t add = request.find("<DataExtAdd>"); add != std::string::npos;
           add = request.find("<DataExtAdd>", add + 1)) {
        // Takes the text between the first ListID tags after the add. Each add must therefore
        // carry its own ListID, or the one of a later element would be picked up.
        const size_t id = request.find("<ListID>", add) + std::string_view("<ListID>").size();
        owners.push_back(request.substr(id, request.find("</ListID>", id) - id));
      }
    }
    return owners;
  }

  // A public text field of the customers, defined once in the company file.
  void DefineRegion() {
    const auto definitions = connection->Company()->CustomFields().As<DataExtensionDefinitions>();
    // The commit test calls this once per round; the second round finds the definition of the
    // first and must not add it again.
    if (definitions->ItemExists(Variant("Region"))) return;
    definitions->Add("Region", fwDataExtTypeSTR255TYPE)->AssignedTos()->Add(foObjectTypeCustomer);
    // A failed ASSERT leaves this helper but not the calling test, which goes on.
    ASSERT_EQ(definitions->Commit(), 0);
  }
  size_t RequestCount() { return SessionProcessor()->Requests().size(); }

  // Adds and stores the customers, each committed alone so that a job finds
  // its parent in the company file.
  void StoreCustomers(const std::vector<std::pair<std::string, std::string>>& namesAndParents) {
    // The list must name a parent before its jobs: Acme first, then Harbour Job with parent Acme.
    for (const auto& [name, parent] : namesAndParents)
      master->Commit(Ref<automation::Object>(master->Add({.Name = name, .Parent = parent})));
  }

  static std::vector<std::string> FullNamesIn(const Customers& customers) {
    std::vector<std::string> names;
    // Collection positions start at 1, so the last one equals Count().
    for (int32_t at = 1; at <= customers.Count(); ++at)
      names.push_back(const_cast<Customers&>(customers).Item(Variant(at))->FullName());
    return names;
  }

  // The company's collection, which is the one that may be committed; null once TearDown has run.
  Ref<Customers> master;
};

// Members at positions 1 to 5: Clean, Dirty (the product refuses its modify
// with a stale edit sequence), New with a taken name (3100), New and stored,
// New without a name (refused by validation, never sent).
TEST_F(CustomersAgainstProduct, ACommitThatTheProductPartlyRefusesFillsTheErrorsWithAndWithoutErrorMode) {
  for (const bool errorMode : {true, false}) {
    // The suffix keeps the rounds apart. The first round leaves its records in the company file,
    // so a second plain Acme would be refused as a taken name during setup.
    const std::string s = errorMode ? " 1" : " 2";
    SCOPED_TRACE(errorMode ? "ErrorMode on" : "ErrorMode off");
    Session().errorMode = true;
    // Emptying the collection makes positions start at 1 again, which matters because the request
    // IDs checked below are member positions.
    master->Clear();
    const Ref<Customer> clean = master->Add({.Name = "Acme" + s});
    const Ref<Customer> dirty = master->Add({.Name = "Bolt" + s});
    ASSERT_EQ(master->Commit(), 0);
    // Changing a stored record makes it Dirty, so the next commit sends it as a modify request.
    dirty->SetProperty(Fields<Customer>::Phone, "555-0199");
    const Ref<Customer> taken = master->Add({.Name = "Acme" + s});
    const Ref<Customer> stored = master->Add({.Name = "Cobalt" + s});
    const Ref<Customer> invalid = master->Add({.Name = ""});
    // The keys are read before the commit because the full name cannot tell this record from the
    // stored one: both are called Acme with the same suffix.
    const std::string takenKey = taken->CollectionKey();
    const std::string invalidKey = invalid->CollectionKey();

    DefineRegion();
    // All five members get a value, so which values reach the product depends on the commit's
    // outcome alone.
    for (const auto& member : {clean, dirty, taken, stored, invalid})
      member->CustomFields().As<DataExtensions>()->Item(Variant("Region"))->SetValue(Variant("North" + s));
    // Counted after DefineRegion, whose own commit also sends requests; the entry at this index is
    // then the first request of the commit under test.
    const size_t requestsBefore = RequestCount();
    // The stale edit sequence has to be forced, while the taken name is refused by the product
    // without help.
    faults_->ForceStatus("CustomerModRq", 3200, "The edit sequence is out of date.");
    test_support::CustomersChangedLog log;
    const auto cookie = master->Events().Connect(log);

    Session().errorMode = errorMode;
    // The same three failures, dirty, taken and invalid, either raise one error or come back as
    // the count 3.
    if (errorMode)
      EXPECT_EQ(ErrorNumberOf([&] { master->Commit(); }), errors::CommitErrors.number);
    else
      EXPECT_EQ(master->Commit(), 3);
    // The log is local to this round while the collection lives on, so it must be disconnected
    // before it goes out of scope.
    master->Events().Disconnect(cookie);

    // One request: the Clean member and the invalid one are not in it.
    const std::string request = SessionProcessor()->Requests().at(requestsBefore);
    EXPECT_THAT(request, Not(HasSubstr("requestID = \"1\"")));
    EXPECT_THAT(request, HasSubstr("<CustomerModRq requestID = \"2\">"));
    EXPECT_THAT(request, HasSubstr("<CustomerAddRq requestID = \"3\">"));
    EXPECT_THAT(request, HasSubstr("<CustomerAddRq requestID = \"4\">"));
    EXPECT_THAT(request, Not(HasSubstr("requestID = \"5\"")));

    const Ref<pmErrors> errors = master->Errors();
    ASSERT_EQ(errors->Count(), 3);
    // The validation failure comes first although its member is at position 5, because validation
    // precedes sending; the refusals follow in member order. A stored record is named by its full
    // name, an unstored one by its collection key.
    const struct {
      int32_t number;
      std::string field;
    } expected[] = {
        {errors::ValidateFailed.number, invalidKey},
        {errors::CommitFailed.number, "Bolt" + s},
        {errors::CommitFailed.number, takenKey},
    };
    for (int32_t at = 1; at <= 3; ++at) {
      EXPECT_EQ(errors->Item(Variant(at))->Number(), expected[at - 1].number) << at;
      EXPECT_EQ(errors->Item(Variant(at))->Field(), expected[at - 1].field) << at;
    }

    // The collection's entry says which member failed; the reason is in the member's own errors.
    ASSERT_EQ(dirty->Errors()->Count(), 1);
    EXPECT_EQ(dirty->Errors()->Item(Variant(1))->Number(), errors::ProductRefused.number);
    EXPECT_EQ(dirty->Errors()->Item(Variant(1))->Field(), "Fenwold response: ");
    EXPECT_EQ(dirty->Errors()->Item(Variant(1))->Description(), "The edit sequence is out of date.");
    EXPECT_EQ(dirty->StoredState(), foObjectStateDirty);
    ASSERT_EQ(taken->Errors()->Count(), 1);
    // The taken name gets an error number of its own with the field Name, whereas the stale edit
    // sequence above is reported as a general refusal.
    EXPECT_EQ(taken->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
    EXPECT_EQ(taken->Errors()->Item(Variant(1))->Field(), "Name");
    EXPECT_EQ(taken->Errors()->Item(Variant(1))->Description(), "Name specified already exists on file");
    EXPECT_EQ(taken->StoredState(), foObjectStateNew);
    EXPECT_EQ(taken->CollectionKey(), takenKey);
    EXPECT_EQ(invalid->Errors()->Item(Variant(1))->Number(), errors::NameCannotBeNull.number);

    // The stored member is Clean, has its identifier and moved to the end
    // under its full name; it alone was handed to CustomersChanged.
    EXPECT_EQ(stored->StoredState(), foObjectStateClean);
    EXPECT_FALSE(stored->ListID().empty());
    EXPECT_EQ(stored->Errors()->Count(), 0);
    EXPECT_EQ(master->Item(Variant(master->Count())).get(), stored.get());
    // Lookup by name ignores case: COBALT 1 finds Cobalt 1.
    EXPECT_EQ(master->Item(Variant("COBALT" + s)).get(), stored.get());
    EXPECT_THAT(log.raised, ElementsAre(ElementsAre("Cobalt" + s)));

    // Custom-field values go for the members that the company file holds and
    // whose own request did not fail, even when the commit then raises; the
    // refused modify keeps its values for the next commit.
    EXPECT_THAT(ValueOwnersSince(requestsBefore), ElementsAre(clean->ListID(), stored->ListID()));
    EXPECT_EQ(dirty->CustomFields().As<DataExtensions>()->Item(Variant("Region"))->ObjectState(), foObjectStateNew);
  }
}

TEST_F(CustomersAgainstProduct, CommitOfOneRecordThatIsNoMemberOrInvalidSendsNothing) {
  const auto other = New<Customers>();
  const Ref<Customer> stranger = New<Customer>();
  stranger->SetName("Stranger");
  const Ref<Customer> nameless = master->Add({.Name = ""});
  // With errorMode off the refused commits return their count, which can then be compared.
  Session().errorMode = false;
  const size_t before = RequestCount();

  EXPECT_EQ(master->Commit(Ref<automation::Object>(stranger)), 1);
  EXPECT_EQ(master->Errors()->Item(Variant(1))->Number(), errors::NotAMember.number);
  EXPECT_EQ(master->Errors()->Item(Variant(1))->Field(), "Customer");
  EXPECT_EQ(master->Commit(Ref<automation::Object>(nameless)), 1);
  // The entry at position 1 is now the second commit's, so a commit starts with its errors
  // emptied.
  EXPECT_EQ(master->Errors()->Item(Variant(1))->Number(), errors::ValidateFailed.number);
  EXPECT_EQ(master->Errors()->Item(Variant(1))->Field(), nameless->CollectionKey());
  EXPECT_EQ(RequestCount(), before);
  // Committing a collection that is not the company's raises even though errorMode is off.
  EXPECT_EQ(ErrorNumberOf([&] { other->Commit(); }), errors::MasterOnly.number);
}

TEST_F(CustomersAgainstProduct, EveryQueryLoadsWhatTheProductHolds) {
  StoreCustomers({{"Acme", ""}, {"Harbour Job", "Acme"}, {"Bolt & Nut", ""}, {"Zebra Café", ""}});
  const Ref<Customer> bolt = master->Item(Variant("Bolt & Nut"));
  // One inactive record separates the queries by status: four records in all, three of them
  // active.
  bolt->SetProperty(Fields<Customer>::IsActive, false);
  master->Commit(Ref<automation::Object>(bolt));
  // A ListID exists once the record is stored, so it is read after the commits.
  const std::string acmeID = master->Item(Variant("Acme"))->ListID();
  const std::string zebraID = master->Item(Variant("Zebra Café"))->ListID();

  const struct {
    const char* query;
    // A plain function pointer takes lambdas without captures, so the two ListIDs are passed as
    // arguments.
    int32_t (*run)(Customers&, const std::string&, const std::string&);
    // The method's return value, which need not be the number loaded: GetByListIDs returns 0 and
    // still loads two records.
    int32_t result;
    std::vector<std::string> names;
  } cases[] = {
      {"GetAll", [](Customers& c, const std::string&, const std::string&) { return c.GetAll(); }, 4,
       {"Acme", "Acme:Harbour Job", "Bolt & Nut", "Zebra Café"}},
      {"GetActive", [](Customers& c, const std::string&, const std::string&) { return c.GetActive(); }, 3,
       {"Acme", "Acme:Harbour Job", "Zebra Café"}},
      {"GetAll at most 2",
       [](Customers& c, const std::string&, const std::string&) { return c.GetAll({.MaxReturned = 2}); }, 2,
       {"Acme", "Acme:Harbour Job"}},
      {"GetByNameMatch starts with",
       [](Customers& c, const std::string&, const std::string&) { return c.GetByNameMatch("Ze", fwMatchStartsWith); },
       1, {"Zebra Café"}},
      // No ActiveStatus: the product's default leaves the inactive record out.
      {"GetByNameMatch of an inactive name",
       [](Customers& c, const std::string&, const std::string&) { return c.GetByNameMatch("Nut", fwMatchContains); },
       0, {}},
      {"GetByNameRange",
       [](Customers& c, const std::string&, const std::string&) { return c.GetByNameRange("A", "B"); }, 2,
       {"Acme", "Acme:Harbour Job"}},
      {"GetByDateSpan",
       [](Customers& c, const std::string&, const std::string&) {
         // The span is wide enough to hold records stored at the time of the run.
         return c.GetByDateSpan(Date::FromParts(2000, 1, 1), Date::FromParts(2100, 1, 1));
       },
       4, {"Acme", "Acme:Harbour Job", "Bolt & Nut", "Zebra Café"}},
      {"GetByListIDs",
       [](Customers& c, const std::string& a, const std::string& z) {
         automation::BoundedArray<std::string> ids(0, 1);
         // Zebra Café is asked for before Acme, yet Acme is expected first: the loaded order is
         // not the order of the IDs.
         ids(0) = z;
         ids(1) = a;
         return c.GetByListIDs(ids);
       },
       0, {"Acme", "Zebra Café"}},
  };
  for (const auto& c : cases) {
    // A new collection for each case, so no record or error carries over from the one before.
    const auto customers = New<Customers>();
    EXPECT_EQ(c.run(*customers, acmeID, zebraID), c.result) << c.query;
    EXPECT_EQ(FullNamesIn(*customers), c.names) << c.query;
    EXPECT_EQ(customers->Errors()->Count(), 0) << c.query;
    for (int32_t at = 1; at <= customers->Count(); ++at)
      EXPECT_EQ(customers->Item(Variant(at))->ObjectState(), foObjectStateClean) << c.query;
  }

  const auto counted = New<Customers>();
  // Returns the number of matching records without loading them, so Count() stays 0 below.
  EXPECT_EQ(counted->ListGetByActiveStatus(fwStatusActive), 3);
  EXPECT_EQ(counted->ListGetByActiveStatus(fwStatusInactive), 1);
  EXPECT_EQ(counted->Count(), 0);

  // The loaded job hangs under its loaded parent.
  const auto all = New<Customers>();
  all->GetAll();
  const Ref<Customer> job = all->Item(Variant("acme:harbour job"));
  EXPECT_EQ(job->Parent(), "Acme");
  EXPECT_EQ(job->Sublevel(), 1);
  EXPECT_EQ(all->Item(Variant("Acme"))->Jobs()->Count(), 1);
}

TEST_F(CustomersAgainstProduct, TheBalanceFilterAndMaxReturnedAreWrittenInOrder) {
  const auto customers = New<Customers>();
  customers->GetAll({.MaxReturned = 5, .BalanceFilter = fwGreaterThan, .Balance = automation::Currency::Parse("100")});
  EXPECT_THAT(LastRequest(), HasSubstr("<CustomerQueryRq><MaxReturned>5</MaxReturned><ActiveStatus>All</ActiveStatus>"
                                       "<TotalBalanceFilter><Operator>GreaterThan</Operator><Amount>100.00</Amount>"
                                       "</TotalBalanceFilter></CustomerQueryRq>"));
  // A MaxReturned of 0 writes no element at all, and GetActive changes the status from All to
  // ActiveOnly.
  customers->GetActive({.MaxReturned = 0});
  EXPECT_THAT(LastRequest(), HasSubstr("<CustomerQueryRq><ActiveStatus>ActiveOnly</ActiveStatus></CustomerQueryRq>"));
}

TEST_F(CustomersAgainstProduct, SingleLookupsFindLoadedMembersFirstThenTheProduct) {
  StoreCustomers({{"Acme", ""}, {"Harbour Job", "Acme"}});
  const std::string jobID = master->Item(Variant("Acme:Harbour Job"))->ListID();
  const auto customers = New<Customers>();

  const Ref<pmListObject> byName = customers->GetByFullName("Acme:Harbour Job");
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->ListID(), jobID);
  EXPECT_EQ(customers->Count(), 1);
  // Taken after the first lookup has loaded the job; the next two must be answered by that same
  // object without a request.
  const size_t sent = RequestCount();
  EXPECT_EQ(customers->GetByFullName("ACME:harbour job").get(), byName.get());
  EXPECT_EQ(customers->GetByListID(jobID).get(), byName.get());
  EXPECT_EQ(RequestCount(), sent);

  // An empty collection has no member to find, so this lookup has to go to the product.
  const auto others = New<Customers>();
  const Ref<pmListObject> byID = others->GetByListID(jobID);
  ASSERT_TRUE(byID);
  EXPECT_EQ(byID->FullName(), "Acme:Harbour Job");
}

// A lookup that finds nothing, or that the product refuses, gives Nothing
// and never raises, whatever ErrorMode says; a refusal leaves its entry.
TEST_F(CustomersAgainstProduct, ALookupThatFindsNothingReturnsNothingAndNeverRaises) {
  const auto customers = New<Customers>();
  const struct {
    const char* lookup;
    Ref<pmListObject> (*run)(Customers&);
  } lookups[] = {
      {"GetByFullName", [](Customers& c) { return c.GetByFullName("Nobody"); }},
      {"GetByListID", [](Customers& c) { return c.GetByListID("80000999-1"); }},
  };
  for (const auto& l : lookups) {
    Ref<pmListObject> found;
    EXPECT_NO_THROW(found = l.run(*customers)) << l.lookup;
    EXPECT_FALSE(found) << l.lookup;
    // In the second round this also shows that a new lookup clears the refusal left by the first.
    EXPECT_EQ(customers->Errors()->Count(), 0) << l.lookup;

    // The forced status must be used up by one query, since the next round begins with a lookup
    // that has to leave no error.
    faults_->ForceStatus("CustomerQueryRq", 3120, "Object \"x\" specified in the request cannot be found.");
    EXPECT_NO_THROW(found = l.run(*customers)) << l.lookup;
    EXPECT_FALSE(found) << l.lookup;
    ASSERT_EQ(customers->Errors()->Count(), 1) << l.lookup;
    EXPECT_EQ(customers->Errors()->Item(Variant(1))->Number(), 3120) << l.lookup;
    EXPECT_EQ(customers->Errors()->Item(Variant(1))->Description(),
              "Object \"x\" specified in the request cannot be found.")
        << l.lookup;
    EXPECT_EQ(customers->Count(), 0) << l.lookup;
  }
}

// The name that must be free is the job's new full name, not its bare name.
TEST_F(CustomersAgainstProduct, RenamingAJobChecksItsNewFullName) {
  // The top-level Phase 3 shares its bare name with the rename below but not its full name,
  // Acme:Phase 3, which is free; Acme:Phase 2 is taken.
  StoreCustomers({{"Acme", ""}, {"Phase 1", "Acme"}, {"Phase 2", "Acme"}, {"Phase 3", ""}});
  const Ref<Customer> job = master->Item(Variant("Acme:Phase 1"));

  EXPECT_FALSE(master->Rename(job, "Phase 2"));
  EXPECT_EQ(job->FullName(), "Acme:Phase 1");
  EXPECT_EQ(job->StoredState(), foObjectStateClean);

  EXPECT_TRUE(master->Rename(job, "Phase 3"));
  EXPECT_EQ(job->FullName(), "Acme:Phase 3");
  // Renaming changes the record in the library and leaves it Dirty; the product learns of it at
  // the commit.
  EXPECT_EQ(job->StoredState(), foObjectStateDirty);
  EXPECT_EQ(master->Item(Variant("Acme:Phase 3")).get(), job.get());
  EXPECT_FALSE(master->ItemExists(Variant("Acme:Phase 1")));
  EXPECT_EQ(master->Commit(Ref<automation::Object>(job)), 0);
  // A fresh collection, so the name is looked up in the company file and not among the master's
  // members.
  const auto check = New<Customers>();
  EXPECT_TRUE(check->GetByFullName("Acme:Phase 3"));
}

TEST_F(CustomersAgainstProduct, SaveAndLoadKeepNamesThatNeedEscaping) {
  master->Add({.Name = "A & B"});
  master->Add({.Name = "é"});
  master->Add({.Name = "€ <5>"});
  master->Add({.Name = "Site", .Parent = "A & B"});
  const std::string file = (folder_.Path() / "customers.xml").string();
  master->SaveToXml(file);

  // Read as binary so that the file's bytes are compared unaltered.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_THAT(text.str(), HasSubstr("<Name>A &amp; B</Name>"));
  EXPECT_THAT(text.str(), HasSubstr("<Name>&#233;</Name>"));
  // The euro sign is written with its Windows-1252 code 128, not its Unicode number 8364, and
  // loading must turn it back. For é both codes are 233.
  EXPECT_THAT(text.str(), HasSubstr("<Name>&#128; &lt;5&gt;</Name>"));
  EXPECT_THAT(text.str(), HasSubstr("<FullName>A &amp; B:Site</FullName>"));

  const auto loaded = New<Customers>();
  loaded->LoadFromXml(file);
  EXPECT_THAT(FullNamesIn(*loaded), ElementsAre("A & B", "é", "€ <5>", "A & B:Site"));
  for (int32_t at = 1; at <= loaded->Count(); ++at) {
    const Ref<Customer> record = loaded->Item(Variant(at));
    EXPECT_EQ(record->StoredState(), foObjectStateNew) << at;
    // Searching backwards from position 0 can match at the start alone, so this tests for the
    // prefix.
    EXPECT_EQ(record->CollectionKey().rfind("Pending", 0), 0u) << at;
  }

  // Loaded into the master collection, a commit adds them; the job's parent
  // is found only once it is stored, so the job goes with the next commit.
  master->LoadFromXml(file);
  Session().errorMode = false;
  // Three records are stored and Site fails validation, which gives 1; the second commit finds A &
  // B in the company file and returns 0.
  EXPECT_EQ(master->Commit(), 1);
  EXPECT_EQ(master->Errors()->Item(Variant(1))->Number(), errors::ValidateFailed.number);
  EXPECT_EQ(master->Commit(), 0);
  const auto check = New<Customers>();
  EXPECT_EQ(check->GetAll(), 4);
  // The product lists the job directly after its parent, unlike the file, where it came last.
  EXPECT_THAT(FullNamesIn(*check), ElementsAre("A & B", "A & B:Site", "é", "€ <5>"));
}

}  // namespace
}  // namespace pellamor
