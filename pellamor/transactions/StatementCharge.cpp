/*
 * Implements a charge whose fields are declared once, in a table that ties each to its XML
 * element, its member and the rule its setter takes; the bodies of the add and modify requests,
 * the saved form and the reader are put together from those fields. The simple setters hand their
 * field and value to record::Assign. Those for customer, item, receivable account and class also
 * look the name up in the company's lists. Quantity, rate and amount depend on one another:
 * setting the item, the quantity or the rate works out the amount again, while setting the amount
 * works out the rate.
 */
#include "pellamor/transactions/StatementCharge.h"

#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/Account.h"
#include "pellamor/transactions/Fields.h"
#include "pellamor/transactions/RowChecks.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Currency;
using automation::Ref;

namespace {
// The source of the setters' own refusals.
constexpr std::string_view kRaiser = "Pellamor:Charge";
}  // namespace

// The steps refer to the fields, and the later step lists to the earlier ones, so each must stay
// declared above its first use. The order of steps within a list is the order in which the
// elements are written.
struct StatementChargeTable : record::Table<StatementCharge> {
  using S = StatementCharge;

  // Every change of what the product keeps turns a loaded charge Dirty, from
  // fwXML 2.1 on; the product takes no ChargeMod below it.
  static constexpr SetterRule kModifyGate = Setter::From(FwXML(2, 1));

  static constexpr Field TxnNumber = Field::Value("TxnNumber", &S::txnNumber_);
  static constexpr Field Customer =
      Field::Reference(Keys::Customer, "CustomerRef", &S::customer_, foListCustomers, kModifyGate).RenameSendsName();
  static constexpr Field TxnDate = Field::Property(Keys::TxnDate, &S::txnDate_, kModifyGate);
  static constexpr Field RefNumber = Field::Property(Keys::RefNumber, &S::refNumber_, kModifyGate);
  static constexpr Field Item =
      Field::Reference(Keys::Item, "ItemRef", &S::item_, foListItems, kModifyGate).RenameSendsName();
  static constexpr Field Quantity =
      Field::Property(Keys::Quantity, &S::quantity_, kModifyGate).WrittenAs(record::Form::Quantity);
  static constexpr Field Rate = Field::Property(Keys::Rate, &S::rate_, kModifyGate).WrittenAs(record::Form::Amount);
  // Both request bodies carry the rate and the amount whatever their values, so a setter that
  // changes one has to bring the other into line before the charge is sent.
  static constexpr Field Amount = Field::Property(Keys::Amount, &S::amount_, kModifyGate);
  // Appears in the saved form but in neither request body, and takes the plain rule instead of the
  // modify gate.
  static constexpr Field BalanceRemaining =
      Field::Property(Keys::BalanceRemaining, &S::balanceRemaining_, SetterRule::Plain());
  static constexpr Field Description = Field::Property(Keys::Description, &S::description_, kModifyGate).Element("Desc");
  static constexpr Field ARAccount =
      Field::Reference(Keys::ARAccount, "ARAccountRef", &S::arAccount_, foListAccounts, kModifyGate).RenameSendsName();
  static constexpr Field Class =
      Field::Reference(Keys::Class, "ClassRef", &S::class_, foListClasses, kModifyGate).RenameSendsName();
  static constexpr Field BilledDate = Field::Property(Keys::BilledDate, &S::billedDate_, kModifyGate);
  static constexpr Field DueDate = Field::Property(Keys::DueDate, &S::dueDate_, kModifyGate);
  static constexpr Field IsPaid = Field::Property(Keys::IsPaid, &S::isPaid_, kModifyGate);
  // Its rule asks for fwXML 3, a later version than the 2.1 of the modify gate.
  static constexpr Field OverrideItemAccount =
      Field::Reference(Keys::OverrideItemAccount, "OverrideItemAccountRef", &S::overrideItemAccount_, foListAccounts,
                       Setter::RequiresVersion(FwXML(3)))
          .RenameSendsName();

