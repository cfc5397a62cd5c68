// The two price blocks' tables: their fields, the add and modify forms, the
// reader derived from the add form, and their checks.
#include "pellamor/lists/PriceBlocks.h"

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Fields.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Currency;
using automation::MemberTable;
using automation::Ref;

namespace {

// The aggregate around the steps of one form.
template <class R, size_t N>
void WriteAggregate(std::string_view tag, const record::Step<R> (&steps)[N], const R& block, xmlBldr& builder) {
  // The steps write between the opening and the closing of the same tag, so they land inside the
  // aggregate. The parameter is a reference to an array, so a form declared as a std::span would
  // not bind here.
  builder.OpenAggregateOnly(std::string(tag));
  record::Write(steps, block, builder);
  builder.EndAggregate(tag);
}

}  // namespace

// Describes the block that has one amount and one account. The amount is a single stored value
// that maps to one of two XML elements, so it is written and read by functions, while the
// description and the account go through ordinary field steps.
struct SalesOrPurchaseTable : record::Table<itemSalesOrPurchase> {
  using R = itemSalesOrPurchase;

  // The amount is a price unless it is a percentage; whichever element
  // comes last decides.
  static void WriteAmount(const R& block, xmlBldr& builder) {
    // Exactly one of the two elements is written. An amount of 5 goes out as PricePercent when the
    // flag is set and as Price when it is not, each with its own text conversion.
    if (block.amountIsPercent_)
      builder.WriteElement("PricePercent", ModConvertDtypes::AmountToXML(block.amount_), Currency());
    else
      builder.WriteElement("Price", ModConvertDtypes::PriceToXML(block.amount_), Currency());
  }
  // Shared by ReadAmount and CheckAmount, so the check converts a text just as the later read
  // will.
  static Currency AmountIn(const RowNode& element) {
    std::string text = element.Text();
    return ModConvertDtypes::StrToCurrency(text);
  }
  // The template argument ties the flag to the element's name. Price 10 followed by PricePercent 5
  // leaves 5 with the flag true, since each element replaces both values. The conversion runs
  // first, so if it throws, the amount and the flag both stay as they were.
  template <bool percent> static void ReadAmount(R& block, const RowNode& element) {
    block.amount_ = AmountIn(element);
    block.amountIsPercent_ = percent;
  }
  // The converted value is dropped: the call serves only to let a failing conversion fail before a
  // block is touched.
  static void CheckAmount(const RowNode& element) { AmountIn(element); }

  static constexpr Field Description =
      Field::Property(Keys::Description, &R::description_, Setter::AnyVersion).Element("Desc");
  // Neither this field nor AmountIsPercent stands in a form. They serve the late-bound properties,
  // while the XML goes through WriteAmount and ReadAmount.
  static constexpr Field Amount = Field::Property(Keys::Amount, &R::amount_, Setter::AnyVersion);
  static constexpr Field AmountIsPercent =
      Field::Property(Keys::AmountIsPercent, &R::amountIsPercent_, Setter::AnyVersion);
  static constexpr Field Account =
      Field::Reference(Keys::Account, "AccountRef", &R::account_, foListAccounts, Setter::WhileNew).RenameSendsName();

  static constexpr Step AddForm[] = {UnlessEmpty(Description), Write(&WriteAmount), Own(Account)};
  // Leaves the account out, because its setter is admitted only while the block is New and a
  // loaded block has no change of it to send.
  static constexpr Step ModForm[] = {UnlessEmpty(Description), Write(&WriteAmount)};
  // The amount's step in AddForm names a function and no element, so the two elements it can write
  // are listed here for the reader.
  static constexpr Reader AlsoReads[] = {Reads("Price", &ReadAmount<false>).CheckedBy(&CheckAmount),
                                         Reads("PricePercent", &ReadAmount<true>).CheckedBy(&CheckAmount)};
  static constexpr std::string_view kClass = "itemSalesOrPurchase";
};

// Describes the block with separate sales and purchase sides. Its add form names a field for every
// value, so the reader needs no extra entries. Of the three references only the vendor can change
// after the block is New, which is why it alone is in the modify form too.
struct SalesAndPurchaseTable : record::Table<itemSalesAndPurchase> {
  using R = itemSalesAndPurchase;

