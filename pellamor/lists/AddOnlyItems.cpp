// The tables of the discount and payment items.
#include "pellamor/lists/AddOnlyItems.h"

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ItemTables.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::MemberTable;
using Form = record::Form;

// ---- The discount ----

struct ItemDiscountTable : ItemFrameTable<ItemDiscount> {
  using R = ItemDiscount;

  // No setter rule is given here; the late-bound slot comes from item_members::IsActive and not
  // from this field.
  static constexpr Field IsActive = Field::Property(Keys::IsActive, &R::isActive_);
  static constexpr Field Description =
      Field::Property(Keys::Description, &R::description_, SetterRule::Plain()).Element("ItemDesc");
  // Can be set only while the item is New. Both bodies write it by name, and Checks resolves it
  // through CheckReference.
  static constexpr Field Account =
      Field::Reference(Keys::Account, "AccountRef", &R::account_, foListAccounts, Setter::WhileNew);
  static constexpr Field SalesTaxCode =
      Field::Reference(Keys::SalesTaxCode, "SalesTaxCodeRef", &R::salesTaxCode_, foListSalesTaxCodes, Setter::WhileNew);

  // The amount travels in the element its mark names; reading either sets the mark.
  static Currency FixedRateIn(const RowNode& element);
  static Currency PercentRateIn(const RowNode& element);
  // The readers are declared ahead of the two rate fields because the fields' initializers take
  // their addresses. Their bodies follow the struct and in turn use those fields.
  static void ReadFixedRate(R& item, const RowNode& element);
  static void ReadPercentRate(R& item, const RowNode& element);
  // Converts exactly as the reader does and drops the result, so a rate can be tested without an
  // item to change.
  static void CheckFixedRate(const RowNode& element) { FixedRateIn(element); }
  static void CheckPercentRate(const RowNode& element) { PercentRateIn(element); }
  // Both rate fields share amount_, and fixedRate_ tells which element it belongs to. This one
  // also carries the Amount property, so a client sets a percentage through it too, with
  // AmountIsPercent choosing the mark.
  static constexpr Field FixedRate = Field::Property(Keys::Amount, &R::amount_, SetterRule::Plain())
                                         .Element("DiscountRate")
                                         .WrittenAs(Form::Quantity)
                                         .ReadBy(&ReadFixedRate)
                                         .CheckedBy(&CheckFixedRate);
  // Has no property key, as clients reach the number through Amount. An amount of 10 with
  // fixedRate_ false travels as DiscountRatePercent.
  static constexpr Field PercentRate =
      Field::Value("DiscountRatePercent", &R::amount_).ReadBy(&ReadPercentRate).CheckedBy(&CheckPercentRate);
  // IsFixed and IsPercent are exact opposites, so a body that guards its two rate steps with them
  // can never write both.
  static bool IsFixed(const R& item) { return item.fixedRate_; }
  static bool IsPercent(const R& item) { return !item.fixedRate_; }

  // Fills the taxCode_ object made in the constructor. Neither body has a step for TaxCodeRef, so
  // what is read here is not written back by one.
  static void ReadTaxCode(R& item, const RowNode& element) { R::ReadEditionTaxCode(item.taxCode_, element); }

