// Records read from compact rows against records read from the DOM, on the
// same text: for a class of each family of lists, each Ret read both ways (a
// row directly, a DOM element through a row of its text) must give the same
// record (the same saved form) or raise the same error. Any difference
// aborts. Elements with mixed content (text beside child elements), which the
// product never writes and the two readers give differently by design
// (docs/record-storage.md), are left out.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Account.h"
#include "pellamor/lists/AddOnlyItems.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/ItemGroups.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/PayrollItems.h"
#include "pellamor/lists/SalesReps.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/lists/Vendor.h"
#include "platform/xml/Dom.h"
#include "platform/xml/Windows1252.h"

using namespace pellamor;

namespace {

bool HasMixedContent(const xmldom::Node& element) {
  bool texts = false;
  bool elements = false;
  for (xmldom::Node child = element.FirstChild(); child; child = child.NextSibling()) {
    const xmldom::DomNodeType type = child.NodeType();
    if (type == xmldom::DomNodeType::Text || type == xmldom::DomNodeType::CData) texts = true;
    if (type == xmldom::DomNodeType::Element) {
      elements = true;
      if (HasMixedContent(child)) return true;
    }
  }
  return texts && elements;
}

// The record's saved form once read, or the error that reading or writing raised.
template <class R, class Element> std::string OutcomeOf(const Element& ret) {
  const automation::Ref<R> record = automation::New<R>();
  try {
    record->ParseRet(ret);
    const automation::Ref<xmlBldr> builder = automation::New<xmlBldr>();
    builder->InsertQueryRs(record, 1);
    return builder->GetXML();
  } catch (const automation::ComError& error) {
    return "raised " + std::to_string(error.Number());
  }
}

template <class R> void CompareRecord(const xmldom::Node& ret, const RowNode& row) {
  const std::string fromRow = OutcomeOf<R>(row);
  const std::string fromDom = OutcomeOf<R>(ret);
  if (fromRow == fromDom) return;
  const std::string className(R::kType.name);
  std::fprintf(stderr, "a %s read from a row differs from one read from the DOM:\nrow: %s\nDOM: %s\n",
               className.c_str(), fromRow.c_str(), fromDom.c_str());
  std::abort();
}

template <class... R> void CompareRecords(const xmldom::Node& ret, const RowNode& row) {
  (CompareRecord<R>(ret, row), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz_support::TextOf(data, size);
  xmldom::Document document = xmldom::Document::New();
  if (!xmldom::LoadWithWindows1252References(document, text)) return 0;
  const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::ListID);
  if (rows.ParseError().Failed()) std::abort();
  // The row reader's own target holds the answers and rows to the DOM's.
  size_t answer = 0;
  for (const xmldom::Node& response : MessagesOf(document).ChildElements()) {
    if (answer == rows.Responses().size()) std::abort();
    const auto answerRows = rows.RowsOf(rows.Responses()[answer++]);
    size_t at = 0;
    for (const xmldom::Node& ret : response.ChildElements()) {
      if (at == answerRows.size()) std::abort();
      const RowNode row = RowNode::OfRow(rows, answerRows[at++]);
      if (HasMixedContent(ret)) continue;
      CompareRecords<Customer, Class, Account, StandardTerm, DateDrivenTerm, Vendor, Employee, ItemNonInventory,
                     ItemInventoryAssembly, ItemGroup, ItemDiscount, PayrollItemWage, SalesRep>(ret, row);
    }
  }
  return 0;
}
