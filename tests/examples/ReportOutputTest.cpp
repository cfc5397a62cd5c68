// The report printer's table lines up on a terminal whatever its labels
// hold: accented, combined and East Asian characters are padded by the
// columns they take, not by their bytes.
#include "examples/report/ReportOutput.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pellamor/reports/ReportModel.h"

namespace pellamor::examples {
namespace {

using automation::New;
using automation::Ref;

TEST(ReportOutput, DisplayWidthCountsTheColumnsATerminalShows) {
  const struct {
    const char* text;
    size_t width;
  } cases[] = {
      {"", 0},
      {"Office Supplies", 15},
      {"Caf\u00e9 Cr\u00e8me", 10},          // precomposed accents: one column each
      {"Cafe\u0301", 4},                    // a combining accent adds none
      {"\u6771\u4eac\u652f\u5e97", 8},      // CJK: two columns each
      {"\ud55c\uad6d Sales", 10},           // Hangul
      {"\uff21\uff22", 4},                  // fullwidth Latin
      {"Dvo\u0159\u00e1k Bakery", 13},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

TEST(ReportOutput, AmountsLineUpWhateverTheLabelsHold) {
  const Ref<Report> report = New<Report>();
  report->SetTitle("Profit & Loss");
  report->ColumnHeaders()->Add()->SetTitle("");
  report->ColumnHeaders()->Add()->SetTitle("Amount");
  const std::vector<std::string> labels = {"Office Supplies", "Caf\u00e9 Cr\u00e8me", "Cafe\u0301",
                                           "\u6771\u4eac\u652f\u5e97", "Dvo\u0159\u00e1k Bakery"};
  for (const std::string& label : labels) {
    const Ref<rptRow> row = report->ReportRows()->Add();
    row->SetText(label);
    row->Columns()->Add()->SetText(label);
    row->Columns()->Add()->SetText("1,234.50");
  }
  std::ostringstream printed;
  PrintReport(*report, printed);

  std::istringstream lines(printed.str());
  std::string line;
  std::vector<size_t> widths;
  while (std::getline(lines, line))
    if (line.ends_with("1,234.50")) widths.push_back(DisplayWidth(line));
  ASSERT_EQ(widths.size(), labels.size()) << printed.str();
  for (size_t at = 1; at < widths.size(); ++at) EXPECT_EQ(widths[at], widths[0]) << labels[at] << "\n" << printed.str();
}

}  // namespace
}  // namespace pellamor::examples