  // A new item sends no rate while its amount is 0; both rates go as prices.
  // clang-format off
  static constexpr Step AddBody[] = {
      Always(Name),
      Always(IsActive),
      ByName(Parent),
      Always(Description),
      ByName(SalesTaxCode),
      UnlessEmpty(FixedRate).When(&IsFixed),
      UnlessEmpty(PercentRate).When(&IsPercent).As(Form::Quantity),
      ByName(Account),
  };
  // clang-format on
  static constexpr auto& ModBody = ModifyRefused<&errors::ModifyNotAllowed>;
  // The saved form always holds a rate, a percentage as an amount.
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(SavedStamps),
      Always(IsActive).As(Form::FlagWord),
      ByName(Parent),
      Always(Sublevel),
      Always(Description),
      ByName(SalesTaxCode),
      Always(FixedRate).When(&IsFixed),
      Always(PercentRate).When(&IsPercent).As(Form::Amount),
      ByName(Account),
      UserDataSaved,
  };
  // clang-format on
  static constexpr Reader AlsoReads[] = {Reads(FullNameAsRead),
                                         Reads("TaxCodeRef", &ReadTaxCode).CheckedBy(&CannotFail), DataExtRet};

  // The names are handed to CheckReference by address as template arguments, which takes objects
  // with static storage; a literal in their place would not compile.
  static constexpr std::string_view kSalesTaxCode = "ItemDiscount.SalesTaxCode";
  static constexpr std::string_view kAccount = "Account";
  // clang-format off
  static constexpr Check Checks[] = {
      NameCheck,
      Check::Rule(&CheckParent),
      Check::Rule(&CheckReference<&SalesTaxCode, &kSalesTaxCode, true, &errors::BadSalesTaxCode>),
      Check::Rule(&CheckReference<&Account, &kAccount, false, &errors::BadAccount>),
  };
  // clang-format on
};

// Passes the FixedRate field along, so the text is converted by that field's own reading rule.
Currency ItemDiscountTable::FixedRateIn(const RowNode& element) {
  Currency rate;
  record::detail::ReadInto(rate, element.Text(), FixedRate);
  return rate;
}

Currency ItemDiscountTable::PercentRateIn(const RowNode& element) {
  std::string text = element.Text();
  // A response may give "10%" or "10"; both come out as 10. Only one sign, and only as the very
  // last character, is removed; anything else is left to the conversion.
  if (text.ends_with('%')) text.pop_back();
  Currency rate;
  // The text is a local copy because it may be shortened, and it can be moved since nothing reads
  // it afterwards.
  record::detail::ReadInto(rate, std::move(text), PercentRate);
  return rate;
}

void ItemDiscountTable::ReadFixedRate(R& item, const RowNode& element) {
  // The conversion comes first: if it throws, neither the amount nor the mark has changed, and the
  // two still agree.
  item.amount_ = FixedRateIn(element);
  item.fixedRate_ = true;
}

// Sets amount and mark together, like ReadFixedRate. Were both elements read for one item, the
// later one would decide both values.
void ItemDiscountTable::ReadPercentRate(R& item, const RowNode& element) {
  item.amount_ = PercentRateIn(element);
  item.fixedRate_ = false;
}

// A discount saves the application's custom fields and the public ones, where a payment saves the
// application's alone. The tax code object is created here so that ReadTaxCode has something to
// fill.
ItemDiscount::ItemDiscount()
    : ItemRecord(fwItemDiscount, kType, record::TablesOf<ItemDiscount, ItemDiscountTable>(),
                 ItemFieldsSaved::ApplicationAndPublic),
      taxCode_(NewEditionTaxCode()) {}

ItemDiscount::~ItemDiscount() = default;

// Answers from the resolved reference instead of the raw member, using the table's field to know
// which list it belongs to.
std::string ItemDiscount::Account() const { return record::RefOf(*this, ItemDiscountTable::Account).FullName(); }

std::string ItemDiscount::SalesTaxCode() const {
  return record::RefOf(*this, ItemDiscountTable::SalesTaxCode).FullName();
}

// ---- The payment ----

struct ItemPaymentTable : ItemFrameTable<ItemPayment> {
  using R = ItemPayment;

  static constexpr Field IsActive = Field::Property(Keys::IsActive, &R::isActive_);
  static constexpr Field Description =
      Field::Property(Keys::Description, &R::description_, SetterRule::Plain()).Element("ItemDesc");
  // The add body writes this reference with Own but the saved form with ByName, so the two can
  // identify the same account differently.
  static constexpr Field DepositToAccount = Field::Reference(Keys::DepositToAccount, "DepositToAccountRef",
                                                             &R::depositToAccount_, foListAccounts, Setter::WhileNew);
  static constexpr Field PaymentMethod = Field::Reference(Keys::PaymentMethod, "PaymentMethodRef", &R::paymentMethod_,
                                                          foListPaymentMethods, Setter::WhileNew);

