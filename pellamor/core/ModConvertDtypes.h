// The conversions between fwXML texts and the library's values.
//
// Every record reads its response fields and writes its request fields
// through these, so dates, amounts, quantities, prices and flags have one
// form throughout the library. Texts are in the fixed United States form
// whatever the machine's settings.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor::ModConvertDtypes {

// Exchange rates: 0 for the empty text; otherwise the text read as a
// currency (four decimals), then made a Single. Error 13 for a text that is
// not a number.
PELLAMOR_API float StrToSingle(std::string_view text);

// 0 for the empty text; otherwise one trailing "%" is taken off (from the
// caller's text too) and the rest read as a currency. Error 13 for a text
// that is not a number.
PELLAMOR_API automation::Currency StrToCurrency(std::string& text);
// The same reading of a text that stays as it is.
PELLAMOR_API automation::Currency AmountOfText(std::string_view text);

// "yyyy-mm-dd" or "yyyy-mm-ddThh:nn:ss", anything after the seconds (a
// time-zone offset) ignored, so the time is taken as written; "None" and the
// empty text are the empty date. A text that does not read at those
// positions goes to the general date conversion, whose error 13 reaches the
// caller.
PELLAMOR_API automation::Date XMLToDate(std::string_view text);

// "None" for the empty date, otherwise "yyyy-mm-dd".
PELLAMOR_API std::string DateToXML(automation::Date value);

// As DateToXML below fwXML 2.0 (the session's version); from 2.0 on the
// date and time, "yyyy-mm-ddThh:nn:ss" on a 24-hour clock.
PELLAMOR_API std::string DateTimeToXML(automation::Date value);

// Quantities, prices, costs and rates: "0000000.0000".
PELLAMOR_API std::string QuantityToXML(automation::Currency value);
PELLAMOR_API std::string PriceToXML(automation::Currency value);

// The amount-as-text properties of lines: "#,##0.00", halves away from zero.
PELLAMOR_API std::string CurrencyToDisplay(automation::Currency value);

// Request amounts: "#######0.00", the exact value rounded to cents with
// halves away from zero.
PELLAMOR_API std::string AmountToXML(automation::Currency value);

// The product keeps an amount to the cent and refuses a finer one: so is an
// amount that a client sets refused, where it is set, rather than sent
// rounded while the record keeps it unrounded. Error 5 (Invalid procedure
// call or argument) from raiser, naming the value.
PELLAMOR_API void RefuseFinerThanCents(automation::Currency value, std::string_view raiser);

// "1" or "0".
PELLAMOR_API std::string BoolToXML(bool value);

}  // namespace pellamor::ModConvertDtypes
