// The fixed-asset item's table.
#include "pellamor/lists/ItemFixedAsset.h"

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ItemTables.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::MemberTable;
using Form = record::Form;

struct ItemFixedAssetTable : ItemFrameTable<ItemFixedAsset> {
  using R = ItemFixedAsset;
  static constexpr SetterRule Marks = AnyVersion;
  static constexpr SetterRule FromTwo = SetterRule::MarkDirtyForVersion(FwXML(2));
  static constexpr automation::Currency kThree = FwXML(3);

  static constexpr Field IsActive = Field::Property(Keys::IsActive, &R::isActive_, FromTwo);
  static constexpr Field AssetAccount =
      Field::Reference(Keys::AssetAccount, "AssetAccountRef", &R::assetAccount_, foListAccounts, FromTwo);
  static void ReadAcquiredAs(R& asset, const xmldom::Node& element) { asset.acquiredAsNew_ = element.Text() == "New"; }
  static constexpr Field AcquiredAsNew =
      Field::Property(Keys::AcquiredAsNew, &R::acquiredAsNew_, Marks).Element("AcquiredAs").ReadBy(&ReadAcquiredAs);
  static constexpr Field PurchaseDesc = Field::Property(Keys::PurchaseDesc, &R::purchaseDesc_, Marks);
  static constexpr Field PurchaseDate = Field::Property(Keys::PurchaseDate, &R::purchaseDate_, Marks);
  static constexpr Field PurchaseCost =
      Field::Property(Keys::PurchaseCost, &R::purchaseCost_, Marks).WrittenAs(Form::Quantity);
  static constexpr Field VendorOrPayeeName = Field::Property(Keys::VendorOrPayeeName, &R::vendorOrPayeeName_, Marks);
  static constexpr Field SalesDesc = Field::Property(Keys::SalesDesc, &R::salesDesc_, Marks);
  static constexpr Field SalesDate = Field::Property(Keys::SalesDate, &R::salesDate_, Marks);
  static constexpr Field SalesPrice =
      Field::Property(Keys::SalesPrice, &R::salesPrice_, Marks).WrittenAs(Form::Quantity);
  static constexpr Field SalesExpense =
      Field::Property(Keys::SalesExpense, &R::salesExpense_, Marks).WrittenAs(Form::Quantity);
  static constexpr Field AssetDesc = Field::Property(Keys::AssetDesc, &R::assetDesc_, Marks);
  static constexpr Field Location = Field::Property(Keys::Location, &R::location_, Marks);
  static constexpr Field PONumber = Field::Property(Keys::PONumber, &R::poNumber_, Marks);
  static constexpr Field SerialNumber = Field::Property(Keys::SerialNumber, &R::serialNumber_, Marks);
  static constexpr Field WarrantyExpDate = Field::Property(Keys::WarrantyExpDate, &R::warrantyExpDate_, Marks);
  static constexpr Field Notes = Field::Property(Keys::Notes, &R::notes_, Marks);
  static constexpr Field AssetNumber = Field::Property(Keys::AssetNumber, &R::assetNumber_, Marks);
  static constexpr Field CostBasis = Field::Property(Keys::CostBasis, &R::costBasis_, Marks);
  static constexpr Field YearEndAccumulatedDepreciation =
      Field::Property(Keys::YearEndAccumulatedDepreciation, &R::yearEndAccumulatedDepreciation_, Marks);
  static constexpr Field YearEndBookValue =
      Field::Property(Keys::YearEndBookValue, &R::yearEndBookValue_, Marks).Read(record::Reading::Strictly);

  static void WriteAcquiredAs(const R& asset, xmlBldr& builder) {
    builder.CreateElement("AcquiredAs", asset.acquiredAsNew_ ? "New" : "Old");
  }

  // The sale: one aggregate of four values.
  static constexpr Step SalesInfo[] = {
      UnlessEmpty(SalesDesc).From(kThree), UnlessEmpty(SalesDate).From(kThree), Always(SalesPrice).From(kThree),
      Always(SalesExpense).From(kThree)};
  static constexpr Step SavedSalesInfo[] = {Always(SalesDesc), Always(SalesDate), Always(SalesPrice),
                                            Always(SalesExpense)};
  static void WriteAggregate(const R& asset, xmlBldr& builder, std::span<const Step> steps) {
    builder.OpenAggregateOnly("FixedAssetSalesInfo");
    record::Write(steps, asset, builder);
    builder.EndAggregate("FixedAssetSalesInfo");
  }
  // Sent from fwXML 3.0 on, as its members are, and only for a sale with a description or a date.
  static void WriteSalesInfo(const R& asset, xmlBldr& builder) {
    const bool sold = !asset.salesDesc_.empty() || !asset.salesDate_.IsZero();
    if (sold && Session().fwXMLVersionNumber >= kThree) WriteAggregate(asset, builder, SalesInfo);
  }
  static void WriteSavedSalesInfo(const R& asset, xmlBldr& builder) { WriteAggregate(asset, builder, SavedSalesInfo); }
  static void ReadSalesInfo(R& asset, const xmldom::Node& element) {
    static const record::Parser<R> parser(SavedSalesInfo, {}, "ItemFixedAsset");
    parser.Read(asset, element);
  }

