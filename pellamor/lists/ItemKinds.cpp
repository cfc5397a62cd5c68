// The tables of the priced items and of the inventory item, and what the
// priced items do with their blocks.
#include "pellamor/lists/ItemKinds.h"

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Account.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ItemTables.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::MemberTable;
using automation::Ref;

// What one class of priced item says beyond the shared tables.
struct PricedItemShape {
  // A public IsActive and SalesTaxCode setter's rule on a loaded item.
  SetterRule activeRule;
  // Kept apart from activeRule because the service item needs two different rules; the other two
  // shapes give the same rule twice.
  SetterRule taxCodeRule;
  // The modify needs this fwXML version (its major number).
  int modifyFrom;
  // How the modify and the saved form write the sales tax code: by its own
  // writer (ListID first) or by name.
  record::Form modifiedTaxCode;
  // Kept apart from modifiedTaxCode because the other charge uses one form in its modify and
  // another in its file.
  record::Form savedTaxCode;
};

namespace {

// Entered into the item's errors as the block entered them.
void CopyBlockErrors(const ItemPriceBlock& block, pmErrors& into) {
  // Number, field and description are entered again as new entries, and the block keeps its own. A
  // field name is passed on as the block gave it, without a prefix for the block.
  const Ref<pmErrors> errors = block.Errors();
  for (const Ref<pmError>& error : *errors) {
    into.Add(error->Number(), error->Field(), error->Description());
  }
}

}  // namespace

// One table for the three priced items; what differs between them comes from S. S is a template
// argument so that the steps can be compile-time constants, which is why the shapes below are
// constexpr objects. The using lines are needed because the base depends on R, and its names would
// not be found otherwise.
template <class R, const PricedItemShape& S> struct PricedItemTable : ItemFrameTable<R> {
  using F = ItemFrameTable<R>;
  using typename F::Check;
  using typename F::Field;
  using typename F::Keys;
  using typename F::Reader;
  using typename F::Step;
  using F::Always;
  using F::ByName;
  using F::Reads;
  using F::Write;

  // With the service shape this rule is ReadOnly, while the field is still read from and written
  // to XML like any other.
  static constexpr Field IsActive = Field::Property(Keys::IsActive, &R::isActive_, S.activeRule);
  static constexpr Field SalesTaxCode =
      Field::Reference(Keys::SalesTaxCode, "SalesTaxCodeRef", &R::salesTaxCode_, foListSalesTaxCodes, S.taxCodeRule)
          .RenameSendsName();

  // The add and the saved form share this writer, and the modify has its own below. Block() picks
  // the kind, so the steps need no case for it.
  static void WriteBlock(const R& item, xmlBldr& builder) { item.Block().ToXML(builder); }
  static void WriteModifiedBlock(const R& item, xmlBldr& builder) { item.Block().ToModXML(builder); }
  // A block element brings a new block of its kind; the item's state is
  // left alone, so that a read that fails leaves a loaded item loaded.
  template <bool salesAndPurchase> static void ReadBlock(R& item, const RowNode& element) {
    // The switch must come first, because Block() returns the kind held at that moment. It makes a
    // new block even when the kind stays the same, so no value of the old block remains where the
    // element is silent.
    item.SwitchBlock(salesAndPurchase);
    item.Block().ParseRet(element);
  }

  // Shared by the three forms below, so that the flag is written the same way in each.
  static constexpr Step ActiveWord = Always(IsActive).As(record::Form::FlagWord);
  // clang-format off
  static constexpr Step AddBody[] = {
      Always(F::Name), ActiveWord, ByName(F::Parent), ByName(SalesTaxCode), Write(&WriteBlock),
  };
  // ModifyFrom stands first so that the version is settled before any element is written. It is 3
  // for the other charge and 2 for the service and non-inventory items.
  static constexpr Step ModBody[] = {
      F::template ModifyFrom<S.modifyFrom>, F::Steps(F::ModIdentity),
      Always(F::Name),              ActiveWord,
      ByName(F::Parent),            Always(SalesTaxCode).As(S.modifiedTaxCode),
      Write(&WriteModifiedBlock),
  };
  // The full name and the sublevel are kept in the file, though neither the add nor the modify
  // lists them. The block is written as in the add.
  static constexpr Step RetForm[] = {
      F::Steps(F::SavedStamps), Always(F::FullNameAsRead), ActiveWord,
      ByName(F::Parent),        Always(F::Sublevel),       Always(SalesTaxCode).As(S.savedTaxCode),
      Write(&WriteBlock),       F::UserDataSaved,
  };
  // The block is written by a function and not by a Field, so its elements have to be named here.
  // The element's name decides the kind of block: SalesAndPurchase brings the two-sided one.
  // CheckRow stands apart from ReadBlock, so an element can be tested without giving up the block
  // the item holds.
  static constexpr Reader AlsoReads[] = {
      Reads("SalesOrPurchase", &ReadBlock<false>).CheckedBy(&itemSalesOrPurchase::CheckRow),
      Reads("SalesAndPurchase", &ReadBlock<true>).CheckedBy(&itemSalesAndPurchase::CheckRow),
      Reads("TaxCodeForSaleRef", &R::template ReadTaxCodeForSale<R>).CheckedBy(&CannotFail),
      Reads("TaxCodeForPurchaseRef", &R::template ReadTaxCodeForPurchase<R>).CheckedBy(&CannotFail),
      F::DataExtRet,
  };
  // clang-format on

  static void CheckSalesTaxCode(R& item) {
    // An item without a tax code passes; an entry is made for a reference that is neither empty
    // nor valid.
    if (!IsRefEmptyOrValid(record::RefOf(item, SalesTaxCode))) item.Errors()->Add(errors::BadSalesTaxCode, "SalesTaxCode");
  }
  // The block validates itself into its own errors. They are copied when it answers False, because
  // a client that validates the item looks at the item's errors.
  static void CheckBlock(R& item) {
    ItemPriceBlock& block = item.Block();
    if (!block.Validate()) CopyBlockErrors(block, *item.Errors());
  }
  // clang-format off
  static constexpr Check Checks[] = {
      F::NameCheck, Check::Rule(&F::CheckParent), Check::Rule(&CheckSalesTaxCode), Check::Rule(&CheckBlock),
  };
  // clang-format on
};

