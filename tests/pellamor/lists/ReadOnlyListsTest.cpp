// The tax codes and templates against scripted answers: their tables and
// interfaces, their bodies, what their Ret elements give them, their one
// query, their delete without a lookup, and the pmList of a list that only
// reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ReadOnlyLists.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumberOf;
using test_support::Message;
using test_support::ReadRet;
using test_support::Request;
using test_support::ResponseOf;
using test_support::Slot;
using test_support::Written;
using testing::ElementsAre;

// IsActive is given as 1 here and written back as true, so this text also covers the numeric
// spelling of the flag.
std::string TaxCodeRet(const std::string& name, const std::string& listID = "70-1") {
  return "<TaxCodeRet><ListID>" + listID +
         "</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated><TimeModified>2023-02-01T09:30:00</TimeModified>"
         "<EditSequence>5</EditSequence><Name>" +
         name + "</Name><IsActive>1</IsActive><Desc>Taxable sales</Desc><UserData>note</UserData></TaxCodeRet>";
}

// There is no TimeModified, which a later test relies on, and the template is inactive. All
// templates made here share one ListID, which does no harm because the collection keys them by
// name.
std::string TemplateRet(const std::string& name, const std::string& type = "Credit Memo") {
  return "<TemplateRet><ListID>71-1</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated><EditSequence>2"
         "</EditSequence><Name>" +
         name + "</Name><IsActive>false</IsActive><TemplateType>" + type + "</TemplateType></TemplateRet>";
}

// ---- Tables and interfaces ----

TEST(ReadOnlyListTables, EveryClassReadsBackWhatItWrites) {
  test_support::ExpectTablesConsistent<TaxCode>(TaxCodeRet("Tax"));
  test_support::ExpectTablesConsistent<Template>(TemplateRet("Custom Credit Memo"));
}

TEST(ReadOnlyListInterfaces, StandInTheirSlotOrder) {
  using test_support::Gets;
  using test_support::Joined;
  // UserData has its Let before its Get, and the comparison depends on that order. AppliesTo, the
  // one member a template has beyond a tax code, stands between this head and the tail.
  const std::vector<Slot> head =
      Joined({Gets({"ObjectState", "IsActive", "Errors"}),
              {{"UserData", MemberKind::Let}},
              Gets({"UserData", "ListID", "TimeCreated", "TimeModified", "EditSequence", "Name"})});
  const std::vector<Slot> tail = Joined({Gets({"CollectionKey", "FullName"}), {{"Validate", MemberKind::Method}}});
  const std::vector<Slot> taxCode = Joined({head, tail});
  const std::vector<Slot> temp = Joined({head, Gets({"AppliesTo"}), tail});
  test_support::ExpectSlots(*New<TaxCode>()->Members(), taxCode);
  test_support::ExpectSlots(*New<Template>()->Members(), temp);

  // Both collections offer the same nine members: they can read, look up, remove and delete, but
  // have no Add, no Commit and no filtered query.
  const std::vector<Slot> collection = {
      {"Item", MemberKind::Method},    {"Delete", MemberKind::Method}, {"Errors", MemberKind::Get},
      {"ItemExists", MemberKind::Get}, {"Count", MemberKind::Get},     {"NewEnum", MemberKind::Get},
      {"Remove", MemberKind::Method},  {"Clear", MemberKind::Method},  {"GetAll", MemberKind::Method}};
  test_support::ExpectSlots(*New<TaxCodes>()->Members(), collection);
  test_support::ExpectSlots(*New<Templates>()->Members(), collection);
  // Only the templates name a default and an enumerator member.
  EXPECT_EQ(New<TaxCodes>()->Members()->FindDispid(automation::DispidValue), nullptr);
  EXPECT_EQ(New<TaxCodes>()->Members()->FindDispid(automation::DispidNewEnum), nullptr);
  EXPECT_EQ(New<Templates>()->Members()->FindDispid(automation::DispidValue)->name, "Item");
  EXPECT_EQ(New<Templates>()->Members()->FindDispid(automation::DispidNewEnum)->name, "NewEnum");
}

