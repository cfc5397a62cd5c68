// The terms, sales tax codes, sales reps and to-do notes commit in the
// builder their queries use: a commit that sends nothing raises nothing,
// whatever status an earlier request left in that builder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/SalesReps.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/lists/ToDoList.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using test_support::ErrorNumberOf;
using test_support::Message;
using test_support::ResponseOf;

// make is a function, so a row's list is created inside the loop, in the session that SetUp has
// prepared.
struct FailedQueryCase {
  std::function<Ref<ListCollection>()> make;
  std::string queryResponse;
};

// Widens the Ref to ListCollection, which lets four unrelated list classes share one table and one
// loop.
template <class C> Ref<ListCollection> NewList() { return New<C>(); }

class OwnBuilderCommits : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().errorMode = true;
  }

  Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
};

TEST_F(OwnBuilderCommits, ACommitThatSendsNothingRaisesNoEarlierStatus) {
  const FailedQueryCase rows[] = {
      {&NewList<Terms>, "TermsQueryRs"},
      {&NewList<SalesTaxCodes>, "SalesTaxCodeQueryRs"},
      {&NewList<SalesReps>, "SalesRepQueryRs"},
      {&NewList<ToDoList>, "ToDoQueryRs"},
  };
  for (const FailedQueryCase& row : rows) {
    const Ref<ListCollection> list = row.make();
    list->SetIsMaster(true);
    // The status leaves one entry in the list's errors. The ASSERT below proves the query really
    // failed; without it the commit check could pass with no earlier status to find.
    processor->Answer(ResponseOf(Message(row.queryResponse, "3231")));
    Ref<pmList>(list)->GetAll(0, "");
    ASSERT_EQ(list->Errors()->Count(), 1) << row.queryResponse;
    // Counted after the query, so a difference further down can come only from the commit.
    const size_t calls = processor->Calls().size();
    // Two checks in one: the inner one wants Commit to return 0, the outer one wants it to raise
    // nothing. If Commit raised, the inner comparison would never run.
    EXPECT_EQ(ErrorNumberOf([&] { EXPECT_EQ(list->Commit(), 0); }), 0) << row.queryResponse;
    EXPECT_EQ(processor->Calls().size(), calls) << row.queryResponse;
  }
}

}  // namespace
}  // namespace pellamor
