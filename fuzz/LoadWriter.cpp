// One writer of the load test (scripts/load-test): a session of the object
// library on the company file the product has open (PELLAMOR_COMPANY_FILE)
// that adds, one commit each, for SECONDS, in turn a customer, a vendor and
// an invoice of two lines to a customer it added. It prints every record
// whose commit succeeded with the values it was given, one a line, fields
// parted by tabs, so that whoever runs the writers can check that each is in
// the company file afterwards as it was written:
//
//   customer NAME PHONE EMAIL COMPANY-NAME
//   vendor   NAME PHONE EMAIL
//   invoice  REF-NUMBER CUSTOMER SUBTOTAL     (the subtotal the commit gave)
//
// An invoice's number is PREFIX's last word, a hyphen and the record's
// place ("8-42"), as short as the product's numbers are.
//
// On standard error, how many commits succeeded and how many failed; a
// failed commit makes it exit with 1.
//
//   pellamor-load-writer PREFIX SECONDS
#include <cctype>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/ComError.h"
#include "platform/fenwold/RequestProcessor.h"

namespace {

using Clock = std::chrono::steady_clock;
using pellamor::automation::Currency;
using pellamor::automation::Object;
using pellamor::automation::Ref;

// The values of the at-th record, which differ from one record to the next.
std::string PhoneOf(int at) { return "555-" + std::to_string(1000 + at % 9000); }
std::string EmailOf(const std::string& name) {
  std::string local;
  for (const char c : name) local += c == ' ' ? '.' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return local + "@example.com";
}

Ref<pellamor::FWConnection> Connected(const std::string& prefix) {
  const auto connection = pellamor::automation::New<pellamor::FWConnection>();
  connection->Connect("", "Pellamor load writer " + prefix, pellamor::fwOpenModeDontCare);
  connection->SetErrorMode(false);
  return connection;
}

class Writer {
public:
  explicit Writer(std::string prefix) : prefix_(std::move(prefix)) {}
  void Close() { connection_->CloseConnection(); }

  // Adds the at-th record; false when its commit failed.
  bool Write(int at) {
    const std::string name = prefix_ + " " + std::to_string(at);
    switch (at % 3) {
      case 1: return AddCustomer(name, at);
      case 2: return AddVendor(name, at);
      default: return AddInvoice(name, at);
    }
  }

private:
  bool AddCustomer(const std::string& name, int at) {
    const auto customers = collections_.Customers();
    const std::string company = "Company of " + name, phone = PhoneOf(at), email = EmailOf(name);
    const auto customer = customers->Add({.Name = name, .CompanyName = company, .Email = email, .Phone = phone});
    if (customers->Commit(Ref<Object>(customer)) != 0) return false;
    customersAdded_.push_back(name);
    std::cout << "customer\t" << name << "\t" << phone << "\t" << email << "\t" << company << "\n";
    return true;
  }

  bool AddVendor(const std::string& name, int at) {
    const auto vendors = collections_.Vendors();
    const std::string phone = PhoneOf(at), email = EmailOf(name);
    const auto vendor = vendors->Add({.Name = name, .Email = email, .Phone = phone});
    if (vendors->Commit(Ref<Object>(vendor)) != 0) return false;
    std::cout << "vendor\t" << name << "\t" << phone << "\t" << email << "\n";
    return true;
  }

  // An invoice to the customer this writer added last; a customer while it
  // has none.
  bool AddInvoice(const std::string& name, int at) {
    if (customersAdded_.empty()) return AddCustomer(name, at);
    const auto invoices = collections_.Invoices();
    const std::string customer = customersAdded_.back();
    const std::string number = prefix_.substr(prefix_.rfind(' ') + 1) + "-" + std::to_string(at);
    const auto invoice = invoices->Add({.Customer = customer, .RefNumber = number});
    const auto lines = invoice->ItemLines();
    lines->Add({.Item = "Consulting", .Quantity = Currency::FromInteger(1 + at % 5)});
    lines->Add({.Item = "Printer Toner", .Quantity = Currency::FromInteger(1 + at % 3)});
    if (invoices->Commit(Ref<Object>(invoice)) != 0) return false;
    std::cout << "invoice\t" << number << "\t" << customer << "\t" << invoice->Subtotal() << "\n";
    return true;
  }

  std::string prefix_;
  Ref<pellamor::FWConnection> connection_ = Connected(prefix_);
  pellamor::TypedCollections collections_{connection_->Company()};
  std::vector<std::string> customersAdded_;
};

int Run(const std::string& prefix, std::chrono::seconds duration) {
  pellamor::fenwold::RegisterRequestProcessor();
  int committed = 0;
  int failed = 0;
  {
    Writer writer(prefix);
    const Clock::time_point end = Clock::now() + duration;
    for (int at = 1; Clock::now() < end; ++at) (writer.Write(at) ? committed : failed) += 1;
    writer.Close();
  }
  std::cerr << prefix << ": " << committed << " committed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pellamor-load-writer PREFIX SECONDS\n";
    return 2;
  }
  try {
    return Run(argv[1], std::chrono::seconds(std::stoi(argv[2])));
  } catch (const pellamor::automation::ComError& failure) {
    std::cerr << "pellamor-load-writer: " << failure.Description() << " (" << failure.Source() << ")\n";
    return 1;
  }
}
