/*
 * Turns a filter text into a list of conditions and tests an item's values against them. Parsing
 * eats the text from the left and stores each value unquoted but otherwise unread. Matching
 * fetches the item's value through the caller's lookup and picks the comparison by that value's
 * type first, then by the property's name. So a bad date or sensitivity name passes Parse and
 * raises the parse error only when its condition is tested.
 */
#include "platform/mail/Filter.h"

#include "platform/automation/Format.h"
#include "platform/automation/Text.h"
#include "platform/mail/MailErrors.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pellamor::mail {
namespace {

using automation::EqualsNoCase;
using automation::FoldCase;
using automation::Variant;

struct DisplayName {
  std::string_view shown;
  std::string_view property;
};

// Names missing here pass through as written, so the lookup gets them unchanged.
constexpr DisplayName kDisplayNames[] = {{"File As", "FileAs"}, {"Modified", "LastModificationTime"}};

struct Operator {
  std::string_view text;
  Comparison comparison;
};

// Longest first, so that "<>" is not read as "<".
constexpr Operator kOperators[] = {{"<>", Comparison::NotEqual},   {"<=", Comparison::LessOrEqual},
                                   {">=", Comparison::GreaterOrEqual}, {"=", Comparison::Equal},
                                   {"<", Comparison::Less},        {">", Comparison::Greater}};

// The order matters: a name's index is the number compared with the item's Sensitivity, so
// "Private" stands for 2.
constexpr std::string_view kSensitivityNames[] = {"Normal", "Personal", "Private", "Confidential"};

[[noreturn]] void Unreadable(std::string_view text) {
  throw automation::ComError(errors::CannotParseCondition, errors::kSource,
                             "Cannot parse condition. Error at \"" + std::string(text) + "\".");
}

class Parser {
public:
  explicit Parser(std::string_view text) : text_(text), rest_(text) {}

  // A filter needs at least one condition, so an empty text fails in ReadProperty. Blanks are
  // skipped before the test for the end, so trailing ones do no harm.
  std::vector<Condition> Conditions() {
    std::vector<Condition> conditions{ReadCondition()};
    for (SkipBlanks(); !rest_.empty(); SkipBlanks()) {
      if (!ReadWord("AND")) Unreadable(rest_);
      conditions.push_back(ReadCondition());
    }
    return conditions;
  }

private:
  Condition ReadCondition() {
    SkipBlanks();
    // Inside braces the calls run left to right, so the property is consumed before its operator.
    Condition condition{ReadProperty(), ReadOperator(), {}};
    SkipBlanks();
    condition.value = ReadValue();
    return condition;
  }

  std::string ReadProperty() {
    if (!rest_.starts_with('[')) Unreadable(rest_);
    const size_t close = rest_.find(']');
    if (close == std::string_view::npos) Unreadable(rest_);
    // For "[File As]" close is 8: the seven characters from 1 are the name, and reading goes on at
    // 9.
    const std::string_view shown = rest_.substr(1, close - 1);
    rest_.remove_prefix(close + 1);
    for (const DisplayName& name : kDisplayNames)
      if (EqualsNoCase(name.shown, shown)) return std::string(name.property);
    return std::string(shown);
  }

  Comparison ReadOperator() {
    SkipBlanks();
    for (const Operator& op : kOperators) {
      if (rest_.starts_with(op.text)) {
        rest_.remove_prefix(op.text.size());
        return op.comparison;
      }
    }
    Unreadable(rest_);
  }

  std::string ReadValue() {
    if (rest_.empty() || (rest_[0] != '"' && rest_[0] != '\'')) Unreadable(rest_);
    const char quote = rest_[0];
    std::string value;
    for (size_t i = 1; i < rest_.size(); ++i) {
      if (rest_[i] != quote) {
        value += rest_[i];
      } else if (quote == '\'' && i + 1 < rest_.size() && rest_[i + 1] == '\'') {
        // In 'O''Neill' the quote at 2 is followed by another at 3: one apostrophe is added and 3
        // is skipped. A lone one ends the value, and what follows must then be AND.
        value += quote;
        ++i;
      } else {
        rest_.remove_prefix(i + 1);
        return value;
      }
    }
    // No closing quote was found, so the error shows the whole filter.
    Unreadable(text_);
  }

