// Any text sent to the product as a request, on a small company file made
// afresh for each input: it is answered, or it raises the processor's error;
// nothing crashes the product or the client it runs in.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/fenwold/Product.h"
#include "platform/fenwold/RequestProcessor.h"

using namespace pellamor;

namespace {

namespace fs = std::filesystem;

// A customer with a job, a vendor and an account, as the product's own
// requests add them.
constexpr const char* kCompanyRecords =
    "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 3.0//EN' >"
    "<FWXML><FWXMLMsgsRq onError = \"stopOnError\">"
    "<CustomerAddRq><CustomerAdd><Name>Acme</Name><OpenBalance>100</OpenBalance></CustomerAdd></CustomerAddRq>"
    "<CustomerAddRq><CustomerAdd><Name>Harbour Job</Name><ParentRef><FullName>Acme</FullName></ParentRef>"
    "</CustomerAdd></CustomerAddRq>"
    "<VendorAddRq><VendorAdd><Name>Ironbridge Supply</Name></VendorAdd></VendorAddRq>"
    "<AccountAddRq><AccountAdd><Name>Checking</Name><AccountType>Bank</AccountType></AccountAdd></AccountAddRq>"
    "</FWXMLMsgsRq></FWXML>";

const fs::path& Folder() {
  static const fuzz_support::ScratchFolder folder("request");
  return folder.Path();
}

// The bytes of the company every input starts from, made once. Each input
// writes them out through a stream, which resumes a write that a signal
// interrupts; the fuzzer's timer signal interrupts the copy that
// std::filesystem::copy_file makes, which then fails.
const std::string& PristineCompany() {
  static const std::string pristine = [] {
    const fs::path path = Folder() / "pristine.fww";
    fs::remove(path);
    fenwold::CreateCompanyFile(path);
    const automation::Ref<fenwold::RequestProcessor> processor = automation::New<fenwold::RequestProcessor>();
    processor->OpenConnection("", "Fuzz");
    const std::string ticket = processor->BeginSession(path.string(), 2);
    processor->ProcessRequest(ticket, kCompanyRecords);
    processor->EndSession(ticket);
    processor->CloseConnection();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return pristine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path work = Folder() / "work.fww";
  std::ofstream(work, std::ios::binary | std::ios::trunc) << PristineCompany();
  const automation::Ref<fenwold::RequestProcessor> processor = automation::New<fenwold::RequestProcessor>();
  processor->OpenConnection("", "Fuzz");
  const std::string ticket = processor->BeginSession(work.string(), 2);
  fuzz_support::EndsCleanly([&] { processor->ProcessRequest(ticket, fuzz_support::TextOf(data, size)); });
  processor->CloseConnection();
  return 0;
}
