/*
 * Turns a compact text description of database tables into column declarations and creates those
 * tables on a connection. ExportTablesOf splits the text into lines, and a TableBuilder expands
 * each line's words into columns that it appends to the current ExportTable. CreateExportTables
 * runs that parser for the connection's dialect and hands each result to ado::CreateTable.
 * StandardExportSchema supplies a ready description in the same notation, so it passes through the
 * same parser as a caller's own text.
 */
#include "pellamor/dbexport/ExportSchema.h"

#include <charconv>
#include <sstream>

#include "platform/ado/Errors.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"

namespace pellamor {
namespace {

using ado::ColumnDeclaration;
using ado::DataType;

// Used for a text name without a mark and for each CustomFieldN column.
constexpr int32_t kDefaultTextLength = 255;
// The two lengths of a reference's columns equal ListID(36) and FullName(209) in kListIdentity
// below, so a reference can hold whatever the list record's own columns hold. Change them
// together.
constexpr int32_t kKeyLength = 36;
constexpr int32_t kFullNameLength = 209;

// These words go through Add again, so ParentRef becomes ParentRef_ListID and ParentRef_FullName,
// and the nine words make ten columns.
constexpr std::string_view kListIdentity =
    "ListID(36) TimeCreated@ TimeModified@ EditSequence(16) Name(41) FullName(209) IsActive? ParentRef Sublevel%";
constexpr std::string_view kTransactionIdentity =
    "TxnID(36) TimeCreated@ TimeModified@ EditSequence(16) TxnNumber% TxnDate@ RefNumber(21)";
constexpr std::string_view kDetailKey = "IDKey(36)";
// Only words that end up in AddTyped get the address prefix. A name ending in "Ref" added here
// would lose it, because Add's reference branch ignores the prefix.
constexpr std::string_view kAddressParts =
    "Addr1(41) Addr2(41) Addr3(41) Addr4(41) Addr5(41) City(31) State(21) Province(21) County(21) PostalCode(13) "
    "Country(31) Note(41)";

// Never returns, so the checks that call it need no return of their own: the code after them runs
// only for readable tokens.
[[noreturn]] void Unreadable(std::string_view token) {
  throw automation::ComError(ado::errors::CommandFailed, "ExportSchema",
                             "A column of the export schema cannot be read: " + automation::Quoted(token));
}

// Appends columns to one table in the order of the words. It holds no position of its own, so a
// second builder on the same table simply goes on after the columns already there. The table is
// held by reference and must stay in place while the builder is used.
class TableBuilder {
public:
  TableBuilder(ExportTable& table, bool forMySql) : table_(table), forMySql_(forMySql) {}

  void AddTokens(std::string_view tokens, std::string_view prefix = {}) {
    // The stream splits at any run of white space and never yields an empty word, which AddTyped
    // relies on when it looks at a token's last character.
    std::istringstream words{std::string(tokens)};
    for (std::string token; words >> token;) Add(token, prefix);
  }

private:
  // Shorthands are tried first, since AddTyped would take a word such as TermsRef for a plain text
  // column of 255. The shorthands' own texts hold no "&" or "+" words, so the recursion through
  // AddTokens ends after one level.
  void Add(const std::string& token, std::string_view prefix) {
    if (token == "&list") return AddTokens(kListIdentity);
    if (token == "&txn") return AddTokens(kTransactionIdentity);
    if (token == "&detail") return AddTokens(kDetailKey);
    // BillAddress+ gives BillAddress_Addr1 to BillAddress_Note. The underscore must stay as it is:
    // WriteAddress builds its column names from the element's name and the same "_".
    if (token.ends_with("+")) return AddTokens(kAddressParts, token.substr(0, token.size() - 1) + "_");
    // Claims every word with this beginning, so one without a proper number after it is refused
    // instead of becoming a text column.
    if (token.starts_with("CustomFields")) return AddCustomFields(token);
    if (token.ends_with("Ref")) {
      Column(token + "_ListID", DataType::VarWChar, kKeyLength);
      Column(token + "_FullName", DataType::VarWChar, kFullNameLength);
      return;
    }
    AddTyped(token, prefix);
  }

