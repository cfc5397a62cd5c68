// Linked transactions: reading them, writing them into a saved form, and the
// add-only rules of the collection and its members.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;

class LinkedTransactions : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  // Wraps the links in one root element, since several side by side are not a well-formed
  // document, and hands the root's children to AddRead in document order. That order gives the
  // one-based positions the tests use.
  static Ref<txnLinkedTransactions> ReadLinks(const std::string& links) {
    xmldom::Document document = xmldom::Document::New();
    EXPECT_TRUE(document.LoadXml("<InvoiceRet>" + links + "</InvoiceRet>"));
    const auto collection = New<txnLinkedTransactions>();
    for (xmldom::Node link = document.DocumentElement().FirstChild(); link; link = link.NextSibling())
      collection->AddRead(RowRef::OfElement(link).Node());
    return collection;
  }
};

// The comparison is case-sensitive: "AMTTYPE" means by amount, while "amttype" already counts as
// by quantity. A link with no LinkType element at all is not by quantity.
TEST_F(LinkedTransactions, LinkTypeDecidesWhetherALinkIsByQuantity) {
  struct Case {
    const char* linkType;  // nullptr: no LinkType element
    bool byQuantity;
  };
  const Case cases[] = {{"AMTTYPE", false}, {"QUANTYPE", true}, {"amttype", true}, {nullptr, false}};
  for (const Case& c : cases) {
    const std::string linkType = c.linkType ? std::string("<LinkType>") + c.linkType + "</LinkType>" : "";
    const auto links = ReadLinks("<LinkedTxn><TxnID>T-1</TxnID>" + linkType + "</LinkedTxn>");
    EXPECT_EQ(links->Item(Variant(1))->IsQuantityLink(), c.byQuantity) << (c.linkType ? c.linkType : "none");
  }
}

TEST_F(LinkedTransactions, ASavedFormReadsBackWithTheSameCodes) {
  // The second link carries the awkward values: the word None for a date, an empty RefNumber and
  // an amount with a trailing zero. Each must come back character for character.
  const std::string saved =
      "<LinkedTxn><TxnID>P-1</TxnID><TxnType>ReceivePayment</TxnType><TxnDate>2024-03-05</TxnDate>"
      "<RefNumber>9</RefNumber><Amount>40.00</Amount></LinkedTxn>"
      "<LinkedTxn><TxnID>P-2</TxnID><TxnType>ReceivePayment</TxnType><TxnDate>None</TxnDate>"
      "<RefNumber></RefNumber><Amount>2.50</Amount></LinkedTxn>";
  const auto links = ReadLinks(saved);
  ASSERT_EQ(links->Count(), 2);
  // Keys ignore case, so "p-2" finds P-2.
  EXPECT_EQ(links->Item(Variant("p-2"))->TxnType(), fwLinkedPayment);
  // Reading leaves the collection clean, unlike Add, which makes it dirty.
  EXPECT_EQ(links->ObjectState(), foObjectStateClean);
  const Ref<xmlBldr> builder = New<xmlBldr>();
  builder->NewClear();
  // The builder already holds its opening text here. Its length is taken before ToXML runs, so the
  // substr below leaves just what the links appended.
  const std::string envelope = builder->GetXML();
  links->ToXML(*builder);
  EXPECT_EQ(builder->GetXML().substr(envelope.size()), saved);
}

// An empty TxnID is not used as a key, so looking up "" finds nothing, yet the link still counts
// and keeps its amount.
TEST_F(LinkedTransactions, ALinkWithoutTxnIDIsReachedOnlyByPosition) {
  const auto links = ReadLinks("<LinkedTxn><TxnID></TxnID><Amount>5.00</Amount></LinkedTxn>");
  EXPECT_EQ(links->Count(), 1);
  EXPECT_EQ(links->Item(Variant(1))->Amount(), Currency::Parse("5"));
  EXPECT_FALSE(links->ItemExists(Variant("")));
}

