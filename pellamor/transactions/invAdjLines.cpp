/*
 * Turns a change of an item's stock and value into the XML of an inventory adjustment line.
 * Setting the item queries it and keeps its quantity, value and average cost in the line; writing
 * later adds the differences to those kept figures, so a line that changes the value needs its
 * snapshot before it is written. Lines made by Add get the snapshot through SetItem, lines
 * restored from a saved row through TakeMissingSnapshots. One static table of fields drives
 * writing, reading and the automation properties, and Admit applies the setter rules the table
 * names.
 */
#include "pellamor/transactions/invAdjLines.h"

#include <span>
#include <type_traits>

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/Items.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/LineCollectionMembers.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {

constexpr std::string_view kLineClass = "InventoryAdjustmentLine";
constexpr std::string_view kLineRaiser = "Pellamor:InventoryAdjustmentLine";
constexpr std::string_view kLinesClass = "invAdjLines";

}  // namespace

// ---- A line ----

struct invAdjLineTable : record::Table<invAdjLine> {
  using L = invAdjLine;
  static constexpr Field TxnLineID = Field::Value("TxnLineID", &L::txnLineId_);
  // The item's setter looks it up (SetItem).
  static constexpr Field Item = Field::Reference(Keys::Item, "ItemRef", &L::item_, foListItems, Setter::WhileNew);
  // The quantity is held in a Currency just like the value, so its text form is named here rather
  // than left to the type.
  static constexpr Field QuantityDifference =
      Field::Property(Keys::QuantityDifference, &L::quantityDifference_, Setter::WhileNew)
          .WrittenAs(record::Form::Quantity);
  static constexpr Field ValueDifference =
      Field::Property(Keys::ValueDifference, &L::valueDifference_, Setter::WhileNew);

  // The new quantity and value, or the change of quantity.
  static void WriteAdjustment(const L& line, xmlBldr& builder) {
    // With 10 on hand worth 50.00 at an average cost of 5.00, differences of 2 and 10.00 go out as
    // a QuantityDifference of 2, since 2 * 5.00 is 10.00. Differences of 2 and 12.00 go out as a
    // NewQuantity of 12 and a NewValue of 62.00.
    if (line.RevaluesStock()) {
      builder.OpenAggregateOnly("ValueAdjustment");
      builder.CreateElement("NewQuantity",
                            ModConvertDtypes::QuantityToXML(line.quantityOnHand_ + line.quantityDifference_));
      builder.CreateElement("NewValue", ModConvertDtypes::AmountToXML(line.valueOnHand_ + line.valueDifference_));
      builder.EndAggregate("ValueAdjustment");
    } else {
      builder.OpenAggregateOnly("QuantityAdjustment");
      builder.CreateElement("QuantityDifference", ModConvertDtypes::QuantityToXML(line.quantityDifference_));
      builder.EndAggregate("QuantityAdjustment");
    }
  }

  // ModBody below is a reference to an array of exactly two steps, so a step added here needs its
  // bound changed too.
  static constexpr Step AddBody[] = {Own(Item), Write(&WriteAdjustment)};
  // A line is never modified.
  static constexpr const Step (&ModBody)[2] = AddBody;
  // What the product answers, so that a save file keeps the line.
  static constexpr Step RetForm[] = {Always(TxnLineID), Own(Item), Always(QuantityDifference),
                                     Always(ValueDifference)};
  static constexpr std::span<const Reader> AlsoReads{};
  // A line has no rules of its own.
  static constexpr std::span<const Check> Checks{};
};

const record::LineKind invAdjLine::kLineKind =
    record::LineKindOf<invAdjLine, invAdjLineTable>().CheckedBy(&record::CheckLineRow<invAdjLine, invAdjLineTable>);

invAdjLine::invAdjLine() = default;
invAdjLine::~invAdjLine() = default;

void invAdjLine::Admit(const SetterRule& rule) const {
  // Only fields with the WhileNew rule are gated; a field with another rule passes in every state.
  if (rule.kind == SetterRule::Kind::WhileNew) state_.RequireNew(kLineClass);
}

std::string invAdjLine::Item() const { return record::RefOf(*this, invAdjLineTable::Item).FullName(); }

// The item is asked for anew, so that the snapshot is the product's now.
void invAdjLine::SetItem(const std::string& value) {
  const Ref<pmListObject> found = automation::New<Items>()->GetByFullName(value);
  if (!found) throw errors::InvalidItem.Error(kLineRaiser);
  // Stands after the lookup, so an unknown name is refused as InvalidItem even on a read line, but
  // before the kind check, so a read line reports its state rather than the item's kind.
  Admit(invAdjLineTable::Item.setter);
  const Ref<StockedItem> stocked = found.As<StockedItem>();
  if (!stocked) throw errors::UnsupportedItemType.Error(kLineRaiser);
  record::Assign(*this, invAdjLineTable::Item, value);
  // Comes last, so that a refusal above leaves the earlier item and its snapshot together.
  TakeSnapshot(*stocked);
}

