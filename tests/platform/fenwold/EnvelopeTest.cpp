// The request envelope and the form of the response: what every message
// shares, whatever it asks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

namespace errors = processor_errors;

// Adds to the product's fixture what the envelope tests need: sending a request exactly as written
// and seeing the response whole, and counting the customers a request left behind. The count is
// how the tests tell a refused message from one that was carried out.
class EnvelopeTest : public ProductTest {
protected:
  // Send wraps messages in a valid envelope and strips the response down to its answers; this does
  // neither, so a test can break the envelope itself. Errors raised by the processor pass through
  // to the caller.
  std::string Process(std::string_view request) {
    return processor_->ProcessRequest(ticket_, std::string(request));
  }
  // Asks for inactive customers too, so that no record a request may have left is overlooked.
  int CustomerCount() {
    return Count(Send("<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>"),
                 "//CustomerRet");
  }
};

// Compares the text itself, because a parser would hide differences in spacing, quoting and the
// order of attributes that this test is meant to catch.
TEST_F(EnvelopeTest, ResponseHasTheProductsFormWholeAndOnOneLine) {
  // The three messages cover a query without a match, an add that succeeds and an add refused
  // because its name differs from the second's only in case. The last has no requestID, so its
  // answer must have none either.
  const std::string response = Process(Request(
      "<CustomerQueryRq requestID = \"7\"><FullName>Nobody</FullName></CustomerQueryRq>"
      "<CustomerAddRq requestID = \"8\"><CustomerAdd><Name>Quay Café</Name></CustomerAdd>"
      "</CustomerAddRq>"
      "<CustomerAddRq><CustomerAdd><Name>quay café</Name></CustomerAdd></CustomerAddRq>",
      "3.0"));
  // The times and identifiers can be written out because the clock stands still: 1710408413 is its
  // time in seconds, and 80000001 the first identifier of a new file. The quotes around the
  // refused name must be escaped, since they stand inside an attribute.
  const std::string expected =
      "<?xml version=\"1.0\" ?>"
      "<FWXML><FWXMLMsgsRs>"
      "<CustomerQueryRs requestID=\"7\" statusCode=\"1\" statusSeverity=\"Info\" "
      "statusMessage=\"A query request did not find a matching object in Fenwold\">"
      "</CustomerQueryRs>"
      "<CustomerAddRs requestID=\"8\" statusCode=\"0\" statusSeverity=\"Info\" "
      "statusMessage=\"Status OK\">"
      "<CustomerRet>"
      "<ListID>80000001-1710408413</ListID>"
      "<TimeCreated>2024-03-14T09:26:53</TimeCreated>"
      "<TimeModified>2024-03-14T09:26:53</TimeModified>"
      "<EditSequence>1710408414</EditSequence>"
      "<Name>Quay Café</Name>"
      "<FullName>Quay Café</FullName>"
      "<IsActive>true</IsActive>"
      "<Sublevel>0</Sublevel>"
      "<Balance>0.00</Balance>"
      "<TotalBalance>0.00</TotalBalance>"
      "</CustomerRet>"
      "</CustomerAddRs>"
      "<CustomerAddRs statusCode=\"3100\" statusSeverity=\"Error\" "
      "statusMessage=\"The name &quot;quay café&quot; of the list element is already in use.\">"
      "</CustomerAddRs>"
      "</FWXMLMsgsRs></FWXML>";
  EXPECT_EQ(response, expected);
}

// In XML, 128, 147 and 148 are control characters, but in Windows-1252 they are the euro sign and
// the curly quotes. So 5&#128; must be read as 5€, and the proper Unicode reference &#8364; must
// give the same sign.
TEST_F(EnvelopeTest, ReferencesToWindows1252CodesAreReadAsTheCharactersClientsMeant) {
  Send("<CustomerAddRq><CustomerAdd><Name>Caf&#233; 5&#128; &#147;Bar&#148; &#8364;</Name>"
       "</CustomerAdd></CustomerAddRq>");
  EXPECT_EQ(Find(Send("<CustomerQueryRq></CustomerQueryRq>"), "//CustomerRet/Name"),
            "Café 5€ “Bar” €");
}

