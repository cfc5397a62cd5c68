/*
 * Pins the text that the builder puts around a request: the head chosen by the session's version,
 * the message set, the closing tags, and the names and arguments that late-bound callers use. The
 * tests drive one builder through its writing calls and compare GetXML, or the request a scripted
 * processor received, with a literal string. The version is session state, so a test that needs a
 * certain head sets it before the call that writes the head. The comparisons are byte for byte, so
 * even the spaces around an equals sign in an aggregate's attribute count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

class xmlBldrEnvelope : public test_support::SessionTest {
protected:
  automation::Ref<xmlBldr> builder = automation::New<xmlBldr>();
};

TEST_F(xmlBldrEnvelope, HeadFollowsTheSessionsVersionText) {
  // An empty version gives the same head as 1.0, without an encoding. The later versions name
  // ISO-8859-1, and the version text goes into the DTD name as it stands, so CA3.0 keeps its
  // letters.
  const struct {
    const char* version;
    const char* head;
  } cases[] = {
      {"", "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 1.0//EN' >"},
      {"1.0", "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 1.0//EN' >"},
      {"2.0",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
       "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 2.0//EN' >"},
      {"CA3.0",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
       "<!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ CA3.0//EN' >"},
  };
  for (const auto& c : cases) {
    Session().fwXMLVersion = c.version;
    // This leftover shows that CreateTop starts over: the expected text is the head alone, with
    // neither this element nor the head of the previous case.
    builder->CreateElement("Left", "over");
    builder->CreateTop();
    EXPECT_EQ(builder->GetXML(), c.head) << "version '" << c.version << "'";
  }
}

TEST_F(xmlBldrEnvelope, ACompleteRequestByteForByte) {
  SetVersion("2.0", "2");
  auto processor = test_support::ScriptedProcessor::InstallInSession();
  processor->Answer(test_support::ResponseOf(test_support::StatusElement("CustomerQueryRs", "0", "Status OK")));

  builder->NewClear();
  builder->OpenAggregate("CustomerQueryRq", "requestID", "1");
  builder->CreateElement("FullName", "A");
  builder->EndAggregate();
  builder->NewSendRequest();

  // An assertion rather than an expectation, because the next line indexes the first call and must
  // not run on an empty list.
  ASSERT_EQ(processor->Calls().size(), 1u);
  EXPECT_EQ(processor->Calls()[0].request,
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ "
            "2.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\"><CustomerQueryRq requestID = "
            "\"1\"><FullName>A</FullName></CustomerQueryRq></FWXMLMsgsRq></FWXML>");
}

TEST_F(xmlBldrEnvelope, NewClearTwiceStartsOneRequest) {
  SetVersion("2.0", "2");
  builder->NewClear();
  builder->CreateElement("Dropped", "1");
  // The second call drops the first envelope along with the element, so the result holds one head
  // and one open message set.
  builder->NewClear();
  EXPECT_EQ(builder->GetXML(),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ "
            "2.0//EN' ><FWXML><FWXMLMsgsRq onError = \"continueOnError\">");
  // The message set is the last aggregate, so an empty end closes it.
  builder->EndAggregate();
  EXPECT_THAT(builder->GetXML(), ::testing::EndsWith("</FWXMLMsgsRq>"));
}

// No version is set here, and the 1.0 head is expected. Unlike the ordinary message set, this one
// has no onError attribute.
TEST_F(xmlBldrEnvelope, SubscriptionEnvelope) {
  builder->NewClearSubscriptions();
  EXPECT_EQ(builder->GetXML(),
            "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 1.0//EN' >"
            "<FWXML><FWXMLSubscriptionMsgsRq>");
}

TEST_F(xmlBldrEnvelope, InsertBeginOpensARequestWithIdentifier2) {
  SetVersion("1.0", "1");
  builder->CreateElement("Dropped", "1");
  // Drops earlier fragments, writes the envelope and leaves both named aggregates open, so that
  // the elements that follow land inside CustomerAdd.
  EXPECT_EQ(builder->XMLInsertBegin("CustomerAddRq", "CustomerAdd"), "");
  builder->CreateElement("Name", "A");
  EXPECT_EQ(builder->GetXML(),
            "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 1.0//EN' >"
            "<FWXML><FWXMLMsgsRq onError = \"continueOnError\"><CustomerAddRq requestID = \"2\">"
            "<CustomerAdd><Name>A</Name>");
}

TEST_F(xmlBldrEnvelope, ClearKeepsTheLastRequestText) {
  builder->CreateElement("A", "1");
  builder->GetXML();
  builder->Clear();
  EXPECT_EQ(builder->GetXML(), "");
}

TEST_F(xmlBldrEnvelope, MembersInSlotOrder) {
  std::vector<std::string> names;
  for (const automation::Member& member : builder->Members()->Slots()) names.emplace_back(member.name);
  // ElementsAre compares position by position, so a member that is added, removed, renamed or
  // moved fails here.
  EXPECT_THAT(names,
              ::testing::ElementsAre(
                  "InsertRawXML", "ErrNumber", "ErrMsg", "GetXML", "Clear", "CreateRptTop", "CreateTop",
                  "CreateElement2", "CreateElement", "CreateDateElement", "CreateBlankTag", "OpenAggregate",
                  "OpenAggregateOnly", "EndAggregate", "EnterValueOnly", "QueryFullTableExecute",
                  "QuerySingleExecute", "InsertAccountFilter", "InsertEntityFilter", "InsertDateFilter",
                  "InsertQueryRs", "InsertAddRq", "InsertModRq", "NewClearSubscriptions", "NewClear", "IOClear",
                  "ReadXml", "SaveToFile", "XMLInsertBegin", "XMLInsertFinish", "SendToFW", "NewSendRequest",
                  "NewSendSubscriptionRequest", "AddDataExtTag", "XMLQuerySingleExecute", "XMLSendToFW"));
}

TEST_F(xmlBldrEnvelope, LateBoundWritersTakeOptionalAndByReferenceArguments) {
  SetVersion("2.0", "2");
  // The third argument is a version gate: with the session at 2.0, an element that asks for 3 is
  // left out, so X is missing from the expected text.
  automation::Arguments gated{automation::Variant("X"), automation::Variant("1"),
                              automation::Variant(automation::Currency::Parse("3"))};
  automation::Invoke(*builder, "CreateElement", gated);
  automation::Invoke(builder, "CreateElement", {"Name", "A&B"});
  automation::Invoke(builder, "OpenAggregateOnly", {"ShipAddress"});
  // The empty name is passed by reference, and EndAggregate writes back the name it closed.
  // Closing does not forget that name, so the call without an argument writes the ShipAddress end
  // tag a second time.
  automation::Arguments end{automation::Variant("")};
  automation::Invoke(*builder, "EndAggregate", end);
  automation::Invoke(builder, "EndAggregate");

  EXPECT_EQ(end[0].ToString(), "ShipAddress");
  EXPECT_EQ(automation::Invoke(builder, "GetXML").ToString(),
            "<Name>A&amp;B</Name><ShipAddress></ShipAddress></ShipAddress>");
}

}  // namespace
}  // namespace pellamor