  // The comparison is exact: 1 gives false and the element is left out, while 0 or 2.5 gives true
  // and is written.
  static bool QuantityIsNotOne(const S& charge) { return charge.quantity_ != Currency::FromInteger(1); }

  // The TxnID read is the charge's key too.
  static void WriteTxnId(const S& charge, xmlBldr& builder) { builder.CreateElement("TxnID", charge.txnId_); }
  static void ReadTxnId(S& charge, const RowNode& element) {
    charge.txnId_ = element.Text();
    // Replaces any key stored before, including one a client had set.
    charge.key_ = charge.txnId_;
  }
  // The public values have no property on a charge: they are kept apart, so
  // that a query with custom fields still reads the charge.
  static void ReadDataExtRet(S& charge, const RowNode& element) {
    ParseDataExtRet(charge, element, *charge.fields_.Custom());
  }

  // The fields before the quantity and after it: a request leaves a
  // quantity of 1 out, the saved form writes every quantity.
  static constexpr Step BeforeQuantity[] = {ByName(Customer), Always(TxnDate), UnlessEmpty(RefNumber), ByName(Item)};
  // clang-format off
  static constexpr Step AfterQuantity[] = {
      Always(Rate),  Always(Amount),           Always(Description),   ByName(ARAccount),
      ByName(Class), UnlessEmpty(BilledDate),  UnlessEmpty(DueDate),  ByName(OverrideItemAccount),
  };
  // ModBody ends with these same steps, so a step added here goes out in modify requests too. One
  // added to BeforeQuantity or AfterQuantity reaches the saved form as well.
  static constexpr Step AddBody[] = {
      Steps(BeforeQuantity),
      Always(Quantity).When(&QuantityIsNotOne),
      Steps(AfterQuantity),
  };
  // clang-format on
  static constexpr Step ModBody[] = {Write(&WriteTxnId), Always(EditSequence), Steps(AddBody)};
  // Every field the charge reads, so that a save file loses nothing.
  // clang-format off
  static constexpr Step RetForm[] = {
      Write(&WriteTxnId),     Always(TimeCreated),       Always(TimeModified), Always(EditSequence),
      Always(TxnNumber),      Steps(BeforeQuantity),     Always(Quantity),     Steps(AfterQuantity),
      Always(BalanceRemaining), Always(IsPaid).As(record::Form::FlagWord),     UnlessEmpty(UserData),
  };
  static constexpr Reader AlsoReads[] = {
      Reads("TxnID", &ReadTxnId).CheckedBy(&CannotFail),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<S::kType>),
      // The transactions linked to a charge are the product's own account.
      Skips("LinkedTxn"),
  };
  // clang-format on
  // A statement charge has no rules of its own.
  static constexpr std::span<const Check> Checks{};
};

// A new charge is dated today, without a time of day; the date stays until a setter or a read
// replaces it.
StatementCharge::StatementCharge()
    : RecordOfMembers(kType, NewRecordKey::FullName, record::TablesOf<StatementCharge, StatementChargeTable>()),
      txnDate_(winsys::CurrentClock().Now().DatePart()) {}

// Never returns null, so callers use the result unchecked. An empty name is not looked up and
// raises the same error as a name that yields no object of the wanted type; a setter that accepts
// an empty name must test for it before calling.
template <class Found>
Ref<Found> StatementCharge::Resolve(const std::string& name, foEnumListType list, const LibraryError& unknown) const {
  const Ref<Found> found = name.empty() ? nullptr : FindListObjectByName(name, list).As<Found>();
  if (!found) throw unknown.Error(kRaiser);
  return found;
}

void StatementCharge::SetTxnDate(automation::Date value) {
  record::Assign(*this, StatementChargeTable::TxnDate, value);
}
void StatementCharge::SetRefNumber(const std::string& value) {
  record::Assign(*this, StatementChargeTable::RefNumber, value);
}

