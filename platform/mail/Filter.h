// The conditions of Items.Find and Items.Restrict.
//
// A filter is one or more comparisons joined by AND:
//
//   [MessageClass] = "IPM.Contact"
//   [Sensitivity] <> 'Private' AND [MessageClass] = "IPM.Contact"
//   [File As] = 'O''Neill'
//   [Modified] > "Mon 1/16/1981 09:52 PM"
//
// A property is named in brackets by its name or by the name the client
// shows ("File As", "Modified"). A value is quoted with double quotes, which
// cannot be escaped, or with apostrophes, where two apostrophes stand for
// one; so an apostrophe left alone inside 'x' is a parse error. Texts compare
// without regard to case; Categories matches when the value is one of the
// item's keywords; Sensitivity takes the names Normal, Personal, Private and
// Confidential; a date value is "ddd ddddd hh:mm AMPM" in the fixed locale and
// compares to the minute.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::mail {

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct PELLAMOR_API Condition {
  std::string property;  // the property's own name: "FileAs", "LastModificationTime"
  Comparison comparison;
  std::string value;     // unquoted
};

class PELLAMOR_API Filter {
public:
  // Error CannotParseCondition for a text that is not a filter.
  static Filter Parse(std::string_view text);

  // The value of an item's property by name.
  using Lookup = std::function<automation::Variant(std::string_view property)>;
  bool Matches(const Lookup& lookup) const;

  const std::vector<Condition>& Conditions() const noexcept { return conditions_; }

private:
  std::vector<Condition> conditions_;
};

}  // namespace pellamor::mail
