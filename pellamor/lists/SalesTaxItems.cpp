// The tables of the sales-tax item and group, and their tax arithmetic.
#include "pellamor/lists/SalesTaxItems.h"

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ItemTables.h"
#include "platform/automation/ComError.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::MemberTable;
using automation::Ref;
using Form = record::Form;

// A percentage is a division by 100 of a decimal value, done in decimal: a
// double would hold 0.00025 a little above or below the half it is.
Currency TaxAtRate(Currency Amount, Currency TaxRate) { return (Amount * TaxRate).DividedBy(100); }

Currency TaxAtSummedRate(Currency Amount, Currency TaxRate) { return Amount.ProductDividedBy(TaxRate, 100); }

// ---- The sales-tax item ----

struct ItemSalesTaxTable : ItemFrameTable<ItemSalesTax> {
  using R = ItemSalesTax;

  static constexpr Field IsActive = Field::Property(Keys::IsActive, &R::isActive_);
  static constexpr Field Description =
      Field::Property(Keys::Description, &R::description_, Setter::From(FwXML(3))).Element("ItemDesc");
  // Four decimals: a rate sent with two would change 8.375 into 8.38 in the
  // company file at the next modify, whatever that modify meant to change.
  static constexpr Field TaxRate = Field::Property(Keys::TaxRate, &R::taxRate_, Setter::From(FwXML(3)))
                                       .WrittenAs(Form::Quantity)
                                       .Read(record::Reading::Strictly);
  static constexpr Field Vendor =
      Field::Reference(Keys::Vendor, "TaxVendorRef", &R::vendor_, foListVendors, Setter::From(FwXML(3)));

  static constexpr Step ActiveWord = Always(IsActive).As(Form::FlagWord);
  static constexpr Step Rate[] = {Always(Description), Always(TaxRate), ByName(Vendor)};
  static constexpr Step AddBody[] = {Always(Name), Always(IsActive), Steps(Rate)};
  static constexpr Step ModBody[] = {ModifyFrom<3>, Steps(ModIdentity), Always(Name), ActiveWord, Steps(Rate)};
  static constexpr Step RetForm[] = {Steps(SavedStamps), ActiveWord, Steps(Rate), UserDataSaved};
  static constexpr Reader AlsoReads[] = {DataExtRet};

  static constexpr std::string_view kVendor = "Vendor";
  // clang-format off
  static constexpr Check Checks[] = {
      NameCheck,
      Check::Rule(&CheckReference<&Vendor, &kVendor, true, &errors::BadVendor>),
  };
  // clang-format on
};

ItemSalesTax::ItemSalesTax()
    : ItemRecord(fwItemSalesTax, kType, record::TablesOf<ItemSalesTax, ItemSalesTaxTable>(),
                 ItemFieldsSaved::ApplicationOnly) {}

ItemSalesTax::~ItemSalesTax() = default;

std::string ItemSalesTax::Vendor() const { return record::RefOf(*this, ItemSalesTaxTable::Vendor).FullName(); }

// ---- The sales-tax group ----

struct ItemSalesTaxGroupTable : ItemFrameTable<ItemSalesTaxGroup> {
  using R = ItemSalesTaxGroup;

  static constexpr Field IsActive = Field::Property(Keys::IsActive, &R::isActive_);
  static constexpr Field Description =
      Field::Property(Keys::Description, &R::description_, SetterRule::Plain()).Element("ItemDesc");

  // Each member by its full name alone, an empty one too.
  static void WriteMembers(const R& group, xmlBldr& builder) {
    for (const Ref<itemGroupLine>& line : group.Lines().Lines()) {
      builder.OpenAggregateOnly("ItemSalesTaxRef");
      builder.CreateElement("FullName", line->Item());
      builder.EndAggregate("ItemSalesTaxRef");
    }
  }
  // A member read is a line of quantity 1 under its full name; its ListID is not kept.
  static void ReadMember(R& group, const RowNode& element) {
    const RowNode fullName = element.Child("FullName");
    group.Lines().Add(Currency::FromInteger(1), fullName ? fullName.Text() : "");
  }

