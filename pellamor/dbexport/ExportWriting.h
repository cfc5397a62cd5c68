// What every writer of the database export shares: opening a table for new
// rows, the text rules (clean-up, cuts, dates), writing a value into a
// column, and the log line of a failure.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/ado/Recordset.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/xml/Dom.h"

namespace pellamor::dbexport {

// A server keeps text in the character set of each column, and one that
// cannot hold every character (latin1, a server's own default) would refuse
// the company's text value by value. A table that the export writes and
// whose text columns do so raises TextColumnTooNarrow, naming the first such
// column, the first time the export comes to the table; the database's other
// tables are none of the export's business. A database file holds Unicode.
void RequireUnicodeText(const std::string& table);

// The table's columns with no row read, ready for new rows, each of which
// it keeps only until the next is saved: no writer reads its rows back. The
// client cursor reads what it opens whole; the one-row query keeps that to
// the column list. The table must hold every character (RequireUnicodeText).
automation::Ref<ado::Recordset> OpenForNewRows(std::string_view table,
                                               ado::CursorType cursor = ado::CursorType::ForwardOnly);

// The new rows of a detail table, added to the table's recordset: opened by
// the table's first row in the export and kept until the export ends, so
// that its columns are read once and its rows that give the same columns are
// saved by one statement. A writer that begins rows of a table while another
// is still writing it has a recordset of its own. A row left unsaved (a
// failure, a block that makes no row) is dropped when the writer is done.
class DetailRows {
public:
  explicit DetailRows(const std::string& table);
  ~DetailRows();
  DetailRows(const DetailRows&) = delete;
  DetailRows& operator=(const DetailRows&) = delete;

  ado::Recordset& operator*() const { return *rows_; }
  ado::Recordset* operator->() const { return rows_.get(); }

private:
  std::string table_;
  automation::Ref<ado::Recordset> rows_;
};

// Lets the kept recordsets of the detail tables go: the export has ended.
void CloseDetailTables() noexcept;

// The text the export writes: the characters of Windows-1252's codes 144,
// 145 (the left single quotation mark) and 180 (the acute accent) become
// apostrophes. Every other character arrives as it is: the values are bound,
// never spliced into a statement, and both kinds of database hold Unicode.
std::string CleanText(std::string text);

// How a writer shortens a text that is longer than its column. Only text
// columns are cut: a number, a date or a Boolean is written whole and
// refused by its column when it does not fit, never stored as a shorter,
// different value.
enum class Cut {
  ToSize,            // to the column's size
  KeepTwentyFree,    // the record loop: to the size less 20 when the size is above 20
  DetailLine,        // the line details: to the size less 20 when the size is 255 or more
  LongestName,       // first to 255 characters, then to the column's size
};
// The text cut: its first characters, a view of the text given.
std::string_view CutFor(const ado::ColumnType& column, std::string_view text, Cut rule);

// The text without its leading and trailing spaces, as Trim makes it, as a
// view of the text given.
std::string_view Trimmed(std::string_view text);

// An element whose name says it holds a date (ending in "Date", or
// TimeCreated and TimeModified): written as the date alone.
bool IsDateName(std::string_view name);
automation::Variant DateValue(std::string_view text);

// The column that the element named `name` goes to: on MySQL "Desc" is
// Description. The name itself otherwise, without a copy.
std::string_view ColumnName(std::string_view name);

// Writes value into the row's column `column` (3265 when there is none,
// 0x80040E21 when the column cannot take it).
void Put(ado::Recordset& row, std::string_view column, const automation::Variant& value);
// The text cut by `rule` for the column, then written.
void PutCut(ado::Recordset& row, std::string_view column, std::string_view text, Cut rule, bool clean);

// On MySQL, the long-text columns of the row that were left unset are
// written as the empty text.
void FillEmptyLongTexts(ado::Recordset& row);

// One line of the export log for the failure: "ERROR: " + description +
// "(" + source + " " + field + " in table " + table + " " + value + " " +
// key + ")", with the failure's number. A card number or social security
// number is masked.
void LogExportError(const automation::ComError& failure, std::string_view source, std::string_view table,
                    std::string_view field, std::string_view value, std::string_view key);

// Whether the failure costs one value only, so that the writer goes on:
// the row has no such column.
bool LosesOneValue(const automation::ComError& failure);

// Inline, so that an ending given as a literal is compared in place.
inline bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }
// Whether UCase(name) is `capitals`, ASCII capitals.
bool UpperCaseIs(std::string_view name, std::string_view capitals);

// The kinds of element of a record. An aggregate (a line, a block of custom
// fields, ...) is a row of a detail table: its name ends in "Ret" or "Line"
// or is one of `others`; kRecordAggregates are those of a record of one type.
inline constexpr auto kRecordAggregates =
    std::to_array<std::string_view>({"SalesOrPurchase", "SalesAndPurchase", "LinkedTxn", "EmployeePayrollInfo"});
bool IsAggregate(std::string_view name, std::span<const std::string_view> others);
bool IsAddress(std::string_view name);
bool IsCreditCard(std::string_view name);

// The detail table's name (less "Detail") of an aggregate of a record of
// `table`.
std::string DetailNameOf(std::string name, std::string_view table);

// The names of the columns of an element's parts: a prefix (the element's
// name and "_"), then a part's name, spelt in one buffer from part to part.
class PrefixedColumn {
public:
  explicit PrefixedColumn(std::string prefix) : column_(std::move(prefix)), prefix_(column_.size()) {}
  const std::string& Of(const xmldom::Node& part) {
    return column_.replace(prefix_, std::string::npos, part.ElementBaseName());
  }

private:
  std::string column_;
  size_t prefix_;
};

// An address: a column per part, named by the address, "_" and the part.
void WriteAddress(ado::Recordset& row, std::string_view name, const xmldom::Node& address, bool clean);
// A card's parts go to the columns of their own names.
void WriteCreditCard(ado::Recordset& row, const xmldom::Node& card);

}  // namespace pellamor::dbexport
