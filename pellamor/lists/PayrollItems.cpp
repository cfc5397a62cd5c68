// The payroll items' tables, on those of the classification records, and
// their collections, on the classification lists' queries.
#include "pellamor/lists/PayrollItems.h"

#include <utility>

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/ClassificationTables.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Member;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;
using record::Form;
using record::Reading;
using namespace list_members;

namespace {

// Both write "true"/"false" where the classification lists write "1"/"0",
// and refuse a modify as a list the product cannot modify.
constexpr ClassificationShape kWageShape{.activeAdded = Form::FlagWord,
                                         .activeSaved = Form::FlagWord,
                                         .modifyRefusal = &errors::XMLModifyNotAllowed};
constexpr ClassificationShape kNonWageShape{
    .activeSaved = Form::FlagWord, .modifyRefusal = &errors::XMLModifyNotAllowed};

}  // namespace

struct PayrollItemWageTable : ClassificationFields<PayrollItemWage, kWageShape> {
  using F = ClassificationFields<PayrollItemWage, kWageShape>;

  // Before fwXML 2.0 the product names the regular wages "Salary" and
  // "Hourly" (those very texts only); the rest reads by the table's keys.
  static void ReadWageType(PayrollItemWage& item, const RowNode& element) {
    std::string text = element.Text();
    if (!SessionReaches(FwXML(2))) {
      if (text == "Salary") text = "Salary Regular";
      if (text == "Hourly") text = "Hourly Regular";
    }
    record::detail::ReadInto(item.wageType_, std::move(text), WageType);
  }

  static constexpr Field WageType = Field::Property(Keys::WageType, &PayrollItemWage::wageType_, Setter::WhileNew)
                                        .Codes(foeWageType)
                                        .Read(Reading::RowKey)
                                        .ReadBy(&ReadWageType);
  static constexpr Field ExpenseAccount = Field::Reference(
      Keys::ExpenseAccount, "ExpenseAccountRef", &PayrollItemWage::expenseAccount_, foListAccounts, Setter::WhileNew);

  // A code without a row raises "An invalid enumeration value" in the add
  // and "Unknown Code" in the saved form, before anything is sent or saved.
  static constexpr Step AddBody[] = {F::NameInAdd, F::ActiveInAdd, Always(WageType).As(Form::EnumXMLTag),
                                     Own(ExpenseAccount)};
  // The account is saved too, by its full name, so that a reloaded item
  // shows it and adds with it.
  static constexpr Step RetForm[] = {Steps(F::SavedIdentity), F::ActiveSaved, Always(WageType), ByName(ExpenseAccount),
                                     F::UserDataSaved};
  // An empty name is not sent, and a name the product would refuse neither.
  static constexpr Check Checks[] = {F::NameCheck};
};

struct PayrollItemNonWageTable : ClassificationFields<PayrollItemNonWage, kNonWageShape> {
  using F = ClassificationFields<PayrollItemNonWage, kNonWageShape>;

  static constexpr Field NonWageType = Field::Property(Keys::NonWageType, &PayrollItemNonWage::nonWageType_)
                                           .Codes(foePayrollItemNonWage)
                                           .Read(Reading::RowKey);
  static constexpr Field ExpenseAccount =
      Field::Reference(Keys::ExpenseAccount, "ExpenseAccountRef", &PayrollItemNonWage::expenseAccount_, foListAccounts);
  static constexpr Field LiabilityAccount = Field::Reference(Keys::LiabilityAccount, "LiabilityAccountRef",
                                                             &PayrollItemNonWage::liabilityAccount_, foListAccounts);

  static constexpr std::span<const Step> AddBody = EmptyXMLBody;
  static constexpr Step RetForm[] = {Steps(F::SavedIdentity), F::ActiveSaved, Always(NonWageType), F::UserDataSaved};
  static constexpr Reader AlsoReads[] = {Reads(ExpenseAccount), Reads(LiabilityAccount)};
  static constexpr std::span<const Check> Checks{};
};

namespace {

namespace members = record::members;

constexpr Member kIsActive = automation::Get<&FlatClassificationRecord::IsActive>("IsActive");

// ---- Add's arguments, in the order Add applies them ----

// The account first: one that does not resolve, or none given, ends Add
// before the rest.
constexpr AddParameter kWageAdd[] = {AddParameter::Required("ExpenseAccount", 1), AddParameter::Name(0),
                                     {"WageType", 2}};


// Any wage-item list adds; a commit still wants the master.
constexpr ListPolicy kWagesPolicy{
    .type = PayrollItemWage::kType,
    .writes = {.mode = Writes::Mode::AddOnly, .modifyRefused = &errors::InsertModRqNotAllowed},
    .commit = kOwnBuilder,
    .queries = kPlainListQueries,
    .refusals = kPlainListRefusals,
    .adds = {.parameters = kWageAdd, .on = Adds::On::AnyInstance},
};

constexpr ListPolicy kNonWagesPolicy{
    .type = PayrollItemNonWage::kType,
    .writes = {.mode = Writes::Mode::ReadOnly, .modifyRefused = &errors::ModifyNotAllowed},
    .queries = kPlainListQueries,
    .refusals = kPlainListRefusals,
};

}  // namespace