  void AddCustomFields(const std::string& token) {
    int count = 0;
    const std::string_view digits = std::string_view(token).substr(std::string_view("CustomFields").size());
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    // The number must fill the rest of the word and be at least 1: CustomFields7 makes
    // CustomField1 to CustomField7, while CustomFields, CustomFields0 and CustomFields7x are
    // refused, as is a number too large for an int.
    if (failure != std::errc{} || end != digits.data() + digits.size() || count <= 0) Unreadable(token);
    for (int field = 1; field <= count; ++field)
      Column("CustomField" + std::to_string(field), DataType::VarWChar, kDefaultTextLength);
  }

  void AddTyped(const std::string& token, std::string_view prefix) {
    // A length in brackets is looked for before the marks.
    const size_t open = token.find('(');
    if (open != std::string::npos) {
      int32_t length = 0;
      const auto [end, failure] = std::from_chars(token.data() + open + 1, token.data() + token.size(), length);
      // Parsing stops at the first character that is not a digit, and what remains up to the
      // string's terminating zero must be exactly ")". For City(31) the length is 31 and ")"
      // remains; City(31, City(31)* and City(0) are all refused.
      if (failure != std::errc{} || std::string_view(end) != ")" || length <= 0) Unreadable(token);
      return Column(std::string(prefix) + token.substr(0, open), DataType::VarWChar, length);
    }
    const std::string name = std::string(prefix) + token;
    // The mark is cut from the name, so Balance$ becomes the currency column Balance. These types
    // pass no length, which leaves it 0.
    switch (token.back()) {
      // LongVarChar is also the type that FillEmptyLongTexts looks for when it fills unset long
      // texts on MySQL.
      case '*': return Column(name.substr(0, name.size() - 1), DataType::LongVarChar);
      case '$': return Column(name.substr(0, name.size() - 1), DataType::Currency);
      case '#': return Column(name.substr(0, name.size() - 1), DataType::Double);
      case '%': return Column(name.substr(0, name.size() - 1), DataType::Integer);
      case '@': return Column(name.substr(0, name.size() - 1), DataType::Date);
      case '?': return Column(name.substr(0, name.size() - 1), DataType::Boolean);
      default: break;
    }
    Column(name, DataType::VarWChar, kDefaultTextLength);
  }

  void Column(std::string name, DataType type, int32_t length = 0) {
    // A word that is only a mark, such as "$", leaves no name and is refused.
    if (name.empty()) Unreadable(name);
    // Must agree with ColumnName, which sends Desc to Description when rows are written on MySQL.
    // Only the exact name changes: SalesDesc stays as it is.
    if (forMySql_ && name == "Desc") name = "Description";
    table_.columns.push_back(ColumnDeclaration{std::move(name), type, length});
  }

