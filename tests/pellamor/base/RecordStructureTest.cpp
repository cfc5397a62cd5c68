// The record vocabulary's structure on a small voucher record: an aggregate
// with steps bounded by versions, a part (an address), repeated lines that
// are records of their own table, and a total read as given or computed;
// on a remittance, a part whose change leaves its record Clean but is sent
// all the same; and lines of two kinds in one set, each made by its element.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace structure_test {

// A line: an amount and a memo, its state and errors kept as a record's.
class VoucherLine : public automation::Object {
public:
  foEnumObjectState ObjectState() const noexcept { return state_; }
  void SetObjectState(foEnumObjectState state) noexcept { state_ = state; }
  automation::Ref<pmErrors> Errors() const { return errors_; }
  void Admit(const SetterRule&) {
    // Only a Clean line turns Dirty. A New line stays New however often it is changed, so it is
    // still known as one that was not read from an answer.
    if (state_ == foObjectStateClean) state_ = foObjectStateDirty;
  }
  automation::Currency Amount() const noexcept { return amount_; }
  void SetAmount(automation::Currency value);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  const automation::MemberTable* Members() const noexcept override;

private:
  // The table takes the addresses of the private members, such as &VoucherLine::lineID_, which
  // only a friend may do.
  friend struct VoucherLineTable;
  foEnumObjectState state_ = foObjectStateNew;
  automation::Ref<pmErrors> errors_ = automation::New<pmErrors>();
  // The class offers no getter or setter for the line's ID; it is reached only through the LineID
  // field of VoucherLineTable, which reads and writes it as TxnLineID.
  std::string lineID_;
  automation::Currency amount_;
  std::string memo_;
};

// A line that carries a memo alone; a voucher's set holds these beside its
// amount lines.
class VoucherNote : public automation::Object {
public:
  foEnumObjectState ObjectState() const noexcept { return state_; }
  void SetObjectState(foEnumObjectState state) noexcept { state_ = state; }
  automation::Ref<pmErrors> Errors() const { return errors_; }
  // A note has no setter, so there is no change that would have to move its state.
  void Admit(const SetterRule&) {}
  std::string Memo() const { return memo_; }
  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct VoucherNoteTable;
  foEnumObjectState state_ = foObjectStateNew;
  automation::Ref<pmErrors> errors_ = automation::New<pmErrors>();
  std::string memo_;
};

class Voucher : public RecordOfMembers {
public:
  // The voucher exists only for these tests, so it borrows the object type and the list of the
  // ship methods. NewRecord<Voucher> lets the record code make one from the type alone.
  static constexpr RecordType kType{"Voucher", foObjectTypeShipMethod, foListShipMethods, &NewRecord<Voucher>};
  Voucher();
  automation::Ref<Address> Payee() const;
  VoucherLine& AddLine();
  // The cast is unchecked. It holds because both ways into lines_, the VoucherLines field and
  // AddLine, use kVoucherLineKind; a VoucherNote in this set would make it undefined behaviour.
  VoucherLine& Line(size_t index) const { return static_cast<VoucherLine&>(lines_.At(index)); }
  size_t LineCount() const noexcept { return lines_.Count(); }
  void Copy(const Voucher& from) { CopyFields(from); }
  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct VoucherTable;
  std::string memo_;
  std::string payeeName_;
  std::string payeeCode_;
  automation::Currency total_;
  record::PartSlot payee_;
  record::LineSet lines_;
};

// A name and an address whose change is sent without making the record Dirty.
class Remittance : public RecordOfMembers {
public:
  static constexpr RecordType kType{"Remittance", foObjectTypeShipMethod, foListShipMethods,
                                    &NewRecord<Remittance>};
  Remittance();
  automation::Ref<Address> RemitTo() const;
  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct RemittanceTable;
  std::string name_;
  record::PartSlot remitTo_;
};

}  // namespace structure_test

// The specialization has to stand in the namespace of the primary template, which is why
// structure_test is closed and reopened around it. It also has to come before VoucherTable, which
// uses the key as Keys::TotalAmount.
template <> struct Fields<structure_test::Voucher> {
  static constexpr PropertyKey<structure_test::Voucher, automation::Currency> TotalAmount{"TotalAmount"};
};