  // Kept as one step so that the add and the saved form write the flag in the same form. The
  // discount uses FlagWord only in its saved form.
  static constexpr Step ActiveWord = Always(IsActive).As(Form::FlagWord);
  // The deposit account goes by ListID once it has one.
  // clang-format off
  static constexpr Step AddBody[] = {
      Always(Name), ActiveWord, Always(Description), Own(DepositToAccount), ByName(PaymentMethod),
  };
  // clang-format on
  static constexpr auto& ModBody = ModifyRefused<&errors::XMLModifyNotSupported>;
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(SavedStamps),     ActiveWord, Always(Description), ByName(DepositToAccount),
      ByName(PaymentMethod), UserDataSaved,
  };
  // clang-format on
  static constexpr Reader AlsoReads[] = {DataExtRet};

  // A payment item names neither a parent nor a tax code; what it does name must be found.
  static constexpr std::string_view kDepositToAccount = "DepositToAccount";
  static constexpr std::string_view kPaymentMethod = "PaymentMethod";
  // clang-format off
  static constexpr Check Checks[] = {
      NameCheck,
      Check::Rule(&CheckReference<&DepositToAccount, &kDepositToAccount, false, &errors::BadAccount>),
      Check::Rule(&CheckReference<&PaymentMethod, &kPaymentMethod, true, &errors::InvalidPaymentMethod>),
  };
  // clang-format on
};

// The kind, the record type and the tables all have to name the payment, as the shared ItemRecord
// code works from what is passed here.
ItemPayment::ItemPayment()
    : ItemRecord(fwItemPayment, kType, record::TablesOf<ItemPayment, ItemPaymentTable>(),
                 ItemFieldsSaved::ApplicationOnly) {}

ItemPayment::~ItemPayment() = default;

// Resolves the reference through the table's field, as the discount's getters do, and gives the
// full name even where the add body would send a ListID.
std::string ItemPayment::DepositToAccount() const {
  return record::RefOf(*this, ItemPaymentTable::DepositToAccount).FullName();
}

std::string ItemPayment::PaymentMethod() const {
  return record::RefOf(*this, ItemPaymentTable::PaymentMethod).FullName();
}

// ---- Late-bound members, in slot order ----

const MemberTable* ItemDiscount::Members() const noexcept {
  namespace members = record::members;
  using T = ItemDiscountTable;
  using automation::Get;
  using automation::Let;
  // clang-format off
  static const MemberTable table(
      "ItemDiscount",
      {Get<&ItemDiscount::TaxCodeRef>("TaxCodeRef"), item_members::Opening, members::Identity, members::UserData,
       item_members::IsActive, members::Times, record::PropertyGetFirst<&T::Account>(),
       record::PropertyGetFirst<&T::SalesTaxCode>(), item_members::Hierarchy, record::Property<&T::Description>(),
       record::Property<&T::FixedRate>(),
       {Let<&ItemDiscount::SetAmountIsPercent>("AmountIsPercent"),
        Get<&ItemDiscount::AmountIsPercent>("AmountIsPercent")},
       members::Validate});
  // clang-format on
  return &table;
}

// One table serves all payment items and is built on first use. It lists FullName but not the
// Hierarchy group, in keeping with an item that names no parent. Description puts its getter first
// here, unlike the discount's, so the two entries are not interchangeable.
const MemberTable* ItemPayment::Members() const noexcept {
  namespace members = record::members;
  using T = ItemPaymentTable;
  // clang-format off
  static const MemberTable table(
      "ItemPayment",
      {item_members::Opening, members::Identity, members::UserData, members::FullName, item_members::IsActive,
       members::Times, record::PropertyGetFirst<&T::DepositToAccount>(), record::PropertyGetFirst<&T::PaymentMethod>(),
       record::PropertyGetFirst<&T::Description>(), members::Validate});
  // clang-format on
  return &table;
}

}  // namespace pellamor
