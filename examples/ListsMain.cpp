// A client of the object library, as a new user's first program would be:
// it connects to the company file that the simulated product has open
// (PELLAMOR_COMPANY_FILE), lists a page of customers, adds a customer with a
// job, changes it, commits, and keeps the list in a save file that it reads
// back; it writes an invoice with lines for the new customer and lists the
// company's open invoices with their balances; then it lists a few vendors
// that are owed money, with their open bills and credits.
// Then it copies the customers and the invoices, with their lines, into a
// database of its own, EXPORT-FILE, made anew with the tables that the
// export fills, and counts the rows there.
// Then it deletes the invoice, the customer and the job it added, and last
// prints the company's profit and loss over all it holds, without that
// invoice, whose chart it writes to CHART-FILE.
//
//   pellamor-lists SAVE-FILE CHART-FILE EXPORT-FILE
#include <ctime>
#include <iostream>
#include <string>

#include "examples/report/ReportOutput.h"
#include "pellamor/base/Address.h"
#include "pellamor/base/Company.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/dbexport/ExportSchema.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Format.h"
#include "platform/automation/Text.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/TextFile.h"

namespace {

using pellamor::automation::Ref;
using pellamor::automation::Variant;
using pellamor::Customer;
using pellamor::Customers;
using pellamor::Invoice;
using pellamor::Invoices;
using pellamor::Vendor;
using pellamor::Vendors;

constexpr int32_t kPageSize = 10;
constexpr int32_t kVendorsShown = 3;

// An amount with thousands separators, right-aligned in a column wide enough
// for the sample's balances.
std::string Amount(pellamor::automation::Currency value) {
  constexpr size_t kWidth = 12;
  std::string text = pellamor::automation::FormatNumber(value, "#,##0.00");
  if (text.size() < kWidth) text.insert(0, kWidth - text.size(), ' ');
  return text;
}

// text padded with blanks to width characters, for columns.
std::string Padded(std::string text, size_t width) {
  while (pellamor::automation::CharCount(text) < width) text += ' ';
  return text;
}

void PrintPage(Customers& customers) {
  std::cout << "First " << customers.Count() << " active customers and jobs (balance, total with jobs):\n";
  for (const Ref<Customer>& customer : customers.Records<Customer>()) {
    std::cout << "  " << Padded(customer->FullName(), 42) << " " << Amount(customer->Balance()) << "  "
              << Amount(customer->TotalBalance()) << "\n";
  }
}

// A name no earlier run used: the product refuses a name it holds.
std::string NewCustomerName() {
  std::string name = "Main Job Customer ";
  name += std::to_string(std::time(nullptr));
  return name;
}

void PrintErrors(const pellamor::pmErrors& errors) {
  for (const auto& error : errors) {
    std::cout << "  error " << error->Field() << ": " << error->Description() << "\n";
  }
}

void Commit(Customers& customers, const Ref<Customer>& customer) {
  if (customers.Commit(Ref<pellamor::automation::Object>(customer)) == 0) return;
  PrintErrors(*customers.Errors());
  PrintErrors(*customer->Errors());
}

void PrintOpenItems(const char* heading, pellamor::txnLinkedTransactions& items) {
  for (const Ref<pellamor::txnLinkedTransaction>& item : items) {
    std::cout << "    " << heading << " " << Padded(item->RefNumber(), 10) << " of "
              << pellamor::automation::FormatDate(item->TxnDate(), "yyyy-mm-dd") << "  " << Amount(item->Amount()) << "\n";
  }
}

// The first active vendors with open bills, each with the bills it waits to
// be paid for and the credits it has left. Only a vendor with a balance above
// zero can have them.
void PrintOpenBills(Vendors& vendors) {
  vendors.GetActive({.BalanceFilter = pellamor::fwGreaterThan, .Balance = pellamor::automation::Currency()});
  std::cout << "\nVendors with open bills (balance; bills and credits by reference, date and amount):\n";
  int32_t shown = 0;
  for (const Ref<Vendor>& vendor : vendors.Records<Vendor>()) {
    if (shown == kVendorsShown) break;
    vendor->GetBillsAndCredits("");
    if (vendor->OpenBills()->Count() == 0) continue;
    ++shown;
    std::cout << "  " << Padded(vendor->Name(), 42) << " " << Amount(vendor->Balance()) << "\n";
    PrintOpenItems("bill  ", *vendor->OpenBills());
    PrintOpenItems("credit", *vendor->OpenCredits());
  }
}

// An invoice for the new customer: hours of consulting, taxable copy paper
// and a line of text, taxed at the state's rate. The customer names no tax
// code or tax item of its own, and takes the company's away: they are set
// after it. What the library works out before the add is what the product
// answers.
Ref<Invoice> WriteInvoice(Invoices& invoices, const Ref<Customer>& customer) {
  const Ref<Invoice> invoice = invoices.Add({.Customer = customer->FullName(), .RefNumber = "MJ-1"});
  invoice->SetSalesTaxCode("Tax");
  invoice->SetSalesTaxItem("State Tax");
  invoice->ItemLines()->Add({.Item = "Consulting", .Quantity = pellamor::automation::Currency::FromInteger(4)});
  invoice->ItemLines()->Add({.Item = "Paper Ream", .Quantity = pellamor::automation::Currency::FromInteger(10)});
  invoice->ItemLines()->Add({.Description = "Thank you for your custom"});
  if (invoices.Commit() != 0) {
    PrintErrors(*invoices.Errors());
    PrintErrors(*invoice->Errors());
    return invoice;
  }
  std::cout << "\nInvoice  " << invoice->RefNumber() << " for " << invoice->Customer() << " (TxnID "
            << invoice->TxnId() << "):\n";
  const Ref<pellamor::txnItemLines> lines = invoice->ItemLines();
  for (const Ref<pellamor::txnItemLine>& line : *lines) {
    // A line of text alone (no item) has no amount to show.
    const std::string amount = line->Item().empty() ? std::string() : " " + Amount(line->Amount());
    std::cout << "  " << Padded(line->Item(), 12) << " "
              << (amount.empty() ? line->Description() : Padded(line->Description(), 30) + amount) << "\n";
  }
  std::cout << "  " << Padded("Subtotal", 43) << " " << Amount(invoice->Subtotal()) << "\n"
            << "  " << Padded("Sales tax", 43) << " " << Amount(invoice->SalesTaxTotal()) << "\n";
  return invoice;
}

// Every invoice not yet paid, with what remains to be paid of it.
void PrintOpenInvoices(Invoices& invoices) {
  invoices.GetAll({.IncludeLineItems = false, .PaidStatus = pellamor::fwPaidStatusNotPaidOnly});
  std::cout << "\nOpen invoices (reference, date, customer, balance):\n";
  for (const Ref<Invoice>& invoice : invoices) {
    std::cout << "  " << Padded(invoice->RefNumber(), 6) << " "
              << pellamor::automation::FormatDate(invoice->TxnDate(), "yyyy-mm-dd") << "  "
              << Padded(invoice->Customer(), 34) << " " << Amount(invoice->BalanceRemaining()) << "\n";
  }
}

// The job leaves the company as it found it, so that every run shows the same
// page of customers: the invoice goes first, then the job before its
// customer, which the product keeps while it has jobs. A record whose commit
// failed is not in the file.
void DeleteAdded(Invoices& invoices, const Ref<Invoice>& invoice, Customers& customers, const Ref<Customer>& customer,
                 const Ref<Customer>& job) {
  if (!invoice->TxnId().empty()) {
    invoices.Delete(invoice->TxnId(), true);
    std::cout << "Deleted  invoice " << invoice->RefNumber() << "\n";
  }
  for (const Ref<Customer>& added : {job, customer}) {
    if (added->ListID().empty()) continue;
    const std::string name = added->FullName();
    customers.Delete(added->ListID(), true);
    std::cout << "Deleted  " << name << "\n";
  }
}

// The profit and loss over everything the company holds, and its chart.
void ShowProfitAndLoss(const std::string& chartFile) {
  const auto report = pellamor::automation::New<pellamor::Report>();
  report->SetBaseReport(pellamor::fwRptProfitAndLossStandard);
  report->SetDateMacro(pellamor::DateMacroAll);
  report->Refresh();
  std::cout << "\n";
  pellamor::examples::PrintReport(*report, std::cout);
  // The chart shows the company's figures: its owner's alone.
  pellamor::winsys::WriteTextFile(chartFile, pellamor::examples::ReportChart(*report),
                                  pellamor::winsys::Readers::OwnerOnly);
  std::cout << "Chart:   " << chartFile << "\n";
}

// The customers and the invoices copied into a database of the client's own:
// a Jet file (a SQLite file here) made anew with the tables that the export
// fills, then filled in overwrite mode; the rows it holds counted by SQL.
// The database is made beside the file and put in its place once whole, so
// that an export cut short leaves the last one as it was.
void ExportCustomersAndInvoices(pellamor::FWConnection& connection, const std::string& exportFile) {
  // The new file is an empty database; it holds the customers' personal
  // data, so it is its owner's alone from the start. The copies and
  // journals of exports cut short go first.
  pellamor::winsys::RemoveLeftByGoneWriters(exportFile);
  pellamor::winsys::FileReplacement replacement(exportFile, pellamor::winsys::Readers::OwnerOnly);
  const std::string made = replacement.Sibling().string();
  const auto database = pellamor::automation::New<pellamor::ado::Connection>();
  database->OpenFile(made);
  pellamor::CreateExportTables(*database, pellamor::StandardExportSchema());

  connection.SetDatabaseMode(pellamor::foDBOverwrite);
  pellamor::automation::New<Customers>()->GetAll({.sMDBPath = made});
  pellamor::automation::New<pellamor::Invoices>()->GetAll({.IncludeLineItems = true, .sMDBPath = made});

  std::cout << "\nExported to " << exportFile << ":\n";
  for (const char* table : {"Customer", "Invoice", "InvoiceLineDetail", "InvoiceLineGroupDetail", "history"}) {
    const auto count = pellamor::automation::New<pellamor::ado::Recordset>();
    count->Open(std::string("SELECT COUNT(*) FROM ") + table, database);
    std::cout << "  " << Padded(table, 24) << count->GetFields()->Item(0)->Value().ToString() << " rows\n";
  }
  database->Close();
  replacement.Commit();
}

int Run(const std::string& saveFile, const std::string& chartFile, const std::string& exportFile) {
  // Installing the product registers its request processor.
  pellamor::fenwold::RegisterRequestProcessor();
  const auto connection = pellamor::automation::New<pellamor::FWConnection>();
  connection->Connect("", "Pellamor main job", pellamor::fwOpenModeDontCare);
  // Failures are reported here, not raised.
  connection->SetErrorMode(false);
  const Ref<pellamor::Company> company = connection->Company();
  std::cout << "Company:  " << company->Name() << "\n"
            << "File:     " << connection->CompanyPath() << "\n"
            << "Product:  " << connection->ProductName() << ", fwXML " << connection->fwXMLVersion() << "\n\n";

  const pellamor::TypedCollections collections(company);
  const Ref<Customers> customers = collections.Customers();
  customers->GetActive({.MaxReturned = kPageSize});
  PrintPage(*customers);

  const std::string name = NewCustomerName();
  const Ref<Customer> customer = customers->Add({.Name = name});
  customer->SetProperty("CompanyName", "Harbourside Traders");
  customer->SetProperty("FirstName", "Ada");
  customer->SetProperty("LastName", "Quill");
  customer->SetProperty("Phone", "555-0100");
  customer->BillTo()->SetLine1("1 Quay Street");
  customer->BillTo()->SetCity("Portmere");
  // A job's parent must be in the company file before the job is validated.
  Commit(*customers, customer);
  const Ref<Customer> job = customers->Add({.Name = "Shop Fit-out", .Parent = name});
  job->SetProperty("JobDescription", "Fitting out the new shop");
  job->SetProperty("JobStatus", static_cast<int32_t>(pellamor::fwJobStatusInProgress));
  Commit(*customers, job);
  std::cout << "\nAdded    " << customer->FullName() << " (ListID " << customer->ListID() << ")\n"
            << "Added    " << job->FullName() << " (ListID " << job->ListID() << ")\n";

  customer->SetProperty("Phone", "555-0199");
  customer->SetProperty("Notes", "Changed by the main job.");
  Commit(*customers, customer);
  std::cout << "Modified " << customer->FullName() << ": phone " << customer->Phone() << ", edit sequence "
            << customer->EditSequence() << "\n";

  customers->SaveToXml(saveFile);
  const auto loaded = pellamor::automation::New<Customers>();
  loaded->LoadFromXml(saveFile);
  std::cout << "Saved    " << customers->Count() << " customers to " << saveFile << "\n"
            << "Loaded   " << loaded->Count() << " customers back from it, as New records ready to add elsewhere\n";
  const Ref<Invoices> invoices = collections.Invoices();
  const Ref<Invoice> invoice = WriteInvoice(*invoices, customer);
  PrintOpenInvoices(*pellamor::automation::New<Invoices>());
  PrintOpenBills(*collections.Vendors());
  ExportCustomersAndInvoices(*connection, exportFile);
  std::cout << "\n";
  DeleteAdded(*invoices, invoice, *customers, customer, job);
  // The company's own figures, as the report program shows them: the
  // invoice written above is gone again.
  ShowProfitAndLoss(chartFile);
  connection->CloseConnection();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: pellamor-lists SAVE-FILE CHART-FILE EXPORT-FILE\n";
    return 2;
  }
  try {
    return Run(argv[1], argv[2], argv[3]);
  } catch (const pellamor::automation::ComError& failure) {
    std::cerr << "pellamor-lists: " << failure.Description() << " (" << failure.Source() << ")\n";
    return 1;
  }
}
