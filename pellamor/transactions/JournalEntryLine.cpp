/*
 * Keeps one debit or credit line of a journal entry: its fields, their setters and the check made
 * before a commit. A table of fields drives the reading, the written bodies and the setters, while
 * the side is a plain flag that picks the element's name. Names of accounts, classes and entities
 * are looked up when they are set and again when the line is validated. Validation runs through
 * kLineKind to CheckLine, which enters its failures in the line's own Errors; the entry then reads
 * the outcome from Validate.
 */
#include "pellamor/transactions/JournalEntryLine.h"

#include "pellamor/base/Interfaces.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/Fields.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;

namespace {
// What the line's own refusals are raised from.
constexpr std::string_view kRaiser = "Pellamor:JournalEntryLine";

// An empty reference is of no type, so a line without an entity fails both the vendor and the
// customer test.
bool IsOfType(const Ref<pmListObject>& record, foEnumListObjectType type) {
  return record && record->ObjectType() == type;
}
}  // namespace

struct JournalEntryLineTable : record::Table<JournalEntryLine> {
  static constexpr Field TxnLineID = Field::Value("TxnLineID", &JournalEntryLine::txnLineId_);
  static constexpr Field Account = Field::Reference(Keys::Account, "AccountRef", &JournalEntryLine::account_,
                                                    foListAccounts, SetterRule::WhileNew());
  static constexpr Field Amount = Field::Property(Keys::Amount, &JournalEntryLine::amount_, SetterRule::WhileNew());
  static constexpr Field Memo = Field::Property(Keys::Memo, &JournalEntryLine::memo_, SetterRule::WhileNew());
  static constexpr Field Entity = Field::Reference(Keys::Entity, "EntityRef", &JournalEntryLine::entity_,
                                                   foListEntity, SetterRule::WhileNew());
  static constexpr Field Class = Field::Reference(Keys::Class, "ClassRef", &JournalEntryLine::class_,
                                                  foListClasses, SetterRule::WhileNew());

  // The account by its full name, the name and class by their own writer
  // (the ListID when the reference has one); the amount only when it is not
  // 0. The saved form is the same; a line is never modified.
  static constexpr Step AddBody[] = {ByName(Account), UnlessEmpty(Amount), UnlessEmpty(Memo), Own(Entity),
                                     Own(Class)};
  // Both are references to AddBody itself, not copies. Their size is spelled out, so a step added
  // to AddBody must change the 5 in both or the code does not compile.
  static constexpr const Step (&ModBody)[5] = AddBody;
  static constexpr const Step (&RetForm)[5] = AddBody;
  // TxnLineID stands in none of the bodies, so it needs a reader of its own to be taken from a
  // response.
  static constexpr Reader AlsoReads[] = {Reads(TxnLineID)};

  // The names a line gives must be the company's; an account of payables
  // asks for a vendor as the name, one of receivables for a customer, and a
  // non-posting account takes no line at all. A name that names nothing is
  // neither vendor nor customer.
  static void CheckLine(JournalEntryLine& line) {
    pmErrors& errors = *line.Errors();
    // The side comes from IsDebit and not from the sign, so an amount of -5 is refused on a debit
    // and a credit alike; 0 passes.
    if (line.amount_ < Currency()) errors.Add(errors::JournalNegativeAmount, "Amount");
    pmListObjectRef& entityRef = record::RefOf(line, Entity);
    // Found once and kept, because the account's type below asks about the same record.
    const Ref<pmListObject> entity = entityRef.Object();
    if (!entityRef.FullName().empty() && !entity) errors.Add(errors::EntityDoesNotExist, "Entity");
    pmListObjectRef& classRef = record::RefOf(line, Class);
    if (!classRef.FullName().empty() && !classRef.Object()) errors.Add(errors::ClassCodeDoesNotExist, "Class");
    pmListObjectRef& accountRef = record::RefOf(line, Account);
    // Without an account there is no type to test the entity against, so the check ends here. The
    // amount, entity and class are tested first so that their failures are entered even then.
    if (accountRef.FullName().empty()) {
      errors.Add(errors::AccountRequired, "Account");
      return;
    }
    const Ref<pellamor::Account> account = accountRef.Object().As<pellamor::Account>();
    if (!account) {
      errors.Add(errors::BadAccount, "Account");
      return;
    }
    // An entity name that finds no record can fail twice: on a payables account it enters
    // EntityDoesNotExist above and NeedVendor here. With the name left empty, only NeedVendor is
    // entered.
    switch (account->AccountType()) {
      case fwAccountsPayable:
        if (!IsOfType(entity, foObjectTypeVendor)) errors.Add(errors::NeedVendor, "Entity");
        break;
      case fwAccountsReceivable:
        if (!IsOfType(entity, foObjectTypeCustomer)) errors.Add(errors::NeedCustomer, "Entity");
        break;
      case fwNonPosting:
        errors.Add(errors::NonPostingAccount, "Account");
        break;
      default:
        break;
    }
  }
  static constexpr Check Checks[] = {Check::Rule(&CheckLine)};
};

// The element is chosen line by line from IsDebit, whatever body is being written. That lets one
// set of lines hold and write both debits and credits.
const record::LineKind JournalEntryLine::kLineKind = record::LineKindOf<JournalEntryLine, JournalEntryLineTable>(
    [](const automation::Object& line, record::LineBody) {
      return std::string(static_cast<const JournalEntryLine&>(line).ElementName());
    }).CheckedBy(&record::CheckLineRow<JournalEntryLine, JournalEntryLineTable>);