// ---- The records ----

PayrollItemWage::PayrollItemWage()
    : FlatClassificationRecord(kType, record::TablesOf<PayrollItemWage, PayrollItemWageTable>()) {
}

std::string PayrollItemWage::ExpenseAccount() const {
  return record::RefOf(*this, PayrollItemWageTable::ExpenseAccount).FullName();
}

void PayrollItemWage::SetExpenseAccount(const std::string& value) {
  Admit(PayrollItemWageTable::ExpenseAccount.setter);
  const Ref<pmListObjectRef> account = NewListObjectRef(foListAccounts);
  account->SetFullName(value);
  if (!account->Object()) throw errors::InvalidAccount.Error("Pellamor:" + std::string(RecordWord()));
  expenseAccount_ = account;
}

PayrollItemNonWage::PayrollItemNonWage()
    : FlatClassificationRecord(kType, record::TablesOf<PayrollItemNonWage, PayrollItemNonWageTable>()) {}

std::string PayrollItemNonWage::ExpenseAccount() const {
  return record::RefOf(*this, PayrollItemNonWageTable::ExpenseAccount).FullName();
}

std::string PayrollItemNonWage::LiabilityAccount() const {
  return record::RefOf(*this, PayrollItemNonWageTable::LiabilityAccount).FullName();
}

bool PayrollItemNonWage::ValidateUnder(const BodyState&) { return Errors()->Count() == 0; }

const MemberTable* PayrollItemWage::Members() const noexcept {
  using T = PayrollItemWageTable;
  // clang-format off
  static const MemberTable table(
      "PayrollItemWage", {members::ObjectState, members::Identity, members::UserData, kIsActive, members::TimeCreated,
                          members::TimeModified, members::FullName, record::PropertyGetFirst<&T::WageType>(),
                          record::Get<&T::ExpenseAccount>(),
                          automation::Let<&PayrollItemWage::SetExpenseAccount>("ExpenseAccount"), members::Validate});
  // clang-format on
  return &table;
}

const MemberTable* PayrollItemNonWage::Members() const noexcept {
  using T = PayrollItemNonWageTable;
  // clang-format off
  static const MemberTable table("PayrollItemNonWage",
                                 {members::ObjectState, members::Identity, members::UserData, kIsActive, members::Times,
                                  members::FullName, record::Get<&T::NonWageType>(), record::Get<&T::ExpenseAccount>(),
                                  record::Get<&T::LiabilityAccount>(), members::Validate});
  // clang-format on
  return &table;
}

// ---- The collections ----

PayrollItemWages::PayrollItemWages() : ListOf(kWagesPolicy) {}

Ref<PayrollItemWage> PayrollItemWages::Add(const std::string& Name, const PayrollItemWageAdd& given) {
  const auto named = given.Arguments();
  automation::Arguments args{Variant(Name)};
  args.insert(args.end(), named.begin(), named.end());
  return AddFromArguments(args).As<PayrollItemWage>();
}

// No Delete, Add after Clear and Validate last.
const MemberTable* PayrollItemWages::Members() const noexcept {
  // clang-format off
  static const MemberTable table("PayrollItemWages",
                                 {kErrors, kItemExists, kItem, kCount, kNewEnum, kRemove, kClear, AddMember(), kLookups,
                                  kDateSpanAndCommits, SaveFileMembers(), kValidate});
  // clang-format on
  return &table;
}

PayrollItemNonWages::PayrollItemNonWages() : ListOf(kNonWagesPolicy) {}

// Neither Item nor NewEnum answers as the default or the enumerator member.
const MemberTable* PayrollItemNonWages::Members() const noexcept {
  // clang-format off
  static const MemberTable table("PayrollItemNonWages",
                                 {kErrors, kItemExists, automation::Method<&ListCollection::Item>("Item"), kCount,
                                  automation::Get<&ListCollection::NewEnum>("NewEnum"), kRemove, kClear, kLookups,
                                  automation::Method<&ListCollection::GetByDateSpan>("GetByDateSpan")});
  // clang-format on
  return &table;
}

}  // namespace pellamor