namespace {

using Form = record::Form;

// The service item's flag is set by the library alone, and its tax code
// changes nothing of its state.
constexpr PricedItemShape kServiceShape{SetterRule::ReadOnly(), SetterRule::Plain(), 2, Form::RefOwn, Form::RefOwn};
// The setters turn a loaded item Dirty from version 2.0 on, and the modify is accepted from the
// same version; keep the three values in step.
constexpr PricedItemShape kNonInventoryShape{SetterRule::MarkDirtyForVersion(FwXML(2)),
                                             SetterRule::MarkDirtyForVersion(FwXML(2)), 2, Form::RefByName,
                                             Form::RefByName};
// The flag and the tax code can be set only on a new item, yet there is a modify from version 3
// on: a loaded other charge can still become Dirty through its price block, as ObjectState tells.
constexpr PricedItemShape kOtherChargeShape{SetterRule::WhileNew(), SetterRule::WhileNew(), 3, Form::RefOwn,
                                            Form::RefByName};

using ServiceTable = PricedItemTable<ItemService, kServiceShape>;
using NonInventoryTable = PricedItemTable<ItemNonInventory, kNonInventoryShape>;
using OtherChargeTable = PricedItemTable<ItemOtherCharge, kOtherChargeShape>;

}  // namespace

// ---- Tax codes ----

TaxedItem::TaxedItem(fwEnumItemType itemType, const RecordType& type, const RecordTables& tables)
    : ItemRecord(itemType, type, tables, ItemFieldsSaved::ApplicationAndPublic),
      salesTaxCode_(NewListObjectRef(foListSalesTaxCodes)),
      taxCodeForSale_(NewEditionTaxCode()),
      taxCodeForPurchase_(NewEditionTaxCode()) {}

TaxedItem::~TaxedItem() = default;

// Reads the reference directly, since the constructor makes it for every taxed item.
std::string TaxedItem::SalesTaxCode() const { return salesTaxCode_->FullName(); }

