// A journal entry's line: its body as the entry writes it, its reading from a
// response, what a read line still lets change, and its checks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "platform/automation/Dispatch.h"
#include "pellamor/base/RecordValues.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumbers;

// Writes through kLineKind and returns the children alone, without the enclosing debit or credit
// element; the tests check that name apart, through ElementName.
std::string AddBodyOf(const JournalEntryLine& line) {
  return test_support::Written([&](xmlBldr& builder) {
    JournalEntryLine::kLineKind.write(line, record::LineBody::Add, builder);
  });
}

// Reads one line element through kLineKind. Text that does not load is reported as a failure here
// but does not stop the test, so the checks after it may fail as well.
Ref<JournalEntryLine> ReadLine(const std::string& element) {
  xmldom::Document document = xmldom::Document::New();
  EXPECT_TRUE(document.LoadXml(element)) << element;
  const auto line = New<JournalEntryLine>();
  JournalEntryLine::kLineKind.read(*line, RowRef::OfElement(document.DocumentElement()).Node());
  return line;
}

// Adds nothing to the base: it gives these tests their own suite name and the company's lists and
// scripted processor to work with.
class JournalEntryLineTest : public test_support::CompanyWithListsTest {};

// The product keeps an amount to the cent and refuses a finer one: so does
// the line, where the amount is set, through its setter and its late-bound
// property alike, and it keeps the amount it held.
TEST_F(JournalEntryLineTest, AnAmountFinerThanACentIsRefusedWhereItIsSet) {
  const auto line = New<JournalEntryLine>();
  line->SetAmount(Currency::Parse("1.01"));
  // One case for each way in: 1.0001 is a ten-thousandth over a whole cent and goes through the
  // setter, -2.125 is half a cent off and goes through the late-bound property.
  const std::function<void()> finer[] = {
      [&] { line->SetAmount(Currency::Parse("1.0001")); },
      [&] { automation::PutProperty(*line, "Amount", Variant(Currency::Parse("-2.125"))); },
  };
  // Both cases run on the same line, so the second also relies on the first having left 1.01 in
  // place.
  for (const auto& set : finer) {
    EXPECT_THAT(set, test_support::RaisesError(automation::errors::InvalidProcedureCall));
    EXPECT_EQ(line->Amount(), Currency::Parse("1.01"));
  }
  // A negative amount in whole cents is taken: the setter looks at fineness, and the sign is left
  // to the line's validation.
  automation::PutProperty(*line, "Amount", Variant(Currency::Parse("-2.12")));
  EXPECT_EQ(line->Amount(), Currency::Parse("-2.12"));
}

// IsDebit shows in the element's name and not in the body. The amount is padded to two decimals,
// 60.5 becoming 60.50, and the memo's ampersand is escaped. On a line that was never read, the
// entity goes out by its full name.
TEST_F(JournalEntryLineTest, WritesItsAccountByNameAndItsOtherReferencesByTheirOwnWriter) {
  const auto line = New<JournalEntryLine>();
  line->SetIsDebit(true);
  line->SetAccount("Wages");
  line->SetAmount(Currency::Parse("60.5"));
  line->SetMemo("Dana & co");
  line->SetEntity("Dana Whitfield");
  line->SetClass("Retail:Online");
  EXPECT_EQ(line->ElementName(), "JournalDebitLine");
  EXPECT_EQ(AddBodyOf(*line),
            "<AccountRef><FullName>Wages</FullName></AccountRef><Amount>60.50</Amount><Memo>Dana &amp; co</Memo>"
            "<EntityRef><FullName>Dana Whitfield</FullName></EntityRef>"
            "<ClassRef><FullName>Retail:Online</FullName></ClassRef>");
}