// A bare ampersand is legal in both places, so the check of references has to pass over comments
// and CDATA. In plain text it is refused, as the unterminated reference below shows.
TEST_F(EnvelopeTest, AmpersandsInCdataAndCommentsAreNoReferences) {
  Send("<CustomerAddRq><CustomerAdd><!-- & --><Name><![CDATA[Bolt & Nut]]></Name>"
       "</CustomerAdd></CustomerAddRq>");
  EXPECT_EQ(Find(Send("<CustomerQueryRq></CustomerQueryRq>"), "//CustomerRet/Name"), "Bolt & Nut");
}

// Request writes the other form of the name, so this envelope is written by hand.
TEST_F(EnvelopeTest, TheDoctypeMayNameTheDtdEitherWay) {
  const std::string request =
      "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML FWD 1.0//EN' >"
      "<FWXML><FWXMLMsgsRq onError = \"stopOnError\"><HostQueryRq></HostQueryRq></FWXMLMsgsRq></FWXML>";
  EXPECT_EQ(Find(Process(request), "//HostQueryRs/@statusCode"), "0");
}

// The text in what also becomes the name of the test, so each must remain distinct once everything
// but letters and digits is dropped.
struct UnreadableRequest {
  const char* what;
  std::string request;
};

// Each request starts with a valid add, which must not be kept.
const std::string kValidAdd =
    "<CustomerAddRq><CustomerAdd><Name>Kept If Readable</Name></CustomerAdd></CustomerAddRq>";

// An add of a customer whose Name is `name` as it stands in the request.
std::string NamedCustomer(std::string_view name) {
  // Nothing is escaped, so that broken bytes and faulty references reach the processor as they
  // are.
  return "<CustomerAddRq><CustomerAdd><Name>" + std::string(name) + "</Name></CustomerAdd></CustomerAddRq>";
}

// A query holding elements nested `depth` deep.
std::string Nested(size_t depth) {
  // Writes all the opening tags and then as many closing ones, so a depth of 2 gives
  // <a><a></a></a>. The result is well-formed at any depth.
  std::string nested;
  for (size_t i = 0; i < depth; ++i) nested += "<a>";
  for (size_t i = 0; i < depth; ++i) nested += "</a>";
  return "<CustomerQueryRq>" + nested + "</CustomerQueryRq>";
}

// Each case runs on a fixture of its own, with a new company file, so the first identifier is
// still free in every one.
class UnreadableRequestTest : public EnvelopeTest,
                              public ::testing::WithParamInterface<UnreadableRequest> {};

TEST_P(UnreadableRequestTest, RaisesAndChangesNothing) {
  // Such a request raises an error as a whole; no response with a status for each message comes
  // back.
  EXPECT_THAT([&] { Process(GetParam().request); }, RaisesError(errors::MalformedRequest));
  // Where a valid add precedes the fault, a processor that carried out messages as it read them
  // would leave one customer here.
  EXPECT_EQ(CustomerCount(), 0);
  // Had the refused request used up an identifier, this would be 80000002.
  EXPECT_EQ(AddCustomer("After"), "80000001-1710408413") << "no identifier was used up";
}

