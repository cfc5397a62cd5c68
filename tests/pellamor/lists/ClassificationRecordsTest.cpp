// The classification records: their tables and interfaces, their bodies
// whole per class, what a Ret element gives them, their validation and the
// modify they refuse.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;
using ::pellamor::test_support::Gets;
using ::pellamor::test_support::Joined;
using ::pellamor::test_support::ReadRet;
using ::pellamor::test_support::Slot;
using ::pellamor::test_support::Written;

// A Ret element holding every element a record of the stem reads.
std::string FullRet(const std::string& stem, bool hierarchical) {
  // Flat records get neither FullName nor ParentRef nor Sublevel here, since they do not read
  // them.
  const std::string nesting = hierarchical ? "<FullName>Retail:Online</FullName>" : "";
  const std::string parent =
      hierarchical ? "<ParentRef><ListID>80-1</ListID><FullName>Retail</FullName></ParentRef><Sublevel>1</Sublevel>"
                   : "";
  // IsActive is sent as false because a record that gets no such element counts as active. Only
  // the other value shows that the element was really read.
  return "<" + stem + "Ret><ListID>80-2</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated>"
         "<TimeModified>2023-02-01T09:30:00</TimeModified><EditSequence>17</EditSequence><Name>Online</Name>" +
         nesting + "<IsActive>false</IsActive>" + parent + "<UserData>note</UserData></" + stem + "Ret>";
}

// The stem passed in is the word used in the XML, so CustomerMessage is tested with "CustomerMsg".
TEST(ClassificationRecordTables, EveryClassReadsBackWhatItWrites) {
  ::pellamor::test_support::ExpectTablesConsistent<Class>(FullRet("Class", true));
  ::pellamor::test_support::ExpectTablesConsistent<CustomerType>(FullRet("CustomerType", true));
  ::pellamor::test_support::ExpectTablesConsistent<JobType>(FullRet("JobType", true));
  ::pellamor::test_support::ExpectTablesConsistent<VendorType>(FullRet("VendorType", true));
  ::pellamor::test_support::ExpectTablesConsistent<ShipMethod>(FullRet("ShipMethod", false));
  ::pellamor::test_support::ExpectTablesConsistent<CustomerMessage>(FullRet("CustomerMsg", false));
  ::pellamor::test_support::ExpectTablesConsistent<PaymentMethod>(FullRet("PaymentMethod", false));
}

// ---- Interfaces ----

TEST(ClassificationRecordInterfaces, StandInTheirSlotOrder) {
  // The Let comes before the Get for UserData, and the same holds for the customer message's Name
  // below.
  const std::vector<Slot> userData = {{"UserData", MemberKind::Let}, {"UserData", MemberKind::Get}};
  const std::vector<Slot> validate = {{"Validate", MemberKind::Method}};
  // The nesting records end with Parent, Children, FullName and Sublevel ahead of Validate.
  const std::vector<Slot> hierarchyTail = Joined(
      {Gets({"IsActive", "TimeCreated", "TimeModified", "EditSequence", "Parent", "Children", "FullName", "Sublevel"}),
       validate});
  // The flat records share this ending but offer only FullName out of the hierarchy members.
  // Parent, Children and Sublevel are reachable through pmListObject alone.
  const std::vector<Slot> flatTail =
      Joined({Gets({"IsActive", "TimeCreated", "TimeModified", "EditSequence", "FullName"}), validate});
  const std::vector<Slot> identity = Gets({"ObjectState", "ListID", "Name", "CollectionKey", "Errors"});
  // CustomerType, JobType and VendorType have identical interfaces. Class has the same members but
  // places UserData straight after ObjectState, so it is spelled out separately.
  const std::vector<Slot> types = Joined({identity, userData, hierarchyTail});

  struct Case {
    Ref<Record> record;
    std::vector<Slot> slots;
  };
  // Two flat classes stray from the pattern: ShipMethod exposes CollectionKey as a method instead
  // of a Get, and CustomerMessage has a writable Name. PaymentMethod follows the plain order.
  const Case cases[] = {
      {New<Class>(),
       Joined({Gets({"ObjectState"}), userData, Gets({"ListID", "Name", "CollectionKey", "Errors"}), hierarchyTail})},
      {New<CustomerType>(), types},
      {New<JobType>(), types},
      {New<VendorType>(), types},
      {New<ShipMethod>(), Joined({Gets({"ObjectState", "ListID", "Name"}), {{"CollectionKey", MemberKind::Method}},
                                  Gets({"Errors"}), userData, flatTail})},
      {New<CustomerMessage>(),
       Joined({Gets({"ObjectState", "ListID"}), {{"Name", MemberKind::Let}, {"Name", MemberKind::Get}},
               Gets({"CollectionKey", "Errors"}), userData, flatTail})},
      {New<PaymentMethod>(), Joined({identity, userData, flatTail})},
  };
  for (const Case& c : cases) ::pellamor::test_support::ExpectSlots(*c.record->Members(), c.slots);
}

