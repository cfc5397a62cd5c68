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
//   FillAndCommitStored  the same customers added (every value named in Add)
//                     and committed  vs  structs filled, the request written by hand, the answer parsed
//   CommitNew         a commit of fresh New customers that the product leaves
//                     unanswered                        vs  the request written by hand
//   CommitNewAgain    that commit retried on the same customers
//                                                       vs  appending the request's bytes
//   SaveToXml         a save file of a collection just read
//                                                       vs  its text written by hand, with the same fsync and rename
//   SaveToXmlAgain    that save repeated, nothing changed vs  writing its bytes, with the same fsync and rename
//   LoadFromXml       the members of that save file, into an empty collection
//                                                       vs  pugixml parsing it
//   GetByListID       10,000 hits on a collection just read
//                                                       vs  a hash map made of every identifier, its lookups
//   GetByListIDAgain  the same hits again               vs  a hash lookup
//   GetAllProduct     GetAll through the simulated product vs the product alone
//   CommitNewAtScale  CommitNew of 1,000,000 customers  vs  CommitNew of 10,000, a hundred times
//   SetByName         four parts of each new customer's billing address set
//                     by their names, as a script sets them
//                                                       vs  the same set by the address's typed setters
// The prepared response is the simulated product's own answer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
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
using pellamor::bench_support::kRequestEnd;
using pellamor::bench_support::kRequestStart;
namespace by_hand = pellamor::bench_support::by_hand;
using pellamor::bench_support::CustomerQueryResponse;
using pellamor::bench_support::CustomerSample;
using pellamor::bench_support::FreshlyRead;
using pellamor::bench_support::MeasureAgainst;
using pellamor::bench_support::MeasureCommitStored;
using pellamor::bench_support::MeasureFirstCommit;
using pellamor::bench_support::LoadedFrom;
using pellamor::bench_support::MapOfIdentifiers;
using pellamor::bench_support::MeasureGetAllPrepared;
using pellamor::bench_support::MeasureLoadFromXml;
using pellamor::bench_support::MeasureLookups;
using pellamor::bench_support::MeasureSaveAgain;
using pellamor::bench_support::MeasureSaveToXml;
using pellamor::bench_support::MemoryFolder;
using pellamor::bench_support::PiecesOf;
using pellamor::bench_support::PreparedProcessor;
using pellamor::bench_support::ProductSession;
using pellamor::bench_support::TempFile;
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

std::string CustomerName(int at) {
  std::string name = "Customer ";
  name += std::to_string(at);
  return name;
}

// As many New customers, each with six fields and a billing address, as a
// script sets them: each field by its name.
void AddNewCustomers(Customers& master, int customers) {
  for (int at = 0; at < customers; ++at) {
    const Ref<Customer> customer = master.Add({.Name = CustomerName(at)});
    for (const auto& [property, value] : kNewCustomerFields) customer->SetProperty(property, value);
    const Ref<pellamor::Address> billTo = customer->BillTo();
    billTo->SetLine1("1 Main Street");
    billTo->SetCity("Springfield");
    billTo->SetState("IL");
    billTo->SetPostalCode("62701");
  }
}

// The same customers as a C++ caller adds them: every value named in Add.
void AddNewCustomersNamed(Customers& master, int customers) {
  for (int at = 0; at < customers; ++at)
    master.Add({.Name = CustomerName(at), .CompanyName = "Company", .Contact = "Contact",
                .Email = "mail@example.com", .FirstName = "First", .LastName = "Last", .Phone = "555-0100",
                .BillToLine1 = "1 Main Street", .BillToCity = "Springfield", .BillToState = "IL",
                .BillToPostalCode = "62701"});
}

// A new customer as a client holds it: the parts of its billing address
// that it fills, and no shipping address.
struct NewCustomer {
  struct BillTo {
    std::string line1, city, state, postalCode;
  };
  std::string name;
  bool isActive = true;
  std::string companyName, firstName, lastName;
  BillTo billTo;
  std::string phone, email, contact;
};