// A new line is a credit until IsDebit is set. An account alone ends its blankness, and the
// amount, still zero, is left out of the body.
TEST_F(JournalEntryLineTest, ALineOfAmountZeroIsWrittenWithoutAmountAndABlankOneWithNothing) {
  const auto line = New<JournalEntryLine>();
  EXPECT_TRUE(line->IsBlank());
  EXPECT_EQ(line->ElementName(), "JournalCreditLine");
  EXPECT_EQ(AddBodyOf(*line), "");
  line->SetAccount("Checking");
  EXPECT_FALSE(line->IsBlank());
  EXPECT_EQ(AddBodyOf(*line), "<AccountRef><FullName>Checking</FullName></AccountRef>");
}

TEST_F(JournalEntryLineTest, AReadLineIsCleanAndRefusesEveryNewValue) {
  const Ref<JournalEntryLine> line = ReadLine(
      "<JournalDebitLine><TxnLineID>L-7</TxnLineID><AccountRef><ListID>80000001-1</ListID>"
      "<FullName>Wages</FullName></AccountRef><Amount>12.34</Amount><Memo>m</Memo>"
      "<EntityRef><ListID>80000009-1</ListID><FullName>Acme</FullName></EntityRef></JournalDebitLine>");
  EXPECT_EQ(line->ObjectState(), foObjectStateClean);
  EXPECT_EQ(line->TxnLineId(), "L-7");
  EXPECT_EQ(line->Account(), "Wages");
  EXPECT_EQ(line->Entity(), "Acme");
  EXPECT_EQ(line->Amount(), Currency::Parse("12.34"));
  // The saved form names the account by its full name and the name by its ListID.
  EXPECT_EQ(AddBodyOf(*line),
            "<AccountRef><FullName>Wages</FullName></AccountRef><Amount>12.34</Amount><Memo>m</Memo>"
            "<EntityRef><ListID>80000009-1</ListID></EntityRef>");

  // These five setters share one signature, so one loop can call them all; SetAmount and
  // SetIsDebit take other types and do not fit the list. The value 1 is also a good number, so
  // AmountAsString refuses it because the line was read, not because of its text.
  for (auto set : {&JournalEntryLine::SetAccount, &JournalEntryLine::SetClass, &JournalEntryLine::SetEntity,
                   &JournalEntryLine::SetMemo, &JournalEntryLine::SetAmountAsString}) {
    try {
      ((*line).*set)("1");
      ADD_FAILURE() << "a read line took a new value";
    } catch (const automation::ComError& error) {
      // This refusal carries the bare class name as its source, while a bad character or an
      // unknown name is raised with the Pellamor prefix.
      EXPECT_EQ(error.Number(), errors::FieldCannotBeModified.number);
      EXPECT_EQ(error.Source(), "JournalEntryLine");
    }
  }
  EXPECT_EQ(line->Account(), "Wages");
  EXPECT_EQ(line->Memo(), "m");
  EXPECT_EQ(line->Amount(), Currency::Parse("12.34"));
  // The state is checked after the refusals to catch a setter that marks the line changed before
  // it refuses.
  EXPECT_EQ(line->ObjectState(), foObjectStateClean);
}

// Blanks around the number and a thousands comma are accepted: 1,000.25 gives 1000.25. Text that
// is only partly a number is refused whole, so 12a leaves 7 and does not become 12.
TEST_F(JournalEntryLineTest, AmountAsStringSetsTheAmountFromANumberAndKeepsNoText) {
  const struct {
    const char* text;
    const char* amountAfter;  // from 7
    bool refused;
  } cases[] = {
      {"12.5", "12.5", false},
      {" -3 ", "-3", false},
      {"1,000.25", "1000.25", false},
      {"", "7", false},
      {"12a", "7", true},
      {"abc", "7", true},
  };
  for (const auto& c : cases) {
    const auto line = New<JournalEntryLine>();
    line->SetAmount(Currency::Parse("7"));
    try {
      line->SetAmountAsString(c.text);
      // Reached only when the setter did not throw; with its counterpart in the catch, it makes
      // each case take the path its row names.
      EXPECT_FALSE(c.refused) << c.text;
    } catch (const automation::ComError& error) {
      EXPECT_TRUE(c.refused) << c.text;
      EXPECT_EQ(error.Number(), errors::InvalidCharacter.number);
      EXPECT_EQ(error.Source(), "Pellamor:JournalEntryLine");
    }
    EXPECT_EQ(line->Amount(), Currency::Parse(c.amountAfter)) << c.text;
    // The text is not kept even after a successful set, so the result has to be read from Amount.
    EXPECT_EQ(line->AmountAsString(), "") << c.text;
  }
}

