// Runs a report on a company file through the object library, prints it as
// an indented table and writes it as an SVG chart.
//
//   pellamor-report [--report NAME] [--macro NAME | --from DATE --to DATE] [--svg FILE] COMPANY-FILE
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "examples/report/ReportOutput.h"
#include "pellamor/core/EnumTexts.h"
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

std::optional<Call> ReadCall(const std::vector<std::string>& arguments) {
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
      if (++at == arguments.size()) return std::nullopt;
      *value = arguments[at];
    } else if (argument.starts_with("-") || !call.company.empty()) {
      return std::nullopt;
    } else {
      call.company = argument;
    }
  }
  if (call.company.empty() || call.from.empty() != call.to.empty()) return std::nullopt;
  return call;
}

int Run(const Call& call) {
  pellamor::fenwold::RegisterRequestProcessor();
  const auto connection = pellamor::automation::New<pellamor::FWConnection>();
  connection->Connect("", "Pellamor report", pellamor::fwOpenModeDontCare, call.company);

  const auto report = pellamor::automation::New<pellamor::Report>();
  // The report table is keyed by the reports' names without blanks.
  const auto row = pellamor::EnumTable(pellamor::foeReport).Item(Variant(call.report));
  report->SetBaseReport(static_cast<pellamor::fwEnumReports>(row->Code()));
  if (call.from.empty()) {
    report->SetDateMacro(
        static_cast<pellamor::fwEnumReportDateMacro>(pellamor::EnumFromKey(call.macro, pellamor::foeReportDateMacro)));
  } else {
    report->SetStartDate(pellamor::ModConvertDtypes::XMLToDate(call.from));
    report->SetEndDate(pellamor::ModConvertDtypes::XMLToDate(call.to));
    report->SetDateMacro(pellamor::DateMacroCustom);
  }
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
  const auto call = ReadCall(arguments);
  if (!call) {
    std::cerr << kUsage << "\n";
    return 2;
  }
  try {
    return Run(*call);
  } catch (const pellamor::automation::ComError& failure) {
    std::cerr << "pellamor-report: " << failure.Description() << " (" << failure.Source() << ")\n";
    return 1;
  }
}
