// The address value: reading an address aggregate, writing it back in each
// edition's form, the setters' state rule, validation, copies, and the block
// its texts are packed in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pellamor/base/Address.h"
#include "pellamor/base/PackedTexts.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;

using ::pellamor::test_support::ElementOf;

using ::pellamor::test_support::XmlOf;

// FromDom returns 0 when the aggregate was read. A failure is reported here, but the address is
// still returned and the test goes on.
Ref<Address> Read(const std::string& aggregate) {
  const auto address = New<Address>();
  EXPECT_EQ(address->FromDom(ElementOf(aggregate)), 0);
  return address;
}

class AddressValue : public test_support::SessionTest {
protected:
  // Line4 raises an error below FWXML 2.0, so the tests start at that version and lower it only
  // where they need the refusal.
  void SetUp() override { SetVersion("2.0", "2"); }

  // The two flags together choose the word written for the state: neither gives State, nonUS alone
  // gives Province, and both give County.
  static void SetEdition(bool nonUS, bool australian) {
    Session().nonUSEdition = nonUS;
    Session().australianEdition = australian;
  }
};

TEST_F(AddressValue, EachEditionReadsItsOwnFormAndWritesItBack) {
  const struct {
    const char* edition;
    bool nonUS;
    bool australian;
    const char* children;
  } cases[] = {
      {"US", false, false,
       "<Addr1>Tarnwood Trading Co.</Addr1><Addr2>418 Harbour Road</Addr2><Addr3></Addr3><Addr4></Addr4>"
       "<City>Portland</City><State>OR</State><PostalCode>97209</PostalCode><Country>US</Country>"},
      {"Canada", true, false,
       "<Addr1>Maple &amp; Pine</Addr1><Addr2>12 Rue Sainte-Catherine</Addr2><Addr3></Addr3><Addr4>Suite 4</Addr4>"
       "<City>Montreal</City><Province>QC</Province><PostalCode>H3B 1A7</PostalCode><Country>Canada</Country>"},
      {"UK", true, false,
       "<Addr1>Ashdown Mill</Addr1><Addr2>7 Quay Street</Addr2><Addr3></Addr3><Addr4></Addr4>"
       "<City>Bristol</City><Province>Avon</Province><PostalCode>BS1 4DJ</PostalCode><Country>UK</Country>"},
      {"Australia", true, true,
       "<Addr1>Yarra Traders</Addr1><Addr2>200 Collins Street</Addr2><Addr3></Addr3><Addr4></Addr4>"
       "<City>Melbourne</City><County>VIC</County><PostalCode>3000</PostalCode><Country>Australia</Country>"},
  };
  for (const auto& c : cases) {
    SetEdition(c.nonUS, c.australian);
    const auto address = Read(std::string("<ShipAddress>") + c.children + "</ShipAddress>");
    EXPECT_EQ(address->ObjectState(), foObjectStateClean);
    // The comparison is on the exact text, so empty elements must be written back as well, and the
    // ampersand of "Maple &amp; Pine" must be escaped again.
    EXPECT_EQ(XmlOf(*address), c.children) << c.edition;
  }
}

TEST_F(AddressValue, EveryWordForTheStateIsReadInAnyEdition) {
  // The edition governs writing only. With the US edition set, a Province or County element still
  // lands in State.
  SetEdition(false, false);
  for (const char* word : {"State", "Province", "County"}) {
    const std::string tag = word;
    EXPECT_EQ(Read("<Address><" + tag + ">VIC</" + tag + "></Address>")->State(), "VIC") << word;
  }
}

TEST_F(AddressValue, AnEmptyAddressWritesEveryElementEmpty) {
  SetEdition(false, false);
  EXPECT_EQ(XmlOf(*New<Address>()),
            "<Addr1></Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City></City><State></State>"
            "<PostalCode></PostalCode><Country></Country>");
}