namespace structure_test {

using automation::Currency;
using automation::New;
using automation::Ref;

// The bodies differ on purpose: an add has no line ID to send and leaves out an empty memo, while
// a modify writes all three elements, even empty ones.
struct VoucherLineTable : record::Table<VoucherLine> {
  static constexpr Field LineID = Field::Value("TxnLineID", &VoucherLine::lineID_);
  static constexpr Field Amount = Field::Value("Amount", &VoucherLine::amount_);
  static constexpr Field Memo = Field::Value("Memo", &VoucherLine::memo_);
  static constexpr Step AddBody[] = {Always(Amount), UnlessEmpty(Memo)};
  static constexpr Step ModBody[] = {Always(LineID), Always(Amount), Always(Memo)};
  static constexpr Step RetForm[] = {Always(LineID), Always(Amount), Always(Memo)};
  // The first line of kRet carries a ClassRef that no field stores. Naming it here makes it an
  // element the table knows and passes over.
  static constexpr Reader AlsoReads[] = {Skips("ClassRef")};
  // The limit is four characters: "fits" passes with exactly four, and "too long" fails with
  // eight. The setter accepts either; the limit is applied when the record is validated.
  static constexpr Check Checks[] = {Check::Length("Memo", Memo, 4, errors::NotesTooLong)};
};

// The kind ties the class to its table, so code that holds lines as plain objects can still make,
// read and write them.
constexpr record::LineKind kVoucherLineKind = record::LineKindOf<VoucherLine, VoucherLineTable>();

struct VoucherNoteTable : record::Table<VoucherNote> {
  static constexpr Field Memo = Field::Value("Memo", &VoucherNote::memo_);
  static constexpr Step AddBody[] = {Always(Memo)};
  // A reference to AddBody instead of a copy, so a note has one form in every body. The array size
  // is part of the type: a second step in AddBody also needs the 1 changed here and in RetForm.
  static constexpr const Step (&ModBody)[1] = AddBody;
  static constexpr const Step (&RetForm)[1] = AddBody;
  // Empty spans stand in for arrays because C++ has no arrays of length zero.
  static constexpr std::span<const Reader> AlsoReads{};
  static constexpr std::span<const Check> Checks{};
};

constexpr record::LineKind kVoucherNoteKind = record::LineKindOf<VoucherNote, VoucherNoteTable>();

const automation::MemberTable* VoucherNote::Members() const noexcept {
  // The table is built at the first call and shared by all notes. Being static, it stays valid
  // after the call, so returning its address is fine.
  static const automation::MemberTable table("VoucherNote", {automation::Get<&VoucherNote::Memo>("Memo")});
  return &table;
}

// The two kinds of line under the names that each owner gives them, chosen
// by the owner when its lines are read.
constexpr record::LineElement kVoucherLineElements[] = {{"VoucherLine", &kVoucherLineKind},
                                                        {"VoucherNote", &kVoucherNoteKind}};
// The kinds are the same as the voucher's and only the element names differ: a ChequeLine element
// also makes a VoucherLine object.
constexpr record::LineElement kChequeLineElements[] = {{"ChequeLine", &kVoucherLineKind},
                                                       {"ChequeNote", &kVoucherNoteKind}};

std::span<const record::LineElement> LineElementsOf(std::string_view owner) {
  // Only "Cheque" is looked for; any other owner, even an unknown one, gets the voucher's elements
  // and no error.
  if (owner == "Cheque") return kChequeLineElements;
  return kVoucherLineElements;
}

// The setter goes through Assign with the table's field and does not write amount_ directly. The
// total test depends on this: the new amount has to take the voucher out of Clean.
void VoucherLine::SetAmount(Currency value) { record::Assign(*this, VoucherLineTable::Amount, value); }
void VoucherLine::SetMemo(const std::string& value) { record::Assign(*this, VoucherLineTable::Memo, value); }

const automation::MemberTable* VoucherLine::Members() const noexcept {
  static const automation::MemberTable table("VoucherLine", {automation::Get<&VoucherLine::Memo>("Memo")});
  return &table;
}

struct VoucherTable : record::Table<Voucher> {
  // The name is kept among Record's own values, so Voucher has no member for it; Remittance below
  // binds the same element to a member of its own.
  static constexpr Field Name = Field::Value("Name", OwnName);
  static constexpr Field Memo = Field::Value("Memo", &Voucher::memo_);
  static constexpr Field PayeeName = Field::Value("PayeeName", &Voucher::payeeName_);
  static constexpr Field PayeeCode = Field::Value("PayeeCode", &Voucher::payeeCode_);
  // With ReportsDirty a changed address makes the voucher answer Dirty, although its stored state
  // stays Clean. Compare SendsModify in RemittanceTable, where the reported state does not move.
  static constexpr Field Payee =
      Field::Part({}, "PayeeAddress", &Voucher::payee_, Address::kPartKind).ReportsDirty();
  static constexpr Field VoucherLines = Field::Lines("VoucherLine", &Voucher::lines_, kVoucherLineKind).ReportsDirty();
  // The sum is taken over the lines at the moment of the call; with no lines it is the zero
  // Currency.
  static Currency SumOfLines(const Voucher& voucher) {
    Currency sum;
    for (size_t at = 0; at < voucher.LineCount(); ++at) sum += voucher.Line(at).Amount();
    return sum;
  }
  // The total has two sources: total_ holds what the answer gave and counts while the voucher is
  // Clean, and SumOfLines gives the value once it is not.
  static constexpr Field TotalAmount = Field::Total(Keys::TotalAmount, &Voucher::total_, &SumOfLines);

