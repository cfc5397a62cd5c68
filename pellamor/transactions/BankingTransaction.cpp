#include "pellamor/transactions/BankingTransaction.h"

#include "pellamor/base/Address.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/AmountInWords.h"
#include "pellamor/transactions/ExpenseAndItemLines.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/ItemLinesRow.h"
#include "pellamor/transactions/RowChecks.h"
#include "pellamor/transactions/UsedLines.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

// The fields every banking transaction holds, and what its tables share;
// CheckTable and CardTable order them into their bodies.
struct BankingFields : record::Table<BankingTransaction> {
  using B = BankingTransaction;

  static constexpr Field TxnID = Field::Value("TxnID", &B::txnId_);
  static constexpr Field TxnNumber = Field::Value("TxnNumber", &B::txnNumber_);
  static constexpr Field Account =
      Field::Reference(Keys::Account, "AccountRef", &B::account_, foListAccounts, Setter::WhileNew);
  static constexpr Field PayeeEntity =
      Field::Reference(Keys::PayeeEntity, "PayeeEntityRef", &B::payee_, foListEntity, Setter::WhileNew);
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &B::refNumber_, Setter::WhileNew);
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &B::txnDate_, Setter::WhileNew);
  static constexpr Field Amount = Field::Property(Keys::Amount, &B::amount_, Setter::WhileNew);
  static constexpr Field Memo = Field::Property(Keys::Memo, &B::memo_, Setter::WhileNew);
  static constexpr Field IsToBePrinted = Field::Property(Keys::IsToBePrinted, &B::isToBePrinted_, Setter::WhileNew);
  // The address's own setters never change the record's state.
  static constexpr Field Address = Field::Part({}, "Address", &B::address_, ::pellamor::Address::kPartKind);

  // The expense lines, then the item lines, in their add or saved form.
  using LineRows = ExpenseAndItemLinesRow<B, &B::lines_>;
  static constexpr Step AddedLines = Steps(LineRows::kBody<record::LineBody::Add>);
  static constexpr Step SavedLines = Steps(LineRows::kBody<record::LineBody::Saved>);
  // The public values have no property on these records: they are kept
  // apart, so that a query with custom fields still reads the record.
  static void ReadDataExtRet(B& record, const RowNode& element) {
    ParseDataExtRet(record, element, *record.fields_.Custom());
  }

  // The product keeps a banking transaction as it was added.
  static constexpr Step ModBody[] = {Refuses<&errors::ModRqNotSupported>()};

  static constexpr Step Stamps[] = {Always(TxnID), Always(TimeCreated), Always(TimeModified), Always(EditSequence),
                                    Always(TxnNumber)};
  // Read besides what a saved form writes by a record of `type`: the card
  // records read an address that they never write, and pass by whether the
  // product would print them.
  template <const RecordType& type> static constexpr Reader AlsoReadsOf[] = {
      Reads(Address),
      Skips("IsToBePrinted"),
      Reads("ExpenseLineRet", LineRows::kExpenseField),
      Reads("ItemLineRet", LineRows::kField),
      Reads("ItemGroupLineRet", LineRows::kField),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<type>),
      // The transactions linked to this one are the product's own account.
      Skips("LinkedTxn"),
  };

  // ---- The rules ----

  // The account must name an account of the type the record draws on.
  static void CheckAccount(B& record, fwEnumAccountType type, const LibraryError& otherType) {
    pmErrors& errors = *record.Errors();
    const std::string word(record.RecordWord());
    const Ref<pellamor::Account> account = RefOf(record, Account).Object().As<pellamor::Account>();
    if (!account)
      errors.Add(errors::BadAccount, word);
    else if (account->AccountType() != type)
      errors.Add(otherType, word);
  }

  static void CheckLines(B& record) {
    pmErrors& errors = *record.Errors();
    txnItemLines& items = record.lines_->HeldItems();
    txnExpenseLines& expenses = record.lines_->HeldExpenses();
    KeepUsedLines(items, errors, [](const txnItemLine& line) { return !line.Item().empty(); });
    const int32_t expenseLines =
        KeepUsedLines(expenses, errors, [](const txnExpenseLine& line) { return !line.Account().empty(); });
    if (items.Count() == 0 && expenses.Count() == 0)
      errors.Add(errors::NeedsLine, std::to_string(expenseLines));
  }
};