TEST(ClassificationRecordInterfaces, OnlyTheHierarchicalRecordsHaveParentsAndChildren) {
  const auto online = New<Class>();
  online->SetName("Online");
  // The parent is given by its name alone. The record joins it with its own name, so "Retail" and
  // "Online" give "Retail:Online" as both full name and key.
  online->SetParent("Retail");
  // The same record seen through the general list interface, which must give the same answers as
  // the class's own methods.
  const Ref<pmListObject> nested = online;
  EXPECT_TRUE(nested->SupportsChildren());
  EXPECT_EQ(nested->Parent(), "Retail");
  EXPECT_EQ(nested->FullName(), "Retail:Online");
  EXPECT_EQ(nested->CollectionKey(), "Retail:Online");
  // Both routes must hand out one and the same Children object, or a child linked through one
  // would be unseen through the other.
  EXPECT_EQ(nested->Children().get(), online->Children().get());
  // A nesting record has an empty Children collection from the start, whereas the flat record
  // below has none at all and returns null. Callers of pmListObject must therefore check for null.
  EXPECT_EQ(online->Children()->Count(), 0);

  const auto courier = New<ShipMethod>();
  courier->SetName("Courier");
  const Ref<pmListObject> flat = courier;
  EXPECT_FALSE(flat->SupportsChildren());
  EXPECT_EQ(flat->Parent(), "");
  EXPECT_EQ(flat->Children(), nullptr);
  EXPECT_EQ(flat->Sublevel(), 0);
  // Called by name, since CollectionKey is a method in this interface. The flat key is simply the
  // name.
  EXPECT_EQ(automation::Invoke(Ref<automation::Object>(courier), "CollectionKey").ToString(), "Courier");
}

// ---- Bodies ----

class ClassificationRecordBodies : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }
};

// Builds a New record with its fields set. The setters work here because they accept New records
// only; on a record read from a Ret they raise FieldCannotBeModified.
template <class R> Ref<Record> Made(const std::string& name, bool active, const std::string& parent = "") {
  const auto record = New<R>();
  record->SetName(name);
  record->SetIsActive(active);
  // Compiled only for the nesting classes, so a parent passed for a flat class is silently
  // dropped. An empty parent leaves the record a top entry without a ParentRef.
  if constexpr (std::is_base_of_v<HierarchicalClassificationRecord, R>) record->SetParent(parent);
  return record;
}

