// The program of the guide (docs/guide.md), which quotes it section by
// section between its markers: it connects to the company file that the
// simulated product has open (PELLAMOR_COMPANY_FILE), lists the items with
// their prices, adds an account and deletes it again, keeps the customers in
// a save file and reads them back, shows what a failure looks like in either
// error mode, prints amounts, writes an invoice and lists the open ones,
// enters a dated bill and lists the unpaid ones, reads a report's rows, copies the customers into a SQLite file and keeps a
// customer as a contact of the mail client. It leaves the company file as it
// found it.
//
//   pellamor-guide SAVE-FILE EXPORT-FILE
//
// The markers are "// [name]" and "// [name end]"; the tests check that the
// guide quotes the text between them as it stands here.

// [includes]
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "pellamor/pellamor.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/system/TextFile.h"

using namespace pellamor;
using automation::ComError;
using automation::Currency;
using automation::Date;
using automation::Ref;
using automation::Variant;
// [includes end]

namespace {

// [error number]
// The library's own error numbers are read in hexadecimal (0x800403FF); the
// run-time errors of the automation layer are small numbers (5, 13, 91).
std::string ErrorNumber(int32_t number) {
  if (number >= 0) return std::to_string(number);
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << static_cast<uint32_t>(number);
  return text.str();
}
// [error number end]

// [print errors]
void PrintErrors(const std::string& whose, const pmErrors& errors) {
  for (const Ref<pmError>& error : errors) {
    std::cout << "  " << whose << ": " << ErrorNumber(error->Number()) << " on '" << error->Field()
              << "': " << error->Description() << "\n";
  }
}
// [print errors end]

// [items]
void ListItems(const TypedCollections& collections) {
  const Ref<Items> items = collections.Items();
  items->GetActive();
  std::cout << items->Count() << " active items, with their sales prices:\n";
  for (const Ref<ItemRecord>& item : items->Records<ItemRecord>()) {
    std::cout << "  " << std::left << std::setw(24) << item->FullName() << std::right << std::setw(10)
              << item->SalesCost() << (item->SalesCostIsPercent() ? " %" : "") << "\n";
  }
}
// [items end]

// [account]
void AddAnAccount(const TypedCollections& collections) {
  const Ref<Accounts> accounts = collections.Accounts();
  const Ref<Account> deposits = accounts->Add({.AccountType = fwOtherAsset,
                                               .Name = "Guide Deposits",
                                               .Description = "Deposits held for the guide",
                                               .IsActive = true,
                                               .Number = "1850",
                                               .OpeningBalance = Currency::Parse("250")});
  // Validate checks the account as the commit will, and sends nothing.
  if (!deposits->Validate()) PrintErrors("Guide Deposits", *deposits->Errors());
  accounts->Commit();
  std::cout << "Added    " << deposits->FullName() << " (ListID " << deposits->ListID() << "), balance "
            << deposits->Balance() << "\n";
  // Delete takes it out of the company file again, and with true out of the
  // collection too, so that the program can run again.
  accounts->Delete(deposits->ListID(), true);
  std::cout << "Deleted  " << deposits->FullName() << "\n";
}
// [account end]

// [save]
void SaveAndLoadCustomers(const TypedCollections& collections, const std::string& saveFile) {
  const Ref<Customers> customers = collections.Customers();
  customers->GetAll();
  customers->SaveToXml(saveFile);
  // A collection of one's own, apart from the company's: what it loads is
  // New, ready to be added to another company file.
  const Ref<Customers> loaded = automation::New<Customers>();
  loaded->LoadFromXml(saveFile);
  const Ref<Customer> first = loaded->Item(Variant(1));
  std::cout << "Saved    " << customers->Count() << " customers to " << saveFile << "\n"
            << "Loaded   " << loaded->Count() << " back; the first, " << first->FullName() << ", is "
            << (first->ObjectState() == foObjectStateNew ? "New" : "not New") << "\n";
}
// [save end]

// [raised]
// ErrorMode is on from the start: a commit that fails gathers what failed
// into the Errors of the collection and of each record, then raises. Gives
// the account that was refused.
Ref<Account> CommitRaising(FWConnection& connection, Accounts& accounts) {
  connection.SetErrorMode(true);
  // The company has a Checking account.
  const Ref<Account> taken = accounts.Add({.AccountType = fwBank, .Name = "Checking"});
  try {
    accounts.Commit();
  } catch (const ComError& error) {
    std::cout << "Raised   " << ErrorNumber(error.Number()) << " from " << error.Source() << ": "
              << error.Description() << "\n";
  }
  return taken;
}
// [raised end]

// [gathered]
// ErrorMode off: the commit raises nothing; it gives the number of errors.
// The mode is set back on at the end, as the rest of the program expects.
void CommitGathering(FWConnection& connection, Accounts& accounts, Account& taken) {
  connection.SetErrorMode(false);
  std::cout << "Commit gave " << accounts.Commit() << " error(s):\n";
  PrintErrors("Accounts", *accounts.Errors());
  PrintErrors("Checking", *taken.Errors());
  // The refused account stays a New member until it is removed.
  accounts.Remove(Variant(taken.CollectionKey()));
  connection.SetErrorMode(true);
}
// [gathered end]

// [always raised]
// What is not a commit raises in either mode: here a key no member holds.
void LookUpRaising(const TypedCollections& collections) {
  try {
    collections.Customers()->Item(Variant("No Such Customer"));
  } catch (const ComError& error) {
    std::cout << "Raised   " << ErrorNumber(error.Number()) << ": " << error.Description() << "\n";
  }
}
// [always raised end]

// [invoice]
// The invoice it writes, kept in the company's collection of invoices.
Ref<Invoice> WriteAnInvoice(const TypedCollections& collections) {
  const Ref<Invoices> invoices = collections.Invoices();
  const Ref<Invoice> invoice = invoices->Add({.Customer = "Granite Joinery Group", .RefNumber = "GUIDE-1"});
  // Sales tax at the state's rate, on the lines whose items are taxable.
  invoice->SetProperty(Fields<SalesTransaction>::SalesTaxCode, "Tax");
  invoice->SetProperty(Fields<SalesTransaction>::SalesTaxItem, "State Tax");
  invoice->SetProperty(Fields<SalesTransaction>::Memo, "Written by the guide");
  const Ref<txnItemLines> lines = invoice->ItemLines();
  lines->Add({.Item = "Consulting", .Quantity = Currency::FromInteger(3)});
  lines->Add({.Item = "Paper Ream", .Quantity = Currency::FromInteger(10)});
  invoices->Commit();
  std::cout << "Invoice  " << invoice->RefNumber() << " for " << invoice->Customer() << ":\n";
  for (const Ref<txnItemLine>& line : *lines) {
    std::cout << "  " << std::left << std::setw(12) << line->Item() << std::right << std::setw(6) << line->Quantity()
              << " x " << std::setw(7) << line->Cost() << std::setw(10) << line->Amount() << "\n";
  }
  std::cout << "  Subtotal " << std::setw(29) << invoice->Subtotal() << "\n"
            << "  Tax " << invoice->SalesTaxPercentage() << " %" << std::setw(28) << invoice->SalesTaxTotal() << "\n"
            << "  Total    " << std::setw(29) << invoice->Total() << "\n";
  return invoice;
}
// [invoice end]

// [open invoices]
void ListOpenInvoices() {
  // A collection of one's own, so that the company's keeps the new invoice.
  const Ref<Invoices> open = automation::New<Invoices>();
  open->GetAll({.IncludeLineItems = false, .PaidStatus = fwPaidStatusNotPaidOnly});
  std::cout << open->Count() << " open invoices, with what is still owed:\n";
  for (const Ref<Invoice>& each : open->Records<Invoice>()) {
    std::cout << "  " << std::left << std::setw(8) << each->RefNumber() << std::right << std::setw(10)
              << each->BalanceRemaining() << "  " << each->Customer() << "\n";
  }
}
// [open invoices end]

// [bill]
// A bill from a vendor, dated the day it came, for one expense; its due date
// follows from the vendor's terms.
Ref<Bill> EnterABill(const TypedCollections& collections) {
  const Ref<Bills> bills = collections.Bills();
  const Ref<Bill> bill = bills->Add(
      {.Vendor = "Granite Paper Mill GmbH", .TxnDate = Date::FromParts(2023, 12, 20), .RefNumber = "GUIDE-B1"});
  bill->ExpenseLines()->Add({.Account = "Office Supplies", .Amount = Currency::Parse("86.40"), .Memo = "Toner"});
  bills->Commit();
  std::cout << "Bill     " << bill->RefNumber() << " from " << bill->Vendor() << ", dated " << bill->TxnDate()
            << ", due " << bill->DueDate() << ": " << bill->AmountDue() << "\n";
  return bill;
}
// [bill end]

// [unpaid bills]
void ListUnpaidBills() {
  const Ref<Bills> unpaid = automation::New<Bills>();
  unpaid->GetAll({.IncludeLineItems = false, .PaidStatus = fwPaidStatusNotPaidOnly});
  std::cout << unpaid->Count() << " unpaid bills, with the day each is due and what is still owed:\n";
  for (const Ref<Bill>& each : unpaid->Records<Bill>()) {
    std::cout << "  " << std::left << std::setw(9) << each->RefNumber() << each->DueDate() << std::right
              << std::setw(10) << each->OpenAmount() << "  " << each->Vendor() << "\n";
  }
}
// [unpaid bills end]

// [report]
void ReadAReport() {
  const Ref<Report> report = automation::New<Report>();
  report->SetBaseReport(fwRptProfitAndLossStandard);
  report->SetDateMacro(DateMacroAll);
  report->Refresh();
  // The column of amounts is the one whose header says so; its cells carry
  // the product's amounts, which Currency reads exactly.
  const std::vector<rptColumnHeader*> headers = report->ColumnHeaders()->Headers();
  const size_t amounts = headers.size() - 1;
  std::cout << report->Title() << " (" << headers[amounts]->Title() << ")\n";
  Currency income, netIncome;
  for (rptRow* row : report->ReportRows()->Rows()) {
    const std::vector<rptColumn*> cells = row->Columns()->Cells();
    const std::string label = row->Text().empty() ? cells.front()->Text() : row->Text();
    const std::string indent(2 * row->IndentLevel(), ' ');
    if (cells.size() <= amounts || cells[amounts]->Text().empty()) {
      std::cout << "  " << indent << label << "\n";  // a heading
      continue;
    }
    const Currency amount = Currency::Parse(cells[amounts]->Text());
    if (label == "Total Income") income = amount;
    if (label == "Net Income") netIncome = amount;
    std::cout << "  " << indent << std::left << std::setw(36 - indent.size()) << label << std::right << std::setw(12)
              << amount << "\n";
  }
  std::cout << "Income " << income << ", less costs and expenses of " << income - netIncome << "\n";
}
// [report end]

// [export]
void ExportToSqlite(FWConnection& connection, const std::string& exportFile) {
  // The export writes into an existing database that holds its tables: a
  // Jet file, which here is a SQLite file, made empty and given the tables.
  // It holds the customers' personal data: it is its owner's alone.
  std::filesystem::remove(exportFile);
  winsys::TouchFile(exportFile, winsys::Readers::OwnerOnly);
  const Ref<ado::Connection> database = automation::New<ado::Connection>();
  database->OpenFile(exportFile);
  CreateExportTables(*database, StandardExportSchema());
  // A query given the database's path copies its answer into the tables.
  connection.SetDatabaseMode(foDBOverwrite);
  automation::New<Customers>()->GetAll({.sMDBPath = exportFile});
  const Ref<ado::Recordset> rows = automation::New<ado::Recordset>();
  rows->Open("SELECT COUNT(*) FROM Customer", database);
  std::cout << "Exported " << rows->GetFields()->Item(0)->Value().ToString() << " customers to " << exportFile << "\n";
  database->Close();
}
// [export end]

// [contacts]
void KeepAContact(const TypedCollections& collections) {
  // The mail client's contacts: a folder per address book and a vCard file
  // per contact, under PELLAMOR_MAIL_STORE, which khard reads as well.
  const Ref<mail::Application> mailClient = mail::Application::Open();
  const Ref<mail::MAPIFolder> contacts = mailClient->GetNamespace("MAPI")->GetDefaultFolder(mail::olFolderContacts);
  // The first customer read earlier, as a contact.
  const Ref<Customer> customer = collections.Customers()->Item(Variant(1));
  const Ref<mail::ContactItem> contact = contacts->Items()->Add(Variant(mail::olContactItem));
  contact->SetProperty("CompanyName", Variant(customer->FullName()));
  contact->SetProperty("BusinessTelephoneNumber", Variant(customer->Property(Fields<Customer>::Phone)));
  contact->Save();
  std::cout << "Contact  " << contact->FileAs() << ", phone "
            << contact->GetProperty("BusinessTelephoneNumber").ToString() << ", one of "
            << contacts->Items()->Count() << " in " << contacts->Name() << "\n";
  // Delete moves it to Deleted Items, as the mail client does.
  contact->Delete();
}
// [contacts end]

// [money]
void PrintAmounts() {
  const Currency price = Currency::Parse("19.99");
  const Currency tax = price * Currency::Parse("0.0725");
  std::cout << "Price    " << price << "\n"
            << "Tax      " << tax << "\n"  // the digits below the cent show until it is rounded
            << "Rounded  " << tax.Round(2, automation::Rounding::HalfAwayFromZero) << "\n"
            << "Refund   " << -Currency::Parse("0.05") << "\n"
            << "Column   [" << std::setw(10) << Currency::Parse("1234.5") << "]\n";
}
// [money end]

// [connect]
// Each part of the guide in turn, on one session with the company file.
int Run(const std::string& saveFile, const std::string& exportFile) {
  // Installing the product registers its request processor.
  fenwold::RegisterRequestProcessor();
  const Ref<FWConnection> connection = automation::New<FWConnection>();
  connection->Connect("", "Pellamor guide", fwOpenModeDontCare);
  const Ref<Company> company = connection->Company();
  // The company's collections, each as its own class.
  const TypedCollections collections(company);
  std::cout << "Connected to " << company->Name() << " (" << connection->ProductName() << ", fwXML "
            << connection->fwXMLVersion() << ")\n\n";

  ListItems(collections);
  std::cout << "\n";
  AddAnAccount(collections);
  std::cout << "\n";
  SaveAndLoadCustomers(collections, saveFile);
  std::cout << "\n";
  const Ref<Accounts> accounts = collections.Accounts();
  const Ref<Account> refused = CommitRaising(*connection, *accounts);
  CommitGathering(*connection, *accounts, *refused);
  LookUpRaising(collections);
  std::cout << "\n";
  PrintAmounts();
  std::cout << "\n";
  const Ref<Invoice> invoice = WriteAnInvoice(collections);
  ListOpenInvoices();
  // The invoice goes again, out of the company file and the collection.
  collections.Invoices()->Delete(invoice->TxnId(), true);
  std::cout << "\n";
  const Ref<Bill> bill = EnterABill(collections);
  ListUnpaidBills();
  collections.Bills()->Delete(bill->TxnId(), true);
  std::cout << "\n";
  ReadAReport();
  std::cout << "\n";
  ExportToSqlite(*connection, exportFile);
  std::cout << "\n";
  KeepAContact(collections);
  connection->CloseConnection();
  return 0;
}
// [connect end]

}  // namespace

// [main]
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pellamor-guide SAVE-FILE EXPORT-FILE\n";
    return 2;
  }
  try {
    return Run(argv[1], argv[2]);
  } catch (const ComError& failure) {
    std::cerr << "pellamor-guide: " << failure.Description() << " (" << failure.Source() << ")\n";
    return 1;
  }
}
// [main end]
