// The member lines of groups, assemblies and sales-tax groups.
#include "pellamor/lists/ItemGroupLines.h"

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Currency;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;

namespace {

// The lines' store, whose errors name this collection.
Ref<automation::Collection> NewLines() { return automation::New<automation::Collection>("itemGroupLines"); }

}  // namespace

// ---- One line ----

itemGroupLine::itemGroupLine() : itemRef_(NewListObjectRef(foListItems)) {}

itemGroupLine::~itemGroupLine() = default;

// The collection is made once and kept, so a caller that holds it sees what is entered later. The
// field is mutable because this getter is const.
Ref<pmErrors> itemGroupLine::Errors() const {
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

// ObjectState and ItemRef have a getter alone: a client can change what the reference holds, but
// cannot put another reference in its place.
const MemberTable* itemGroupLine::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("itemGroupLine", {
      Get<&itemGroupLine::ObjectState>("ObjectState"),
      Get<&itemGroupLine::Errors>("Errors"),
      Let<&itemGroupLine::SetUserData>("UserData"),
      Get<&itemGroupLine::UserData>("UserData"),
      Let<&itemGroupLine::SetQuantity>("Quantity"),
      Get<&itemGroupLine::Quantity>("Quantity"),
      Get<&itemGroupLine::ItemRef>("ItemRef"),
      Get<&itemGroupLine::Item>("Item"),
      Let<&itemGroupLine::SetItem>("Item"),
  });
  // clang-format on
  return &table;
}

// ---- The lines ----

itemGroupLines::itemGroupLines() : lines_(NewLines()) {}

itemGroupLines::~itemGroupLines() = default;

// The member is recorded by name and not looked up here, so an unknown or empty name is accepted.
// Adding the same name twice gives two lines.
Ref<itemGroupLine> itemGroupLines::Add(Currency Quantity, const std::string& ItemRef) {
  const Ref<itemGroupLine> line = automation::New<itemGroupLine>();
  line->SetQuantity(Quantity);
  line->SetItem(ItemRef);
  AppendLine(line);
  return line;
}

// Existence is found by trying the lookup and turning its ComError into False. With two lines,
// positions 1 and 2 answer True and 3 answers False.
bool itemGroupLines::ItemExists(const Variant& vntIndexKey) const {
  try {
    lines_->Item(vntIndexKey);
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

// The collection stores plain objects, so the line's type is restored on the way out. AppendLine,
// which takes nothing but lines, keeps that conversion valid.
Ref<itemGroupLine> itemGroupLines::Item(const Variant& vntIndexKey) const {
  return lines_->Item(vntIndexKey).ToObject().As<itemGroupLine>();
}

// The enumerator walks a copy of the list, so adding or removing lines during a loop does not
// disturb it. The line objects themselves are shared, not copied.
Ref<automation::Object> itemGroupLines::NewEnum() const {
  return automation::MakeEnumerator(std::vector<Variant>(lines_->begin(), lines_->end()));
}

// The line need not belong to this collection, and the answer is True whatever it holds.
bool itemGroupLines::Validate(const Ref<itemGroupLine>& cItemGroupLine) const {
  cItemGroupLine->Errors()->Clear();
  return true;
}

void itemGroupLines::Remove(const Variant& vntIndexKey) {
  NoteSharedChange();
  lines_->Remove(vntIndexKey);
}

namespace {

// LineFromRow and CheckLineRow both convert through here, so they accept and refuse the same
// texts.
Currency QuantityIn(const RowNode& element) {
  std::string text = element.Text();
  return ModConvertDtypes::StrToCurrency(text);
}

}  // namespace

// The children may come in any order. A missing Quantity leaves the line at zero, and a repeated
// one leaves the last value read.
Ref<itemGroupLine> itemGroupLines::LineFromRow(const RowNode& element) {
  const Ref<itemGroupLine> line = automation::New<itemGroupLine>();
  for (const RowNode& child : element.ChildElements()) {
    const std::string_view name = child.ElementBaseName();
    if (name == "Quantity") {
      line->SetQuantity(QuantityIn(child));
    } else if (name == "ItemRef" || name == "ItemInventoryRef") {
      // The line's own reference is filled rather than replaced, which keeps ItemRef the same
      // object.
      line->ItemRef()->FromDom(child);
    } else {
      ReportUnknownField("itemGroupLines", "Unknown Field: " + std::string(name));
    }
  }
  return line;
}

// Converts the quantity only for the error it may raise and drops the result. The group and
// assembly tables name it as the check for their line elements; a new child of LineFromRow whose
// conversion can fail needs its test here as well.
void itemGroupLines::CheckLineRow(const RowNode& element) {
  for (const RowNode& child : element.ChildElements())
    if (child.ElementBaseName() == "Quantity") QuantityIn(child);
}

// As the line goes to the end, the returned Count is also its position: 1 for the first line, 2
// for the next. The line is held by reference, so later changes to it show here.
int32_t itemGroupLines::AppendLine(const Ref<itemGroupLine>& line) {
  NoteSharedChange();
  lines_->Add(Variant(Ref<automation::Object>(line)));
  return Count();
}

// For fwItemAssembly the tags are ItemInventoryAssemblyLine and ItemInventoryRef; every other
// owner gets ItemGroupLine and ItemRef. Each aggregate opened must be closed with the same tag.
int32_t itemGroupLines::WriteLine(const itemGroupLine& line, xmlBldr& builder, fwEnumItemType owner) {
  const bool component = owner == fwItemAssembly;
  const std::string lineTag = component ? "ItemInventoryAssemblyLine" : "ItemGroupLine";
  const std::string refTag = component ? "ItemInventoryRef" : "ItemRef";
  builder.OpenAggregateOnly(lineTag);
  // Only the full name travels; a ListID read stays with the reference.
  if (!line.Item().empty()) {
    builder.OpenAggregateOnly(refTag);
    builder.CreateElement("FullName", line.Item());
    builder.EndAggregate(refTag);
  }
  // A zero quantity is left out, and reading such a line gives zero again, so nothing is lost.
  if (line.Quantity() != Currency()) builder.CreateElement("Quantity", ModConvertDtypes::QuantityToXML(line.Quantity()));
  builder.EndAggregate(lineTag);
  return 0;
}

// Puts a new store in place of the old one instead of emptying it line by line.
void itemGroupLines::RemoveAll() {
  NoteSharedChange();
  lines_ = NewLines();
}

// The vector is a copy that holds its own references, so a caller can walk it while the collection
// changes.
std::vector<Ref<itemGroupLine>> itemGroupLines::Lines() const {
  std::vector<Ref<itemGroupLine>> lines;
  for (const Variant& line : *lines_) lines.push_back(line.ToObject().As<itemGroupLine>());
  return lines;
}

// Item is the default member and NewEnum serves the client's loop. AppendLine, RemoveAll and the
// row functions are left out, so late-bound clients cannot reach them.
const MemberTable* itemGroupLines::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("itemGroupLines", {
      Method<&itemGroupLines::Add>("Add"),
      Get<&itemGroupLines::ItemExists>("ItemExists"),
      Default(Method<&itemGroupLines::Item>("Item")),
      Get<&itemGroupLines::Count>("Count"),
      EnumeratorMember(Get<&itemGroupLines::NewEnum>("NewEnum")),
      Method<&itemGroupLines::Validate>("Validate"),
      Method<&itemGroupLines::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
