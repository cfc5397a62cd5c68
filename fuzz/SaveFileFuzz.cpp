// Any file loaded as a customer save file into a collection that already
// holds members: it is read, or it raises and the members stay as they were.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "bench/PreparedProcessor.h"
#include "fuzz/FuzzSupport.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"

using namespace pellamor;

namespace {

// The members the collection holds before each input is loaded.
constexpr std::string_view kLoadedFile =
    "<Pellamor><FWXMLMsgsRq onError = \"continueOnError\">"
    "<CustomerQueryRs requestID = \"1\"><CustomerRet><ListID>80000001-1673281620</ListID>"
    "<EditSequence>1673251307</EditSequence><Name>Riverside Garage</Name><FullName>Riverside Garage</FullName>"
    "<IsActive>true</IsActive><Sublevel>0</Sublevel></CustomerRet></CustomerQueryRs>"
    "<CustomerQueryRs requestID = \"2\"><CustomerRet><ListID>80000002-1673281620</ListID>"
    "<EditSequence>1673251308</EditSequence><Name>Quay Café</Name><FullName>Quay Café</FullName>"
    "<IsActive>true</IsActive><Sublevel>0</Sublevel></CustomerRet></CustomerQueryRs>"
    "</FWXMLMsgsRq></Pellamor>";

std::string FilePath(std::string_view name) {
  // The folder is a function-local static: it is made on the first call and then shared by all
  // inputs. The name "loaded" gives loaded.xml in it.
  static const fuzz_support::ScratchFolder folder("save-file");
  return (folder.Path() / (std::string(name) + ".xml")).string();
}

void Write(const std::string& path, std::string_view text) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // anything loads it. Truncating drops what a longer earlier input left.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::vector<std::string> MemberIds(pellamor::Customers& customers) {
  std::vector<std::string> ids;
  for (const automation::Ref<pellamor::Customer>& customer : customers) ids.push_back(customer->ListID());
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs once, on the first input: the processor is installed before the first collection is made,
  // and the two-member file is written for every later input to load.
  static const std::string loadedPath = [] {
    bench_support::PreparedProcessor::InstallInSession({});
    const std::string path = FilePath("loaded");
    Write(path, kLoadedFile);
    return path;
  }();
  const std::string inputPath = FilePath("input");
  Write(inputPath, fuzz_support::TextOf(data, size));

  // A new collection for each input, so none starts with members from the one before.
  const automation::Ref<pellamor::Customers> customers = automation::New<pellamor::Customers>();
  customers->LoadFromXml(loadedPath);
  const std::vector<std::string> before = MemberIds(*customers);
  // Without two members to lose, the comparison after a failed load would prove nothing.
  if (before.size() != 2) std::abort();
  try {
    // A load that succeeds is not compared. Only ComError counts as a proper refusal; another
    // exception leaves this function uncaught.
    customers->LoadFromXml(inputPath);
  } catch (const automation::ComError&) {
    if (MemberIds(*customers) != before) std::abort();  // a failed load lost or changed members
  }
  std::filesystem::remove(inputPath);
  return 0;
}
