// Records read from compact rows against records read from the DOM, on the
// same text: for a class of each family of lists and for invoices and
// journal entries (transactions with lines), each Ret read both ways (a row directly, a DOM
// element through a row of its text) must give the same record (the same
// saved form) or raise the same error. A record made as a load makes it (its
// row checked first, the values the check converted kept with the rows and
// taken by the record) must give the same record too, or raise the same
// error with the same text. Any difference aborts. Elements with mixed content (text beside child elements), which the
// product never writes and the two readers give differently by design
// (docs/record-storage.md), are left out.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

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
#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/JournalEntry.h"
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

// The record's saved form once `read` has read it, or the error that reading
// or writing raised: its number, and with `withText` its text too.
template <class R, class Read> std::string OutcomeOf(Read read, bool withText = false) {
  const automation::Ref<R> record = automation::New<R>();
  try {
    read(*record);
    const automation::Ref<xmlBldr> builder = automation::New<xmlBldr>();
    builder->InsertQueryRs(record, 1);
    return builder->GetXML();
  } catch (const automation::ComError& error) {
    return "raised " + std::to_string(error.Number()) + (withText ? " " + error.Description() : std::string());
  }
}

template <class R, class Element> std::string ParsedOutcomeOf(const Element& ret, bool withText = false) {
  return OutcomeOf<R>([&](R& record) { record.ParseRet(ret); }, withText);
}

// As a load makes the record: a record of the class that reads none checks
// the row, then the record is made from it with what the check converted (a
// row that the class cannot check is read and checked whole). The rows are
// the class's own, as a load's are; a transaction's collection keys its rows
// by what they give besides their full name.
template <class R> std::string LoadedOutcomeOf(const std::string& text, size_t rowIndex) {
  constexpr bool transaction = std::is_base_of_v<SalesTransaction, R> || std::is_same_v<R, JournalEntry>;
  constexpr Record::RowKeyed keyed = transaction ? Record::RowKeyed::Otherwise : Record::RowKeyed::ByFullName;
  const auto rows = std::make_shared<const ResponseRows>(ResponseRows::Read(text, RowKeyRule::ListID));
  const RowRef row = RowRef::Of(rows, rows->Rows()[rowIndex]);
  return OutcomeOf<R>(
      [&](R& record) {
        const bool checked = automation::New<R>()->CheckRow(row.Node(), keyed);
        record.ReadLoadedRow(row, checked ? RowChecked::Yes : RowChecked::No);
      },
      true);
}

void Differ(std::string_view className, std::string_view how, const std::string& one, const std::string& other) {
  std::fprintf(stderr, "a %.*s %.*s:\n%s\n%s\n", static_cast<int>(className.size()), className.data(),
               static_cast<int>(how.size()), how.data(), one.c_str(), other.c_str());
  std::abort();
}

template <class R>
void CompareRecord(const xmldom::Node& ret, const RowNode& row, const std::string& text, size_t rowIndex) {
  const std::string fromRow = ParsedOutcomeOf<R>(row);
  const std::string fromDom = ParsedOutcomeOf<R>(ret);
  if (fromRow != fromDom) Differ(R::kType.name, "read from a row differs from one read from the DOM", fromRow, fromDom);
  const std::string fromLoad = LoadedOutcomeOf<R>(text, rowIndex);
  const std::string fromDomWithText = ParsedOutcomeOf<R>(ret, true);
  if (fromLoad != fromDomWithText)
    Differ(R::kType.name, "made as a load makes it differs from one read from the DOM", fromLoad, fromDomWithText);
}

template <class... R>
void CompareRecords(const xmldom::Node& ret, const RowNode& row, const std::string& text, size_t rowIndex) {
  (CompareRecord<R>(ret, row, text, rowIndex), ...);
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
      const ResponseRows::Row& ofRet = answerRows[at++];
      if (HasMixedContent(ret)) continue;
      const auto rowIndex = static_cast<size_t>(&ofRet - rows.Rows().data());
      CompareRecords<Customer, Class, Account, StandardTerm, DateDrivenTerm, Vendor, Employee, ItemNonInventory,
                     ItemInventoryAssembly, ItemGroup, ItemDiscount, PayrollItemWage, SalesRep, Invoice, JournalEntry>(
          ret, RowNode::OfRow(rows, ofRet), text, rowIndex);
    }
  }
  return 0;
}