// A check: its number before its date, its address and whether it is to
// be printed.
struct CheckTable : BankingFields {
  // clang-format off
  static constexpr Step AddBody[] = {
      ByName(Account), ByName(PayeeEntity),  Always(RefNumber),     Always(TxnDate),
      Always(Memo),    Always(Address),      Always(IsToBePrinted), AddedLines,
  };
  static constexpr Step RetForm[] = {
      Steps(Stamps), ByName(Account),  ByName(PayeeEntity),    Always(RefNumber),          Always(TxnDate),
      Always(Amount), Always(Memo),    Always(Address),        Always(IsToBePrinted),      SavedLines,
      UnlessEmpty(UserData),
  };
  // clang-format on
  static constexpr const auto& AlsoReads = AlsoReadsOf<::pellamor::Check::kType>;

  static void CheckBankAccount(B& record) { CheckAccount(record, fwBank, errors::ChecksBankOnly); }
  // A check to be printed is numbered when it is printed.
  static void CheckPrintedNumber(B& record) {
    if (!record.RefNumber().empty() && record.IsToBePrinted())
      record.Errors()->Add(errors::CheckNumberForPrint, std::string(record.RecordWord()));
  }
  // The account and the number hold for a check the product keeps too; its
  // lines are left as the product gave them.
  static constexpr Check Checks[] = {Check::Rule(&CheckBankAccount).AlsoWhenClean(),
                                     Check::Rule(&CheckPrintedNumber).AlsoWhenClean(), Check::Rule(&CheckLines)};
};

// A credit-card charge or credit, of `type`: its date before its number; an
// address is read but never written, and nothing says whether it is printed.
template <const RecordType& type> struct CardTable : BankingFields {
  // clang-format off
  static constexpr Step AddBody[] = {
      ByName(Account), ByName(PayeeEntity), Always(TxnDate), Always(RefNumber), Always(Memo), AddedLines,
  };
  static constexpr Step RetForm[] = {
      Steps(Stamps),     ByName(Account), ByName(PayeeEntity),       Always(TxnDate),        Always(Amount),
      Always(RefNumber), Always(Memo),    SavedLines, UnlessEmpty(UserData),
  };
  // clang-format on
  static constexpr const auto& AlsoReads = AlsoReadsOf<type>;

  static void CheckCardAccount(B& record) { CheckAccount(record, fwCreditCard, errors::CreditCardAccountRequired); }
  static constexpr Check Checks[] = {Check::Rule(&CheckCardAccount).AlsoWhenClean(), Check::Rule(&CheckLines)};
};

// ---- The record ----

BankingTransaction::BankingTransaction(const RecordType& type, const RecordTables& tables, CompanyCollection master)
    : RecordOfMembers(type, NewRecordKey::FullName, tables),
      master_(master),
      txnDate_(winsys::CurrentClock().Now()),
      lines_(std::make_unique<ExpenseAndItemLines>(type.objectType, [this] { RecalcAmount(); })),
      fields_(type.objectType) {}

BankingTransaction::~BankingTransaction() = default;

void BankingTransaction::ReadCommitAnswer(const RowRef& row) {
  ReadKeepingHeldLines(*this, row, lines_->HeldItems(), lines_->HeldExpenses());
}

void BankingTransaction::BeforeRead() { lines_->ClearForRead(); }

void BankingTransaction::SetTxnDate(automation::Date value) { record::Assign(*this, BankingFields::TxnDate, value); }
std::string BankingTransaction::Account() const { return record::RefOf(*this, BankingFields::Account).FullName(); }
void BankingTransaction::SetAccount(const std::string& value) {
  record::Assign(*this, BankingFields::Account, value);
}
std::string BankingTransaction::PayeeEntity() const {
  return record::RefOf(*this, BankingFields::PayeeEntity).FullName();
}
void BankingTransaction::SetPayeeEntity(const std::string& value) {
  record::Assign(*this, BankingFields::PayeeEntity, value);
}
void BankingTransaction::SetRefNumber(const std::string& value) {
  record::Assign(*this, BankingFields::RefNumber, value);
}
void BankingTransaction::SetAmount(Currency value) { record::Assign(*this, BankingFields::Amount, value); }
void BankingTransaction::SetMemo(const std::string& value) { record::Assign(*this, BankingFields::Memo, value); }
void BankingTransaction::SetIsToBePrinted(bool value) {
  record::Assign(*this, BankingFields::IsToBePrinted, value);
}

