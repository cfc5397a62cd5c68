// The forms of an item line: the values its elements carry and the bodies
// each family writes, plain and group (a record table), the elements each
// owner's lines are read from, and a line read and written through them.
#include "pellamor/transactions/txnItemLine.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "pellamor/base/Company.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/RowChecks.h"
#include "pellamor/transactions/txnItemLines.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;

namespace {

// Sales lines carry their tax code only where the company charges sales tax
// by item, and never in an edition that has tax codes of its own.
bool WritesSalesTaxCode() {
  if (Session().nonUSEdition) return false;
  const Ref<Company> company = Session().company.As<Company>();
  if (!company) throw errors::NoSession.Error();
  return !company->Preferences()->DefaultItemSalesTax().empty();
}

}  // namespace

// ---- The line's table ----

// The values that a line's elements carry, and the bodies of the four
// families, plain and group. What the table cannot say is a hook: the
// percentage flags of a rate and a markup and the quantity's "set" come with
// the element read, and the tax code, the member lines and the custom fields
// are read by the line itself.
struct txnItemLineTable : record::Table<txnItemLine> {
  using L = txnItemLine;

  // ---- Reading hooks ----

  // The amount of an element, read in place as StrToCurrency reads a copy
  // of its text: a trailing "%" dropped, and one alone refused.
  static Currency AmountIn(const RowNode& element) {
    std::string scratch;
    return ModConvertDtypes::AmountOfText(element.TextIn(scratch));
  }

  // An amount read with the flag its element gives. A quantity the product
  // gave counts as set, so that the saved form writes it back: a line read
  // from a save file keeps its quantity. RatePercent makes the cost a
  // percentage; MarkupRate and MarkupRatePercent say which the markup is.
  template <Currency L::*value, bool L::*flag, bool given> static void ReadFlagged(L& line, const RowNode& element) {
    line.*value = AmountIn(element);
    line.*flag = given;
  }
  // Only a line made in a non-US edition has a tax code to read into.
  static void ReadTaxCode(L& line, const RowNode& element) {
    if (line.taxCode_) line.taxCode_->FromDom(element);
  }
  // A reference element kept as its texts until the line first needs the
  // reference (txnItemLine::ReadReference); one the line made already
  // reads the element itself.
  template <automation::Ref<pmListObjectRef> L::*held, L::ReadReference L::*read>
  static void ReadReferenceTexts(L& line, const RowNode& element) {
    if (line.*held)
      (line.*held)->FromDom(element);
    else
      (line.*read).Read(element);
  }
  // The line's own custom fields (owner "0"); a line has no application fields.
  static void ReadCustomFields(L& line, const RowNode& element) {
    if (element.ChildText("OwnerID") == "0") ParseDataExtRet(line, element, *line.CustomFields());
  }

  // ---- Checking hooks ----

  // A reference's texts, which no read refuses.
  static void CheckReference(const RowNode&) {}

  // What ReadFlagged raises for its element.
  static void CheckAmount(const RowNode& element) { AmountIn(element); }

  // ---- Fields ----

