// The deliverable as a late-bound client finds it once it is loaded: every
// creatable class under its ProgID, and a company that makes the list
// collections of the layers above its own.
#include <gtest/gtest.h>

#include <utility>

#include "pellamor/base/Company.h"
#include "pellamor/base/ListCollection.h"
#include "pellamor/transactions/JournalEntries.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {
namespace {

// The table is written by hand, so a creatable class is checked only if it has a row here. In each
// row the class name is the part of the ProgID after the dot.
TEST(Library, EveryCreatableClassIsFoundUnderItsProgID) {
  const struct {
    const char* progId;
    const char* className;
  } cases[] = {
      {"Pellamorfw.FWConnection", "FWConnection"}, {"Pellamorfw.PellamorGlobals", "PellamorGlobals"},
      {"Pellamorfw.xmlBldr", "xmlBldr"},           {"Pellamorfw.PMEnum", "PMEnum"},
      {"Pellamorfw.pmBase", "pmBase"},             {"Pellamorfw.pmIdList", "pmIdList"},
      {"Pellamorfw.pmTimeInterval", "pmTimeInterval"}, {"Pellamorfw.Customers", "Customers"},
      {"Pellamorfw.Vendors", "Vendors"},
      {"Pellamorfw.DataExtensionDefinitions", "DataExtensionDefinitions"},
      {"Pellamorfw.DataExtensions", "DataExtensions"},
      {"Pellamorfw.DeletedItems", "DeletedItems"},
      {"Pellamorfw.ListEntries", "ListEntries"},
      {"Pellamorfw.TxnEntries", "TxnEntries"},
      {"Pellamorfw.fwEvent", "fwEvent"},
      {"Pellamorfw.UISubscriptions", "UISubscriptions"},
      {"Pellamorfw.UIExtensionSubscriptions", "UIExtensionSubscriptions"},
      {"Pellamorfw.DataEventSubcriptions", "DataEventSubcriptions"},
      {"Pellamorfw.JournalEntries", "JournalEntries"},
      {"Pellamorfw.Checks", "Checks"},
      {"Pellamorfw.CreditCardCharges", "CreditCardCharges"},
      {"Pellamorfw.CreditCardCredits", "CreditCardCredits"},
      {"Pellamorfw.Bills", "Bills"},
      {"Pellamorfw.VendorCredits", "VendorCredits"},
      {"Pellamorfw.Deposits", "Deposits"},
      {"Pellamorfw.UndepositedFunds", "UndepositedFunds"},
      {"Pellamorfw.SalesTaxPaymentChecks", "SalesTaxPaymentChecks"},
      {"Pellamorfw.ItemReceipts", "ItemReceipts"},
      {"Pellamorfw.PurchaseOrders", "PurchaseOrders"},
  };
  for (const auto& c : cases) {
    // The registration is checked before anything is created, so a ProgID that is not registered
    // is reported as such and not as a failed creation. An ASSERT ends the whole test, so the rows
    // after the first missing class are not tried.
    ASSERT_TRUE(automation::IsClassRegistered(c.progId)) << c.progId;
    const automation::Ref<automation::Object> made = automation::CreateObject(c.progId);
    // Both the object and its member table have to be there before the class name is read through
    // them.
    ASSERT_TRUE(made && made->Members()) << c.progId;
    EXPECT_EQ(made->Members()->ClassName(), c.className) << c.progId;
  }
}

TEST(Library, TheCompanyMakesTheListCollectionsAsMasters) {
  // The company is made without a connection: handing out its collections does not need one.
  const auto company = automation::New<Company>();
  for (const auto& [collection, className] :
       {std::pair{CompanyCollection::Customers, "Customers"}, std::pair{CompanyCollection::Vendors, "Vendors"}}) {
    // Collection returns a plain Object, so the class is checked by name first and the object is
    // then taken as a ListCollection to ask whether it is the master.
    const automation::Ref<automation::Object> made = company->Collection(collection);
    ASSERT_TRUE(made) << className;
    EXPECT_EQ(made->Members()->ClassName(), className);
    EXPECT_TRUE(made.As<ListCollection>()->IsMaster()) << className;
  }
}

TEST(Library, TheCompanyMakesItsJournalEntriesAsTheMaster) {
  const auto company = automation::New<Company>();
  const auto entries = company->Collection(CompanyCollection::JournalEntries).As<JournalEntries>();
  ASSERT_TRUE(entries);
  EXPECT_TRUE(entries->IsMaster());
  // A second call has to return the same object. Were a new one made each time, entries added
  // through one reference would not be there when another is asked to commit.
  EXPECT_EQ(company->Collection(CompanyCollection::JournalEntries).get(), entries.get());
}

}  // namespace
}  // namespace pellamor
