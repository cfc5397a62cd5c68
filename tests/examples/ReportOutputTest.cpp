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

// A label longer than its column is cut with an ellipsis, so that its
// amount stays in line with the others; amounts read with thousands
// separators; a row without amounts ends with its label, not with blanks.
TEST(ReportOutput, LongLabelsAreCutAmountsGroupedAndNoLineEndsInBlanks) {
  const Ref<Report> report = New<Report>();
  report->SetTitle("Trial Balance");
  report->ColumnHeaders()->Add()->SetTitle("");
  const Ref<rptColumnHeader> amounts = report->ColumnHeaders()->Add();
  amounts->SetTitle("Debit");
  amounts->SetDataType(6);
  const auto addRow = [&](const std::string& label, const char* amount) {
    const Ref<rptRow> row = report->ReportRows()->Add();
    row->SetText(label);
    row->Columns()->Add()->SetText(label);
    if (amount != nullptr) row->Columns()->Add()->SetText(amount);
  };
  addRow("Ordinary Income/Expense", nullptr);
  addRow("Checking", "981918.19");
  std::string wide(60, 'L');
  addRow(wide.append(" Sales"), "-1234.5");
  std::ostringstream printed;
  PrintReport(*report, printed);

  std::vector<std::string> lines;
  std::istringstream text(printed.str());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  for (const std::string& line : lines) EXPECT_FALSE(line.ends_with(' ')) << "[" << line << "]";
  ASSERT_EQ(lines.size(), 6u) << printed.str();
  EXPECT_EQ(lines[3], "Ordinary Income/Expense");
  EXPECT_TRUE(lines[4].starts_with("Checking ")) << lines[4];
  EXPECT_TRUE(lines[4].ends_with(" 981,918.19")) << lines[4];
  std::string cut(42, 'L');
  EXPECT_TRUE(lines[5].starts_with(cut.append("\u2026 "))) << lines[5];
  EXPECT_TRUE(lines[5].ends_with(" -1,234.50")) << lines[5];
  EXPECT_EQ(DisplayWidth(lines[5]), DisplayWidth(lines[4]));
}

TEST(ReportOutput, GroupedAmountsReadAsAPersonWritesThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0.00"},          {"999.5", "999.50"},          {"1000", "1,000.00"},
      {"-1234567.891", "-1,234,567.89"}, {"1,234.5", "1,234.50"}, {"n/a", "n/a"},
  };
  for (const auto& [text, grouped] : cases) EXPECT_EQ(GroupedAmount(text), grouped) << text;
}

}  // namespace
}  // namespace pellamor::examples
