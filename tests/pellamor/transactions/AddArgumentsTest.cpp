// Each transaction collection's Add reads its arguments in the order of the
// interface's argument list: the names of its rows, in slot order, are that
// list, an address's seven each by its own name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/BillPayments.h"
#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/Deposits.h"
#include "pellamor/transactions/Estimates.h"
#include "pellamor/transactions/InventoryAdjustments.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "pellamor/transactions/SalesOrders.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "pellamor/transactions/StatementCharges.h"
#include "pellamor/transactions/TimeTrackings.h"
#include "pellamor/transactions/VendorCollections.h"

namespace pellamor {
namespace add_arguments {
namespace {

using Names = std::vector<std::string>;

// The seven arguments of an address whose names start with stem.
Names AddressOf(const std::string& stem) {
  // The parts follow the order in which an address takes its slots, so "BillAddress" gives
  // BillAddressLine1, BillAddressLine2, BillAddressLine3, BillAddressCity, BillAddressState,
  // BillAddressPostalCode and BillAddressCountry. Changing the order here would change the
  // expected list of every collection that has an address.
  Names names;
  for (const char* part : {"Line1", "Line2", "Line3", "City", "State", "PostalCode", "Country"})
    names.push_back(stem + part);
  return names;
}

// Appends the runs one after another, keeping their order and any repeated names. This lets an
// address stand between plain names at the exact place where the interface has it.
Names Joined(std::initializer_list<Names> runs) {
  Names names;
  for (const Names& run : runs) names.insert(names.end(), run.begin(), run.end());
  return names;
}

// One collection's expected argument list beside the table that its Add works from.
struct Case {
  // Used only to name the collection in a failure message.
  const char* collection;
  // Held by reference, so the table is neither copied nor read while the cases are being built.
  // The cases therefore do not depend on whether the tables of other source files have been
  // initialized yet.
  const TxnAdds& adds;
  // Spelled out by hand and not derived from adds, since a list taken from the rows would agree
  // with them whatever they said.
  Names interfaceArguments;
};

// The position of a name is what counts here, because a caller may pass arguments by position
// alone. Invoices, for example, has 4 names, two addresses of 7 and 11 more names, 29 in all.
// Similar collections still differ: SalesReceipts has CheckNumber second and no PONumber,
// Estimates has one address only, and PurchaseOrders puts both of its addresses last. When an Add
// gains, loses or moves an argument, its list here has to change in the same way.
const Case kCases[] = {
    {"Invoices", Invoices::kAdds,
     Joined({{"Customer", "RefNumber", "TxnDate", "ARAccount"}, AddressOf("BillAddress"), AddressOf("ShipAddress"),
             {"Class", "CustomerMessage", "DueDate", "FOB", "IsPending", "IsToBePrinted", "Memo", "PONumber",
              "SalesRep", "ShipDate", "ShipMethod"}})},
    {"SalesReceipts", SalesReceipts::kAdds,
     Joined({{"Customer", "CheckNumber", "RefNumber", "TxnDate", "DepositToAccount", "PaymentMethod"},
             AddressOf("BillAddress"), AddressOf("ShipAddress"),
             {"Class", "CustomerMessage", "DueDate", "FOB", "IsPending", "IsToBePrinted", "Memo", "SalesRep",
              "ShipDate", "ShipMethod"}})},
    {"CreditMemos", CreditMemos::kAdds,
     Joined({{"Customer", "RefNumber", "TxnDate", "ARAccount"}, AddressOf("BillAddress"), AddressOf("ShipAddress"),
             {"Class", "CustomerMessage", "DueDate", "FOB", "IsPending", "IsToBePrinted", "Memo", "PONumber",
              "SalesRep", "ShipDate", "ShipMethod"}})},
    {"Estimates", Estimates::kAdds,
     Joined({{"Customer", "RefNumber", "TxnDate"}, AddressOf("BillAddress"),
             {"Class", "CustomerMessage", "DueDate", "FOB", "IsToBePrinted", "Memo", "PONumber", "SalesRep"}})},
    {"SalesOrders", SalesOrders::kAdds,
     Joined({{"Customer", "RefNumber", "TxnDate"}, AddressOf("BillAddress"), AddressOf("ShipAddress"),
             {"Class", "CustomerMessage", "DueDate", "FOB", "IsToBePrinted", "Memo", "PONumber", "SalesRep",
              "ShipDate", "ShipMethod"}})},
    {"PurchaseOrders", PurchaseOrders::kAdds,
     Joined({{"Vendor", "Class", "TxnDate", "RefNumber", "ShipToEntity", "ShipMethod", "DueDate", "ExpectedDate",
              "VendorMessage", "Memo", "Terms", "FOB", "IsToBePrinted"},
             AddressOf("VendorAddress"), AddressOf("ShippingAddress")})},
    {"Bills", Bills::kAdds, {"Vendor", "TxnDate", "DueDate", "Terms", "RefNumber", "Memo"}},
    {"VendorCredits", VendorCredits::kAdds, {"Vendor", "TxnDate", "RefNumber", "Memo"}},
    {"ItemReceipts", ItemReceipts::kAdds, {"Vendor", "TxnDate", "RefNumber", "Memo"}},
    {"Checks", Checks::kAdds,
     Joined({{"Account", "PayeeEntity", "TxnDate", "RefNumber", "IsToBePrinted", "Memo"}, AddressOf("Address")})},
    {"CreditCardCharges", CreditCardCharges::kAdds, {"Account", "PayeeEntity", "TxnDate", "RefNumber", "Memo"}},
    {"CreditCardCredits", CreditCardCredits::kAdds, {"Account", "PayeeEntity", "TxnDate", "RefNumber", "Memo"}},
    {"Deposits", Deposits::kAdds,
     {"DepositToAccount", "Memo", "TxnDate", "CashBackAccount", "CashBackMemo", "CashBackTotal"}},
    {"JournalEntries", JournalEntries::kAdds, {"TxnDate", "RefNumber", "Memo"}},
    {"BillPayments", BillPayments::kAdds,
     {"Payee", "Amount", "TxnDate", "APAccount", "BankAccount", "CreditCardAccount", "IsToBePrinted", "Memo",
      "PaymentMethod", "RefNumber"}},
    {"ReceivePayments", ReceivePayments::kAdds,
     {"Customer", "RefNumber", "TxnDate", "DepositToAccount", "PaymentMethod", "Memo", "Total", "IsAutoApply"}},
    {"StatementCharges", StatementCharges::kAdds,
     {"ARAccount", "Customer", "RefNumber", "Item", "Description", "Rate", "Amount", "Quantity", "TxnDate",
      "BilledDate", "DueDate", "BalanceRemaining", "Class"}},
    {"InventoryAdjustments", InventoryAdjustments::kAdds,
     {"Account", "Class", "Customer", "Memo", "RefNumber", "TxnDate", "TxnNumber"}},
    {"TimeTrackings", TimeTrackings::kAdds,
     {"DurationHours", "DurationMinutes", "Entity", "TxnDate", "Customer", "ServiceItem", "Rate", "Class",
      "PayrollItemWage", "Notes", "IsBillable"}},
};

// A single test covers all the collections, so adding a case needs no new test body.
TEST(AddArgumentsTest, EachCollectionsRowsReadTheInterfacesArgumentsInItsOrder) {
  for (const Case& c : kCases) {
    // The comparison below is the same for every case, so without this trace a failure would not
    // say which collection it belongs to.
    SCOPED_TRACE(c.collection);
    // Comparing whole vectors catches a missing or extra name as well as two that changed places.
    // As an EXPECT, it lets the loop go on, so one run reports every collection that differs.
    EXPECT_EQ(c.adds.rows.NamesInSlotOrder(), c.interfaceArguments);
  }
}

}  // namespace
}  // namespace add_arguments
}  // namespace pellamor
