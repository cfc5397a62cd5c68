// Collection save files as the builder writes and reads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/xmlBldr.h"
#include "platform/system/TextFile.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using test_support::StubRecord;
using ::pellamor::test_support::ErrorNumberOf;

// Gives each test a temporary folder of its own, so the files of one test cannot be read by
// another.
class xmlBldrSaveFile : public test_support::SessionTest {
protected:
  // Only joins the names and creates nothing, which is why a path through folders that do not
  // exist can be built for the failure test.
  std::string PathOf(const std::string& name) const { return (folder.Path() / name).string(); }

  winsys::test_support::TemporaryFolder folder;
  Ref<xmlBldr> builder = New<xmlBldr>();
};

TEST_F(xmlBldrSaveFile, AnEmptyCollectionSavesTheEnvelopeAlone) {
  const std::string file = PathOf("empty.xml");
  // The old content is longer than the new, so a save that overwrote the file without truncating
  // it would leave a tail behind.
  winsys::WriteTextFile(file, "an older save file, longer than the new one");
  builder->IOClear();
  EXPECT_EQ(builder->SaveToFile(file), 0);
  EXPECT_EQ(winsys::ReadTextFile(file),
            "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\"></FWXMLMsgsRq></Pellamor>\r\n");
}

TEST_F(xmlBldrSaveFile, RecordsAreSavedEscapedAndReadBack) {
  const std::string file = PathOf("customers.xml");
  builder->CreateElement("Left", "over");
  builder->IOClear();
  // The ampersand is escaped as markup, and characters outside ASCII become numeric references in
  // Windows-1252. The accented letter has the same number there as in Unicode, 233, but the euro
  // sign becomes 128 instead of 8364.
  builder->InsertQueryRs(New<StubRecord>(foObjectTypeCustomer, "A & B"), 1);
  builder->InsertQueryRs(New<StubRecord>(foObjectTypeCustomer, "Caf\xC3\xA9 5 \xE2\x82\xAC"), 2);
  builder->SaveToFile(file);
  const std::string saved =
      "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\">"
      "<CustomerQueryRs requestID = \"1\"><CustomerRet><Body>saved</Body><Name>A &amp; B</Name></CustomerRet>"
      "</CustomerQueryRs>"
      "<CustomerQueryRs requestID = \"2\"><CustomerRet><Body>saved</Body><Name>Caf&#233; 5 &#128;</Name>"
      "</CustomerRet></CustomerQueryRs>"
      "</FWXMLMsgsRq></Pellamor>";
  EXPECT_EQ(winsys::ReadTextFile(file), saved + "\r\n");
  // Saving keeps the fragments. The file differs from them only by the line end added on writing.
  EXPECT_EQ(builder->GetXML(), saved);

  const xmldom::Document document = builder->ReadXml(file);
  // This is the message set inside the root. Its children are the two query responses, and the
  // last child of each record is the Name.
  const xmldom::Node blocks = document.DocumentElement().FirstChild();
  EXPECT_EQ(blocks.ChildNodes().Length(), 2);
  EXPECT_EQ(blocks.FirstChild().FirstChild().LastChild().Text(), "A & B");
  EXPECT_EQ(blocks.LastChild().FirstChild().LastChild().Text(), "Caf\xC3\xA9 5 \xE2\x82\xAC");
}

TEST_F(xmlBldrSaveFile, AFileThatCannotBeWrittenRaisesAndTheFragmentsStay) {
  builder->IOClear();
  // The message set and the root are closed before the file is opened, so after the failure the
  // fragments already contain both end tags.
  EXPECT_EQ(ErrorNumberOf([&] { builder->SaveToFile(PathOf("no/such/folder/x.xml")); }),
            automation::errors::PathNotFound);
  EXPECT_EQ(builder->GetXML(),
            "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\"></FWXMLMsgsRq></Pellamor>");
}

TEST_F(xmlBldrSaveFile, ReadingAFileThatHoldsNoDocument) {
  winsys::WriteTextFile(PathOf("broken.xml"), "<Pellamor><FWXMLMsgsRq>");
  winsys::WriteTextFile(PathOf("empty.xml"), "");
  // A missing file and a malformed one both give a document without nodes and raise nothing, so
  // callers have to test the result. An empty file raises instead.
  EXPECT_FALSE(builder->ReadXml(PathOf("missing.xml")).HasChildNodes());
  EXPECT_FALSE(builder->ReadXml(PathOf("broken.xml")).HasChildNodes());
  EXPECT_EQ(ErrorNumberOf([&] { builder->ReadXml(PathOf("empty.xml")); }),
            automation::errors::InputPastEndOfFile);
}

TEST_F(xmlBldrSaveFile, OnlyReferencesThatWereWrittenForWindows1252AreReadThroughIt) {
  const std::string file = PathOf("references.xml");
  // References 128 and 159 are read through Windows-1252 and give the euro sign and a capital Y
  // with diaeresis. From 160 up the number is taken as Unicode, so 8364 gives the euro sign too.
  // An escaped ampersand followed by #128; is plain text and must not be decoded a second time.
  winsys::WriteTextFile(file, "<a><b>&#128;&#159;</b><c>&#160;&#233;&#8364;</c><d>&amp;#128;&#64;</d></a>");
  const xmldom::Node root = builder->ReadXml(file).DocumentElement();
  EXPECT_EQ(root.ChildNodes().Item(0).Text(), "\xE2\x82\xAC\xC5\xB8");
  EXPECT_EQ(root.ChildNodes().Item(1).Text(), "\xC2\xA0\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(root.ChildNodes().Item(2).Text(), "&#128;@");
}

}  // namespace
}  // namespace pellamor
