/*
 * Gives expense lines their fields, rules and written forms, and the collection that makes and
 * holds them. One table describes each field once, and both the forms and the line's kind are
 * built from it. Setters run their own checks, then store through record::Assign with the field's
 * table entry, whose rule Admit tests against the line's state. Lines come in two ways: Add fills
 * a new one through the setters, while a read fills one through the kind's reader and bypasses the
 * setters' lookups and events.
 */
#include "pellamor/transactions/txnExpenseLines.h"

#include <span>
#include <type_traits>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/LineCollectionMembers.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {

constexpr std::string_view kLineClass = "txnExpenseLine";
// The source named in errors thrown directly by the setters; the state check in Admit passes the
// unprefixed class name instead.
constexpr std::string_view kLineRaiser = "Pellamor:txnExpenseLine";
constexpr std::string_view kLinesClass = "txnExpenseLines";

}  // namespace

// ---- A line ----

struct txnExpenseLineTable : record::Table<txnExpenseLine> {
  using L = txnExpenseLine;
  // A plain value with no setter rule, since callers can only get it. Besides the reader, the
  // kind's prepare step fills it for a new line in a modify.
  static constexpr Field TxnLineID = Field::Value("TxnLineID", &L::txnLineId_);
  // The account's setter looks it up (SetAccount); a new name drops the ListID it held.
  static constexpr Field Account =
      Field::Reference(Keys::Account, "AccountRef", &L::account_, foListAccounts, Setter::WhileNew).RenameSendsName();
  static constexpr Field Amount = Field::Property(Keys::Amount, &L::amount_, Setter::WhileNew);
  static constexpr Field Memo = Field::Property(Keys::Memo, &L::memo_, Setter::WhileNew);
  static constexpr Field Customer =
      Field::Reference(Keys::Customer, "CustomerRef", &L::customer_, foListCustomers, Setter::WhileNew);
  static constexpr Field Class = Field::Reference(Keys::Class, "ClassRef", &L::class_, foListClasses, Setter::WhileNew);
  static constexpr Field BillableStatus = Field::Property(Keys::BillableStatus, &L::billableStatus_, Setter::WhileNew)
                                              .Codes(foeBillableStatus)
                                              .WrittenAs(record::Form::EnumXMLTag);

  // The references by full name; the memo always, an empty one too. The
  // saved form is the add's: the product's TxnLineID is written only into a
  // modify.
  static constexpr Step AddBody[] = {ByName(Account), UnlessEmpty(Amount), Always(Memo),
                                     ByName(Customer), ByName(Class),      UnlessEmpty(BillableStatus)};
  // Nests the add steps, so a step put into AddBody also reaches the modify and the saved form.
  static constexpr Step ModBody[] = {Always(TxnLineID), Steps(AddBody)};
  // A reference to the same array, not a copy. The 6 must match the number of steps in AddBody, or
  // this does not compile.
  static constexpr const Step (&RetForm)[6] = AddBody;
  // TxnLineID is not among the add steps, so the reader has to be told of it separately.
  static constexpr Reader AlsoReads[] = {Reads(TxnLineID)};
  // Expense lines have no rules of their own.
  static constexpr std::span<const Check> Checks{};
};

// The line's kind: written under ExpenseLineAdd, ExpenseLineMod or
// ExpenseLineRet, a new line in a modify numbered "-1".
const record::LineKind txnExpenseLine::kLineKind =
    record::LineKindOf<txnExpenseLine, txnExpenseLineTable>(
        [](const automation::Object&, record::LineBody body) { return LineElementIn("ExpenseLine", body); })
        .PreparedBy(&NumberNewLineForModify<txnExpenseLine, &txnExpenseLine::txnLineId_>)
        .CheckedBy(&record::CheckLineRow<txnExpenseLine, txnExpenseLineTable>);

// Defined here because the header only forward-declares pmListObjectRef, and the Ref members are
// built and released where the full type is visible.
txnExpenseLine::txnExpenseLine() = default;
txnExpenseLine::~txnExpenseLine() = default;

void txnExpenseLine::Admit(const SetterRule& rule) const {
  // A rule of another kind passes whatever the line's state.
  if (rule.kind == SetterRule::Kind::WhileNew) state_.RequireNew(kLineClass);
}

fwEnumBillableStatus txnExpenseLine::BillableStatus() const {
  RequireVersion(FwXML(2));
  return static_cast<fwEnumBillableStatus>(billableStatus_);
}

void txnExpenseLine::SetBillableStatus(fwEnumBillableStatus value) {
  // The version is tested before the add-only rule, so in too old a session even a line read from
  // the product reports the version error.
  RequireVersion(FwXML(2));
  record::Assign(*this, txnExpenseLineTable::BillableStatus, static_cast<int32_t>(value));
}

void txnExpenseLine::SetAccount(const std::string& fullName) {
  // Tested before the lookup, so a line that cannot change is refused without searching the
  // accounts.
  Admit(txnExpenseLineTable::Account.setter);
  if (!fullName.empty()) {
    const Ref<pellamor::Account> found = FindListObjectByName(fullName, foListAccounts).As<pellamor::Account>();
    // Must come before the type test, which dereferences the account found.
    if (!found) throw errors::BadAccount.Error(kLineRaiser);
    if (found->AccountType() == fwNonPosting) throw errors::NonPostingAccount.Error(kLineRaiser);
  }
  // Stores the name as the caller gave it; the account found serves only the checks above.
  record::Assign(*this, txnExpenseLineTable::Account, fullName);
}

