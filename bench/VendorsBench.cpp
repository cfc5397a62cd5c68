// The vendor list, by the customers' method (bench/README.md; the counter
// `ratio` is how many times more CPU the library spends), at 10,000 and
// 100,000 vendors, each with an address:
//   GetAllPrepared  GetAll from a prepared response into an empty collection
//                   vs  pugixml parsing it
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/BenchSupport.h"
#include "pellamor/lists/Vendors.h"

namespace {

using pellamor::Vendors;
using pellamor::bench_support::AtCompanySizes;

void AppendVendor(std::string& rets, int id) {
  const std::string name = "Vendor " + std::to_string(id);
  rets += "<VendorRet><ListID>" + std::to_string(id) + "-1700000000</ListID><TimeCreated>2023-01-09T08:00:00"
          "</TimeCreated><TimeModified>2023-01-09T08:00:00</TimeModified><EditSequence>1700000000</EditSequence>"
          "<Name>" + name + "</Name><IsActive>true</IsActive><CompanyName>" + name +
          " Supplies</CompanyName><VendorAddress><Addr1>" + std::to_string(id) +
          " Mill Lane</Addr1><City>Leeds</City><PostalCode>LS1 4AP</PostalCode></VendorAddress><Phone>0113 496 0000"
          "</Phone><Email>orders@example.com</Email><NameOnCheck>" + name +
          "</NameOnCheck><Balance>125.50</Balance></VendorRet>";
}

// One response per size, made on first use and kept for the run.
const std::string& KeptResponseOf(int vendors) {
  static std::map<int, std::string> responses;
  std::string& response = responses[vendors];
  if (!response.empty()) return response;
  std::string rets;
  for (int id = 1; id <= vendors; ++id) AppendVendor(rets, id);
  response = "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><VendorQueryRs requestID=\"1\" statusCode=\"0\" "
             "statusSeverity=\"Info\" statusMessage=\"Status OK\">" +
             rets + "</VendorQueryRs></FWXMLMsgsRs></FWXML>";
  return response;
}

void BM_GetAllPrepared(benchmark::State& state) {
  const int vendors = static_cast<int>(state.range(0));
  pellamor::bench_support::MeasureGetAllPrepared<Vendors>(state, KeptResponseOf(vendors), vendors);
}

// Five iterations, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(AtCompanySizes);

}  // namespace

BENCHMARK_MAIN();
