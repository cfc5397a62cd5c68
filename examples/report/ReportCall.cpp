#include "examples/report/ReportCall.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "pellamor/core/ReportTypes.h"

namespace pellamor::examples {
namespace {

// A row of a table of names: its code and its description, which a call
// names without its blanks, in any letter case, as the library's tables
// find their rows.
struct NamedRow {
  int32_t code;
  std::string_view description;
};

// The rows of one enumeration of report settings, in the order of its members.
template <typename Enumeration> struct RowsOf;

// clang-format off
#define FO_ENUM(type) template <> struct RowsOf<type> { static constexpr NamedRow rows[] = {
#define FO_ENUM_ROW(member, code, description, xmlTag) {member, description},
#define FO_ENUM_END() }; };
#include "pellamor/core/ReportEnumTypes.def"
// clang-format on

constexpr auto kReportRows = [] {
  std::array<NamedRow, std::size(report_rows::kReports)> rows{};
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i] = {report_rows::kReports[i].code, report_rows::kReports[i].description};
  return rows;
}();

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (const char c : text)
    if (c != ' ') kept += c;
  return kept;
}

bool SameIgnoringCase(std::string_view one, std::string_view other) {
  return std::ranges::equal(one, other,
                            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

// The code of the row that `value` names, or the misuse that names the
// option, the value and the choices.
std::variant<int32_t, std::string> CodeOf(std::span<const NamedRow> rows, std::string_view option,
                                          const std::string& value) {
  const std::string wanted = WithoutBlanks(value);
  std::string choices;
  for (const NamedRow& row : rows) {
    const std::string name = WithoutBlanks(row.description);
    if (SameIgnoringCase(name, wanted)) return row.code;
    choices += (choices.empty() ? "" : ", ") + name;
  }
  return std::string(option) + " " + value + ": not one of " + choices;
}

// A date as YYYY-MM-DD that is a day of the calendar, or the misuse that
// names the option and the value.
std::optional<std::string> DateMisuse(std::string_view option, const std::string& value) {
  const bool shaped =
      value.size() == 10 && value[4] == '-' && value[7] == '-' &&
      std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c) || c == '-'; });
  if (!shaped) return std::string(option) + " " + value + ": not a date of the form YYYY-MM-DD";
  const std::chrono::year_month_day day{std::chrono::year(std::stoi(value.substr(0, 4))),
                                        std::chrono::month(static_cast<unsigned>(std::stoi(value.substr(5, 2)))),
                                        std::chrono::day(static_cast<unsigned>(std::stoi(value.substr(8, 2))))};
  if (!day.ok()) return std::string(option) + " " + value + ": no such day";
  return std::nullopt;
}

struct Names {
  std::string report = "ProfitAndLossStandard";
  std::string macro = "All";
};

// The period's checks: both dates or neither, each a day, the first not
// after the second.
std::optional<std::string> PeriodMisuse(const ReportCall& call) {
  if (call.from.empty() != call.to.empty())
    return call.from.empty() ? "--to needs --from: a period runs from one date to another"
                             : "--from needs --to: a period runs from one date to another";
  if (call.from.empty()) return std::nullopt;
  if (auto misuse = DateMisuse("--from", call.from)) return misuse;
  if (auto misuse = DateMisuse("--to", call.to)) return misuse;
  if (call.to < call.from) return "--from " + call.from + " --to " + call.to + ": the period ends before it begins";
  return std::nullopt;
}

}  // namespace

std::variant<ReportCall, std::string> ReadReportCall(const std::vector<std::string>& arguments) {
  ReportCall call;
  Names names;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    std::string* value = argument == "--report"  ? &names.report
                         : argument == "--macro" ? &names.macro
                         : argument == "--from"  ? &call.from
                         : argument == "--to"    ? &call.to
                         : argument == "--svg"   ? &call.svg
                                                 : nullptr;
    if (value) {
      if (++at == arguments.size()) return argument + " needs a value";
      *value = arguments[at];
    } else if (argument.starts_with("-")) {
      return argument + ": no such option";
    } else if (!call.company.empty()) {
      return argument + ": one COMPANY-FILE only";
    } else {
      call.company = argument;
    }
  }
  if (call.company.empty()) return "no COMPANY-FILE";
  const auto report = CodeOf(kReportRows, "--report", names.report);
  if (const auto* misuse = std::get_if<std::string>(&report)) return *misuse;
  call.report = static_cast<fwEnumReports>(std::get<int32_t>(report));
  if (auto misuse = PeriodMisuse(call)) return *misuse;
  if (!call.from.empty()) {
    call.macro = DateMacroCustom;
    return call;
  }
  const auto macro = CodeOf(RowsOf<fwEnumReportDateMacro>::rows, "--macro", names.macro);
  if (const auto* misuse = std::get_if<std::string>(&macro)) return *misuse;
  call.macro = static_cast<fwEnumReportDateMacro>(std::get<int32_t>(macro));
  return call;
}

}  // namespace pellamor::examples
