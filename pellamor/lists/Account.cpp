// The account's tables, and what it computes from the company's other
// accounts: its names with numbers and the roll-up of its balances.
#include "pellamor/lists/Account.h"

#include "pellamor/base/Company.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Fields.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Currency;
using automation::Member;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;

namespace {

// Joins number and name in NameWithNumber, and the Accounts collection
// splits its keys there.
constexpr std::string_view kNumberSeparator = " \u00B7 ";

// Strictly above zero: an opening balance of 0 or -50 counts as none, and AddBody then leaves out
// both steps of Opening. The add therefore neither sends a date nor runs WriteOpeningDate, which
// would stamp one on the account.
bool HasOpeningBalance(const Account& account) { return account.OpeningBalance() > Currency(); }

}  // namespace

// Account befriends this struct, so the field pointers and readers here can reach its private
// members. Each special reader has a checker beside it that makes the same conversion without an
// account to change.
struct AccountTable : record::Table<Account> {
  // A type the table does not know is the lookup's error; "???", which the
  // product answers for a type it cannot name, reads as a bank account.
  static int32_t AccountTypeIn(const RowNode& element) {
    // The view returned by TextIn may point into scratch, so scratch has to live until the text
    // has been compared and looked up.
    std::string scratch;
    const std::string_view text = element.TextIn(scratch);
    return text == "???" ? fwBank : EnumFromKey(text, foeAccountType);
  }
  // Goes through the same function as CheckAccountType, so a type text that one of them refuses is
  // refused by the other too.
  static void ReadAccountType(Account& account, const RowNode& element) {
    account.accountType_ = AccountTypeIn(element);
  }
  static void CheckAccountType(const RowNode& element) { AccountTypeIn(element); }
  // The tax line's identifier and name, by position whatever their names.
  static int16_t TaxLineIdIn(const RowNode& element) { return Variant(element.Text()).ToInteger(); }
  // The first child becomes the identifier and the second the name; children after that are
  // ignored. With children holding 12 and Sales, taxLineId_ becomes 12 and taxLineName_ Sales.
  // With a single child the name keeps its earlier value.
  static void ReadTaxLine(Account& account, const RowNode& element) {
    int position = 0;
    for (const RowNode& child : element.ChildElements()) {
      if (++position == 1)
        account.taxLineId_ = TaxLineIdIn(child);
      else if (position == 2)
        account.taxLineName_ = child.Text();
    }
  }
  // Only the identifier needs a conversion, so only it is tested; the name is taken as it stands.
  // An element without children passes, just as ReadTaxLine then sets nothing.
  static void CheckTaxLine(const RowNode& element) {
    if (const RowNode first = element.Child()) TaxLineIdIn(first);
  }
  // Public custom-field values are not kept: an account has only the
  // application's.
  static bool HoldsPublicValues(const RowNode& element) {
    // Only the first child is looked at, and its text is compared exactly: an OwnerID of 0 marks
    // public values, while one with another text goes on to the parsing.
    const RowNode owner = element.Child();
    return owner.ElementBaseName() == "OwnerID" && owner.Text() == "0";
  }
  static void ReadDataExtRet(Account& account, const RowNode& element) {
    if (!HoldsPublicValues(element)) ParseDataExtRet(account, element);
  }
  // Leaves out the same elements as ReadDataExtRet, so values that would not be kept cannot make
  // the check fail.
  static void CheckDataExtRet(const RowNode& element) {
    if (!HoldsPublicValues(element)) CheckCustomFieldsOf<Account::kType>(element);
  }
  static void WriteOpeningDate(const Account& account, xmlBldr& builder) {
    // A default Date stands for "not set". The stamp stays on the account, so a later write
    // repeats the first date, even on another day. The saved form runs this step without a
    // condition, so saving dates an account that has no opening balance as well.
    if (account.openingBalanceDate_ == automation::Date())
      account.openingBalanceDate_ = winsys::CurrentClock().Now().DatePart();
    builder.CreateElement("OpenBalanceDate", ModConvertDtypes::DateToXML(account.openingBalanceDate_));
  }