// ---- Records ----

TEST(ReadOnlyListRecords, ATaxCodeWritesItsAddAndSavedFormsAndATemplateNothing) {
  const Ref<TaxCode> tax = ReadRet<TaxCode>(TaxCodeRet("Tax"));
  // The record can write an add even though its collection has no Add. The body leaves out the
  // ListID, times, edit sequence and user data that the saved form below contains.
  EXPECT_EQ(Written([&](xmlBldr& builder) { builder.InsertAddRq(tax, 1); }),
            "<TaxCodeAddRq requestID = \"1\"><TaxCodeAdd><Name>Tax</Name><IsActive>true</IsActive>"
            "<Desc>Taxable sales</Desc></TaxCodeAdd></TaxCodeAddRq>");
  EXPECT_EQ(
      Written([&](xmlBldr& builder) { builder.InsertQueryRs(tax, 1); }),
      "<TaxCodeQueryRs requestID = \"1\"><TaxCodeRet><ListID>70-1</ListID><TimeCreated>2023-01-09</TimeCreated>"
      "<TimeModified>2023-02-01</TimeModified><EditSequence>5</EditSequence><Name>Tax</Name>"
      "<IsActive>true</IsActive><Desc>Taxable sales</Desc><UserData>note</UserData></TaxCodeRet></TaxCodeQueryRs>");

  const Ref<Template> memo = ReadRet<Template>(TemplateRet("Custom Credit Memo"));
  // A template raises nothing for either form; it writes the surrounding elements with an empty
  // body, so none of its fields appear in them.
  EXPECT_EQ(Written([&](xmlBldr& builder) { builder.InsertAddRq(memo, 1); }),
            "<TemplateAddRq requestID = \"1\"><TemplateAdd></TemplateAdd></TemplateAddRq>");
  EXPECT_EQ(Written([&](xmlBldr& builder) { builder.InsertQueryRs(memo, 1); }),
            "<TemplateQueryRs requestID = \"1\"><TemplateRet></TemplateRet></TemplateQueryRs>");

  // Both are widened to Ref<Record> so that one loop can check them. Only the class name in the
  // error's source differs.
  for (const Ref<Record>& record : {Ref<Record>(tax), Ref<Record>(memo)}) {
    const auto builder = New<xmlBldr>();
    try {
      record->XMLModify(builder);
      ADD_FAILURE() << record->ClassName() << " wrote a modify";
    } catch (const automation::ComError& e) {
      EXPECT_EQ(e.Source(), "Pellamor: " + std::string(record->ClassName()));
      EXPECT_EQ(e.Description(), "XMLModify not supported");
    }
  }
}

TEST(ReadOnlyListRecords, ARetGivesTheFieldsAndTheTimesReadAsText) {
  const Ref<Template> memo = ReadRet<Template>(TemplateRet("Custom Credit Memo"));
  EXPECT_EQ(memo->ObjectState(), foObjectStateClean);
  EXPECT_EQ(memo->AppliesTo(), fwTxnCreditMemo);
  EXPECT_FALSE(memo->IsActive());
  // The expected text is made from a date through Variant instead of being spelled out, so the
  // check does not depend on how dates are formatted. The time of day is kept: 08:00, not
  // midnight.
  EXPECT_EQ(memo->Property("TimeCreated").ToString(),
            Variant(automation::Date::FromParts(2023, 1, 9, 8, 0, 0)).ToString());
  // No TimeModified element: the zero date's text.
  EXPECT_EQ(memo->Property("TimeModified").ToString(), Variant(automation::Date()).ToString());
  // The type reads the same with or without its space. A word that is not in the table raises
  // InvalidEnumString, where the payroll types raise error 5.
  EXPECT_EQ(ReadRet<Template>(TemplateRet("Memo", "CreditMemo"))->AppliesTo(), fwTxnCreditMemo);
  EXPECT_EQ(ErrorNumberOf([] { ReadRet<Template>(TemplateRet("Memo", "Statement")); }),
            errors::InvalidEnumString.number);

  const Ref<TaxCode> tax = ReadRet<TaxCode>(TaxCodeRet("Tax"));
  EXPECT_TRUE(tax->IsActive());
  EXPECT_EQ(tax->Property("EditSequence").ToString(), "5");
}