  // A step can call a function instead of writing a field. The stamp does not depend on the
  // voucher and is not stored, so PayeeReads has to skip it when an answer brings it back.
  static void WriteStamp(const Voucher&, xmlBldr& builder) { builder.CreateElement("Stamp", "3"); }
  // clang-format off
  static constexpr Step PayeeInfo[] = {
      UnlessEmpty(PayeeName).From(FwXML(2)),
      UnlessEmpty(PayeeCode).Until(FwXML(3)),
      Write(&WriteStamp).From(FwXML(3)),
  };
  // clang-format on
  static constexpr Step SavedPayee[] = {Always(PayeeName), Always(PayeeCode)};
  static constexpr Reader PayeeReads[] = {Skips("Stamp")};

  // clang-format off
  static constexpr Step AddBody[] = {
      Always(Name),
      Aggregate("PayeeInfo", PayeeInfo).Until(FwXML(4)),
      UnlessClean(Payee),
      Lines(VoucherLines, record::LineBody::Add),
  };
  // A modify sends no PayeeInfo, leaves out an address that is Clean, and gives its lines an
  // element name of their own, VoucherLineMod.
  static constexpr Step ModBody[] = {
      Always(Name),
      UnlessClean(Payee),
      Lines(VoucherLines, record::LineBody::Modify, "VoucherLineMod"),
  };
  // This form serves both directions: it is what the saved body writes, and its steps also give
  // the elements that a read understands. PayeeReads adds the one child that is read but not
  // written.
  static constexpr Step RetForm[] = {
      Always(Name),
      UnlessEmpty(Memo),
      Aggregate("PayeeInfo", SavedPayee, PayeeReads),
      Always(Payee),
      Lines(VoucherLines, record::LineBody::Saved),
      Always(TotalAmount),
  };
  // clang-format on
  static constexpr Reader AlsoReads[] = {Skips("CurrencyRef")};
  // The labels begin the descriptions of the errors, as in "Payee ..." and "Line ...", so a user
  // can tell which part of the record failed.
  static constexpr Check Checks[] = {Check::Part("Payee", Payee), Check::Lines("Line", VoucherLines)};
};

Voucher::Voucher() : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<Voucher, VoucherTable>()) {}

// The address is made at the first call, even though the method is const, and later calls give the
// same object.
Ref<Address> Voucher::Payee() const { return record::PartOf<Address>(*this, VoucherTable::Payee); }

VoucherLine& Voucher::AddLine() { return static_cast<VoucherLine&>(lines_.Append(kVoucherLineKind)); }

const automation::MemberTable* Voucher::Members() const noexcept {
  // clang-format off
  static const automation::MemberTable table(
      "Voucher", {record::members::ObjectState, record::Get<&VoucherTable::TotalAmount>()});
  // clang-format on
  return &table;
}