// The sign is checked before the account and neither check stops the other: -0.01 without an
// account gives both errors, in that order. Zero with an account passes.
TEST_F(JournalEntryLineTest, ChecksANegativeAmountAndAMissingAccount) {
  const struct {
    const char* account;
    const char* amount;
    std::vector<int32_t> errors;
  } cases[] = {
      {"Wages", "0", {}},
      {"Wages", "10", {}},
      {"Wages", "-1", {errors::JournalNegativeAmount.number}},
      {"", "5", {errors::AccountRequired.number}},
      {"", "-0.01", {errors::JournalNegativeAmount.number, errors::AccountRequired.number}},
  };
  for (const auto& c : cases) {
    const auto line = New<JournalEntryLine>();
    if (*c.account != '\0') line->SetAccount(c.account);
    line->SetAmount(Currency::Parse(c.amount));
    const auto found = New<pmErrors>();
    // The validation reports twice: the line keeps the errors among its own, and the collection
    // passed in receives as many. The loop below compares the line's numbers, the last check the
    // count in the other.
    JournalEntryLine::kLineKind.validate(*line, "Line 1", *found);
    std::vector<int32_t> numbers;
    for (const auto& error : *line->Errors()) numbers.push_back(static_cast<int32_t>(error->Number()));
    EXPECT_EQ(numbers, c.errors) << c.account << " " << c.amount;
    EXPECT_EQ(found->Count(), static_cast<int32_t>(c.errors.size()));
  }
}

TEST_F(JournalEntryLineTest, TheReferenceSettersRefuseANameTheCompanyDoesNotHave) {
  const struct {
    void (JournalEntryLine::*set)(const std::string&);
    std::string (JournalEntryLine::*get)() const;
    const char* property;
    const char* held;
    int32_t refusal;
  } cases[] = {
      {&JournalEntryLine::SetAccount, &JournalEntryLine::Account, "Account", "Rent", errors::BadAccount.number},
      {&JournalEntryLine::SetClass, &JournalEntryLine::Class, "Class", "Retail:Online",
       errors::ClassCodeDoesNotExist.number},
      {&JournalEntryLine::SetEntity, &JournalEntryLine::Entity, "Entity", "Tom Ferris",
       errors::EntityDoesNotExist.number},
  };
  for (const auto& c : cases) {
    const auto line = New<JournalEntryLine>();
    // Counted before the held name is set, so that the check after it shows the company's own
    // lists answered.
    const size_t asked = processor->Calls().size();
    ((*line).*c.set)(c.held);
    EXPECT_EQ(processor->Calls().size(), asked) << "a name the company holds was looked up in the product";
    // The late-bound setter is the same setter.
    for (const bool lateBound : {false, true}) {
      // A name missing from the company's lists is asked of the product, so each attempt needs its
      // own scripted answer.
      AnswerNoMatch();
      try {
        if (lateBound)
          automation::PutProperty(*line, c.property, "Nobody");
        else
          ((*line).*c.set)("Nobody");
        ADD_FAILURE() << c.property << " took a name the company does not have";
      } catch (const automation::ComError& error) {
        EXPECT_EQ(error.Number(), c.refusal) << c.property;
        EXPECT_EQ(error.Source(), "Pellamor:JournalEntryLine");
      }
      // The lookup comes before the store: a refused name leaves the held one in place.
      EXPECT_EQ(((*line).*c.get)(), c.held) << c.property;
    }
    ((*line).*c.set)("");
    EXPECT_EQ(((*line).*c.get)(), "") << c.property;
  }
  // Three properties, each refused early-bound and late-bound, make six lookups; setting a held
  // name or clearing the property adds none.
  EXPECT_EQ(processor->Calls().size(), 6u);

  // The lines' Add sets through the same setters and adds nothing when one refuses.
  const auto entry = New<JournalEntry>();
  // One answer is enough, because the account is held by the company and only the class has to be
  // looked up.
  AnswerNoMatch();
  EXPECT_THROW(entry->Lines()->Add({.Account = "Rent", .Class = "Wholesale"}), automation::ComError);
  EXPECT_EQ(entry->Lines()->Count(), 0);
}