TEST_F(ClassificationRecordBodies, AddBodiesAndSavedFormsWhole) {
  const auto courier = Made<ShipMethod>("Courier", true);
  // A plain value in UserData is written to the saved form, as 5 below, but is never part of the
  // add request.
  courier->SetUserData(Variant(5));
  const auto withObject = Made<PaymentMethod>("Cash", false);
  // An object cannot be written as text, so the saved form below has no UserData element at all
  // for this record.
  withObject->SetUserData(Variant(Ref<automation::Object>(New<Class>())));
  // What a record that was never stored writes for its identity: empty ListID and EditSequence,
  // and "None" for both times.
  constexpr const char* kBlankIdentity =
      "<ListID></ListID><TimeCreated>None</TimeCreated><TimeModified>None</TimeModified><EditSequence></EditSequence>";
  struct Case {
    Ref<Record> record;
    // The add request holds only the name, the active flag and, where there is one, the parent.
    // IsActive is always 1 or 0 here.
    std::string add;
    // The saved form imitates a query answer, so the code that reads a Ret can read it back.
    std::string saved;
  };
  // The saved IsActive differs by class: Class, JobType and VendorType write true or false,
  // CustomerType and the flat records 1 or 0. An empty name is kept as an empty element in
  // VendorType's add request, but CustomerMessage leaves it out there and writes it only when
  // saved. FullName is saved empty and Sublevel as 0 even where a parent is set.
  const Case cases[] = {
      {Made<Class>("Online", true, "Retail"),
       "<ClassAddRq requestID = \"1\"><ClassAdd><Name>Online</Name><IsActive>1</IsActive>"
       "<ParentRef><FullName>Retail</FullName></ParentRef></ClassAdd></ClassAddRq>",
       "<ClassQueryRs requestID = \"1\"><ClassRet>" + std::string(kBlankIdentity) +
           "<Name>Online</Name><FullName></FullName><IsActive>true</IsActive>"
           "<ParentRef><FullName>Retail</FullName></ParentRef><Sublevel>0</Sublevel></ClassRet></ClassQueryRs>"},
      {Made<CustomerType>("Private", false),
       "<CustomerTypeAddRq requestID = \"1\"><CustomerTypeAdd><Name>Private</Name><IsActive>0</IsActive>"
       "</CustomerTypeAdd></CustomerTypeAddRq>",
       "<CustomerTypeQueryRs requestID = \"1\"><CustomerTypeRet>" + std::string(kBlankIdentity) +
           "<Name>Private</Name><FullName></FullName><IsActive>0</IsActive><Sublevel>0</Sublevel>"
           "</CustomerTypeRet></CustomerTypeQueryRs>"},
      {Made<JobType>("Warranty", false, "Repair"),
       "<JobTypeAddRq requestID = \"1\"><JobTypeAdd><Name>Warranty</Name><IsActive>0</IsActive>"
       "<ParentRef><FullName>Repair</FullName></ParentRef></JobTypeAdd></JobTypeAddRq>",
       "<JobTypeQueryRs requestID = \"1\"><JobTypeRet>" + std::string(kBlankIdentity) +
           "<Name>Warranty</Name><FullName></FullName><IsActive>false</IsActive>"
           "<ParentRef><FullName>Repair</FullName></ParentRef><Sublevel>0</Sublevel></JobTypeRet></JobTypeQueryRs>"},
      {Made<VendorType>("", true),
       "<VendorTypeAddRq requestID = \"1\"><VendorTypeAdd><Name></Name><IsActive>1</IsActive></VendorTypeAdd>"
       "</VendorTypeAddRq>",
       "<VendorTypeQueryRs requestID = \"1\"><VendorTypeRet>" + std::string(kBlankIdentity) +
           "<Name></Name><FullName></FullName><IsActive>true</IsActive><Sublevel>0</Sublevel></VendorTypeRet>"
           "</VendorTypeQueryRs>"},
      {courier,
       "<ShipMethodAddRq requestID = \"1\"><ShipMethodAdd><Name>Courier</Name><IsActive>1</IsActive>"
       "</ShipMethodAdd></ShipMethodAddRq>",
       "<ShipMethodQueryRs requestID = \"1\"><ShipMethodRet>" + std::string(kBlankIdentity) +
           "<Name>Courier</Name><IsActive>1</IsActive><UserData>5</UserData></ShipMethodRet></ShipMethodQueryRs>"},
      {Made<CustomerMessage>("", true),
       "<CustomerMsgAddRq requestID = \"1\"><CustomerMsgAdd><IsActive>1</IsActive></CustomerMsgAdd>"
       "</CustomerMsgAddRq>",
       "<CustomerMsgQueryRs requestID = \"1\"><CustomerMsgRet>" + std::string(kBlankIdentity) +
           "<Name></Name><IsActive>1</IsActive></CustomerMsgRet></CustomerMsgQueryRs>"},
      {withObject,
       "<PaymentMethodAddRq requestID = \"1\"><PaymentMethodAdd><Name>Cash</Name><IsActive>0</IsActive>"
       "</PaymentMethodAdd></PaymentMethodAddRq>",
       "<PaymentMethodQueryRs requestID = \"1\"><PaymentMethodRet>" + std::string(kBlankIdentity) +
           "<Name>Cash</Name><IsActive>0</IsActive></PaymentMethodRet></PaymentMethodQueryRs>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Written([&](xmlBldr& builder) { builder.InsertAddRq(c.record, 1); }), c.add);
    EXPECT_EQ(Written([&](xmlBldr& builder) { builder.InsertQueryRs(c.record, 1); }), c.saved);
  }
}

TEST_F(ClassificationRecordBodies, NoneOfThemWritesAModify) {
  struct Case {
    Ref<Record> record;
    // Here the customer message names itself "CustomerMessage", not "CustomerMsg" as its
    // collection and its XML do.
    std::string source;
    // The nesting records say "XMLModify not allowed" and the flat ones "Modify not allowed",
    // although the error number is the same for both.
    std::string description;
  };
  const Case cases[] = {
      {New<Class>(), "Pellamor: Class", "XMLModify not allowed"},
      {New<CustomerType>(), "Pellamor: CustomerType", "XMLModify not allowed"},
      {New<JobType>(), "Pellamor: JobType", "XMLModify not allowed"},
      {New<VendorType>(), "Pellamor: VendorType", "XMLModify not allowed"},
      {New<ShipMethod>(), "Pellamor: ShipMethod", "Modify not allowed"},
      {New<CustomerMessage>(), "Pellamor: CustomerMessage", "Modify not allowed"},
      {New<PaymentMethod>(), "Pellamor: PaymentMethod", "Modify not allowed"},
  };
  for (const Case& c : cases) {
    // A new builder for each record, so the check for empty XML after the refusal is not disturbed
    // by earlier output. The refusal must come before anything is written.
    const auto builder = New<xmlBldr>();
    try {
      c.record->XMLModify(builder);
      ADD_FAILURE() << c.source << " wrote a modify";
    } catch (const automation::ComError& e) {
      EXPECT_EQ(e.Number(), errors::ModifyNotAllowed.number);
      EXPECT_EQ(e.Source(), c.source);
      EXPECT_EQ(e.Description(), c.description);
    }
    EXPECT_EQ(builder->GetXML(), "") << c.source;
  }
}

// ---- Reading ----

TEST(ClassificationRecordReading, ARetGivesTheFieldsAndTheFullNameComesFromTheParent) {
  const auto online = ReadRet<Class>(FullRet("Class", true));
  EXPECT_EQ(online->ObjectState(), foObjectStateClean);
  EXPECT_EQ(online->ListID(), "80-2");
  EXPECT_EQ(online->EditSequence(), "17");
  EXPECT_FALSE(online->IsActive());
  EXPECT_EQ(online->Sublevel(), 1);
  // Agrees with the FullName that was sent, so this alone does not show where the value comes
  // from. The JobType below does, as its sent FullName and its parent disagree.
  EXPECT_EQ(online->FullName(), "Retail:Online");
  EXPECT_EQ(online->UserData().ToString(), "note");
  EXPECT_EQ(online->TimeCreated(), automation::Date::FromParts(2023, 1, 9, 8, 0, 0));

  // Without a ParentRef the record is a top entry, whatever FullName it was sent.
  const auto top = ReadRet<JobType>(
      "<JobTypeRet><Name>Repair</Name><FullName>Elsewhere:Repair</FullName><IsActive>1</IsActive></JobTypeRet>");
  // "Elsewhere:Repair" was sent, but with no ParentRef the full name is just the Name.
  EXPECT_EQ(top->FullName(), "Repair");
  EXPECT_EQ(top->Parent(), "");
  EXPECT_EQ(top->Sublevel(), 0);
  // Sent as 1, while the Class above was sent false. Reading accepts both notations, which it
  // needs to because the saved forms use both.
  EXPECT_TRUE(top->IsActive());
}

TEST(ClassificationRecordReading, UnknownElementsAreIgnoredAndFlatRecordsKnowNoHierarchy) {
  const auto courier = ReadRet<ShipMethod>(
      "<ShipMethodRet><Name>Courier</Name><ParentRef><FullName>Freight</FullName></ParentRef>"
      "<FullName>Freight:Courier</FullName><Sublevel>1</Sublevel><Carrier>Rapid</Carrier></ShipMethodRet>");
  // Elements the record does not know, here Carrier and the three hierarchy ones, neither raise an
  // error nor keep it from becoming Clean.
  EXPECT_EQ(courier->ObjectState(), foObjectStateClean);
  EXPECT_EQ(courier->FullName(), "Courier");
  EXPECT_EQ(courier->Sublevel(), 0);
}

TEST(ClassificationRecordReading, ASavedRecordComesBackWithoutTimesOfDayOrObjects) {
  const auto cash = ReadRet<PaymentMethod>(FullRet("PaymentMethod", false));
  // A round trip: the record read from a Ret is written in its saved form, and a second record is
  // read from that text.
  const auto again = ::pellamor::test_support::ReadSavedForm<PaymentMethod>(::pellamor::test_support::SavedFormOf(cash));
  // The Ret said 08:00:00, but only the date survives saving, so the time comes back as midnight.
  EXPECT_EQ(again->TimeCreated(), automation::Date::FromParts(2023, 1, 9, 0, 0, 0));
  EXPECT_EQ(again->UserData().ToString(), "note");
  EXPECT_EQ(again->Name(), "Online");

  // A record that was never stored saves its times as "None", which must read back as the zero
  // date and not fail as a malformed one.
  const auto fresh = New<CustomerMessage>();
  const auto read = ::pellamor::test_support::ReadSavedForm<CustomerMessage>(::pellamor::test_support::SavedFormOf(fresh));
  EXPECT_TRUE(read->TimeCreated().IsZero());
}

// ---- Setting and validation ----

TEST(ClassificationRecordSetting, OnlyACustomerMessagesNameIsPublicAndNoSetterMakesARecordDirty) {
  // Read from a Ret so that it starts out Clean. Only then can the test show that setting a
  // property does not turn it Dirty.
  const auto message = ReadRet<CustomerMessage>("<CustomerMsgRet><Name>Thanks</Name></CustomerMsgRet>");
  // Set by property name, the route an outside caller takes. It works on a Clean customer message
  // because its interface has a Let for Name.
  message->SetProperty("Name", Variant("Thank you"));
  message->SetProperty("UserData", Variant(7));
  EXPECT_EQ(message->Name(), "Thank you");
  EXPECT_EQ(message->ObjectState(), foObjectStateClean);
  EXPECT_TRUE(message->Validate());

  const auto courier = ReadRet<ShipMethod>("<ShipMethodRet><Name>Courier</Name></ShipMethodRet>");
  // The ship method offers Name for reading only. Any error will do here, so the check asks just
  // for a number other than 0.
  EXPECT_NE(ErrorNumberOf([&] { courier->SetProperty("Name", Variant("Post")); }), 0);
  // The library's own setters work on New records only.
  EXPECT_EQ(ErrorNumberOf([&] { courier->SetIsActive(false); }), errors::FieldCannotBeModified.number);
  EXPECT_EQ(ErrorNumberOf([&] { courier->SetName("Post"); }), errors::FieldCannotBeModified.number);
  // The refused setters must leave the old values alone. IsActive is still true although the Ret
  // never mentioned it, as that is the default.
  EXPECT_EQ(courier->Name(), "Courier");
  EXPECT_TRUE(courier->IsActive());
}

TEST(ClassificationRecordValidation, TheNameIsRequiredAndLimitedPerClass) {
  // The longest name allowed in the classes other than CustomerMessage. One more character, 32 in
  // all, gives NameTooLong in the cases below.
  const std::string thirtyOne(31, 'n');
  // The longest customer message allowed. With 102 characters it is refused, and with
  // CustomerMessageTooLong instead of NameTooLong.
  const std::string hundredOne(101, 'm');
  std::string accents;  // characters are counted, not bytes
  // Each pass adds one accented letter that takes two bytes in UTF-8, so the name has 31
  // characters but 62 bytes. A limit counted in bytes would refuse it.
  for (int at = 0; at < 31; ++at) accents += "\xC3\xA9";
  struct Case {
    Ref<Record> record;
    // The exact error numbers expected, in order. An empty list means the record must be valid.
    std::vector<int32_t> errors;
  };
  // The last case has an empty name as well, but it was read from a Ret and passes, while the New
  // records with an empty name get NameCannotBeNull.
  const Case cases[] = {
      {Made<Class>(thirtyOne, true), {}},
      {Made<VendorType>(thirtyOne + "n", true), {errors::NameTooLong.number}},
      {Made<ShipMethod>("", true), {errors::NameCannotBeNull.number}},
      {Made<PaymentMethod>(accents, true), {}},
      {Made<CustomerMessage>(hundredOne, true), {}},
      {Made<CustomerMessage>(hundredOne + "m", true), {errors::CustomerMessageTooLong.number}},
      {Made<CustomerMessage>("", true), {errors::NameCannotBeNull.number}},
      {ReadRet<CustomerType>("<CustomerTypeRet><Name></Name></CustomerTypeRet>"), {}},
  };
  for (const Case& c : cases) {
    const std::string name = c.record->Name();
    // Validate has to run before the errors are read, since it is what fills them. Its result must
    // agree with whether there are any.
    EXPECT_EQ(c.record->Validate(), c.errors.empty()) << name;
    std::vector<int32_t> found;
    // The Errors collection counts from 1, so the loop runs up to and including Count.
    for (int32_t at = 1; at <= c.record->Errors()->Count(); ++at)
      found.push_back(c.record->Errors()->Item(Variant(at))->Number());
    // Comparing the whole list also catches a second, unexpected error on the same record, which
    // the result of Validate alone would hide.
    EXPECT_EQ(found, c.errors) << name;
  }
}

}  // namespace
}  // namespace pellamor