  static constexpr Field TxnLineID = Field::Value("TxnLineID", &L::txnLineId_);
  // The item travels as an item's or a group's reference.
  static constexpr Field Item = Field::Reference({}, "ItemRef", &L::item_, foListItems)
                                    .ReadBy(&ReadReferenceTexts<&L::item_, &L::itemRead_>)
                                    .CheckedBy(&CheckReference);
  static constexpr Field ItemGroup = Item.Element("ItemGroupRef");
  static constexpr Field Description = Field::Value("Desc", &L::description_);
  static constexpr Field Quantity = Field::Value("Quantity", &L::quantity_)
                                        .WrittenAs(record::Form::Quantity)
                                        .ReadBy(&ReadFlagged<&L::quantity_, &L::quantitySet_, true>)
                                        .CheckedBy(&CheckAmount);
  // The cost per unit: a purchase's Cost, or the Rate of the other families,
  // a percentage as RatePercent.
  static constexpr Field Cost = Field::Value("Cost", &L::cost_).WrittenAs(record::Form::Price);
  static constexpr Field Rate = Field::Value("Rate", &L::cost_).WrittenAs(record::Form::Price);
  static constexpr Field RatePercent = Field::Value("RatePercent", &L::cost_)
                                           .WrittenAs(record::Form::Price)
                                           .ReadBy(&ReadFlagged<&L::cost_, &L::costIsPercent_, true>)
                                           .CheckedBy(&CheckAmount);
  static constexpr Field Amount = Field::Value("Amount", &L::amount_);
  static constexpr Field Customer = Field::Reference({}, "CustomerRef", &L::customer_, foListCustomers);
  static constexpr Field Class = Field::Reference({}, "ClassRef", &L::class_, foListClasses);
  static constexpr Field SalesTaxCode =
      Field::Reference({}, "SalesTaxCodeRef", &L::salesTaxCode_, foListSalesTaxCodes)
          .ReadBy(&ReadReferenceTexts<&L::salesTaxCode_, &L::salesTaxCodeRead_>)
          .CheckedBy(&CheckReference);
  static constexpr Field BillableStatus = Field::Value("BillableStatus", &L::billableStatus_)
                                              .Codes(foeBillableStatus)
                                              .WrittenAs(record::Form::EnumXMLTag);
  static constexpr Field LinkedTxnID = Field::Value("TxnID", &L::linkedTxnId_);
  static constexpr Field LinkedTxnLineID = Field::Value("TxnLineID", &L::linkedTxnLineId_);
  static constexpr Field ServiceDate = Field::Value("ServiceDate", &L::serviceDate_);
  static constexpr Field ReceivedQuantity = Field::Value("ReceivedQuantity", &L::receivedQuantity_);
  static constexpr Field IsManuallyClosed = Field::Value("IsManuallyClosed", &L::isManuallyClosed_);
  static constexpr Field Invoiced = Field::Value("Invoiced", &L::invoiced_);
  static constexpr Field PrintItemsInGroup = Field::Value("IsPrintItemsInGroup", &L::printItemsInGroup_);
  static constexpr Field MarkupRate = Field::Value("MarkupRate", &L::markup_)
                                          .WrittenAs(record::Form::Price)
                                          .ReadBy(&ReadFlagged<&L::markup_, &L::markupIsPercent_, false>)
                                          .CheckedBy(&CheckAmount);
  static constexpr Field MarkupRatePercent = Field::Value("MarkupRatePercent", &L::markup_)
                                                 .WrittenAs(record::Form::Price)
                                                 .ReadBy(&ReadFlagged<&L::markup_, &L::markupIsPercent_, true>)
                                                 .CheckedBy(&CheckAmount);

  // ---- Conditions ----

  static bool TypeIn(const L& line, std::initializer_list<int32_t> types) {
    return IsOneOf(line.ItemTypeCode(), types);
  }
  static bool HasItem(const L& line) { return !line.Item().empty(); }
  static bool LinksNothing(const L& line) { return line.linkedTxnId_.empty() && line.linkedTxnLineId_.empty(); }
  static bool LinksALine(const L& line) { return !line.linkedTxnId_.empty() && !line.linkedTxnLineId_.empty(); }
  static bool QuantitySet(const L& line) { return line.quantitySet_; }
  static bool QuantityIsNotOne(const L& line) { return line.quantity_ != Currency::FromInteger(1); }
  static bool HasQuantity(const L& line) { return line.quantity_ != Currency(); }
  static bool CostIsPerUnit(const L& line) { return !line.costIsPercent_; }
  static bool CostIsPercent(const L& line) { return line.costIsPercent_; }
  static bool MarkupIsAmount(const L& line) { return !line.markupIsPercent_; }
  static bool MarkupIsPercent(const L& line) { return line.markupIsPercent_; }
  static bool NotSubtotal(const L& line) { return line.ItemTypeCode() != fwItemSubtotal; }
  // A sales line's quantity: only one set, and not for the types that have none.
  static bool SalesQuantityWritten(const L& line) {
    return line.quantitySet_ && !TypeIn(line, {fwItemSubtotal, fwItemDiscount, fwItemPayment, fwItemSalesTax,
                                               fwItemSalesTaxGroup, fwItemFixedAsset});
  }
  static bool SalesRateWritten(const L& line) {
    return !TypeIn(line, {fwItemSubtotal, fwItemSalesTax, fwItemSalesTaxGroup});
  }
  static bool EstimateQuantityWritten(const L& line) { return line.quantitySet_ && QuantityIsNotOne(line); }
  static bool TakesSalesTaxCode(const L&) { return WritesSalesTaxCode(); }
  static bool OfSalesOrder(const L& line) {
    return OwnerLinesTake(line.state_.OwnerType(), &LineValues::salesOrderProgress);
  }

