// The owners of item lines, one row each (LineOwners.h), against what the
// connection's collections and the product say of them: a transaction
// record shows item lines exactly where its type has a row, its lines carry
// that type, and the product answers the row's two elements among that
// type's lines.
#include "pellamor/transactions/LineOwners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "pellamor/base/Company.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/fenwold/TransactionTypes.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace item_line_owners {
namespace {

using automation::Ref;

// Whether a record shows its item lines to late-bound clients.
bool ShowsItemLines(const Record& record) {
  return std::ranges::any_of(record.Members()->Slots(), [](const automation::Member& member) {
    return member.name == "ItemLines" && member.kind == automation::MemberKind::Get;
  });
}

// Whether the product answers `element` among the lines of its type `name`.
bool ProductAnswersLine(std::string_view name, std::string_view element) {
  const fenwold::TransactionType* type = fenwold::FindTransactionType(name);
  return type && std::ranges::find(type->lines, element) != type->lines.end();
}

class ItemLineOwnersTest : public test_support::ConnectionTest {
protected:
  void SetUp() override { connection->Connect("", "Item line owners", fwOpenModeDontCare); }
};

TEST_F(ItemLineOwnersTest, EveryTransactionTypeWithItemLinesHasItsRowAndNoOtherHasOne) {
  const Ref<Company> company = connection->Company();
  std::set<int32_t> ownersMet;
  for (size_t at = 0; at < kCompanyCollectionCount; ++at) {
    const auto collection = static_cast<CompanyCollection>(at);
    if (!ClassOf(collection).make) continue;
    const Ref<TransactionCollection> transactions = company->Collection(collection).As<TransactionCollection>();
    if (!transactions) continue;
    const RecordType& type = transactions->Policy().type;
    const Ref<Record> record = type.make();
    const ItemLineOwner* owner = FindItemLineOwner(type.objectType);
    ASSERT_EQ(owner != nullptr, ShowsItemLines(*record)) << type.name;
    if (!owner) continue;
    ownersMet.insert(type.objectType);
    const Ref<txnItemLines> lines = automation::Invoke(record, "ItemLines").ToObject().As<txnItemLines>();
    EXPECT_EQ(lines->OwnerType(), type.objectType) << type.name;
    EXPECT_TRUE(ProductAnswersLine(type.name, owner->elements.line)) << type.name;
    EXPECT_TRUE(ProductAnswersLine(type.name, owner->elements.group)) << type.name;
  }
  EXPECT_EQ(ownersMet.size(), std::size(kItemLineOwners));
}

}  // namespace
}  // namespace item_line_owners
}  // namespace pellamor