Ref<Address> BankingTransaction::Address() const {
  return record::PartOf<pellamor::Address>(*this, BankingFields::Address);
}

Ref<txnItemLines> BankingTransaction::ItemLines() { return lines_->Items(*this, master_, LinesAdopter()); }

Ref<txnExpenseLines> BankingTransaction::ExpenseLines() { return lines_->Expenses(*this, master_, LinesAdopter()); }

PendingLines::AdoptLines BankingTransaction::LinesAdopter() {
  return [this](Record& reloaded) {
    auto& same = static_cast<BankingTransaction&>(reloaded);
    lines_->TradeWith(*same.lines_);
  };
}

// Written straight, without the setter's rule: a line change recomputes
// the amount of a record read from the product too.
void BankingTransaction::RecalcAmount() {
  BodiesChanged();
  amount_ = lines_->Total();
}

void BankingTransaction::MarkLoadedAsNew() {
  Record::MarkLoadedAsNew();
  lines_->MarkLoadedAsNew();
}

// ---- The three classes ----

Check::Check()
    : BankingTransaction(kType, record::TablesOf<BankingTransaction, CheckTable>(), CompanyCollection::Checks) {}

std::string Check::AmountAsString() const { return AmountInWords(Amount()); }

CreditCardCharge::CreditCardCharge()
    : BankingTransaction(kType, record::TablesOf<BankingTransaction, CardTable<kType>>(),
                         CompanyCollection::CreditCardCharges) {}

CreditCardCredit::CreditCardCredit()
    : BankingTransaction(kType, record::TablesOf<BankingTransaction, CardTable<kType>>(),
                         CompanyCollection::CreditCardCredits) {}

namespace {

using B = BankingTransaction;
using T = BankingFields;

// The members the three interfaces open with, in their order.
// clang-format off
constexpr automation::Member kHead[] = {
    automation::Get<&B::ApplicationFields>("ApplicationFields"),
    automation::Method<&B::SaveDataExtensions>("SaveDataExtensions"),
    automation::Let<&B::SetCollectionKey>("CollectionKey"),
    record::members::CollectionKey,
    record::members::ObjectState,
    record::members::ObjectType,
    record::members::Errors,
    automation::Let<&Record::SetUserData>("UserData"),
    automation::Get<&Record::UserData>("UserData"),
    automation::Get<&B::TxnId>("TxnId"),
    record::members::TimeCreated,
    record::members::TimeModified,
    record::members::EditSequence,
    record::Let<&T::TxnDate>(),
    record::Get<&T::TxnDate>(),
    automation::Get<&B::ItemLines>("ItemLines"),
    automation::Get<&B::ExpenseLines>("ExpenseLines"),
};
// clang-format on
// The members after the lines that the twins share with the check, which
// has its own between them.
// clang-format off
constexpr automation::Member kAccountToAddress[] = {
    record::Get<&T::Account>(), record::Let<&T::Account>(),     record::Let<&T::PayeeEntity>(),
    record::Get<&T::PayeeEntity>(), automation::Get<&B::Address>("Address"), record::Let<&T::RefNumber>(),
    automation::Default(record::Get<&T::RefNumber>()),
};
// clang-format on

}  // namespace

const automation::MemberTable* Check::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Check", {
      kHead,
      Let<&Check::SetIsToBePrinted>("IsToBePrinted"),
      Get<&Check::IsToBePrinted>("IsToBePrinted"),
      kAccountToAddress,
      record::Property<&T::Amount>(),
      Get<&Check::AmountAsString>("AmountAsString"),
      record::Property<&T::Memo>(),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

namespace {

// The twins' interface: the check's without whether it is printed and
// without the amount in words; one table per class R, under its own name.
template <class R> const automation::MemberTable* CardMembers(std::string_view name) {
  using namespace automation;
  // clang-format off
  static const MemberTable table(name, {
      kHead,
      kAccountToAddress,
      record::Property<&T::Amount>(),
      record::Property<&T::Memo>(),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace

const automation::MemberTable* CreditCardCharge::Members() const noexcept {
  return CardMembers<CreditCardCharge>("CreditCardCharge");
}

const automation::MemberTable* CreditCardCredit::Members() const noexcept {
  return CardMembers<CreditCardCredit>("CreditCardCredit");
}

}  // namespace pellamor
