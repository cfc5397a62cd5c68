// The late-bound members of the invoice and its collection stand in the order
// of their interfaces, slot by slot: a client that binds by position finds
// each member where the type library puts it, and the default and enumerator
// members carry their dispids.
#include <gtest/gtest.h>

#include <vector>

#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/Invoices.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace invoice_interfaces {
namespace {

using namespace interface_slots;

// An invoice reads the company's preferences when it is made, so it needs a
// session with a company.
class InvoiceInterfacesTest : public test_support::CompanyWithItemsTest {};

TEST_F(InvoiceInterfacesTest, InvoiceStandsInItsSlotOrder) {
  const auto invoice = New<Invoice>();
  const automation::MemberTable& table = *invoice->Members();
  ExpectSlots(table, Joined({
                         Gets({"ExchangeRate", "GSTTaxTotal", "PSTTaxTotal"}),
                         GetsThenLets({"Template"}),
                         {{"CustomFields", kGet},
                          {"ApplicationFields", kGet},
                          {"CommitCustomFields", kMethod},
                          {"SaveDataExtensions", kMethod}},
                         LetsThenGets({"CollectionKey"}),
                         Gets({"ObjectState", "ObjectType", "Errors"}),
                         LetsThenGets({"UserData"}),
                         Gets({"TxnId", "TimeCreated", "TimeModified", "EditSequence"}),
                         LetsThenGets({"TxnDate"}),
                         Gets({"ItemLines"}),
                         LetsThenGets({"RefNumber", "FOB", "Memo"}),
                         GetsThenLets({"Class", "Terms"}),
                         Gets({"BillTo", "ShipTo"}),
                         LetsThenGets({"IsPending"}),
                         Gets({"IsPaid", "IsFinanceCharge"}),
                         LetsThenGets({"IsToBePrinted", "ShipMethod", "Customer", "ARAccount", "SalesRep",
                                       "SalesTaxItem", "CustomerMessage", "SalesTaxCode", "PONumber", "DueDate",
                                       "ShipDate"}),
                         Gets({"Subtotal", "SalesTaxPercentage", "SalesTaxTotal", "AppliedAmount",
                               "BalanceRemaining", "SuggestedDiscountAmount", "SuggestedDiscountDate", "LinkedTxns"}),
                         {{"Validate", kMethod}, {"SaveAsfBill", kMethod}},
                     }));
  ASSERT_EQ(table.Slots().size(), 71u);
  // RefNumber's Get is the default member.
  EXPECT_EQ(table.Slots()[24].dispid, automation::DispidValue);
  EXPECT_EQ(table.ClassName(), "Invoice");
}

TEST_F(InvoiceInterfacesTest, InvoicesStandInTheirSlotOrder) {
  const auto invoices = New<Invoices>();
  const automation::MemberTable& table = *invoices->Members();
  ExpectSlots(table, Joined({
                         LetsThenGets({"AutoGenerateInvoiceNumbers"}),
                         GetsThenLets({"IncludeDataExtensions"}),
                         {{"Errors", kGet}, {"ItemExists", kGet}, {"Item", kMethod}, {"Count", kGet},
                          {"NewEnum", kGet}, {"Remove", kMethod}, {"Clear", kMethod}, {"Add", kMethod},
                          {"Delete", kMethod}, {"Void", kMethod}},
                         GetsThenLets({"IncludeLinkedTxns"}),
                         {{"GetByDateMacro", kMethod}, {"GetByDateSpan", kMethod}, {"GetByEntityV", kMethod},
                          {"GetByEntity", kMethod}, {"GetByAccount", kMethod}, {"GetByRefNumber", kMethod},
                          {"GetByRefNumberMatch", kMethod}, {"GetAll", kMethod}, {"GetMultiple", kMethod},
                          {"GetByTxnID", kMethod}, {"GetBySingleEntity", kMethod}, {"GetBySingleAccount", kMethod},
                          {"GetMe", kMethod}, {"Commit2", kMethod}, {"Commit", kMethod}, {"SaveToXml", kMethod},
                          {"LoadFromXml", kMethod}},
                         GetsThenLets({"XMLSaveStart", "XMLSaveEnd"}),
                         {{"Validate", kMethod}},
                     }));
  ASSERT_EQ(table.Slots().size(), 38u);
  // Item is the default member; NewEnum walks the members.
  EXPECT_EQ(table.Slots()[6].dispid, automation::DispidValue);
  EXPECT_EQ(table.Slots()[8].dispid, automation::DispidNewEnum);
  EXPECT_EQ(table.ClassName(), "Invoices");
}

}  // namespace
}  // namespace invoice_interfaces
}  // namespace pellamor
