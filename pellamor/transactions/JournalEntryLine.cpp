#include "pellamor/transactions/JournalEntryLine.h"

#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/transactions/Fields.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"

namespace pellamor {

using automation::Currency;

struct JournalEntryLineTable : record::Table<JournalEntryLine> {
  static constexpr Field TxnLineID = Field::Value("TxnLineID", &JournalEntryLine::txnLineId_);
  static constexpr Field Account = Field::Reference(Keys::Account, "AccountRef", &JournalEntryLine::account_,
                                                    foListAccounts, SetterRule::WhileNew());
  static constexpr Field Amount = Field::Property(Keys::Amount, &JournalEntryLine::amount_, SetterRule::Plain());
  static constexpr Field Memo = Field::Property(Keys::Memo, &JournalEntryLine::memo_, SetterRule::Plain());
  static constexpr Field Entity = Field::Reference(Keys::Entity, "EntityRef", &JournalEntryLine::entity_,
                                                   foListEntity, SetterRule::WhileNew());
  static constexpr Field Class = Field::Reference(Keys::Class, "ClassRef", &JournalEntryLine::class_,
                                                  foListClasses, SetterRule::WhileNew());

  // The account by its full name, the name and class by their own writer
  // (the ListID when the reference has one); the amount only when it is not
  // 0. The saved form is the same; a line is never modified.
  static constexpr Step AddBody[] = {ByName(Account), UnlessEmpty(Amount), UnlessEmpty(Memo), Own(Entity),
                                     Own(Class)};
  static constexpr const Step (&ModBody)[5] = AddBody;
  static constexpr const Step (&RetForm)[5] = AddBody;
  static constexpr Reader AlsoReads[] = {Reads(TxnLineID)};

  static void CheckAmountAndAccount(JournalEntryLine& line) {
    pmErrors& errors = *line.Errors();
    if (line.amount_ < Currency()) errors.Add(errors::JournalNegativeAmount, "Amount");
    if (line.Account().empty()) errors.Add(errors::AccountRequired, "Account");
  }
  static constexpr Check Checks[] = {Check::Rule(&CheckAmountAndAccount)};
};

const record::LineKind JournalEntryLine::kLineKind = record::LineKindOf<JournalEntryLine, JournalEntryLineTable>();

void JournalEntryLine::Admit(const SetterRule& rule) const {
  if (rule.kind == SetterRule::Kind::WhileNew && state_ != foObjectStateNew)
    throw errors::FieldCannotBeModified.Error("JournalEntryLine");
}

void JournalEntryLine::SetAmount(Currency value) { record::Assign(*this, JournalEntryLineTable::Amount, value); }
void JournalEntryLine::SetAmountAsString(const std::string& value) {
  if (value.empty()) return;
  if (!automation::IsNumericText(value)) throw errors::InvalidCharacter.Error("Pellamor:JournalEntryLine");
  SetAmount(automation::Variant(value).ToCurrency());
}

void JournalEntryLine::SetMemo(const std::string& value) { record::Assign(*this, JournalEntryLineTable::Memo, value); }

std::string JournalEntryLine::Account() const {
  return record::RefOf(*this, JournalEntryLineTable::Account).FullName();
}
void JournalEntryLine::SetAccount(const std::string& fullName) {
  record::Assign(*this, JournalEntryLineTable::Account, fullName);
}
std::string JournalEntryLine::Class() const { return record::RefOf(*this, JournalEntryLineTable::Class).FullName(); }
void JournalEntryLine::SetClass(const std::string& fullName) {
  record::Assign(*this, JournalEntryLineTable::Class, fullName);
}
std::string JournalEntryLine::Entity() const {
  return record::RefOf(*this, JournalEntryLineTable::Entity).FullName();
}
void JournalEntryLine::SetEntity(const std::string& fullName) {
  record::Assign(*this, JournalEntryLineTable::Entity, fullName);
}

std::string_view JournalEntryLine::ElementName() const noexcept {
  return isDebit_ ? "JournalDebitLine" : "JournalCreditLine";
}

bool JournalEntryLine::IsBlank() const {
  return memo_.empty() && amount_ == Currency() && Account().empty() && Class().empty() && Entity().empty();
}

bool JournalEntryLine::Validate() {
  errors_->Clear();
  if (state_ == foObjectStateClean) return true;
  // The kind enters the failures under a label too; the entry names a
  // failed line by its position instead.
  kLineKind.validate(*this, {}, *automation::New<pmErrors>());
  return errors_->Count() == 0;
}

const automation::MemberTable* JournalEntryLine::Members() const noexcept {
  using namespace automation;
  using T = JournalEntryLineTable;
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
      record::PropertyGetFirst<&T::Account>(),
      record::PropertyGetFirst<&T::Class>(),
      record::PropertyGetFirst<&T::Entity>(),
      record::Property<&T::Memo>(),
  });
  return &table;
}

}  // namespace pellamor
