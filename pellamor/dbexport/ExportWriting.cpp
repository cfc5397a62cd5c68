#include "pellamor/dbexport/ExportWriting.h"

#include <algorithm>
#include <array>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/dbexport/ExportState.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Types.h"
#include "platform/automation/Text.h"

namespace pellamor::dbexport {
namespace {

constexpr std::string_view kMask = "********";
// The elements whose values no log line may show, and the card aggregate,
// whose text holds the card number among its parts.
constexpr std::array<std::string_view, 3> kSecretElements{"SSN", "CreditCardNumber", "CreditCardInfo"};

bool IsSecret(std::string_view field) {
  for (std::string_view secret : kSecretElements)
    if (automation::EqualsNoCase(field, secret)) return true;
  return false;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether UCase(name) is `capitals` (not empty), for an ASCII name: most
// names differ in length or in their last letter, which is seen at once.
bool AsciiUpperCaseIs(std::string_view name, std::string_view capitals) {
  constexpr char kLowerCaseBit = 0x20;
  return name.size() == capitals.size() && (name.back() | kLowerCaseBit) == (capitals.back() | kLowerCaseBit) &&
         automation::EqualsNoCase(name, capitals);
}

// Each of the quotes that CleanText replaces begins with one of these two
// bytes, which most text has none of: each looked for along the text at once.
bool HasQuoteLeads(std::string_view text) {
  return text.find('\xC2') != std::string_view::npos || text.find('\xE2') != std::string_view::npos;
}

// The first `count` characters of the text, as Left gives them. A text is
// seldom cut: the cut one is measured by Left itself.
std::string_view FirstChars(std::string_view text, size_t count) {
  // No text has more characters than bytes.
  if (text.size() <= count) return text;
  return text.substr(0, automation::Left(text, count).size());
}

}  // namespace

// An ASCII name (most are) is compared in place, where ignoring case is the
// same as upper-casing.
bool UpperCaseIs(std::string_view name, std::string_view capitals) {
  return IsAscii(name) ? AsciiUpperCaseIs(name, capitals) : automation::UCase(name) == capitals;
}

void RequireUnicodeText(const std::string& table) {
  ExportState& state = State();
  if (!state.connection->IsMySql() || !state.textChecked.insert(table).second) return;
  auto narrow = automation::New<ado::Recordset>();
  const automation::Variant name(table);
  narrow->Open("SELECT COLUMN_NAME, CHARACTER_SET_NAME FROM information_schema.COLUMNS "
               "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? "
               "AND CHARACTER_SET_NAME NOT IN ('utf8mb4', 'utf16', 'utf16le', 'utf32') ORDER BY ORDINAL_POSITION",
               state.connection, ado::CursorType::ForwardOnly, ado::LockType::ReadOnly, {&name, 1});
  if (narrow->Eof()) return;
  const auto text = [&](std::string_view column) { return narrow->GetField(column)->Value().ToString(); };
  const LibraryError& refusal = errors::TextColumnTooNarrow;
  throw automation::ComError(refusal.number, std::string(refusal.source),
                             refusal.Describe(table + "." + text("COLUMN_NAME") +
                                              " keeps its text in the character set " + text("CHARACTER_SET_NAME")));
}

automation::Ref<ado::Recordset> OpenForNewRows(std::string_view table, ado::CursorType cursor) {
  RequireUnicodeText(std::string(table));
  const ExportState& state = State();
  const std::string name = state.connection->QuotedName(table);
  auto recordset = automation::New<ado::Recordset>();
  recordset->SetCursorLocation(ado::CursorLocation::Client);
  recordset->SetKeepsSavedRows(false);
  // Only the columns are wanted. On the server a first row is not free: after
  // an overwrite's DELETE, inside its transaction, finding one steps over
  // every deleted row not yet purged, which made each line's open cost as
  // much as the rows already written.
  recordset->Open(state.isMySql ? "SELECT * FROM " + name + " LIMIT 0" : "SELECT TOP 1 * FROM " + name,
                  state.connection, cursor, ado::LockType::Optimistic);
  return recordset;
}

// While a writer adds rows, its table's kept recordset is out of the list,
// so that a writer of the same table within it opens one of its own.
DetailRows::DetailRows(const std::string& table) : table_(table) {
  auto& kept = State().detailTables;
  const auto found = kept.find(table_);
  if (found == kept.end()) {
    rows_ = OpenForNewRows(table_);
  } else {
    rows_ = std::move(found->second);
    kept.erase(found);
  }
}

DetailRows::~DetailRows() {
  if (rows_->State() != ado::ObjectState::Open) return;
  rows_->CancelUpdate();
  State().detailTables.try_emplace(table_, std::move(rows_));
}

void CloseDetailTables() noexcept { State().detailTables.clear(); }

std::string CleanText(std::string text) {
  if (!HasQuoteLeads(text)) return text;
  for (std::string_view quote : {"\u0090", "\u2018", "\u00b4"}) text = automation::Replace(text, quote, "'");
  return text;
}

std::string_view CutFor(const ado::ColumnType& column, std::string_view text, Cut rule) {
  if (!ado::IsText(column.type)) return text;
  const auto size = static_cast<size_t>(column.definedSize);
  if (rule == Cut::LongestName) text = FirstChars(text, 255);
  if (size <= 4 || text.size() <= size || automation::CharCount(text) <= size) return text;
  switch (rule) {
    case Cut::KeepTwentyFree:
      return FirstChars(text, size > 20 ? size - 20 : size);
    case Cut::DetailLine:
      return FirstChars(text, size >= 255 ? size - 20 : size);
    case Cut::ToSize:
    case Cut::LongestName:
      break;
  }
  return FirstChars(text, size);
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDateName(std::string_view name) {
  return EndsWith(name, "Date") || name == "TimeCreated" || name == "TimeModified";
}

automation::Variant DateValue(std::string_view text) {
  return automation::Variant(ModConvertDtypes::XMLToDate(automation::Left(text, 10)));
}

std::string_view ColumnName(std::string_view name) {
  return name == "Desc" && State().isMySql ? "Description" : name;
}

void Put(ado::Recordset& row, std::string_view column, const automation::Variant& value) {
  row.SetFieldValue(row.FieldPosition(column), value);
}

void PutCut(ado::Recordset& row, std::string_view column, std::string_view text, Cut rule, bool clean) {
  const int32_t position = row.FieldPosition(column);
  text = CutFor(row.FieldColumn(position).type, text, rule);
  if (clean && HasQuoteLeads(text)) return row.SetFieldText(position, CleanText(std::string(text)));
  row.SetFieldText(position, text);
}

void FillEmptyLongTexts(ado::Recordset& row) {
  if (!State().isMySql) return;
  for (const automation::Ref<ado::Field>& field : *row.GetFields()) {
    if (field->Type() != ado::DataType::LongVarChar) continue;
    const automation::Variant value = field->Value();
    if (value.IsNull() || value.IsEmpty()) field->SetValue(automation::Variant(std::string()));
  }
}

void LogExportError(const automation::ComError& failure, std::string_view source, std::string_view table,
                    std::string_view field, std::string_view value, std::string_view key) {
  std::string line = "ERROR: " + failure.Description() + "(" + std::string(source) + " " + std::string(field) +
                     " in table " + std::string(table) + " " +
                     std::string(IsSecret(field) && !value.empty() ? kMask : value) + " " + std::string(key) + ")";
  int32_t number = failure.Number();
  ThreadExportLog()->LogEntry(number, line);
}

bool LosesOneValue(const automation::ComError& failure) { return failure.Number() == ado::errors::UnknownField; }

bool IsAggregate(std::string_view name, std::span<const std::string_view> others) {
  if (EndsWith(name, "Ret") || EndsWith(name, "Line")) return true;
  for (std::string_view other : others)
    if (name == other) return true;
  return false;
}

// The last seven characters are the last seven bytes when these are ASCII,
// which no byte of a longer character is.
bool IsAddress(std::string_view name) {
  const std::string_view tail = name.substr(name.size() - std::min<size_t>(name.size(), 7));
  return IsAscii(tail) ? AsciiUpperCaseIs(tail, "ADDRESS") : UpperCaseIs(automation::Right(name, 7), "ADDRESS");
}
bool IsCreditCard(std::string_view name) { return UpperCaseIs(name, "CREDITCARDINFO"); }

std::string DetailNameOf(std::string name, std::string_view table) {
  if (EndsWith(name, "Ret")) name.resize(name.size() - 3);
  if (name == "ItemSalesTax") return "ItemSalesTaxGroupLine";
  if (name == "ExpenseLine") return "TxnExpenseLine";
  if (name == "ItemLine") return "TxnItemLine";
  if (name == "ItemGroupLine" && !automation::EqualsNoCase(table, "ItemGroup")) return "TxnItemGroupLine";
  return name;
}

void WriteAddress(ado::Recordset& row, std::string_view name, const xmldom::Node& address, bool clean) {
  PrefixedColumn column(std::string(name) + "_");
  std::string buffer;
  for (const xmldom::Node& part : address.ChildElements())
    PutCut(row, column.Of(part), part.Text(buffer), Cut::ToSize, clean);
}

void WriteCreditCard(ado::Recordset& row, const xmldom::Node& card) {
  std::string buffer;
  for (const xmldom::Node& part : card.ChildElements())
    PutCut(row, part.ElementBaseName(), part.Text(buffer), Cut::ToSize, false);
}

}  // namespace pellamor::dbexport
