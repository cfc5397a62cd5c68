#include "pellamor/transactions/Deposit.h"

#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/DepositLines.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/HeldLinesRow.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/RowChecks.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;

namespace {
constexpr std::string_view kDepositRaiser = "Pellamor:Deposit";
}  // namespace

struct DepositTable : record::Table<Deposit> {
  using D = Deposit;

  static constexpr Field TxnID = Field::Value("TxnID", &D::txnId_);
  static constexpr Field TxnNumber = Field::Value("TxnNumber", &D::txnNumber_);
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &D::txnDate_, Setter::WhileNew);
  static constexpr Field DepositToAccount = Field::Reference(Keys::DepositToAccount, "DepositToAccountRef",
                                                             &D::depositTo_, foListAccounts, Setter::WhileNew);
  static constexpr Field Memo = Field::Property(Keys::Memo, &D::memo_, Setter::WhileNew);
  static constexpr Field Total = Field::Value("DepositTotal", &D::total_);
  static constexpr Field CashBackAccount = Field::Reference(Keys::CashBackAccount, "AccountRef",
                                                            &D::cashBackAccount_, foListAccounts, Setter::WhileNew);
  static constexpr Field CashBackMemo =
      Field::Property(Keys::CashBackMemo, &D::cashBackMemo_, Setter::WhileNew).Element("Memo");
  static constexpr Field CashBackTotal =
      Field::Property(Keys::CashBackTotal, &D::cashBackTotal_, SetterRule::Plain()).Element("Amount");

  static constexpr Field DepositedLines =
      SharedLinesRow<D, DepositLines, &D::lines_>::FieldOf("DepositLineRet", DepositLine::kLineKind);
  // Values of the public owner ("0") fail the read: a deposit has no
  // CustomFields to take them.
  static void ReadDataExtRet(D& deposit, const RowNode& element) { ParseDataExtRet(deposit, element); }

  static bool HasCashBack(const D& deposit) { return deposit.cashBackTotal_ != Currency(); }
  static constexpr Step CashBack[] = {ByName(CashBackAccount), Always(CashBackMemo), Always(CashBackTotal)};
  static constexpr Reader CashBackAlsoReads[] = {Skips("TxnLineID")};

  // clang-format off
  static constexpr Step AddBody[] = {
      Always(TxnDate), ByName(DepositToAccount), Always(Memo),
      Aggregate("CashBackInfoAdd", CashBack).When(&HasCashBack), Lines(DepositedLines, record::LineBody::Add, "DepositLineAdd"),
  };
  // clang-format on
  // The product keeps a deposit as it was added.
  static constexpr Step ModBody[] = {Refuses<&errors::ModRqNotSupported>()};
  // Everything the reader takes, so that a save file loses nothing.
  // clang-format off
  static constexpr Step RetForm[] = {
      Always(TxnID),         Always(TimeCreated),   Always(TimeModified),
      Always(EditSequence),  Always(TxnNumber),     Always(TxnDate),
      ByName(DepositToAccount), Always(Memo),       Always(Total),
      UnlessEmpty(UserData), Aggregate("CashBackInfoRet", CashBack, CashBackAlsoReads).When(&HasCashBack),
      Lines(DepositedLines, record::LineBody::Saved),
  };
  static constexpr Reader AlsoReads[] = {
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckOnNew<D, &ReadDataExtRet>),
  };
  // clang-format on

  // Each line, numbered from 1: a line that fails its own check is entered
  // by its number; the lines behind the last one that failed, names a
  // payment or brings an amount are removed. A payment line counts as used
  // whatever its amount: its amount is the payment's, which the product gives.
  static void CheckLines(D& deposit) {
    pmErrors& errors = *deposit.Errors();
    DepositLines& lines = *deposit.lines_;
    int32_t lastKept = 0;
    for (int32_t position = 1; position <= lines.Count(); ++position) {
      DepositLine& line = lines.LineAt(static_cast<size_t>(position - 1));
      const bool failed = !line.Validate();
      if (failed) errors.Add(errors::ValidateFailed, std::to_string(position));
      if (failed || line.IsPayment() || line.Amount() != Currency()) lastKept = position;
    }
    while (lines.Count() > lastKept) lines.Remove(automation::Variant(lastKept + 1));
    if (lines.Count() == 0) errors.Add(errors::NeedsLine, "DepositLines");
  }
  // The cash back may not exceed what the lines bring in: the total may not
  // be negative. A payment line of amount 0 brings in what the product says
  // the payment was, so a deposit with one is left to the product.
  static void CheckTotal(D& deposit) {
    if (deposit.Total() >= Currency()) return;
    const DepositLines& lines = *deposit.lines_;
    for (size_t at = 0; at < static_cast<size_t>(lines.Count()); ++at)
      if (lines.LineAt(at).IsPayment() && lines.LineAt(at).Amount() == Currency()) return;
    deposit.Errors()->Add(errors::CashBackExceedsDeposit, "CashBackTotal");
  }
  static constexpr Check Checks[] = {Check::Rule(&CheckLines), Check::Rule(&CheckTotal)};
};