// A customer's add, written as the plainest client writes it: each value
// escaped after the fixed tags before it, which are one literal each (the
// empty address lines and the empty shipping address among them).
void AppendCustomerAdd(std::string& out, const NewCustomer& customer) {
  const std::pair<std::string_view, const std::string*> tagsThenValue[] = {
      {"<Name>", &customer.name},
      {customer.isActive ? "</Name><IsActive>1</IsActive><CompanyName>" : "</Name><IsActive>0</IsActive><CompanyName>",
       &customer.companyName},
      {"</CompanyName><FirstName>", &customer.firstName},
      {"</FirstName><LastName>", &customer.lastName},
      {"</LastName><BillAddress><Addr1>", &customer.billTo.line1},
      {"</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City>", &customer.billTo.city},
      {"</City><State>", &customer.billTo.state},
      {"</State><PostalCode>", &customer.billTo.postalCode},
      {"</PostalCode><Country></Country></BillAddress><ShipAddress><Addr1></Addr1><Addr2></Addr2><Addr3></Addr3>"
       "<Addr4></Addr4><City></City><State></State><PostalCode></PostalCode><Country></Country></ShipAddress>"
       "<Phone>",
       &customer.phone},
      {"</Phone><Email>", &customer.email},
      {"</Email><Contact>", &customer.contact},
  };
  for (const auto& [tags, value] : tagsThenValue) {
    out += tags;
    by_hand::AppendEscaped(out, *value);
  }
  out += "</Contact>";
}

// The request adding `customers`, written by hand.
void AppendCustomerAdds(std::string& out, const std::vector<NewCustomer>& customers) {
  out += kRequestStart;
  by_hand::AppendNumbered(out, customers, "<CustomerAddRq requestID = \"", "\"><CustomerAdd>",
                          "</CustomerAdd></CustomerAddRq>", &AppendCustomerAdd);
  out += kRequestEnd;
}

// The request of the customers' first commit written by hand, from their
// values.
class CustomerAddsByHand {
public:
  explicit CustomerAddsByHand(const std::string& request) {
    using by_hand::ValueOf;
    const pugi::xml_document document = by_hand::Parsed(request);
    for (const pugi::xml_node message : by_hand::MessagesOf(document)) {
      const pugi::xml_node add = message.child("CustomerAdd");
      const pugi::xml_node billTo = add.child("BillAddress");
      customers_.push_back({.name = ValueOf(add, "Name"),
                            .isActive = ValueOf(add, "IsActive") == "1",
                            .companyName = ValueOf(add, "CompanyName"),
                            .firstName = ValueOf(add, "FirstName"),
                            .lastName = ValueOf(add, "LastName"),
                            .billTo = {.line1 = ValueOf(billTo, "Addr1"),
                                       .city = ValueOf(billTo, "City"),
                                       .state = ValueOf(billTo, "State"),
                                       .postalCode = ValueOf(billTo, "PostalCode")},
                            .phone = ValueOf(add, "Phone"),
                            .email = ValueOf(add, "Email"),
                            .contact = ValueOf(add, "Contact")});
    }
  }
  void AppendTo(std::string& out) const { AppendCustomerAdds(out, customers_); }

private:
  std::vector<NewCustomer> customers_;
};

void BM_CommitStored(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const Ref<Customers> master = New<Customers>();
  MeasureCommitStored<CustomerAddsByHand>(
      state, *master, "Customer", [&](Customers& into) { AddNewCustomers(into, customers); },
      &pellamor::bench_support::StoredListIdentity);
}

// Fills as many structs as a client holding its new customers would, and
// writes the request adding them.
void FillAndWriteCustomerAdds(std::string& out, int customers) {
  std::vector<NewCustomer> filled;
  for (int at = 0; at < customers; ++at)
    filled.push_back({.name = CustomerName(at),
                      .companyName = "Company",
                      .firstName = "First",
                      .lastName = "Last",
                      .billTo = {.line1 = "1 Main Street", .city = "Springfield", .state = "IL", .postalCode = "62701"},
                      .phone = "555-0100",
                      .email = "mail@example.com",
                      .contact = "Contact"});
  AppendCustomerAdds(out, filled);
}