  // A group's member lines, each under the element of its form.
  static record::LineSet& MembersOf(L& line) { return line.MemberLines().HeldLines(); }
  static constexpr Field GroupMembers = Field::Lines({}, &MembersOf, txnItemLine::kLineKind);

  // ---- Bodies ----

  static constexpr Step RateOrPercent[] = {Always(Rate).When(CostIsPerUnit), Always(RatePercent).When(CostIsPercent)};
  static constexpr Step MarkupOrPercent[] = {Always(MarkupRate).When(MarkupIsAmount),
                                             Always(MarkupRatePercent).When(MarkupIsPercent)};
  static constexpr Step LinkToTxn[] = {Always(LinkedTxnID), Always(LinkedTxnLineID)};
  static constexpr Step MemberLines[] = {Lines(GroupMembers, record::LineBody::Saved)};

  // Bills, checks, vendor credits, item receipts and card charges and
  // credits. A line linked to another transaction's line takes its item
  // from there.
  // clang-format off
  static constexpr Step GeneralLine[] = {
      ByName(Item).When(LinksNothing), Always(Description), Always(Quantity),    Always(Cost),
      Always(Amount),                  ByName(Customer),    ByName(Class),       UnlessEmpty(BillableStatus),
      Aggregate("LinkToTxn", LinkToTxn).When(LinksALine),
  };
  // clang-format on
  static constexpr Step GeneralGroupHead[] = {ByName(ItemGroup), Always(Description), Always(Quantity)};
  static constexpr Step GeneralGroup[] = {Steps(GeneralGroupHead), UnlessEmpty(BillableStatus)};
  static constexpr Step SavedGeneralGroup[] = {Steps(GeneralGroupHead), Steps(MemberLines),
                                               UnlessEmpty(BillableStatus)};

  // clang-format off
  static constexpr Step PurchaseOrderLine[] = {
      ByName(Item),  Always(Description), Always(Quantity).When(QuantitySet), Steps(RateOrPercent),
      ByName(Class), Always(Amount),      ByName(Customer),                   UnlessEmpty(ServiceDate),
  };
  // clang-format on
  static constexpr Step SavedPurchaseOrderLine[] = {Steps(PurchaseOrderLine), Always(ReceivedQuantity)};
  static constexpr Step PurchaseOrderGroup[] = {ByName(ItemGroup), Always(Description), Always(Quantity),
                                                UnlessEmpty(ServiceDate)};
  static constexpr Step SavedPurchaseOrderGroup[] = {Steps(PurchaseOrderGroup), Steps(MemberLines)};

  // Invoices, sales receipts, credit memos and sales orders: what a line
  // writes besides its item depends on the item's type. An item that no
  // longer resolves is written as one of no type: with every value.
  // clang-format off
  static constexpr Step SalesPrices[] = {
      Always(Quantity).When(SalesQuantityWritten),
      Steps(RateOrPercent).When(SalesRateWritten),
      ByName(Class),
      Always(Amount).When(NotSubtotal),
  };
  static constexpr Step SalesLine[] = {
      ByName(Item),
      Always(Description),
      Steps(SalesPrices).When(HasItem),
      UnlessEmpty(ServiceDate),
      ByName(SalesTaxCode).When(TakesSalesTaxCode),
      Always(IsManuallyClosed).When(OfSalesOrder),
  };
  // clang-format on
  static constexpr Step SalesGroup[] = {ByName(ItemGroup), Always(Quantity).When(QuantityIsNotOne)};
  static constexpr Step SavedSalesGroup[] = {Steps(SalesGroup), Steps(MemberLines)};

  static constexpr Step EstimatePrices[] = {Always(Quantity).When(EstimateQuantityWritten), Steps(RateOrPercent)};
  // clang-format off
  static constexpr Step EstimateAmounts[] = {
      Always(Amount).When(NotSubtotal),
      ByName(SalesTaxCode).When(InUSEdition),
      Steps(MarkupOrPercent).When(HasQuantity),
  };
  static constexpr Step EstimateLine[] = {
      ByName(Item),  Always(Description), Steps(EstimatePrices).When(HasItem),
      ByName(Class), Steps(EstimateAmounts).When(HasItem),
  };
  // clang-format on
  static constexpr Step EstimateGroup[] = {ByName(ItemGroup), Always(Description),
                                           Always(Quantity).When(QuantityIsNotOne)};
  static constexpr Step SavedEstimateGroup[] = {Steps(EstimateGroup), Steps(MemberLines)};