Deposit::Deposit()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<Deposit, DepositTable>()),
      txnDate_(winsys::CurrentClock().Now().DatePart()),
      amountKeeper_(std::make_unique<AmountChangeListener>([this] {
        BodiesChanged();
        totalStale_ = true;
      })),
      lines_(automation::New<DepositLines>()) {
  lines_->SetEventSink(amountKeeper_->Sink());
}

Deposit::~Deposit() = default;

void Deposit::BeforeRead() {
  lines_->Clear();
  totalStale_ = false;
}

void Deposit::ReadCommitAnswer(const RowRef& row) { ReadKeepingHeldLines(*this, row, *lines_); }

void Deposit::MarkLoadedAsNew() {
  Record::MarkLoadedAsNew();
  lines_->MarkNew();
}

void Deposit::SetTxnDate(automation::Date value) { record::Assign(*this, DepositTable::TxnDate, value); }
void Deposit::SetMemo(const std::string& value) { record::Assign(*this, DepositTable::Memo, value); }
void Deposit::SetCashBackMemo(const std::string& value) {
  record::Assign(*this, DepositTable::CashBackMemo, value);
}
// The cash back is taken off the total as a line's amount is added to it.
void Deposit::SetCashBackTotal(Currency value) {
  if (value == cashBackTotal_) return;
  record::Assign(*this, DepositTable::CashBackTotal, value);
  totalStale_ = true;
}

void Deposit::NameAccount(const record::Field<Deposit>& field, const std::string& fullName) {
  if (fullName.empty()) return;
  if (!FindListObjectByName(fullName, foListAccounts)) throw errors::InvalidAccount.Error(kDepositRaiser);
  record::Assign(*this, field, fullName);
}

std::string Deposit::DepositToAccount() const { return record::RefOf(*this, DepositTable::DepositToAccount).FullName(); }
void Deposit::SetDepositToAccount(const std::string& fullName) { NameAccount(DepositTable::DepositToAccount, fullName); }
std::string Deposit::CashBackAccount() const { return record::RefOf(*this, DepositTable::CashBackAccount).FullName(); }
void Deposit::SetCashBackAccount(const std::string& fullName) { NameAccount(DepositTable::CashBackAccount, fullName); }

Ref<DepositLines> Deposit::Lines() const { return lines_; }

Currency Deposit::Total() const {
  if (totalStale_) {
    total_ = lines_->Total() - cashBackTotal_;
    totalStale_ = false;
  }
  return total_;
}

void Deposit::SetTxnId(const std::string& value) {
  BodiesChanged();
  txnId_ = value;
}

const automation::MemberTable* Deposit::Members() const noexcept {
  using namespace automation;
  using D = Deposit;
  using T = DepositTable;
  // clang-format off
  static const MemberTable table("Deposit", {
      Get<&D::ApplicationFields>("ApplicationFields"),
      Method<&D::SaveDataExtensions>("SaveDataExtensions"),
      record::members::CollectionKey,
      record::members::ObjectState,
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&D::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      record::Property<&T::TxnDate>(),
      Get<&D::TxnState>("TxnState"),
      Get<&D::DepositToAccount>("DepositToAccount"),
      Let<&D::SetDepositToAccount>("DepositToAccount"),
      record::Property<&T::Memo>(),
      Get<&D::Total>("Total"),
      Get<&D::CashBackAccount>("CashBackAccount"),
      Let<&D::SetCashBackAccount>("CashBackAccount"),
      record::Property<&T::CashBackMemo>(),
      Get<&D::CashBackTotal>("CashBackTotal"),
      Let<&D::SetCashBackTotal>("CashBackTotal"),
      Get<&D::Lines>("DepositLines"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