// A tax code passes as every Clean record does; a template never passes.
TEST(ReadOnlyListRecords, ValidateClearsErrorsAndOnlyATaxCodePasses) {
  const Ref<TaxCode> tax = ReadRet<TaxCode>(TaxCodeRet("Tax"));
  const Ref<Template> memo = ReadRet<Template>(TemplateRet("Memo"));
  for (const Ref<Record>& record : {Ref<Record>(tax), Ref<Record>(memo)}) {
    record->Errors()->Add(1, "", "a client's");
    // The pointer comparison is true for the tax code and false for the template. The entry
    // planted above is cleared in both cases, so a template's false comes with no error entry to
    // explain it.
    EXPECT_EQ(record->Validate(), record.get() == tax.get()) << record->ClassName();
    EXPECT_EQ(record->Errors()->Count(), 0) << record->ClassName();
  }
}

// ---- Collections ----

class ReadOnlyCollections : public test_support::CompanySessionTest {
protected:

  size_t Sent() const { return processor->Calls().size(); }
};

TEST_F(ReadOnlyCollections, EachReadsItsWholeListWithOneUnfilteredQuery) {
  const auto taxCodes = New<TaxCodes>();
  // The names differ as well as the ListIDs, because members are keyed by name and a second Tax
  // would be refused.
  processor->Answer(ResponseOf(Message("TaxCodeQueryRs", "0", TaxCodeRet("Tax") + TaxCodeRet("Non", "70-2"))));
  EXPECT_EQ(taxCodes->GetAll(), 2);
  EXPECT_EQ(LastRequest(), Request("<TaxCodeQueryRq requestID = \"1\"></TaxCodeQueryRq>"));
  EXPECT_THAT(test_support::KeysOf(*taxCodes), ElementsAre("Tax", "Non"));

  // Through pmList every read is the same request, whatever it asks for.
  const auto templates = New<Templates>();
  const Ref<pmList> list = templates;
  // The value-initialised type, that is zero: templates do not report a list type of their own.
  EXPECT_EQ(list->ListType(), foEnumListType{});
  processor->Answer(ResponseOf(Message("TemplateQueryRs", "0", TemplateRet("Memo"))));
  // The request has no ActiveStatus, and the answer is not filtered afterwards either: the
  // template read here is inactive and still counts as 1.
  EXPECT_EQ(list->GetActive(1, ""), 1);
  EXPECT_EQ(LastRequest(), Request("<TemplateQueryRq requestID = \"1\"></TemplateQueryRq>"));
  const size_t sent = Sent();
  // Memo is loaded and has ListID 71-1, yet both lookups return null and send nothing. Item is the
  // way to reach a loaded template.
  EXPECT_EQ(list->GetByFullName("Memo"), nullptr);
  EXPECT_EQ(list->GetByListID("71-1"), nullptr);
  EXPECT_EQ(list->Commit(), 0);
  EXPECT_FALSE(list->Validate());
  EXPECT_EQ(Sent(), sent);

  // A refusal leaves an entry and no members.
  processor->Answer(ResponseOf(Message("TemplateQueryRs", "500")));
  // The refusal is not raised. A caller sees 0, which an empty list would give too, and has to
  // look at the errors to tell the two apart.
  EXPECT_EQ(templates->GetAll(), 0);
  ASSERT_EQ(templates->Errors()->Count(), 1);
  EXPECT_EQ(templates->Errors()->Item(Variant(1))->Number(), 500);
}