// This reference comes from NewEditionTaxCode, so the name is read through FullNameOf instead of
// by a direct call.
std::string TaxedItem::TaxCodeForSaleRef() const { return FullNameOf(taxCodeForSale_); }

std::string TaxedItem::TaxCodeForPurchaseRef() const { return FullNameOf(taxCodeForPurchase_); }

// ---- Priced items ----

PricedItem::PricedItem(fwEnumItemType itemType, const RecordType& type, const RecordTables& tables)
    : TaxedItem(itemType, type, tables) {
  // Gives a new item the single-sided block, so that Block() has something to return from the
  // start.
  SwitchBlock(false);
}

PricedItem::~PricedItem() = default;

// The item's own state wins unless it is Clean; only then is the block asked. A loaded item whose
// price was changed in its block thus answers the block's Dirty, although its own state is still
// Clean.
foEnumObjectState PricedItem::ObjectState() const {
  const foEnumObjectState own = StoredState();
  return own == foObjectStateClean ? Block().ObjectState() : own;
}

// A read brings in a newly made block. Without this line ObjectState, which asks the block once
// the item is Clean, would answer that block's state for an item just loaded.
void PricedItem::AfterRead() { Block().SetObjectState(foObjectStateClean); }

// Keeps the rule the other methods rest on: exactly one of the two references is set, and the flag
// tells which. The block is always a new, empty one, even when the value does not change; a client
// still holding the old block holds one the item no longer uses.
void PricedItem::SwitchBlock(bool hasSalesAndPurchase) {
  if (hasSalesAndPurchase) {
    salesOrPurchase_ = nullptr;
    salesAndPurchase_ = automation::New<itemSalesAndPurchase>();
  } else {
    salesOrPurchase_ = automation::New<itemSalesOrPurchase>();
    salesAndPurchase_ = nullptr;
  }
  hasSalesAndPurchase_ = hasSalesAndPurchase;
}

// Picks by the flag and not by testing the references, so the flag and the references must change
// together, as they do in SwitchBlock.
ItemPriceBlock& PricedItem::Block() const {
  if (hasSalesAndPurchase_) return *salesAndPurchase_;
  return *salesOrPurchase_;
}

// The single-sided block has one description, which serves as both the sales and the purchase
// description.
std::string PricedItem::pmItem_SalesDescription() const {
  return hasSalesAndPurchase_ ? salesAndPurchase_->SalesDescription() : salesOrPurchase_->Description();
}

std::string PricedItem::pmItem_PurchaseDescription() const {
  return hasSalesAndPurchase_ ? salesAndPurchase_->PurchaseDescription() : salesOrPurchase_->Description();
}

// Only the single-sided block can hold a percentage; an item with both sides answers False
// whatever its prices.
bool PricedItem::pmItem_SalesCostIsPercent() const {
  return !hasSalesAndPurchase_ && salesOrPurchase_->AmountIsPercent();
}

// A single-sided block with an amount of 25 answers 25 here and 25 again as the purchase cost.
// When the amount is a percentage this is the bare number, so a caller should ask
// pmItem_SalesCostIsPercent as well.
Currency PricedItem::pmItem_SalesCost() const {
  return hasSalesAndPurchase_ ? salesAndPurchase_->SalesPrice() : salesOrPurchase_->Amount();
}

Currency PricedItem::pmItem_PurchaseCost() const {
  return hasSalesAndPurchase_ ? salesAndPurchase_->PurchaseCost() : salesOrPurchase_->Amount();
}

// An item with both sides answers False without a lookup. Otherwise a temporary reference finds
// the account by its name in the account list, and an account that is not found counts as no
// expense account. The lookup is made anew on each call.
bool PricedItem::pmItem_ContainsExpenseAccount() const {
  if (hasSalesAndPurchase_) return false;
  const Ref<pmListObjectRef> account = NewListObjectRef(foListAccounts);
  account->SetFullName(salesOrPurchase_->Account());
  const Ref<Account> found = account->Object().As<Account>();
  return found && (found->AccountType() == fwExpense || found->AccountType() == fwOtherExpense);
}