// The cases go from faults of the envelope, through messages and elements the version does not
// allow, to bytes and references that are no valid text. Where the fault lies in a later message,
// the add before it is sound, so keeping that add would show a request only partly refused.
INSTANTIATE_TEST_SUITE_P(
    Requests, UnreadableRequestTest,
    ::testing::Values(
        UnreadableRequest{"not well-formed", Request(kValidAdd + "<CustomerQueryRq>")},
        UnreadableRequest{"no DOCTYPE", "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRq onError=\""
                                        "continueOnError\">" + kValidAdd + "</FWXMLMsgsRq></FWXML>"},
        UnreadableRequest{"unsupported version", Request(kValidAdd, "9.0")},
        UnreadableRequest{"another edition's version", Request(kValidAdd, "CA3.0")},
        UnreadableRequest{"no onError", Request(kValidAdd, "3.0", "")},
        UnreadableRequest{"unknown onError", Request(kValidAdd, "3.0", "rollbackOnError")},
        UnreadableRequest{"unknown message", Request(kValidAdd + "<GadgetQueryRq></GadgetQueryRq>")},
        UnreadableRequest{"message newer than the version",
                          Request(kValidAdd + "<ListDeletedQueryRq><ListDelType>Customer</ListDelType>"
                                              "</ListDeletedQueryRq>",
                                  "1.1")},
        UnreadableRequest{"unknown element",
                          Request(kValidAdd + "<CustomerAddRq><CustomerAdd><Name>B</Name><Colour>Red"
                                              "</Colour></CustomerAdd></CustomerAddRq>")},
        UnreadableRequest{"element newer than the version",
                          Request(kValidAdd + "<CustomerAddRq><CustomerAdd><Name>B</Name><Notes>n"
                                              "</Notes></CustomerAdd></CustomerAddRq>",
                                  "2.0")},
        UnreadableRequest{"value not in its form",
                          Request(kValidAdd + "<CustomerAddRq><CustomerAdd><Name>B</Name><IsActive>"
                                              "maybe</IsActive></CustomerAdd></CustomerAddRq>")},
        UnreadableRequest{"computed field given",
                          Request(kValidAdd + "<CustomerAddRq><CustomerAdd><Name>B</Name><Balance>"
                                              "5.00</Balance></CustomerAdd></CustomerAddRq>")},
        UnreadableRequest{"field given twice",
                          Request(kValidAdd + "<CustomerAddRq><CustomerAdd><Name>B</Name><Phone>1"
                                              "</Phone><Phone>2</Phone></CustomerAdd></CustomerAddRq>")},
        UnreadableRequest{"wrong root", "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK"
                                        "//DTD FWXML ZEZ 3.0//EN' ><QBXML></QBXML>"},
        UnreadableRequest{"nested too deep", Request(kValidAdd + Nested(40'000))},
        UnreadableRequest{"bytes not UTF-8", Request(kValidAdd + NamedCustomer("Caf\xE9"))},
        UnreadableRequest{"surrogate as bytes", Request(kValidAdd + NamedCustomer("\xED\xA0\x80"))},
        UnreadableRequest{"control character", Request(kValidAdd + NamedCustomer("a\x01"))},
        UnreadableRequest{"reference to nul", Request(kValidAdd + NamedCustomer("Cut&#0;Short"))},
        UnreadableRequest{"reference to a surrogate", Request(kValidAdd + NamedCustomer("&#xD800;"))},
        UnreadableRequest{"reference to a noncharacter", Request(kValidAdd + NamedCustomer("&#xFFFF;"))},
        UnreadableRequest{"undefined entity", Request(kValidAdd + NamedCustomer("&nbsp;"))},
        UnreadableRequest{"unterminated reference", Request(kValidAdd + NamedCustomer("Bolt &amp Nut"))},
        UnreadableRequest{"attribute given twice",
                          Request(kValidAdd + "<CustomerQueryRq requestID=\"1\" requestID=\"2\">"
                                              "</CustomerQueryRq>")}),
    [](const ::testing::TestParamInfo<UnreadableRequest>& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "bytes not
      // UTF-8" becomes bytesnotUTF8. The cast is needed because isalnum is undefined for negative
      // values, which a plain char can hold.
      std::string name;
      for (char c : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      return name;
    });

TEST_F(EnvelopeTest, OnErrorDecidesWhetherTheMessagesAfterAFailureAreAnswered) {
  // The message in the middle fails because no customer has the ListID NOPE; the adds around it
  // are valid.
  const std::string messages =
      "<CustomerAddRq><CustomerAdd><Name>First</Name></CustomerAdd></CustomerAddRq>"
      "<CustomerModRq><CustomerMod><ListID>NOPE</ListID><EditSequence>1</EditSequence>"
      "</CustomerMod></CustomerModRq>"
      "<CustomerAddRq><CustomerAdd><Name>Third</Name></CustomerAdd></CustomerAddRq>";
  const std::string stopped = Process(Request(messages, "3.0", "stopOnError"));
  // The two are the answers to the first add and to the failure. The third message gets no answer
  // at all, not even an error.
  EXPECT_EQ(Count(stopped, "//FWXMLMsgsRs/*"), 2);
  EXPECT_EQ(Find(stopped, "//CustomerModRs/@statusCode"), "3120");
  EXPECT_EQ(CustomerCount(), 1) << "the messages before the failure stay";

  // First was kept by the request before, so adding it again now fails as well. Two failures in a
  // row therefore precede the add of Third, which must still be carried out.
  const std::string continued = Process(Request(
      "<CustomerAddRq><CustomerAdd><Name>First</Name></CustomerAdd></CustomerAddRq>" +
          messages.substr(messages.find("<CustomerModRq>")),
      "3.0", "continueOnError"));
  EXPECT_EQ(Count(continued, "//FWXMLMsgsRs/*"), 3);
  // The index counts only elements named CustomerAddRs, so the answer to the modification between
  // them does not shift it.
  EXPECT_EQ(Find(continued, "//CustomerAddRs[1]/@statusCode"), "3100");
  EXPECT_EQ(Find(continued, "//CustomerAddRs[2]/@statusCode"), "0");
  // First comes from the stopped request and Third from this one.
  EXPECT_EQ(CustomerCount(), 2);
}

TEST_F(EnvelopeTest, AForcedStatusAnswersTheNextMessageOfItsTypeOnce) {
  // With a customer present the query would succeed, so the error can only come from the forced
  // status.
  AddCustomer("Present");
  Faults().ForceStatus("CustomerQueryRq", 3260);
  const std::string forced = Send("<CustomerQueryRq></CustomerQueryRq>");
  // No message was given with the status, so the product's own text for 3260 is used.
  EXPECT_EQ(forced, "<CustomerQueryRs statusCode=\"3260\" statusSeverity=\"Error\" statusMessage="
                    "\"Insufficient permission level to perform this action.\"></CustomerQueryRs>");
  // The same query now finds the customer: the forced status was used up by one message.
  EXPECT_EQ(Count(Send("<CustomerQueryRq></CustomerQueryRq>"), "//CustomerRet"), 1);

  // A text given with the status takes the place of the product's own.
  Faults().ForceStatus("CustomerAddRq", 3180, "Fenwold is busy.");
  EXPECT_EQ(Find(Send("<CustomerAddRq><CustomerAdd><Name>Skipped</Name></CustomerAdd></CustomerAddRq>"),
                 "//@statusMessage"),
            "Fenwold is busy.");
  EXPECT_EQ(CustomerCount(), 1) << "a forced status carries nothing out";
}

TEST_F(EnvelopeTest, AMalformedResponseIsCutShort) {
  Faults().MalformNextResponse();
  const std::string response = Process(Request("<HostQueryRq></HostQueryRq>"));
  pugi::xml_document doc;
  // The text must fail to parse as XML, which is what a client would meet when a response breaks
  // off.
  EXPECT_FALSE(doc.load_string(response.c_str()));
  // The fault holds for a single response; the same request is then answered whole.
  EXPECT_TRUE(doc.load_string(Process(Request("<HostQueryRq></HostQueryRq>")).c_str()));
}

TEST_F(EnvelopeTest, SubscriptionRequestsAnswerTheirOwnMessageSet) {
  const std::string request =
      "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 3.0//EN' >"
      "<FWXML><FWXMLSubscriptionMsgsRq></FWXMLSubscriptionMsgsRq></FWXML>";
  // An empty set of subscription messages is valid and gets an empty set back, under its own
  // element name and without a session ticket.
  EXPECT_EQ(processor_->ProcessSubscription(request),
            "<?xml version=\"1.0\" ?><FWXML><FWXMLSubscriptionMsgsRs></FWXMLSubscriptionMsgsRs>"
            "</FWXML>");
  // Only the one message is inserted into the request accepted above, so the refusal can have no
  // other cause.
  std::string unknown = request;
  unknown.insert(unknown.find("</FWXMLSubscriptionMsgsRq>"), "<UIEventSubscriptionAddRq/>");
  EXPECT_THAT([&] { processor_->ProcessSubscription(unknown); }, RaisesError(errors::MalformedRequest));
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
