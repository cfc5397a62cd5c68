// The one-pass reader of responses: statuses, rows and their keys, values as
// the DOM holds them, aggregates and repeated lines, and a text that is not
// well-formed refused with the DOM's own reason and offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pellamor/base/FittedArray.h"
#include "pellamor/base/ResponseRows.h"
#include "platform/system/Memory.h"
#include "platform/xml/Dom.h"
#include "platform/xml/Windows1252.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using Path = std::pair<std::string, std::string>;  // a path and its value

using ::pellamor::test_support::CustomerQueryAnswer;

// Every entry of a row as (path, value); an aggregate's value is empty.
std::vector<Path> EntriesOf(const ResponseRows& rows, const ResponseRows::Row& row) {
  std::vector<Path> entries;
  for (const ResponseRows::Entry& entry : rows.EntriesOf(row))
    entries.emplace_back(rows.PathText(entry.path), std::string(rows.Text(entry)));
  return entries;
}

TEST(ResponseRowsTest, ReadsEachAnswerWithItsStatusAndItsRows) {
  const std::string text =
      R"(<?xml version="1.0" ?><FWXML><FWXMLMsgsRs>)"
      R"(<CustomerQueryRs requestID="7" statusCode="0" statusSeverity="Info" statusMessage="Status OK">)"
      R"(<CustomerRet><ListID>10-1</ListID><Name>Abe</Name></CustomerRet>)"
      R"(<CustomerRet><ListID>20-1</ListID><Name>Job</Name><ParentRef><ListID>10-1</ListID><FullName>Abe</FullName></ParentRef></CustomerRet>)"
      R"(</CustomerQueryRs>)"
      R"(<CustomerAddRs statusSeverity="Error" statusMessage="The name &quot;A&amp;B&quot; is in use." statusCode="3100" requestID="8"/>)"
      R"(<ItemQueryRs requestID="x" iteratorRemainingCount="12" iteratorID="{a-b}" statusCode="0"><ItemServiceRet/></ItemQueryRs>)"
      R"(</FWXMLMsgsRs></FWXML>)";
  const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::FullName);
  ASSERT_FALSE(rows.ParseError().Failed()) << rows.ParseError().reason;
  ASSERT_EQ(rows.Responses().size(), 3U);

  const ResponseRows::Response& query = rows.Responses()[0];
  EXPECT_EQ(rows.Text(rows.StatusOf(query).name), "CustomerQueryRs");
  EXPECT_EQ(rows.AnswerOf(query).requestID, 7);
  EXPECT_EQ(rows.AnswerOf(query).status, 0);
  EXPECT_EQ(rows.Text(rows.StatusOf(query).statusSeverity), "Info");
  EXPECT_EQ(rows.AnswerOf(query).message, "Status OK");
  const auto customers = rows.RowsOf(query);
  ASSERT_EQ(customers.size(), 2U);
  EXPECT_EQ(rows.Text(customers[0].element), "CustomerRet");
  EXPECT_EQ(rows.Text(customers[0].key), "Abe");
  EXPECT_EQ(rows.Text(customers[0].parent), "");
  EXPECT_EQ(rows.Text(customers[1].key), "Abe:Job");
  EXPECT_EQ(rows.Text(customers[1].parent), "Abe");
  EXPECT_EQ(EntriesOf(rows, customers[1]),
            (std::vector<Path>{{"ListID", "20-1"}, {"Name", "Job"}, {"ParentRef", ""},
                               {"ParentRef/ListID", "10-1"}, {"ParentRef/FullName", "Abe"}}));
  EXPECT_EQ(text.substr(customers[0].textBegin, customers[0].textEnd - customers[0].textBegin),
            "<CustomerRet><ListID>10-1</ListID><Name>Abe</Name></CustomerRet>");

  // Attributes are read by name, in any order, and decoded.
  const ResponseRows::Response& refused = rows.Responses()[1];
  EXPECT_EQ(rows.AnswerOf(refused).requestID, 8);
  EXPECT_EQ(rows.AnswerOf(refused).status, 3100);
  EXPECT_EQ(rows.AnswerOf(refused).message, R"(The name "A&B" is in use.)");
  EXPECT_TRUE(rows.RowsOf(refused).empty());

  const ResponseRows::Response& items = rows.Responses()[2];
  EXPECT_EQ(rows.AnswerOf(items).requestID, std::nullopt);
  EXPECT_EQ(rows.Text(rows.StatusOf(items).iteratorRemainingCount), "12");
  EXPECT_EQ(rows.Text(rows.StatusOf(items).iteratorID), "{a-b}");
  ASSERT_EQ(rows.RowsOf(items).size(), 1U);
  EXPECT_EQ(rows.Text(rows.RowsOf(items)[0].key), "");
}

