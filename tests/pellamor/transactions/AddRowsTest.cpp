// The invoker of Add's rows on a new check: what an argument left out, or
// given empty, does by its row's kind; an address of seven arguments; the
// names of a table in slot order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/AddRows.h"
#include "pellamor/base/Address.h"
#include "pellamor/transactions/BankingTransaction.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"

namespace pellamor {
namespace add_rows {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

// The order of this list is the order of the slots. The four plain arguments come first and the
// address adds seven more, so there are 11 slots.
#define PELLAMOR_EXAMPLE_ADD(X)                                                                                 \
  X(std::string, RefNumber) X(std::string, Memo) X(bool, IsToBePrinted) X(Date, TxnDate)                       \
  PELLAMOR_ADDRESS_ARGUMENTS(X, Address)
// Makes ExampleAdd from the list: the members set by name in the tests, the Slot numbers used by
// the rows, and Arguments(), which passes them on in slot order.
PELLAMOR_NAMED_ARGUMENTS(ExampleAdd, PELLAMOR_EXAMPLE_ADD);

// A fixed day, different from the one that the tests pass in, so a date from the fallback cannot
// be mistaken for a given one.
Variant ExampleDate() { return Variant(Date::FromParts(2024, 1, 2)); }

using P = AddParameter;
using A = ExampleAdd::Slot;
// clang-format off
constexpr P kRows[] = {
    P::Given(A::RefNumber), P::Always(A::Memo), P::Kept(A::IsToBePrinted), P::OrElse(A::TxnDate, &ExampleDate),
    P::Address(A::AddressLine1, "Address", AddFill::Nothing),
};
// clang-format on
constexpr AddRows kTable(kRows, A::kCount);

class AddRowsTest : public test_support::CompanyWithListsTest {
protected:
  // A check whose texts are set, then the rows applied with the arguments given.
  Ref<Check> Applied(const ExampleAdd& given) {
    // The reference number, memo and first address line are filled beforehand, so that a value
    // left alone can be told from one that was set to empty.
    const Ref<Check> check = New<Check>();
    check->SetRefNumber("7");
    check->SetMemo("kept");
    check->Address()->SetLine1("1 Quay");
    ApplyAddRows(*check, kTable, given.Arguments());
    return check;
  }
};

TEST_F(AddRowsTest, AnArgumentLeftOutDoesWhatItsRowSays) {
  const Ref<Check> check = Applied({});
  EXPECT_EQ(check->RefNumber(), "7") << "Given: left out sets nothing";
  EXPECT_EQ(check->Memo(), "") << "Always: left out sets the empty value";
  EXPECT_EQ(check->TxnDate(), Date::FromParts(2024, 1, 2)) << "OrElse: left out takes the fallback";
  EXPECT_EQ(check->Address()->Line1(), "1 Quay") << "an address of seven left out is left alone";
}

TEST_F(AddRowsTest, AnArgumentGivenEmptyCountsAsLeftOutOnlyWhereItsRowSays) {
  // An empty city alone does not count as giving the address, so the first line stays. The empty
  // memo is still set, because its row sets it in any case.
  const Ref<Check> check = Applied({.RefNumber = "", .Memo = "", .TxnDate = Date(), .AddressCity = ""});
  EXPECT_EQ(check->RefNumber(), "7");
  EXPECT_EQ(check->Memo(), "");
  EXPECT_EQ(check->TxnDate(), Date::FromParts(2024, 1, 2));
  EXPECT_EQ(check->Address()->Line1(), "1 Quay");
}

TEST_F(AddRowsTest, AnArgumentGivenIsSetAndAnAddressGivenInPartTakesAllSeven) {
  // The city is the only part given, yet it makes the whole address count as given, so the "1
  // Quay" set beforehand is replaced by an empty line.
  const Ref<Check> check = Applied({.RefNumber = "8", .Memo = "May", .IsToBePrinted = true,
                                    .TxnDate = Date::FromParts(2024, 5, 6), .AddressCity = "Portby"});
  EXPECT_EQ(check->RefNumber(), "8");
  EXPECT_EQ(check->Memo(), "May");
  EXPECT_TRUE(check->IsToBePrinted());
  EXPECT_EQ(check->TxnDate(), Date::FromParts(2024, 5, 6));
  EXPECT_EQ(check->Address()->Line1(), "") << "a part left out is empty once the address is given";
  EXPECT_EQ(check->Address()->City(), "Portby");
}

TEST_F(AddRowsTest, MoreArgumentsThanTheRowsReadAreRefusedBeforeAnythingIsSet) {
  const Ref<Check> check = New<Check>();
  const auto named = ExampleAdd{.Memo = "May"}.Arguments();
  // A copy that can grow: the table reads 11 arguments, and the one added below makes 12.
  automation::Arguments args(named.begin(), named.end());
  args.push_back(Variant("one too many"));
  EXPECT_THROW(ApplyAddRows(*check, kTable, args), automation::ComError);
  // The memo "May" was among the arguments, so its absence shows that the count is checked before
  // the first row is applied.
  EXPECT_EQ(check->Memo(), "");
}

TEST_F(AddRowsTest, TheNamesInSlotOrderSpellOutAnAddress) {
  // The table has 5 rows but gives 11 names, because the address row names only its first slot and
  // the stem "Address", and the other six follow from these.
  EXPECT_EQ(kTable.NamesInSlotOrder(),
            (std::vector<std::string>{"RefNumber", "Memo", "IsToBePrinted", "TxnDate", "AddressLine1", "AddressLine2",
                                      "AddressLine3", "AddressCity", "AddressState", "AddressPostalCode",
                                      "AddressCountry"}));
}

}  // namespace
}  // namespace add_rows
}  // namespace pellamor
