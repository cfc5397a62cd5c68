// GetMultiple against the simulated product holding the sample company,
// called late-bound as a client calls it, on every company collection that
// has it: one TxnID named twice gives one member, as the product holds one
// transaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pellamor/base/Company.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Dispatch.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace multiple_lookups_product {
namespace {

using automation::Ref;
using automation::Variant;

// Matches the exact name and the kind together, so a property that happens to be called the same
// does not count as the method.
bool HasMethod(const automation::Object& object, std::string_view name) {
  return std::ranges::any_of(object.Members()->Slots(), [name](const automation::Member& member) {
    return member.name == name && member.kind == automation::MemberKind::Method;
  });
}

class MultipleLookupsAgainstProduct : public test_support::ConnectionTest {
protected:
  // The company file is written before Connect names a session on it. ErrorMode is on so that a
  // failed request can surface as an exception, which the EXPECT_NO_THROW below relies on.
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 12, .postings = true});
    connection->Connect("", "Multiple lookups", fwOpenModeDontCare);
    Session().errorMode = true;
  }
};

TEST_F(MultipleLookupsAgainstProduct, ATxnIDNamedTwiceGivesOneMemberInEveryCollection) {
  const Ref<Company> company = connection->Company();
  // Counts the collections that reach the end of the loop body; without it, a loop that skipped
  // every collection would still pass.
  int collectionsMet = 0;
  for (size_t at = 0; at < kCompanyCollectionCount; ++at) {
    const auto which = static_cast<CompanyCollection>(at);
    if (!ClassOf(which).make) continue;
    const Ref<TransactionCollection> master = company->Collection(which).As<TransactionCollection>();
    // The null test has to come first, because HasMethod dereferences the master.
    if (!master || !HasMethod(*master, "GetMultiple")) continue;
    const std::string name(master->Policy().type.name);
    SCOPED_TRACE(name);
    // A separate collection from the one asked below, so the members GetAll loads cannot add to
    // the count under test.
    const Ref<automation::Object> all = ClassOf(which).make();
    automation::Invoke(all, "GetAll");
    ASSERT_GT(automation::Invoke(all, "Count").ToLong(), 0) << "the sample holds some";
    const Variant txnId =
        automation::Invoke(automation::Invoke(all, "Item", {Variant(1)}).ToObject(), "TxnId");

    const Ref<automation::Object> asked = ClassOf(which).make();
    // One argument, an array holding the same TxnID twice, rather than two arguments.
    EXPECT_NO_THROW(automation::Invoke(asked, "GetMultiple", {Variant(automation::VariantArray{txnId, txnId})}));
    // A count of 2 would mean the repeated ID was added twice; stopping here on 0 keeps Item 1
    // from being read when there is none.
    ASSERT_EQ(automation::Invoke(asked, "Count").ToLong(), 1);
    EXPECT_EQ(automation::Invoke(automation::Invoke(asked, "Item", {Variant(1)}).ToObject(), "TxnId").ToString(),
              txnId.ToString());
    ++collectionsMet;
  }
  EXPECT_GE(collectionsMet, 7) << "invoices, sales orders and receipts, payments, charges, adjustments, deposits";
}

}  // namespace
}  // namespace multiple_lookups_product
}  // namespace pellamor