TEST(ResponseRowsTest, KeysEachRowByItsListsRule) {
  const std::string rets = "<JournalEntryRet><TxnID>5-9</TxnID><ListID>L</ListID><Name>N</Name>"
                           "<ParentRef><FullName>A &amp; B:C</FullName></ParentRef></JournalEntryRet>";
  const struct {
    RowKeyRule rule;
    std::string key;
  } cases[] = {{RowKeyRule::ListID, "L"}, {RowKeyRule::TxnID, "5-9"}, {RowKeyRule::FullName, "A & B:C:N"}};
  for (const auto& [rule, key] : cases) {
    const ResponseRows rows = ResponseRows::Read(CustomerQueryAnswer(rets), rule);
    ASSERT_EQ(rows.Rows().size(), 1U);
    EXPECT_EQ(rows.Text(rows.Rows()[0].key), key);
    EXPECT_EQ(rows.Text(rows.Rows()[0].parent), "A & B:C");
  }
}

// Each value as the DOM's Text() gives it, the reference decoded only where
// the text needs it.
TEST(ResponseRowsTest, GivesEachValueAsTheDomHoldsIt) {
  const struct {
    std::string element;
    std::string value;
  } cases[] = {
      {"<Name>Plain text</Name>", "Plain text"},
      {"<Name>Fish &amp; Chips</Name>", "Fish & Chips"},
      {"<Name>Caf&#233; &#xE9;</Name>", "Caf\u00e9 \u00e9"},
      {"<Name>&#150; dash</Name>", "\u2013 dash"},  // the product's code page
      {"<Name>&#x96;</Name>", "\u0096"},            // any other form is the character of its number
      {"<Name>&bogus; &amp &#12a; &#;</Name>", "&bogus; &amp &#12a; &#;"},
      {"<Name><![CDATA[a &amp; <b>]]></Name>", "a &amp; <b>"},
      {"<Name>a<![CDATA[&]]>b<!-- note -->c<?pi x?>d</Name>", "a&bcd"},
      {"<Name>   </Name>", ""},
      {"<Name> <![CDATA[ x ]]> </Name>", " x "},
      {"<Name>  two  words </Name>", "  two  words "},
      {"<Name>line\r\nnext\rlast</Name>", "line\nnext\nlast"},
      {"<Name>&#9;&#xD7FF;&#xE000;&#xFFFD;&#x10FFFF;&#0000065;</Name>", "\t\uD7FF\uE000\uFFFD\U0010FFFF" "A"},
      {"<Name/>", ""},
      {"<Name attribute='1'></Name>", ""},
      {"<Name>closed after a blank</Name >", "closed after a blank"},
      {"<Name>closed after a line end</Name\n>", "closed after a line end"},
  };
  for (const auto& [element, value] : cases) {
    const std::string text = CustomerQueryAnswer("<CustomerRet>" + element + "</CustomerRet>");
    const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::FullName);
    ASSERT_EQ(rows.Rows().size(), 1U) << element << ": " << rows.ParseError().reason;
    const ResponseRows::Entry* name = rows.Find(rows.Rows()[0], rows.PathOf("Name"));
    ASSERT_NE(name, nullptr) << element;
    EXPECT_EQ(rows.Text(*name), value) << element;
    EXPECT_EQ(rows.Text(rows.Rows()[0].key), value) << element;
  }
}

// A value's text is read eight bytes at a time: a reference or a carriage
// return is found wherever it stands against those words, and so is the
// value's end, at every length around them.
TEST(ResponseRowsTest, FindsEveryCharacterToDecodeWhereverItStandsInTheValue) {
  for (size_t length = 0; length <= 18; ++length) {
    for (const auto& [raw, decoded] : {std::pair<std::string, std::string>{"&amp;", "&"}, {"\r", "\n"}}) {
      for (size_t at = 0; at <= length; ++at) {
        const std::string before(at, 'a'), after(length - at, 'b');
        const std::string text =
            CustomerQueryAnswer("<CustomerRet><Name>" + before + raw + after + "</Name><Phone>" + before + after +
                                "</Phone></CustomerRet>");
        const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::ListID);
        ASSERT_EQ(rows.Rows().size(), 1U) << text;
        // A text of white space alone is none, as in the DOM.
        const std::string value = before + decoded + after;
        EXPECT_EQ(rows.Text(*rows.Find(rows.Rows()[0], rows.PathOf("Name"))), value == "\n" ? "" : value) << text;
        EXPECT_EQ(rows.Text(*rows.Find(rows.Rows()[0], rows.PathOf("Phone"))), before + after) << text;
      }
    }
  }
}

