// Hostile input to the customers collection: responses that are not what
// the product sends, values far larger than any field, save files that are
// not save files or hold other records, and objects that are no customers.
// Each ends in a clear error or an empty result, never a crash, a hang or a
// lost member.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "pellamor/base/Address.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/TextFile.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;

// Name and FullName get the same text, so the record reads as a top-level customer, and extra goes
// in unescaped after them as further child elements. The ListID is fixed: two records built here
// for one answer share it, so tell them apart by name.
std::string HostileCustomerRet(const std::string& name, const std::string& extra = "") {
  return "<CustomerRet><ListID>80000001-1</ListID><EditSequence>1</EditSequence><Name>" + name +
         "</Name><FullName>" + name + "</FullName>" + extra + "</CustomerRet>";
}

// Wraps the records in a single CustomerQueryRs; rets may be several CustomerRet elements joined
// end to end.
std::string CustomerAnswer(const std::string& rets) {
  return ResponseOf({.message = "CustomerQueryRs", .ret = rets});
}

// The processor is installed while the fixture is constructed, before SetUp runs, so requests
// reach the script instead of a real product. A test queues its answer before the call that will
// consume it.
class CustomersRobustness : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    // With errorMode off, these tests expect an unreadable response or a refused Commit argument
    // as an entry in the collection's Errors. Failed loads and text that cannot be stored are
    // expected to raise all the same.
    Session().errorMode = false;
  }
  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
};

// Cuts, replaces or empties the response and expects the same outcome from GetAll: no exception, a
// count of 0 and one ResponseUnreadable entry. The last case is well-formed XML, so being
// parseable is not enough; the response element must be there.
TEST_F(CustomersRobustness, AnUnreadableResponseIsAnErrorEntryAndAnEmptyResult) {
  // A complete, valid answer; cutting it at half its length leaves elements open, which gives the
  // truncated case.
  const std::string whole = CustomerAnswer(HostileCustomerRet("Acme"));
  const struct {
    const char* what;
    std::string response;
  } cases[] = {
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"not XML", "this is not a response"},
      {"empty", ""},
      {"no response element", "<?xml version=\"1.0\" ?><FWXML></FWXML>"},
  };
  for (const auto& c : cases) {
    processor->Answer(c.response);
    // A new collection per case, so that the single entry expected in Errors can come from this
    // response alone.
    const auto customers = New<Customers>();
    // Starts at -1 so that a GetAll that throws without returning a count is not mistaken for one
    // that returned 0.
    int32_t count = -1;
    EXPECT_NO_THROW(count = customers->GetAll()) << c.what;
    EXPECT_EQ(count, 0) << c.what;
    ASSERT_EQ(customers->Errors()->Count(), 1) << c.what;
    EXPECT_EQ(customers->Errors()->Item(1)->Number(), errors::ResponseUnreadable.number) << c.what;
  }
}

// An element the customer does not know, with a child of its own, must neither stop the read nor
// leave an error entry, and the field after it must still be read in full.
TEST_F(CustomersRobustness, UnknownElementsAreSkippedAndHugeValuesKept) {
  // 1 << 20 is 1,048,576 characters.
  const std::string huge(1 << 20, 'x');
  processor->Answer(CustomerAnswer(
      HostileCustomerRet("Acme", "<NoSuchField><Deeper>1</Deeper></NoSuchField><Notes>" + huge + "</Notes>")));
  const auto customers = New<Customers>();
  EXPECT_EQ(customers->GetAll(), 1);
  EXPECT_EQ(customers->Errors()->Count(), 0);
  const Ref<Customer> acme = customers->Item("Acme");
  // Compares lengths rather than texts, so that a failure prints two numbers and not a megabyte of
  // x.
  EXPECT_EQ(acme->Notes().size(), huge.size());
  EXPECT_EQ(acme->ObjectState(), foObjectStateClean);
}