struct RemittanceTable : record::Table<Remittance> {
  static constexpr Field Name = Field::Value("Name", &Remittance::name_);
  // SendsModify lets a changed address turn the commit into a modify while the remittance goes on
  // reporting Clean.
  static constexpr Field RemitTo =
      Field::Part({}, "RemitAddress", &Remittance::remitTo_, Address::kPartKind).SendsModify();
  static constexpr Step AddBody[] = {Always(Name), UnlessEmpty(RemitTo)};
  // The address is sent with Always: since a changed address alone is enough to cause the modify,
  // it has to be in the body, and it goes along unchanged when something else caused it.
  static constexpr Step ModBody[] = {Always(ListID), Always(Name), Always(RemitTo)};
  static constexpr Step RetForm[] = {Always(ListID), Always(Name), Always(RemitTo)};
  static constexpr Reader AlsoReads[] = {Skips("CurrencyRef")};
  static constexpr Check Checks[] = {Check::Part("Remit To", RemitTo)};
};

Remittance::Remittance()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<Remittance, RemittanceTable>()) {}

Ref<Address> Remittance::RemitTo() const { return record::PartOf<Address>(*this, RemittanceTable::RemitTo); }

const automation::MemberTable* Remittance::Members() const noexcept {
  static const automation::MemberTable table("Remittance", {record::members::ObjectState});
  return &table;
}

// The total of 99.00 deliberately disagrees with the lines, which add up to 10.00 + 2.50 = 12.50,
// so a test can tell a total that was given from one that was computed. Stamp, ClassRef and the
// split over two lines exercise the skipping readers and the line set.
constexpr const char* kRet =
    "<VoucherRet><Name>V-1</Name>"
    "<PayeeInfo><PayeeName>Ann</PayeeName><PayeeCode>A7</PayeeCode><Stamp>3</Stamp></PayeeInfo>"
    "<PayeeAddress><Addr1>1 Main St</Addr1><City>Oslo</City></PayeeAddress>"
    "<VoucherLine><TxnLineID>L1</TxnLineID><Amount>10.00</Amount><Memo>a</Memo><ClassRef/></VoucherLine>"
    "<VoucherLine><TxnLineID>L2</TxnLineID><Amount>2.50</Amount><Memo>b</Memo></VoucherLine>"
    "<TotalAmount>99.00</TotalAmount>"
    "</VoucherRet>";

class RecordStructure : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  static Ref<Voucher> Read() { return test_support::FromRet<Voucher>(kRet); }
  static std::string Body(Voucher& voucher, test_support::Body body) { return test_support::BodyOf(voucher, body); }
};

TEST_F(RecordStructure, AnAggregateWritesItsChildrenWithinTheVersionsOfEachStep) {
  // From includes its version and Until excludes it. At 1.1 the name is still too early; at 2 both
  // values are written; at 3 the code ends and the stamp begins; at 4 the whole aggregate is gone,
  // with its tags.
  const struct {
    const char* version;
    const char* number;
    std::string payeeInfo;
  } cases[] = {
      {"1.1", "1.1", "<PayeeInfo><PayeeCode>A7</PayeeCode></PayeeInfo>"},
      {"2.0", "2", "<PayeeInfo><PayeeName>Ann</PayeeName><PayeeCode>A7</PayeeCode></PayeeInfo>"},
      {"3.0", "3", "<PayeeInfo><PayeeName>Ann</PayeeName><Stamp>3</Stamp></PayeeInfo>"},
      {"4.0", "4", ""},
  };
  for (const auto& c : cases) {
    SetVersion(c.version, c.number);
    const Ref<Voucher> voucher = Read();
    // A freshly read address is Clean and an add would leave it out. Marked as loaded, it is New
    // and gets written, and its PayeeAddress tag ends the compared text; without that tag find
    // gives npos and the lines would be compared too.
    voucher->MarkLoadedAsNew();
    const std::string add = Body(*voucher, test_support::Body::Add);
    EXPECT_EQ(add.substr(0, add.find("<PayeeAddress>")), "<Name>V-1</Name>" + c.payeeInfo) << c.version;
  }
}

TEST_F(RecordStructure, AnAggregateIsReadByTheReaderOfItsChildren) {
  const Ref<Voucher> voucher = Read();
  const std::string saved = Body(*voucher, test_support::Body::Saved);
  // The answer had a Stamp between these tags, and the saved body has none: it was read past, not
  // kept.
  EXPECT_NE(saved.find("<PayeeInfo><PayeeName>Ann</PayeeName><PayeeCode>A7</PayeeCode></PayeeInfo>"),
            std::string::npos)
      << saved;
  // The shape lists what the table can read. The children of the aggregate and the skipped Stamp
  // have to appear beside the aggregate itself, or an element that is handled would look unknown.
  const pellamor::TableShape shape = voucher->Shape();
  for (const std::string_view element : {"PayeeName", "PayeeCode", "Stamp", "PayeeInfo"})
    EXPECT_NE(std::find(shape.read.begin(), shape.read.end(), element), shape.read.end()) << element;
}