TEST(ResponseRowsTest, KeepsAggregatesAndRepeatedLinesAsSpans) {
  const std::string text = CustomerQueryAnswer(
      "<JournalEntryRet><TxnID>1-1</TxnID>"
      "<JournalDebitLine><TxnLineID>1</TxnLineID><AccountRef><FullName>Bank</FullName></AccountRef>"
      "<Amount>10.00</Amount></JournalDebitLine>"
      "<JournalDebitLine><TxnLineID>2</TxnLineID><Amount>5.00</Amount></JournalDebitLine>"
      "<JournalCreditLine><TxnLineID>3</TxnLineID><Amount>15.00</Amount></JournalCreditLine>"
      "<Memo>m</Memo></JournalEntryRet>");
  const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::TxnID);
  ASSERT_EQ(rows.Rows().size(), 1U);
  const ResponseRows::Row& row = rows.Rows()[0];
  const ResponseRows::PathId debit = rows.PathOf("JournalDebitLine");
  std::vector<std::vector<Path>> debitLines;
  // The row's own elements, each aggregate stepped over whole.
  std::vector<std::string> top;
  for (const ResponseRows::Entry* entry = rows.EntriesOf(row).data(); entry != rows.EntriesOf(row).data() + rows.EntriesOf(row).size();
       entry = rows.EntriesOf(row).data() + (entry->end - row.firstEntry)) {
    top.push_back(rows.PathText(entry->path));
    if (entry->path != debit) continue;
    ASSERT_TRUE(rows.IsAggregate(*entry));
    std::vector<Path>& line = debitLines.emplace_back();
    for (const ResponseRows::Entry& part : rows.SpanOf(*entry))
      line.emplace_back(rows.PathText(part.path), std::string(rows.Text(part)));
  }
  EXPECT_EQ(top, (std::vector<std::string>{"TxnID", "JournalDebitLine", "JournalDebitLine", "JournalCreditLine", "Memo"}));
  EXPECT_EQ(debitLines, (std::vector<std::vector<Path>>{
                            {{"JournalDebitLine/TxnLineID", "1"},
                             {"JournalDebitLine/AccountRef", ""},
                             {"JournalDebitLine/AccountRef/FullName", "Bank"},
                             {"JournalDebitLine/Amount", "10.00"}},
                            {{"JournalDebitLine/TxnLineID", "2"}, {"JournalDebitLine/Amount", "5.00"}}}));
  EXPECT_EQ(rows.Text(row.key), "1-1");
}

// Every entry of every row as the DOM reads the same text: each element
// below a row under its path, with its text where it has no child element
// and an empty one where it has.
std::vector<std::vector<Path>> DomEntriesOf(const std::string& text) {
  xmldom::Document document = xmldom::Document::New();
  if (!document.LoadXml(text)) return {};
  std::vector<std::vector<Path>> rows;
  const auto walk = [](const auto& self, const xmldom::Node& element, const std::string& above,
                       std::vector<Path>& entries) -> void {
    for (const xmldom::Node& child : element.ChildElements()) {
      const std::string path = above.empty() ? child.NodeName() : above + "/" + child.NodeName();
      const bool aggregate = !child.Child().IsNull();
      entries.emplace_back(path, aggregate ? std::string() : child.Text());
      self(self, child, path, entries);
    }
  };
  for (const xmldom::Node& answer : document.DocumentElement().FirstChild().ChildElements())
    for (const xmldom::Node& row : answer.ChildElements()) walk(walk, row, "", rows.emplace_back());
  return rows;
}