// The collection holds one queried member before the loads. A load that cleared the members before
// it had read the file would show as a count of 0, and one that added to them as more than 1.
TEST_F(CustomersRobustness, AHostileSaveFileRaisesAndKeepsTheMembers) {
  processor->Answer(CustomerAnswer(HostileCustomerRet("Kept")));
  const auto customers = New<Customers>();
  ASSERT_EQ(customers->GetAll(), 1);

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pellamor-hostile-save";
  std::filesystem::create_directories(folder);
  // The first text stops inside an open CustomerQueryRs, the second is well formed but has another
  // root, and the third declares entities: y stands for seven times x, so its ten characters would
  // grow to 70.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated", "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\"><CustomerQueryRs requestID = \"1\">"},
      {"another document", "<html><body>not a save file</body></html>"},
      {"entity expansion", "<!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;\">]>"
                           "<Pellamor>&y;</Pellamor>"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path file = folder / "hostile.xml";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before LoadFromXml opens it. Opening it truncates, so no text of the
    // previous case remains.
    std::ofstream(file, std::ios::binary) << c.text;
    EXPECT_THAT([&] { customers->LoadFromXml(file.string()); },
                ::pellamor::test_support::RaisesError(errors::SaveFileUnreadable.number))
        << c.what;
    EXPECT_EQ(customers->Count(), 1) << c.what;
  }
  std::filesystem::remove_all(folder);
}

// Nothing and an object of another class are told apart by their error numbers: a null reference
// gives ObjectVariableNotSet, a vendor gives TypeMismatch. The checks at the end then show that
// none of the calls left a member, a piece of request or a call to the processor behind.
TEST_F(CustomersRobustness, NothingOrAVendorIsRefusedAndNothingIsAdded) {
  const auto customers = New<Customers>();
  const auto master = New<Customers>();
  master->SetIsMaster(true);
  // The same object as master, seen through its base class. AddObject and AddRequest are called
  // through this reference, so the count of master at the end covers them too.
  const Ref<pmList> asList = master;
  const Ref<Vendor> vendor = New<Vendor>();
  vendor->SetName("Brindle Supply");
  const auto builder = New<xmlBldr>();
  const struct {
    const char* what;
    std::function<void()> call;
    int32_t number;
  } cases[] = {
      {"AddExisting(Nothing)", [&] { customers->AddExisting(nullptr); }, automation::errors::ObjectVariableNotSet},
      {"AddExisting(vendor)", [&] { customers->AddExisting(vendor); }, automation::errors::TypeMismatch},
      {"AddObject(Nothing)", [&] { asList->AddObject(nullptr); }, automation::errors::ObjectVariableNotSet},
      {"AddObject(vendor)", [&] { asList->AddObject(vendor); }, automation::errors::TypeMismatch},
      {"AddRequest(vendor)", [&] { asList->AddRequest(vendor, builder, true, 1); }, automation::errors::TypeMismatch},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), c.number) << c.what;
  // Commit asks any object it is given for its Validate and writes only a member.
  Session().errorMode = false;
  // The refusal does not raise here: Commit returns 1, where a commit that succeeds returns 0, and
  // the reason stands as the first entry of Errors.
  EXPECT_EQ(master->Commit(Ref<automation::Object>(vendor)), 1);
  EXPECT_EQ(master->Errors()->Item(Variant(1))->Number(), errors::NotAMember.number);
  // A late-bound client hands Nothing over the same way.
  EXPECT_EQ(ErrorNumberOf([&] { automation::Invoke(customers, "AddExisting", {Variant(Ref<automation::Object>())}); }),
            automation::errors::ObjectVariableNotSet);
  EXPECT_EQ(customers->Count(), 0);
  EXPECT_EQ(master->Count(), 0);
  // AddRequest was handed this builder, so an empty text shows that the vendor was refused before
  // any of its request was written.
  EXPECT_EQ(builder->GetXML(), "");
  EXPECT_TRUE(processor->Calls().empty());
}

