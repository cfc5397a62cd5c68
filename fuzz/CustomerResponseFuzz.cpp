// A customer query answered with any text: the builder reads the status, the
// collection loads the records. A text that is no response must end as a
// status in Errors or a raised error, never with members half read.
#include <cstdlib>

#include "bench/PreparedProcessor.h"
#include "fuzz/FuzzSupport.h"
#include "pellamor/lists/Customers.h"

using namespace pellamor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const automation::Ref<bench_support::PreparedProcessor> processor =
      bench_support::PreparedProcessor::InstallInSession({});
  processor->SetResponse(fuzz_support::TextOf(data, size));
  const automation::Ref<pellamor::Customers> customers = automation::New<pellamor::Customers>();
  fuzz_support::EndsCleanly([&] {
    const int32_t count = customers->GetAll();
    if (count != customers->Count()) std::abort();
  });
  return 0;
}