// A record whose class keeps its values as members keeps Record's own values
// beside them: its name read, set, written and copied, its sublevel and
// UserData as set, and UserData, which no answer gives, over a read anew.
TEST_F(RecordStructure, ARecordOfMembersKeepsItsOwnValuesThroughSetsReadsAndCopies) {
  const Ref<Voucher> fresh = New<Voucher>();
  EXPECT_EQ(fresh->Name(), "");
  EXPECT_EQ(fresh->EditSequence(), "");
  EXPECT_TRUE(fresh->TimeCreated().IsZero());
  EXPECT_EQ(fresh->Sublevel(), 0);
  EXPECT_TRUE(fresh->UserData().IsEmpty());

  const Ref<Voucher> voucher = Read();
  EXPECT_EQ(voucher->Name(), "V-1");
  voucher->SetName("V-2");
  voucher->SetSublevel(2);
  voucher->SetUserData(automation::Variant("mine"));
  EXPECT_NE(Body(*voucher, test_support::Body::Saved).find("<Name>V-2</Name>"), std::string::npos);
  const Ref<Voucher> copy = New<Voucher>();
  copy->Copy(*voucher);
  EXPECT_EQ(copy->Name(), "V-2");

  voucher->ParseRet(RowRef::OfRetText(kRet));
  EXPECT_EQ(voucher->Name(), "V-1");
  EXPECT_EQ(voucher->Sublevel(), 2);
  EXPECT_EQ(voucher->UserData().ToString(), "mine");
}

TEST_F(RecordStructure, APartIsMadeOnFirstUseCleanAfterAReadAndNewAfterALoad) {
  const Ref<Voucher> fresh = New<Voucher>();
  EXPECT_EQ(fresh->Payee()->ObjectState(), foObjectStateNew);
  // Equal references mean the same object: the second call does not make another address, so a
  // change made through one reference is seen through the next.
  EXPECT_EQ(fresh->Payee(), fresh->Payee());

  const Ref<Voucher> read = Read();
  EXPECT_EQ(read->ObjectState(), foObjectStateClean);
  EXPECT_EQ(read->Payee()->ObjectState(), foObjectStateClean);
  EXPECT_EQ(read->Payee()->City(), "Oslo");

  // Marking the voucher reaches into its parts; an address left Clean would be dropped from the
  // add by UnlessClean.
  read->MarkLoadedAsNew();
  EXPECT_EQ(read->Payee()->ObjectState(), foObjectStateNew);
}

TEST_F(RecordStructure, ADirtyPartMakesItsRecordReportDirtyAndIsSentInTheModify) {
  const Ref<Voucher> voucher = Read();
  EXPECT_EQ(Body(*voucher, test_support::Body::Modify).find("PayeeAddress"), std::string::npos);
  voucher->Payee()->SetCity("Bergen");
  EXPECT_EQ(voucher->ObjectState(), foObjectStateDirty);
  // Dirty is worked out from the part at each question and is not stored: the voucher's own state
  // is still the one that the read gave it.
  EXPECT_EQ(voucher->StoredState(), foObjectStateClean);
  EXPECT_NE(Body(*voucher, test_support::Body::Modify).find("<City>Bergen</City>"), std::string::npos);
}

TEST_F(RecordStructure, APartThatSendsModifyLeavesItsRecordCleanAndMakesItsCommitAModify) {
  // Each case is one change to a freshly read remittance. The second only looks at the address,
  // which shows that using the part without changing it does not cause a request.
  const struct {
    const char* name;
    void (*change)(Remittance&);
    foEnumObjectState reported;
    Record::CommitRequest request;
  } cases[] = {
      {"untouched", [](Remittance&) {}, foObjectStateClean, Record::CommitRequest::None},
      {"address read, unchanged", [](Remittance& r) { (void)r.RemitTo()->City(); }, foObjectStateClean,
       Record::CommitRequest::None},
      {"address changed", [](Remittance& r) { r.RemitTo()->SetCity("Bergen"); }, foObjectStateClean,
       Record::CommitRequest::Modify},
      {"loaded as new", [](Remittance& r) { r.MarkLoadedAsNew(); }, foObjectStateNew, Record::CommitRequest::Add},
  };
  for (const auto& c : cases) {
    const Ref<Remittance> remittance = test_support::FromRet<Remittance>(
        "<RemittanceRet><ListID>R-1</ListID><Name>Ann</Name><RemitAddress><City>Oslo</City></RemitAddress>"
        "</RemittanceRet>");
    c.change(*remittance);
    EXPECT_EQ(remittance->ObjectState(), c.reported) << c.name;
    // The state alone does not decide the request: "untouched" and "address changed" both report
    // Clean, yet one sends nothing and the other a modify. New leads to an add.
    EXPECT_EQ(remittance->RequestAtCommit(), c.request) << c.name;
  }
}

