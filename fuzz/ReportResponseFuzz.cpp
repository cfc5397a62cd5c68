// A report refreshed with any text as the product's answer, once as a
// summary and once as a detail report (each nests its rows by its own rule):
// the text is read into the headers and rows, or the refresh raises, and a
// read report holds every row it counts.
#include <cstdlib>

#include "bench/PreparedProcessor.h"
#include "fuzz/FuzzSupport.h"
#include "pellamor/reports/Report.h"

using namespace pellamor;

namespace {

void CheckRows(Report& report) {
  const automation::Ref<rptRows> rows = report.ReportRows();
  if (static_cast<int32_t>(rows->Rows().size()) != rows->Count()) std::abort();
}

void Refresh(fwEnumReports kind) {
  const automation::Ref<Report> report = automation::New<Report>();
  report->SetBaseReport(kind);
  fuzz_support::EndsCleanly([&] {
    if (report->Refresh() != 0) std::abort();
    CheckRows(*report);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const automation::Ref<bench_support::PreparedProcessor> processor =
      bench_support::PreparedProcessor::InstallInSession({});
  processor->SetResponse(fuzz_support::TextOf(data, size));
  Refresh(fwRptProfitAndLossStandard);
  Refresh(fwRptTxnListByDate);
  return 0;
}
