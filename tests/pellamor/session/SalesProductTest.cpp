// Sales receipts and credit memos against the simulated product holding the
// sample company: each added with a line, read back, its lines read later,
// and saved to a file and loaded again as New; a credit memo changed and
// sent as a modify, and the sample's credit memos found by number.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace sales_product {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

class SalesAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 12});
    connection->Connect("", "Sales tests", fwOpenModeDontCare);
    Session().errorMode = false;
    const TypedCollections collections(connection->Company());
    receipts = collections.SalesReceipts();
    memos = collections.CreditMemos();
    const auto sample = New<Invoices>();
    EXPECT_EQ(sample->GetByRefNumber("1001", "1001"), 1);
    customer = sample->Count() ? sample->Item(Variant(1))->Customer() : "";
  }

  // A record's saved form loaded back by a collection of its own kind.
  template <class Collection> Ref<Collection> SavedAndLoaded(Collection& from, const std::string& file) {
    const std::string path = (std::filesystem::temp_directory_path() / file).string();
    EXPECT_EQ(from.SaveToXml(path), 0);
    const auto loaded = New<Collection>();
    loaded->LoadFromXml(path);
    std::filesystem::remove(path);
    return loaded;
  }

  Ref<SalesReceipts> receipts;
  Ref<CreditMemos> memos;
  std::string customer;
};

// A receipt is paid into the account it names; read back without its lines
// it reads them when asked, and a saved receipt loads back New.
TEST_F(SalesAgainstProduct, AReceiptIsAddedReadBackWithItsLinesAndSavedAsNew) {
  const Ref<SalesReceipt> added = receipts->Add({.Customer = customer, .CheckNumber = "CHK-77", .RefNumber = "R-501",
                                                 .TxnDate = Date::FromParts(2024, 5, 6),
                                                 .DepositToAccount = "Checking", .Memo = "Counter sale"});
  added->ItemLines()->Add({.Item = "Consulting", .Quantity = Currency::Parse("2")});
  ASSERT_EQ(receipts->Commit(), 0) << FirstError(*added);
  ASSERT_FALSE(added->TxnId().empty());
  EXPECT_EQ(added->ObjectState(), foObjectStateClean);
  EXPECT_EQ(added->Total(), added->Subtotal() + added->SalesTaxTotal());

  const auto reader = New<SalesReceipts>();
  const Ref<SalesReceipt> read = reader->GetByTxnID(added->TxnId(), {.IncludeLineItems = false});
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RefNumber(), "R-501");
  EXPECT_EQ(read->CheckNumber(), "CHK-77");
  EXPECT_EQ(read->DepositToAccount(), "Checking");
  EXPECT_EQ(read->Memo(), "Counter sale");
  EXPECT_EQ(read->Customer(), customer);
  ASSERT_EQ(read->ItemLines()->Count(), 1);
  EXPECT_EQ(read->ItemLines()->Item(Variant(1))->Item(), "Consulting");
  EXPECT_EQ(read->ObjectState(), foObjectStateClean);

  const Ref<SalesReceipts> loaded = SavedAndLoaded(*reader, "sales-receipts-product.xml");
  ASSERT_EQ(loaded->Count(), 1);
  const Ref<SalesReceipt> copy = loaded->Item(Variant(1));
  EXPECT_EQ(copy->ObjectState(), foObjectStateNew);
  EXPECT_EQ(copy->RefNumber(), "R-501");
  EXPECT_EQ(copy->Total(), read->Total());
  EXPECT_EQ(copy->ItemLines()->Count(), 1);
}

// A credit memo is added under its generated key, changed and sent as a
// modify; read back, it holds the change and the product's total, and a
// saved one loads back New.
TEST_F(SalesAgainstProduct, ACreditMemoIsAddedChangedAsAModifyAndSavedAsNew) {
  const Ref<CreditMemo> added =
      memos->Add({.Customer = customer, .RefNumber = "CM-501", .TxnDate = Date::FromParts(2024, 5, 6)});
  added->ItemLines()->Add({.Item = "Consulting", .Quantity = Currency::Parse("1")});
  const std::string key = added->CollectionKey();
  EXPECT_EQ(key.rfind("CreditMemo", 0), 0u) << key;
  ASSERT_EQ(memos->Commit(), 0) << FirstError(*added);
  ASSERT_FALSE(added->TxnId().empty());
  EXPECT_NE(added->TxnId(), key);
  EXPECT_EQ(memos->Item(Variant(key)).get(), added.get());

  added->SetMemo("Half returned");
  added->ItemLines()->Item(Variant(1))->SetQuantity(Currency::Parse("3"));
  EXPECT_EQ(added->ObjectState(), foObjectStateDirty);
  const Currency subtotal = added->Subtotal();
  ASSERT_EQ(memos->Commit(), 0) << FirstError(*added);

  const auto reader = New<CreditMemos>();
  const Ref<CreditMemo> read = reader->GetByTxnID(added->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Memo(), "Half returned");
  EXPECT_EQ(read->Subtotal(), subtotal);
  EXPECT_EQ(read->Total(), subtotal + read->SalesTaxTotal());
  EXPECT_EQ(read->ItemLines()->Item(Variant(1))->Quantity(), Currency::Parse("3"));
  EXPECT_EQ(reader->Item(Variant(read->TxnId())).get(), read.get());

  const Ref<CreditMemos> loaded = SavedAndLoaded(*reader, "credit-memos-product.xml");
  ASSERT_EQ(loaded->Count(), 1);
  EXPECT_EQ(loaded->Item(Variant(1))->ObjectState(), foObjectStateNew);
  EXPECT_EQ(loaded->Item(Variant(1))->Memo(), "Half returned");
}

// The sample's credit memos are found by their numbers, their lines read
// with them.
TEST_F(SalesAgainstProduct, TheSamplesCreditMemosAreFoundByNumber) {
  const auto reader = New<CreditMemos>();
  EXPECT_EQ(reader->GetByRefNumber("CM-1", "CM-2"), 2);
  for (int32_t position = 1; position <= reader->Count(); ++position) {
    const Ref<CreditMemo> memo = reader->Item(Variant(position));
    EXPECT_EQ(memo->RefNumber(), "CM-" + std::to_string(position));
    EXPECT_GT(memo->ItemLines()->Count(), 0);
    EXPECT_GT(memo->Total(), Currency());
  }
}

}  // namespace
}  // namespace sales_product
}  // namespace pellamor