TEST_F(RecordStructure, APartNeverMadeIsWrittenEmptyAndStaysUnmade) {
  const Ref<Voucher> voucher = New<Voucher>();
  const std::string saved = Body(*voucher, test_support::Body::Saved);
  // The saved form writes the address with Always, so the element and its empty children appear
  // although nobody asked this voucher for its payee.
  EXPECT_NE(saved.find("<PayeeAddress><Addr1></Addr1>"), std::string::npos) << saved;
}

TEST_F(RecordStructure, APartNeverMadeWritesWhatAMadeEmptyOneWritesInEachEditionAndVersion) {
  // Edition and version are varied together because the edition changes the address's elements:
  // the same empty value is State, Province or County. The lower versions check that the empty
  // form follows the version too.
  const struct {
    const char* session;
    const char* version;
    const char* number;
    bool nonUS;
    bool australian;
    const char* stateElement;
  } cases[] = {
      {"US 3.0", "3.0", "3", false, false, "<State></State>"},
      {"Canada 3.0", "CA3.0", "3", true, false, "<Province></Province>"},
      {"Australia 3.0", "AU3.0", "3", true, true, "<County></County>"},
      {"US 1.0", "1.0", "1", false, false, "<State></State>"},
      {"Canada 2.0", "CA2.0", "2", true, false, "<Province></Province>"},
  };
  for (const auto& c : cases) {
    SetVersion(c.version, c.number);
    // The edition flags are set apart from the version text, so every case sets both; otherwise a
    // flag from the case before would carry over.
    Session().nonUSEdition = c.nonUS;
    Session().australianEdition = c.australian;
    const Ref<Voucher> made = New<Voucher>();
    // Asking for the payee is what makes the address here, so this voucher writes a real but empty
    // part and gives the text that the others have to match.
    ASSERT_TRUE(made->Payee()->IsEmpty());
    const std::string expected = Body(*made, test_support::Body::Saved);
    EXPECT_NE(expected.find(c.stateElement), std::string::npos) << c.session << ": " << expected;
    // Written twice: the first writes the empty form, the second reuses it.
    for (int write = 0; write < 2; ++write) {
      // A new voucher for each write, and its Payee is left alone: calling it would make the part
      // and the case would no longer be tested.
      const Ref<Voucher> neverMade = New<Voucher>();
      EXPECT_EQ(Body(*neverMade, test_support::Body::Saved), expected) << c.session << ", write " << write;
    }
  }
}

TEST_F(RecordStructure, PartsAndLinesAreCopiedAndValidatedUnderTheirLabels) {
  const Ref<Voucher> from = Read();
  // Both values are too long, forty characters for the city and eight for a memo of at most four.
  // Setting and copying accept them; only Validate reports them.
  from->Payee()->SetCity(std::string(40, 'c'));
  from->Line(1).SetMemo("too long");
  const Ref<Voucher> copy = New<Voucher>();
  copy->Copy(*from);
  ASSERT_EQ(copy->LineCount(), 2u);
  EXPECT_EQ(copy->Line(1).Memo(), "too long");
  EXPECT_EQ(copy->Payee()->City(), std::string(40, 'c'));

  EXPECT_FALSE(copy->Validate());
  const auto entries = test_support::EntriesOf(*copy->Errors());
  ASSERT_EQ(entries.size(), 2u);
  // Items count from 1, and the entries follow the order of Checks, the part before the lines. A
  // result of 0 from rfind at position 0 means that the description begins with the label.
  EXPECT_EQ(copy->Errors()->Item(automation::Variant(int32_t{1}))->Description().rfind("Payee ", 0), 0u);
  EXPECT_EQ(copy->Errors()->Item(automation::Variant(int32_t{2}))->Description().rfind("Line ", 0), 0u);
}

