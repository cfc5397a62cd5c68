// Terms, sales tax codes, sales reps and to-do notes against the simulated
// product holding the sample company: the company's masters in Lists and
// behind the global object, both kinds of terms in one query, new records
// committed and refused, reps validated against the name records the
// product holds, a to-do deleted by its ListID, and save files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/base/Lists.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/SalesReps.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/lists/ToDoList.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using testing::ElementsAre;

// Each test gets a freshly written sample company and an open connection to it. Records added
// through the company's masters are then usually read back through a new collection, which shows
// what the product really stored.
class TermsAndOtherListsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    // The file must exist before Connect opens it. With errorMode off, a Commit that meets
    // refusals returns their number, and the tests look for the reason on each record.
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 3, .employees = 2});
    connection->Connect("", "Terms tests", fwOpenModeDontCare);
    Session().errorMode = false;
  }

  template <class C> Ref<C> Master(CompanyCollection collection) {
    return connection->Company()->Collection(collection).As<C>();
  }

  // Returns 0 for a record without errors, so Item(1) is not asked of an empty collection. Only
  // the first error counts; later ones are ignored.
  static int32_t FirstErrorOf(const Record& record) {
    return record.Errors()->Count() == 0 ? 0 : static_cast<int32_t>(record.Errors()->Item(Variant(1))->Number());
  }
};

TEST_F(TermsAndOtherListsAgainstProduct, TheCompanysMastersStandInListsAndBehindTheGlobalObject) {
  const Ref<Lists> lists = connection->Company()->Lists();
  const Ref<PellamorGlobals> globals = New<PellamorGlobals>();
  const struct {
    std::string key;
    CompanyCollection collection;
    foEnumListType listType;
  } cases[] = {
      {"Terms", CompanyCollection::Terms, foListTerms},
      {"SalesTaxCode", CompanyCollection::SalesTaxCodes, foListSalesTaxCodes},
      {"SalesRep", CompanyCollection::SalesReps, foListSalesRep},
      {"ToDo", CompanyCollection::ToDoList, foListToDo},
  };
  for (const auto& c : cases) {
    const Ref<automation::Object> master = connection->Company()->Collection(c.collection);
    const Ref<pmList> registered = lists->Item(Variant(c.key));
    // Compares addresses, not contents: the list registered in Lists has to be the very object the
    // company holds, so that a change made through one is seen through the other.
    EXPECT_EQ(registered.get(), master.As<pmList>().get()) << c.key;
    EXPECT_EQ(registered->ListType(), c.listType) << c.key;
    EXPECT_TRUE(master.As<ListCollection>()->IsMaster()) << c.key;
    // Looks the collection up by its class name through late binding, as a script would, and must
    // again arrive at the same object.
    EXPECT_EQ(automation::Invoke(globals, ClassOf(c.collection).name).ToObject().get(), master.get()) << c.key;
    // A name that the product does not hold gives null and leaves no error behind on the list.
    EXPECT_EQ(registered->GetByFullName("Nobody"), nullptr) << c.key;
    EXPECT_EQ(registered->Errors()->Count(), 0) << c.key;
  }
}

TEST_F(TermsAndOtherListsAgainstProduct, OneQueryReadsBothKindsOfTermsAndAReferenceResolvesEither) {
  const Ref<Terms> terms = Master<Terms>(CompanyCollection::Terms);
  // Of the six terms two are date-driven, which leaves four standard ones. The name match below is
  // limited to the standard kind and finds two that start with Net.
  EXPECT_EQ(terms->GetAll(), 6);
  EXPECT_EQ(terms->GetAll({.TermsType = fwDateDrivenTerms}), 2);
  EXPECT_EQ(terms->GetByNameMatch("Net", fwMatchStartsWith, {.TermsType = fwStandardTerms}), 2);

  const Ref<pmListObjectRef> reference = NewListObjectRef(foListTerms);
  // Setting only the name is enough: Object() finds the term and returns it as its actual kind,
  // which IsDateDriven then tells apart.
  reference->SetFullName("2% 10 Net 30");
  const Ref<pmTerm> net30 = reference->Object().As<pmTerm>();
  ASSERT_NE(net30, nullptr);
  EXPECT_FALSE(net30->IsDateDriven());
  EXPECT_EQ(net30->DiscountPercent(), Currency::FromInteger(2));
  // 2024 is a leap year, so 30 days after 31 January is 1 March: 29 days reach 29 February and one
  // more is needed. The discount date is 10 days on, 10 February.
  EXPECT_EQ(net30->CalculateDueDate(Date::FromParts(2024, 1, 31)), Date::FromParts(2024, 3, 1));
  EXPECT_EQ(net30->CalculateDiscountDate(Date::FromParts(2024, 1, 31)), Date::FromParts(2024, 2, 10));

  reference->SetFullName("End of month, 1% by the 10th");
  const Ref<pmTerm> endOfMonth = reference->Object().As<pmTerm>();
  ASSERT_NE(endOfMonth, nullptr);
  EXPECT_TRUE(endOfMonth->IsDateDriven());
  // February 2024 has 29 days, so a 31st day counted from its start falls on 2 March. The due date
  // is expected to carry over like this and not to stop at 29 February.
  EXPECT_EQ(endOfMonth->CalculateDueDate(Date::FromParts(2024, 2, 3)), Date::FromParts(2024, 3, 2));
  EXPECT_EQ(endOfMonth->CalculateDiscountDate(Date::FromParts(2024, 2, 3)), Date::FromParts(2024, 2, 10));
}

