// Currency arithmetic the product's own way, where its amounts must come out
// as the product's do: a currency value taken as a double, divided or
// multiplied in double precision, and the double converted back as
// Currency::FromDouble converts it (halves to even, from the double's exact
// value). 100 ÷ 3 is 33.3333, and 0.025 ÷ 100 is 0.0003 where the exact
// decimal quotient (Currency::DividedBy) goes to the even 0.0002: the double
// holds 0.025 a little above it. Products of two currency values stay exact
// (Currency::operator*); only the quotient or the rate goes through a double.
#pragma once

#include <cstdint>

#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"

namespace pellamor::automation {

namespace errors {
inline constexpr int32_t DivisionByZero = 11;
}

// value ÷ divisor in double precision; error 11 for a divisor of 0, 6 when
// the quotient is out of the currency range.
PELLAMOR_API Currency DividedInDouble(Currency value, double divisor);
// value × factor in double precision; error 6 out of the range.
PELLAMOR_API Currency TimesInDouble(Currency value, double factor);

}  // namespace pellamor::automation