// The rows keep each value alone, one after another, without the markup
// around it: every value still reads as the DOM reads it, whatever stands
// around it, however long it is and however many entries come before it.
TEST(ResponseRowsTest, KeepsEveryValueAsTheDomReadsItWithoutItsMarkup) {
  std::string deep = "<L0>";
  for (int level = 1; level < 60; ++level) deep += "<L" + std::to_string(level) + ">";
  deep += "bottom";
  for (int level = 59; level >= 0; --level) deep += "</L" + std::to_string(level) + ">";
  std::string manyEntries;
  for (int line = 0; line < 70'000; ++line) manyEntries += "<V>" + std::to_string(line % 7) + "</V><E/>";
  const std::string longText(70'000, 'x');
  const std::string cases[] = {
      "<CustomerRet><ListID>1</ListID><Name>Plain</Name></CustomerRet>",
      // Empty values before, between and after others; an aggregate last in its row.
      "<CustomerRet><A/><B>b</B><C></C><D>  </D><E>e</E><F><G>g</G></F></CustomerRet><CustomerRet/>"
      "<CustomerRet><F><G/></F></CustomerRet>",
      // Attributes on every element, none of them a value.
      "<CustomerRet a='1' b=\"2\"><Name first='x' second='y' third='z'>N</Name>"
      "<Ref k='v'><FullName one='1'>F</FullName></Ref></CustomerRet>",
      "<CustomerRet><Name>" + longText + "</Name><Next>after the long one</Next></CustomerRet>",
      "<CustomerRet>" + deep + "<After>a</After></CustomerRet>",
      "<CustomerRet>" + manyEntries + "<Last>last</Last></CustomerRet><CustomerRet><Name>next row</Name></CustomerRet>",
      // Values the rows decode, beside values they keep as they stand.
      "<CustomerRet><Name>Caf\u00e9 \u00fcber \u65e5\u672c</Name><Notes>a &amp; b &#233;&#x65E5;</Notes>"
      "<Memo><![CDATA[<raw> & more]]></Memo><Lines>one\r\ntwo</Lines><City>M\u00fcnchen</City></CustomerRet>",
      "<CustomerRet>\n  <Name>indented</Name>\n  <Addr>\n    <City>C</City>\n  </Addr>\n</CustomerRet>\n",
  };
  for (const std::string& rets : cases) {
    const std::string text = CustomerQueryAnswer(rets);
    const std::vector<std::vector<Path>> expected = DomEntriesOf(text);
    ASSERT_FALSE(expected.empty()) << rets.substr(0, 200);
    const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::ListID);
    ASSERT_EQ(rows.Rows().size(), expected.size()) << rows.ParseError().reason;
    for (size_t row = 0; row < expected.size(); ++row)
      EXPECT_EQ(EntriesOf(rows, rows.Rows()[row]), expected[row]) << rets.substr(0, 200);
    EXPECT_EQ(rows.Text(rows.Rows()[0].element), "CustomerRet");
  }
}

// A long answer keeps its values and drops the rest: its names, the
// answer's envelope and the white space between its elements.
TEST(ResponseRowsTest, KeepsLessThanTheTextOfAnAnswer) {
  std::string rets;
  size_t valueBytes = 0;
  for (int customer = 0; customer < 2'000; ++customer) {
    const std::string name = "Customer " + std::to_string(customer);
    rets += "\n  <CustomerRet>\n    <ListID>" + std::to_string(customer) + "</ListID>\n    <Name>" + name +
            "</Name>\n    <BillAddress>\n      <City>Springfield</City>\n    </BillAddress>\n  </CustomerRet>";
    valueBytes += std::to_string(customer).size() + name.size() + std::string("Springfield").size();
  }
  const std::string text = CustomerQueryAnswer(rets);
  const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::FullName);
  ASSERT_EQ(rows.Rows().size(), 2'000U);
  EXPECT_EQ(rows.Text(rows.Rows().back().key), "Customer 1999");
  EXPECT_GE(rows.TextBytes(), valueBytes);
  EXPECT_LT(rows.TextBytes(), valueBytes + valueBytes / 4);
  EXPECT_EQ(rows.RootName(), "FWXML");
  EXPECT_EQ(rows.MessagesName(), "FWXMLMsgsRs");
}

// A commit's answers, one a member, differ in their requestID alone, unless
// one is refused: each keeps its own status, and a status that the answer
// before gave alike is the same, costing the rows nothing past the first.
TEST(ResponseRowsTest, KeepsTheStatusThatAnswersGiveAlikeOnce) {
  constexpr int kAnswers = 1'000;
  const auto refused = [](int answer) { return answer % 100 == 7; };
  std::string answers;
  for (int answer = 0; answer < kAnswers; ++answer)
    answers += "<CustomerAddRs requestID=\"" + std::to_string(answer) + "\" " +
               (refused(answer) ? "statusCode=\"3100\" statusSeverity=\"Error\" statusMessage=\"In use: " +
                                      std::to_string(answer) + "\"/>"
                                : "statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"/>");
  const ResponseRows rows =
      ResponseRows::Read("<FWXML><FWXMLMsgsRs>" + answers + "</FWXMLMsgsRs></FWXML>", RowKeyRule::ListID);
  ASSERT_EQ(rows.Responses().size(), static_cast<size_t>(kAnswers));
  for (int answer = 0; answer < kAnswers; ++answer) {
    const ResponseRows::Response& response = rows.Responses()[static_cast<size_t>(answer)];
    const Answer read = rows.AnswerOf(response);
    EXPECT_EQ(read.requestID, answer);
    EXPECT_EQ(read.status, refused(answer) ? 3100 : 0);
    EXPECT_EQ(read.message, refused(answer) ? "In use: " + std::to_string(answer) : "Status OK");
    EXPECT_EQ(rows.Text(rows.StatusOf(response).name), "CustomerAddRs");
    EXPECT_EQ(rows.Text(rows.StatusOf(response).statusSeverity), refused(answer) ? "Error" : "Info");
    if (answer == 0) continue;
    const ResponseRows::Response& before = rows.Responses()[static_cast<size_t>(answer - 1)];
    EXPECT_EQ(&rows.StatusOf(response) == &rows.StatusOf(before), !refused(answer) && !refused(answer - 1)) << answer;
  }
  // The places of its requestID, its status and its rows, and its requestID.
  EXPECT_LT(rows.RowBytes() / kAnswers, 32U);
}

// An element's path is guessed from the paths that followed its previous
// sibling in the rows before: a name that a guess begins, or that begins a
// guess, or a guess under another parent, is its own path all the same.
TEST(ResponseRowsTest, NamesEachElementByItsWholeNameWhateverTheRowsBeforeIt) {
  const std::string text = CustomerQueryAnswer(
      "<CustomerRet><A>1</A><AB>2</AB><R><A>3</A></R></CustomerRet>"
      "<CustomerRet><AB>4</AB><A>5</A><ABC>6</ABC><R><AB>7</AB></R></CustomerRet>"
      "<CustomerRet><A>8</A><A>9</A><A.B>10</A.B><R><A>11</A><R>12</R></R></CustomerRet>");
  const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::ListID);
  ASSERT_EQ(rows.Rows().size(), 3U) << rows.ParseError().reason;
  EXPECT_EQ(EntriesOf(rows, rows.Rows()[0]), (std::vector<Path>{{"A", "1"}, {"AB", "2"}, {"R", ""}, {"R/A", "3"}}));
  EXPECT_EQ(EntriesOf(rows, rows.Rows()[1]),
            (std::vector<Path>{{"AB", "4"}, {"A", "5"}, {"ABC", "6"}, {"R", ""}, {"R/AB", "7"}}));
  EXPECT_EQ(EntriesOf(rows, rows.Rows()[2]),
            (std::vector<Path>{{"A", "8"}, {"A", "9"}, {"A.B", "10"}, {"R", ""}, {"R/A", "11"}, {"R/R", "12"}}));
}

namespace {
// One customer's row of three entries: its ListID, Balance and Sublevel.
ResponseRows RowOfThreeEntries() {
  return ResponseRows::Read(
      CustomerQueryAnswer("<CustomerRet><ListID>1</ListID><Balance>3</Balance><Sublevel>0</Sublevel></CustomerRet>"),
      RowKeyRule::ListID);
}
}  // namespace

// A value kept under an entry is found under that entry alone, whatever
// order the entries are kept in (a row checked again after the ones after
// it), and keeping one again replaces it.
TEST(ResponseRowsTest, KeepsAConvertedValueUnderItsEntryAlone) {
  const ResponseRows rows = RowOfThreeEntries();
  const std::span<const ResponseRows::Entry> entries = rows.EntriesOf(rows.Rows()[0]);
  ASSERT_EQ(entries.size(), 3U);
  rows.KeepConverted(entries[2], 20);
  rows.KeepConverted(entries[1], 10);
  rows.KeepConverted(entries[2], 22);
  EXPECT_EQ(rows.ConvertedOf(entries[0]), nullptr);
  ASSERT_NE(rows.ConvertedOf(entries[1]), nullptr);
  EXPECT_EQ(*rows.ConvertedOf(entries[1]), 10U);
  ASSERT_NE(rows.ConvertedOf(entries[2]), nullptr);
  EXPECT_EQ(*rows.ConvertedOf(entries[2]), 22U);
}

// The values asked for in the order they stand, backwards, again, and after
// one kept between them moved those after it: each is the one kept under its
// own entry, and an entry without one has none.
TEST(ResponseRowsTest, FindsAConvertedValueInWhateverOrderItIsAskedFor) {
  const ResponseRows rows = RowOfThreeEntries();
  const std::span<const ResponseRows::Entry> entries = rows.EntriesOf(rows.Rows()[0]);
  ASSERT_EQ(entries.size(), 3U);
  rows.KeepConverted(entries[0], 10);
  rows.KeepConverted(entries[2], 30);
  const auto convertedOf = [&](size_t entry) {
    const uint64_t* kept = rows.ConvertedOf(entries[entry]);
    return kept ? static_cast<int64_t>(*kept) : -1;
  };
  EXPECT_EQ(convertedOf(0), 10);
  EXPECT_EQ(convertedOf(1), -1);
  EXPECT_EQ(convertedOf(2), 30);
  EXPECT_EQ(convertedOf(2), 30);
  EXPECT_EQ(convertedOf(0), 10);
  rows.KeepConverted(entries[1], 20);
  EXPECT_EQ(convertedOf(2), 30);
  EXPECT_EQ(convertedOf(1), 20);
  EXPECT_EQ(convertedOf(0), 10);
  EXPECT_EQ(convertedOf(1), 20);
}

// Rows that keep none of the values converted from them (a commit's answers)
// give none back: a record reading one converts its text again.
TEST(ResponseRowsTest, RowsThatKeepNoneConvertedGiveNoneBack) {
  ResponseRows rows = RowOfThreeEntries();
  rows.KeepNoneConverted();
  const std::span<const ResponseRows::Entry> entries = rows.EntriesOf(rows.Rows()[0]);
  ASSERT_EQ(entries.size(), 3U);
  rows.KeepConverted(entries[1], 10);
  rows.KeepConverted(entries[2], 20);
  EXPECT_EQ(rows.ConvertedOf(entries[1]), nullptr);
  EXPECT_EQ(rows.ConvertedOf(entries[2]), nullptr);
}

// What surrounds the message set changes nothing: a byte order mark, the
// DOCTYPE with its internal subset, comments and instructions, text outside
// the document element, a second element under the root.
TEST(ResponseRowsTest, ReadsWhatTheDomAcceptsAroundTheAnswers) {
  const std::string text =
      "\xEF\xBB\xBF<?xml version='1.0'?><!-- c --><!DOCTYPE FWXML [<!ENTITY x \"a>b\"><!-- > -->]>"
      "<?app data?>stray<FWXML><!--x--><FWXMLMsgsRs><CustomerQueryRs statusCode='0'>"
      "<CustomerRet><Name>N</Name></CustomerRet></CustomerQueryRs></FWXMLMsgsRs>"
      "<Other><CustomerQueryRs><CustomerRet/></CustomerQueryRs></Other></FWXML>\n";
  const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::FullName);
  ASSERT_FALSE(rows.ParseError().Failed()) << rows.ParseError().reason << " at " << rows.ParseError().offset;
  ASSERT_EQ(rows.Rows().size(), 1U);
  EXPECT_EQ(rows.Text(rows.Rows()[0].key), "N");
}

