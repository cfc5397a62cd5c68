#include "pellamor/transactions/InventoryAdjustment.h"

#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/HeldLinesRow.h"
#include "pellamor/transactions/RowChecks.h"
#include "pellamor/transactions/invAdjLines.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

namespace {
// The source of the setters' own refusals.
constexpr std::string_view kRaiser = "Pellamor:InventoryAdjustment";

// Whether the name names a record of the list; an empty name names none.
bool Names(const std::string& name, foEnumListType list) {
  return !name.empty() && FindListObjectByName(name, list) != nullptr;
}
}  // namespace

struct InventoryAdjustmentTable : record::Table<InventoryAdjustment> {
  using A = InventoryAdjustment;

  static constexpr Field TxnNumber = Field::Property(Keys::TxnNumber, &A::txnNumber_, SetterRule::Plain());
  static constexpr Field Account =
      Field::Reference(Keys::Account, "AccountRef", &A::account_, foListAccounts, Setter::WhileNew).RenameSendsName();
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &A::txnDate_, Setter::WhileNew);
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &A::refNumber_, Setter::WhileNew);
  static constexpr Field Customer =
      Field::Reference(Keys::Customer, "CustomerRef", &A::customer_, foListCustomers, Setter::WhileNew)
          .RenameSendsName();
  static constexpr Field Class =
      Field::Reference(Keys::Class, "ClassRef", &A::class_, foListClasses, Setter::WhileNew).RenameSendsName();
  static constexpr Field Memo = Field::Property(Keys::Memo, &A::memo_, Setter::WhileNew);

  // The TxnID read is the adjustment's key too.
  static void WriteTxnId(const A& adjustment, xmlBldr& builder) {
    builder.CreateElement("TxnID", adjustment.txnId_);
  }
  static void ReadTxnId(A& adjustment, const RowNode& element) {
    adjustment.txnId_ = element.Text();
    adjustment.key_ = adjustment.txnId_;
  }
  static constexpr Field AdjustmentLines = SharedLinesRow<A, invAdjLines, &A::lines_>::FieldOf(
      "InventoryAdjustmentLineRet", invAdjLine::kLineKind);
  // The public values have no property on an adjustment: they are kept
  // apart, so that a query with custom fields still reads the adjustment.
  static void ReadDataExtRet(A& adjustment, const RowNode& element) {
    ParseDataExtRet(adjustment, element, *adjustment.fields_.Custom());
  }

  // clang-format off
  static constexpr Step AddBody[] = {
      ByName(Account), Always(TxnDate), UnlessEmpty(RefNumber), ByName(Customer), ByName(Class), Always(Memo),
      Lines(AdjustmentLines, record::LineBody::Add, "InventoryAdjustmentLineAdd"),
  };
  // clang-format on
  // The product keeps an adjustment as it was added.
  static constexpr Step ModBody[] = {Refuses<&errors::ModRqNotSupported>()};
  // Every field the adjustment reads, its lines included, so that a save file loses nothing.
  // clang-format off
  static constexpr Step RetForm[] = {
      Write(&WriteTxnId),   Always(TimeCreated), Always(TimeModified), Always(EditSequence),     Always(TxnNumber),
      ByName(Account),      Always(TxnDate),     UnlessEmpty(RefNumber), ByName(Customer),      ByName(Class),
      Always(Memo),         Lines(AdjustmentLines, record::LineBody::Saved), UnlessEmpty(UserData),
  };
  static constexpr Reader AlsoReads[] = {
      Reads("TxnID", &ReadTxnId).CheckedBy(&CannotFail),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<A::kType>),
  };
  // clang-format on

  // An adjustment changes the stock by its lines: it needs one.
  static void CheckLines(A& adjustment) {
    if (adjustment.lines_->Count() == 0)
      adjustment.Errors()->Add(errors::NeedsLine, "Lines");
    else
      adjustment.lines_->Validate();
  }
  static constexpr Check Checks[] = {Check::Rule(&CheckLines)};
};