  // Name and IsActive follow the plain setter rule, whereas the fields below marked WhileNew admit
  // a value only until the account stops being New.
  static constexpr Field Name = Field::Property(Keys::Name, OwnName, SetterRule::Plain());
  static constexpr Field IsActive = Field::Property(Keys::IsActive, &Account::isActive_, SetterRule::Plain());
  static constexpr Field Parent = Field::Reference({}, "ParentRef", &Account::parent_, foListAccounts).AsParent();
  static constexpr Field AccountType = Field::Property(Keys::AccountType, &Account::accountType_, Setter::WhileNew)
                                           .Codes(foeAccountType)
                                           .ReadBy(&ReadAccountType)
                                           .CheckedBy(&CheckAccountType);
  static constexpr Field Number =
      Field::Property(Keys::Number, &Account::number_, Setter::WhileNew).Element("AccountNumber");
  static constexpr Field LastCheckNumber =
      Field::Property(Keys::LastCheckNumber, &Account::lastCheckNumber_, Setter::WhileNew);
  static constexpr Field BankNumber = Field::Property(Keys::BankNumber, &Account::bankNumber_, Setter::WhileNew);
  static constexpr Field Description =
      Field::Property(Keys::Description, &Account::description_, Setter::WhileNew).Element("Desc");
  // Neither balance is given a setter rule, so clients can only read them. This one is the figure
  // RollUpBalances adds up; totalBalance_ plays no part in that sum.
  static constexpr Field Balance = Field::Property(Keys::Balance, &Account::balance_).Read(record::Reading::Strictly);
  static constexpr Field TotalBalance = Field::Property(Keys::TotalBalance, &Account::totalBalance_);
  static constexpr Field OpeningBalance =
      Field::Property(Keys::OpeningBalance, &Account::openingBalance_, Setter::WhileNew).Element("OpenBalance");
  // No body lists this field as a step, because WriteOpeningDate has to fill in a missing date
  // first. The field serves for reading, in AlsoReads, and lends its setter rule to
  // SetOpeningBalanceDate.
  static constexpr Field OpeningBalanceDate =
      Field::Property(Keys::OpeningBalanceDate, &Account::openingBalanceDate_, Setter::WhileNew)
          .Element("OpenBalanceDate");
  // This field and SpecialAccountType are read but have no step in RetForm, so the saved form does
  // not carry them.
  static constexpr Field CashFlowClassification =
      Field::Property(Keys::CashFlowClassification, &Account::cashFlowClassification_);
  static constexpr Field SpecialAccountType = Field::Property(Keys::SpecialAccountType, &Account::specialAccountType_);

  // The opening of the add body and of the saved form.
  // clang-format off
  static constexpr Step Identity[] = {
      Always(Name),   Always(IsActive),   ByName(Parent), Always(AccountType),
      Always(Number), Always(BankNumber), Always(Description),
  };
  // clang-format on
  static constexpr Step Opening[] = {Always(OpeningBalance), Write(&WriteOpeningDate)};

  // The opening balance goes with the add only when it is above zero.
  static constexpr Step AddBody[] = {Steps(Identity), Steps(Opening).When(&HasOpeningBalance)};
  // Stands where a modify body would be: asking for one raises the error, the same one the
  // accounts' policy names for a refused modify.
  static constexpr Step ModBody[] = {Refuses<&errors::XMLModifyNotSupported>()};
  // IsActive stands in it twice.
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(Identity),         Steps(Opening),     Always(IsActive),        Always(Sublevel),
      Always(LastCheckNumber), Always(Balance),    Always(TotalBalance),    UnlessEmpty(UserData),
  };
  static constexpr Reader AlsoReads[] = {
      Reads(ListID),
      Reads(TimeCreated),
      Reads(TimeModified),
      Reads(EditSequence),
      Reads(OpeningBalanceDate),
      Reads(CashFlowClassification),
      Reads(SpecialAccountType),
      Reads("TaxLineInfoRet", &ReadTaxLine).CheckedBy(&CheckTaxLine),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckDataExtRet),
      // The full name always follows from the parent and the name.
      Skips("FullName"),
      Skips("DetailAccountType"),
      Skips("TaxCodeRef"),
      Skips("CurrencyRef"),
  };
  // clang-format on

  // Besides a parent it cannot find (which ResolveParent enters itself), a
  // sub-account must be of its parent's type.
  static void CheckParent(Account& account) {
    // A top-level account has no parent type to agree with.
    if (account.Parent().empty()) return;
    // A null parent here means ResolveParent has already entered its error, so the type comparison
    // is passed over and one fault is not reported twice.
    const Ref<Account> parent = ResolveParent(account, foListAccounts).As<Account>();
    if (parent && parent->AccountType() != account.AccountType())
      account.Errors()->Add(errors::ParentAccountTypeMismatch, "Parent");
  }
  // clang-format off
  static constexpr Check Checks[] = {
      Check::Name(Name, 31, errors::NameTooLong),
      Check::Rule(&CheckParent),
      Check::Length("Number", Number, 7, errors::AccountNumberTooLong),
      Check::Length("BankNumber", BankNumber, 25, errors::BankNumberTooLong),
      Check::Length("Description", Description, 29, errors::AccountDescriptionTooLong),
  };
  // clang-format on
};

Account::Account()
    : HierarchicalClassificationRecord(kType, record::TablesOf<Account, AccountTable>()),
      fields_(foObjectTypeAccount) {}

// The cast is unchecked, so the record must be an Account, as the members of the Accounts
// collection are. The view points into the account's own number and holds only while that string
// is unchanged and the account lives.
std::string_view AccountNumberOf(const Record& account) { return static_cast<const Account&>(account).Number(); }

std::string Account::OpeningBalanceDate() const { return Variant(openingBalanceDate_).ToString(); }

