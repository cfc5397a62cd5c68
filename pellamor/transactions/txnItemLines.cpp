#include "pellamor/transactions/txnItemLines.h"

#include <algorithm>
#include <span>
#include <utility>

#include "pellamor/base/Interfaces.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmEventSink.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/SalesTaxItems.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/LinePositions.h"
#include "pellamor/transactions/txnItemLine.h"
#include "platform/automation/ComError.h"
#include "platform/automation/CurrencyInDouble.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {

constexpr std::string_view kClassName = "txnItemLines";
constexpr std::string_view kRaiser = "Pellamor:txnItemLines";

// A percentage of an amount: the product exact, the division in double.
Currency PercentOf(Currency amount, Currency percent) { return automation::DividedInDouble(amount * percent, 100); }

// The running values of one Total pass: the total, the taxable total, the
// base a following percentage tax line is computed on, and the amount of
// the line handled last; and whether the pass computes the amounts that
// depend on other lines, or takes them as they stand (see Total).
struct RunningTotals {
  Currency total;
  Currency taxable;
  Currency taxBase;
  Currency previous;
  bool computes = true;

  // Stores the amount `computed` gives the line, when the pass computes.
  template <class Computed> void Compute(txnItemLine& line, Computed computed) const {
    if (computes) line.SetComputedAmount(computed());
  }

  // A line whose amount stands as it is.
  void Count(const txnItemLine& line) {
    previous = line.Amount();
    total += previous;
    if (line.IsTaxable()) {
      taxable += previous;
      taxBase = previous;
    } else {
      taxBase = Currency();
    }
  }

  // A group line: its amount is its members' sum.
  void CountGroup(txnItemLine& line) {
    const txnItemLines::MemberSums sums = line.GroupLines()->SumMembers(line.ObjectState() == foObjectStateClean);
    taxable += sums.taxable;
    if (sums.taxBase) taxBase = *sums.taxBase;
    line.SetComputedAmount(sums.sum);
    total += sums.sum;
    previous = sums.sum;
  }

  void CountDiscount(txnItemLine& line) {
    Compute(line, [&] { return line.CostIsPercent() ? -PercentOf(previous, line.Cost()) : -line.Cost(); });
    const Currency discount = line.Amount();
    previous = discount;
    if (line.IsTaxable()) {
      taxable += discount;
      taxBase += discount;
    }
    total += discount;
  }

  // A tax line's amount stands as it was computed.
  void CountTax(const txnItemLine& line) {
    previous = line.Amount();
    total += previous;
  }
};

// Holds Total to the totals of its last pass while it lives (see Add).
class TotalSuspension {
public:
  explicit TotalSuspension(int32_t& open) : open_(open) { ++open_; }
  ~TotalSuspension() { --open_; }
  TotalSuspension(const TotalSuspension&) = delete;
  TotalSuspension& operator=(const TotalSuspension&) = delete;

private:
  int32_t& open_;
};

// How many of the element and the elements after it are lines of `elements`:
// the lines of a response come one after another, and the first read sizes
// the collection for them all.
size_t LineElementsFrom(const RowNode& element, std::span<const record::LineElement, 2> elements) {
  size_t count = 0;
  for (RowNode at = element; at; at = at.NextElement())
    if (record::ElementNamed(elements, at.ElementBaseName())) ++count;
  return count;
}

}  // namespace

txnItemLines::txnItemLines() = default;
txnItemLines::~txnItemLines() = default;

Ref<pmErrors> txnItemLines::Errors() const {
  return state_.Errors();
}

// ---- State and gates ----

foEnumObjectState txnItemLines::ObjectState() const {
  return state_.CollectionState([this] {
    for (size_t at = 0; at < lines_.Count(); ++at)
      if (LineAt(at).ObjectState() != foObjectStateClean) return true;
    return false;
  });
}

void txnItemLines::MarkChanged(bool addOnly) { state_.AdmitChange(addOnly, kClassName); }

void txnItemLines::RequireNotMember() const {
  if (memberCollection_ && !groupBuild_) throw errors::GroupLineCannotChange.Error(kRaiser);
}

bool txnItemLines::IsPurchaseOwner() const { return IsPurchaseOwnerType(state_.OwnerType(), kClassName); }

void txnItemLines::SetEventSink(const Ref<pmEventSink>& value) { state_.SetSink(value); }

void txnItemLines::SetHeaderTaxCode(const Ref<pmListObjectRef>& value) {
  headerTaxCode_ = value;
  ForEachLine([&value](txnItemLine& line) { line.SetHeaderTaxCode(value); });
}

// ---- Adding and removing ----

