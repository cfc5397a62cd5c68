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

// Tells the shared record code how a fixed asset is read, written, checked and offered to
// late-bound clients. Each Field ties a key to a data member and a setter rule. The Step arrays
// then put those Fields in order for the add, the modify and the saved form, with smaller arrays
// such as Purchase and BookValues shared between the requests. AlsoReads and Checks add what is
// read and validated beyond the plain steps. The constructor hands the whole table to ItemRecord
// through TablesOf, and Members builds its list from the same Fields, so a change to one Field
// reaches the messages, the file and the late-bound property together.
struct ItemFixedAssetTable : ItemFrameTable<ItemFixedAsset> {
  using R = ItemFixedAsset;
  static constexpr Field IsActive = Field::Property(Keys::IsActive, &R::isActive_, Setter::SupportedFrom(FwXML(2)));
  // The key is the property's plain name, while the XML element carries the Ref suffix; the
  // account list is where the name is looked up.
  static constexpr Field AssetAccount = Field::Reference(Keys::AssetAccount, "AssetAccountRef", &R::assetAccount_,
                                                         foListAccounts, Setter::SupportedFrom(FwXML(2)));
  // The match is exact: "New" gives True, and every other text, such as "Old", "new" or an empty
  // element, gives False. No text is refused, which is why the field is checked by CannotFail.
  static void ReadAcquiredAs(R& asset, const RowNode& element) { asset.acquiredAsNew_ = element.Text() == "New"; }
  // The element has another name than the property and holds a word instead of a flag, so it needs
  // its own reader. WriteAcquiredAs writes it, and AlsoReads names the field because that write
  // step carries no Field.
  static constexpr Field AcquiredAsNew = Field::Property(Keys::AcquiredAsNew, &R::acquiredAsNew_, Setter::AnyVersion)
                                             .Element("AcquiredAs")
                                             .ReadBy(&ReadAcquiredAs)
                                             .CheckedBy(&CannotFail);
  static constexpr Field PurchaseDesc = Field::Property(Keys::PurchaseDesc, &R::purchaseDesc_, Setter::AnyVersion);
  static constexpr Field PurchaseDate = Field::Property(Keys::PurchaseDate, &R::purchaseDate_, Setter::AnyVersion);
  // This cost, the sales price and the sales expense are written in the Quantity form. The three
  // book values further down keep the default form.
  static constexpr Field PurchaseCost =
      Field::Property(Keys::PurchaseCost, &R::purchaseCost_, Setter::AnyVersion).WrittenAs(Form::Quantity);
  static constexpr Field VendorOrPayeeName =
      Field::Property(Keys::VendorOrPayeeName, &R::vendorOrPayeeName_, Setter::AnyVersion);
  static constexpr Field SalesDesc = Field::Property(Keys::SalesDesc, &R::salesDesc_, Setter::AnyVersion);
  static constexpr Field SalesDate = Field::Property(Keys::SalesDate, &R::salesDate_, Setter::AnyVersion);
  static constexpr Field SalesPrice =
      Field::Property(Keys::SalesPrice, &R::salesPrice_, Setter::AnyVersion).WrittenAs(Form::Quantity);
  static constexpr Field SalesExpense =
      Field::Property(Keys::SalesExpense, &R::salesExpense_, Setter::AnyVersion).WrittenAs(Form::Quantity);
  static constexpr Field AssetDesc = Field::Property(Keys::AssetDesc, &R::assetDesc_, Setter::AnyVersion);
  static constexpr Field Location = Field::Property(Keys::Location, &R::location_, Setter::AnyVersion);
  static constexpr Field PONumber = Field::Property(Keys::PONumber, &R::poNumber_, Setter::AnyVersion);
  static constexpr Field SerialNumber = Field::Property(Keys::SerialNumber, &R::serialNumber_, Setter::AnyVersion);
  static constexpr Field WarrantyExpDate =
      Field::Property(Keys::WarrantyExpDate, &R::warrantyExpDate_, Setter::AnyVersion);
  static constexpr Field Notes = Field::Property(Keys::Notes, &R::notes_, Setter::AnyVersion);
  static constexpr Field AssetNumber = Field::Property(Keys::AssetNumber, &R::assetNumber_, Setter::AnyVersion);
  static constexpr Field CostBasis = Field::Property(Keys::CostBasis, &R::costBasis_, Setter::AnyVersion);
  static constexpr Field YearEndAccumulatedDepreciation =
      Field::Property(Keys::YearEndAccumulatedDepreciation, &R::yearEndAccumulatedDepreciation_, Setter::AnyVersion);
  // Of the three book values this one alone asks for the Strictly reading, so keep that call if
  // the declarations are regrouped.
  static constexpr Field YearEndBookValue =
      Field::Property(Keys::YearEndBookValue, &R::yearEndBookValue_, Setter::AnyVersion)
          .Read(record::Reading::Strictly);

  // The counterpart of ReadAcquiredAs: one of the two words is written in every form, and "Old"
  // reads back as False. An asset whose flag was never set is therefore sent as "Old".
  static void WriteAcquiredAs(const R& asset, xmlBldr& builder) {
    builder.CreateElement("AcquiredAs", asset.acquiredAsNew_ ? "New" : "Old");
  }