// Text that the product cannot store is refused when the commit writes it,
// naming the field, before anything is sent; the records stay as they were,
// so that the value can be mended and the commit made again.
TEST_F(CustomersRobustness, ACommitOfTextTheProductCannotStoreRaisesBeforeAnythingIsSent) {
  // Positions in the messages count from 1: in "1 Quay St\nSuite 2" nine characters precede the
  // line break, so it is reported at 10. For "\r\n" the carriage return is named, being the first
  // of the two. Address fields are reported under their element names, so Line1 appears as Addr1.
  const struct {
    const char* field;
    // The first case appends the NUL as a char, because a plain literal converted to std::string
    // would end before it. In the second the literal is split after \x0b, because the b of "break"
    // is a hex digit and would be drawn into the escape, giving the byte 0xBB.
    std::function<void(Customer&)> set;
    const char* refused;
  } cases[] = {
      {"Name", [](Customer& c) { c.SetName(std::string("Acme") + '\0'); },
       "Name in CustomerAdd holds the control character U+0000 at character 5"},
      {"Notes", [](Customer& c) { automation::PutProperty(c, "Notes", "line\x0b" "break"); },
       "Notes in CustomerAdd holds the control character U+000B at character 5"},
      {"BillTo.Line1", [](Customer& c) { c.BillTo()->SetLine1("Caf\xe9 Row"); },
       "Addr1 in CustomerAdd holds the byte 0xE9 (not UTF-8) at character 4"},
      // Fields of one line, as names and phones are.
      {"AccountNumber", [](Customer& c) { automation::PutProperty(c, "AccountNumber", "A-1\nA-2"); },
       "AccountNumber in CustomerAdd holds the control character U+000A at character 4"},
      {"ResaleNumber", [](Customer& c) { automation::PutProperty(c, "ResaleNumber", "R\r7"); },
       "ResaleNumber in CustomerAdd holds the control character U+000D at character 2"},
      {"BillTo.Line1", [](Customer& c) { c.BillTo()->SetLine1("1 Quay St\nSuite 2"); },
       "Addr1 in CustomerAdd holds the control character U+000A at character 10"},
      {"ShipTo.City", [](Customer& c) { c.ShipTo()->SetCity("Port\r\nmere"); },
       "City in CustomerAdd holds the control character U+000D at character 5"},
      {"BillTo.PostalCode", [](Customer& c) { c.BillTo()->SetPostalCode("PM1\n2AB"); },
       "PostalCode in CustomerAdd holds the control character U+000A at character 4"},
  };
  for (const auto& c : cases) {
    Session().errorMode = false;
    const auto master = New<Customers>();
    master->SetIsMaster(true);
    // A good record stands ahead of the bad one. That no call reaches the processor shows that the
    // commit does not send Bolt before it comes upon the text in Acme.
    master->Add({.Name = "Bolt"});
    const Ref<Customer> customer = master->Add({.Name = "Acme"});
    // Runs outside the expectation below: the setters must accept the text, and the refusal must
    // come from Commit.
    c.set(*customer);
    EXPECT_THAT([&] { master->Commit(); },
                test_support::RaisesError(errors::UnstorableText.number, "XMLBldr",
                                          std::string(c.refused) + ", which Fenwold cannot store."))
        << c.field;
    EXPECT_TRUE(processor->Calls().empty()) << c.field;
    // Still New, so a later commit would send the customer as an add again.
    EXPECT_EQ(customer->ObjectState(), foObjectStateNew) << c.field;
  }
}

// Comments and processing instructions before the elements are passed over.
TEST_F(CustomersRobustness, TheStatusCountPassesOverCommentsBeforeTheElements) {
  // The comments and the processing instruction stand at each level down to the records, and one
  // lies between the two records, so a reader that takes the first node it meets for an element
  // would go wrong here.
  processor->Answer("<?xml version=\"1.0\" ?><!-- product --><FWXML><!-- set --><FWXMLMsgsRs><?pi x?>"
                    "<CustomerQueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
                    "statusMessage=\"Status OK\"><!-- records -->" +
                    HostileCustomerRet("Acme") + "<!-- between -->" + HostileCustomerRet("Bolt") +
                    "</CustomerQueryRs></FWXMLMsgsRs></FWXML>");
  const auto customers = New<Customers>();
  // Returns the number of records in the answer and makes no members of them, hence 2 here beside
  // a Count of 0. Both records carry the same ListID and still count as two.
  EXPECT_EQ(customers->ListGetByActiveStatus(fwStatusActive), 2);
  EXPECT_EQ(customers->Count(), 0);
}

// Adds a temporary folder to the fixture. The test framework constructs a new fixture for each
// test, so files of the same name in different tests do not meet.
class CustomersSaveFiles : public CustomersRobustness {
protected:
  std::string FilePath(const std::string& name) const { return (folder.Path() / name).string(); }
  winsys::test_support::TemporaryFolder folder;
};