// An owner's handler reads Total on every amount event, and one Add raises
// up to three (the quantity's, the item's, Add's own), so that building n
// lines would run 3n passes over up to n lines. The line is built outside
// the lines, so its setters' events find the lines that the last event
// found: Total keeps the totals of its last pass for them, and the pass runs
// once, at the event Add raises when the line is in. The events themselves
// are raised as ever. Should something change the other lines meanwhile
// without a pass (a client's handler of a warning), the totals seen inside
// the build miss it, but that last pass counts it: once Add returns, the
// owner's totals are those of every line. Without a sink, or in a group's
// build, there is no handler to run a pass at all.
Ref<txnItemLine> txnItemLines::Add(const ItemLineAdd& given) {
  RequireNotMember();
  MarkChanged(false);
  state_.ClearErrors();
  const Ref<txnItemLine> line = [&] {
    const TotalSuspension suspended(totalSuspensions_);
    return BuildLine(given);
  }();
  if (!line->Validate()) return nullptr;
  const size_t at = given.BeforeIndex.value_or(0) == 0 ? lines_.Count() : IndexOf(Variant(*given.BeforeIndex));
  lines_.Insert(line, at);
  if (!groupBuild_) state_.RaiseAmountChange();
  return line;
}

Ref<txnItemLine> txnItemLines::BuildLine(const ItemLineAdd& given) const {
  const auto line = automation::New<txnItemLine>();
  line->SetOwnerType(state_.OwnerType());
  line->SetIsGroup(memberCollection_);
  line->SetHeaderTaxCode(headerTaxCode_);
  line->SetEventSink(state_.SinkRef());
  line->SetInGroupBuild(groupBuild_);
  // The setters in the order whose effects the product's lines show: a
  // quantity given for a group item is replaced by the group's 1.
  if (!given.Class.value_or("").empty()) line->SetClass(*given.Class);
  if (!given.Customer.value_or("").empty()) line->SetCustomer(*given.Customer);
  if (given.Quantity.value_or(Currency()) != Currency()) line->SetQuantity(*given.Quantity);
  if (!given.Item.value_or("").empty()) line->SetItem(*given.Item);
  if (given.ServiceDate.value_or(automation::Date()) != automation::Date()) line->SetServiceDate(*given.ServiceDate);
  if (!given.Description.value_or("").empty()) line->SetDescription(*given.Description);
  line->SetInGroupBuild(false);
  return line;
}

void txnItemLines::Remove(const Variant& vntIndexKey) {
  MarkChanged(true);
  RequireNotMember();
  lines_.RemoveAt(IndexOf(vntIndexKey));
  state_.RaiseAmountChange();
}

// Only the last removal's event runs the owner's pass, as the last event
// of Add does (see Add).
void txnItemLines::RemoveFrom(int32_t position) {
  {
    const TotalSuspension suspended(totalSuspensions_);
    while (Count() > position) Remove(Variant(position));
  }
  if (Count() >= position) Remove(Variant(position));
}

void txnItemLines::ClearForRead() noexcept { lines_.Clear(); }

void txnItemLines::TakeAnsweredLines(const txnItemLines& answered) {
  const std::vector<Ref<txnItemLine>> held = HeldInOrder();
  lines_.Clear();
  answered.ForEachLine([this](txnItemLine& line) { lines_.Insert(Ref<automation::Object>(&line), lines_.Count()); });
  KeepHeld(held);
  state_.SetObjectState(foObjectStateClean);
}

void txnItemLines::Clear() {
  MarkChanged(true);
  lines_.Clear();
}

void txnItemLines::AddRead(const RowNode& element) {
  if (!record::ElementNamed(txnItemLine::ElementsRead(state_.OwnerType()), element.ElementBaseName())) return;
  state_.SetObjectState(foObjectStateClean);
  lines_.ReadOrWait(element, record::LineReader::Of<&txnItemLines::ReadLine>(this));
}

void txnItemLines::ReadLine(const RowNode& element) {
  const std::span<const record::LineElement, 2> elements = txnItemLine::ElementsRead(state_.OwnerType());
  const record::LineElement* named = record::ElementNamed(elements, element.ElementBaseName());
  if (lines_.Count() == 0) lines_.Reserve(LineElementsFrom(element, elements));
  const bool groupLine = memberCollection_ || named == &elements[1];
  const auto line = automation::New<txnItemLine>();
  line->SetOwnerType(state_.OwnerType());
  line->SetIsGroup(groupLine);
  if (!groupLine) line->SetEventSink(state_.SinkRef());
  line->ReadElement(element, elements, named == &elements[1]);
  lines_.Insert(line, lines_.Count());
}

// ---- Custom fields ----

// Lines still waiting in their row were never reached, and a line whose
// values were never asked for holds none: neither has a value to carry, and
// a commit of lines without values holds nothing.
std::vector<Ref<DataExtensions>> txnItemLines::CustomFieldsInOrder() const {
  std::vector<Ref<DataExtensions>> held;
  if (lines_.Waits()) return held;
  bool made = false;
  ForEachLine([&made](const txnItemLine& line) { made = made || line.CustomFieldsIfMade(); });
  if (!made) return held;
  held.reserve(lines_.Count());
  ForEachLine([&held](const txnItemLine& line) { held.push_back(line.CustomFieldsIfMade()); });
  return held;
}