  static constexpr Step Purchase[] = {
      Always(IsActive),       Write(&WriteAcquiredAs), Always(PurchaseDesc), UnlessEmpty(PurchaseDate).From(kThree),
      Always(PurchaseCost),
  };
  static constexpr Step BookValues[] = {
      Always(CostBasis).From(kThree), Always(YearEndAccumulatedDepreciation).From(kThree),
      Always(YearEndBookValue).From(kThree)};
  static constexpr Step AddBody[] = {
      Always(Name),
      Steps(Purchase),
      UnlessEmpty(VendorOrPayeeName).From(kThree),
      ByName(AssetAccount),
      Write(&WriteSalesInfo),
      UnlessEmpty(AssetDesc).From(kThree),
      UnlessEmpty(Location).From(kThree),
      UnlessEmpty(PONumber).From(kThree),
      UnlessEmpty(SerialNumber).From(kThree),
      UnlessEmpty(WarrantyExpDate).From(kThree),
      UnlessEmpty(Notes).From(kThree),
      UnlessEmpty(AssetNumber).From(kThree),
      Steps(BookValues),
  };
  // The modify empties the texts a client emptied.
  static constexpr Step ModBody[] = {
      Steps(ModIdentity),        Always(Name),          Steps(Purchase),
      Always(VendorOrPayeeName).From(kThree), ByName(AssetAccount), Write(&WriteSalesInfo),
      Always(AssetDesc).From(kThree), Always(Location).From(kThree), Always(PONumber).From(kThree),
      Always(SerialNumber).From(kThree), UnlessEmpty(WarrantyExpDate).From(kThree), Always(Notes).From(kThree),
      Always(AssetNumber).From(kThree), Steps(BookValues),
  };
  static constexpr Step RetForm[] = {
      Steps(SavedStamps),   Always(IsActive).As(Form::FlagWord), Write(&WriteAcquiredAs),
      Always(PurchaseDesc), Always(PurchaseDate),                 Always(PurchaseCost),
      Always(VendorOrPayeeName), ByName(AssetAccount),            Write(&WriteSavedSalesInfo),
      Always(AssetDesc),    Always(Location),                     Always(PONumber),
      Always(SerialNumber), Always(WarrantyExpDate),              Always(Notes),
      Always(AssetNumber),  Always(CostBasis),                    Always(YearEndAccumulatedDepreciation),
      Always(YearEndBookValue), UserDataSaved,
  };
  static constexpr Reader AlsoReads[] = {Reads(AcquiredAsNew), Reads("FixedAssetSalesInfo", &ReadSalesInfo),
                                         DataExtRet};

  static constexpr std::string_view kAssetAccount = "AssetAccount";
  static void CheckPurchase(R& asset) {
    if (asset.purchaseDate_.IsZero()) asset.Errors()->Add(errors::FixedAssetPurchaseDate, "PurchaseDate");
    if (asset.purchaseDesc_.empty()) asset.Errors()->Add(errors::FixedAssetPurchaseDescription, "PurchaseDesc");
  }
  static constexpr Check Checks[] = {
      NameCheck,
      Check::Rule(&CheckReference<&AssetAccount, &kAssetAccount, false, &errors::BadAccount>),
      Check::Rule(&CheckPurchase),
  };
};

ItemFixedAsset::ItemFixedAsset()
    : ItemRecord(fwItemFixedAsset, foObjectTypeItemFixedAssset, record::TablesOf<ItemFixedAsset, ItemFixedAssetTable>(),
                 ItemFieldsSaved::ApplicationAndPublic) {}

ItemFixedAsset::~ItemFixedAsset() = default;

const MemberTable* ItemFixedAsset::Members() const noexcept {
  namespace members = record::members;
  using T = ItemFixedAssetTable;
  using record::PropertyGetFirst;
  static const MemberTable table(
      "ItemFixedAsset",
      {item_members::Opening, members::Identity, members::UserData, record::Property<&T::IsActive>(),
       members::Times, item_members::Hierarchy, PropertyGetFirst<&T::AssetAccount>(),
       PropertyGetFirst<&T::AcquiredAsNew>(), PropertyGetFirst<&T::PurchaseDesc>(),
       PropertyGetFirst<&T::PurchaseDate>(), PropertyGetFirst<&T::PurchaseCost>(),
       PropertyGetFirst<&T::VendorOrPayeeName>(), PropertyGetFirst<&T::SalesDesc>(),
       PropertyGetFirst<&T::SalesDate>(), PropertyGetFirst<&T::SalesPrice>(), PropertyGetFirst<&T::SalesExpense>(),
       PropertyGetFirst<&T::AssetDesc>(), PropertyGetFirst<&T::Location>(), PropertyGetFirst<&T::PONumber>(),
       PropertyGetFirst<&T::SerialNumber>(), PropertyGetFirst<&T::WarrantyExpDate>(), PropertyGetFirst<&T::Notes>(),
       PropertyGetFirst<&T::AssetNumber>(), PropertyGetFirst<&T::CostBasis>(),
       PropertyGetFirst<&T::YearEndAccumulatedDepreciation>(), PropertyGetFirst<&T::YearEndBookValue>(),
       members::Validate});
  return &table;
}

}  // namespace pellamor
