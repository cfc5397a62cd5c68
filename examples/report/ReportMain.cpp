// Runs a report on a company file through the object library, prints it as
// an indented table and writes it as an SVG chart.
//
//   pellamor-report [--report NAME] [--macro NAME | --from DATE --to DATE] [--svg FILE] COMPANY-FILE
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "examples/report/ReportCall.h"
#include "examples/report/ReportOutput.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/system/TextFile.h"

namespace {

using pellamor::examples::ReportCall;

int Run(const ReportCall& call) {
  pellamor::fenwold::RegisterRequestProcessor();
  const auto connection = pellamor::automation::New<pellamor::FWConnection>();
  connection->Connect("", "Pellamor report", pellamor::fwOpenModeDontCare, call.company);

  const auto report = pellamor::automation::New<pellamor::Report>();
  report->SetBaseReport(call.report);
  if (!call.from.empty()) {
    report->SetStartDate(pellamor::ModConvertDtypes::XMLToDate(call.from));
    report->SetEndDate(pellamor::ModConvertDtypes::XMLToDate(call.to));
  }
  report->SetDateMacro(call.macro);
  report->Refresh();
  pellamor::examples::PrintReport(*report, std::cout);
  if (!call.svg.empty()) {
    // The chart shows the company's figures: its owner's alone, as every
    // file the tools make.
    pellamor::winsys::WriteTextFile(call.svg, pellamor::examples::ReportChart(*report),
                                    pellamor::winsys::Readers::OwnerOnly);
    std::cout << "\nChart:   " << call.svg << "\n";
  }
  connection->CloseConnection();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::cout << pellamor::examples::kReportUsage
              << "\n\nRuns a report (a name of the report table, default ProfitAndLossStandard) on the\n"
              << "company file over the period a date macro names (default All) or from one date to\n"
              << "another, prints it as a table and, with --svg, writes it as a chart.\n";
    return 0;
  }
  const auto misused = [](const std::string& problem) {
    std::cerr << "pellamor-report: " << problem << "\n" << pellamor::examples::kReportUsage << "\n";
    return 2;
  };
  const auto read = pellamor::examples::ReadReportCall(arguments);
  if (const auto* problem = std::get_if<std::string>(&read)) return misused(*problem);
  try {
    return Run(std::get<ReportCall>(read));
  } catch (const pellamor::automation::ComError& failure) {
    std::cerr << "pellamor-report: " << failure.Description()
              << (failure.Source().empty() ? "" : " (" + failure.Source() + ")") << "\n";
    return 1;
  }
}