// A text that is not well-formed: no rows, and the reason and offset that
// loading it into a DOM gives.
TEST(ResponseRowsTest, RefusesWhatTheDomRefusesWithItsReason) {
  const std::string cases[] = {
      "",
      "<FWXML>",
      CustomerQueryAnswer("<CustomerRet><Name>N</Nme></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name>N</Names></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name>N</Nam></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name>N</Name>"),
      CustomerQueryAnswer("<CustomerRet><Name a=1>N</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name a='1'b='2'>N</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><1Name>N</1Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><![CDATA[x</CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><!-- x </CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><?xml version='1.0'?></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><!DOCTYPE x></CustomerRet>"),
      "<a/><b/>",
      "<a/><?xml version='1.0'?>",
      "<a/><!DOCTYPE a>",
      "<!DOCTYPE a><!DOCTYPE a><a/>",
      "<a/>\n<",
      std::string("<a>\0</a>", 8),
      "just text",
      // The "?>" after a declaration's pseudo-attributes, which the parser
      // makes "/>", ends an instruction no more.
      "<?xml v='1.0' /><FWXML><FWXMLMsgsRs><CustomerQueryRs><CustomerRet><Name>a<?e?>b</Name></CustomerRet>"
      "</CustomerQueryRs></FWXMLMsgsRs></FWXML>",
  };
  for (const std::string& text : cases) {
    const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::ListID);
    xmldom::Document document = xmldom::Document::New();
    EXPECT_FALSE(document.LoadXml(text)) << text;
    EXPECT_TRUE(rows.ParseError().Failed()) << text;
    EXPECT_EQ(rows.ParseError().reason, document.ParseError().reason) << text;
    EXPECT_EQ(rows.ParseError().offset, document.ParseError().offset) << text;
    EXPECT_TRUE(rows.Responses().empty()) << text;
    EXPECT_TRUE(rows.Rows().empty()) << text;
  }
}