TEST_F(AddressValue, ReadingSkipsUnknownChildrenAndKeepsWhatIsAbsent) {
  const auto address = New<Address>();
  // The aggregate below has no Country, so this value must survive the read. The read also takes
  // the address from New to Clean, although a setter ran before it.
  address->SetCountry("US");
  address->FromDom(ElementOf("<BillAddress><Addr1>Dock 4</Addr1><Note>x</Note><City>Salem</City></BillAddress>"));
  EXPECT_EQ(address->Line1(), "Dock 4");
  EXPECT_EQ(address->City(), "Salem");
  EXPECT_EQ(address->Country(), "US");
  EXPECT_EQ(address->ObjectState(), foObjectStateClean);
}


// A node that is no element (the text or comment inside an element) gives
// the address nothing to read: it keeps its values and turns Clean.
TEST_F(AddressValue, ReadingANodeWithoutElementsKeepsEveryValue) {
  for (const char* xml : {"<BillAddress>Dock 4</BillAddress>", "<BillAddress><!-- Dock 4 --></BillAddress>"}) {
    const auto address = New<Address>();
    address->SetCity("Salem");
    // FirstChild hands over the text or comment node itself rather than the element around it.
    // That still counts as a successful read, hence the 0 and the Clean state.
    EXPECT_EQ(address->FromDom(ElementOf(xml).FirstChild()), 0) << xml;
    EXPECT_EQ(address->City(), "Salem") << xml;
    EXPECT_EQ(address->Line1(), "") << xml;
    EXPECT_EQ(address->ObjectState(), foObjectStateClean) << xml;
  }
}
TEST_F(AddressValue, SettersTurnAReadAddressDirtyAndLeaveANewOneNew) {
  // A new address has to stay New through its setters, since Dirty is the state of one that was
  // read and then changed.
  const auto fresh = New<Address>();
  fresh->SetCity("Salem");
  EXPECT_EQ(fresh->ObjectState(), foObjectStateNew);

  const auto read = Read("<Address><City>Salem</City></Address>");
  // Setting the property by name through automation has the same effect on the state as calling
  // the setter directly.
  automation::PutProperty(*read, "City", Variant("Eugene"));
  EXPECT_EQ(read->City(), "Eugene");
  EXPECT_EQ(read->ObjectState(), foObjectStateDirty);

  // The value 7 is none of the named states. A setter still turns it Dirty, so the rule is not
  // limited to Clean addresses.
  read->SetObjectState(static_cast<foEnumObjectState>(7));
  // Surrounding spaces are part of the value: the setter does not trim.
  read->SetLine1("  padded  ");
  EXPECT_EQ(read->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(read->Line1(), "  padded  ");
}

TEST_F(AddressValue, Line4NeedsFwXML2) {
  // The text is read while the version allows it, so the address holds a Line4 when the version
  // drops to 1.1.
  const auto address = Read("<Address><Addr4>Floor 2</Addr4></Address>");
  SetVersion("1.1", "1.1");
  EXPECT_EQ(ErrorNumberOf([&] { address->Line4(); }), errors::FeatureNotSupported.number);
  EXPECT_EQ(ErrorNumberOf([&] { address->SetLine4("Floor 3"); }), errors::FeatureNotSupported.number);
  EXPECT_EQ(ErrorNumberOf([&] { New<Address>()->SetLine4("Floor 3"); }), errors::FeatureNotSupported.number);
  // The refused setter raised before it touched anything: the state is still Clean, and the text
  // is readable again once the version is back at 2.0.
  EXPECT_EQ(address->ObjectState(), foObjectStateClean);
  SetVersion("2.0", "2");
  EXPECT_EQ(address->Line4(), "Floor 2");
}

// Each text is set, read, written, read back and copied as it was given,
// an empty one and a long one among them, whatever the others hold.
TEST_F(AddressValue, EachTextKeepsWhatWasSetThroughWritingReadingAndCopying) {
  SetEdition(false, false);
  // One text far longer than the rest makes a misplaced boundary between the packed texts show up
  // in its neighbours.
  const std::string longText(5'000, 'w');
  const struct {
    const char* property;
    std::string value;
  } cases[] = {
      {"Line1", "Tarnwood Trading Co."}, {"Line2", ""},    {"Line3", longText},  {"Line4", "Floor 2"},
      {"City", "Portland"},              {"State", "OR"}, {"PostalCode", ""}, {"Country", "US"},
  };
  const auto address = New<Address>();
  // Line2 first gets a text and is then set to "" by the loop, so its final emptiness also proves
  // that nothing of the old text remains.
  address->SetLine2("set, then emptied");
  for (const auto& c : cases) automation::PutProperty(*address, c.property, Variant(c.value));
  // The postal code grows to 5,001 bytes and shrinks to nothing after the other texts are in
  // place; they must all come through both moves unchanged.
  address->SetPostalCode(longText + "9");
  address->SetPostalCode("");

  const auto readBack = Read("<Address>" + XmlOf(*address) + "</Address>");
  const auto copy = New<Address>();
  address->CopyAddress(copy);
  for (const auto& c : cases) {
    // The original, the one read back from its XML and the copy must agree on every property, read
    // here by name.
    for (const auto& held : {address, readBack, copy})
      EXPECT_EQ(automation::Invoke(held, c.property, {}).ToString(), c.value) << c.property;
  }
  EXPECT_EQ(readBack->Line3(), longText);
  EXPECT_EQ(XmlOf(*copy), XmlOf(*address));
  EXPECT_FALSE(copy->IsEmpty());
}

TEST_F(AddressValue, UserDataIsKeptAsSetAndLeavesTheStateAlone) {
  const auto address = Read("<Address><City>Salem</City></Address>");
  EXPECT_TRUE(address->UserData().IsEmpty());
  // UserData takes a text, a number or an object. For the object only its kind is checked; the
  // other two are compared as text.
  for (const Variant& value : {Variant("mine"), Variant(7), Variant(automation::Ref<automation::Object>(New<Address>()))}) {
    automation::PutProperty(*address, "UserData", value);
    const Variant held = automation::Invoke(address, "UserData", {});
    EXPECT_EQ(held.IsObject(), value.IsObject());
    if (!value.IsObject()) {
      EXPECT_EQ(held.ToString(), value.ToString());
    }
  }
  address->SetUserData(Variant());
  EXPECT_TRUE(address->UserData().IsEmpty());
  // Unlike the setters of the address texts, setting UserData does not turn a read address Dirty.
  EXPECT_EQ(address->ObjectState(), foObjectStateClean);
  EXPECT_EQ(address->City(), "Salem");
}

// An address with nothing but a Line4 counts as empty, so IsEmpty does not prove that there is no
// text to lose. A postal code alone is enough to make it non-empty.
TEST_F(AddressValue, IsEmptyDisregardsLine4) {
  const auto address = New<Address>();
  EXPECT_TRUE(address->IsEmpty());
  address->SetLine4("Floor 2");
  EXPECT_TRUE(address->IsEmpty());
  address->SetPostalCode("97209");
  EXPECT_FALSE(address->IsEmpty());
}

// ---- Validation ----

struct AddressEntry {
  std::string field;
  std::string description;
  // ElementsAre needs this comparison to match whole entries, field and description together.
  friend bool operator==(const AddressEntry&, const AddressEntry&) = default;
};

std::vector<AddressEntry> EntriesOf(const pmErrors& errors) {
  std::vector<AddressEntry> entries;
  for (const auto& error : errors) {
    // Every length error carries the same number, so only field and description tell them apart.
    // The cast gives the signed form, -2147220302, in which Number returns it.
    EXPECT_EQ(error->Number(), static_cast<int32_t>(0x800404B2u));
    entries.push_back({error->Field(), error->Description()});
  }
  return entries;
}

TEST_F(AddressValue, ValidationNamesEveryFieldThatIsTooLong) {
  const auto address = New<Address>();
  // Line1 sits exactly at the limit of 41 and must give no entry. Each text after it is one
  // character over its own limit: 42, 42, 32, 22, 14 and 32.
  address->SetLine1(std::string(41, 'a'));
  address->SetLine2(std::string(42, 'b'));
  address->SetLine4(std::string(42, 'd'));
  address->SetCity(std::string(32, 'c'));
  address->SetState(std::string(22, 's'));
  address->SetPostalCode(std::string(14, '9'));
  address->SetCountry(std::string(32, 'n'));
  EXPECT_FALSE(address->Validate());
  EXPECT_THAT(EntriesOf(*address->Errors()),
              testing::ElementsAre(AddressEntry{"Line2", "Address lines cannot exceed 41 characters."},
                                   AddressEntry{"Line4", "Address lines cannot exceed 41 characters."},
                                   AddressEntry{"City", "Address city cannot exceed 31 characters."},
                                   AddressEntry{"State", "Address state cannot exceed 21 characters."},
                                   AddressEntry{"Postal Code", "Address postal code cannot exceed 13 characters."},
                                   AddressEntry{"Country", "Address country cannot exceed 31 characters."}));

  address->SetLine2("short");
  address->SetLine4("");
  address->SetCity("Portland");
  address->SetState("OR");
  address->SetPostalCode("97209");
  address->SetCountry("US");
  EXPECT_TRUE(address->Validate());
  // Validate starts its entries afresh, so the six from the failed check are gone once the texts
  // fit.
  EXPECT_EQ(address->Errors()->Count(), 0);
}

TEST_F(AddressValue, CharactersAreCountedNotBytes) {
  const auto address = New<Address>();
  std::string city;
  // This letter takes two bytes in UTF-8, so 31 of them make 62 bytes and still fit the limit of
  // 31. One more makes 32 characters and fails.
  for (int i = 0; i < 31; ++i) city += "\xC3\xA9";
  address->SetCity(city);
  EXPECT_TRUE(address->Validate());
  address->SetCity(city + "\xC3\xA9");
  EXPECT_FALSE(address->Validate());
}

TEST_F(AddressValue, ALeadingLineFeedIsDroppedForGood) {
  const auto address = New<Address>();
  std::string pasted = "\n";
  // With its line feed the text has 42 characters, one over the limit. It passes only because the
  // line feed is not counted and not kept.
  pasted += std::string(41, 'b');
  address->SetLine2(pasted);
  // A text that is only a line feed ends up empty.
  address->SetLine3("\n");
  EXPECT_TRUE(address->Validate());
  EXPECT_EQ(address->Line2(), std::string(41, 'b'));
  EXPECT_EQ(address->Line3(), "");
}

TEST_F(AddressValue, AReadAddressPassesAsItIs) {
  std::string aggregate = "<Address><Addr1>";
  // At 60 characters this is well over the 41 that a set line may have. The limits are not held
  // against a text that came from a read aggregate and was not changed since.
  aggregate += std::string(60, 'a');
  aggregate += "</Addr1></Address>";
  const auto address = Read(aggregate);
  EXPECT_TRUE(address->Validate());
  EXPECT_EQ(address->Errors()->Count(), 0);
}

// As a part, an address that passes gives nothing, one that fails its own
// Errors, which the owner enters after its own under the address's label.
TEST_F(AddressValue, ItsPartCheckGivesTheErrorsThatItsOwnerLabels) {
  const auto address = New<Address>();
  EXPECT_EQ(Address::kPartKind.validate(*address), nullptr);
  address->SetLine1(std::string(42, 'a'));
  const pmErrors* failed = Address::kPartKind.validate(*address);
  // The result is the address's own Errors collection and not a copy, so it belongs to the
  // address; a null result means that the check passed.
  ASSERT_EQ(failed, address->Errors().get());
  const auto owner = New<pmErrors>();
  owner->Add(1, "Name", "earlier");
  // The owner's earlier entry stays first. The label and a space go before the description, while
  // number and field are carried over unchanged.
  record::detail::EnterUnder("Bill To", *failed, *owner);
  ASSERT_EQ(owner->Count(), 2);
  const auto entry = owner->Item(Variant(2));
  EXPECT_EQ(entry->Number(), static_cast<int32_t>(0x800404B2u));
  EXPECT_EQ(entry->Field(), "Line1");
  EXPECT_EQ(entry->Description(), "Bill To Address lines cannot exceed 41 characters.");
}

// ---- The packed texts ----

constexpr size_t kPacked = 4;

// Every text of the holder, as the strings a holder of strings would keep.
std::array<std::string, kPacked> AllOf(const PackedTexts<kPacked>& texts) {
  // Each text is copied into a string of its own, so the result stays valid when a later Set
  // changes the block.
  std::array<std::string, kPacked> all;
  for (size_t at = 0; at < kPacked; ++at) all[at] = std::string(texts.At(at));
  return all;
}

TEST(PackedTexts, EachTextIsReplacedAloneWhateverItsLength) {
  // The length is above 65,535: if it were kept in 16 bits, 70,000 would come back as 4,464.
  const std::string longText(70'000, 'x');
  const struct {
    size_t at;
    std::string text;
  } steps[] = {
      {2, "middle"}, {0, "first"},  {3, "last"},   {1, "second"}, {2, longText}, {0, ""},
      {2, "short"},  {3, ""},       {1, longText}, {1, "é ü"},    {0, "again"},
  };
  PackedTexts<kPacked> texts;
  // A plain array of strings serves as the model: each step is applied to both, and the holder
  // must match it.
  std::array<std::string, kPacked> expected;
  EXPECT_EQ(AllOf(texts), expected);
  for (const auto& step : steps) {
    texts.Set(step.at, step.text);
    expected[step.at] = step.text;
    // All four texts are compared after every step, so damage to a neighbour is caught at the step
    // that caused it.
    ASSERT_EQ(AllOf(texts), expected) << "after setting text " << step.at << " to " << step.text.size() << " bytes";
    size_t size = 0;
    // Size counts the bytes of the texts alone: after "middle" and "first" it is 6 + 5 = 11.
    for (const std::string& text : expected) size += text.size();
    EXPECT_EQ(texts.Size(), size);
  }
}

TEST(PackedTexts, ATextSetFromTheBlocksOwnBytesIsCopiedFirst) {
  PackedTexts<kPacked> texts;
  texts.Set(0, "\nline");
  texts.Set(1, "kept");
  // The argument points into the very block that Set is about to rewrite. Unless its bytes are
  // copied first, moving the texts could overwrite them before they are read.
  texts.Set(0, texts.At(0).substr(1));
  texts.Set(3, texts.At(1));
  EXPECT_EQ(AllOf(texts), (std::array<std::string, kPacked>{"line", "kept", "", "kept"}));
}

TEST(PackedTexts, TheSameTextAgainLeavesTheBlockWhereItIs) {
  PackedTexts<kPacked> texts;
  texts.Set(0, "Dock 4");
  texts.Set(1, "Salem");
  // The address of the first text stands for the block: if Set rebuilt the block elsewhere, this
  // pointer would no longer match.
  const char* const block = texts.At(0).data();
  // The equal text comes from another buffer, so the match must be made on content and not on
  // address. Setting an empty text to "" is the same case.
  texts.Set(1, std::string("Salem"));
  texts.Set(2, "");
  EXPECT_EQ(texts.At(0).data(), block);
  // A different text may move the block, so from here on only the contents are compared and the
  // old pointer is no longer used.
  texts.Set(1, "Salem Heights");
  EXPECT_EQ(AllOf(texts), (std::array<std::string, kPacked>{"Dock 4", "Salem Heights", "", ""}));
}

TEST(PackedTexts, RoomReservedIsFilledAndWhatStaysEmptyGivenBack) {
  PackedTexts<kPacked> texts;
  // Of the 40 bytes reserved only 7 are filled, "Salem" and "OR". Fit must keep these and their
  // positions among the empty texts.
  texts.Reserve(40);
  texts.Set(1, "Salem");
  texts.Set(2, "OR");
  texts.Fit();
  EXPECT_EQ(AllOf(texts), (std::array<std::string, kPacked>{"", "Salem", "OR", ""}));
  texts.Set(1, "");
  texts.Set(2, "");
  EXPECT_TRUE(texts.AllEmpty());
  // Fit on a holder whose texts are all empty must leave it usable: the Set that follows has to
  // work as on a new one.
  texts.Fit();
  EXPECT_EQ(AllOf(texts), (std::array<std::string, kPacked>{}));
  texts.Set(3, "after");
  EXPECT_EQ(texts.At(3), "after");
}

TEST_F(AddressValue, AnAddressReadAgainTakesWhatChangedAndKeepsWhatTheAnswerLeftOut) {
  const auto address = Read(
      "<BillAddress><Addr1>Dock 4</Addr1><City>Salem</City><State>OR</State><PostalCode>97301</PostalCode>"
      "</BillAddress>");
  // The second answer repeats Line1 and State, lengthens City from 5 to 13 bytes and has no
  // PostalCode. An absent element means "keep", so 97301 stays; only an empty element would clear
  // it.
  EXPECT_EQ(address->FromDom(ElementOf("<BillAddress><Addr1>Dock 4</Addr1><City>Salem Heights</City>"
                                       "<State>OR</State></BillAddress>")),
            0);
  EXPECT_EQ(address->Line1(), "Dock 4");
  EXPECT_EQ(address->City(), "Salem Heights");
  EXPECT_EQ(address->State(), "OR");
  EXPECT_EQ(address->PostalCode(), "97301");
  EXPECT_EQ(address->ObjectState(), foObjectStateClean);
}

// ---- Copies ----

TEST_F(AddressValue, CopyAddressGoesThroughTheTargetsSetters) {
  const auto source = Read(
      "<Address><Addr1>1</Addr1><Addr2>2</Addr2><Addr3>3</Addr3><Addr4>4</Addr4><City>C</City><State>S</State>"
      "<PostalCode>P</PostalCode><Country>N</Country></Address>");
  // UserData is not part of what CopyAddress carries over: the target's stays empty.
  source->SetUserData(Variant("source's own"));
  const auto target = Read("<Address><Addr4>kept</Addr4></Address>");

  // Under 1.1 setting Line4 would raise an error, so the copy leaves it out and still completes.
  // The target keeps its own Line4 while the other seven texts are replaced.
  SetVersion("1.1", "1.1");
  automation::Invoke(source, "CopyAddress", {Variant(target)});
  // The target was read and then changed through its setters, hence Dirty. The new target further
  // down stays New for the same reason.
  EXPECT_EQ(target->ObjectState(), foObjectStateDirty);
  EXPECT_TRUE(target->UserData().IsEmpty());
  SetVersion("2.0", "2");
  EXPECT_EQ(XmlOf(*target), "<Addr1>1</Addr1><Addr2>2</Addr2><Addr3>3</Addr3><Addr4>kept</Addr4><City>C</City>"
                              "<State>S</State><PostalCode>P</PostalCode><Country>N</Country>");

  const auto fresh = New<Address>();
  // With the version back at 2.0 the same call copies Line4 as well.
  source->CopyAddress(fresh);
  EXPECT_EQ(fresh->Line4(), "4");
  EXPECT_EQ(fresh->ObjectState(), foObjectStateNew);
}

}  // namespace
}  // namespace pellamor