// Stops a setter by throwing, before anything is changed. Only the WhileNew rule is enforced here;
// a field with another kind of rule would pass in any state.
void JournalEntryLine::Admit(const SetterRule& rule) const {
  if (rule.kind == SetterRule::Kind::WhileNew && state_ != foObjectStateNew)
    throw errors::FieldCannotBeModified.Error("JournalEntryLine");
}

// The side is no field of the table, so the rule and the note of the change are applied by hand.
// JournalEntryTable calls this on a line it has just appended, before reading the element into it;
// the line must still be New at that point.
void JournalEntryLine::SetIsDebit(bool value) {
  Admit(SetterRule::WhileNew());
  NoteSharedChange();
  isDebit_ = value;
}

void JournalEntryLine::SetAmount(Currency value) { record::Assign(*this, JournalEntryLineTable::Amount, value); }
void JournalEntryLine::SetAmountAsString(const std::string& value) {
  // Empty text leaves the amount as it was and does not set it to 0; it also returns before any
  // test of the line's state.
  if (value.empty()) return;
  // Tested before the conversion, so that bad text is refused with the library's own error and the
  // old amount stays.
  if (!automation::IsNumericText(value)) throw errors::InvalidCharacter.Error(kRaiser);
  SetAmount(automation::Variant(value).ToCurrency());
}

void JournalEntryLine::SetMemo(const std::string& value) { record::Assign(*this, JournalEntryLineTable::Memo, value); }

// The order matters: a line that is not New is refused first, without a lookup, then an unknown
// name, and only then is the field assigned, so a refused name leaves the old one in place. An
// empty name skips the lookup and clears the reference.
void JournalEntryLine::Name(const record::Field<JournalEntryLine>& field, const std::string& fullName,
                            const LibraryError& unknown) {
  Admit(field.setter);
  if (!fullName.empty() && !FindListObjectByName(fullName, field.list)) throw unknown.Error(kRaiser);
  record::Assign(*this, field, fullName);
}

std::string JournalEntryLine::Account() const {
  return record::RefOf(*this, JournalEntryLineTable::Account).FullName();
}
void JournalEntryLine::SetAccount(const std::string& fullName) {
  Name(JournalEntryLineTable::Account, fullName, errors::BadAccount);
}
std::string JournalEntryLine::Class() const { return record::RefOf(*this, JournalEntryLineTable::Class).FullName(); }
void JournalEntryLine::SetClass(const std::string& fullName) {
  Name(JournalEntryLineTable::Class, fullName, errors::ClassCodeDoesNotExist);
}
std::string JournalEntryLine::Entity() const {
  return record::RefOf(*this, JournalEntryLineTable::Entity).FullName();
}
// Any name on the entity list is taken here. Whether it must be a vendor or a customer depends on
// the account, which may be set later, so that is left to CheckLine.
void JournalEntryLine::SetEntity(const std::string& fullName) {
  Name(JournalEntryLineTable::Entity, fullName, errors::EntityDoesNotExist);
}

// JournalEntryTable tells a debit from a credit by the same names when it reads, so the two places
// must agree. The view is of a literal and outlives the line.
std::string_view JournalEntryLine::ElementName() const noexcept {
  return isDebit_ ? "JournalDebitLine" : "JournalCreditLine";
}

// The side does not count: a line with nothing but IsDebit set is blank. The entry uses this to
// trim its tail: of filled, blank, filled, blank, the last is removed and the blank in the middle
// stays, unchecked.
bool JournalEntryLine::IsBlank() const {
  return memo_.empty() && amount_ == Currency() && Account().empty() && Class().empty() && Entity().empty();
}

// Made on first use, even through a const line, and the same object from then on. Validate clears
// it instead of replacing it, so a client that holds it sees the latest failures.
Ref<pmErrors> JournalEntryLine::Errors() const {
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

bool JournalEntryLine::Validate() {
  if (errors_) errors_->Clear();
  // A Clean line passes without a check, but only after the failures of an earlier run are
  // cleared.
  if (state_ == foObjectStateClean) return true;
  // The kind enters the failures under a label too; the entry names a
  // failed line by its position instead.
  kLineKind.validate(*this, {}, *automation::New<pmErrors>());
  // CheckLine enters its failures through Errors, so their count there is the verdict; the
  // collection passed above is thrown away.
  return !errors_ || errors_->Count() == 0;
}

// Account, Class and Entity use the class's own setters so that a client's value goes through the
// lookup in Name. TxnLineId has a getter alone and cannot be set by a client.
const automation::MemberTable* JournalEntryLine::Members() const noexcept {
  using namespace automation;
  using T = JournalEntryLineTable;
  // clang-format off
  static const MemberTable table("JournalEntryLine", {
      Get<&JournalEntryLine::TxnLineId>("TxnLineId"),
      Let<&JournalEntryLine::SetIsDebit>("IsDebit"),
      Get<&JournalEntryLine::IsDebit>("IsDebit"),
      record::Property<&T::Amount>(),
      Let<&JournalEntryLine::SetAmountAsString>("AmountAsString"),
      Get<&JournalEntryLine::AmountAsString>("AmountAsString"),
      Get<&JournalEntryLine::Errors>("Errors"),
      Let<&JournalEntryLine::SetUserData>("UserData"),
      Get<&JournalEntryLine::UserData>("UserData"),
      record::Get<&T::Account>(),
      Let<&JournalEntryLine::SetAccount>("Account"),
      record::Get<&T::Class>(),
      Let<&JournalEntryLine::SetClass>("Class"),
      record::Get<&T::Entity>(),
      Let<&JournalEntryLine::SetEntity>("Entity"),
      record::Property<&T::Memo>(),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