std::string StatementCharge::Customer() const {
  return record::RefOf(*this, StatementChargeTable::Customer).FullName();
}
// An empty name returns before the lookup and the field's rule, leaving the charge untouched.
// Otherwise only the existence of the customer matters: the object found is dropped, and an
// unknown name raises InvalidCustomer before anything is stored.
void StatementCharge::SetCustomer(const std::string& value) {
  if (value.empty()) return;
  Resolve<pmListObject>(value, foListCustomers, errors::InvalidCustomer);
  record::Assign(*this, StatementChargeTable::Customer, value);
}

std::string StatementCharge::Item() const { return record::RefOf(*this, StatementChargeTable::Item).FullName(); }

// Only what a charge can bill: a service, an inventory or non-inventory
// item, or an other charge. A group, an assembly or a fixed asset would leave
// the charge as it was without a word, so it is refused like a subtotal.
void StatementCharge::SetItem(const std::string& value) {
  const Ref<pmItem> item = Resolve<pmItem>(value, foListItems, errors::InvalidItem);
  // Asked ahead of the type check, so a refusal by the rule comes before UnsupportedItemType but
  // after InvalidItem. It also covers the direct writes to rate, description and quantity below,
  // whose fields share this rule.
  Admit(StatementChargeTable::Item.setter);
  switch (item->ItemType()) {
    case fwItemService:
    case fwItemInventory:
    case fwItemNonInventory:
    case fwItemOtherCharge:
      break;
    default:
      throw errors::UnsupportedItemType.Error(kRaiser);
  }
  record::Assign(*this, StatementChargeTable::Item, value);
  // The item's price and description overwrite what the client had set. A percentage is no money
  // amount, so such an item gives a rate of 0 and, through Reprice, an amount of 0.
  rate_ = item->SalesCostIsPercent() ? Currency() : item->SalesCost();
  description_ = item->SalesDescription();
  // Without this a quantity of 0 would make the amount 0 whatever the item costs. With a price of
  // 25, a quantity of 0 becomes 1 and the amount 25; a quantity of 3 is kept and gives 75.
  if (quantity_ == Currency()) quantity_ = Currency::FromInteger(1);
  Reprice();
}

// Writes the member directly, because SetAmount would divide the rate back out of the product.
// Call it only after the new rate or quantity is stored.
void StatementCharge::Reprice() { amount_ = rate_ * quantity_; }

// The rate is kept and the amount follows: at a rate of 12.5, a quantity of 3 gives 37.5. An
// amount set earlier by hand is overwritten.
void StatementCharge::SetQuantity(Currency value) {
  record::Assign(*this, StatementChargeTable::Quantity, value);
  Reprice();
}
void StatementCharge::SetRate(Currency value) {
  record::Assign(*this, StatementChargeTable::Rate, value);
  Reprice();
}
// The rate follows the amount, as a double quotient kept to four decimals.
void StatementCharge::SetAmount(Currency value) {
  record::Assign(*this, StatementChargeTable::Amount, value);
  // Keeps the division below from having a zero divisor; an amount of 50 on a quantity of 0 gives
  // quantity 1 and rate 50.
  if (quantity_ == Currency()) quantity_ = Currency::FromInteger(1);
  // An amount of 100 over a quantity of 3 gives a rate of 33.3333, and the amount stays the 100
  // that was set. Calling Reprice here would turn it into 99.9999.
  rate_ = Currency::FromDouble(value.ToDouble() / quantity_.ToDouble());
}
void StatementCharge::SetBalanceRemaining(Currency value) {
  record::Assign(*this, StatementChargeTable::BalanceRemaining, value);
}
void StatementCharge::SetDescription(const std::string& value) {
  record::Assign(*this, StatementChargeTable::Description, value);
}

std::string StatementCharge::ARAccount() const {
  return record::RefOf(*this, StatementChargeTable::ARAccount).FullName();
}
void StatementCharge::SetARAccount(const std::string& value) {
  // The rule is asked before the lookup, the reverse of SetCustomer and SetItem, so its refusal
  // comes ahead of InvalidAccount. An empty name is refused by Resolve, and the name is stored
  // only once the account proves to be a receivable one.
  Admit(StatementChargeTable::ARAccount.setter);
  const Ref<Account> account = Resolve<Account>(value, foListAccounts, errors::InvalidAccount);
  if (account->AccountType() != fwAccountsReceivable) throw errors::ReceivablesAccountRequired.Error(kRaiser);
  record::Assign(*this, StatementChargeTable::ARAccount, value);
}

