// Runs a report on a company file through the object library, prints it as
// an indented table and writes it as an SVG chart.
//
//   pellamor-report [--report NAME] [--macro NAME | --from DATE --to DATE] [--svg FILE] COMPANY-FILE
#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "examples/report/ReportOutput.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/pmEnumValue.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/system/TextFile.h"

namespace {

using pellamor::automation::Variant;

constexpr const char* kUsage =
    "usage: pellamor-report [--report NAME] [--macro NAME | --from YYYY-MM-DD --to YYYY-MM-DD] [--svg FILE] "
    "COMPANY-FILE";

struct Call {
  std::string report = "ProfitAndLossStandard";
  std::string macro = "All";
  std::string from;
  std::string to;
  std::string svg;
  std::string company;
};

// The report, its period and its dates, read from the call's names.
struct Settings {
  pellamor::fwEnumReports report{};
  pellamor::fwEnumReportDateMacro macro{};
  pellamor::automation::Date from;
  pellamor::automation::Date to;
};

// The call's names, or the misuse that says what is wrong with them.
std::variant<Call, std::string> ReadCall(const std::vector<std::string>& arguments) {
  Call call;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    std::string* value = argument == "--report" ? &call.report
                         : argument == "--macro" ? &call.macro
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
  if (call.from.empty() != call.to.empty())
    return call.from.empty() ? "--to needs --from: a period runs from one date to another"
                             : "--from needs --to: a period runs from one date to another";
  return call;
}

// The code of the row that `value` names in a table keyed by names without
// blanks (the reports, the date macros), or the misuse that names the option,
// the value and the choices.
std::variant<int16_t, std::string> CodeOf(pellamor::foEnumerationType table, std::string_view option,
                                          const std::string& value) {
  const pellamor::PMEnum& rows = pellamor::EnumTable(table);
  if (rows.ItemExists(Variant(value))) return rows.Item(Variant(value))->Code();
  std::string choices;
  for (const pellamor::automation::Ref<pellamor::pmEnumValue>& row : rows)
    choices += (choices.empty() ? "" : ", ") + row->CollectionKey();
  return std::string(option) + " " + value + ": not one of " + choices;
}

// A date as YYYY-MM-DD, or the misuse that names the option and the value.
std::variant<pellamor::automation::Date, std::string> DateOf(std::string_view option, const std::string& value) {
  const bool shaped = value.size() == 10 && value[4] == '-' && value[7] == '-' &&
                      std::all_of(value.begin(), value.end(),
                                  [](unsigned char c) { return std::isdigit(c) || c == '-'; });
  if (shaped) {
    try {
      const pellamor::automation::Date date = pellamor::ModConvertDtypes::XMLToDate(value);
      if (pellamor::ModConvertDtypes::DateToXML(date) == value) return date;
    } catch (const pellamor::automation::ComError&) {
    }
  }
  return std::string(option) + " " + value + ": not a date of the form YYYY-MM-DD";
}

// What the call asks of the report, or the misuse of the first value that
// names nothing.
std::variant<Settings, std::string> SettingsOf(const Call& call) {
  Settings settings;
  const auto report = CodeOf(pellamor::foeReport, "--report", call.report);
  if (const auto* problem = std::get_if<std::string>(&report)) return *problem;
  settings.report = static_cast<pellamor::fwEnumReports>(std::get<int16_t>(report));
  if (call.from.empty()) {
    const auto macro = CodeOf(pellamor::foeReportDateMacro, "--macro", call.macro);
    if (const auto* problem = std::get_if<std::string>(&macro)) return *problem;
    settings.macro = static_cast<pellamor::fwEnumReportDateMacro>(std::get<int16_t>(macro));
    return settings;
  }
  const auto from = DateOf("--from", call.from);
  if (const auto* problem = std::get_if<std::string>(&from)) return *problem;
  const auto to = DateOf("--to", call.to);
  if (const auto* problem = std::get_if<std::string>(&to)) return *problem;
  settings.macro = pellamor::DateMacroCustom;
  settings.from = std::get<pellamor::automation::Date>(from);
  settings.to = std::get<pellamor::automation::Date>(to);
  return settings;
}

int Run(const Call& call, const Settings& settings) {
  pellamor::fenwold::RegisterRequestProcessor();
  const auto connection = pellamor::automation::New<pellamor::FWConnection>();
  connection->Connect("", "Pellamor report", pellamor::fwOpenModeDontCare, call.company);

  const auto report = pellamor::automation::New<pellamor::Report>();
  report->SetBaseReport(settings.report);
  if (settings.macro == pellamor::DateMacroCustom) {
    report->SetStartDate(settings.from);
    report->SetEndDate(settings.to);
  }
  report->SetDateMacro(settings.macro);
  report->Refresh();
  pellamor::examples::PrintReport(*report, std::cout);
  if (!call.svg.empty()) {
    pellamor::winsys::WriteTextFile(call.svg, pellamor::examples::ReportChart(*report));
    std::cout << "\nChart:   " << call.svg << "\n";
  }
  connection->CloseConnection();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::cout << kUsage << "\n\nRuns a report (a name of the report table, default ProfitAndLossStandard) on the\n"
              << "company file over the period a date macro names (default All) or from one date to\n"
              << "another, prints it as a table and, with --svg, writes it as a chart.\n";
    return 0;
  }
  const auto misused = [](const std::string& problem) {
    std::cerr << "pellamor-report: " << problem << "\n" << kUsage << "\n";
    return 2;
  };
  const auto read = ReadCall(arguments);
  if (const auto* problem = std::get_if<std::string>(&read)) return misused(*problem);
  const Call& call = std::get<Call>(read);
  const auto settings = SettingsOf(call);
  if (const auto* problem = std::get_if<std::string>(&settings)) return misused(*problem);
  try {
    return Run(call, std::get<Settings>(settings));
  } catch (const pellamor::automation::ComError& failure) {
    std::cerr << "pellamor-report: " << failure.Description()
              << (failure.Source().empty() ? "" : " (" + failure.Source() + ")") << "\n";
    return 1;
  }
}