TEST_F(LinkedTransactions, ParsedAmountsAndCollectionsAreAddOnly) {
  const auto links = ReadLinks("<LinkedTxn><TxnID>T-1</TxnID><Amount>5.00</Amount></LinkedTxn>");
  const Ref<txnLinkedTransaction> link = links->Item(Variant(1));
  // Setting the amount it already has passes, so 5 over 5.00 gives error number 0; a different
  // amount is refused.
  EXPECT_EQ(ErrorNumberOf([&] { link->SetAmount(Currency::Parse("5")); }), 0);
  EXPECT_EQ(ErrorNumberOf([&] { link->SetAmount(Currency::Parse("6")); }), errors::FieldCannotBeModified.number);
  // Unlike the amount, the TxnID of a parsed link can be changed, and the change in the member
  // shows in the state of the collection that holds it.
  link->SetTxnId("T-9");
  EXPECT_EQ(links->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(ErrorNumberOf([&] { links->Remove(Variant(1)); }), errors::FieldCannotBeModified.number);
}

TEST_F(LinkedTransactions, AnAddedLinkHasNoTypeAndMakesTheCollectionDirty) {
  const auto links = New<txnLinkedTransactions>();
  const Ref<txnLinkedTransaction> link = links->Add("T-1");
  EXPECT_EQ(link->TxnType(), 0);
  EXPECT_EQ(link->ObjectState(), foObjectStateNew);
  EXPECT_EQ(links->ObjectState(), foObjectStateDirty);
  // Removal is refused even for a link added a moment ago and not yet saved.
  EXPECT_EQ(ErrorNumberOf([&] { links->Remove(Variant(1)); }), errors::FieldCannotBeModified.number);
}

TEST_F(LinkedTransactions, ALinkOfATypeNotKnownHereIsKeptWithoutAType) {
  // The unknown type comes first on purpose: it must become 0 without stopping the rest of its own
  // link, here the amount, or the link after it.
  const auto links = ReadLinks(
      "<LinkedTxn><TxnID>T-1</TxnID><TxnType>Paycheck</TxnType><Amount>5.00</Amount></LinkedTxn>"
      "<LinkedTxn><TxnID>T-2</TxnID><TxnType>ReceivePayment</TxnType></LinkedTxn>");
  ASSERT_EQ(links->Count(), 2);
  EXPECT_EQ(links->Item(Variant("T-1"))->TxnType(), 0);
  EXPECT_EQ(links->Item(Variant("T-1"))->Amount(), Currency::Parse("5"));
  EXPECT_EQ(links->Item(Variant("T-2"))->TxnType(), fwLinkedPayment);
}

TEST_F(LinkedTransactions, ARepeatedTxnIDKeysOnlyItsFirstLink) {
  const auto links = ReadLinks(
      "<LinkedTxn><TxnID>T-1</TxnID><Amount>1.00</Amount></LinkedTxn>"
      "<LinkedTxn><TxnID>T-1</TxnID><Amount>2.00</Amount></LinkedTxn>");
  // The second T-1 neither raises an error nor replaces the first. The key keeps leading to the
  // amount 1.00, and the 2.00 link is reached by position 2.
  ASSERT_EQ(links->Count(), 2);
  EXPECT_EQ(links->Item(Variant("T-1"))->Amount(), Currency::Parse("1"));
  EXPECT_EQ(links->Item(Variant(2))->Amount(), Currency::Parse("2"));
}

TEST_F(LinkedTransactions, ALinkWithoutATypeIsSavedWithAnEmptyTypeAndReadsBackSo) {
  const auto links = New<txnLinkedTransactions>();
  links->Add("T-1");
  const Ref<xmlBldr> builder = New<xmlBldr>();
  builder->NewClear();
  const std::string envelope = builder->GetXML();
  links->ToXML(*builder);
  const std::string saved = builder->GetXML().substr(envelope.size());
  // Type 0 is written as an empty element, not as a zero and not left out. Reading that text again
  // must give 0, so saving and loading repeatedly does not change the link.
  EXPECT_NE(saved.find("<TxnType></TxnType>"), std::string::npos) << saved;
  const auto read = ReadLinks(saved);
  ASSERT_EQ(read->Count(), 1);
  EXPECT_EQ(read->Item(Variant("T-1"))->TxnType(), 0);
}

}  // namespace
}  // namespace pellamor