// Payable wants a vendor and Receivable a customer, so the name that passes for one fails for the
// other; a third name fits neither yet is fine on Wages, which also passes without a name. The
// non-posting account is refused for itself, even with a name that Receivable accepts.
TEST_F(JournalEntryLineTest, ChecksWhatItsAccountAsksOfItsName) {
  const struct {
    const char* account;
    const char* entity;
    std::vector<int32_t> errors;
  } cases[] = {
      {"Accounts Payable", "Harbour Estates", {}},
      {"Accounts Payable", "", {errors::NeedVendor.number}},
      {"Accounts Payable", "Dana Whitfield", {errors::NeedVendor.number}},
      {"Accounts Receivable", "Dana Whitfield", {}},
      {"Accounts Receivable", "", {errors::NeedCustomer.number}},
      {"Accounts Receivable", "Harbour Estates", {errors::NeedCustomer.number}},
      {"Accounts Receivable", "Tom Ferris", {errors::NeedCustomer.number}},
      {"Purchase Orders", "Dana Whitfield", {errors::NonPostingAccount.number}},
      {"Wages", "Tom Ferris", {}},
      {"Wages", "", {}},
  };
  for (const auto& c : cases) {
    const auto line = New<JournalEntryLine>();
    line->SetAccount(c.account);
    line->SetEntity(c.entity);
    line->SetAmount(Currency::Parse("10"));
    EXPECT_EQ(line->Validate(), c.errors.empty()) << c.account << " / " << c.entity;
    EXPECT_EQ(ErrorNumbers(*line->Errors()), c.errors) << c.account << " / " << c.entity;
  }
  // The kind of account and of name is known from the company's lists, so these checks send
  // nothing.
  EXPECT_TRUE(processor->Calls().empty());
}

// A name that the company's list no longer holds when the line is checked is
// looked up in the product again, which has none: a name that names nothing
// is no vendor either.
TEST_F(JournalEntryLineTest, ChecksThatItsNamesStillExist) {
  const struct {
    const char* account;
    const char* entity;
    const char* klass;
    Ref<ListCollection> list;
    const char* gone;
    std::vector<int32_t> errors;
  } cases[] = {
      {"Accounts Payable", "Harbour Estates", "", entities, "Harbour Estates",
       {errors::EntityDoesNotExist.number, errors::NeedVendor.number}},
      {"Wages", "", "Retail", classes, "Retail", {errors::ClassCodeDoesNotExist.number}},
      {"Rent", "", "", accounts, "Rent", {errors::BadAccount.number}},
  };
  for (const auto& c : cases) {
    const auto line = New<JournalEntryLine>();
    line->SetAccount(c.account);
    line->SetEntity(c.entity);
    line->SetClass(c.klass);
    // The removal has to follow the setters, which would refuse a name already gone. Each row
    // takes from a different list, so no row disturbs the next.
    c.list->Remove(Variant(c.gone));
    AnswerNoMatch();
    EXPECT_FALSE(line->Validate()) << c.gone;
    EXPECT_EQ(ErrorNumbers(*line->Errors()), c.errors) << c.gone;
  }
  // One lookup for each row: the first gives two errors, the missing entity and then the missing
  // vendor, from a single question to the product.
  EXPECT_EQ(processor->Calls().size(), 3u);
}

}  // namespace
}  // namespace pellamor
