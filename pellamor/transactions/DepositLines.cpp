/*
 * Holds the lines of a deposit, each either naming a payment or standing free with an account and
 * amount of its own. One field table drives reading, writing and checking a line, and its setters
 * pass through the same fields, whose rules decide whether a line that is no longer New may
 * change. The collection's Add fills a line through those setters, so an added line meets the same
 * refusals as one edited later. A changed amount is announced, which is how the owning deposit
 * learns that its total is stale.
 */
#include "pellamor/transactions/DepositLines.h"

#include <type_traits>

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/LineCollectionMembers.h"
#include "pellamor/transactions/RowChecks.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;
using automation::Variant;

namespace {

// The class name goes into refusals about a line's state and into the member table; the raiser
// name below goes with the errors the setters throw for bad values.
constexpr std::string_view kLineClass = "DepositLine";
constexpr std::string_view kLineRaiser = "Pellamor:DepositLine";
constexpr std::string_view kLinesClass = "DepositLines";
// The text a response gives for a type it has no name for.
constexpr std::string_view kUnnamedTxnType = "???";

}  // namespace

// ---- A line ----

struct DepositLineTable : record::Table<DepositLine> {
  using L = DepositLine;
  // The type and the two IDs carry the plain rule, so Admit lets them change on a line that is not
  // New; the fields from Entity to Amount are held to WhileNew.
  static constexpr Field TxnType = Field::Property(Keys::TxnType, &L::txnType_, SetterRule::Plain())
                                       .Codes(foeTxnType)
                                       .WrittenAs(record::Form::EnumXMLTag);
  static constexpr Field TxnID = Field::Property(Keys::TxnId, &L::txnId_, SetterRule::Plain()).Element("TxnID");
  static constexpr Field TxnLineID =
      Field::Property(Keys::TxnLineId, &L::txnLineId_, SetterRule::Plain()).Element("TxnLineID");
  static constexpr Field Entity =
      Field::Reference(Keys::Entity, "EntityRef", &L::entity_, foListEntity, Setter::WhileNew);
  static constexpr Field Account =
      Field::Reference(Keys::Account, "AccountRef", &L::account_, foListAccounts, Setter::WhileNew);
  static constexpr Field Memo = Field::Property(Keys::Memo, &L::memo_, Setter::WhileNew);
  static constexpr Field CheckNumber = Field::Property(Keys::CheckNumber, &L::checkNumber_, Setter::WhileNew);
  static constexpr Field PaymentMethod = Field::Reference(Keys::PaymentMethod, "PaymentMethodRef", &L::paymentMethod_,
                                                          foListPaymentMethods, Setter::WhileNew);
  static constexpr Field Class = Field::Reference(Keys::Class, "ClassRef", &L::class_, foListClasses, Setter::WhileNew);
  static constexpr Field Amount = Field::Property(Keys::Amount, &L::amount_, Setter::WhileNew);

  static bool IsPayment(const L& line) { return line.IsPayment(); }
  static bool IsFree(const L& line) { return !line.IsPayment(); }
  // A payment line names the payment and nothing else.
  static void WritePayment(const L& line, xmlBldr& builder) {
    // An add request names the payment under PaymentTxnID, while the saved form writes the same
    // value as TxnID. Account, memo and amount are left out here even if the line has them.
    builder.CreateElement("PaymentTxnID", line.txnId_);
    if (!line.txnLineId_.empty()) builder.CreateElement("PaymentTxnLineID", line.txnLineId_);
  }
  // A type the response leaves unnamed keeps the one the line has.
  static void ReadTxnType(L& line, const RowNode& element) {
    const std::string text = element.Text();
    // With the unnamed text the assignment is skipped, so a type set earlier survives an answer
    // that cannot name it.
    if (text != kUnnamedTxnType) line.txnType_ = EnumFromKey(text, foeTxnType);
  }
  static void WriteTxnType(const L& line, xmlBldr& builder) {
    if (line.txnType_ != 0) builder.CreateElement("TxnType", EnumToXMLTag(line.txnType_, foeTxnType));
  }

  // An empty amount is left out of an add request, whereas the saved form below writes Amount
  // every time.
  static constexpr Step FreeBody[] = {ByName(Entity), ByName(Account), Always(Memo),       Always(CheckNumber),
                                      ByName(PaymentMethod), ByName(Class), UnlessEmpty(Amount)};
  // The two conditions are opposites, so exactly one of the bodies is written for a line.
  static constexpr Step AddBody[] = {Write(&WritePayment).When(&IsPayment), Steps(FreeBody).When(&IsFree)};
  // A line is never modified.
  static constexpr const Step (&ModBody)[2] = AddBody;
  // Everything the reader takes, so that a save file loses nothing.
  // clang-format off
  static constexpr Step RetForm[] = {
      Write(&WriteTxnType), UnlessEmpty(TxnID), UnlessEmpty(TxnLineID), ByName(Entity),      ByName(Account),
      Always(Memo),         Always(CheckNumber), ByName(PaymentMethod), ByName(Class),       Always(Amount),
  };
  // clang-format on
  static constexpr Reader AlsoReads[] = {Reads("TxnType", &ReadTxnType).CheckedBy(&CheckOnNew<L, &ReadTxnType>)};