TEST_F(TermsAndOtherListsAgainstProduct, NewTermsAreStoredAndDeletedByTheirKind) {
  const Ref<Terms> terms = Master<Terms>(CompanyCollection::Terms);
  const Ref<StandardTerm> net45 = terms->AddStandard(
      {.Name = "Net 45", .DueDays = 45, .DiscountDays = 15, .DiscountPercent = Currency::FromDouble(1.5)});
  const Ref<DateDrivenTerm> fifth =
      terms->AddDateDriven({.Name = "5th", .DayOfMonthDue = 5, .DiscountDayOfMonth = 1, .DueNextMonthDays = 3});
  const Ref<StandardTerm> taken = terms->AddStandard({.Name = "Net 30"});
  // Only Net 30 is refused, as the company already has terms of that name. The other two are
  // stored in the same commit, one of each kind.
  EXPECT_EQ(terms->Commit(), 1);
  EXPECT_EQ(net45->ObjectState(), foObjectStateClean);
  EXPECT_FALSE(fifth->ListID().empty());
  EXPECT_EQ(FirstErrorOf(*taken), errors::NameExists.number);

  const Ref<Terms> other = New<Terms>();
  // Read by name into a second collection, which then holds just 5th and Net 45. The key check
  // after the deletion relies on these being its only members.
  const Ref<DateDrivenTerm> read = other->GetByFullName("5th").As<DateDrivenTerm>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->DueNextMonthDays(), 3);
  EXPECT_EQ(other->GetByFullName("Net 45").As<StandardTerm>()->DueDays(), "45");

  // The product finds no standard terms under a date-driven ListID.
  EXPECT_THROW(other->Delete(fifth->ListID(), fwStandardTerms), automation::ComError);
  // With the matching kind the delete succeeds, and it also takes the term out of this collection,
  // leaving Net 45 alone.
  other->Delete(fifth->ListID(), fwDateDrivenTerms);
  EXPECT_THAT(test_support::KeysOf(*other), ElementsAre("Net 45"));
  EXPECT_EQ(New<Terms>()->GetByFullName("5th"), nullptr);
}

TEST_F(TermsAndOtherListsAgainstProduct, SalesTaxCodesAreReadCommittedAndSaved) {
  const Ref<SalesTaxCodes> codes = Master<SalesTaxCodes>(CompanyCollection::SalesTaxCodes);
  EXPECT_EQ(codes->GetAll(), 3);
  EXPECT_EQ(codes->GetActive(), 2);
  EXPECT_TRUE(codes->Item(Variant("tax"))->IsTaxable());

  const Ref<SalesTaxCode> exempt = codes->Add({.Name = "Exm", .Description = "Exempt customers"});
  // Remove takes the code out of the collection but not out of the product. That frees the key for
  // NON to be added, yet the commit is refused with NameExists, since the product still holds Non
  // and treats the two spellings as one name.
  codes->Remove(Variant("Non"));
  const Ref<SalesTaxCode> again = codes->Add({.Name = "NON"});
  EXPECT_EQ(codes->Commit(), 1);
  EXPECT_EQ(exempt->ObjectState(), foObjectStateClean);
  EXPECT_EQ(exempt->Description(), "Exempt customers");
  EXPECT_EQ(FirstErrorOf(*again), errors::NameExists.number);

  const std::string file = (folder_.Path() / "codes.xml").string();
  codes->SaveToXml(file);
  const Ref<SalesTaxCodes> loaded = New<SalesTaxCodes>();
  loaded->LoadFromXml(file);
  EXPECT_EQ(test_support::KeysOf(*loaded), test_support::KeysOf(*codes));
  EXPECT_EQ(loaded->Item(Variant("Exm"))->ObjectState(), foObjectStateNew);
  // The save file keeps only the date of TimeCreated, so the loaded value is compared with the
  // date part of the original.
  EXPECT_EQ(loaded->Item(Variant("Exm"))->TimeCreated(), exempt->TimeCreated().DatePart());
}

