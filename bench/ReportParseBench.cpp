// Reading a 20,000-row report response: the parse into the report's table
// and both depth passes, against a bare DOM load of the same text. The
// report's work beyond the load is its rows, cells and keys; the ratio says
// what it costs relative to the load it cannot do without.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/BenchSupport.h"
#include "pellamor/reports/Report.h"
#include "platform/xml/Dom.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using bench_support::MeasureAgainst;
using bench_support::TimedRuns;

constexpr int kRows = 20'000;

void AppendRow(std::string& out, const char* kind, int number, const std::string& label, const std::string& amount,
               const std::string& path = {}) {
  out += "<" + std::string(kind) + " rowNumber=\"" + std::to_string(number) + "\">";
  if (!path.empty()) out += "<RowData rowType=\"account\" value=\"" + path + "\"/>";
  out += "<ColData colID=\"1\" value=\"" + label + "\"/><ColData colID=\"2\" value=\"" + amount + "\"/></" + kind + ">";
}

// A profit and loss of many sections: a heading, nine accounts and a total each.
const std::string& Response() {
  static const std::string response = [] {
    std::string out =
        "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><GeneralSummaryReportQueryRs statusCode=\"0\" "
        "statusSeverity=\"Info\" statusMessage=\"Status OK\"><ReportRet><ReportTitle>Profit &amp; Loss</ReportTitle>"
        "<NumRows>20000</NumRows><NumColumns>2</NumColumns><NumColTitleRows>1</NumColTitleRows>"
        "<ColDesc colID=\"1\" dataType=\"STRTYPE\"><ColTitle titleRow=\"1\"/><ColType>Label</ColType></ColDesc>"
        "<ColDesc colID=\"2\" dataType=\"AMTTYPE\"><ColTitle titleRow=\"1\" value=\"TOTAL\"/>"
        "<ColType>Amount</ColType></ColDesc><ReportData>";
    int number = 0;
    for (int section = 0; number < kRows; ++section) {
      const std::string name = "Section " + std::to_string(section);
      out += "<TextRow rowNumber=\"" + std::to_string(++number) + "\" value=\"" + name + "\"/>";
      for (int account = 0; account < 9 && number < kRows - 1; ++account)
        AppendRow(out, "DataRow", ++number, "Account " + std::to_string(account), "1,234.50",
                  name + ":Account " + std::to_string(account));
      AppendRow(out, "SubtotalRow", ++number, "Total " + name, "11,110.50");
    }
    out += "</ReportData></ReportRet></GeneralSummaryReportQueryRs></FWXMLMsgsRs></FWXML>";
    return out;
  }();
  return response;
}

void MeasureReport(benchmark::State& state, fwEnumReports code) {
  const std::string& response = Response();
  Ref<Report> report;
  MeasureAgainst(
      state,
      [&] {
        xmldom::Document document = xmldom::Document::New();
        document.LoadXml(response);
        xmldom::Node answer = document.DocumentElement().Child().Child();
        report->FromDom(answer);
        report->ComputeIndentLevels();
        if (report->ReportRows()->Count() != kRows) std::abort();
      },
      [&] {
        xmldom::Document document = xmldom::Document::New();
        benchmark::DoNotOptimize(document.LoadXml(response));
      },
      [&] {
        report = New<Report>();
        report->SetBaseReport(code);
      });
  state.counters["response_bytes"] = static_cast<double>(response.size());
}

// The rule of totals (a profit and loss) and the rule of row paths (a
// transaction list) over the same rows.
void BM_ParseAndIndentByTotals(benchmark::State& state) { MeasureReport(state, fwRptProfitAndLossStandard); }
void BM_ParseAndIndentByRowPath(benchmark::State& state) { MeasureReport(state, fwRptTxnListByDate); }

BENCHMARK(BM_ParseAndIndentByTotals)->Apply(TimedRuns);
BENCHMARK(BM_ParseAndIndentByRowPath)->Apply(TimedRuns);

}  // namespace
}  // namespace pellamor

BENCHMARK_MAIN();