// A name that differs from an earlier one only in letter case is the same
// key: the first template stays and the ones after it still load.
TEST_F(ReadOnlyCollections, TemplatesPassOverASecondNameAndTaxCodesRefuseIt) {
  const auto templates = New<Templates>();
  processor->Answer(ResponseOf(Message("TemplateQueryRs", "0",
                                       TemplateRet("Memo") + TemplateRet("Memo", "Invoice") +
                                           TemplateRet("MEMO", "Invoice") + TemplateRet("Receipt", "Invoice"))));
  // Four Rets give two members: the second Memo and MEMO both meet the key of the first. Only the
  // first is a credit memo, so AppliesTo below shows which one was kept. No error entry records
  // the two passed over.
  EXPECT_EQ(templates->GetAll(), 2);
  EXPECT_THAT(test_support::KeysOf(*templates), ElementsAre("Memo", "Receipt"));
  EXPECT_EQ(templates->Item(Variant("memo"))->AppliesTo(), fwTxnCreditMemo);
  EXPECT_EQ(templates->Errors()->Count(), 0);

  const auto taxCodes = New<TaxCodes>();
  processor->Answer(ResponseOf(Message("TaxCodeQueryRs", "0", TaxCodeRet("Tax") + TaxCodeRet("Tax", "70-2"))));
  // The read stops at the second Tax, and what was loaded before it stays: the collection holds
  // the first Tax after the error.
  EXPECT_EQ(ErrorNumberOf([&] { taxCodes->GetAll(); }), automation::errors::DuplicateKey);
  EXPECT_THAT(test_support::KeysOf(*taxCodes), ElementsAre("Tax"));
}

// The tax code's delete names its list "TaxCode", as every list names its own.
TEST_F(ReadOnlyCollections, DeleteSendsOneRequestAndLeavesTheMembers) {
  struct Case {
    Ref<ListCollection> list;
    std::string word;
    std::string rets;
  };
  const Case cases[] = {
      {New<TaxCodes>(), "TaxCode", TaxCodeRet("Tax", "80-9")},
      {New<Templates>(), "Template", "<TemplateRet><ListID>80-9</ListID><Name>Memo</Name></TemplateRet>"}};
  for (const Case& c : cases) {
    processor->Answer(ResponseOf(Message(c.word + "QueryRs", "0", c.rets)));
    // Both lists are filled through pmList, the interface they share, so that there is a member
    // with ListID 80-9 whose fate can be checked after the delete.
    Ref<pmList>(c.list)->GetAll(0, "");
    processor->Answer(ResponseOf(Message("ListDelRs", "0")));
    const size_t sent = Sent();
    EXPECT_EQ(c.list->Delete("80-9", true), 0);
    // Exactly one more request: the delete goes out directly, without first asking for the item.
    EXPECT_EQ(Sent(), sent + 1);
    EXPECT_EQ(LastRequest(), Request("<ListDelRq requestID = \"1\"><ListDelType>" + c.word +
                                     "</ListDelType><ListID>80-9</ListID></ListDelRq>"));
    // A successful delete does not touch the collection. The deleted item can still be found in
    // it, so a caller who wants it gone has to remove it or clear the collection.
    EXPECT_EQ(c.list->Count(), 1) << c.word;

    processor->Answer(ResponseOf(Message("ListDelRs", "3120")));
    try {
      c.list->Delete("80-9");
      ADD_FAILURE() << c.word << " took a refused delete";
    } catch (const automation::ComError& e) {
      // Unlike a refused query, a refused delete is raised, and with the library's own number
      // instead of the status 3120. The source is the bare list word, without the prefix used for
      // a refused modify.
      EXPECT_EQ(e.Number(), errors::DeleteRefused.number);
      EXPECT_EQ(e.Source(), c.word);
      EXPECT_EQ(e.Description(), "Refused");
    }
  }
}

}  // namespace
}  // namespace pellamor