ItemService::ItemService()
    : PricedItem(fwItemService, kType, record::TablesOf<ItemService, ServiceTable>()) {}
ItemService::~ItemService() = default;

ItemNonInventory::ItemNonInventory()
    : PricedItem(fwItemNonInventory, kType, record::TablesOf<ItemNonInventory, NonInventoryTable>()) {}
ItemNonInventory::~ItemNonInventory() = default;

ItemOtherCharge::ItemOtherCharge()
    : PricedItem(fwItemOtherCharge, kType, record::TablesOf<ItemOtherCharge, OtherChargeTable>()) {}
ItemOtherCharge::~ItemOtherCharge() = default;

// The rule is tested before the switch, so a refused call leaves the block and its prices alone.
// An accepted call drops the prices entered so far, even when the value is the one already held;
// set this flag before the prices.
void ItemOtherCharge::SetHasSalesAndPurchase(bool value) {
  Admit(SetterRule::WhileNew());
  SwitchBlock(value);
}

// ---- The stocked items ----

// What one class of stocked item says beyond the shared tables: the rule of
// its flag and of most of its fields on a loaded item.
struct StockShape {
  // Two fields do not follow it: the income account can be set only while the item is new, and the
  // assembly's build point has a plain rule.
  SetterRule marks;
};