// A record validated again unchanged passes by only the checks known to
// pass: a table that checks lines checks them at every validation, whatever
// the record's own verdict says, so a line changed after a pass fails.
TEST_F(RecordStructure, LinesAreCheckedAgainAtEveryValidationOfAnUnchangedRecord) {
  // Both tables check a part, but only the voucher's also checks lines, so it is the line check
  // that keeps the answer from being true.
  EXPECT_FALSE(record::KnownPassesEvery(std::span<const record::Check<Voucher>>(VoucherTable::Checks)));
  EXPECT_TRUE(record::KnownPassesEvery(std::span<const record::Check<Remittance>>(RemittanceTable::Checks)));

  const Ref<Voucher> voucher = New<Voucher>();
  voucher->AddLine().SetMemo("fits");
  EXPECT_TRUE(voucher->Validate());
  // The second call runs on an unchanged voucher that has already passed. That is the situation in
  // which a stored verdict could hide the change made to the line next.
  EXPECT_TRUE(voucher->Validate());
  voucher->Line(0).SetMemo("too long");
  EXPECT_FALSE(voucher->Validate());
  // The count is 1 after the failure and 0 after the next pass, so each validation starts with an
  // empty list and errors do not pile up.
  EXPECT_EQ(voucher->Errors()->Count(), 1);
  voucher->Line(0).SetMemo("fits");
  EXPECT_TRUE(voucher->Validate());
  EXPECT_EQ(voucher->Errors()->Count(), 0);
}

TEST_F(RecordStructure, EachLineIsARecordOfItsOwnTableInEveryBody) {
  const Ref<Voucher> voucher = Read();
  ASSERT_EQ(voucher->LineCount(), 2u);
  EXPECT_EQ(voucher->Line(0).ObjectState(), foObjectStateClean);
  EXPECT_EQ(voucher->ObjectState(), foObjectStateClean);

  // The added line is New while the other two are Clean, and one line that is not Clean is enough
  // to make the voucher report Dirty.
  voucher->AddLine().SetAmount(Currency::FromInteger(5));
  EXPECT_EQ(voucher->ObjectState(), foObjectStateDirty);
  // All lines are sent, not just the added one, whose TxnLineID is empty because it has none yet.
  // The address is absent because it is still Clean.
  EXPECT_EQ(Body(*voucher, test_support::Body::Modify),
            "<Name>V-1</Name>"
            "<VoucherLineMod><TxnLineID>L1</TxnLineID><Amount>10.00</Amount><Memo>a</Memo></VoucherLineMod>"
            "<VoucherLineMod><TxnLineID>L2</TxnLineID><Amount>2.50</Amount><Memo>b</Memo></VoucherLineMod>"
            "<VoucherLineMod><TxnLineID></TxnLineID><Amount>5.00</Amount><Memo></Memo></VoucherLineMod>");

  // A read replaces the lines the record held.
  xmldom::Document document = xmldom::Document::New();
  ASSERT_TRUE(document.LoadXml(kRet));
  // This read goes through a DOM element, where the other reads start from the text. The count
  // falls from three lines to two, so the line added above is gone.
  voucher->ParseRet(document.DocumentElement());
  ASSERT_EQ(voucher->LineCount(), 2u);
  EXPECT_EQ(voucher->Line(1).ObjectState(), foObjectStateClean);
  EXPECT_EQ(voucher->ObjectState(), foObjectStateClean);
}

// A kind that prepares its lines: a line without a memo takes "sent" before
// it is written into a modify.
void MarkSentInModify(automation::Object& line, record::LineBody body) {
  auto& voucherLine = static_cast<VoucherLine&>(line);
  // Only a modify with an empty memo is touched; an add or a memo already set goes out as it is.
  // The setter is used, so the line itself changes and not just the written text.
  if (body == record::LineBody::Modify && voucherLine.Memo().empty()) voucherLine.SetMemo("sent");
}
// PreparedBy gives a changed copy, so the tables that use kVoucherLineKind go on writing their
// lines unprepared.
constexpr record::LineKind kPreparedVoucherLineKind = kVoucherLineKind.PreparedBy(&MarkSentInModify);

