/*
 * Describes the list record types as constant data: each type's group, its fields, and how it is
 * named, nested and changed. The field lists are put together from small makers such as Text, Ref
 * and Group, and kRecordTypes ties each list to its type. RecordStore works from these rows: the
 * group scopes its name lookups, nameTag and hierarchical choose the name it stores, category
 * fills a column, and fields marked FromLedger are left out of the stored text. ResolveTarget
 * turns a target word, such as those given to Ref, into the group and type that
 * RecordStore::ByReference checks.
 */
#include "platform/fenwold/RecordTypes.h"

#include <array>
#include <string>
#include <utility>

namespace pellamor::fenwold {
namespace {

// The field lists pass these versions to Since and ModSince, and kRecordTypes passes them to
// activeModSince. This one is used only for an employee's BirthDate and EmployeePayrollInfo.
constexpr Version k2_0 = MakeVersion(2, 0);
// Used only for an employee's Mobile, Pager and PagerPIN. Mobile and Pager carry no version in the
// customer, vendor and other-name lists: a version belongs to a field in one list, not to its tag.
constexpr Version k2_1 = MakeVersion(2, 1);
// Given to Since on some fields and to ModSince on others: the customer's Notes has the first, the
// vendor's Notes the second. Check which of the two applies before copying a field line from one
// list to another.
constexpr Version k3_0 = MakeVersion(3, 0);

using namespace fields;

// The fields of two lists, one after the other.
template <size_t N, size_t M>
constexpr std::array<FieldSpec, N + M> Joined(const std::array<FieldSpec, N>& first, const FieldSpec (&second)[M]) {
  // Every slot is overwritten: the first loop fills 0 to N - 1, the second N to N + M - 1. For
  // kItemInventoryFields N is 10 and M is 6, so ReorderPoint lands at 9, QuantityOnHand at 10 and
  // InventoryDate at 15.
  std::array<FieldSpec, N + M> joined{};
  for (size_t at = 0; at < N; ++at) joined[at] = first[at];
  for (size_t at = 0; at < M; ++at) joined[N + at] = second[at];
  return joined;
}
// Takes two plain arrays, copies the first into a std::array and hands over to the overload above.
// Because the result is a std::array again, joins can be nested: in kItemAssemblyFields the inner
// call comes here and the outer one goes straight to the other overload.
template <size_t N, size_t M>
constexpr std::array<FieldSpec, N + M> Joined(const FieldSpec (&first)[N], const FieldSpec (&second)[M]) {
  return Joined(std::to_array(first), second);
}

// ---- Shared parts ----

// clang-format off
constexpr FieldSpec kCreditCard[] = {
    Text("CreditCardNumber"), Whole("ExpirationMonth"),  Whole("ExpirationYear"),
    Text("NameOnCard"),       Text("CreditCardAddress"), Text("CreditCardPostalCode"),
};
// clang-format on

// ---- Customer ----

constexpr std::string_view kJobStatuses[] = {"None",   "Pending", "Awarded",
                                             "InProgress", "Closed",  "NotAwarded"};
constexpr std::string_view kDeliveryMethods[] = {"Print", "Fax", "Email"};

// clang-format off
constexpr FieldSpec kCustomerFields[] = {
    Text("CompanyName"),
    Text("Salutation"),
    Text("FirstName"),
    Text("MiddleName"),
    Text("LastName"),
    Text("Suffix"),
    Group("BillAddress", kAddress),
    Group("ShipAddress", kAddress),
    Text("PrintAs"),
    Text("Phone"),
    Text("Mobile"),
    Text("Pager"),
    Text("AltPhone"),
    Text("Fax"),
    Text("Email"),
    Text("Contact"),
    Text("AltContact"),
    Ref("CustomerTypeRef", "CustomerType").ModSince(k3_0),
    Ref("TermsRef", "Terms").ModSince(k3_0),
    Ref("SalesRepRef", "SalesRep").ModSince(k3_0),
    Money("Balance").WithUse(0).FromLedger(),
    Money("TotalBalance").WithUse(0).FromLedger(),
    Money("OpenBalance").AddInput(),
    Day("OpenBalanceDate").AddInput(),
    Ref("SalesTaxCodeRef", "SalesTaxCode").ModSince(k3_0),
    Ref("ItemSalesTaxRef", "Item").ModSince(k3_0),
    Text("ResaleNumber").ModSince(k3_0),
    Text("AccountNumber"),
    Money("CreditLimit").ModSince(k3_0),
    Ref("PreferredPaymentMethodRef", "PaymentMethod").ModSince(k3_0),
    Group("CreditCardInfo", kCreditCard),
    OneOf("JobStatus", kJobStatuses).ModSince(k3_0),
    Day("JobStartDate").ModSince(k3_0),
    Day("JobProjectedEndDate").ModSince(k3_0),
    Day("JobEndDate").ModSince(k3_0),
    Text("JobDesc").ModSince(k3_0),
    Ref("JobTypeRef", "JobType").ModSince(k3_0),
    Text("Notes").Since(k3_0),
    Flag("IsStatementWithParent"),
    OneOf("DeliveryMethod", kDeliveryMethods),
};
// clang-format on

// ---- Vendor ----

// clang-format off
constexpr FieldSpec kVendorFields[] = {
    Text("CompanyName"),
    Text("Salutation"),
    Text("FirstName"),
    Text("MiddleName"),
    Text("LastName"),
    Text("Suffix"),
    Group("VendorAddress", kAddress),
    Text("Phone"),
    Text("Mobile"),
    Text("Pager"),
    Text("AltPhone"),
    Text("Fax"),
    Text("Email"),
    Text("Contact"),
    Text("AltContact"),
    Text("NameOnCheck"),
    Text("Notes").ModSince(k3_0),
    Text("AccountNumber"),
    Ref("VendorTypeRef", "VendorType").ModSince(k3_0),
    Ref("TermsRef", "Terms").ModSince(k3_0),
    Money("CreditLimit").ModSince(k3_0),
    Text("VendorTaxIdent").ModSince(k3_0),
    Flag("IsVendorEligibleFor1099"),
    Money("Balance").WithUse(0).FromLedger(),
    Money("OpenBalance").AddInput(),
    Day("OpenBalanceDate").AddInput(),
};
// clang-format on

// ---- Employee ----

constexpr std::string_view kEmployeeTypes[] = {"Regular", "Officer", "Statutory", "Owner"};
constexpr std::string_view kGenders[] = {"Male", "Female"};
constexpr std::string_view kPayPeriods[] = {"Daily",       "Weekly",  "Biweekly", "Semimonthly",
                                            "Monthly",     "Quarterly", "Yearly"};
// SickHours and VacationHours both use kAccruedHours, so a value added here is added for both.
constexpr std::string_view kAccrualPeriods[] = {"BeginningOfYear", "EveryPaycheck",
                                                "EveryHourOnPaycheck"};
// These three values belong to UseTimeDataToCreatePaychecks, which is marked Since(k3_0). The flag
// IsUsingTimeDataToCreatePaychecks stands beside it in kPayrollInfo without a version and can say
// only yes or no, so it has no counterpart to NotSet.
constexpr std::string_view kTimeDataUses[] = {"UseTimeData", "DoNotUseTimeData", "NotSet"};

// clang-format off
constexpr FieldSpec kEarnings[] = {
    Ref("PayrollItemWageRef", "PayrollItemWage"),
    Money("Rate"),
    Money("RatePercent"),
};
// clang-format on

// clang-format off
constexpr FieldSpec kAccruedHours[] = {
    Text("HoursAvailable"),
    OneOf("AccrualPeriod", kAccrualPeriods),
    Text("HoursAccrued"),
    Text("MaximumHours"),
    Flag("IsResettingHoursEachNewYear"),
};
// clang-format on

// clang-format off
constexpr FieldSpec kPayrollInfo[] = {
    OneOf("PayPeriod", kPayPeriods),
    Ref("ClassRef", "Class"),
    Group("Earnings", kEarnings).Repeated(),
    Flag("IsUsingTimeDataToCreatePaychecks"),
    OneOf("UseTimeDataToCreatePaychecks", kTimeDataUses).Since(k3_0),
    Group("SickHours", kAccruedHours),
    Group("VacationHours", kAccruedHours),
};
// clang-format on

// clang-format off
constexpr FieldSpec kEmployeeFields[] = {
    Text("Salutation"),
    Text("FirstName"),
    Text("MiddleName"),
    Text("LastName"),
    Text("Suffix"),
    Group("EmployeeAddress", kAddress),
    Text("PrintAs"),
    Text("Phone"),
    Text("Mobile").Since(k2_1),
    Text("Pager").Since(k2_1),
    Text("PagerPIN").Since(k2_1),
    Text("AltPhone"),
    Text("Fax"),
    Text("Email"),
    Text("SSN"),
    OneOf("EmployeeType", kEmployeeTypes),
    OneOf("Gender", kGenders),
    Day("HiredDate"),
    Day("ReleasedDate"),
    Day("BirthDate").Since(k2_0),
    Text("AccountNumber"),
    Text("Notes").Since(k3_0),
    Group("EmployeePayrollInfo", kPayrollInfo).Since(k2_0).ModTag("EmployeePayrollInfoMod"),
};
// clang-format on

constexpr std::string_view kPersonNameParts[] = {"FirstName", "MiddleName", "LastName"};

// ---- Other name ----

// clang-format off
constexpr FieldSpec kOtherNameFields[] = {
    Text("CompanyName"), Text("Salutation"), Text("FirstName"),
    Text("MiddleName"),  Text("LastName"),   Text("Suffix"),
    Group("OtherNameAddress", kAddress),
    Text("Phone"),       Text("Mobile"),     Text("Pager"),
    Text("AltPhone"),    Text("Fax"),        Text("Email"),
    Text("Contact"),     Text("AltContact"), Text("AccountNumber"),
    Text("Notes"),
};
// clang-format on

// ---- Account ----

// clang-format off
constexpr std::string_view kAccountTypes[] = {
    "AccountsPayable", "AccountsReceivable", "Bank",          "CostOfGoodsSold",
    "CreditCard",      "Equity",             "Expense",       "FixedAsset",
    "Income",          "LongTermLiability",  "OtherAsset",    "OtherCurrentAsset",
    "OtherCurrentLiability", "OtherExpense", "OtherIncome",   "NonPosting",
};
// clang-format on

// clang-format off
// An account the product keeps for a purpose of its own (the undeposited
// funds) says so in its SpecialAccountType, which no request sets.
constexpr FieldSpec kAccountFields[] = {
    OneOf("AccountType", kAccountTypes),
    Text("SpecialAccountType").Computed(),
    Text("AccountNumber"),
    Text("BankNumber"),
    Text("Desc"),
    Money("Balance").WithUse(0).FromLedger(),
    Money("TotalBalance").WithUse(0).FromLedger(),
    Money("OpenBalance").AddInput(),
    Day("OpenBalanceDate").AddInput(),
};
// clang-format on

// ---- Wage payroll item ----

constexpr std::string_view kWageTypes[] = {"HourlyRegular", "HourlySick",     "HourlyVacation",
                                           "SalaryRegular", "SalarySick",     "SalaryVacation",
                                           "Bonus",         "Commission"};

// clang-format off
constexpr FieldSpec kPayrollItemWageFields[] = {
    OneOf("WageType", kWageTypes),
    Ref("ExpenseAccountRef", "Account"),
};
// clang-format on

// ---- Terms, sales tax codes, sales reps, to-dos ----

constexpr FieldSpec kStandardTermsFields[] = {Whole("StdDueDays"), Whole("StdDiscountDays"), Money("DiscountPct")};
// clang-format off
constexpr FieldSpec kDateDrivenTermsFields[] = {
    Whole("DayOfMonthDue"), Whole("DueNextMonthDays"), Whole("DiscountDayOfMonth"), Money("DiscountPct")};
// clang-format on
constexpr FieldSpec kSalesTaxCodeFields[] = {Flag("IsTaxable"), Text("Desc")};
// The target is the group that Customer, Vendor, Employee and OtherName share, not a single type,
// so a sales rep may stand for a record of any of the four. The rep's own name is not in this
// list: its row in kRecordTypes takes it from Initial.
constexpr FieldSpec kSalesRepFields[] = {Ref("SalesRepEntityRef", kEntityGroup)};
// A to-do has no name, and its row sets nameTag to an empty text. RecordStore therefore keys it by
// its ListID, and to-dos come in ListID order. IsDone is also the row's category, so a Selection
// with category "true" picks those that are done.
constexpr FieldSpec kToDoFields[] = {Text("Notes"), Flag("IsDone"), Day("ReminderDate")};

// ---- Non-wage payroll item, tax code and template ----

constexpr std::string_view kNonWageTypes[] = {"Addition", "Deduction", "Contribution", "Tax", "DirectDeposit"};

// clang-format off
constexpr FieldSpec kPayrollItemNonWageFields[] = {
    OneOf("NonWageType", kNonWageTypes),
    Ref("ExpenseAccountRef", "Account"),
    Ref("LiabilityAccountRef", "Account"),
};
// clang-format on

constexpr FieldSpec kTaxCodeFields[] = {Text("Desc")};

// The transactions a template prints, as the product names them.
constexpr std::string_view kTemplateTypes[] = {"Credit Memo", "Estimate",      "Invoice",    "Purchase Order",
                                               "Sales Order", "Sales Receipt", "Bill Payment Check"};

// Unlike the other value lists in these tables, this one has values with spaces in them, such as
// "Credit Memo", and the spaces are part of the value.
constexpr FieldSpec kTemplateFields[] = {OneOf("TemplateType", kTemplateTypes)};

// ---- Items ----

// clang-format off
constexpr FieldSpec kSalesOrPurchase[] = {
    Text("Desc"), Price("Price"), Money("PricePercent"), Ref("AccountRef", "Account"),
};
// The two-sided price block: separate text, price and account for selling and for buying, where
// kSalesOrPurchase has one of each. Both blocks hang in kPricedItemFields under a tag of their own
// and another for modify requests, so Field finds this one as SalesAndPurchaseMod when inMod is
// true.
constexpr FieldSpec kSalesAndPurchase[] = {
    Text("SalesDesc"),    Price("SalesPrice"),  Ref("IncomeAccountRef", "Account"),
    Text("PurchaseDesc"), Price("PurchaseCost"), Ref("ExpenseAccountRef", "Account"),
    Ref("PrefVendorRef", "Vendor"),
};
// clang-format on
// The service, non-inventory and other-charge items: a tax code and one price block.
// clang-format off
constexpr FieldSpec kPricedItemFields[] = {
    Ref("SalesTaxCodeRef", "SalesTaxCode"),
    Group("SalesOrPurchase", kSalesOrPurchase).ModTag("SalesOrPurchaseMod").KeepsStoredChildren(),
    Group("SalesAndPurchase", kSalesAndPurchase).ModTag("SalesAndPurchaseMod").KeepsStoredChildren(),
};
// clang-format on
// What an inventory item and an assembly hold alike, up to the reorder point.
// clang-format off
constexpr FieldSpec kStockedItemFields[] = {
    Ref("SalesTaxCodeRef", "SalesTaxCode"),
    Text("SalesDesc"),
    Price("SalesPrice"),
    Ref("IncomeAccountRef", "Account"),
    Text("PurchaseDesc"),
    Price("PurchaseCost"),
    Ref("COGSAccountRef", "Account"),
    Ref("PrefVendorRef", "Vendor"),
    Ref("AssetAccountRef", "Account"),
    Quantity("ReorderPoint"),
};
// Inventory items and assemblies share this part. QuantityOnHand, AverageCost and TotalValue are
// marked FromLedger, so RecordStore strips them from the element before storing it, and whoever
// answers a query has to put them back. Of these three, only QuantityOnHand and TotalValue are
// taken from an add request; AverageCost is not taken from any.
constexpr FieldSpec kInventoryStock[] = {
    Quantity("QuantityOnHand").WithUse(kInAdd).FromLedger(),
    // The value of the stock on hand over its quantity (Ledger.h).
    Price("AverageCost").WithUse(0).FromLedger(),
    Quantity("QuantityOnOrder").Computed(),
    Quantity("QuantityOnSalesOrder").Computed(),
    // The value of the stock on hand: what the add gives it, and then what its stock moves leave it.
    Money("TotalValue").WithUse(kInAdd).FromLedger(),
    Day("InventoryDate").AddInput(),
};
// clang-format on
// An assembly is also built from components, to a build point.
constexpr FieldSpec kAssemblyLine[] = {Ref("ItemInventoryRef", "Item"), Quantity("Quantity")};
// clang-format off
constexpr FieldSpec kAssemblyBuild[] = {
    Quantity("BuildPoint").WithUse(kInAdd | kInRet),
    Group("ItemInventoryAssemblyLine", kAssemblyLine).WithUse(kInAdd | kInRet).Repeated(),
};
// clang-format on
constexpr auto kItemInventoryFields = Joined(kStockedItemFields, kInventoryStock);
// The inner join gives 10 + 6 = 16 fields and the outer one adds the 2 of kAssemblyBuild, 18 in
// all. A field added to kStockedItemFields or kInventoryStock therefore reaches both item types,
// always ahead of the assembly's own fields.
constexpr auto kItemAssemblyFields = Joined(Joined(kStockedItemFields, kInventoryStock), kAssemblyBuild);
constexpr FieldSpec kItemSubtotalFields[] = {Text("ItemDesc")};
constexpr std::string_view kAcquiredAs[] = {"New", "Old"};
// These fields sit inside FixedAssetSalesInfo. RecordType::Field looks only at the top level of a
// type's list, so on a fixed asset it does not find SalesDesc or SalesPrice, although on an
// inventory item, where they stand at the top, it does.
constexpr FieldSpec kFixedAssetSale[] = {Text("SalesDesc"), Day("SalesDate"), Price("SalesPrice"), Price("SalesExpense")};
// clang-format off
constexpr FieldSpec kItemFixedAssetFields[] = {
    OneOf("AcquiredAs", kAcquiredAs),
    Text("PurchaseDesc"),
    Day("PurchaseDate"),
    Price("PurchaseCost"),
    Text("VendorOrPayeeName"),
    Ref("AssetAccountRef", "Account"),
    Group("FixedAssetSalesInfo", kFixedAssetSale),
    Text("AssetDesc"),
    Text("Location"),
    Text("PONumber"),
    Text("SerialNumber"),
    Day("WarrantyExpDate"),
    Text("Notes"),
    Text("AssetNumber"),
    Money("CostBasis"),
    Money("YearEndAccumulatedDepreciation"),
    Money("YearEndBookValue"),
};
// clang-format on
// A discount holds a fixed rate or a percentage.
// clang-format off
constexpr FieldSpec kItemDiscountFields[] = {
    Text("ItemDesc"),         Ref("SalesTaxCodeRef", "SalesTaxCode"), Price("DiscountRate"),
    Money("DiscountRatePercent"), Ref("AccountRef", "Account"),
};
// clang-format on
constexpr FieldSpec kItemGroupLine[] = {Ref("ItemRef", "Item"), Quantity("Quantity")};
// clang-format off
constexpr FieldSpec kItemGroupFields[] = {
    Text("ItemDesc"), Flag("IsPrintItemsInGroup"), Group("ItemGroupLine", kItemGroupLine).Repeated(),
};
// TaxRate is the only field in these tables made with Percent; the percentages of discounts, terms
// and price blocks are made with Money. The maker, not the tag, decides how a field is treated.
constexpr FieldSpec kItemSalesTaxFields[] = {
    Text("ItemDesc"), Percent("TaxRate"), Ref("TaxVendorRef", "Vendor"),
};
// The member taxes are repeated references directly in the record, with no line group around them
// as in kItemGroupFields. RecordStore collects the ListID of each, so every member tax counts as
// referenced while the group names it.
constexpr FieldSpec kItemSalesTaxGroupFields[] = {
    Text("ItemDesc"), Ref("ItemSalesTaxRef", "Item").Repeated(),
};
constexpr FieldSpec kItemPaymentFields[] = {
    Text("ItemDesc"), Ref("DepositToAccountRef", "Account"), Ref("PaymentMethodRef", "PaymentMethod"),
};
// clang-format on

constexpr BalanceRule kBalanceWithTotal{"OpenBalance", "Balance", "TotalBalance"};

// One row for each type. The name is stored with every saved record and looked up again by
// FindRecordType, and the group is stored as the scope of its names, so changing either here cuts
// off records already saved. Types of one group compete for names: a Vendor cannot take the full
// name of a Customer. A hierarchical row needs a FullName in its Ret element, because RecordStore
// reads the name there. Members a row leaves out keep their defaults, and those it sets must
// follow the order in which RecordType declares them.
const RecordType kRecordTypes[] = {
    {.name = "Customer",
     .group = kEntityGroup,
     .hierarchical = true,
     .modParent = ModParent::Moves,
     .fields = kCustomerFields,
     .activeModSince = k3_0,
     .balance = kBalanceWithTotal},
    {.name = "Vendor",
     .group = kEntityGroup,
     .fields = kVendorFields,
     .balance = {"OpenBalance", "Balance", {}}},
    {.name = "Employee",
     .group = kEntityGroup,
     .fields = kEmployeeFields,
     .activeModSince = k3_0,
     .nameParts = kPersonNameParts},
    {.name = "OtherName", .group = kEntityGroup, .fields = kOtherNameFields},
    {.name = "Account",
     .group = "Account",
     .hierarchical = true,
     .modParent = ModParent::Moves,
     .fields = kAccountFields,
     .balance = kBalanceWithTotal,
     .category = "AccountType",
     .sharedWithParent = "AccountType"},
    {.name = "Class", .group = "Class", .hierarchical = true},
    {.name = "CustomerType", .group = "CustomerType", .hierarchical = true},
    {.name = "JobType", .group = "JobType", .hierarchical = true},
    {.name = "VendorType", .group = "VendorType", .hierarchical = true},
    {.name = "ShipMethod", .group = "ShipMethod"},
    {.name = "PaymentMethod", .group = "PaymentMethod"},
    {.name = "CustomerMsg", .group = "CustomerMsg"},
    {.name = "PayrollItemWage", .group = "PayrollItemWage", .fields = kPayrollItemWageFields},
    {.name = "StandardTerms", .group = kTermsGroup, .fields = kStandardTermsFields},
    {.name = "DateDrivenTerms", .group = kTermsGroup, .fields = kDateDrivenTermsFields},
    {.name = "SalesTaxCode", .group = "SalesTaxCode", .fields = kSalesTaxCodeFields},
    {.name = "SalesRep", .group = "SalesRep", .fields = kSalesRepFields, .nameTag = "Initial"},
    {.name = "ToDo", .group = "ToDo", .fields = kToDoFields, .category = "IsDone", .nameTag = ""},
    {.name = "PayrollItemNonWage", .group = "PayrollItemNonWage", .fields = kPayrollItemNonWageFields},
    {.name = "TaxCode", .group = "TaxCode", .fields = kTaxCodeFields},
    {.name = "Template", .group = "Template", .fields = kTemplateFields},
    {.name = "ItemService",
     .group = kItemGroup,
     .hierarchical = true,
     .modParent = ModParent::Kept,
     .fields = kPricedItemFields},
    {.name = "ItemInventory",
     .group = kItemGroup,
     .hierarchical = true,
     .modParent = ModParent::Kept,
     .fields = kItemInventoryFields},
    {.name = "ItemNonInventory",
     .group = kItemGroup,
     .hierarchical = true,
     .modParent = ModParent::Kept,
     .fields = kPricedItemFields},
    {.name = "ItemOtherCharge",
     .group = kItemGroup,
     .hierarchical = true,
     .modParent = ModParent::Kept,
     .fields = kPricedItemFields},
    {.name = "ItemSubtotal", .group = kItemGroup, .fields = kItemSubtotalFields},
    {.name = "ItemInventoryAssembly",
     .group = kItemGroup,
     .hierarchical = true,
     .modParent = ModParent::Kept,
     .fields = kItemAssemblyFields},
    {.name = "ItemDiscount", .group = kItemGroup, .hierarchical = true, .fields = kItemDiscountFields},
    {.name = "ItemPayment", .group = kItemGroup, .fields = kItemPaymentFields},
    {.name = "ItemGroup", .group = kItemGroup, .fields = kItemGroupFields},
    {.name = "ItemFixedAsset", .group = kItemGroup, .fields = kItemFixedAssetFields},
    {.name = "ItemSalesTax", .group = kItemGroup, .fields = kItemSalesTaxFields},
    {.name = "ItemSalesTaxGroup", .group = kItemGroup, .fields = kItemSalesTaxGroupFields},
};

// The lengths the product gives its text fields, as clients check them
// before they send.
constexpr size_t kNotesLength = 4095;
// The key is the tag alone, so a length holds for every type and depth: Phone is 21 for customers
// and employees alike, and City is 31 in any address. A second entry for the same tag would not be
// reached, since LongestText stops at the first.
constexpr std::pair<std::string_view, size_t> kTextLengths[] = {
    {"Name", 41},         {"CompanyName", 41},  {"Contact", 41},       {"AltContact", 41},
    {"NameOnCheck", 41},  {"Salutation", 15},   {"FirstName", 25},     {"MiddleName", 5},
    {"LastName", 25},     {"Phone", 21},        {"AltPhone", 21},      {"Fax", 21},
    {"Email", 99},        {"AccountNumber", 99}, {"ResaleNumber", 15}, {"JobDesc", 99},
    {"VendorTaxIdent", 15}, {"Notes", kNotesLength}, {"Addr1", 41},    {"Addr2", 41},
    {"Addr3", 41},        {"Addr4", 41},        {"City", 31},          {"State", 21},
    {"PostalCode", 13},   {"Country", 31},      {"RefNumber", 11},
};

}  // namespace

// Scans the table for an exact match, letter case included: "Fax" gives 21. A tag that is not
// listed, such as "Desc", is no error but gets 4095, the largest length in the table.
size_t LongestText(std::string_view tag) {
  for (const auto& [field, length] : kTextLengths)
    if (field == tag) return length;
  return kNotesLength;
}

// The tag of the element a record is returned in: Customer gives CustomerRet.
std::string RecordType::RetTag() const { return std::string(name) + "Ret"; }

// Finds a field by the tag it has in the kind of request at hand: an employee's payroll block
// answers to EmployeePayrollInfoMod when inMod is true. Neither version nor use is checked, so
// Balance is found although requests cannot set it; the caller has to test that. Tags that the
// field lists do not hold, such as Name, ParentRef and IsActive, give a null pointer, as do tags
// nested in a group.
const FieldSpec* RecordType::Field(std::string_view tag, bool inMod) const {
  for (const FieldSpec& field : fields)
    if (field.TagIn(inMod) == tag) return &field;
  return nullptr;
}

// The span looks into the constant table itself, so it and pointers to its rows stay valid for the
// whole run.
std::span<const RecordType> RecordTypes() { return kRecordTypes; }

// The match is exact, and the result is null for an unknown name. A word that names only a group,
// such as "Terms", is unknown here too; ResolveTarget builds on that.
const RecordType* FindRecordType(std::string_view name) {
  for (const RecordType& type : kRecordTypes)
    if (type.name == name) return &type;
  return nullptr;
}

// A type's name is tried first and gives both parts: "Vendor" becomes the entity group with type
// Vendor, so only vendors match.
ReferenceTarget ResolveTarget(std::string_view target) {
  if (const RecordType* type = FindRecordType(target)) return {type->group, type->name};
  // Any other word is taken as a group with no type: "Terms" then admits StandardTerms and
  // DateDrivenTerms alike. The word is not checked against the groups in the table, so a misspelt
  // target gives a group in which no record is found. A new type named like a group would narrow
  // every reference to that group to the one type.
  return {target, {}};
}

}  // namespace pellamor::fenwold
