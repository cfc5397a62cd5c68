// The conversions from fwXML texts to values: a text either reads or raises
// error 13, whatever it holds.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "platform/automation/VbConvert.h"

using namespace pellamor;

namespace convert = pellamor::ModConvertDtypes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz_support::TextOf(data, size);
  fuzz_support::EndsCleanly([&] { convert::XMLToDate(text); });
  fuzz_support::EndsCleanly([&] {
    std::string amount = text;
    convert::StrToCurrency(amount);
  });
  fuzz_support::EndsCleanly([&] { convert::StrToSingle(text); });
  fuzz_support::EndsCleanly([&] { automation::Val(text); });
  fuzz_support::EndsCleanly([&] { automation::IsNumericText(text); });
  return 0;
}
