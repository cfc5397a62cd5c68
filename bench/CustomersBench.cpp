// The customer collection at 10,000 and 100,000 records, each operation
// against the bare work it cannot do without, timed in the same iteration
// (bench/README.md gives the method and, per benchmark, what is prepared
// untimed; the counter `ratio` is how many times more CPU the library
// spends). Each times what a user does the first time; the rows ending in
// Again time a repeat that is cheaper on purpose:
//   GetAllPrepared    GetAll from a prepared response into an empty collection
//                                                       vs  pugixml parsing it
//   GetAllReadFields  the same, then five fields of every member read
//                                                       vs  pugixml parsing it
//   CommitStored      a commit of fresh New customers, each stored by the product
//                                                       vs  the request written by hand, the answer parsed
//   CommitNew         a commit of fresh New customers that the product leaves
//                     unanswered                        vs  the request written by hand
//   CommitNewAgain    that commit retried on the same customers
//                                                       vs  appending the request's bytes
//   SaveToXml         a save file of a collection just read
//                                                       vs  its text written by hand, with the same fsync and rename
//   SaveToXmlAgain    that save repeated, nothing changed vs  writing its bytes, with the same fsync and rename
//   LoadFromXml       the members of that save file, into an empty collection
//                                                       vs  pugixml parsing it
//   GetByListID       10,000 hits on a collection just read vs a hash lookup
//   GetByListIDAgain  the same hits again               vs  a hash lookup
//   GetAllProduct     GetAll through the simulated product vs the product alone
// The prepared response is the simulated product's own answer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"
#include "pellamor/base/Address.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"

