#include "pellamor/transactions/SalesOrders.h"

#include "pellamor/base/Address.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/AddressArguments.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

constexpr TxnPolicy kSalesOrderPolicy{
    .type = SalesOrder::kType,
    .txnIdOf = &TxnIdOf<SalesTransaction>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .commitKeys = CommitKeys::Positions,
    .setCollectionKey = &SetCollectionKeyOf<SalesTransaction>,
};

}  // namespace

SalesOrders::SalesOrders() : SalesCollectionOf(kSalesOrderPolicy) {}

Ref<SalesOrder> SalesOrders::Add(
    std::optional<std::string> Customer, std::optional<std::string> RefNumber, std::optional<automation::Date> TxnDate,
    std::optional<std::string> BillAddressLine1, std::optional<std::string> BillAddressLine2,
    std::optional<std::string> BillAddressLine3, std::optional<std::string> BillAddressCity,
    std::optional<std::string> BillAddressState, std::optional<std::string> BillAddressPostalCode,
    std::optional<std::string> BillAddressCountry, std::optional<std::string> ShipAddressLine1,
    std::optional<std::string> ShipAddressLine2, std::optional<std::string> ShipAddressLine3,
    std::optional<std::string> ShipAddressCity, std::optional<std::string> ShipAddressState,
    std::optional<std::string> ShipAddressPostalCode, std::optional<std::string> ShipAddressCountry,
    std::optional<std::string> Class, std::optional<std::string> CustomerMessage,
    std::optional<automation::Date> DueDate, std::optional<std::string> FOB, std::optional<bool> IsToBePrinted,
    std::optional<std::string> Memo, std::optional<std::string> PONumber, std::optional<std::string> SalesRep,
    std::optional<automation::Date> ShipDate, std::optional<std::string> ShipMethod) {
  Errors()->Clear();
  RequireMaster();
  const Ref<SalesOrder> order = automation::New<SalesOrder>();
  if (Given(Customer)) order->SetCustomer(*Customer);
  order->SetRefNumber(RefNumber.value_or(""));
  if (Given(TxnDate)) order->SetTxnDate(*TxnDate);
  AddressArguments{BillAddressLine1, BillAddressLine2, BillAddressLine3, BillAddressCity, BillAddressState,
                   BillAddressPostalCode, BillAddressCountry}
      .SetAll(*order->BillTo());
  AddressArguments{ShipAddressLine1, ShipAddressLine2, ShipAddressLine3, ShipAddressCity, ShipAddressState,
                   ShipAddressPostalCode, ShipAddressCountry}
      .SetAll(*order->ShipTo());
  order->SetClass(Class.value_or(""));
  order->SetCustomerMessage(CustomerMessage.value_or(""));
  if (Given(DueDate)) order->SetDueDate(*DueDate);
  if (Given(FOB)) order->SetFOB(*FOB);
  order->SetIsToBePrinted(IsToBePrinted.value_or(false));
  order->SetMemo(Memo.value_or(""));
  order->SetPONumber(PONumber.value_or(""));
  order->SetSalesRep(SalesRep.value_or(""));
  if (Given(ShipDate)) order->SetShipDate(*ShipDate);
  if (Given(ShipMethod)) order->SetShipMethod(*ShipMethod);
  AddNew(order);
  return order;
}

const automation::MemberTable* SalesOrders::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using T = TransactionCollection;
  using S = SalesCollection;
  using C = SalesOrders;
  static const MemberTable table("SalesOrders", {
      Let<&C::SetAutoGenerateSONumbers>("AutoGenerateSONumbers"),
      Get<&C::AutoGenerateSONumbers>("AutoGenerateSONumbers"),
      m::IncludeDataExtensions,
      m::Membership,
      Method<&C::Add>("Add"),
      m::DeleteAndVoid,
      m::IncludeLinkedTxns,
      m::DatedQueries,
      Method<&S::GetByEntityV>("GetByEntityV"),
      m::NamedQueries,
      Method<&S::GetMultiple>("GetMultiple"),
      m::GetByTxnID,
      m::SingleNameQueries,
      m::Commits,
      MemberLine(T::SaveFileMembers()),
      Method<&T::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