void BM_FillAndCommitStored(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const Ref<Customers> master = New<Customers>();
  pellamor::bench_support::MeasureFillAndCommit(
      state, *master, "Customer", [&](Customers& into) { AddNewCustomersNamed(into, customers); },
      [&](std::string& out) { FillAndWriteCustomerAdds(out, customers); },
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
  MeasureFirstCommit<CustomerAddsByHand>(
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

// A customer read from the product, as a client holds it: every value as
// the product gave it.
struct ReadCustomer {
  std::string listID, timeCreated, timeModified, editSequence, name, fullName;
  bool isActive;
  std::string parent, sublevel, companyName, salutation, firstName, middleName, lastName, suffix;
  by_hand::Address billTo, shipTo;
  std::string printAs, phone, mobile, pager, altPhone, fax, email, contact, altContact, balance, totalBalance,
      resaleNumber, accountNumber, creditLimit, jobStatus, jobStartDate, jobProjectedEndDate, jobEndDate, jobDesc,
      notes;
  bool isStatementWithParent;
  std::string deliveryMethod;
};

ReadCustomer ReadCustomerOf(const pugi::xml_node ret) {
  using by_hand::ValueOf;
  return {ValueOf(ret, "ListID"),
          ValueOf(ret, "TimeCreated"),
          ValueOf(ret, "TimeModified"),
          ValueOf(ret, "EditSequence"),
          ValueOf(ret, "Name"),
          ValueOf(ret, "FullName"),
          ValueOf(ret, "IsActive") == "1",
          ValueOf(ret.child("ParentRef"), "FullName"),
          ValueOf(ret, "Sublevel"),
          ValueOf(ret, "CompanyName"),
          ValueOf(ret, "Salutation"),
          ValueOf(ret, "FirstName"),
          ValueOf(ret, "MiddleName"),
          ValueOf(ret, "LastName"),
          ValueOf(ret, "Suffix"),
          by_hand::AddressOf(ret.child("BillAddress")),
          by_hand::AddressOf(ret.child("ShipAddress")),
          ValueOf(ret, "PrintAs"),
          ValueOf(ret, "Phone"),
          ValueOf(ret, "Mobile"),
          ValueOf(ret, "Pager"),
          ValueOf(ret, "AltPhone"),
          ValueOf(ret, "Fax"),
          ValueOf(ret, "Email"),
          ValueOf(ret, "Contact"),
          ValueOf(ret, "AltContact"),
          ValueOf(ret, "Balance"),
          ValueOf(ret, "TotalBalance"),
          ValueOf(ret, "ResaleNumber"),
          ValueOf(ret, "AccountNumber"),
          ValueOf(ret, "CreditLimit"),
          ValueOf(ret, "JobStatus"),
          ValueOf(ret, "JobStartDate"),
          ValueOf(ret, "JobProjectedEndDate"),
          ValueOf(ret, "JobEndDate"),
          ValueOf(ret, "JobDesc"),
          ValueOf(ret, "Notes"),
          ValueOf(ret, "IsStatementWithParent") == "1",
          ValueOf(ret, "DeliveryMethod")};
}

void AppendSaved(std::string& out, const ReadCustomer& customer) {
  using by_hand::Element;
  Element(out, "<ListID>", customer.listID, "</ListID>");
  Element(out, "<TimeCreated>", customer.timeCreated, "</TimeCreated>");
  Element(out, "<TimeModified>", customer.timeModified, "</TimeModified>");
  Element(out, "<EditSequence>", customer.editSequence, "</EditSequence>");
  Element(out, "<Name>", customer.name, "</Name>");
  Element(out, "<FullName>", customer.fullName, "</FullName>");
  by_hand::AppendFlag(out, "<IsActive>", customer.isActive, "</IsActive>");
  by_hand::ElementIfAny(out, "<ParentRef><FullName>", customer.parent, "</FullName></ParentRef>");
  Element(out, "<Sublevel>", customer.sublevel, "</Sublevel>");
  Element(out, "<CompanyName>", customer.companyName, "</CompanyName>");
  Element(out, "<Salutation>", customer.salutation, "</Salutation>");
  Element(out, "<FirstName>", customer.firstName, "</FirstName>");
  Element(out, "<MiddleName>", customer.middleName, "</MiddleName>");
  Element(out, "<LastName>", customer.lastName, "</LastName>");
  Element(out, "<Suffix>", customer.suffix, "</Suffix>");
  by_hand::AppendAddress(out, "<BillAddress>", customer.billTo, "</BillAddress>");
  by_hand::AppendAddress(out, "<ShipAddress>", customer.shipTo, "</ShipAddress>");
  Element(out, "<PrintAs>", customer.printAs, "</PrintAs>");
  Element(out, "<Phone>", customer.phone, "</Phone>");
  Element(out, "<Mobile>", customer.mobile, "</Mobile>");
  Element(out, "<Pager>", customer.pager, "</Pager>");
  Element(out, "<AltPhone>", customer.altPhone, "</AltPhone>");
  Element(out, "<Fax>", customer.fax, "</Fax>");
  Element(out, "<Email>", customer.email, "</Email>");
  Element(out, "<Contact>", customer.contact, "</Contact>");
  Element(out, "<AltContact>", customer.altContact, "</AltContact>");
  Element(out, "<Balance>", customer.balance, "</Balance>");
  Element(out, "<TotalBalance>", customer.totalBalance, "</TotalBalance>");
  Element(out, "<ResaleNumber>", customer.resaleNumber, "</ResaleNumber>");
  Element(out, "<AccountNumber>", customer.accountNumber, "</AccountNumber>");
  Element(out, "<CreditLimit>", customer.creditLimit, "</CreditLimit>");
  Element(out, "<JobStatus>", customer.jobStatus, "</JobStatus>");
  Element(out, "<JobStartDate>", customer.jobStartDate, "</JobStartDate>");
  Element(out, "<JobProjectedEndDate>", customer.jobProjectedEndDate, "</JobProjectedEndDate>");
  Element(out, "<JobEndDate>", customer.jobEndDate, "</JobEndDate>");
  Element(out, "<JobDesc>", customer.jobDesc, "</JobDesc>");
  Element(out, "<Notes>", customer.notes, "</Notes>");
  by_hand::AppendFlag(out, "<IsStatementWithParent>", customer.isStatementWithParent, "</IsStatementWithParent>");
  Element(out, "<DeliveryMethod>", customer.deliveryMethod, "</DeliveryMethod>");
}

// The customers' save file written by hand, from their values.
class SavedCustomersByHand {
public:
  explicit SavedCustomersByHand(const std::string& saved) {
    const pugi::xml_document document = by_hand::Parsed(saved);
    for (const pugi::xml_node answer : by_hand::SavedAnswersOf(document))
      customers_.push_back(ReadCustomerOf(answer.child("CustomerRet")));
  }

  void AppendTo(std::string& out) const {
    out += by_hand::kSaveFileStart;
    by_hand::AppendNumbered(out, customers_, "<CustomerQueryRs requestID = \"", "\"><CustomerRet>",
                            "</CustomerRet></CustomerQueryRs>", &AppendSaved);
    out += by_hand::kSaveFileEnd;
  }

private:
  std::vector<ReadCustomer> customers_;
};

void BM_SaveToXml(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  MeasureSaveToXml<SavedCustomersByHand>(state, FreshlyRead<Customers>(CustomerQueryResponse(customers), customers));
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
      },
      MapOfIdentifiers::MadeFirst);
}

// The same look-ups again in the same collection, whose records and index
// the look-ups before made.
void BM_GetByListIDAgain(benchmark::State& state) {
  const Ref<Customers> collection = LoadedCustomers(static_cast<int>(state.range(0)));
  MeasureLookups(
      state, ListIDsOf(*collection), [&](const std::string& listID) { return collection->GetByListID(listID).get(); },
      [] {}, MapOfIdentifiers::Kept);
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

// The customers of the benchmark's argument against ten thousand as many
// times over (MeasureAtScale), each size's customers held in `held`, which
// lets go of those before ahead of each preparation.
template <class Prepare, class Work>
void MeasureAtScaleOfTenThousand(benchmark::State& state, Ref<Customers>& held, Prepare&& prepare, Work&& work) {
  pellamor::bench_support::MeasureAtScale(
      state, 10'000, static_cast<int32_t>(state.range(0)), [&] { held = nullptr; }, prepare, work);
}

// The first commit of a million new customers against that of ten thousand a
// hundred times over: the cost of a customer at either size, and the heap
// that each of the million holds before its commit.
void BM_CommitNewAtScale(benchmark::State& state) {
  const Ref<PreparedProcessor> processor = PreparedProcessor::InstallInSession(kNoMatchResponse);
  processor->SetKeepsRequests(false);
  Ref<Customers> master;
  MeasureAtScaleOfTenThousand(
      state, master,
      [&](int32_t customers) {
        master = New<Customers>();
        pellamor::Session().errorMode = false;
        master->SetIsMaster(true);
        AddNewCustomers(*master, customers);
        processor->Prepare(kNoMatchResponse);
      },
      [&](int32_t customers) {
        if (master->Commit() != customers) std::abort();
      });
}

// The answer to a query for every customer of a company of `customers`: the
// 10,000 sample customers' answer taken over as many times, each copy's
// identifiers and names made its own by a prefix (every part of a full name,
// and the names a record refers to with them), so that every record keeps a
// key and a name of its own.
std::string CustomersRepeatedFromSample(int customers) {
  constexpr int kSample = 10'000;
  constexpr std::string_view kRenamed[] = {"<ListID>", "<Name>", "<FullName>"};
  const std::string& sample = CustomerQueryResponse(kSample);
  const size_t first = sample.find("<CustomerRet>");
  const size_t end = sample.rfind("</CustomerRet>") + std::string_view("</CustomerRet>").size();
  const std::string_view records(sample.data() + first, end - first);
  std::string answer(sample, 0, first);
  answer.reserve(sample.size() * static_cast<size_t>(customers / kSample) * 11 / 10);
  for (int copy = 0; copy < customers / kSample; ++copy) {
    const std::string prefix = copy == 0 ? std::string() : "C" + std::to_string(copy) + "-";
    for (size_t at = 0; at < records.size();) {
      size_t next = records.size();
      std::string_view tag;
      for (const std::string_view renamed : kRenamed)
        if (const size_t found = records.find(renamed, at); found < next) next = found, tag = renamed;
      answer.append(records.substr(at, next - at));
      if (next == records.size()) break;
      const size_t valueAt = next + tag.size();
      const size_t valueEnd = records.find('<', valueAt);
      answer.append(tag).append(prefix);
      for (const char c : records.substr(valueAt, valueEnd - valueAt)) {
        answer.push_back(c);
        if (c == ':') answer.append(prefix);
      }
      at = valueEnd;
    }
  }
  answer.append(sample, end);
  return answer;
}

// The same, made once per size.
const std::string& CustomersRepeated(int customers) {
  static std::map<int, std::string> answers;
  std::string& answer = answers[customers];
  if (answer.empty()) answer = CustomersRepeatedFromSample(customers);
  return answer;
}

// GetAll into an empty collection of a million customers against ten
// thousand a hundred times over (MeasureAtScale): the cost of a customer read
// at either size, and the heap that each of the million holds once read.
void BM_GetAllAtScale(benchmark::State& state) {
  const Ref<PreparedProcessor> processor = PreparedProcessor::InstallInSession({});
  Ref<Customers> collection;
  MeasureAtScaleOfTenThousand(
      state, collection,
      [&](int32_t customers) {
        collection = New<Customers>();
        processor->Prepare(CustomersRepeated(customers));
      },
      [&](int32_t customers) {
        if (collection->GetAll() != customers) std::abort();
      });
}

// The first save of a million customers just read against that of ten
// thousand a hundred times over, each to a file of its own on a memory file
// system (MeasureAtScale).
void BM_SaveToXmlAtScale(benchmark::State& state) {
  const TempFile saved("pellamor-bench-save.xml", MemoryFolder());
  Ref<Customers> collection;
  MeasureAtScaleOfTenThousand(
      state, collection,
      [&](int32_t customers) {
        collection = FreshlyRead<Customers>(CustomersRepeated(customers), customers)();
      },
      [&](int32_t) {
        benchmark::DoNotOptimize(collection->SaveToXml(saved.Path()));
      });
}

// The billing addresses of as many new customers.
std::vector<Ref<pellamor::Address>> NewBillingAddresses(Customers& master, int customers) {
  std::vector<Ref<pellamor::Address>> addresses;
  addresses.reserve(static_cast<size_t>(customers));
  for (int at = 0; at < customers; ++at) addresses.push_back(master.Add({.Name = CustomerName(at)})->BillTo());
  return addresses;
}

void BM_SetByName(benchmark::State& state) {
  const int customers = static_cast<int>(state.range(0));
  const Ref<Customers> byName = New<Customers>();
  const Ref<Customers> typed = New<Customers>();
  byName->SetIsMaster(true);
  typed->SetIsMaster(true);
  // The values as each client holds them: a script's as Variants, a C++ caller's as texts.
  const std::pair<std::string_view, pellamor::automation::Variant> named[] = {
      {"Line1", pellamor::automation::Variant("1 Main Street")},
      {"City", pellamor::automation::Variant("Springfield")},
      {"State", pellamor::automation::Variant("IL")},
      {"PostalCode", pellamor::automation::Variant("62701")},
  };
  const std::string line1 = "1 Main Street", city = "Springfield", stateName = "IL", postalCode = "62701";
  std::vector<Ref<pellamor::Address>> addressesByName, addressesTyped;
  MeasureAgainst(
      state,
      [&] {
        for (const Ref<pellamor::Address>& address : addressesByName)
          for (const auto& [property, value] : named) pellamor::automation::PutProperty(*address, property, value);
      },
      [&] {
        for (const Ref<pellamor::Address>& address : addressesTyped) {
          address->SetLine1(line1);
          address->SetCity(city);
          address->SetState(stateName);
          address->SetPostalCode(postalCode);
        }
      },
      [&] {
        addressesByName.clear();
        addressesTyped.clear();
        byName->Clear();
        typed->Clear();
        addressesByName = NewBillingAddresses(*byName, customers);
        addressesTyped = NewBillingAddresses(*typed, customers);
      });
  if (addressesByName.front()->City() != city || addressesByName.back()->Line1() != line1) std::abort();
}

// Five iterations at each size, after the cold call.
BENCHMARK(BM_GetAllPrepared)->Apply(AtCompanySizes);
BENCHMARK(BM_GetAllReadFields)->Apply(AtCompanySizes);
BENCHMARK(BM_CommitStored)->Apply(AtCompanySizes);
BENCHMARK(BM_FillAndCommitStored)->Apply(AtCompanySizes);
BENCHMARK(BM_CommitNew)->Apply(AtCompanySizes);
BENCHMARK(BM_CommitNewAgain)->Apply(AtCompanySizes);
BENCHMARK(BM_SaveToXml)->Apply(AtCompanySizes);
BENCHMARK(BM_SaveToXmlAgain)->Apply(AtCompanySizes);
BENCHMARK(BM_LoadFromXml)->Apply(AtCompanySizes);
BENCHMARK(BM_GetByListID)->Apply(AtCompanySizes);
BENCHMARK(BM_GetByListIDAgain)->Apply(AtCompanySizes);
BENCHMARK(BM_GetAllProduct)->Apply(AtCompanySizes);
BENCHMARK(BM_SetByName)->Apply(AtCompanySizes);
// The rows at scale, each a million customers against ten thousand.
void AtScale(benchmark::internal::Benchmark* bench) {
  bench->Arg(1'000'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_CommitNewAtScale)->Apply(AtScale);
BENCHMARK(BM_GetAllAtScale)->Apply(AtScale);
BENCHMARK(BM_SaveToXmlAtScale)->Apply(AtScale);

}  // namespace

BENCHMARK_MAIN();
