/*
 * Turns a report into a table for a terminal or an SVG bar chart. Both forms first flatten the
 * report's rows through Lines into a label, a depth, a kind and cells by column position, so cell
 * n belongs to column header n. The table pads and cuts text by the columns it takes on a
 * terminal. The chart parses the last amount column back into numbers, scales bars around a zero
 * axis and drops rows without an amount. GroupedAmount formats the amounts of both.
 */
#include "examples/report/ReportOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <sstream>
#include <vector>

#include "platform/xml/Utf8.h"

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
    // A negative indent becomes 0, since the table casts the depth to an unsigned count of blanks,
    // where -1 would be enormous.
    Line line{row->Text(), std::max<int16_t>(row->IndentLevel(), 0), row->RowType(), {}};
    for (const rptColumn* cell : row->Columns()->Cells()) line.cells.push_back(cell->Text());
    // A row without text of its own takes its first cell as its label; the table prints cells from
    // position 1 on, so that cell is not shown twice.
    if (line.label.empty() && !line.cells.empty()) line.label = line.cells.front();
    lines.push_back(std::move(line));
  }
  return lines;
}

// The position (from 0) of the last column of amounts; nothing when the
// report has none.
std::optional<size_t> AmountColumn(Report& report) {
  const std::vector<rptColumnHeader*> headers = report.ColumnHeaders()->Headers();
  // The test compares before it decrements, so the body sees size - 1 down to 0 and the unsigned
  // index never indexes past the front; no headers, no pass.
  for (size_t at = headers.size(); at-- > 0;)
    if (headers[at]->DataType() == kAmountType) return at;
  return std::nullopt;
}

// Commas are dropped first, so "1,234.50" reads as 1234.5. The rest must be a number to its end:
// "12 units" gives nothing, and so does an empty cell.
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

// Works character by character in one pass, so the ampersand of an entity just written is not
// escaped again.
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