void txnItemLines::CarryCustomFieldsOver(const std::vector<Ref<DataExtensions>>& held) const {
  if (held.empty()) return;
  const size_t carried = std::min(held.size(), lines_.Count());
  for (size_t at = 0; at < carried; ++at)
    if (held[at]) LineAt(at).CustomFields()->TakeValuesOf(*held[at]);
}

// ---- Positions ----

size_t txnItemLines::IndexOf(const Variant& vntIndexKey) const {
  return LineIndexOf(vntIndexKey, lines_.Count(), kClassName);
}

bool txnItemLines::ItemExists(const Variant& vntIndexKey) const { return LineExists(vntIndexKey, lines_.Count()); }

Ref<txnItemLine> txnItemLines::Item(const Variant& vntIndexKey) const {
  return Ref<txnItemLine>(&LineAt(IndexOf(vntIndexKey)));
}

Ref<automation::Object> txnItemLines::NewEnum() const { return LineEnumerator(lines_); }

// ---- Totals ----

txnItemLines::MemberSums txnItemLines::SumMembers(bool groupAsAnswered) {
  const bool recompute = !groupAsAnswered || ObjectState() != foObjectStateClean;
  MemberSums sums;
  Currency previous;
  ForEachLine([&sums, &previous, recompute](txnItemLine& member) {
    const fwEnumItemType type = member.ItemTypeCode();
    if (type >= fwItemService && type <= fwItemOtherCharge) {
      if (recompute)
        member.SetComputedAmount(member.CostIsPercent() ? PercentOf(previous, member.Cost())
                                                        : member.Quantity() * member.Cost());
      previous = member.Amount();
      sums.sum += member.Amount();
      if (member.IsTaxable()) sums.taxable += member.Amount();
    } else if (type == fwItemSubtotal && recompute) {
      member.SetComputedAmount(sums.sum);
    }
    sums.taxBase = member.IsTaxable() ? member.Amount() : Currency();
  });
  return sums;
}

// One pass in the lines' order: each line's amount may depend on the lines
// before it, never on those after it. A line without an item counts for
// nothing. A failure part-way keeps the amounts stored so far and the
// previous totals. Lines that hold what the product answered (a Clean
// collection: read, or committed and unchanged since) keep the amounts it
// gave them, each rounded as it rounds it: the pass adds them up as they
// stand, so that what the client reads is what the product holds, not a
// second reckoning of its own. A group keeps its members' amounts on the
// same terms (SumMembers).
Currency txnItemLines::Total() {
  if (totalSuspensions_ > 0) return total_;
  RunningTotals running;
  running.computes = ObjectState() != foObjectStateClean;
  for (size_t at = 0; at < lines_.Count(); ++at) {
    txnItemLine& line = LineAt(at);
    const Ref<pmItem> item = line.ItemObject();
    if (!item) continue;
    switch (item->ItemType()) {
      case fwItemService:
      case fwItemNonInventory:
      case fwItemOtherCharge:
        if (!line.IsPurchaseOwner() && item->SalesCostIsPercent())
          running.Compute(line, [&] { return PercentOf(running.previous, line.Cost()); });
        running.Count(line);
        break;
      case fwItemInventory:
      case fwItemAssembly:
      case fwItemFixedAsset:
        running.Count(line);
        break;
      case fwItemSubtotal:
        running.Compute(line, [&] { return running.total; });
        running.taxBase = running.total;
        running.previous = running.total;
        break;
      case fwItemGroup:
        running.CountGroup(line);
        break;
      case fwItemDiscount:
        running.CountDiscount(line);
        break;
      case fwItemPayment:
        running.previous = -line.Amount();
        running.total += running.previous;
        break;
      case fwItemSalesTax:
        if (line.CostIsPercent()) {
          running.Compute(line, [&] {
            const Currency rate = item.As<ItemSalesTax>()->TaxRate();
            return automation::TimesInDouble(running.taxBase, rate.ToDouble() / 100);
          });
        }
        running.CountTax(line);
        break;
      case fwItemSalesTaxGroup:
        running.Compute(line, [&] { return item.As<ItemSalesTaxGroup>()->CalculateTax(running.taxBase); });
        running.CountTax(line);
        break;
      default:
        RaiseLibError(kClassName, errors::UnknownItemTypeLowerCase);
    }
  }
  total_ = running.total;
  taxableTotal_ = running.taxable;
  return total_;
}

const automation::MemberTable* txnItemLines::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table(kClassName, {
      Get<&txnItemLines::ObjectState>("ObjectState"),
      Get<&txnItemLines::Errors>("Errors"),
      Get<&txnItemLines::Total>("Total"),
      Get<&txnItemLines::TaxableTotal>("TaxableTotal"),
      Method<&txnItemLines::Add>("Add"),
      Get<&txnItemLines::ItemExists>("ItemExists"),
      Default(Method<&txnItemLines::Item>("Item")),
      Get<&txnItemLines::Count>("Count"),
      EnumeratorMember(Get<&txnItemLines::NewEnum>("NewEnum")),
      Method<&txnItemLines::Clear>("Clear"),
      Method<&txnItemLines::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
