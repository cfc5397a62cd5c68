#include "examples/report/ReportOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

namespace pellamor::examples {
namespace {

using automation::Ref;
using automation::Variant;

constexpr int32_t kAmountType = 6;  // the Automation type code of currency columns
constexpr size_t kLabelWidth = 44;
constexpr size_t kCellWidth = 14;

struct Line {
  std::string label;
  int16_t depth;
  fwEnumRptRowType kind;
  std::vector<std::string> cells;  // by column, the label's column included
};

// The report's rows as labels and cells by column position.
std::vector<Line> Lines(Report& report) {
  std::vector<Line> lines;
  for (rptRow* row : report.ReportRows()->Rows()) {
    Line line{row->Text(), std::max<int16_t>(row->IndentLevel(), 0), row->RowType(), {}};
    for (const rptColumn* cell : row->Columns()->Cells()) line.cells.push_back(cell->Text());
    if (line.label.empty() && !line.cells.empty()) line.label = line.cells.front();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The position (from 0) of the last column of amounts; nothing when the
// report has none.
std::optional<size_t> AmountColumn(Report& report) {
  const std::vector<rptColumnHeader*> headers = report.ColumnHeaders()->Headers();
  for (size_t at = headers.size(); at-- > 0;)
    if (headers[at]->DataType() == kAmountType) return at;
  return std::nullopt;
}

std::optional<double> AmountOf(const std::string& text) {
  std::string digits;
  for (const char c : text)
    if (c != ',') digits += c;
  if (digits.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  if (end == digits.c_str() || *end != '\0') return std::nullopt;
  return value;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  }
  return out;
}

std::string Fixed(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

void PrintReport(Report& report, std::ostream& out) {
  out << report.Title() << "\n" << report.Subtitle() << "\n";
  std::string titles(kLabelWidth, ' ');
  const std::vector<rptColumnHeader*> headers = report.ColumnHeaders()->Headers();
  for (size_t at = 1; at < headers.size(); ++at) {
    const std::string title = headers[at]->Title();
    titles += std::string(kCellWidth > title.size() ? kCellWidth - title.size() : 1, ' ') + title;
  }
  out << titles << "\n";
  for (const Line& line : Lines(report)) {
    std::string text = std::string(static_cast<size_t>(line.depth) * 2, ' ') + line.label;
    text.resize(std::max(text.size() + 1, kLabelWidth), ' ');
    for (size_t at = 1; at < line.cells.size(); ++at) {
      const std::string& cell = line.cells[at];
      text += std::string(kCellWidth > cell.size() ? kCellWidth - cell.size() : 1, ' ') + cell;
    }
    out << text << "\n";
  }
}

std::string ReportChart(Report& report) {
  struct Bar {
    std::string label;
    int16_t depth;
    fwEnumRptRowType kind;
    double amount;
  };
  std::vector<Bar> bars;
  if (const auto column = AmountColumn(report)) {
    for (const Line& line : Lines(report)) {
      if (*column >= line.cells.size()) continue;
      if (const auto amount = AmountOf(line.cells[*column])) bars.push_back({line.label, line.depth, line.kind, *amount});
    }
  }
  double largest = 1;
  double smallest = 0;
  for (const Bar& bar : bars) {
    largest = std::max(largest, bar.amount);
    smallest = std::min(smallest, bar.amount);
  }
  constexpr int kWidth = 900, kLabels = 300, kValues = 110, kRow = 24, kTop = 70;
  const int plot = kWidth - kLabels - kValues - 20;
  const double scale = plot / (largest - smallest);
  const int axis = kLabels + static_cast<int>(std::lround(-smallest * scale));
  const int height = kTop + static_cast<int>(bars.size()) * kRow + 20;

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << height
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"20\" y=\"30\" font-size=\"20\" font-weight=\"bold\">" << Escaped(report.Title()) << "</text>\n"
      << "<text x=\"20\" y=\"52\" fill=\"#555\">" << Escaped(report.Subtitle()) << "</text>\n";
  int y = kTop;
  for (const Bar& bar : bars) {
    const bool total = bar.kind == fwRptRowTypeTotal || bar.kind == fwRptRowTypeSubTotal;
    const int length = static_cast<int>(std::lround(std::fabs(bar.amount) * scale));
    const int x = bar.amount < 0 ? axis - length : axis;
    const char* colour = bar.kind == fwRptRowTypeTotal ? "#1b3a5c" : total ? "#4f7aa8" : "#8fb8de";
    svg << "<text x=\"" << 20 + bar.depth * 14 << "\" y=\"" << y + 16 << "\"" << (total ? " font-weight=\"bold\"" : "")
        << ">" << Escaped(bar.label) << "</text>\n"
        << "<rect x=\"" << x << "\" y=\"" << y + 4 << "\" width=\"" << std::max(length, 1) << "\" height=\""
        << kRow - 8 << "\" fill=\"" << colour << "\"/>\n"
        << "<text x=\"" << kWidth - 20 << "\" y=\"" << y + 16 << "\" text-anchor=\"end\">" << Fixed(bar.amount)
        << "</text>\n";
    y += kRow;
  }
  svg << "<line x1=\"" << axis << "\" y1=\"" << kTop << "\" x2=\"" << axis << "\" y2=\"" << y
      << "\" stroke=\"#333\"/>\n</svg>\n";
  return svg.str();
}

}  // namespace pellamor::examples