// Sets the name without the lookup, the account type check or the field's rule that SetARAccount
// applies, so the caller must pass a name that already meets them.
void StatementCharge::TakeARAccount(const std::string& fullName) {
  BodiesChanged();
  record::RefOf(*this, StatementChargeTable::ARAccount).SetFullName(fullName);
}

std::string StatementCharge::Class() const { return record::RefOf(*this, StatementChargeTable::Class).FullName(); }
void StatementCharge::SetClass(const std::string& value) {
  Admit(StatementChargeTable::Class.setter);
  // An empty name skips the lookup and is assigned as it is, where SetCustomer ignores it and
  // SetARAccount refuses it.
  if (!value.empty()) Resolve<pmListObject>(value, foListClasses, errors::ClassCodeDoesNotExist);
  record::Assign(*this, StatementChargeTable::Class, value);
}

// Neither this date nor the due date is compared with the other or with the transaction date; an
// empty one is left out of the requests.
void StatementCharge::SetBilledDate(automation::Date value) {
  record::Assign(*this, StatementChargeTable::BilledDate, value);
}
void StatementCharge::SetDueDate(automation::Date value) { record::Assign(*this, StatementChargeTable::DueDate, value); }
void StatementCharge::SetIsPaid(bool value) { record::Assign(*this, StatementChargeTable::IsPaid, value); }

std::string StatementCharge::OverrideItemAccount() const {
  return record::RefOf(*this, StatementChargeTable::OverrideItemAccount).FullName();
}
// Makes no lookup or account type check of its own, unlike SetARAccount.
void StatementCharge::SetOverrideItemAccount(const std::string& value) {
  record::Assign(*this, StatementChargeTable::OverrideItemAccount, value);
}

// The table is built on the first call and shared by all charges. Properties whose setters check
// names or reprice are bound to those methods; the others are bound to their field in
// StatementChargeTable, so logic added to a setter such as SetDueDate reaches automation clients
// only if its entry here is changed to name the method.
const automation::MemberTable* StatementCharge::Members() const noexcept {
  using namespace automation;
  using S = StatementCharge;
  using T = StatementChargeTable;
  // clang-format off
  static const MemberTable table("StatementCharge", {
      record::Get<&T::IsPaid>(),
      record::Let<&T::IsPaid>(),
      Get<&S::ApplicationFields>("ApplicationFields"),
      Method<&S::SaveDataExtensions>("SaveDataExtensions"),
      Let<&S::SetCollectionKey>("CollectionKey"),
      record::members::CollectionKey,
      record::members::ObjectState,
      record::members::ObjectType,
      record::members::Errors,
      record::members::UserData,
      Get<&S::TxnId>("TxnId"),
      record::members::TimeCreated,
      record::members::TimeModified,
      record::members::EditSequence,
      record::Property<&T::TxnDate>(),
      Let<&S::SetCustomer>("Customer"),
      record::Get<&T::Customer>(),
      record::Property<&T::RefNumber>(),
      Let<&S::SetItem>("Item"),
      record::Get<&T::Item>(),
      Let<&S::SetQuantity>("Quantity"),
      record::Get<&T::Quantity>(),
      Let<&S::SetRate>("Rate"),
      record::Get<&T::Rate>(),
      Let<&S::SetAmount>("Amount"),
      record::Get<&T::Amount>(),
      record::Property<&T::BalanceRemaining>(),
      record::Property<&T::Description>(),
      Let<&S::SetARAccount>("ARAccount"),
      record::Get<&T::ARAccount>(),
      Let<&S::SetClass>("Class"),
      record::Get<&T::Class>(),
      record::Property<&T::BilledDate>(),
      record::Property<&T::DueDate>(),
      record::Get<&T::OverrideItemAccount>(),
      record::Let<&T::OverrideItemAccount>(),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