// The characters a terminal shows two columns wide (East Asian Wide and
// Fullwidth: Hangul, CJK, kana, fullwidth forms, emoji) and those it puts
// on the one before (combining marks), as ranges of code points.
struct CodeRange {
  // Both ends belong to the range.
  char32_t first, last;
};
constexpr CodeRange kWide[] = {{0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
                               {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
                               {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
                               {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
constexpr CodeRange kCombining[] = {{0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
                                    {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};

bool InRanges(char32_t c, std::span<const CodeRange> ranges) {
  return std::any_of(ranges.begin(), ranges.end(), [c](const CodeRange& r) { return c >= r.first && c <= r.last; });
}

// text in width columns: followed by blanks up to them, or cut to leave one
// blank, with an ellipsis where it was cut.
std::string FittedTo(const std::string& text, size_t width) {
  // Text of exactly width columns is cut too, as no blank would be left: at width 44, 43 columns
  // get one blank, while 44 are cut to at most 42, the ellipsis and a blank. The width must be at
  // least 2, or the unsigned width - 2 below wraps.
  if (const size_t used = DisplayWidth(text); used < width) return text + std::string(width - used, ' ');
  std::string cut;
  size_t used = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    // Moves pos past the character. One that does not decode counts as one column, but its own
    // bytes are copied.
    const char32_t c = xmldom::NextUtf8Character(text, pos).value_or(U'?');
    // Combining marks count 0, so a mark after the last character that fits stays with it.
    const size_t columns = InRanges(c, kCombining) ? 0 : InRanges(c, kWide) ? 2 : 1;
    if (used + columns > width - 2) break;
    cut.append(text, start, pos - start);
    used += columns;
  }
  return cut + "\u2026" + std::string(width - 1 - used, ' ');
}

std::string WithoutTrailingBlanks(std::string text) {
  // For text of blanks alone the search gives npos, and npos + 1 wraps to 0, which erases
  // everything.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Blanks up to width columns, at least one, followed by text.
std::string AlignedRight(const std::string& text, size_t width) {
  const size_t used = DisplayWidth(text);
  return std::string(width > used ? width - used : 1, ' ') + text;
}

// Rounding comes before grouping, so -0.001 becomes "-0.00", reads back as zero and loses its
// sign.
std::string Fixed(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", value);
  return GroupedAmount(text);
}

}  // namespace

std::string GroupedAmount(const std::string& text) {
  const std::optional<double> amount = AmountOf(text);
  if (!amount) return text;
  char fixed[48];
  std::snprintf(fixed, sizeof fixed, "%.2f", std::fabs(*amount));
  std::string digits(fixed);
  const size_t point = digits.find('.');
  // Goes from the point leftwards, so positions still to come stay valid: 1234567.50 gets a comma
  // at 4, then at 1. With three digits or fewer none is put in.
  for (size_t at = point; at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return (*amount < 0 ? "-" : "") + digits;
}

size_t DisplayWidth(std::string_view text) {
  size_t width = 0;
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = xmldom::NextUtf8Character(text, pos).value_or(U'?');
    width += InRanges(c, kCombining) ? 0 : InRanges(c, kWide) ? 2 : 1;
  }
  return width;
}

void PrintReport(Report& report, std::ostream& out) {
  out << report.Title() << "\n" << report.Subtitle() << "\n";
  std::string titles(kLabelWidth, ' ');
  const std::vector<rptColumnHeader*> headers = report.ColumnHeaders()->Headers();
  for (size_t at = 1; at < headers.size(); ++at) titles += AlignedRight(headers[at]->Title(), kCellWidth);
  out << WithoutTrailingBlanks(std::move(titles)) << "\n";
  const auto shown = [&](const std::string& cell, size_t column) {
    // Cells beyond the last header have no type to look up and are shown as they are.
    const bool amount = column < headers.size() && headers[column]->DataType() == kAmountType;
    return amount ? GroupedAmount(cell) : cell;
  };
  for (const Line& line : Lines(report)) {
    // The indent counts towards the label's width, so a deeper row has its label cut sooner.
    std::string text = FittedTo(std::string(static_cast<size_t>(line.depth) * 2, ' ') + line.label, kLabelWidth);
    for (size_t at = 1; at < line.cells.size(); ++at) text += AlignedRight(shown(line.cells[at], at), kCellWidth);
    out << WithoutTrailingBlanks(std::move(text)) << "\n";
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
  // Starting from 1 and 0 keeps zero within the scale and the span at least 1, so a chart without
  // bars, or with zeros alone, does not divide by zero.
  double largest = 1;
  double smallest = 0;
  for (const Bar& bar : bars) {
    largest = std::max(largest, bar.amount);
    smallest = std::min(smallest, bar.amount);
  }
  constexpr int kWidth = 900, kLabels = 300, kValues = 110, kRow = 24, kTop = 70;
  const int plot = kWidth - kLabels - kValues - 20;
  const double scale = plot / (largest - smallest);
  // With amounts 500 and -100 the plot's 470 units span 600: the axis falls at 300 + 78 = 378, and
  // the longer bar ends at 378 + 392 = 770, where the room for the values begins.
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
    // An SVG width cannot be negative, so a bar below zero starts its length left of the axis and
    // ends on it.
    const int x = bar.amount < 0 ? axis - length : axis;
    const char* colour = bar.kind == fwRptRowTypeTotal ? "#1b3a5c" : total ? "#4f7aa8" : "#8fb8de";
    // A length that rounds to 0 is still drawn one unit wide, so the row keeps a visible mark.
    svg << "<text x=\"" << 20 + bar.depth * 14 << "\" y=\"" << y + 16 << "\"" << (total ? " font-weight=\"bold\"" : "")
        << ">" << Escaped(bar.label) << "</text>\n"
        << "<rect x=\"" << x << "\" y=\"" << y + 4 << "\" width=\"" << std::max(length, 1) << "\" height=\""
        << kRow - 8 << "\" fill=\"" << colour << "\"/>\n"
        << "<text x=\"" << kWidth - 20 << "\" y=\"" << y + 16 << "\" text-anchor=\"end\">" << Fixed(bar.amount)
        << "</text>\n";
    y += kRow;
  }
  // Drawn last to lie over the bars' edges; y now stands below the last row.
  svg << "<line x1=\"" << axis << "\" y1=\"" << kTop << "\" x2=\"" << axis << "\" y2=\"" << y
      << "\" stroke=\"#333\"/>\n</svg>\n";
  return svg.str();
}

}  // namespace pellamor::examples