// A declaration whose pseudo-attributes end before its "?>": the parser
// makes that "?>" a "/>", which the text after the declaration holds, and
// the rows read that text as the DOM holds it.
TEST(ResponseRowsTest, ReadsTheTextAfterADeclarationCutShortAsTheDomHoldsIt) {
  const std::string text = "<?xml v='1.0' /><FWXML><FWXMLMsgsRs><CustomerQueryRs><CustomerRet><Name>a?>b</Name>"
                           "</CustomerRet></CustomerQueryRs></FWXMLMsgsRs></FWXML>";
  const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::FullName);
  ASSERT_EQ(rows.Rows().size(), 1U) << rows.ParseError().reason;
  EXPECT_EQ(rows.Text(rows.Rows()[0].key), "a/>b");
  xmldom::Document document = xmldom::Document::New();
  ASSERT_TRUE(document.LoadXml(text));
  EXPECT_EQ(document.DocumentElement().Text(), "a/>b") << "the only text of the answer";
}

// A reference to a character that no XML document may hold is a fault
// wherever the DOM decodes references, whether or not the rows keep the text
// it stands in; where the DOM leaves references as written, it is text.
// The product's code-page references are read as the DOM reads them, which
// decodes them in the whole text before it parses: in a value, an attribute,
// CDATA, even a name. A NUL byte ends the text, wherever it stands.
TEST(ResponseRowsTest, ReadsCodePageReferencesAndANulByteAsTheDomReadsThem) {
  const std::string run(20, 'a');
  const struct {
    std::string text;
    std::string name;
  } cases[] = {
      {CustomerQueryAnswer("<CustomerRet><Name>" + run + "&#150;</Name></CustomerRet>"), run + "\u2013"},
      {CustomerQueryAnswer("<CustomerRet><Name><![CDATA[" + run + "&#150;]]></Name></CustomerRet>"), run + "\u2013"},
      {CustomerQueryAnswer("<CustomerRet><N&#150;>v</N&#150;><Name>N</Name></CustomerRet>"), "N"},
      {CustomerQueryAnswer("<CustomerRet><Name>N</Name></CustomerRet>") + std::string("\0<<", 3), "N"},
      {CustomerQueryAnswer("<CustomerRet><Name>N</Name></CustomerRet>", R"(statusMessage="&#150;")"), "N"},
  };
  for (const auto& [text, name] : cases) {
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(xmldom::LoadWithWindows1252References(document, text)) << text;
    const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::ListID);
    ASSERT_EQ(rows.Rows().size(), 1U) << text << ": " << rows.ParseError().reason;
    EXPECT_EQ(rows.Text(*rows.Find(rows.Rows()[0], rows.PathOf("Name"))), name) << text;
    const xmldom::Node answer = document.DocumentElement().FirstChild().FirstChild();
    EXPECT_EQ(rows.Text(rows.StatusOf(rows.Responses()[0]).statusMessage), answer.GetAttribute("statusMessage"))
        << text;
  }
  EXPECT_NE(ResponseRows::Read(cases[2].text, RowKeyRule::ListID).PathOf("N\u2013"), ResponseRows::kNoPath);

  // A NUL byte after a long run of plain text, in each kind of text the pass
  // passes over whole.
  const std::string refused[] = {
      CustomerQueryAnswer("<CustomerRet><Name>" + run + std::string("\0", 1) + "</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name a='" + run + std::string("\0", 1) + "'>N</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><!--" + run + std::string("\0", 1) + "--></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name><![CDATA[" + run + std::string("\0", 1) + "]]></Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet>" + run + std::string("\0", 1) + "<Name>N</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Address>" + run + std::string("\0", 1) + "<City>C</City></Address></CustomerRet>"),
      "<!DOCTYPE x [" + run + std::string("\0", 1) + "]><x/>",
  };
  for (const std::string& text : refused) {
    xmldom::Document document = xmldom::Document::New();
    EXPECT_FALSE(document.LoadXml(text)) << text;
    const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::ListID);
    EXPECT_EQ(rows.ParseError().reason, document.ParseError().reason) << text;
    EXPECT_EQ(rows.ParseError().offset, document.ParseError().offset) << text;
    EXPECT_TRUE(rows.Rows().empty()) << text;
  }
}