  static constexpr Step AddBody[] = {Always(Name), Always(IsActive), Always(Description), Write(&WriteMembers)};
  static constexpr auto& ModBody = ModifyRefused<&errors::XMLModifyNotSupported>;
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(SavedStamps), Always(IsActive).As(Form::FlagWord), Always(Description), Write(&WriteMembers),
      UserDataSaved,
  };
  // clang-format on
  static constexpr Reader AlsoReads[] = {Reads("ItemSalesTaxRef", &ReadMember).CheckedBy(&CannotFail), DataExtRet};

  static void CheckQuantities(R& group) {
    for (const Ref<itemGroupLine>& line : group.Lines().Lines())
      if (line->Quantity() != Currency::FromInteger(1))
        group.Errors()->Add(errors::SalesTaxGroupQuantity, line->Item());
  }
  // Only the quantities: a group validates whether or not its members exist
  // or are sales-tax items, and the answers that need them raise instead.
  static constexpr Check Checks[] = {NameCheck, Check::Rule(&CheckQuantities)};
};

ItemSalesTaxGroup::ItemSalesTaxGroup()
    : ItemWithLines(fwItemSalesTaxGroup, kType, record::TablesOf<ItemSalesTaxGroup, ItemSalesTaxGroupTable>(),
                    ItemFieldsSaved::ApplicationOnly) {}

ItemSalesTaxGroup::~ItemSalesTaxGroup() = default;

Ref<itemGroupLines> ItemSalesTaxGroup::GroupLines() {
  if (!groupLines_) groupLines_ = automation::New<itemGroupLines>();
  return groupLines_;
}

template <class T> Ref<T> ItemSalesTaxGroup::TaxOf(const itemGroupLine& line) const {
  const Ref<T> tax = MemberOf(line).template As<T>();
  if (!tax) throw automation::RuntimeError(automation::errors::TypeMismatch, std::string(ClassName()));
  return tax;
}

Currency ItemSalesTaxGroup::CalculateTax(Currency Amount) const {
  Currency tax;
  for (const Ref<itemGroupLine>& line : Lines().Lines()) {
    // Each member's share as that member computes it; only sales-tax items have one.
    tax += TaxAtRate(Amount, TaxOf<ItemSalesTax>(*line)->TaxRate());
  }
  return tax;
}

Currency ItemSalesTaxGroup::pmItemTax_CalculateTax(Currency Amount) const {
  return TaxAtSummedRate(Amount, pmItemTax_TaxRate());
}

bool ItemSalesTaxGroup::pmItemTax_ContainsTax(const std::string& TaxCode) const {
  if (TaxCode == Name()) return true;
  for (const Ref<itemGroupLine>& line : Lines().Lines())
    if (line->Item() == TaxCode) return true;
  return false;
}

Currency ItemSalesTaxGroup::pmItemTax_TaxRate() const {
  Currency rate;
  for (const Ref<itemGroupLine>& line : Lines().Lines()) rate += TaxOf<pmItemTax>(*line)->TaxRate();
  return rate;
}

// ---- Late-bound members, in slot order ----

const MemberTable* ItemSalesTax::Members() const noexcept {
  namespace members = record::members;
  using T = ItemSalesTaxTable;
  // clang-format off
  static const MemberTable table(
      "ItemSalesTax",
      {item_members::Opening, members::Identity, members::UserData, item_members::IsActive, members::Times,
       members::FullName, record::PropertyGetFirst<&T::Description>(), record::Property<&T::TaxRate>(),
       record::PropertyGetFirst<&T::Vendor>(), automation::Method<&ItemSalesTax::ValidateAsCode>("Validate")});
  // clang-format on
  return &table;
}

const MemberTable* ItemSalesTaxGroup::Members() const noexcept {
  namespace members = record::members;
  using T = ItemSalesTaxGroupTable;
  using automation::Get;
  // clang-format off
  static const MemberTable table(
      "ItemSalesTaxGroup",
      {item_members::Opening, members::Identity, members::UserData, members::FullName, item_members::IsActive,
       members::Times, Get<&ItemSalesTaxGroup::TaxRate>("TaxRate"),
       Get<&ItemSalesTaxGroup::GroupLines>("GroupLines"),
       automation::Set<&ItemSalesTaxGroup::SetGroupLines>("GroupLines"), record::Property<&T::Description>(),
       automation::Method<&ItemSalesTaxGroup::CalculateTax>("CalculateTax"), members::Validate});
  // clang-format on
  return &table;
}

}  // namespace pellamor
