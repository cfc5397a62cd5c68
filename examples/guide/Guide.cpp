// The program of the guide (docs/guide.md), which quotes it section by
// section between its markers: it connects to the company file that the
// simulated product has open (PELLAMOR_COMPANY_FILE), lists the items with
// their prices, adds an account and deletes it again, keeps the customers in
// a save file and reads them back, shows what a failure looks like in either
// error mode, and prints amounts. It leaves the company file as it found it.
//
//   pellamor-guide SAVE-FILE
//
// The markers are "// [name]" and "// [name end]"; the tests check that the
// guide quotes the text between them as it stands here.

// [includes]
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "pellamor/pellamor.h"
#include "platform/fenwold/RequestProcessor.h"

using namespace pellamor;
using automation::ComError;
using automation::Currency;
using automation::Ref;
using automation::Variant;
// [includes end]

namespace {

// The library's own error numbers are read in hexadecimal (0x800403FF); the
// run-time errors of the automation layer are small numbers (5, 13, 91).
std::string ErrorNumber(int32_t number) {
  if (number >= 0) return std::to_string(number);
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << static_cast<uint32_t>(number);
  return text.str();
}

// [print errors]
void PrintErrors(const std::string& whose, const pmErrors& errors) {
  for (int32_t at = 1; at <= errors.Count(); ++at) {
    const Ref<pmError> error = errors.Item(Variant(at));
    std::cout << "  " << whose << ": " << ErrorNumber(error->Number()) << " on '" << error->Field()
              << "': " << error->Description() << "\n";
  }
}
// [print errors end]

void ListItems(const TypedCollections& collections) {
  // [items]
  const Ref<Items> items = collections.Items();
  items->GetActive();
  std::cout << items->Count() << " active items, with their sales prices:\n";
  for (const Ref<ItemRecord>& item : items->Records<ItemRecord>()) {
    std::cout << "  " << std::left << std::setw(24) << item->FullName() << std::right << std::setw(10)
              << item->SalesCost() << (item->SalesCostIsPercent() ? " %" : "") << "\n";
  }
  // [items end]
}

void AddAnAccount(const TypedCollections& collections) {
  // [account]
  const Ref<Accounts> accounts = collections.Accounts();
  // Type, name, parent, bank number, description, active, number, opening balance.
  const Ref<Account> deposits = accounts->Add(fwOtherAsset, "Guide Deposits", {}, {}, "Deposits held for the guide",
                                              true, "1850", Currency::Parse("250"));
  // Validate checks the account as the commit will, and sends nothing.
  if (!deposits->Validate()) PrintErrors("Guide Deposits", *deposits->Errors());
  accounts->Commit();
  std::cout << "Added    " << deposits->FullName() << " (ListID " << deposits->ListID() << "), balance "
            << deposits->Balance() << "\n";
  // Delete takes it out of the company file again, and with true out of the
  // collection too, so that the program can run again.
  accounts->Delete(deposits->ListID(), true);
  std::cout << "Deleted  " << deposits->FullName() << "\n";
  // [account end]
}

void SaveAndLoadCustomers(const TypedCollections& collections, const std::string& saveFile) {
  // [save]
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
  // [save end]
}

void ShowErrors(FWConnection& connection, const TypedCollections& collections) {
  const Ref<Accounts> accounts = collections.Accounts();
  // [raised]
  // ErrorMode is on from the start: a commit that fails gathers what failed
  // into the Errors of the collection and of each record, then raises.
  connection.SetErrorMode(true);
  const Ref<Account> taken = accounts->Add(fwBank, "Checking");  // the company has a Checking account
  try {
    accounts->Commit();
  } catch (const ComError& error) {
    std::cout << "Raised   " << ErrorNumber(error.Number()) << " from " << error.Source() << ": "
              << error.Description() << "\n";
  }
  // [raised end]

  // [gathered]
  // ErrorMode off: the commit raises nothing; it gives the number of errors.
  connection.SetErrorMode(false);
  std::cout << "Commit gave " << accounts->Commit() << " error(s):\n";
  PrintErrors("Accounts", *accounts->Errors());
  PrintErrors("Checking", *taken->Errors());
  // The refused account stays a New member until it is removed.
  accounts->Remove(Variant(taken->CollectionKey()));
  // [gathered end]

  // [always raised]
  // What is not a commit raises in either mode: here a key no member holds.
  try {
    collections.Customers()->Item(Variant("No Such Customer"));
  } catch (const ComError& error) {
    std::cout << "Raised   " << ErrorNumber(error.Number()) << ": " << error.Description() << "\n";
  }
  // [always raised end]
  connection.SetErrorMode(true);
}

void PrintAmounts() {
  // [money]
  const Currency price = Currency::Parse("19.99");
  const Currency tax = price * Currency::Parse("0.0725");
  std::cout << "Price    " << price << "\n"
            << "Tax      " << tax << "\n"  // the digits below the cent show until it is rounded
            << "Rounded  " << tax.Round(2, automation::Rounding::HalfAwayFromZero) << "\n"
            << "Refund   " << -Currency::Parse("0.05") << "\n"
            << "Column   [" << std::setw(10) << Currency::Parse("1234.5") << "]\n";
  // [money end]
}

int Run(const std::string& saveFile) {
  // [connect]
  // Installing the product registers its request processor.
  fenwold::RegisterRequestProcessor();
  const Ref<FWConnection> connection = automation::New<FWConnection>();
  connection->Connect("", "Pellamor guide", fwOpenModeDontCare);
  const Ref<Company> company = connection->Company();
  // The company's collections, each as its own class.
  const TypedCollections collections(company);
  std::cout << "Connected to " << company->Name() << " (" << connection->ProductName() << ", fwXML "
            << connection->fwXMLVersion() << ")\n";
  // [connect end]

  std::cout << "\n";
  ListItems(collections);
  std::cout << "\n";
  AddAnAccount(collections);
  std::cout << "\n";
  SaveAndLoadCustomers(collections, saveFile);
  std::cout << "\n";
  ShowErrors(*connection, collections);
  std::cout << "\n";
  PrintAmounts();
  connection->CloseConnection();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: pellamor-guide SAVE-FILE\n";
    return 2;
  }
  // [main]
  try {
    return Run(argv[1]);
  } catch (const ComError& failure) {
    std::cerr << "pellamor-guide: " << failure.Description() << " (" << failure.Source() << ")\n";
    return 1;
  }
  // [main end]
}