  // Only a free line needs an account. If the third line of a deposit lacks one, the error lands
  // on that line, and the deposit's own check then enters the line as "3".
  static void CheckLine(L& line) {
    if (!line.IsPayment() && line.Account().empty()) line.Errors()->Add(errors::DepositLineNeedsTxnOrAccount, "");
  }
  static constexpr Check Checks[] = {Check::Rule(&CheckLine)};
};

// Validate, FromDom and the deposit's DepositedLines field all go through this one kind, so a
// change to the table reaches each of them.
const record::LineKind DepositLine::kLineKind =
    record::LineKindOf<DepositLine, DepositLineTable>().CheckedBy(&record::CheckLineRow<DepositLine, DepositLineTable>);

DepositLine::DepositLine() = default;
DepositLine::~DepositLine() = default;

void DepositLine::Admit(const SetterRule& rule) const {
  if (rule.kind == SetterRule::Kind::WhileNew) state_.RequireNew(kLineClass);
}

void DepositLine::SetTxnType(fwEnumTxnType value) {
  record::Assign(*this, DepositLineTable::TxnType, static_cast<int32_t>(value));
}
void DepositLine::SetTxnId(const std::string& value) { record::Assign(*this, DepositLineTable::TxnID, value); }
void DepositLine::SetTxnLineId(const std::string& value) {
  record::Assign(*this, DepositLineTable::TxnLineID, value);
}

void DepositLine::Name(const record::Field<DepositLine>& field, const std::string& fullName,
                       const LibraryError& unknown) {
  // The state is tested before the name, so a line that is not New is refused for that and not for
  // an unknown name. An empty name skips the lookup but still reaches Assign, unlike the deposit's
  // own account setters, which ignore it.
  Admit(field.setter);
  if (!fullName.empty() && !FindListObjectByName(fullName, field.list)) throw unknown.Error(kLineRaiser);
  record::Assign(*this, field, fullName);
}

std::string DepositLine::Entity() const { return record::RefOf(*this, DepositLineTable::Entity).FullName(); }
void DepositLine::SetEntity(const std::string& fullName) {
  Name(DepositLineTable::Entity, fullName, errors::EntityDoesNotExist);
}
std::string DepositLine::Account() const { return record::RefOf(*this, DepositLineTable::Account).FullName(); }
void DepositLine::SetAccount(const std::string& fullName) {
  Admit(DepositLineTable::Account.setter);
  if (!fullName.empty()) {
    // The account itself is needed here, not just proof that it exists, because its type is tested
    // too; hence this setter does not use Name. Both tests precede Assign, so a refused name
    // leaves the old account in place.
    const Ref<pellamor::Account> found = FindListObjectByName(fullName, foListAccounts).As<pellamor::Account>();
    if (!found) throw errors::BadAccount.Error(kLineRaiser);
    if (found->AccountType() == fwNonPosting) throw errors::NonPostingAccount.Error(kLineRaiser);
  }
  record::Assign(*this, DepositLineTable::Account, fullName);
}
std::string DepositLine::PaymentMethod() const {
  return record::RefOf(*this, DepositLineTable::PaymentMethod).FullName();
}
void DepositLine::SetPaymentMethod(const std::string& fullName) {
  Name(DepositLineTable::PaymentMethod, fullName, errors::InvalidPaymentMethod);
}
std::string DepositLine::Class() const { return record::RefOf(*this, DepositLineTable::Class).FullName(); }
void DepositLine::SetClass(const std::string& fullName) {
  Name(DepositLineTable::Class, fullName, errors::ClassCodeDoesNotExist);
}

void DepositLine::SetMemo(const std::string& value) { record::Assign(*this, DepositLineTable::Memo, value); }
void DepositLine::SetCheckNumber(const std::string& value) {
  record::Assign(*this, DepositLineTable::CheckNumber, value);
}

void DepositLine::SetAmount(Currency value) {
  // An equal value returns before the state is looked at, so setting the same amount is accepted
  // on a line in any state and announces nothing.
  if (value == amount_) return;
  record::Assign(*this, DepositLineTable::Amount, value);
  // Raised only after Assign has succeeded: a refused amount leaves the deposit's total as it was,
  // and a listener that reads the line sees the new value.
  state_.RaiseAmountChange();
}