// Holds the fields, checks and runs of steps that the inventory item and the assembly share. The
// complete add, modify and saved forms are put together from these runs in the two derived tables,
// so a change to a run here alters both classes.
template <class R, const StockShape& S> struct StockedItemTable : ItemFrameTable<R> {
  using F = ItemFrameTable<R>;
  using typename F::Check;
  using typename F::Field;
  using typename F::Keys;
  using typename F::Step;
  using F::Always;
  using F::ByName;

  static constexpr Field IsActive = Field::Property(Keys::IsActive, &R::isActive_, S.marks);
  static constexpr Field SalesTaxCode =
      Field::Reference(Keys::SalesTaxCode, "SalesTaxCodeRef", &R::salesTaxCode_, foListSalesTaxCodes, S.marks)
          .RenameSendsName();
  // Settable only while the item is new, in step with ModifiedPrices: a later change would have no
  // way to be sent.
  static constexpr Field IncomeAccount =
      Field::Reference(Keys::IncomeAccount, "IncomeAccountRef", &R::incomeAccount_, foListAccounts, F::Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field COGSAccount =
      Field::Reference(Keys::COGSAccount, "COGSAccountRef", &R::cogsAccount_, foListAccounts, S.marks)
          .RenameSendsName();
  static constexpr Field AssetAccount =
      Field::Reference(Keys::AssetAccount, "AssetAccountRef", &R::assetAccount_, foListAccounts, S.marks)
          .RenameSendsName();
  static constexpr Field Vendor =
      Field::Reference(Keys::Vendor, "PrefVendorRef", &R::vendor_, foListVendors, S.marks).RenameSendsName();
  static constexpr Field SalesDescription =
      Field::Property(Keys::SalesDescription, &R::salesDescription_, S.marks).Element("SalesDesc");
  static constexpr Field SalesPrice =
      Field::Property(Keys::SalesPrice, &R::salesPrice_, S.marks).WrittenAs(Form::Quantity);
  static constexpr Field PurchaseDescription =
      Field::Property(Keys::PurchaseDescription, &R::purchaseDescription_, S.marks).Element("PurchaseDesc");
  static constexpr Field PurchaseCost =
      Field::Property(Keys::PurchaseCost, &R::purchaseCost_, S.marks).WrittenAs(Form::Quantity);
  // The element is spelled ReorderPoint and the property ReOrderPoint. XML names are
  // case-sensitive, so the element name has to be given explicitly.
  static constexpr Field ReOrderPoint =
      Field::Property(Keys::ReOrderPoint, &R::reOrderPoint_, S.marks).Element("ReorderPoint").WrittenAs(Form::Quantity);
  // The stock figures are given no setter rule, and the member list offers them through getters
  // alone.
  static constexpr Field QuantityOnHand =
      Field::Property(Keys::QuantityOnHand, &R::quantityOnHand_).WrittenAs(Form::Quantity);
  static constexpr Field QuantityOnSalesOrder = Field::Property(Keys::QuantityOnSalesOrder, &R::quantityOnSalesOrder_);
  static constexpr Field AverageCost =
      Field::Property(Keys::AverageCost, &R::averageCost_).Read(record::Reading::Strictly);
  static constexpr Field QuantityOnOrder =
      Field::Property(Keys::QuantityOnOrder, &R::quantityOnOrder_).WrittenAs(Form::Quantity);
  // The value the product answers for the stock on hand, marked as answered.
  static void ReadTotalValue(R& item, const RowNode& element) {
    // The conversion comes before the mark, so a text that cannot be converted leaves
    // valueAnswered_ as it was. The mark is needed because an answered value of 0 must differ from
    // no answer.
    std::string text(element.Text());
    item.totalValue_ = ModConvertDtypes::StrToCurrency(text);
    item.valueAnswered_ = true;
  }
  // Makes the same conversion as ReadTotalValue and drops the result, so a bad text is found
  // without touching the item.
  static void CheckTotalValue(const RowNode& element) {
    std::string text(element.Text());
    ModConvertDtypes::StrToCurrency(text);
  }
  // Has an element name but no property key, as has the inventory date below.
  static constexpr Field TotalValue =
      Field::Value("TotalValue", &R::totalValue_).ReadBy(&ReadTotalValue).CheckedBy(&CheckTotalValue);
  static constexpr Field InventoryDate = Field::Value("InventoryDate", &R::inventoryDate_);

  // The modify and the saved form write the flag as a word; the add uses the field's default form,
  // so the two steps are not interchangeable.
  static constexpr Step ActiveWord = Always(IsActive).As(Form::FlagWord);
  // clang-format off
  static constexpr Step Prices[] = {
      Always(SalesDescription), Always(SalesPrice), ByName(IncomeAccount), Always(PurchaseDescription),
      Always(PurchaseCost),     ByName(COGSAccount), ByName(Vendor),      ByName(AssetAccount),
  };
  // clang-format on
  // The modify leaves out the income account, which only a new item takes.
  // clang-format off
  static constexpr Step ModifiedPrices[] = {
      Always(SalesDescription), Always(SalesPrice), Always(PurchaseDescription), Always(PurchaseCost),
      ByName(COGSAccount),      ByName(Vendor),     ByName(AssetAccount),
  };
  // clang-format on
  static constexpr Step AddOpening[] = {Always(F::Name), Always(IsActive), ByName(F::Parent), ByName(SalesTaxCode),
                                        F::Steps(Prices)};
  // The version is tested first, before the identity and the values. The 2 holds for both stocked
  // items and does not depend on their shapes.
  static constexpr Step ModOpening[] = {F::template ModifyFrom<2>, F::Steps(F::ModIdentity), Always(F::Name),
                                        ActiveWord,                 ByName(F::Parent),         ByName(SalesTaxCode),
                                        F::Steps(ModifiedPrices)};
  // The reorder point is part of the shared saved form, without a condition, while the requests of
  // each class decide for themselves whether to send it.
  static constexpr Step SavedOpening[] = {F::Steps(F::SavedStamps), Always(F::FullNameAsRead), ActiveWord,
                                          ByName(F::Parent),        Always(F::Sublevel),       ByName(SalesTaxCode),
                                          F::Steps(Prices),         Always(ReOrderPoint)};
  // The file keeps the average cost and not the total value. An item loaded from it has no
  // answered value, so ValueOnHand works it out from the quantity and this cost.
  static constexpr Step StockSaved[] = {Always(QuantityOnHand), Always(AverageCost), Always(QuantityOnOrder)};
  // A new item gives its opening stock as a quantity and a total value; the average cost and the
  // quantity on order are not sent. The date goes only when it is set.
  static constexpr Step StockAdded[] = {Always(QuantityOnHand), Always(TotalValue), F::UnlessEmpty(InventoryDate)};

  // Turns one reference test into a Check. The field, label and error are passed by address as
  // template arguments, which is why the labels below are named constants. The bool tells whether
  // an empty reference passes: True for the tax code and the vendor, False for the three accounts.
  template <const Field* Reference, const std::string_view* Label, bool mayBeEmpty, const LibraryError* Refusal>
  static constexpr Check Refers = Check::Rule(&F::template CheckReference<Reference, Label, mayBeEmpty, Refusal>);
  static constexpr std::string_view kSalesTaxCode = "SalesTaxCode";
  static constexpr std::string_view kCOGSAccount = "COGSAccount";
  // The product's form names the income account so.
  static constexpr std::string_view kIncome = "Income";
  static constexpr std::string_view kAssetAccount = "AssetAccount";
  static constexpr std::string_view kVendor = "Vendor";
  // clang-format off
  static constexpr Check Checks[] = {
      F::NameCheck,
      Refers<&SalesTaxCode, &kSalesTaxCode, true, &errors::BadSalesTaxCode>,
      Refers<&COGSAccount, &kCOGSAccount, false, &errors::BadAccount>,
      Refers<&IncomeAccount, &kIncome, false, &errors::BadAccount>,
      Refers<&AssetAccount, &kAssetAccount, false, &errors::BadAccount>,
      Check::Rule(&F::CheckParent),
      Refers<&Vendor, &kVendor, true, &errors::BadVendor>,
  };
  // clang-format on
};

namespace {

// A loaded inventory item turns Dirty at any version; an assembly needs fwXML 2.0.
constexpr StockShape kInventoryShape{SetterRule::Gated(FwXML(0))};
constexpr StockShape kAssemblyShape{SetterRule::MarkDirtyForVersion(FwXML(2))};

}  // namespace

// Adds to the shared parts a reorder point that is sent on condition and the elements that are
// read but not saved.
struct ItemInventoryTable : StockedItemTable<ItemInventory, kInventoryShape> {
  using R = ItemInventory;

  // Tells a point the client set to 0 from one never set. The first is sent as 0; the second is
  // left out of the add and of the modify.
  static bool ReOrderPointSet(const R& item) { return item.reOrderPointSet_; }

  // clang-format off
  static constexpr Step AddBody[] = {
      Steps(AddOpening), Always(ReOrderPoint).When(&ReOrderPointSet), Steps(StockAdded),
  };
  // clang-format on
  static constexpr Step ModBody[] = {Steps(ModOpening), Always(ReOrderPoint).When(&ReOrderPointSet)};
  static constexpr Step RetForm[] = {Steps(SavedOpening), Steps(StockSaved), UserDataSaved};
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads(QuantityOnSalesOrder),
      Reads(TotalValue),
      Reads(InventoryDate),
      Reads("TaxCodeForSaleRef", &R::ReadTaxCodeForSale<R>).CheckedBy(&CannotFail),
      Reads("TaxCodeForPurchaseRef", &R::ReadTaxCodeForPurchase<R>).CheckedBy(&CannotFail),
      DataExtRet,
  };
  // clang-format on
};