TEST_F(TermsAndOtherListsAgainstProduct, RepsStandForNameRecordsThatAreNoCustomers) {
  const Ref<SalesReps> reps = Master<SalesReps>(CompanyCollection::SalesReps);
  EXPECT_EQ(reps->GetAll(), 3);
  EXPECT_EQ(reps->Item(Variant("ha"))->Entity(), "Harbour Authority");

  const Ref<pmList> customers = connection->Company()->Lists()->Item(Variant("Customer"));
  customers->GetAll(0, "");
  // Uses a customer the product really holds, so the refusal below comes from the kind of name and
  // not from a missing one.
  const std::string customer = customers->Item(Variant(1))->FullName();
  const Ref<SalesRep> forCustomer = reps->Add({.Initial = "CU", .EntityFullName = customer});
  const Ref<SalesRep> forNobody = reps->Add({.Initial = "NB", .EntityFullName = "Nobody At All"});
  const Ref<SalesRep> forOtherName = reps->Add({.Initial = "PC", .EntityFullName = "Petty Cash"});
  // Two of three are refused, for different reasons: a customer exists but may not be a rep, which
  // gives SalesRepEntityInvalid, while an unknown name gives SalesRepEntityNotFound. Petty Cash is
  // accepted.
  EXPECT_EQ(reps->Commit(), 2);
  EXPECT_EQ(FirstErrorOf(*forCustomer), errors::SalesRepEntityInvalid.number);
  EXPECT_EQ(FirstErrorOf(*forNobody), errors::SalesRepEntityNotFound.number);
  EXPECT_EQ(forOtherName->ObjectState(), foObjectStateClean);

  // Saved and loaded again, the rep is New and commits a second time only
  // under other initials: the product holds these.
  const std::string file = (folder_.Path() / "reps.xml").string();
  reps->SaveToXml(file);
  const Ref<SalesReps> loaded = New<SalesReps>();
  loaded->LoadFromXml(file);
  EXPECT_EQ(test_support::KeysOf(*loaded), test_support::KeysOf(*reps));
  EXPECT_EQ(loaded->Item(Variant("PC"))->ObjectState(), foObjectStateNew);
  EXPECT_EQ(loaded->Item(Variant("PC"))->Entity(), "Petty Cash");
}

TEST_F(TermsAndOtherListsAgainstProduct, ToDoNotesAreKeyedByPositionAndDeletedByListID) {
  const Ref<ToDoList> notes = Master<ToDoList>(CompanyCollection::ToDoList);
  EXPECT_EQ(notes->GetAll(), 3);
  // The key is the note's position followed by a tilde, so it depends on the order of reading and
  // does not identify a note lastingly. ListID does, which is why the deletion below uses it.
  EXPECT_THAT(test_support::KeysOf(*notes), ElementsAre("1~", "2~", "3~"));
  EXPECT_EQ(notes->GetByDoneStatus(fwDoneStatusDoneOnly), 1);
  EXPECT_EQ(notes->Item(Variant("1~"))->Notes(), "Order receipt paper");

  const Ref<ToDo> added = notes->Add({.Notes = "Book the van", .ReminderDate = Date::FromParts(2024, 5, 6)});
  EXPECT_EQ(notes->Commit(), 0);
  EXPECT_EQ(added->ObjectState(), foObjectStateClean);
  EXPECT_EQ(added->CollectionKey(), "");

  // The note read singly joins without a key; the delete takes the very
  // note it found out of the members.
  const Ref<ToDoList> other = New<ToDoList>();
  // The three sample notes and the added one. Read in a full query the new note comes fourth and
  // gets the key 4~, although the object that was committed has an empty key.
  EXPECT_EQ(other->GetAll(), 4);
  const Ref<ToDo> held = other->Item(Variant("4~"));
  EXPECT_EQ(held->ListID(), added->ListID());
  other->Delete(added->ListID());
  EXPECT_THAT(test_support::KeysOf(*other), ElementsAre("1~", "2~", "3~"));
  EXPECT_EQ(New<ToDoList>()->GetAll(), 3);

  const std::string file = (folder_.Path() / "notes.xml").string();
  other->SaveToXml(file);
  const Ref<ToDoList> loaded = New<ToDoList>();
  loaded->LoadFromXml(file);
  EXPECT_THAT(test_support::KeysOf(*loaded), ElementsAre("1~", "2~", "3~"));
  // Loaded notes get position keys again but count as New, even though the product already holds
  // them. The reminder date must come through the file unchanged.
  EXPECT_EQ(loaded->Item(Variant(3))->ObjectState(), foObjectStateNew);
  EXPECT_EQ(loaded->Item(Variant(3))->ReminderDate(), other->Item(Variant(3))->ReminderDate());
}

}  // namespace
}  // namespace pellamor