// Takes a customer and its job through a query, a save and a load, to show that the parent's Jobs
// can be rebuilt from the file.
TEST_F(CustomersSaveFiles, LoadedJobsAreListedUnderTheirLoadedParents) {
  processor->Answer(CustomerAnswer(HostileCustomerRet("Acme") +
                                   "<CustomerRet><ListID>80000002-1</ListID><EditSequence>1</EditSequence>"
                                   "<Name>Harbour</Name><FullName>Acme:Harbour</FullName>"
                                   "<ParentRef><FullName>Acme</FullName></ParentRef><Sublevel>1</Sublevel>"
                                   "</CustomerRet>"));
  const auto queried = New<Customers>();
  ASSERT_EQ(queried->GetAll(), 2);
  queried->SaveToXml(FilePath("customers.xml"));

  // A separate collection, so that the link between job and parent can come from the saved records
  // alone and not from the queried objects.
  const auto loaded = New<Customers>();
  loaded->LoadFromXml(FilePath("customers.xml"));
  ASSERT_EQ(loaded->Count(), 2);
  const Ref<Customer> acme = loaded->Item(Variant(1));
  // Loaded members are New, whereas queried ones are Clean.
  EXPECT_EQ(acme->ObjectState(), foObjectStateNew);
  ASSERT_EQ(acme->Jobs()->Count(), 1);
  EXPECT_EQ(acme->Jobs()->Item(Variant(1))->FullName(), "Acme:Harbour");
}

// A record that cannot be read stops the load wherever it stands in the
// file, naming its position; the members are those of the last load.
TEST_F(CustomersSaveFiles, ADamagedRecordAmidGoodOnesIsRefusedAndTheMembersStay) {
  // The id goes into both the ListID and the address, so record 2 has "2 Quay" as its first line
  // and a member can be matched to its place in the file.
  const auto customerRet = [](int id, const std::string& name) {
    return "<CustomerRet><ListID>8000000" + std::to_string(id) + "-1</ListID><EditSequence>1</EditSequence><Name>" +
           name + "</Name><FullName>" + name + "</FullName><BillAddress><Addr1>" + std::to_string(id) +
           " Quay</Addr1></BillAddress></CustomerRet>";
  };
  processor->Answer(CustomerAnswer(customerRet(1, "Acme") + customerRet(2, "Bolt") + customerRet(3, "Crate")));
  const auto queried = New<Customers>();
  ASSERT_EQ(queried->GetAll(), 3);
  queried->SaveToXml(FilePath("customers.xml"));
  // The damaged file is the library's own save with one element added, so the unknown JobStatus is
  // the sole difference from a file that loads.
  std::string damaged = winsys::ReadTextFile(FilePath("customers.xml"));
  const std::string bolt = "<Name>Bolt</Name>";
  // Relies on the save writing the name in exactly this form. Were it absent, find would return
  // npos and replace would throw out_of_range, so the test would fail rather than load an
  // undamaged file.
  damaged.replace(damaged.find(bolt), bolt.size(), bolt + "<JobStatus>NoSuchStatus</JobStatus>");
  winsys::WriteTextFile(FilePath("damaged.xml"), damaged);

  const auto loaded = New<Customers>();
  loaded->LoadFromXml(FilePath("customers.xml"));
  try {
    loaded->LoadFromXml(FilePath("damaged.xml"));
    // Records the failure and goes on, so the members are still checked afterwards.
    ADD_FAILURE() << "the damaged file loaded";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Number(), errors::SaveFileUnreadable.number);
    EXPECT_EQ(e.Source(), "Customer");
    EXPECT_THAT(e.Description(), testing::StartsWith("The save file could not be read: record 2: "));
  }
  ASSERT_EQ(loaded->Count(), 3);
  // The damaged file's first record is good, so a load that replaced members as it read would have
  // changed them before it failed. Count, state and address together show the three of the earlier
  // load.
  for (const int position : {1, 2, 3}) {
    const Ref<Customer> customer = loaded->Item(Variant(position));
    EXPECT_EQ(customer->ObjectState(), foObjectStateNew) << position;
    EXPECT_EQ(customer->BillTo()->Line1(), std::to_string(position) + " Quay") << position;
  }
}