std::string DepositLine::AmountAsString() const {
  // Zero is shown as empty text, and the setter below turns empty text back into zero. Setting "0"
  // therefore reads back as "".
  return amount_ == Currency() ? std::string() : ModConvertDtypes::CurrencyToDisplay(amount_);
}

void DepositLine::SetAmountAsString(const std::string& value) {
  // Tested ahead of the conversion, so text such as "abc" gives the library's own error and never
  // reaches ToCurrency.
  if (!value.empty() && !automation::IsNumericText(value)) throw errors::InvalidCharacter.Error(kLineRaiser);
  SetAmount(value.empty() ? Currency() : Variant(value).ToCurrency());
}

bool DepositLine::Validate() {
  // Cleared first, so that complaints from an earlier run do not fail a line corrected since.
  state_.ClearErrors();
  // The pmErrors passed here is dropped after the call; the result comes from what the check
  // entered in the line's own errors.
  kLineKind.validate(*this, {}, *automation::New<pmErrors>());
  return state_.Passes();
}

void DepositLine::FromDom(const xmldom::Node& obj) { kLineKind.read(*this, RowRef::OfElement(obj).Node()); }

const automation::MemberTable* DepositLine::Members() const noexcept {
  using namespace automation;
  using L = DepositLine;
  // clang-format off
  static const MemberTable table(kLineClass, {
      Let<&L::SetUserData>("UserData"),
      Get<&L::UserData>("UserData"),
      Get<&L::Errors>("Errors"),
      Get<&L::TxnType>("TxnType"),
      Let<&L::SetTxnType>("TxnType"),
      Get<&L::TxnId>("TxnId"),
      Let<&L::SetTxnId>("TxnId"),
      Get<&L::TxnLineId>("TxnLineId"),
      Let<&L::SetTxnLineId>("TxnLineId"),
      Let<&L::SetEntity>("Entity"),
      Get<&L::Entity>("Entity"),
      Let<&L::SetAccount>("Account"),
      Get<&L::Account>("Account"),
      Let<&L::SetMemo>("Memo"),
      Get<&L::Memo>("Memo"),
      Let<&L::SetCheckNumber>("CheckNumber"),
      Get<&L::CheckNumber>("CheckNumber"),
      Get<&L::PaymentMethod>("PaymentMethod"),
      Let<&L::SetPaymentMethod>("PaymentMethod"),
      Let<&L::SetClass>("Class"),
      Get<&L::Class>("Class"),
      Let<&L::SetAmount>("Amount"),
      Get<&L::Amount>("Amount"),
      Let<&L::SetAmountAsString>("AmountAsString"),
      Get<&L::AmountAsString>("AmountAsString"),
      Method<&L::FromDom>("FromDom"),
  });
  // clang-format on
  return &table;
}

// ---- The collection ----

DepositLines::DepositLines() : LineCollection(kLinesClass, LineChanges::WhileNew) {}
DepositLines::~DepositLines() = default;

Ref<DepositLine> DepositLines::Add(const DepositLineAdd& given) {
  // Asked before a line is made, so a collection that may not change refuses without running any
  // of the setters.
  AdmitChange();
  return InsertLine(given.Before.value_or(0), [&](DepositLine& line) {
    // Every setter runs, with empty text or zero for an omitted argument. The first refusal ends
    // the filling: if both the account and the class are unknown, the account's error is the one
    // raised.
    line.SetTxnId(given.TxnId.value_or(""));
    line.SetTxnLineId(given.TxnLineId.value_or(""));
    line.SetAccount(given.Account.value_or(""));
    line.SetAmount(given.Amount.value_or(Currency()));
    line.SetCheckNumber(given.CheckNumber.value_or(""));
    line.SetClass(given.Class.value_or(""));
    line.SetEntity(given.Entity.value_or(""));
    line.SetMemo(given.Memo.value_or(""));
    line.SetPaymentMethod(given.PaymentMethod.value_or(""));
  });
}

const automation::MemberTable* DepositLines::Members() const noexcept {
  using Shared = line_members::Of<DepositLine>;
  // Adds Add and Total to the members line collections share. Total is the sum from which the
  // deposit subtracts its cash back: lines of 100 and 50 with 30 cash back give 120.
  static constexpr auto members =
      Shared::Members(automation::Method<&DepositLines::Add>("Add"), automation::Get<&DepositLines::Total>("Total"));
  static const automation::MemberTable table(kLinesClass, {automation::MemberLine(members)});
  return &table;
}

}  // namespace pellamor