// An end tag is compared with its element's name a word at a time: a name
// of any length closes its element, and one byte changed anywhere in it
// does not.
TEST(ResponseRowsTest, ClosesAnElementOnlyByItsWholeName) {
  for (size_t length = 1; length <= 20; ++length) {
    std::string name;
    for (size_t at = 0; at < length; ++at) name += static_cast<char>('a' + at);
    const std::string closed = CustomerQueryAnswer("<CustomerRet><" + name + ">v</" + name + "></CustomerRet>");
    const ResponseRows rows = ResponseRows::Read(closed, RowKeyRule::ListID);
    ASSERT_EQ(rows.Rows().size(), 1U) << closed;
    EXPECT_EQ(rows.PathText(rows.EntriesOf(rows.Rows()[0]).front().path), name) << closed;
    for (size_t at = 0; at < length; ++at) {
      std::string other = name;
      other[at] = 'Z';
      const std::string text = CustomerQueryAnswer("<CustomerRet><" + name + ">v</" + other + "></CustomerRet>");
      xmldom::Document document = xmldom::Document::New();
      EXPECT_FALSE(document.LoadXml(text)) << text;
      EXPECT_EQ(ResponseRows::Read(text, RowKeyRule::ListID).ParseError().offset, document.ParseError().offset)
          << text;
    }
  }
}

TEST(ResponseRowsTest, RefusesAReferenceToACharacterXmlDoesNotAllowWhereTheDomDoes) {
  const std::string refused[] = {
      CustomerQueryAnswer("<CustomerRet><Name>cut&#0;off</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name>a\r\n&#x1F;</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name>a<![CDATA[b]]>&#xD800;</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name>&#1114112;</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name>&#4294967361;</Name></CustomerRet>"),  // 'A' once wrapped at 32 bits
      CustomerQueryAnswer("<CustomerRet><Name>&#xFFFF;</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><BillAddress>&#8;<City>C</City></BillAddress></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet>&#0;<Name>N</Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet note='&#x0;'><Name>N</Name></CustomerRet>"),
      CustomerQueryAnswer("&#0;"),
      CustomerQueryAnswer("", R"(requestID="1" statusCode="0" statusMessage="&#0;")"),
      CustomerQueryAnswer("", R"(requestID="1" statusCode="0" other="&#0;")"),
      "<FWXML><FWXMLMsgsRs/><Other>&#0;</Other></FWXML>",
      "<FWXML>&#0;<FWXMLMsgsRs/></FWXML>",
      "<?xml version='&#0;'?><FWXML/>",
  };
  for (const std::string& text : refused) {
    const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::FullName);
    xmldom::Document document = xmldom::Document::New();
    EXPECT_FALSE(document.LoadXml(text)) << text;
    EXPECT_EQ(document.ParseError().reason, "Invalid character reference") << text;
    EXPECT_EQ(rows.ParseError().reason, document.ParseError().reason) << text;
    EXPECT_EQ(rows.ParseError().offset, document.ParseError().offset) << text;
    EXPECT_TRUE(rows.Rows().empty()) << text;
  }
  const std::string read[] = {
      CustomerQueryAnswer("<CustomerRet><Name><![CDATA[&#0;]]></Name></CustomerRet>"),
      CustomerQueryAnswer("<CustomerRet><Name>N</Name><!-- &#0; --><?pi &#0;?></CustomerRet>"),
      "<!DOCTYPE FWXML [<!ENTITY x \"&#0;\">]>&#0;<FWXML/>",
  };
  for (const std::string& text : read) {
    const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::FullName);
    EXPECT_FALSE(rows.ParseError().Failed()) << text << ": " << rows.ParseError().reason;
  }
}

}  // namespace

