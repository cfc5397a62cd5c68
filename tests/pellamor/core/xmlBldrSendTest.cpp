/*
 * Pins what happens when the builder sends: which processor method is called, how the first
 * response's status reaches ErrNumber and ErrMsg, and which failures are raised and which are only
 * recorded. A scripted processor sits in the session and plays back an answer or a failure, so
 * each test sets its script before it sends. The parser tests also replace the function that
 * creates the response document and the hook that shows the notice, and have to put both back
 * afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::ComError;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;
using test_support::StatusElement;

constexpr int32_t Unreadable = errors::ResponseUnreadable.number;

// Shares a processor with a known ticket and a fresh builder. The version is set to 2.0 before
// each test.
class xmlBldrSend : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("2.0", "2"); }

  // A one-query request, sent.
  xmldom::Document SendQuery(const std::string& value = "A") {
    // Starting with NewClear lets this be called repeatedly, even after a failed send has left its
    // request in the builder.
    builder->NewClear();
    builder->OpenAggregate("CustomerQueryRq", "requestID", "1");
    builder->CreateElement("FullName", value);
    builder->EndAggregate();
    return builder->NewSendRequest();
  }

  // Returns the error a send raised, so that tests can look at its number, source and description.
  // If nothing is raised, the test is marked as failed and a zero error is returned so that it can
  // run on. Exceptions of other types pass through.
  ComError SendFailure() {
    try {
      SendQuery();
    } catch (const ComError& e) {
      return e;
    }
    ADD_FAILURE() << "the send raised nothing";
    return ComError(0, "", "");
  }

  automation::Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession("ticket-7");
  automation::Ref<xmlBldr> builder = automation::New<xmlBldr>();
};

TEST_F(xmlBldrSend, ANewBuilderReportsSuccess) {
  EXPECT_EQ(builder->ErrNumber(), 0);
  EXPECT_EQ(builder->ErrMsg(), "");
}

TEST_F(xmlBldrSend, StatusOfTheFirstResponse) {
  // Code 4294967296 is 2 to the power 32 and would wrap to 0, which means success, if it were cut
  // to 32 bits. It is held at the largest 32-bit value instead, and a large negative code at the
  // smallest.
  const struct {
    const char* code;
    int32_t number;
  } cases[] = {
      {"0", 0},
      {"1", 0},  // no matching record is success for the library
      {"3100", 3100},
      {"3200", 3200},
      {"-1", -1},
      {"busy", 0},  // a code that is not a number
      {"4294967296", 2147483647},  // beyond 32 bits: still a failure, never a raised error
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    processor->Answer(ResponseOf(StatusElement("CustomerQueryRs", c.code, "Message " + std::string(c.code))));
    SendQuery();
    EXPECT_EQ(builder->ErrNumber(), c.number) << c.code;
    // The message is passed on unchanged even where the code is turned into 0, as for code 1 or a
    // code that is not a number.
    EXPECT_EQ(builder->ErrMsg(), "Message " + std::string(c.code));
  }
}

TEST_F(xmlBldrSend, LaterResponsesDoNotSetTheStatus) {
  processor->Answer(ResponseOf(StatusElement("CustomerAddRs", "0", "Status OK") +
                               StatusElement("CustomerAddRs", "3100", "The name is in use")));
  const xmldom::Document response = SendQuery();
  EXPECT_EQ(builder->ErrNumber(), 0);
  EXPECT_EQ(builder->ErrMsg(), "Status OK");
  // The second response failed, yet the builder reports success. A caller who sends several
  // requests at once has to go through the returned document to see the others.
  EXPECT_EQ(response.DocumentElement().FirstChild().ChildNodes().Length(), 2);
}

TEST_F(xmlBldrSend, StatusIsReadByLocalNameWhateverTheAttributeOrder) {
  // The status attributes carry a prefix and the message comes before the code, so neither a
  // lookup by full name nor one by position would find them.
  processor->Answer(ResponseOf("<CustomerQueryRs fw:statusMessage=\"Object not found\" requestID=\"1\" "
                               "xmlns:fw=\"urn:fw\" fw:statusCode=\"3120\"/>"));
  SendQuery();
  EXPECT_EQ(builder->ErrNumber(), 3120);
  EXPECT_EQ(builder->ErrMsg(), "Object not found");
}

TEST_F(xmlBldrSend, StatusIsResetBeforeEverySend) {
  processor->Answer(ResponseOf(StatusElement("CustomerQueryRs", "3100", "The name is in use")));
  SendQuery();
  // This response has no status attributes, so a 3100 seen after it could only be left over from
  // the first send.
  processor->Answer(ResponseOf("<CustomerQueryRs requestID=\"1\"/>"));
  SendQuery();
  EXPECT_EQ(builder->ErrNumber(), 0);
  EXPECT_EQ(builder->ErrMsg(), "");
}

TEST_F(xmlBldrSend, AnUnreadableResponseNeverReportsThePreviousStatus) {
  // The reason tells two kinds of failure apart: text that cannot be parsed, including empty text,
  // names a character position, while well-formed text without a response says that no element was
  // found.
  const struct {
    const char* name;
    std::string response;
    const char* reason;
  } cases[] = {
      {"not well-formed", "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs>", "at character"},
      {"empty", "", "at character"},
      {"no message set", "<?xml version=\"1.0\" ?><FWXML/>", "no response element"},
      {"no response", ResponseOf(""), "no response element"},
  };
  for (const auto& c : cases) {
    // A successful send comes first in each case, so a status that was not renewed would show up
    // as a false success.
    processor->Answer(ResponseOf(StatusElement("CustomerQueryRs", "0", "Status OK")));
    SendQuery();
    processor->Answer(c.response);
    const xmldom::Document response = SendQuery();
    // An unreadable response raises nothing and still returns a document. Only ErrNumber and
    // ErrMsg tell the caller that it is of no use.
    EXPECT_TRUE(response) << c.name;
    EXPECT_EQ(builder->ErrNumber(), Unreadable) << c.name;
    EXPECT_THAT(builder->ErrMsg(), ::testing::StartsWith("The response could not be read: ")) << c.name;
    EXPECT_THAT(builder->ErrMsg(), ::testing::HasSubstr(c.reason)) << c.name;
  }
}

TEST_F(xmlBldrSend, AResponseWithoutDeclarationIsRead) {
  processor->Answer("<FWXML><FWXMLMsgsRs>" + StatusElement("CustomerQueryRs", "3120", "Not found") +
                    "</FWXMLMsgsRs></FWXML>");
  SendQuery();
  EXPECT_EQ(builder->ErrNumber(), 3120);
}

TEST_F(xmlBldrSend, RequestsGoToProcessRequestWithTheTicket) {
  processor->Answer(ResponseOf(StatusElement("CustomerQueryRs", "0", "Status OK")));
  // The value equals the name of the subscription message set, so choosing the method by searching
  // the request text would pick the wrong one.
  SendQuery("FWXMLSubscriptionMsgsRq");
  ASSERT_EQ(processor->Calls().size(), 1u);
  EXPECT_EQ(processor->Calls()[0].method, "ProcessRequest");
  EXPECT_EQ(processor->Calls()[0].ticket, "ticket-7");
}

TEST_F(xmlBldrSend, SubscriptionsGoByTheEnvelopeTheBuilderOpened) {
  processor->Answer(ResponseOf(StatusElement("DataEventSubscriptionAddRs", "0", "Status OK")));
  builder->NewClearSubscriptions();
  builder->OpenAggregate("DataEventSubscriptionAddRq", "requestID", "1");
  builder->EndAggregate();
  builder->NewSendSubscriptionRequest();

  processor->Answer(ResponseOf(StatusElement("CustomerQueryRs", "0", "Status OK")));
  // The ordinary envelope that SendQuery opens has to undo the choice made by
  // NewClearSubscriptions, or this request would go to ProcessSubscription as well.
  SendQuery();

  ASSERT_EQ(processor->Calls().size(), 2u);
  EXPECT_EQ(processor->Calls()[0].method, "ProcessSubscription");
  EXPECT_THAT(processor->Calls()[0].request,
              ::testing::EndsWith("<FWXML><FWXMLSubscriptionMsgsRq><DataEventSubscriptionAddRq requestID = "
                                  "\"1\"></DataEventSubscriptionAddRq></FWXMLSubscriptionMsgsRq></FWXML>"));
  EXPECT_EQ(processor->Calls()[1].method, "ProcessRequest");
}

TEST_F(xmlBldrSend, ASendDropsTheFragmentsAndReturnsTheDocument) {
  processor->Answer(ResponseOf(StatusElement("CustomerQueryRs", "0", "Status OK")));
  const xmldom::Document response = SendQuery();
  // A successful send empties the builder, unlike a failed one, which keeps its request.
  EXPECT_EQ(builder->GetXML(), "");
  EXPECT_EQ(response.ChildNodes().Item(1).NodeName(), "FWXML");
}

TEST_F(xmlBldrSend, ProcessorFailuresAreRaisedFromTheBuilderWithTheirOwnNumber) {
  // The number and description have to come through unchanged, both in the raised error and in the
  // builder's status. Only the source is replaced by the builder's name.
  processor->Fail(ComError(-2147220000, "FWXMLRP.RequestProcessor", "The ticket is not valid"));
  const ComError failure = SendFailure();
  EXPECT_EQ(failure.Number(), -2147220000);
  EXPECT_EQ(failure.Source(), "XMLBldr");
  EXPECT_EQ(failure.Description(), "The ticket is not valid");
  EXPECT_EQ(builder->ErrNumber(), -2147220000);
  EXPECT_EQ(builder->ErrMsg(), "The ticket is not valid");
  // Nothing was sent, so the request is still there to send again.
  EXPECT_THAT(builder->GetXML(), ::testing::EndsWith("</CustomerQueryRq></FWXMLMsgsRq></FWXML>"));
}

TEST_F(xmlBldrSend, ASendWithoutSessionFailsWithTheFailedCall) {
  // Without a processor the call on the null object is what fails, and that error is reported in
  // the same way as one raised by the processor itself.
  Session().requestProcessor = nullptr;
  const ComError failure = SendFailure();
  EXPECT_EQ(failure.Number(), automation::errors::ObjectVariableNotSet);
  EXPECT_EQ(failure.Source(), "XMLBldr");
  EXPECT_EQ(builder->ErrNumber(), automation::errors::ObjectVariableNotSet);
}

// The parser seam: the tests take the path where the document cannot be created.
int noticesShown = 0;
// Fails with a number other than the one for a missing parser, to reach the path where the
// document cannot be created for some other reason.
xmldom::Document ParserOutOfMemory() { throw ComError(7, "msxml4.dll", "Out of memory"); }
void CountNotice() { ++noticesShown; }

// Adds a notice hook that only counts, so no test shows a real notice.
class xmlBldrParser : public xmlBldrSend {
protected:
  void SetUp() override {
    xmlBldrSend::SetUp();
    noticesShown = 0;
    // The setter returns the hook it replaces, which is kept so that TearDown can put it back.
    previousNotice_ = SetParserNoticeHook(&CountNotice);
  }
  void TearDown() override {
    // The factory and the hook are set through free functions and outlast the fixture, so tests
    // that run later would still get the failing factory if they were not reset here.
    SetResponseDocumentFactory(nullptr);
    SetParserNoticeHook(previousNotice_);
    xmlBldrSend::TearDown();
  }

private:
  ParserNoticeHook previousNotice_ = nullptr;
};

TEST_F(xmlBldrParser, AMissingParserShowsTheNoticeThenRaises) {
  SetResponseDocumentFactory(&test_support::NoParser);
  // The second attempt shows that the notice appears for each failed send, not just for the first.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const ComError failure = SendFailure();
    // The cast gives the signed form of the same 32 bits, -2147219505, because error numbers are
    // signed.
    EXPECT_EQ(failure.Number(), static_cast<int32_t>(0x800407CFu));
    EXPECT_EQ(failure.Source(), "pellamor");
    EXPECT_EQ(failure.Description(), "Microsoft XML 4.0 parser not installed.");
    EXPECT_EQ(noticesShown, attempt);
  }
  // The response document is created before the processor is called, so without a parser nothing
  // is sent.
  EXPECT_TRUE(processor->Calls().empty());
}

TEST_F(xmlBldrParser, OtherFailuresToCreateTheDocumentAreSendFailures) {
  SetResponseDocumentFactory(&ParserOutOfMemory);
  const ComError failure = SendFailure();
  EXPECT_EQ(failure.Number(), 7);
  EXPECT_EQ(failure.Source(), "XMLBldr");
  // Unlike a missing parser, this failure carries the builder's name as its source and shows no
  // notice.
  EXPECT_EQ(builder->ErrNumber(), 7);
  EXPECT_EQ(noticesShown, 0);
}

TEST_F(xmlBldrParser, AProcessorThatCannotCreateSomethingIsNoMissingParser) {
  // The error says that an object cannot be created, but it comes from the processor. The notice
  // must therefore depend on which step failed and not on the error number alone.
  processor->Fail(automation::RuntimeError(automation::errors::CannotCreateObject, "FWXMLRP"));
  const ComError failure = SendFailure();
  EXPECT_EQ(failure.Number(), automation::errors::CannotCreateObject);
  EXPECT_EQ(failure.Source(), "XMLBldr");
  EXPECT_EQ(noticesShown, 0);
}

TEST_F(xmlBldrSend, XMLSendToFWReturnsTheTextAndKeepsTheRequest) {
  processor->Answer(ResponseOf(StatusElement("CustomerQueryRs", "3100", "The name is in use")));
  // Leaves status 3100 behind, so the zero checked at the end proves that XMLSendToFW resets the
  // status.
  SendQuery();
  const std::string answer = ResponseOf(StatusElement("CustomerQueryRs", "0", "Status OK"));
  processor->Answer(answer);

  builder->NewClearSubscriptions();
  builder->OpenAggregate("CustomerQueryRq", "requestID", "1");
  builder->EndAggregate();
  // Returns the answer as text and keeps the fragments, so GetXML afterwards equals what was sent.
  // The method is ProcessRequest even though a subscription envelope was opened.
  EXPECT_EQ(builder->XMLSendToFW(), answer);

  EXPECT_EQ(processor->Calls().back().method, "ProcessRequest");
  EXPECT_EQ(builder->GetXML(), processor->Calls().back().request);
  EXPECT_THAT(builder->GetXML(), ::testing::EndsWith("</CustomerQueryRq></FWXMLMsgsRq></FWXML>"));
  EXPECT_EQ(builder->ErrNumber(), 0);
  EXPECT_EQ(builder->ErrMsg(), "");
}

TEST_F(xmlBldrSend, XMLSendToFWFailsLikeASend) {
  processor->Fail(ComError(-2147220001, "FWXMLRP", "Session ended"));
  builder->NewClear();
  EXPECT_THAT([&] { builder->XMLSendToFW(); }, ::pellamor::test_support::RaisesError(-2147220001));
  EXPECT_EQ(builder->ErrMsg(), "Session ended");
}

TEST_F(xmlBldrSend, InsertFinishSendsAndGathersFailures) {
  processor->Answer(ResponseOf(StatusElement("CustomerAddRs", "3100", "The name is in use")));
  builder->XMLInsertBegin("CustomerAddRq", "CustomerAdd");
  builder->CreateElement("Name", "A");
  // A response with a failing status still counts as a finished send: the result is true, and the
  // 3100 is found only in ErrNumber.
  EXPECT_TRUE(builder->XMLInsertFinish("CustomerAddRq", "CustomerAdd"));
  EXPECT_EQ(builder->ErrNumber(), 3100);
  EXPECT_THAT(processor->Calls().back().request,
              ::testing::EndsWith("<CustomerAddRq requestID = \"2\"><CustomerAdd><Name>A</Name></CustomerAdd>"
                                  "</CustomerAddRq></FWXMLMsgsRq></FWXML>"));

  processor->Fail(ComError(-2147220002, "FWXMLRP", "Refused"));
  builder->XMLInsertBegin("CustomerAddRq", "CustomerAdd");
  // Here the send itself fails. XMLInsertFinish does not raise as the other sends do, but returns
  // a false result and leaves the number and message in the builder.
  EXPECT_FALSE(builder->XMLInsertFinish("CustomerAddRq", "CustomerAdd"));
  EXPECT_EQ(builder->ErrNumber(), -2147220002);
  EXPECT_EQ(builder->ErrMsg(), "Refused");
}

TEST_F(xmlBldrSend, LateBoundSendsReturnTheDocumentAsAnObject) {
  processor->Answer(ResponseOf(StatusElement("CustomerQueryRs", "3120", "Not found")));
  automation::Invoke(builder, "NewClear");
  const automation::Variant result = automation::Invoke(builder, "NewSendRequest");
  // The document travels inside a Variant as an object and has to convert back to the typed
  // document without loss.
  const xmldom::Document response = automation::FromVariant<xmldom::Document>(result);
  // Stops the test if the conversion gave an empty document, since the next line reads its root.
  ASSERT_TRUE(response);
  EXPECT_EQ(response.DocumentElement().NodeName(), "FWXML");
  EXPECT_EQ(automation::Invoke(builder, "ErrNumber").ToLong(), 3120);
  EXPECT_EQ(automation::Invoke(builder, "ErrMsg").ToString(), "Not found");
}

}  // namespace
}  // namespace pellamor