std::string txnExpenseLine::Account() const { return record::RefOf(*this, txnExpenseLineTable::Account).FullName(); }

void txnExpenseLine::SetCustomer(const std::string& fullName) {
  record::Assign(*this, txnExpenseLineTable::Customer, fullName);
}

std::string txnExpenseLine::Customer() const {
  return record::RefOf(*this, txnExpenseLineTable::Customer).FullName();
}

void txnExpenseLine::SetClass(const std::string& fullName) {
  record::Assign(*this, txnExpenseLineTable::Class, fullName);
}

std::string txnExpenseLine::Class() const { return record::RefOf(*this, txnExpenseLineTable::Class).FullName(); }

void txnExpenseLine::SetAmount(Currency value) {
  // Setting the amount already held does nothing, even on a read line: with 50 held, 50 returns
  // quietly while 60 goes on to the add-only rule.
  if (value == amount_) return;
  record::Assign(*this, txnExpenseLineTable::Amount, value);
  // Raised after the store, so a listener sees the new amount, and a refused change raises
  // nothing.
  state_.RaiseAmountChange();
}

// The amount's add-only rule first, since a change of a read line is never
// sent; then the amount's own rules, as Amount stores it; no event.
void txnExpenseLine::SetAmountAsString(const std::string& value) {
  Admit(txnExpenseLineTable::Amount.setter);
  // Text such as "abc" is refused here, before the conversion, and leaves the amount as it was.
  // Empty text skips the test and stores zero.
  if (!value.empty() && !automation::IsNumericText(value)) throw errors::InvalidCharacter.Error(kLineRaiser);
  record::Assign(*this, txnExpenseLineTable::Amount, value.empty() ? Currency() : Variant(value).ToCurrency());
}

std::string txnExpenseLine::AmountAsString() const {
  // An amount set as "0" therefore reads back as "".
  return amount_ == Currency() ? std::string() : ModConvertDtypes::CurrencyToDisplay(amount_);
}

void txnExpenseLine::SetMemo(const std::string& value) { record::Assign(*this, txnExpenseLineTable::Memo, value); }

bool txnExpenseLine::Validate() {
  state_.ClearErrors();
  return true;
}

void txnExpenseLine::FromDom(const xmldom::Node& obj) { kLineKind.read(*this, RowRef::OfElement(obj).Node()); }

// Customer, Class and Memo are bound straight to the table, while Account, Amount and
// BillableStatus go through their methods, which add a lookup, an event or a version check. A step
// added only to SetMemo would be missed by callers coming through this table.
const automation::MemberTable* txnExpenseLine::Members() const noexcept {
  using namespace automation;
  using L = txnExpenseLine;
  using T = txnExpenseLineTable;
  // clang-format off
  static const MemberTable table(kLineClass, {
      Get<&L::TxnLineId>("TxnLineId"),
      Get<&L::BillableStatus>("BillableStatus"),
      Let<&L::SetBillableStatus>("BillableStatus"),
      Let<&L::SetUserData>("UserData"),
      Get<&L::UserData>("UserData"),
      Get<&L::ObjectState>("ObjectState"),
      Get<&L::Errors>("Errors"),
      Let<&L::SetAccount>("Account"),
      Get<&L::Account>("Account"),
      record::Property<&T::Customer>(),
      record::Property<&T::Class>(),
      Let<&L::SetAmount>("Amount"),
      Get<&L::Amount>("Amount"),
      Let<&L::SetAmountAsString>("AmountAsString"),
      Get<&L::AmountAsString>("AmountAsString"),
      record::Property<&T::Memo>(),
      Method<&L::FromDom>("FromDom"),
  });
  // clang-format on
  return &table;
}

// ---- The collection ----

txnExpenseLines::txnExpenseLines() : LineCollection(kLinesClass, LineChanges::AddOnly) {}
txnExpenseLines::~txnExpenseLines() = default;

Ref<txnExpenseLine> txnExpenseLines::Add(const ExpenseLineAdd& given) {
  // Comes first, so a refused Add makes no line.
  AdmitChange();
  // An omitted Before becomes 0, which means the end; 2 puts the line in front of the second one.
  return InsertLine(given.Before.value_or(0), [&](txnExpenseLine& line) {
    line.SetOwnerType(state_.OwnerType());
    // An omitted account arrives as the empty name and skips the lookup. An unknown one throws
    // before the other values are set.
    line.SetAccount(given.Account.value_or(""));
    // An omitted amount equals the new line's zero, so SetAmount returns without an event.
    line.SetAmount(given.Amount.value_or(Currency()));
    line.SetClass(given.Class.value_or(""));
    line.SetCustomer(given.Customer.value_or(""));
    line.SetMemo(given.Memo.value_or(""));
  });
}

void txnExpenseLines::JoinRead(txnExpenseLine& line) const { line.SetOwnerType(state_.OwnerType()); }

const automation::MemberTable* txnExpenseLines::Members() const noexcept {
  using Shared = line_members::Of<txnExpenseLine>;
  // Add is bound here because its arguments belong to expense lines; Total is inherited.
  static constexpr auto members =
      Shared::Members(automation::Method<&txnExpenseLines::Add>("Add"), automation::Get<&txnExpenseLines::Total>("Total"));
  static const automation::MemberTable table(kLinesClass, {automation::MemberLine(members)});
  return &table;
}

}  // namespace pellamor