// The state is checked before the text is converted.
void Account::SetOpeningBalanceDate(const std::string& value) {
  // Uses the rule of the field itself, so this text setter and the table cannot drift apart. A
  // refused call leaves the stored date as it was.
  Admit(AccountTable::OpeningBalanceDate.setter);
  openingBalanceDate_ = Variant(value).ToDate();
}

// ---- Names and balances ----

std::string Account::NameWithNumber() const {
  // Number 1000 and name Checking give "1000 · Checking"; without a number the result is plain
  // "Checking".
  std::string name = Name();
  return number_.empty() ? name : number_ + std::string(kNumberSeparator) + name;
}

// Needs a session with a company, since the preference for account numbers is read from it. With
// numbers off the stored full name is enough, and no ancestor is looked up.
std::string Account::FullNameWithNumber() const {
  const Ref<Company> company = Session().company.As<Company>();
  if (!company) throw errors::NoSession.Error();
  if (!company->Preferences()->IsUsingAccountNumbers()) return FullName();
  const std::string parent = Parent();
  if (parent.empty()) return NameWithNumber();
  // Each ancestor's full name is the parent's up to the colon after its level.
  const Ref<pmList> accounts = ListOfType(foListAccounts);
  // For parent "Assets:Bank" the first pass finds the colon at 6 and looks up "Assets"; the second
  // starts at 7, finds none and looks up "Assets:Bank". The key is cut from position 0 each time
  // because ancestors are found by full name; from only moves the search for the colon.
  std::string withNumbers;
  for (size_t from = 0;;) {
    const size_t end = parent.find(':', from);
    const Ref<Account> ancestor = accounts->Item(Variant(parent.substr(0, end))).As<Account>();
    // An ancestor that cannot be found ends the call with an error, so a caller never gets a name
    // with a level left out.
    if (!ancestor) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, std::string(ClassName()));
    // Each ancestor brings its own trailing colon, so the account's name can simply be appended
    // after the loop.
    withNumbers += ancestor->NameWithNumber() + ":";
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return withNumbers + NameWithNumber();
}

// Adds own balances only, each once: 100 with children of 50 and -10, the first having a child of
// 25, gives 165. An account without children returns its own balance.
Currency Account::RollUpBalances() const {
  Currency total = balance_;
  // Positions in Children count from 1, so the last one equals Count.
  for (int32_t position = 1; position <= children_->Count(); ++position) {
    const Ref<Account> child = children_->Object(Variant(position)).As<Account>();
    // One child that does not resolve fails the whole sum, at whatever depth, instead of giving a
    // total that is too small.
    if (!child) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, std::string(ClassName()));
    total += child->RollUpBalances();
  }
  return total;
}

// ---- Custom fields ----

Ref<automation::Object> Account::ApplicationFields() const { return fields_.Application(); }

bool Account::SaveDataExtensions(const std::string& ListOrTxnId) { return fields_.CommitApplication(ListOrTxnId); }

// ---- Late-bound members, in slot order ----

const MemberTable* Account::Members() const noexcept {
  namespace members = record::members;
  using T = AccountTable;
  // clang-format off
  static constexpr Member kOpeningBalanceDate[] = {
      automation::Let<&Account::SetOpeningBalanceDate>("OpeningBalanceDate"),
      automation::Get<&Account::OpeningBalanceDate>("OpeningBalanceDate"),
  };
  // Built on the first call and shared by every account. The entries stand in slot order, so
  // moving or inserting one shifts the slots after it. The opening date uses its own pair of text
  // accessors, which keeps the state check and the conversion for late-bound callers.
  static const MemberTable table(
      "Account",
      {automation::Get<&Account::ApplicationFields>("ApplicationFields"),
       automation::Method<&Account::SaveDataExtensions>("SaveDataExtensions"), members::ObjectState,
       members::UserData, members::ListID, members::Name, automation::Get<&Account::NameWithNumber>("NameWithNumber"),
       members::CollectionKey, members::Errors, record::Property<&T::IsActive>(), members::Times,
       members::Parent, automation::Get<&Account::Children>("Children"), members::FullName,
       automation::Get<&Account::FullNameWithNumber>("FullNameWithNumber"), members::Sublevel,
       record::Property<&T::AccountType>(), record::Property<&T::Number>(), record::Property<&T::LastCheckNumber>(),
       record::Property<&T::BankNumber>(), record::Property<&T::Description>(), record::Get<&T::Balance>(),
       record::Get<&T::TotalBalance>(), record::Property<&T::OpeningBalance>(), kOpeningBalanceDate,
       record::Get<&T::CashFlowClassification>(), record::Get<&T::SpecialAccountType>(),
       automation::Get<&Account::TaxLineId>("TaxLineId"), automation::Get<&Account::TaxLineName>("TaxLineName"),
       automation::Method<&Account::RollUpBalances>("RollUpBalances"), members::Validate});
  // clang-format on
  return &table;
}

}  // namespace pellamor
