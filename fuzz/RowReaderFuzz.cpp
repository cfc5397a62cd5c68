// The one-pass row reader against the DOM on the same text: the same answers
// with the same statuses, the same rows in the same order, the same values
// under the same paths, the same keys, and for a text that is not
// well-formed the same reason at the same offset. Any difference aborts.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "pellamor/base/ResponseRows.h"
#include "pellamor/core/DomElements.h"
#include "platform/xml/Dom.h"
#include "platform/xml/Windows1252.h"

using namespace pellamor;

namespace {

void Differs(const std::string& what, const std::string& rows, const std::string& dom) {
  std::fprintf(stderr, "the row reader differs from the DOM in %s: rows \"%s\", DOM \"%s\"\n", what.c_str(),
               rows.c_str(), dom.c_str());
  std::abort();
}

void Same(const std::string& what, const std::string& rows, const std::string& dom) {
  if (rows != dom) Differs(what, rows, dom);
}

bool HasChildElement(const xmldom::Node& element) { return !element.ChildElements().empty(); }

// The text of the first element below `element` on this path of qualified
// names, as the rows find it: in document order, depth first; nothing when
// there is no such element.
std::optional<std::string> FirstValueAt(const xmldom::Node& element, const std::vector<std::string>& path,
                                        size_t at = 0) {
  for (const xmldom::Node& child : element.ChildElements()) {
    if (child.NodeName() != path[at]) continue;
    if (at + 1 == path.size()) return HasChildElement(child) ? "" : child.Text();
    if (std::optional<std::string> found = FirstValueAt(child, path, at + 1)) return found;
  }
  return std::nullopt;
}

// The entries of a row as the DOM has them: every element below it in
// document order, with its path and its text unless it holds elements.
void CompareEntries(const ResponseRows& rows, const ResponseRows::Row& row, const xmldom::Node& ret) {
  size_t at = row.firstEntry;
  const auto walk = [&](auto& self, const xmldom::Node& element, const std::string& above) -> void {
    for (const xmldom::Node& child : element.ChildElements()) {
      const std::string path = above.empty() ? child.NodeName() : above + "/" + child.NodeName();
      if (at >= row.endEntry) Differs("the entries of a row", "(none)", path);
      const ResponseRows::Entry& entry = rows.EntriesOf(row)[at - row.firstEntry];
      Same("an entry's path", rows.PathText(entry.path), path);
      Same("whether " + path + " is an aggregate", rows.IsAggregate(entry) ? "yes" : "no",
           HasChildElement(child) ? "yes" : "no");
      if (!HasChildElement(child)) Same("the value of " + path, std::string(rows.Text(entry)), child.Text());
      ++at;
      self(self, child, path);
      Same("the span of " + path, std::to_string(entry.end), std::to_string(at));
    }
  };
  walk(walk, ret, "");
  Same("the number of entries of a row", std::to_string(at), std::to_string(row.endEntry));
}

void CompareRow(const ResponseRows& rows, const ResponseRows::Row& row, const xmldom::Node& ret) {
  Same("a row's element", std::string(rows.Text(row.element)), ret.NodeName());
  CompareEntries(rows, row, ret);
  const std::string parent = FirstValueAt(ret, {"ParentRef", "FullName"}).value_or("");
  const std::string name = FirstValueAt(ret, {"Name"}).value_or("");
  Same("a row's parent", std::string(rows.Text(row.parent)), parent);
  Same("a row's key", std::string(rows.Text(row.key)), parent.empty() ? name : parent + ":" + name);
}

// An answer's status as text, or the error that reading it raised.
template <class Read> std::string Status(Read&& read) {
  try {
    const Answer answer = read();
    return (answer.requestID ? std::to_string(*answer.requestID) : "none") + " " + std::to_string(answer.status) +
           " " + answer.message;
  } catch (const automation::ComError& error) {
    return "raised " + std::to_string(error.Number());
  }
}

void CompareResponse(const ResponseRows& rows, const ResponseRows::Response& response, const xmldom::Node& element) {
  const ResponseRows::Status& status = rows.StatusOf(response);
  Same("an answer's name", std::string(rows.Text(status.name)), element.NodeName());
  Same("an answer's status", Status([&] { return rows.AnswerOf(response); }), Status([&] { return AnswerOf(element); }));
  Same("a statusSeverity", std::string(rows.Text(status.statusSeverity)), element.GetAttribute("statusSeverity"));
  Same("an iteratorID", std::string(rows.Text(status.iteratorID)), element.GetAttribute("iteratorID"));
  const auto answerRows = rows.RowsOf(response);
  size_t at = 0;
  for (const xmldom::Node& ret : element.ChildElements()) {
    if (at == answerRows.size()) Differs("the rows of an answer", "(none)", ret.NodeName());
    CompareRow(rows, answerRows[at++], ret);
  }
  Same("the number of rows of an answer", std::to_string(answerRows.size()), std::to_string(at));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz_support::TextOf(data, size);
  const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::FullName);
  xmldom::Document document = xmldom::Document::New();
  if (!xmldom::LoadWithWindows1252References(document, text)) {
    Same("the reason of a fault", rows.ParseError().reason, document.ParseError().reason);
    Same("the offset of a fault", std::to_string(rows.ParseError().offset),
         std::to_string(document.ParseError().offset));
    if (!rows.Responses().empty() || !rows.Rows().empty()) Differs("rows of a text not read", "some", "none");
    return 0;
  }
  Same("whether the text is read", rows.ParseError().reason, "");
  size_t at = 0;
  for (const xmldom::Node& response : MessagesOf(document).ChildElements()) {
    if (at == rows.Responses().size()) Differs("the answers", "(none)", response.NodeName());
    CompareResponse(rows, rows.Responses()[at++], response);
  }
  Same("the number of answers", std::to_string(rows.Responses().size()), std::to_string(at));
  return 0;
}