  // Every family reads every element a line may carry, whichever body it
  // writes: the product names a line's rate and markup by the line's family,
  // and each spelling reads into the one value. The member lines, whose
  // names the owner's type gives, are read after the table's read
  // (ParseRet).
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads(TxnLineID),
      Reads(Item),
      Reads(ItemGroup),
      Reads(Description),
      Reads(Quantity),
      Reads(Amount),
      Reads("TotalAmount", Amount),
      Reads(Cost),
      Reads(Rate),
      Reads(RatePercent),
      Reads(MarkupRate),
      Reads(MarkupRatePercent),
      Reads(Customer),
      Reads(Class),
      Reads(SalesTaxCode),
      Reads(ServiceDate),
      Reads(ReceivedQuantity),
      Reads(IsManuallyClosed),
      Reads(Invoiced),
      Reads(PrintItemsInGroup),
      Reads(BillableStatus),
      Reads("TaxCodeRef", &ReadTaxCode).CheckedBy(&CheckOnNew<L, &ReadTaxCode>),
      Reads("DataExtRet", &ReadCustomFields).CheckedBy(&CheckOnNew<L, &ReadCustomFields>),
  };
  // clang-format on
  // A line validates itself (txnItemLine::Validate).
  static constexpr std::span<const Check> Checks{};
};

namespace {

// One body of a family, plain or group, as a table of its own: the add
// request's, the modify request's (the product's TxnLineID first) and the
// saved form.
template <const auto& Add, const auto& Saved> struct ItemLineForm : txnItemLineTable {
  static constexpr std::span<const Step> AddBody = Add;
  static constexpr Step ModBody[] = {Always(TxnLineID), Steps(Add)};
  static constexpr std::span<const Step> RetForm = Saved;
};

template <const auto& Add, const auto& Saved> constexpr record::LineKind FormKind() {
  using Form = ItemLineForm<Add, Saved>;
  return record::LineKindOf<txnItemLine, Form>().CheckedBy(&record::CheckLineRow<txnItemLine, Form>);
}

using T = txnItemLineTable;

// The plain and the group line of one family.
struct FamilyForms {
  record::LineKind line;
  record::LineKind group;
};

// In the order of ItemLineForms.
constexpr FamilyForms kFormsOfEachFamily[] = {
    {FormKind<T::GeneralLine, T::GeneralLine>(), FormKind<T::GeneralGroup, T::SavedGeneralGroup>()},
    {FormKind<T::PurchaseOrderLine, T::SavedPurchaseOrderLine>(),
     FormKind<T::PurchaseOrderGroup, T::SavedPurchaseOrderGroup>()},
    {FormKind<T::EstimateLine, T::EstimateLine>(), FormKind<T::EstimateGroup, T::SavedEstimateGroup>()},
    {FormKind<T::SalesLine, T::SalesLine>(), FormKind<T::SalesGroup, T::SavedSalesGroup>()},
};
static_assert(std::size(kFormsOfEachFamily) == static_cast<size_t>(ItemLineForms::Sales) + 1);

using OwnerElements = std::array<record::LineElement, 2>;

// An owner's two elements with the kinds of its family, plain and group.
constexpr OwnerElements ElementsOf(const ItemLineElements& names, ItemLineForms family) {
  const FamilyForms& forms = kFormsOfEachFamily[static_cast<size_t>(family)];
  return {{{names.line, &forms.line}, {names.group, &forms.group}}};
}

// The elements of every owner's lines, in the order of its rows; no two
// owners' share a name but the general family's.
constexpr auto kElementsOfEachOwner = [] {
  std::array<OwnerElements, std::size(kItemLineOwners)> all{};
  for (size_t row = 0; row < all.size(); ++row)
    all[row] = ElementsOf(kItemLineOwners[row].elements, kItemLineOwners[row].forms);
  return all;
}();

// What a line of no owner reads and writes.
constexpr OwnerElements kOwnerlessElements = ElementsOf(kGeneralLineElements, ItemLineForms::General);

// Raises what reading the line element of an owner whose lines are
// `elements` raises, as ParseRet reads it: by the form of its family, plain
// or group (every member of a group as a group's line), and a group's
// member lines each.
void CheckLineOf(std::span<const record::LineElement, 2> elements, const RowNode& element, bool asGroup) {
  elements[asGroup ? 1 : 0].kind->checkRow(element);
  if (element.ElementBaseName() != elements[1].element) return;
  for (const RowNode& child : element.ChildElements())
    if (record::ElementNamed(elements, child.ElementBaseName())) CheckLineOf(elements, child, true);
}

// The check of a line element of any owner, whose name tells the owner's
// lines (txnItemLines::AddRead reads only those).
void CheckItemLineRow(const RowNode& element) {
  const std::string_view name = element.ElementBaseName();
  for (const OwnerElements& elements : kElementsOfEachOwner)
    if (const record::LineElement* named = record::ElementNamed(elements, name)) {
      CheckLineOf(elements, element, named == &elements[1]);
      return;
    }
}

// The element of an owner's line, plain or group.
const record::LineElement& ElementOf(int32_t ownerType, bool asGroup) {
  return txnItemLine::ElementsRead(ownerType)[asGroup ? 1 : 0];
}

// The kind of line that writes an owner's line, plain or group.
const record::LineKind& FormOf(int32_t ownerType, bool asGroup) { return *ElementOf(ownerType, asGroup).kind; }

// The line's element name before its "Add", "Mod" or "Ret".
std::string_view ElementStem(int32_t ownerType, bool asGroup) {
  std::string_view stem = ElementOf(ownerType, asGroup).element;
  stem.remove_suffix(std::string_view("Ret").size());
  return stem;
}

}  // namespace