namespace {

using pellamor::automation::New;
using pellamor::automation::Ref;
using pellamor::bench_support::AtCompanySizes;
using pellamor::bench_support::CustomerQueryResponse;
using pellamor::bench_support::CustomerSample;
using pellamor::bench_support::FreshlyRead;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::MeasureCommitStored;
using pellamor::bench_support::MeasureFirstCommit;
using pellamor::bench_support::LoadedFrom;
using pellamor::bench_support::MeasureGetAllPrepared;
using pellamor::bench_support::MeasureLoadFromXml;
using pellamor::bench_support::MeasureLookups;
using pellamor::bench_support::MeasureSaveAgain;
using pellamor::bench_support::MeasureSaveToXml;
using pellamor::bench_support::PiecesOf;
using pellamor::bench_support::PreparedProcessor;
using pellamor::bench_support::ProductSession;
using pellamor::Customer;
using pellamor::Customers;

// A collection loaded with every customer of the prepared response.
Ref<Customers> LoadedCustomers(int customers) {
  return LoadedFrom<Customers>(CustomerQueryResponse(customers), customers);
}

void BM_GetAllPrepared(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  MeasureGetAllPrepared<Customers>(state, CustomerQueryResponse(customers), customers);
}

// Five fields as a client reads them: four texts and a part's.
void ReadFields(const Customer& customer) {
  benchmark::DoNotOptimize(customer.Name().size());
  benchmark::DoNotOptimize(customer.CompanyName().size());
  benchmark::DoNotOptimize(customer.Phone().size());
  benchmark::DoNotOptimize(customer.Email().size());
  benchmark::DoNotOptimize(customer.BillTo()->City().size());
}

void BM_GetAllReadFields(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  MeasureGetAllPrepared<Customers>(state, CustomerQueryResponse(customers), customers, &ReadFields);
}

constexpr std::pair<std::string_view, const char*> kNewCustomerFields[] = {
    {"CompanyName", "Company"}, {"Contact", "Contact"}, {"Email", "mail@example.com"},
    {"FirstName", "First"},     {"LastName", "Last"},   {"Phone", "555-0100"},
};

// As many New customers, each with six fields and a billing address.
void AddNewCustomers(Customers& master, int customers) {
  for (int at = 0; at < customers; ++at) {
    std::string name = "Customer ";
    name += std::to_string(at);
    const Ref<Customer> customer = master.Add({.Name = name});
    for (const auto& [property, value] : kNewCustomerFields) customer->SetProperty(property, value);
    const Ref<pellamor::Address> billTo = customer->BillTo();
    billTo->SetLine1("1 Main Street");
    billTo->SetCity("Springfield");
    billTo->SetState("IL");
    billTo->SetPostalCode("62701");
  }
}

void BM_CommitStored(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const Ref<Customers> master = New<Customers>();
  MeasureCommitStored(
      state, *master, "Customer", [&](Customers& into) { AddNewCustomers(into, customers); },
      &pellamor::bench_support::StoredListIdentity);
}

// The response of a product that answered no request of the commit: the
// members stay New. Each unanswered member is an entry in Errors, which the
// commit returns rather than raises with ErrorMode off.
constexpr const char* kNoMatchResponse =
    "<?xml version=\"1.0\" ?>\r\n<FWXML>\r\n<FWXMLMsgsRs>\r\n<CustomerAddRs requestID=\"0\" statusCode=\"0\" "
    "statusSeverity=\"Info\" statusMessage=\"Status OK\"/>\r\n</FWXMLMsgsRs>\r\n</FWXML>\r\n";

void BM_CommitNew(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const Ref<Customers> master = New<Customers>();
  MeasureFirstCommit(
      state, *master, [&](Customers& into) { AddNewCustomers(into, customers); },
      [](const std::string&) { return std::string(kNoMatchResponse); }, customers);
}

// A commit retried on the same customers, which keep the bodies and the
// checks' verdicts of the commit before: every iteration sends the same
// request.
void BM_CommitNewAgain(benchmark::State& state) {
  const Ref<PreparedProcessor> processor = PreparedProcessor::InstallInSession(kNoMatchResponse);
  const Ref<Customers> master = New<Customers>();
  // After the first library object, whose thread start-up turns ErrorMode on.
  pellamor::Session().errorMode = false;
  master->SetIsMaster(true);
  AddNewCustomers(*master, static_cast<int>(state.range(0)));
  master->Commit();
  const std::vector<std::string> pieces = PiecesOf(processor->LastRequest(), "<CustomerAddRq");
  state.counters["request_bytes"] = static_cast<double>(processor->LastRequest().size());
  processor->SetKeepsRequests(false);
  // The floor appends into a text that keeps its buffer, as the builder does.
  std::string joined;
  MeasureAgainst(
      state, [&] { benchmark::DoNotOptimize(master->Commit()); },
      [&] {
        joined.clear();
        for (const std::string& piece : pieces) joined += piece;
        benchmark::DoNotOptimize(joined.data());
      });
}

void BM_SaveToXml(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  MeasureSaveToXml(state, FreshlyRead<Customers>(CustomerQueryResponse(customers), customers));
}

void BM_SaveToXmlAgain(benchmark::State& state) {
  MeasureSaveAgain(state, *LoadedCustomers(static_cast<int>(state.range(0))));
}

void BM_LoadFromXml(benchmark::State& state) {
  MeasureLoadFromXml(state, *LoadedCustomers(static_cast<int>(state.range(0))));
}

// The identifiers of every member of `collection`.
std::vector<std::string> ListIDsOf(Customers& collection) {
  std::vector<std::string> listIDs;
  for (const Ref<Customer>& customer : collection.Records<Customer>()) listIDs.push_back(customer->ListID());
  return listIDs;
}

// The first look-ups in a collection just read, read afresh before each
// iteration.
void BM_GetByListID(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const FreshlyRead<Customers> readAfresh(CustomerQueryResponse(customers), customers);
  Ref<Customers> collection = readAfresh();
  MeasureLookups(
      state, ListIDsOf(*collection), [&](const std::string& listID) { return collection->GetByListID(listID).get(); },
      [&] {
        collection = nullptr;
        collection = readAfresh();
      });
}

// The same look-ups again in the same collection, whose records and index
// the look-ups before made.
void BM_GetByListIDAgain(benchmark::State& state) {
  const Ref<Customers> collection = LoadedCustomers(static_cast<int>(state.range(0)));
  MeasureLookups(
      state, ListIDsOf(*collection), [&](const std::string& listID) { return collection->GetByListID(listID).get(); },
      [] {});
}

void BM_GetAllProduct(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  ProductSession product(CustomerSample(customers).Path());
  product.InstallInSession();
  const Ref<Customers> collection = New<Customers>();
  MeasureAgainst(
      state,
      [&] {
        if (collection->GetAll() != customers) std::abort();
      },
      [&] { benchmark::DoNotOptimize(product.ProcessRequest(pellamor::bench_support::CustomerQueryAll()).size()); });
}

// Five iterations at each size, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(AtCompanySizes);
BENCHMARK(BM_GetAllReadFields)->Apply(AtCompanySizes);
BENCHMARK(BM_CommitStored)->Apply(AtCompanySizes);
BENCHMARK(BM_CommitNew)->Apply(AtCompanySizes);
BENCHMARK(BM_CommitNewAgain)->Apply(AtCompanySizes);
BENCHMARK(BM_SaveToXml)->Apply(AtCompanySizes);
BENCHMARK(BM_SaveToXmlAgain)->Apply(AtCompanySizes);
BENCHMARK(BM_LoadFromXml)->Apply(AtCompanySizes);
BENCHMARK(BM_GetByListID)->Apply(AtCompanySizes);
BENCHMARK(BM_GetByListIDAgain)->Apply(AtCompanySizes);
BENCHMARK(BM_GetAllProduct)->Apply(AtCompanySizes);

}  // namespace

BENCHMARK_MAIN();