// A save file is outside input: a value that a setter refuses (an amount
// finer than a cent) or that no request may carry (a control character, a
// direction control, a line break in a field of one line) stops the load,
// naming the record and the field; the members stay as they were.
TEST_F(CustomersSaveFiles, AValueASetterOrARequestRefusesIsRefusedInASaveFile) {
  // Puts the two records into separate query elements. The first is good in all cases and the
  // second varies; the expected "record 2" therefore counts records across the whole file, not
  // within one query element. The second record's text is inserted as it stands, without escaping.
  const auto saveFile = [](const std::string& kind, const std::string& secondRecord) {
    return "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\"><" + kind + "QueryRs requestID = \"1\"><" + kind +
           "Ret><ListID>80-1</ListID><Name>Kept</Name></" + kind + "Ret></" + kind + "QueryRs><" + kind +
           "QueryRs requestID = \"2\"><" + kind + "Ret><ListID>80-2</ListID>" + secondRecord + "</" + kind +
           "Ret></" + kind + "QueryRs></FWXMLMsgsRq></Pellamor>";
  };
  // Positions count characters from 1: "Invoice " is eight long, so the direction control after it
  // is reported at 9. A field inside an address is named together with the address element, as in
  // "Addr1 in BillAddress".
  const struct {
    const char* kind;
    std::string secondRecord;
    const char* refused;
  } cases[] = {
      {"Customer", "<Name>Acme</Name><CreditLimit>100.005</CreditLimit>", "CreditLimit holds 100.005"},
      {"Customer", "<Name>Acme</Name><Balance>12.3456</Balance>", "Balance holds 12.3456"},
      {"Customer", "<Name>Ac\x1B[2Jme</Name>", "Name holds the control character U+001B at character 3"},
      {"Customer", "<Name>Acme</Name><Notes>Invoice \u202Efdp.exe</Notes>",
       "Notes holds the direction control U+202E at character 9"},
      {"Customer", "<Name>Acme</Name><AccountNumber>A-1\nA-2</AccountNumber>",
       "AccountNumber holds the control character U+000A at character 4"},
      {"Customer", "<Name>Acme</Name><BillAddress><Addr1>1 Quay\nSt</Addr1></BillAddress>",
       "Addr1 in BillAddress holds the control character U+000A at character 7"},
      {"Vendor", "<Name>Brindle</Name><Balance>0.001</Balance>", "Balance holds 0.001"},
      {"Vendor", "<Name>Brin\ndle</Name>", "Name holds the control character U+000A at character 5"},
  };
  // Generic in the collection, since Customers and Vendors go through the same steps: load a good
  // file of two records, then load the bad one into the same collection and expect the refusal.
  const auto refusesTheSecond = [&](const auto& loaded, const std::string& kind, const std::string& secondRecord,
                                    const std::string& refused) {
    winsys::WriteTextFile(FilePath("kept.xml"), saveFile(kind, "<Name>Kept too</Name>"));
    loaded->LoadFromXml(FilePath("kept.xml"));
    winsys::WriteTextFile(FilePath("outside.xml"), saveFile(kind, secondRecord));
    try {
      loaded->LoadFromXml(FilePath("outside.xml"));
      ADD_FAILURE() << "loaded";
    } catch (const automation::ComError& e) {
      EXPECT_EQ(e.Number(), errors::SaveFileUnreadable.number);
      EXPECT_THAT(e.Description(), testing::StartsWith("The save file could not be read: record 2: "));
      EXPECT_THAT(e.Description(), testing::HasSubstr(refused));
    }
    // A load that had put the bad file's first record in place of the members would leave 1, and
    // one that had added it to them would leave 3.
    EXPECT_EQ(loaded->Count(), 2);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondRecord);
    // Compares as std::string because kind is a const char*, and == on two of those would compare
    // addresses, not text.
    if (std::string(c.kind) == "Customer")
      refusesTheSecond(New<Customers>(), c.kind, c.secondRecord, c.refused);
    else
      refusesTheSecond(New<Vendors>(), c.kind, c.secondRecord, c.refused);
  }
}

