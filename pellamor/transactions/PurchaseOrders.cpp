#include "pellamor/transactions/PurchaseOrders.h"

#include "pellamor/base/Address.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/transactions/AddressArguments.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Date;
using automation::Ref;

PurchaseOrders::PurchaseOrders()
    : LinkingCollection(kFamilyPolicy<PurchaseOrder>, {.version = FwXML(3), .asking = {true, true, true, true}}) {}

Ref<PurchaseOrder> PurchaseOrders::Add(
    std::optional<std::string> Vendor, std::optional<std::string> Class, std::optional<Date> TxnDate,
    std::optional<std::string> RefNumber, std::optional<std::string> ShipToEntity,
    std::optional<std::string> ShipMethod, std::optional<Date> DueDate, std::optional<Date> ExpectedDate,
    std::optional<std::string> VendorMessage, std::optional<std::string> Memo, std::optional<std::string> Terms,
    std::optional<std::string> FOB, std::optional<bool> IsToBePrinted, std::optional<std::string> VendorAddressLine1,
    std::optional<std::string> VendorAddressLine2, std::optional<std::string> VendorAddressLine3,
    std::optional<std::string> VendorAddressCity, std::optional<std::string> VendorAddressState,
    std::optional<std::string> VendorAddressPostalCode, std::optional<std::string> VendorAddressCountry,
    std::optional<std::string> ShippingAddressLine1, std::optional<std::string> ShippingAddressLine2,
    std::optional<std::string> ShippingAddressLine3, std::optional<std::string> ShippingAddressCity,
    std::optional<std::string> ShippingAddressState, std::optional<std::string> ShippingAddressPostalCode,
    std::optional<std::string> ShippingAddressCountry) {
  Errors()->Clear();
  RequireMaster();
  const Ref<PurchaseOrder> order = automation::New<PurchaseOrder>();
  if (!Vendor.value_or("").empty()) order->SetVendor(*Vendor);
  order->SetClass(Class.value_or(""));
  const Date date = TxnDate.value_or(Date());
  order->SetTxnDate(date == Date() ? winsys::CurrentClock().Now() : date);
  order->SetRefNumber(RefNumber.value_or(""));
  order->SetShipToEntity(ShipToEntity.value_or(""));
  order->SetShipMethod(ShipMethod.value_or(""));
  order->SetExpectedDate(ExpectedDate.value_or(Date()));
  order->SetVendorMessage(VendorMessage.value_or(""));
  order->SetMemo(Memo.value_or(""));
  order->SetTerms(Terms.value_or(""));
  order->SetFOB(FOB.value_or(""));
  order->SetIsToBePrinted(IsToBePrinted.value_or(false));
  // The vendor's terms came before the order's date: they give the due date
  // again for it, unless the caller gives one.
  if (DueDate && *DueDate != Date())
    order->SetDueDate(*DueDate);
  else
    order->SetTerms(order->Terms());
  const AddressArguments vendorAddress{VendorAddressLine1, VendorAddressLine2,      VendorAddressLine3,
                                       VendorAddressCity,  VendorAddressState,      VendorAddressPostalCode,
                                       VendorAddressCountry};
  if (vendorAddress.AnyGiven()) vendorAddress.SetAll(*order->VendorAddress());
  const AddressArguments shipTo{ShippingAddressLine1, ShippingAddressLine2,      ShippingAddressLine3,
                                ShippingAddressCity,  ShippingAddressState,      ShippingAddressPostalCode,
                                ShippingAddressCountry};
  if (shipTo.AnyGiven()) shipTo.SetAll(*order->ShipTo());
  AddNew(order);
  return order;
}

int32_t PurchaseOrders::GetByDateMacro(fwEnumDateMacro DateMacro, std::optional<bool> IncludeLineItems,
                                       std::optional<int32_t> MaxReturned, std::optional<fwEnumPaidStatus> PaidStatus,
                                       std::optional<std::string> sMDBPath, std::optional<std::string> Entity,
                                       std::optional<bool> WithChildren) {
  const ListQueries::Elements dates = [DateMacro](xmlBldr& builder) { WriteDateMacro(builder, DateMacro); };
  return Filtered(DatedForEntity(dates, Entity, WithChildren), IncludeLineItems, MaxReturned, PaidStatus, sMDBPath,
                  LinkedQuery::Dates);
}

int32_t PurchaseOrders::GetByDateSpan(Date FromDate, Date ToDate, std::optional<bool> UseModifiedDate,
                                      std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                      std::optional<fwEnumPaidStatus> PaidStatus, std::optional<std::string> sMDBPath,
                                      std::optional<std::string> Entity, std::optional<bool> WithChildren) {
  const ListQueries::Elements dates = [&](xmlBldr& builder) {
    WriteDateSpan(builder, FromDate, ToDate, UseModifiedDate.value_or(false));
  };
  return Filtered(DatedForEntity(dates, Entity, WithChildren), IncludeLineItems, MaxReturned, PaidStatus, sMDBPath,
                  LinkedQuery::Dates);
}

// No Void; Validate last.
const automation::MemberTable* PurchaseOrders::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using L = LinkingCollection;
  using C = PurchaseOrders;
  static const MemberTable table("PurchaseOrders", {
      Let<&C::SetAutoGeneratePONumbers>("AutoGeneratePONumbers"),
      Get<&C::AutoGeneratePONumbers>("AutoGeneratePONumbers"),
      Get<&T::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&T::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&L::IncludeLinkedTxns>("IncludeLinkedTxns"),
      Let<&L::SetIncludeLinkedTxns>("IncludeLinkedTxns"),
      Get<&T::Errors>("Errors"),
      Get<&T::ItemExists>("ItemExists"),
      Default(Method<&C::Item>("Item")),
      Get<&T::Count>("Count"),
      EnumeratorMember(Get<&T::NewEnum>("NewEnum")),
      Method<&T::Remove>("Remove"),
      Method<&T::Clear>("Clear"),
      Method<&C::Add>("Add"),
      Method<&T::Delete>("Delete"),
      Method<&C::GetByDateMacro>("GetByDateMacro"),
      Method<&C::GetByDateSpan>("GetByDateSpan"),
      Method<&B::GetByEntity>("GetByEntity"),
      Method<&B::GetByAccount>("GetByAccount"),
      Method<&B::GetByRefNumber>("GetByRefNumber"),
      Method<&B::GetByRefNumberMatch>("GetByRefNumberMatch"),
      Method<&B::GetAll>("GetAll"),
      Method<&C::GetByTxnID>("GetByTxnID"),
      Method<&B::GetBySingleEntity>("GetBySingleEntity"),
      Method<&B::GetBySingleAccount>("GetBySingleAccount"),
      Method<&T::Commit2>("Commit2"),
      Method<&T::Commit>("Commit"),
      MemberLine(SaveFileMembers()),
      Method<&T::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