  // The sale: one aggregate of four values.
  // clang-format off
  static constexpr Step SalesInfo[] = {
      UnlessEmpty(SalesDesc).From(FwXML(3)), UnlessEmpty(SalesDate).From(FwXML(3)), Always(SalesPrice).From(FwXML(3)),
      Always(SalesExpense).From(FwXML(3))};
  // clang-format on
  static constexpr Step SavedSalesInfo[] = {Always(SalesDesc), Always(SalesDate), Always(SalesPrice),
                                            Always(SalesExpense)};
  // Sent from fwXML 3.0 on, as its members are, and only for a sale with a description or a date.
  static bool Sold(const R& asset) { return !asset.salesDesc_.empty() || !asset.salesDate_.IsZero(); }
  // The condition looks at the description and the date alone. With a price of 500 but neither of
  // those, Sold answers False and the price stays out of the request, although the saved form
  // still writes it.
  static constexpr Step Sale = Aggregate("FixedAssetSalesInfo", SalesInfo).From(FwXML(3)).When(&Sold);

  // clang-format off
  static constexpr Step Purchase[] = {
      Always(IsActive),       Write(&WriteAcquiredAs), Always(PurchaseDesc), UnlessEmpty(PurchaseDate).From(FwXML(3)),
      Always(PurchaseCost),
  };
  // The book values go out even when they are zero, unlike the empty texts that the add leaves
  // out.
  static constexpr Step BookValues[] = {
      Always(CostBasis).From(FwXML(3)), Always(YearEndAccumulatedDepreciation).From(FwXML(3)),
      Always(YearEndBookValue).From(FwXML(3))};
  // The order of the steps is the order of the elements in the request, so a new field has to be
  // put at its place and not simply at the end.
  static constexpr Step AddBody[] = {
      Always(Name),
      Steps(Purchase),
      UnlessEmpty(VendorOrPayeeName).From(FwXML(3)),
      ByName(AssetAccount),
      Sale,
      UnlessEmpty(AssetDesc).From(FwXML(3)),
      UnlessEmpty(Location).From(FwXML(3)),
      UnlessEmpty(PONumber).From(FwXML(3)),
      UnlessEmpty(SerialNumber).From(FwXML(3)),
      UnlessEmpty(WarrantyExpDate).From(FwXML(3)),
      UnlessEmpty(Notes).From(FwXML(3)),
      UnlessEmpty(AssetNumber).From(FwXML(3)),
      Steps(BookValues),
  };
  // clang-format on
  // The modify empties the texts a client emptied.
  // clang-format off
  static constexpr Step ModBody[] = {
      Steps(ModIdentity),        Always(Name),          Steps(Purchase),
      Always(VendorOrPayeeName).From(FwXML(3)), ByName(AssetAccount), Sale,
      Always(AssetDesc).From(FwXML(3)), Always(Location).From(FwXML(3)), Always(PONumber).From(FwXML(3)),
      Always(SerialNumber).From(FwXML(3)), UnlessEmpty(WarrantyExpDate).From(FwXML(3)), Always(Notes).From(FwXML(3)),
      Always(AssetNumber).From(FwXML(3)), Steps(BookValues),
  };
  // No step here has a version gate or a condition: a value that a request would leave out for its
  // version or its emptiness is still kept in the file. The sale uses SavedSalesInfo for the same
  // reason, so a lone price survives a save and a load.
  static constexpr Step RetForm[] = {
      Steps(SavedStamps),   Always(IsActive).As(Form::FlagWord), Write(&WriteAcquiredAs),
      Always(PurchaseDesc), Always(PurchaseDate),                 Always(PurchaseCost),
      Always(VendorOrPayeeName), ByName(AssetAccount),            Aggregate("FixedAssetSalesInfo", SavedSalesInfo),
      Always(AssetDesc),    Always(Location),                     Always(PONumber),
      Always(SerialNumber), Always(WarrantyExpDate),              Always(Notes),
      Always(AssetNumber),  Always(CostBasis),                    Always(YearEndAccumulatedDepreciation),
      Always(YearEndBookValue), UserDataSaved,
  };
  // clang-format on
  static constexpr Reader AlsoReads[] = {Reads(AcquiredAsNew), DataExtRet};

  // A named constant is needed because CheckReference takes the label's address as a template
  // argument, and a string literal cannot serve there. The false beside it in Checks means that an
  // asset without an account is an error too.
  static constexpr std::string_view kAssetAccount = "AssetAccount";
  // The two tests are independent, so an asset with neither a date nor a description gets two
  // entries in one validation. The cost is not tested; zero passes.
  static void CheckPurchase(R& asset) {
    if (asset.purchaseDate_.IsZero()) asset.Errors()->Add(errors::FixedAssetPurchaseDate, "PurchaseDate");
    if (asset.purchaseDesc_.empty()) asset.Errors()->Add(errors::FixedAssetPurchaseDescription, "PurchaseDesc");
  }
  // clang-format off
  static constexpr Check Checks[] = {
      NameCheck,
      Check::Rule(&CheckReference<&AssetAccount, &kAssetAccount, false, &errors::BadAccount>),
      Check::Rule(&CheckPurchase),
  };
  // clang-format on
};

// The asset account reference is not made here, so it starts empty, and AssetAccount() reads it
// through FullNameOf instead of calling it directly.
ItemFixedAsset::ItemFixedAsset()
    : ItemRecord(fwItemFixedAsset, kType, record::TablesOf<ItemFixedAsset, ItemFixedAssetTable>(),
                 ItemFieldsSaved::ApplicationAndPublic) {}

ItemFixedAsset::~ItemFixedAsset() = default;

// The table is built on the first call and then shared by all fixed assets until the program ends,
// so the returned pointer stays good. The entries stand in slot order; adding one in the middle
// moves those after it.
const MemberTable* ItemFixedAsset::Members() const noexcept {
  namespace members = record::members;
  using T = ItemFixedAssetTable;
  using record::PropertyGetFirst;
  // clang-format off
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
  // clang-format on
  return &table;
}

}  // namespace pellamor