// Elements nested deeper than in any save file of this library are refused
// before anything is built of them, naming their record, however deep they
// go: read from the text (customers) or as a document (custom-field
// definitions). The members stay as they were.
TEST_F(CustomersSaveFiles, ARecordNestedDeeperThanAnySaveFileIsRefusedNamingIt) {
  // The comment between the two records holds three opening tags. They must count neither as
  // nesting nor as records, or the good file would be refused or the position in the message would
  // be wrong.
  const auto saveFile = [](const std::string& kind, const std::string& name, const std::string& secondRecord) {
    return "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\"><" + kind + "QueryRs requestID = \"1\"><" + kind +
           "Ret><" + name + ">Kept</" + name + "></" + kind + "Ret></" + kind + "QueryRs><!-- <a><a><a> --><" + kind +
           "QueryRs requestID = \"2\"><" + kind + "Ret><" + name + ">Nested</" + name + ">" + secondRecord + "</" +
           kind + "Ret></" + kind + "QueryRs></FWXMLMsgsRq></Pellamor>";
  };
  const auto nested = [](int depth) {
    std::string text;
    // The attribute value contains "/>". A scan that ended the tag there would take the element
    // for a closed one and miss a level of depth.
    for (int level = 0; level < depth; ++level) text += "<Notes a=\"/>\">";
    text += "deep";
    for (int level = 0; level < depth; ++level) text += "</Notes>";
    return text;
  };
  // The two collections are handled as plain objects, and these functions cast back to the class
  // in question, so one loop can run the same steps on both ways of reading.
  const struct {
    const char* kind;
    const char* name;
    std::function<Ref<automation::Object>()> make;
    std::function<void(const Ref<automation::Object>&, const std::string&)> load;
    std::function<int32_t(const Ref<automation::Object>&)> count;
  } kinds[] = {
      {"Customer", "Name", [] { return Ref<automation::Object>(New<Customers>()); },
       [](const Ref<automation::Object>& list, const std::string& file) { list.As<Customers>()->LoadFromXml(file); },
       [](const Ref<automation::Object>& list) { return list.As<Customers>()->Count(); }},
      {"DataExtDef", "DataExtName", [] { return Ref<automation::Object>(New<DataExtensionDefinitions>()); },
       [](const Ref<automation::Object>& list, const std::string& file) {
         list.As<DataExtensionDefinitions>()->LoadFromXml(file);
       },
       [](const Ref<automation::Object>& list) { return list.As<DataExtensionDefinitions>()->Count(); }},
  };
  for (const auto& kind : kinds) {
    // Pellamor, FWXMLMsgsRq, the query element and the record already make four levels, so 30 more
    // reach 34, a little beyond the limit of 32. The depth of 100,000 is one at which a reader
    // that recursed per element could exhaust the stack.
    for (const int depth : {30, 100'000}) {
      SCOPED_TRACE(std::string(kind.kind) + " nested " + std::to_string(depth) + " deep");
      const Ref<automation::Object> list = kind.make();
      winsys::WriteTextFile(FilePath("kept.xml"), saveFile(kind.kind, kind.name, ""));
      kind.load(list, FilePath("kept.xml"));
      winsys::WriteTextFile(FilePath("nested.xml"), saveFile(kind.kind, kind.name, nested(depth)));
      try {
        kind.load(list, FilePath("nested.xml"));
        ADD_FAILURE() << "loaded";
      } catch (const automation::ComError& e) {
        EXPECT_EQ(e.Number(), errors::SaveFileUnreadable.number);
        EXPECT_EQ(e.Source(), kind.kind);
        // The whole text is compared: it must be the same for both kinds and both depths,
        // whichever way the file is read.
        EXPECT_EQ(e.Description(),
                  "The save file could not be read: record 2: its elements nest deeper than 32, deeper than any "
                  "save file");
      }
      EXPECT_EQ(kind.count(list), 2);
    }
  }
}

// Unlike a broken file, this one has the right shape and a readable record, but of vendors. The
// load must refuse it for the kind of its records and not come back with an empty collection.
TEST_F(CustomersSaveFiles, AVendorSaveFileIsRefusedAndTheMembersStay) {
  processor->Answer(CustomerAnswer(HostileCustomerRet("Kept")));
  const auto customers = New<Customers>();
  ASSERT_EQ(customers->GetAll(), 1);
  winsys::WriteTextFile(FilePath("vendors.xml"),
                        "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\"><VendorQueryRs requestID = \"1\">"
                        "<VendorRet><ListID>80-1</ListID><Name>Brindle</Name></VendorRet></VendorQueryRs>"
                        "</FWXMLMsgsRq></Pellamor>");
  EXPECT_THAT([&] { customers->LoadFromXml(FilePath("vendors.xml")); },
              ::pellamor::test_support::RaisesError(errors::SaveFileUnreadable.number));
  // An assertion, so that the first member is not asked for when there is none. Its name then
  // tells the old member from one taken from the vendor record, which would be called Brindle.
  ASSERT_EQ(customers->Count(), 1);
  EXPECT_EQ(customers->Item(Variant(1))->Name(), "Kept");
}

}  // namespace
}  // namespace pellamor