  static constexpr Field SalesDescription =
      Field::Property(Keys::SalesDescription, &R::salesDescription_, Setter::AnyVersion).Element("SalesDesc");
  static constexpr Field SalesPrice =
      Field::Property(Keys::SalesPrice, &R::salesPrice_, Setter::AnyVersion).WrittenAs(record::Form::Quantity);
  static constexpr Field PurchaseDescription =
      Field::Property(Keys::PurchaseDescription, &R::purchaseDescription_, Setter::AnyVersion).Element("PurchaseDesc");
  static constexpr Field PurchaseCost =
      Field::Property(Keys::PurchaseCost, &R::purchaseCost_, Setter::AnyVersion).WrittenAs(record::Form::Quantity);
  static constexpr Field IncomeAccount =
      Field::Reference(Keys::IncomeAccount, "IncomeAccountRef", &R::incomeAccount_, foListAccounts, Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field ExpenseAccount =
      Field::Reference(Keys::ExpenseAccount, "ExpenseAccountRef", &R::expenseAccount_, foListAccounts, Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field Vendor =
      Field::Reference(Keys::Vendor, "PrefVendorRef", &R::vendor_, foListVendors, Setter::AnyVersion).RenameSendsName();

  // clang-format off
  static constexpr Step AddForm[] = {
      UnlessEmpty(SalesDescription), Always(SalesPrice),     Own(IncomeAccount), UnlessEmpty(PurchaseDescription),
      Always(PurchaseCost),          Own(ExpenseAccount), Own(Vendor),
  };
  // clang-format on
  // A modify carries what the modifiable setters change; an empty purchase
  // description is sent so that it can be emptied.
  // clang-format off
  static constexpr Step ModForm[] = {
      UnlessEmpty(SalesDescription), Always(SalesPrice), Always(PurchaseDescription), Always(PurchaseCost), Own(Vendor),
  };
  // clang-format on
  static constexpr std::span<const Reader> AlsoReads{};
  static constexpr std::string_view kClass = "itemSalesAndPurchase";
};

namespace {

// A block's reader, derived from its add form.
template <class R, class T> const record::Parser<R>& BlockParser() {
  // One parser for each pair of block and table, built on first use and then shared. It comes from
  // AddForm and AlsoReads, so an element added to ModForm alone would be written but not read
  // back.
  static const record::Parser<R> parser(T::AddForm, T::AlsoReads, T::kClass);
  return parser;
}

}  // namespace

// ---- What both blocks share ----

Ref<pmErrors> ItemPriceBlock::Errors() const {
  // Made only when someone asks for it; until then a null errors_ means that no finding was
  // recorded, and Validate relies on that.
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

// Decides whether a setter may go ahead and moves the state. A WhileNew rule throws on a Clean or
// Dirty block and changes nothing on a New one; any other rule is let through here.
void ItemPriceBlock::Admit(const SetterRule& rule) {
  if (rule.kind == SetterRule::Kind::WhileNew) {
    if (objectState_ != foObjectStateNew) throw errors::FieldCannotBeModified.Error(Members()->ClassName());
    return;
  }
  // A New block has to stay New: if a changed description made it Dirty, its account could no
  // longer be set.
  if (objectState_ != foObjectStateNew) objectState_ = foObjectStateDirty;
}

// Old findings are cleared before the Clean test, so a Clean block also ends with none. Check adds
// its findings through Errors(), which makes the list on the first one, so a list still null
// afterwards counts as success.
bool ItemPriceBlock::Validate() {
  if (errors_) errors_->Clear();
  if (objectState_ == foObjectStateClean) return true;
  Check();
  return !errors_ || errors_->Count() == 0;
}

// The state is set last, so a read that throws does not mark the block Clean. After a complete
// read even a New or Dirty block is Clean, and its WhileNew fields are closed.
void ItemPriceBlock::ParseRet(const RowNode& element) {
  Read(element);
  objectState_ = foObjectStateClean;
}

// The caller chooses between this and ToModXML; the block's state is neither consulted nor changed
// by writing.
void ItemPriceBlock::ToXML(xmlBldr& builder) const { WriteAdd(builder); }

void ItemPriceBlock::ToModXML(xmlBldr& builder) const { WriteModify(builder); }

// ---- itemSalesOrPurchase ----

itemSalesOrPurchase::itemSalesOrPurchase() = default;
itemSalesOrPurchase::~itemSalesOrPurchase() = default;

std::string itemSalesOrPurchase::Account() const { return record::RefOf(*this, SalesOrPurchaseTable::Account).FullName(); }

void itemSalesOrPurchase::Read(const RowNode& element) {
  BlockParser<itemSalesOrPurchase, SalesOrPurchaseTable>().Read(*this, element);
}

// The parser gets the element and no block, so a row can be checked without changing any fields.
void itemSalesOrPurchase::CheckRow(const RowNode& element) {
  BlockParser<itemSalesOrPurchase, SalesOrPurchaseTable>().Check(element);
}

void itemSalesOrPurchase::WriteAdd(xmlBldr& builder) const {
  WriteAggregate("SalesOrPurchase", SalesOrPurchaseTable::AddForm, *this, builder);
}

// A modify has its own tag as well as its own steps; the add form under this tag would also carry
// the account.
void itemSalesOrPurchase::WriteModify(xmlBldr& builder) const {
  WriteAggregate("SalesOrPurchaseMod", SalesOrPurchaseTable::ModForm, *this, builder);
}

// The account is required, so an empty reference is a finding too, not only one that fails to
// resolve.
void itemSalesOrPurchase::Check() {
  if (!IsRefValid(record::RefOf(*this, SalesOrPurchaseTable::Account))) Errors()->Add(errors::BadAccount, "Account");
}

// The class name given to the table is also the text that Admit puts into its error for a field
// that cannot be modified.
const MemberTable* itemSalesOrPurchase::Members() const noexcept {
  using namespace automation;
  using T = SalesOrPurchaseTable;
  // clang-format off
  static const MemberTable table("itemSalesOrPurchase", {
      Get<&ItemPriceBlock::ObjectState>("ObjectState"),
      Get<&ItemPriceBlock::Errors>("Errors"),
      Let<&ItemPriceBlock::SetUserData>("UserData"),
      Get<&ItemPriceBlock::UserData>("UserData"),
      record::PropertyGetFirst<&T::Account>(),
      record::Property<&T::Description>(),
      record::Property<&T::Amount>(),
      record::Property<&T::AmountIsPercent>(),
  });
  // clang-format on
  return &table;
}

// ---- itemSalesAndPurchase ----

itemSalesAndPurchase::itemSalesAndPurchase() = default;
itemSalesAndPurchase::~itemSalesAndPurchase() = default;

// Gives the account's full name as text, not the reference itself.
std::string itemSalesAndPurchase::IncomeAccount() const {
  return record::RefOf(*this, SalesAndPurchaseTable::IncomeAccount).FullName();
}

std::string itemSalesAndPurchase::ExpenseAccount() const {
  return record::RefOf(*this, SalesAndPurchaseTable::ExpenseAccount).FullName();
}

std::string itemSalesAndPurchase::Vendor() const { return record::RefOf(*this, SalesAndPurchaseTable::Vendor).FullName(); }

void itemSalesAndPurchase::Read(const RowNode& element) {
  BlockParser<itemSalesAndPurchase, SalesAndPurchaseTable>().Read(*this, element);
}

void itemSalesAndPurchase::CheckRow(const RowNode& element) {
  BlockParser<itemSalesAndPurchase, SalesAndPurchaseTable>().Check(element);
}

void itemSalesAndPurchase::WriteAdd(xmlBldr& builder) const {
  WriteAggregate("SalesAndPurchase", SalesAndPurchaseTable::AddForm, *this, builder);
}

void itemSalesAndPurchase::WriteModify(xmlBldr& builder) const {
  WriteAggregate("SalesAndPurchaseMod", SalesAndPurchaseTable::ModForm, *this, builder);
}

// Each reference is tested on its own, so one pass can record up to three findings. The two
// accounts are required but the vendor may be left empty: a bad income account with a good expense
// account and no vendor gives one finding, and Validate returns false.
void itemSalesAndPurchase::Check() {
  using T = SalesAndPurchaseTable;
  if (!IsRefValid(record::RefOf(*this, T::IncomeAccount))) Errors()->Add(errors::BadAccount, "IncomeAccount");
  if (!IsRefValid(record::RefOf(*this, T::ExpenseAccount))) Errors()->Add(errors::BadAccount, "ExpenseAccount");
  if (!IsRefEmptyOrValid(record::RefOf(*this, T::Vendor))) Errors()->Add(errors::BadVendor, "Vendor");
}

// The accounts appear as properties although they are fixed once the block is loaded; the refusal
// comes from their WhileNew rule, not from this table.
const MemberTable* itemSalesAndPurchase::Members() const noexcept {
  using namespace automation;
  using T = SalesAndPurchaseTable;
  // clang-format off
  static const MemberTable table("itemSalesAndPurchase", {
      Get<&ItemPriceBlock::ObjectState>("ObjectState"),
      Get<&ItemPriceBlock::Errors>("Errors"),
      Let<&ItemPriceBlock::SetUserData>("UserData"),
      Get<&ItemPriceBlock::UserData>("UserData"),
      record::PropertyGetFirst<&T::IncomeAccount>(),
      record::PropertyGetFirst<&T::ExpenseAccount>(),
      record::PropertyGetFirst<&T::Vendor>(),
      record::Property<&T::SalesDescription>(),
      record::Property<&T::SalesPrice>(),
      record::Property<&T::PurchaseDescription>(),
      record::Property<&T::PurchaseCost>(),
      Method<&ItemPriceBlock::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