// Adds component lines and a build point to the shared parts. Unlike the inventory item, it leaves
// the reorder point out of the add and has no condition on it in the modify.
struct ItemInventoryAssemblyTable : StockedItemTable<ItemInventoryAssembly, kAssemblyShape> {
  using R = ItemInventoryAssembly;

  // The plain rule leaves the state of a loaded assembly as it is, which suits a value that the
  // modify does not send.
  static constexpr Field BuildPoint =
      Field::Property(Keys::BuildPoint, &R::buildPoint_, SetterRule::Plain()).WrittenAs(Form::Quantity);

  // The owner type passed to WriteLine selects the component form, whose tag is the one AlsoReads
  // below looks for; another type would write lines that the table does not read back.
  static void WriteComponents(const R& assembly, xmlBldr& builder) {
    for (const Ref<itemGroupLine>& line : assembly.components_->Lines())
      itemGroupLines::WriteLine(*line, builder, fwItemAssembly);
  }
  // Runs once for each component element, so the lines keep the order of the document.
  static void ReadComponent(R& assembly, const RowNode& element) {
    assembly.components_->AppendLine(itemGroupLines::LineFromRow(element));
  }

  // The components and the build point go with the add alone; the modify
  // always sends the reorder point.
  static constexpr Step AddBody[] = {Steps(AddOpening), Always(BuildPoint), Steps(StockAdded), Write(&WriteComponents)};
  static constexpr Step ModBody[] = {Steps(ModOpening), Always(ReOrderPoint)};
  // The saved form keeps the components and the build point, so that an
  // assembly loaded from a file is the one saved.
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(SavedOpening), Steps(StockSaved), Always(BuildPoint), Write(&WriteComponents), UserDataSaved,
  };
  // The first three fields have no step in the saved form, and the component lines are written by
  // a function, so each needs its own entry to be read.
  static constexpr Reader AlsoReads[] = {
      Reads(QuantityOnSalesOrder),
      Reads(TotalValue),
      Reads(InventoryDate),
      Reads("ItemInventoryAssemblyLine", &ReadComponent).CheckedBy(&itemGroupLines::CheckLineRow),
      Reads("TaxCodeForSaleRef", &R::ReadTaxCodeForSale<R>).CheckedBy(&CannotFail),
      Reads("TaxCodeForPurchaseRef", &R::ReadTaxCodeForPurchase<R>).CheckedBy(&CannotFail),
      DataExtRet,
  };
  // clang-format on
};