  bool ReadWord(std::string_view word) {
    // A blank must follow the word, so neither "ANDY" nor an AND that ends the text counts.
    if (rest_.size() <= word.size() || !EqualsNoCase(rest_.substr(0, word.size()), word) ||
        (rest_[word.size()] != ' ' && rest_[word.size()] != '\t'))
      return false;
    rest_.remove_prefix(word.size());
    return true;
  }

  void SkipBlanks() {
    while (!rest_.empty() && (rest_[0] == ' ' || rest_[0] == '\t')) rest_.remove_prefix(1);
  }

  // Both views point into the caller's text, which must outlive the parser.
  std::string_view text_;
  std::string_view rest_;
};

bool Holds(Comparison comparison, int order) {
  switch (comparison) {
    case Comparison::Equal: return order == 0;
    case Comparison::NotEqual: return order != 0;
    case Comparison::Less: return order < 0;
    case Comparison::LessOrEqual: return order <= 0;
    case Comparison::Greater: return order > 0;
    case Comparison::GreaterOrEqual: return order >= 0;
  }
  return false;
}

template <class T> int Order(const T& a, const T& b) { return a < b ? -1 : b < a ? 1 : 0; }

// "Mon 1/16/1981 09:52 PM": the weekday name says nothing the date does not.
automation::Date FilterDate(std::string_view text) {
  // Owns the characters that date views, so it must live until the parse is done.
  const std::string trimmed = automation::Trim(text);
  std::string_view date = trimmed;
  const size_t blank = date.find(' ');
  if (blank != std::string_view::npos &&
      std::none_of(date.begin(), date.begin() + static_cast<ptrdiff_t>(blank), [](char c) { return c >= '0' && c <= '9'; }))
    date.remove_prefix(blank + 1);
  try {
    return automation::ParseGeneralDate(date);
  } catch (const automation::ComError&) {
    Unreadable(text);
  }
}

int32_t FilterSensitivity(std::string_view text) {
  for (size_t i = 0; i < std::size(kSensitivityNames); ++i)
    if (EqualsNoCase(kSensitivityNames[i], text)) return static_cast<int32_t>(i);
  Unreadable(text);
}

// A serial counts days, so 0.5 gives minute 720. The small addend keeps a product such as
// 719.99999999 from falling to 719; seconds are dropped.
double ToMinute(automation::Date date) { return std::floor(date.Serial() * 24 * 60 + 1e-7); }

bool HasKeyword(std::string_view categories, std::string_view keyword) {
  for (;;) {
    const size_t comma = categories.find(',');
    if (EqualsNoCase(automation::Trim(categories.substr(0, comma)), keyword)) return true;
    if (comma == std::string_view::npos) return false;
    categories.remove_prefix(comma + 1);
  }
}

bool ConditionHolds(const Condition& condition, const Variant& actual) {
  if (actual.Type() == automation::VarType::Date)
    return Holds(condition.comparison, Order(ToMinute(actual.AsDate()), ToMinute(FilterDate(condition.value))));
  if (EqualsNoCase(condition.property, "Sensitivity"))
    return Holds(condition.comparison, Order(actual.ToLong(), FilterSensitivity(condition.value)));
  const std::string text = actual.ToString();
  // Only = and <> look at single keywords; the other comparisons order the whole text.
  if (EqualsNoCase(condition.property, "Categories") &&
      (condition.comparison == Comparison::Equal || condition.comparison == Comparison::NotEqual))
    return HasKeyword(text, condition.value) == (condition.comparison == Comparison::Equal);
  return Holds(condition.comparison, Order(FoldCase(text), FoldCase(condition.value)));
}

}  // namespace

Filter Filter::Parse(std::string_view text) {
  Filter filter;
  filter.conditions_ = Parser(text).Conditions();
  return filter;
}

bool Filter::Matches(const Lookup& lookup) const {
  // Stops at the first condition that fails, so later ones are neither looked up nor read.
  return std::all_of(conditions_.begin(), conditions_.end(),
                     [&](const Condition& c) { return ConditionHolds(c, lookup(c.property)); });
}

}  // namespace pellamor::mail