TEST_F(RecordStructure, AKindPreparesEachLineBeforeItIsWrittenAndTheLineKeepsIt) {
  // The add omits the empty memo, as AddBody says, and leaves the line alone. The modify sends
  // "sent", which also fits the limit of four characters, and the line still holds it afterwards.
  const struct {
    record::LineBody body;
    const char* written;
    const char* memoAfter;
  } cases[] = {
      {record::LineBody::Add, "<Line><Amount>5.00</Amount></Line>", ""},
      {record::LineBody::Modify, "<Line><TxnLineID></TxnLineID><Amount>5.00</Amount><Memo>sent</Memo></Line>", "sent"},
  };
  for (const auto& c : cases) {
    const Ref<VoucherLine> line = New<VoucherLine>();
    line->SetAmount(Currency::FromInteger(5));
    EXPECT_EQ(test_support::Written([&](xmlBldr& builder) {
                record::WriteLine(kPreparedVoucherLineKind, *line, c.body, "Line", builder);
              }),
              c.written);
    EXPECT_EQ(line->Memo(), c.memoAfter);
  }
}

TEST_F(RecordStructure, ATotalIsReadAsGivenWhileCleanAndComputedOtherwise) {
  const Ref<Voucher> voucher = Read();
  EXPECT_EQ(voucher->Property("TotalAmount").ToCurrency(), Currency::FromInteger(99));
  // The changed line takes the voucher out of Clean, so the given 99 no longer counts: the total
  // is now 20 + 2.50 = 22.50, in the property and in the saved body alike.
  voucher->Line(0).SetAmount(Currency::FromInteger(20));
  EXPECT_EQ(voucher->Property("TotalAmount").ToCurrency(), Currency::Parse("22.5"));
  EXPECT_NE(Body(*voucher, test_support::Body::Saved).find("<TotalAmount>22.50</TotalAmount>"), std::string::npos);
}

// Reads every child of the owner's element as a line of the kind its name
// gives; a child of a name the owner does not give is counted aside.
size_t ReadLines(record::LineSet& lines, std::string_view owner, const RowNode& element) {
  // ReadLine returns false for an element that the list does not name, and adds no line for it.
  size_t unread = 0;
  for (const RowNode& child : element.ChildElements())
    if (!lines.ReadLine(LineElementsOf(owner), child)) ++unread;
  return unread;
}

TEST_F(RecordStructure, ALineOfASetOfSeveralKindsIsOfTheKindItsElementNames) {
  for (const std::string_view owner : {"Voucher", "Cheque"}) {
    // The third child of the text belongs to the other owner, for instance a ChequeLine in a
    // voucher. It is a known kind of line, yet under a name that this owner does not give, so it
    // must be the one left unread.
    const std::string other = owner == "Voucher" ? "Cheque" : "Voucher";
    const std::string text = "<Lines><" + std::string(owner) + "Line><Amount>10.00</Amount><Memo>a</Memo></" +
                             std::string(owner) + "Line><" + std::string(owner) + "Note><Memo>n</Memo></" +
                             std::string(owner) + "Note><" + other + "Line><Memo>x</Memo></" + other + "Line></Lines>";
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml(text));
    const RowRef row = RowRef::OfRetText(text);
    // The same text is read once through the DOM and once through a row parsed from the text; both
    // must give the same kinds, values and states.
    record::LineSet fromDom;
    record::LineSet fromRow;
    EXPECT_EQ(ReadLines(fromDom, owner, RowRef::OfElement(document.DocumentElement()).Node()), 1u) << owner;
    EXPECT_EQ(ReadLines(fromRow, owner, row.Node()), 1u) << owner;
    for (const record::LineSet* lines : {&fromDom, &fromRow}) {
      ASSERT_EQ(lines->Count(), 2u) << owner;
      // The set gives its lines as plain objects, so dynamic_cast is what proves the class; a
      // static_cast would accept a line of the wrong kind.
      const auto* amountLine = dynamic_cast<const VoucherLine*>(&lines->At(0));
      const auto* note = dynamic_cast<const VoucherNote*>(&lines->At(1));
      ASSERT_TRUE(amountLine && note) << owner;
      EXPECT_EQ(amountLine->Amount(), Currency::FromInteger(10)) << owner;
      EXPECT_EQ(amountLine->ObjectState(), foObjectStateClean) << owner;
      EXPECT_EQ(note->Memo(), "n") << owner;
      EXPECT_EQ(note->ObjectState(), foObjectStateClean) << owner;
    }
  }
}

}  // namespace structure_test
}  // namespace pellamor