StockedItem::StockedItem(fwEnumItemType itemType, const RecordType& type, const RecordTables& tables)
    : TaxedItem(itemType, type, tables) {}

StockedItem::~StockedItem() = default;

// An answered value wins, even when it is 0. Otherwise 12 on hand at an average cost of 2.50 gives
// 30.
Currency StockedItem::ValueOnHand() const { return valueAnswered_ ? totalValue_ : quantityOnHand_ * averageCost_; }

// The version is required before the figure is returned. The member list names this method rather
// than the Field, so late-bound clients meet the same test.
Currency StockedItem::QuantityOnSalesOrder() const {
  RequireVersion(FwXML(2));
  return quantityOnSalesOrder_;
}

ItemInventory::ItemInventory()
    : StockedItem(fwItemInventory, kType, record::TablesOf<ItemInventory, ItemInventoryTable>()) {}

ItemInventory::~ItemInventory() = default;

// Assign applies the setter rule first, so a call it refuses by raising does not mark the point as
// set. Setting 0 does mark it, and the 0 is then sent.
void ItemInventory::SetReOrderPoint(Currency value) {
  record::Assign(*this, ItemInventoryTable::ReOrderPoint, value);
  reOrderPointSet_ = true;
}

ItemInventoryAssembly::ItemInventoryAssembly()
    : StockedItem(fwItemAssembly, kType, record::TablesOf<ItemInventoryAssembly, ItemInventoryAssemblyTable>()),
      components_(automation::New<itemGroupLines>()) {}

ItemInventoryAssembly::~ItemInventoryAssembly() = default;

// ---- Late-bound members, in slot order ----

namespace {

namespace members = record::members;
using automation::Get;
using automation::Member;

// These two are the first slots of both the priced and the stocked items, and are shared so that
// the two lists begin alike.
constexpr Member kTaxCodeForSaleRef = Get<&TaxedItem::TaxCodeForSaleRef>("TaxCodeForSaleRef");
constexpr Member kTaxCodeForPurchaseRef = Get<&TaxedItem::TaxCodeForPurchaseRef>("TaxCodeForPurchaseRef");
constexpr Member kHasSalesAndPurchase = Get<&PricedItem::HasSalesAndPurchase>("HasSalesAndPurchase");
// Both getters are listed for every priced item, whichever block it holds, because one table
// serves the whole class.
constexpr Member kBlocks[] = {Get<&PricedItem::SalesOrPurchase>("SalesOrPurchase"),
                              Get<&PricedItem::SalesAndPurchase>("SalesAndPurchase")};

// The interface of a priced item, from its first slot to UserData, then
// the flag's lines, the rest up to the sales tax code, and the tail.
template <class T>
const MemberTable& PricedMembers(std::string_view name, automation::MemberLine active, automation::MemberLine flag) {
  // clang-format off
  static const MemberTable table(name, {kTaxCodeForSaleRef, kTaxCodeForPurchaseRef, item_members::Opening,
                                        members::Identity, members::UserData, active, members::Times,
                                        record::PropertyGetFirst<&T::SalesTaxCode>(), item_members::Hierarchy, flag, kBlocks,
                                        members::Validate});
  // clang-format on
  return table;
}

}  // namespace