void invAdjLine::TakeSnapshot(const StockedItem& item) {
  quantityOnHand_ = item.QuantityOnHand();
  averageCost_ = item.AverageCost();
  valueOnHand_ = item.ValueOnHand();
  snapshotTaken_ = true;
}

// A saved line names its item by its ListID. A line whose value does not
// change is a change of quantity, whatever the stock: it needs none. An item
// the product no longer has, or no longer stocks, leaves the line without
// one: the product refuses the line by its reference.
void invAdjLine::TakeSnapshotUnlessTaken() {
  if (snapshotTaken_ || valueDifference_ == Currency()) return;
  const pmListObjectRef& item = record::RefOf(*this, invAdjLineTable::Item);
  const auto items = automation::New<Items>();
  const Ref<pmListObject> found =
      item.ListID().empty() ? items->GetByFullName(item.FullName()) : items->GetByListID(item.ListID());
  // When nothing stocked is found, snapshotTaken_ stays false and a later call asks the product
  // again.
  if (const Ref<StockedItem> stocked = found.As<StockedItem>()) TakeSnapshot(*stocked);
}

// Only the difference is stored. Which adjustment it leads to is worked out when the line is
// written, so the two differences may be set in either order.
void invAdjLine::SetQuantityDifference(Currency value) {
  record::Assign(*this, invAdjLineTable::QuantityDifference, value);
}
void invAdjLine::SetValueDifference(Currency value) { record::Assign(*this, invAdjLineTable::ValueDifference, value); }

bool invAdjLine::RevaluesStock() const {
  // The comparison is exact: for 3 units at 2.50 a value difference of 7.50 is a plain change of
  // quantity, while 7.51 revalues the stock. A value difference of 0 never revalues, whatever the
  // quantity.
  return valueDifference_ != Currency() && valueDifference_ != quantityDifference_ * averageCost_;
}

bool invAdjLine::Validate() {
  state_.ClearErrors();
  return true;
}

void invAdjLine::FromDom(const xmldom::Node& obj) { kLineKind.read(*this, RowRef::OfElement(obj).Node()); }

const automation::MemberTable* invAdjLine::Members() const noexcept {
  using namespace automation;
  using L = invAdjLine;
  using T = invAdjLineTable;
  // clang-format off
  static const MemberTable table("invAdjLine", {
      Let<&L::SetUserData>("UserData"),
      Get<&L::UserData>("UserData"),
      Get<&L::Errors>("Errors"),
      Get<&L::TxnLineId>("TxnLineId"),
      Get<&L::Item>("Item"),
      Let<&L::SetItem>("Item"),
      record::Get<&T::QuantityDifference>(),
      record::Let<&T::QuantityDifference>(),
      record::Get<&T::ValueDifference>(),
      record::Let<&T::ValueDifference>(),
      Method<&L::FromDom>("FromDom"),
  });
  // clang-format on
  return &table;
}

// ---- The collection ----

invAdjLines::invAdjLines() : LineCollection(kLinesClass, LineChanges::WhileNew) {}
invAdjLines::~invAdjLines() = default;

Ref<invAdjLine> invAdjLines::Add(const AdjustmentLineAdd& given) {
  // Comes before the errors are cleared, so a refused Add leaves Errors as it was.
  AdmitChange();
  state_.ClearErrors();
  const Ref<invAdjLine> line = automation::New<invAdjLine>();
  line->SetItem(given.Item.value_or(""));
  line->SetQuantityDifference(given.QuantityDifference.value_or(Currency()));
  line->SetValueDifference(given.ValueDifference.value_or(Currency()));
  // The line enters the collection only once its setters have passed, so a setter that throws
  // leaves nothing to take out again.
  lines_.Insert(line, lines_.Count());
  return line;
}

void invAdjLines::Validate() {
  for (size_t at = 0; at < lines_.Count(); ++at) LineAt(at).Validate();
}

void invAdjLines::TakeMissingSnapshots() {
  // Each line that needs a snapshot runs an item query of its own, even when two lines name the
  // same item.
  for (size_t at = 0; at < lines_.Count(); ++at) LineAt(at).TakeSnapshotUnlessTaken();
}

const automation::MemberTable* invAdjLines::Members() const noexcept {
  using Shared = line_members::Of<invAdjLine>;
  // Clear is taken from its shared place and put behind NewEnum; the remaining shared members keep
  // their places.
  static constexpr auto members = Shared::Members(automation::Method<&invAdjLines::Add>("Add"))
                                      .Without(Shared::kClear)
                                      .After(Shared::kNewEnum, Shared::kClear);
  static const automation::MemberTable table(kLinesClass, {automation::MemberLine(members)});
  return &table;
}

}  // namespace pellamor