// ---- Reading ----

std::span<const record::LineElement, 2> txnItemLine::ElementsRead(int32_t ownerType) {
  const ItemLineOwner* owner = FindItemLineOwner(ownerType);
  return owner ? kElementsOfEachOwner[owner - std::begin(kItemLineOwners)] : kOwnerlessElements;
}

// Every kind of line reads the same elements; the line ends Clean, without
// its item's rules, a recomputation or a stock check.
void txnItemLine::ParseRet(const RowNode& element) {
  const std::span<const record::LineElement, 2> elements = ElementsRead(state_.OwnerType());
  ReadElement(element, elements, element.ElementBaseName() == elements[1].element);
}

void txnItemLine::ReadElement(const RowNode& element, std::span<const record::LineElement, 2> elements,
                              bool groupElement) {
  quantity_ = Currency::FromInteger(1);
  elements[groupFlag_ ? 1 : 0].kind->read(*this, element);
  if (!groupElement) return;
  txnItemLines& members = MemberLines();
  for (const RowNode& child : element.ChildElements()) members.AddRead(child);
}

// ---- Writing ----

bool txnItemLine::WritesAsGroup() const { return groupFlag_ && ItemTypeCode() == fwItemGroup; }

const record::LineKind& txnItemLine::FormKind() const { return FormOf(state_.OwnerType(), WritesAsGroup()); }

std::string txnItemLine::ElementName(record::LineBody body) const {
  return LineElementIn(ElementStem(state_.OwnerType(), WritesAsGroup()), body);
}

// The line's own state; reading, writing, copying and checking by its form;
// a new line in a modify numbered "-1".
const record::LineKind txnItemLine::kLineKind = record::LineKind{
    [] { return Ref<automation::Object>(automation::New<txnItemLine>()); },
    [](const automation::Object& line) { return static_cast<const txnItemLine&>(line).ObjectState(); },
    [](automation::Object& line, foEnumObjectState state) { static_cast<txnItemLine&>(line).SetObjectState(state); },
    [](const automation::Object& line, record::LineBody body, xmlBldr& builder) {
      WithReadReferences(line).FormKind().write(line, body, builder);
    },
    [](automation::Object& line, const RowNode& element) { static_cast<txnItemLine&>(line).ParseRet(element); },
    [](automation::Object& to, const automation::Object& from) {
      WithReadReferences(to);
      WithReadReferences(from).FormKind().copy(to, from);
    },
    [](automation::Object& line, const std::string& label, pmErrors& errors) {
      WithReadReferences(line).FormKind().validate(line, label, errors);
    },
    [](const automation::Object& line, record::LineBody body) {
      return static_cast<const txnItemLine&>(line).ElementName(body);
    },
}.PreparedBy(&NumberNewLineForModify<txnItemLine, &txnItemLine::txnLineId_>)
                                                .CheckedBy(&CheckItemLineRow);

}  // namespace pellamor