InventoryAdjustment::InventoryAdjustment()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<InventoryAdjustment, InventoryAdjustmentTable>()),
      txnDate_(winsys::CurrentClock().Now().DatePart()),
      lines_(automation::New<invAdjLines>()) {}

InventoryAdjustment::~InventoryAdjustment() = default;

void InventoryAdjustment::BeforeRead() { lines_->Clear(); }

void InventoryAdjustment::ReadCommitAnswer(const RowRef& row) { ReadKeepingHeldLines(*this, row, *lines_); }

void InventoryAdjustment::MarkLoadedAsNew() {
  Record::MarkLoadedAsNew();
  lines_->MarkNew();
}

// Lines read from a save file hold no snapshot of their items' stock: they
// take it as the adjustment is added, so that it moves the stock by its
// differences from what the product holds then.
Record::CommitRequest InventoryAdjustment::RequestAtCommit() const {
  const CommitRequest request = Record::RequestAtCommit();
  if (request == CommitRequest::Add) lines_->TakeMissingSnapshots();
  return request;
}

void InventoryAdjustment::SetTxnDate(automation::Date value) {
  record::Assign(*this, InventoryAdjustmentTable::TxnDate, value);
}
void InventoryAdjustment::SetTxnNumber(int32_t value) {
  record::Assign(*this, InventoryAdjustmentTable::TxnNumber, value);
}
void InventoryAdjustment::SetRefNumber(const std::string& value) {
  record::Assign(*this, InventoryAdjustmentTable::RefNumber, value);
}
void InventoryAdjustment::SetMemo(const std::string& value) {
  record::Assign(*this, InventoryAdjustmentTable::Memo, value);
}

std::string InventoryAdjustment::Customer() const {
  return record::RefOf(*this, InventoryAdjustmentTable::Customer).FullName();
}
// The customer is looked up before the add-only gate: an unknown name is
// refused as unknown whatever the state.
void InventoryAdjustment::SetCustomer(const std::string& value) {
  if (value.empty()) return;
  if (!Names(value, foListCustomers)) throw errors::InvalidCustomer.Error(kRaiser);
  record::Assign(*this, InventoryAdjustmentTable::Customer, value);
}

std::string InventoryAdjustment::Account() const {
  return record::RefOf(*this, InventoryAdjustmentTable::Account).FullName();
}
void InventoryAdjustment::SetAccount(const std::string& value) {
  Admit(InventoryAdjustmentTable::Account.setter);
  if (!Names(value, foListAccounts)) throw errors::InvalidAccount.Error(kRaiser);
  record::Assign(*this, InventoryAdjustmentTable::Account, value);
}

std::string InventoryAdjustment::Class() const {
  return record::RefOf(*this, InventoryAdjustmentTable::Class).FullName();
}
void InventoryAdjustment::SetClass(const std::string& value) {
  Admit(InventoryAdjustmentTable::Class.setter);
  if (!value.empty() && !Names(value, foListClasses)) throw errors::ClassCodeDoesNotExist.Error(kRaiser);
  record::Assign(*this, InventoryAdjustmentTable::Class, value);
}

const automation::MemberTable* InventoryAdjustment::Members() const noexcept {
  using namespace automation;
  using A = InventoryAdjustment;
  using T = InventoryAdjustmentTable;
  // clang-format off
  static const MemberTable table("InventoryAdjustment", {
      Get<&A::ApplicationFields>("ApplicationFields"),
      Method<&A::SaveDataExtensions>("SaveDataExtensions"),
      Let<&A::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      record::members::ObjectState,
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&A::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      record::Property<&T::TxnDate>(),
      record::Get<&T::TxnNumber>(),
      record::Let<&T::TxnNumber>(),
      Let<&A::SetCustomer>("Customer"),
      record::Get<&T::Customer>(),
      record::Property<&T::RefNumber>(),
      Let<&A::SetAccount>("Account"),
      record::Get<&T::Account>(),
      Let<&A::SetClass>("Class"),
      record::Get<&T::Class>(),
      record::Get<&T::Memo>(),
      record::Let<&T::Memo>(),
      Get<&A::Lines>("Lines"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
