// The amount of a check in words, as the check is printed with it: "One
// Hundred Twenty  thousand and 0/100". Every transaction printed as a check
// (checks, sales-tax payment checks) writes its amount with this one function.
#pragma once

#include <string>

#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"

namespace pellamor {

// The amount, first rounded to cents half away from zero as a request sends
// it (so that 10.996 prints "Eleven and 0/100", never "Ten and 0/100"), as
// the words of its whole part in groups of three digits, each followed by
// its scale ("million", "thousand", nothing for the units), then "and", the
// cents in digits and "/100". A group whose words end in "Hundred" or in a
// tens word ends in a blank already, so the blank before the next part is
// doubled, as the printed checks have it. The words reach every amount a
// Currency holds (up to the trillions); a negative amount is "Minus " and
// the words of its size.
PELLAMOR_API std::string AmountInWords(automation::Currency amount);

}  // namespace pellamor