  ExportTable& table_;
  bool forMySql_;
};

}  // namespace

// Works line by line, with the last table in the list as the one that continued lines add to.
// Blank and "#" lines do not end a table, so its columns may go on after them.
std::vector<ExportTable> ExportTablesOf(std::string_view description, bool forMySql) {
  std::vector<ExportTable> tables;
  std::istringstream lines{std::string(description)};
  for (std::string line; std::getline(lines, line);) {
    // Must be read before Trim removes the leading blank that marks a continued line. Only a space
    // counts, not a tab.
    const bool continues = line.starts_with(" ");
    line = automation::Trim(line);
    if (line.empty() || line.starts_with("#")) continue;
    // An indented line before the first table has nothing to continue, so it is read as a table
    // line and needs a colon.
    if (continues && !tables.empty()) {
      TableBuilder(tables.back(), forMySql).AddTokens(line);
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) Unreadable(line);
    // The reference is good only until the next emplace_back, which may move the tables; the
    // builder is done with it before then.
    ExportTable& table = tables.emplace_back(ExportTable{automation::Trim(line.substr(0, colon)), {}});
    // The line is already trimmed, so a colon at its end leaves an empty rest, and the columns can
    // all come from continued lines.
    TableBuilder(table, forMySql).AddTokens(std::string_view(line).substr(colon + 1));
  }
  return tables;
}

void CreateExportTables(ado::Connection& connection, std::string_view description) {
  // The whole description is parsed before the loop starts, so an unreadable token raises before
  // any table is created.
  for (const ExportTable& table : ExportTablesOf(description, connection.IsMySql()))
    ado::CreateTable(connection, table.name, table.columns);
}

// The view refers to a string literal and stays valid for the whole run. Nothing is parsed here,
// so a mistake in the text shows only when ExportTablesOf reads it.
std::string_view StandardExportSchema() noexcept {
  // The text starts with a line break, which the parser skips as a blank line. Table names must
  // start in the first column and continued lines with a space, so re-indenting this text would
  // change its meaning.
  return R"(
# What the export stamps, and the index rows of the responses that mix record types.
history: TableName(64) ModifiedDate@ FWWFile*
Items: ListID(36) FullName(209) TableName(64)
Terms: ListID(36) FullName(209) TableName(64)
Entity: ListID(36) FullName(209) TableName(64) Notes*
DataExtDetail: &detail OwnerType(64) OwnerID(36) DataExtName(31) DataExtType(15) DataExtValue*
LinkedTxnDetail: &detail TxnID(36) TxnType(21) TxnDate@ RefNumber(21) LinkType(10) Amount$

# Names.
Customer: &list CompanyName(41) Salutation(15) FirstName(25) MiddleName(5) LastName(25) Suffix(10)
  BillAddress+ ShipAddress+ PrintAs(41) Phone(21) Mobile(21) Pager(21) AltPhone(21) Fax(21) Email(99) Contact(41)
  AltContact(41) CustomerTypeRef TermsRef SalesRepRef Balance$ TotalBalance$ OpenBalance$ OpenBalanceDate@
  SalesTaxCodeRef ItemSalesTaxRef ResaleNumber(15) AccountNumber(99) CreditLimit$ PreferredPaymentMethodRef
  CreditCardNumber(25) ExpirationMonth% ExpirationYear% NameOnCard(41) CreditCardAddress(41)
  CreditCardPostalCode(41) JobStatus(15) JobStartDate@ JobProjectedEndDate@ JobEndDate@ JobDesc(99) JobTypeRef
  Notes* IsStatementWithParent? DeliveryMethod(10) CustomFields7
Vendor: &list CompanyName(41) Salutation(15) FirstName(25) MiddleName(5) LastName(25) Suffix(10) VendorAddress+
  Phone(21) Mobile(21) Pager(21) AltPhone(21) Fax(21) Email(99) Contact(41) AltContact(41) NameOnCheck(41) Notes*
  AccountNumber(99) VendorTypeRef TermsRef CreditLimit$ VendorTaxIdent(15) IsVendorEligibleFor1099? Balance$
  OpenBalance$ OpenBalanceDate@ CustomFields7
Employee: &list Salutation(15) FirstName(25) MiddleName(5) LastName(25) Suffix(10) EmployeeAddress+ PrintAs(41)
  Phone(21) Mobile(21) Pager(21) PagerPIN(10) AltPhone(21) Fax(21) Email(99) SSN(11) EmployeeType(15) Gender(6)
  HiredDate@ ReleasedDate@ BirthDate@ AccountNumber(99) Notes* CustomFields7
EmployeePayrollInfoDetail: &detail PayPeriod(15) ClassRef IsUsingTimeDataToCreatePaychecks?
  UseTimeDataToCreatePaychecks(20)
EarningsDetail: &detail PayrollItemWageRef Rate$ RatePercent#
SickHoursDetail: &detail HoursAvailable(20) AccrualPeriod(25) HoursAccrued(20) MaximumHours(20)
  IsResettingHoursEachNewYear?
VacationHoursDetail: &detail HoursAvailable(20) AccrualPeriod(25) HoursAccrued(20) MaximumHours(20)
  IsResettingHoursEachNewYear?
OtherName: &list CompanyName(41) Salutation(15) FirstName(25) MiddleName(5) LastName(25) Suffix(10)
  OtherNameAddress+ Phone(21) Mobile(21) Pager(21) AltPhone(21) Fax(21) Email(99) Contact(41) AltContact(41)
  AccountNumber(99) Notes* CustomFields7

# Items, each type in a table of its own.
ItemService: &list SalesTaxCodeRef CustomFields10
ItemNonInventory: &list SalesTaxCodeRef CustomFields10
ItemOtherCharge: &list SalesTaxCodeRef CustomFields10
SalesOrPurchaseDetail: &detail Desc* Price$ PricePercent# AccountRef
SalesAndPurchaseDetail: &detail SalesDesc* SalesPrice$ IncomeAccountRef PurchaseDesc* PurchaseCost$
  ExpenseAccountRef PrefVendorRef
ItemInventory: &list SalesTaxCodeRef SalesDesc* SalesPrice$ IncomeAccountRef PurchaseDesc* PurchaseCost$
  COGSAccountRef PrefVendorRef AssetAccountRef ReorderPoint$ QuantityOnHand$ QuantityOnOrder$
  QuantityOnSalesOrder$ TotalValue$ InventoryDate@ AverageCost$ CustomFields10
ItemInventoryAssembly: &list SalesTaxCodeRef SalesDesc* SalesPrice$ IncomeAccountRef PurchaseDesc* PurchaseCost$
  COGSAccountRef PrefVendorRef AssetAccountRef ReorderPoint$ QuantityOnHand$ QuantityOnOrder$
  QuantityOnSalesOrder$ TotalValue$ InventoryDate@ AverageCost$ BuildPoint$ CustomFields10
ItemInventoryAssemblyLineDetail: &detail ItemInventoryRef Quantity$
ItemSubtotal: &list ItemDesc* CustomFields10
ItemDiscount: &list ItemDesc* SalesTaxCodeRef DiscountRate$ DiscountRatePercent# AccountRef CustomFields10
ItemGroup: &list ItemDesc* IsPrintItemsInGroup? CustomFields10
ItemGroupLineDetail: &detail ItemRef Quantity$
ItemSalesTax: &list ItemDesc* TaxRate# TaxVendorRef CustomFields10
ItemSalesTaxGroup: &list ItemDesc* CustomFields10
ItemSalesTaxGroupLineDetail: &detail ItemSalesTaxRef
ItemPayment: &list ItemDesc* DepositToAccountRef PaymentMethodRef CustomFields10
ItemFixedAsset: &list AcquiredAs(5) PurchaseDesc* PurchaseDate@ PurchaseCost$ VendorOrPayeeName(41)
  AssetAccountRef AssetDesc* Location(50) PONumber(30) SerialNumber(30) WarrantyExpDate@ Notes* AssetNumber(10)
  CostBasis$ YearEndAccumulatedDepreciation$ YearEndBookValue$ CustomFields10
FixedAssetSalesInfoDetail: &detail SalesDesc* SalesDate@ SalesPrice$ SalesExpense$

# Terms.
StandardTerms: &list StdDueDays% StdDiscountDays% DiscountPct#
DateDrivenTerms: &list DayOfMonthDue% DueNextMonthDays% DiscountDayOfMonth% DiscountPct#

# Journal entries and their lines.
JournalEntry: &txn IsAdjustment? Memo*
JournalDebitLineDetail: &detail TxnLineID(36) AccountRef Amount$ Memo* EntityRef ClassRef
JournalCreditLineDetail: &detail TxnLineID(36) AccountRef Amount$ Memo* EntityRef ClassRef

# Invoices, their lines and their line groups; a group's lines are rows of
# the line table that carry the group's TxnLineID as their GroupIDKey.
Invoice: &txn CustomerRef ClassRef ARAccountRef TemplateRef BillAddress+ ShipAddress+ IsPending? IsFinanceCharge?
  PONumber(25) TermsRef DueDate@ SalesRepRef FOB(13) ShipDate@ ShipMethodRef Subtotal$ ItemSalesTaxRef
  SalesTaxPercentage# SalesTaxTotal$ AppliedAmount$ BalanceRemaining$ Memo* IsPaid? CustomerMsgRef IsToBePrinted?
  CustomerSalesTaxCodeRef
InvoiceLineDetail: &detail GroupIDKey(36) TxnLineID(36) ItemRef Desc* Quantity$ Rate$ RatePercent# ClassRef
  Amount$ ServiceDate@ SalesTaxCodeRef
InvoiceLineGroupDetail: &detail TxnLineID(36) ItemGroupRef Desc* Quantity$ IsPrintItemsInGroup? TotalAmount$
)";
}

}  // namespace pellamor