// The row set holds its values, entries and rows in fitted arrays, which
// keep their elements whatever their room: grown past it by appends, given
// room, and cut to fit; a move hands the block over.
namespace fitted_array {

namespace {

struct LinePair {
  uint32_t first;
  uint32_t second;
};

std::string_view ViewOf(const FittedArray<char>& text) { return {text.data(), text.size()}; }

TEST(FittedArrayTest, KeepsItsElementsAsItGrowsAndIsCutToFit) {
  FittedArray<LinePair> pairs;
  for (uint32_t at = 0; at < 1000; ++at) pairs.push_back({at, at * 3});
  EXPECT_GE(pairs.capacity(), 1000u);
  pairs.Reallocate(4000);
  EXPECT_EQ(pairs.capacity(), 4000u);
  pairs.Reallocate(pairs.size());
  EXPECT_EQ(pairs.capacity(), 1000u);
  ASSERT_EQ(pairs.size(), 1000u);
  for (uint32_t at = 0; at < 1000; ++at) {
    EXPECT_EQ(pairs[at].first, at);
    EXPECT_EQ(pairs[at].second, at * 3);
  }
  EXPECT_EQ(pairs.back().first, 999u);
}

TEST(FittedArrayTest, RoomIsNeverCutBelowItsElements) {
  FittedArray<char> text;
  text.append("journal", 7);
  text.Reallocate(2);
  EXPECT_EQ(text.capacity(), 7u);
  EXPECT_EQ(ViewOf(text), "journal");
}

TEST(FittedArrayTest, AppendsPastItsRoomAndEmptyRuns) {
  FittedArray<char> text;
  text.Reallocate(4);
  text.append("debit ", 6);
  text.append("", 0);
  text.append("and credit", 10);
  EXPECT_EQ(ViewOf(text), "debit and credit");
  text.Reallocate(text.size());
  EXPECT_EQ(text.capacity(), 16u);
  EXPECT_EQ(ViewOf(text), "debit and credit");
}

TEST(FittedArrayTest, AMoveHandsTheBlockOverAndKeepsItsViews) {
  FittedArray<char> text;
  text.append("account", 7);
  const char* const block = text.data();
  FittedArray<char> moved(std::move(text));
  EXPECT_EQ(moved.data(), block);
  EXPECT_EQ(ViewOf(moved), "account");
  EXPECT_TRUE(text.empty());

  FittedArray<char> assigned;
  assigned.append("memo", 4);
  assigned = std::move(moved);
  EXPECT_EQ(assigned.data(), block);
  EXPECT_EQ(ViewOf(assigned), "account");
}

// An element inserted before another moves those after it up one, also
// where the block is full and grows first.
TEST(FittedArrayTest, InsertsBeforeAnElementAndMovesTheRestUp) {
  FittedArray<uint32_t> entries;
  for (uint32_t entry = 0; entry < 16; ++entry)
    if (entry != 3) entries.push_back(entry);
  entries.push_back(17);
  ASSERT_EQ(entries.size(), entries.capacity());
  entries.insert(3, 3);
  entries.insert(16, 16);
  entries.insert(0, 99);
  ASSERT_EQ(entries.size(), 19u);
  EXPECT_EQ(entries.front(), 99u);
  for (uint32_t entry = 0; entry < 17; ++entry) EXPECT_EQ(entries[entry + 1], entry);
  EXPECT_EQ(entries.back(), 17u);
}

// A block grown to a size the allocator maps afresh, which is asked for
// large pages, keeps its elements as it is written, grown again and cut to fit.
TEST(FittedArrayTest, KeepsItsElementsGrownToABlockMappedAfresh) {
  const uint64_t large = winsys::kMappedAfresh / sizeof(uint64_t) + 5;
  FittedArray<uint64_t> numbers;
  for (uint64_t at = 0; at < 100; ++at) numbers.push_back(at * 7);
  numbers.Reallocate(large);
  for (uint64_t at = 100; at < large; ++at) numbers.push_back(at * 7);
  numbers.Reallocate(large * 3 / 2);
  numbers.push_back(large * 7);
  numbers.Reallocate(numbers.size());
  ASSERT_EQ(numbers.size(), large + 1);
  EXPECT_EQ(numbers.capacity(), large + 1);
  uint64_t differing = 0;
  for (uint64_t at = 0; at <= large; ++at) differing += numbers[at] != at * 7 ? 1 : 0;
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace fitted_array
}  // namespace pellamor
