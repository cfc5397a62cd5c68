// Loading a 10 MB customer query response: the DOM against a bare pugixml
// parse of the same text with the same options. The DOM's benchmark also
// times the bare parse, turn about with its own, and reports what it costs
// relative to it as the counter vs_pugixml (1.10 would be 10% slower).
//
// A load takes some 30 MB, which glibc hands back to the system when it is
// freed; faulting it in again each round can cost many times the parse
// itself, and would measure the kernel. So malloc keeps what it has.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/xml/Dom.h"

namespace {

// The options Dom.cpp parses with.
constexpr unsigned DomParseOptions = pugi::parse_default | pugi::parse_declaration |
                                     pugi::parse_doctype | pugi::parse_comments | pugi::parse_pi;

constexpr size_t ResponseBytes = 10 << 20;

void AppendField(std::string& out, std::string_view name, std::string_view value) {
  out.append("<").append(name).append(">").append(value).append("</").append(name).append(">");
}

// One customer as the product returns it, about 1 KB.
void AppendCustomer(std::string& out, size_t i) {
  const std::string n = std::to_string(i);
  const std::string name = "Customer " + n;
  out += "<CustomerRet>";
  AppendField(out, "ListID", "8000" + n + "-1234567890");
  AppendField(out, "TimeCreated", "2007-03-14T09:26:53-05:00");
  AppendField(out, "TimeModified", "2008-11-02T17:45:10-05:00");
  AppendField(out, "EditSequence", "1225665910");
  AppendField(out, "Name", name);
  AppendField(out, "FullName", name);
  AppendField(out, "IsActive", "true");
  AppendField(out, "Sublevel", "0");
  AppendField(out, "CompanyName", "Smith &amp; Caf\xC3\xA9 Ltd " + n);
  AppendField(out, "FirstName", "Ren\xC3\xA9");
  AppendField(out, "LastName", "Smith");
  out += "<BillAddress>";
  AppendField(out, "Addr1", "12 High Street");
  AppendField(out, "Addr2", "Unit " + n);
  AppendField(out, "City", "Middleton");
  AppendField(out, "State", "CA");
  AppendField(out, "PostalCode", "94025");
  AppendField(out, "Country", "USA");
  out += "</BillAddress>";
  AppendField(out, "Phone", "555-0100");
  AppendField(out, "Fax", "555-0101");
  AppendField(out, "Email", "customer" + n + "@example.com");
  AppendField(out, "Contact", "Ren\xC3\xA9 Smith");
  out += "<CustomerTypeRef>";
  AppendField(out, "ListID", "20000-929036583");
  AppendField(out, "FullName", "Retail");
  out += "</CustomerTypeRef><TermsRef>";
  AppendField(out, "ListID", "10000-929036582");
  AppendField(out, "FullName", "Net 30");
  out += "</TermsRef>";
  AppendField(out, "Balance", "1234.56");
  AppendField(out, "TotalBalance", "1234.56");
  AppendField(out, "JobStatus", "None");
  AppendField(out, "Notes", "Prefers &lt;email&gt; contact; \"priority\" account.");
  out += "</CustomerRet>\r\n";
}

std::string CustomerQueryResponse(size_t minimumBytes) {
  std::string out =
      "<?xml version=\"1.0\" ?>\r\n<FWXML>\r\n<FWXMLMsgsRs>\r\n"
      "<CustomerQueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
      "statusMessage=\"Status OK\">\r\n";
  for (size_t i = 0; out.size() < minimumBytes; ++i) AppendCustomer(out, i);
  out += "</CustomerQueryRs>\r\n</FWXMLMsgsRs>\r\n</FWXML>\r\n";
  return out;
}

const std::string& Response() {
  static const std::string text = CustomerQueryResponse(ResponseBytes);
  return text;
}

bool BareLoad(const std::string& text) {
  pugi::xml_document document;
  return static_cast<bool>(
      document.load_buffer(text.data(), text.size(), DomParseOptions, pugi::encoding_utf8));
}

void Finish(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Response().size()));
}

void BarePugixmlLoad(benchmark::State& state) {
  Response();  // built before the timing starts
  for (auto _ : state) benchmark::DoNotOptimize(BareLoad(Response()));
  Finish(state);
}

void DomLoadXml(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Response();
  pellamor::xmldom::Document document = pellamor::xmldom::Document::New();
  Clock::duration dom{};
  Clock::duration bare{};
  for (auto _ : state) {
    const Clock::time_point domStart = Clock::now();
    benchmark::DoNotOptimize(document.LoadXml(Response()));
    dom += Clock::now() - domStart;

    state.PauseTiming();
    const Clock::time_point bareStart = Clock::now();
    benchmark::DoNotOptimize(BareLoad(Response()));
    bare += Clock::now() - bareStart;
    state.ResumeTiming();
  }
  if (document.DocumentElement().NodeName() != "FWXML") state.SkipWithError("response not loaded");
  state.counters["vs_pugixml"] =
      static_cast<double>(dom.count()) / static_cast<double>(bare.count());
  Finish(state);
}

BENCHMARK(BarePugixmlLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(DomLoadXml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  constexpr int KeepBytes = 1 << 30;
  mallopt(M_MMAP_THRESHOLD, KeepBytes);
  mallopt(M_TRIM_THRESHOLD, KeepBytes);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
