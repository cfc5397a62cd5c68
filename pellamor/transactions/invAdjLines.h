// The lines of an inventory adjustment. A line names an inventory item or an
// assembly and the change of its quantity on hand and of its value. When its
// item is set, the line takes a snapshot of the item's quantity on hand,
// value on hand and average cost from a fresh item query, and writes itself
// as the product's QuantityAdjustment (a change of quantity, valued at the
// average cost) or ValueAdjustment (the new quantity and the new value) by
// what the snapshot says of its differences. A line's fields are a table
// (record::Table, in the .cpp); the collection holds its lines in a
// record::LineSet of the line's kind.
//
// The product never modifies an adjustment: a line read from it is Clean and
// refuses a new item and new differences (0x800403EA from
// "InventoryAdjustmentLine"); the collection, once it read a line, refuses
// Add and Remove (0x800403EA from "invAdjLines") and still empties with Clear.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/RecordPart.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/LineCollection.h"
#include "pellamor/transactions/LineState.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class pmListObjectRef;
class StockedItem;
namespace xmldom {
class Node;
}
class xmlBldr;
struct SetterRule;

class PELLAMOR_API invAdjLine : public LibraryObject {
public:
  // What the collection asks of its lines: made, written, read and copied
  // through the line's table.
  static const record::LineKind kLineKind;

  invAdjLine();
  ~invAdjLine() override;

  void SetUserData(const automation::Variant& value) { userData_ = value; }
  automation::Variant UserData() const { return userData_; }
  automation::Ref<pmErrors> Errors() const { return state_.Errors(); }
  std::string TxnLineId() const { return txnLineId_; }
  // An inventory item or assembly the product has (0x800407D1 for a name of
  // none, 0x800407D2 for another kind), asked for anew each time; the name
  // is kept as given. Add-only.
  std::string Item() const;
  void SetItem(const std::string& value);
  automation::Currency QuantityDifference() const noexcept { return quantityDifference_; }
  void SetQuantityDifference(automation::Currency value);
  automation::Currency ValueDifference() const noexcept { return valueDifference_; }
  void SetValueDifference(automation::Currency value);
  // Reads an InventoryAdjustmentLineRet element, as the row of its text; the
  // line ends Clean, its snapshot untouched.
  void FromDom(const xmldom::Node& obj);

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of a line ----

  foEnumObjectState ObjectState() const noexcept { return state_.ObjectState(); }
  void SetObjectState(foEnumObjectState value) noexcept { state_.SetObjectState(value); }
  // A setter's rule, applied before it stores: the item only while New.
  void Admit(const SetterRule& rule) const;
  // A line has no rules of its own: Errors is emptied and the line passes.
  bool Validate();
  // Whether `line`, read at this line's position from its record's commit
  // answer, answers this line: a line of the same item.
  bool IsAnsweredBy(const invAdjLine& line) const { return Item() == line.Item(); }
  // A line made from a saved row has no snapshot: it takes its item's from
  // the product, so that its differences move the stock the product holds
  // now. A line with one keeps it.
  void TakeSnapshotUnlessTaken();

private:
  friend struct invAdjLineTable;
  void TakeSnapshot(const StockedItem& item);
  // Whether the product is told a new quantity and value rather than a
  // change of quantity at the average cost: the value changes otherwise.
  bool RevaluesStock() const;

  LineState state_;
  std::string txnLineId_;
  automation::Ref<pmListObjectRef> item_;  // made on first use, with its list, by the table
  automation::Currency quantityDifference_;
  automation::Currency valueDifference_;
  // The item as it was when it was set: 0 on a line read from the product
  // or from a file.
  bool snapshotTaken_ = false;
  automation::Currency quantityOnHand_;
  automation::Currency valueOnHand_;
  automation::Currency averageCost_;
  automation::Variant userData_;
};

// Add's arguments, in the interface's order.
#define PELLAMOR_ADJUSTMENT_LINE_ADD(X) \
  X(std::string, Item) X(automation::Currency, QuantityDifference) X(automation::Currency, ValueDifference)
PELLAMOR_NAMED_ARGUMENTS(AdjustmentLineAdd, PELLAMOR_ADJUSTMENT_LINE_ADD);

// Nothing enters its Errors; Clear empties the lines in any state, and
// keeps the state.
class PELLAMOR_API invAdjLines : public LineCollection<invAdjLine> {
public:
  invAdjLines();
  ~invAdjLines() override;

  // A new line through its setters (Item, QuantityDifference,
  // ValueDifference) at the end; one its item refuses is not added.
  automation::Ref<invAdjLine> Add(const AdjustmentLineAdd& given = {});

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of the collection ----

  // Each line's own validation; none fails.
  void Validate();
  // Every line without a snapshot takes its item's (invAdjLine::TakeSnapshotUnlessTaken).
  void TakeMissingSnapshots();
};

}  // namespace pellamor