// PricedMembers keeps one static table for each table type, so its arguments count on the first
// call alone and later calls return the same address. The service item passes the shared IsActive
// entry, in keeping with its read-only flag.
const MemberTable* ItemService::Members() const noexcept {
  return &PricedMembers<ServiceTable>("ItemService", {item_members::IsActive}, {kHasSalesAndPurchase});
}

const MemberTable* ItemNonInventory::Members() const noexcept {
  return &PricedMembers<NonInventoryTable>("ItemNonInventory", record::Property<&NonInventoryTable::IsActive>(),
                                           {kHasSalesAndPurchase});
}

// Only here is a setter listed beside the HasSalesAndPurchase getter; the service and
// non-inventory items offer the getter alone.
const MemberTable* ItemOtherCharge::Members() const noexcept {
  return &PricedMembers<OtherChargeTable>(
      "ItemOtherCharge", record::Property<&OtherChargeTable::IsActive>(),
      {kHasSalesAndPurchase, automation::Let<&ItemOtherCharge::SetHasSalesAndPurchase>("HasSalesAndPurchase")});
}

namespace {

// The interface of a stocked item: each class names its reorder point's
// lines and what stands between the order figures and Validate.
template <class T>
const MemberTable& StockedMembers(std::string_view name, automation::MemberLine reOrderPoint,
                                  automation::MemberLine tail) {
  // clang-format off
  static const MemberTable table(name, {kTaxCodeForSaleRef,
                                        kTaxCodeForPurchaseRef,
                                        item_members::Opening,
                                        members::Identity,
                                        members::UserData,
                                        record::Property<&T::IsActive>(),
                                        members::Times,
                                        item_members::Hierarchy,
                                        record::PropertyGetFirst<&T::SalesTaxCode>(),
                                        record::PropertyGetFirst<&T::IncomeAccount>(),
                                        record::PropertyGetFirst<&T::COGSAccount>(),
                                        record::PropertyGetFirst<&T::AssetAccount>(),
                                        record::PropertyGetFirst<&T::Vendor>(),
                                        record::Property<&T::SalesDescription>(),
                                        record::Property<&T::SalesPrice>(),
                                        record::Property<&T::PurchaseDescription>(),
                                        record::Property<&T::PurchaseCost>(),
                                        reOrderPoint,
                                        record::Get<&T::QuantityOnHand>(),
                                        Get<&StockedItem::QuantityOnSalesOrder>("QuantityOnSalesOrder"),
                                        record::Get<&T::AverageCost>(),
                                        record::Get<&T::QuantityOnOrder>(),
                                        tail,
                                        members::Validate});
  // clang-format on
  return table;
}

// clang-format off
constexpr Member kAssemblyTail[] = {
    record::Get<&ItemInventoryAssemblyTable::BuildPoint>(), record::Let<&ItemInventoryAssemblyTable::BuildPoint>(),
    Get<&ItemInventoryAssembly::Components>("Components")};
// clang-format on

}  // namespace

// The setter listed is the class's own method and not the one made from the Field, because only
// the method also marks the point as set; with the other, a late-bound change would not be sent.
// The empty span stands for a tail with no members.
const MemberTable* ItemInventory::Members() const noexcept {
  return &StockedMembers<ItemInventoryTable>(
      "ItemInventory",
      {automation::Let<&ItemInventory::SetReOrderPoint>("ReOrderPoint"), Get<&StockedItem::ReOrderPoint>("ReOrderPoint")},
      automation::MemberLine(std::span<const Member>{}));
}

// The Field's own property is enough here, since the assembly's modify sends the reorder point
// without asking whether it was set.
const MemberTable* ItemInventoryAssembly::Members() const noexcept {
  return &StockedMembers<ItemInventoryAssemblyTable>(
      "ItemInventoryAssembly", record::Property<&ItemInventoryAssemblyTable::ReOrderPoint>(), kAssemblyTail);
}

}  // namespace pellamor
