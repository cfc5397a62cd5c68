#include "pellamor/transactions/ReceivePayments.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

constexpr TxnPolicy kReceivePayments{
    .type = ReceivePayment::kType,
    .txnIdOf = &TxnIdOf<ReceivePayment>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .commitKeys = CommitKeys::PositionsThenTxnID,
    .setCollectionKey = &SetCollectionKeyOf<ReceivePayment>,
};

}  // namespace

ReceivePayments::ReceivePayments() : BankingCollection(kReceivePayments) {}

Ref<ReceivePayment> ReceivePayments::Add(std::optional<std::string> Customer, std::optional<std::string> RefNumber,
                                         std::optional<automation::Date> TxnDate,
                                         std::optional<std::string> DepositToAccount,
                                         std::optional<std::string> PaymentMethod, std::optional<std::string> Memo,
                                         std::optional<automation::Currency> Total, std::optional<bool> IsAutoApply) {
  Errors()->Clear();
  RequireMaster();
  const Ref<ReceivePayment> payment = automation::New<ReceivePayment>();
  payment->TakeARAccount(DefaultARAccount());
  payment->SetCustomer(Customer.value_or(""));
  payment->SetDepositToAccount(DepositToAccount.value_or(""));
  payment->SetPaymentMethod(PaymentMethod.value_or(""));
  payment->SetRefNumber(RefNumber.value_or(""));
  if (TxnDate.value_or(automation::Date()) != automation::Date()) payment->SetTxnDate(*TxnDate);
  payment->SetMemo(Memo.value_or(""));
  payment->SetTotal(Total.value_or(automation::Currency()));
  payment->SetIsAutoApply(IsAutoApply.value_or(false));
  AddNew(payment);
  return payment;
}

int32_t ReceivePayments::GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                                        std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                        std::optional<fwEnumPaidStatus> PaidStatus,
                                        std::optional<std::string> sMDBPath) {
  const ListQueries::Elements paidStatus = PaidStatusFilter(PaidStatus);
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        WriteRefNumberRange(builder, FromRefNumber, ToRefNumber);
        WriteIncludeLineItems(builder, IncludeLineItems.value_or(true));
        paidStatus(builder);
      },
      sMDBPath);
}

automation::Variant ReceivePayments::GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                                 std::optional<bool> IncludeLineItems,
                                                 std::optional<std::string> sMDBPath) {
  QueryMultiple(
      TxnIds, [&](xmlBldr& builder) { WriteIncludeLineItems(builder, IncludeLineItems.value_or(true)); }, sMDBPath);
  return {};
}

const automation::MemberTable* ReceivePayments::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using R = ReceivePayments;
  static const MemberTable table("ReceivePayments", {
      Get<&T::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&T::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&T::Errors>("Errors"),
      Get<&T::ItemExists>("ItemExists"),
      Default(Method<&R::Item>("Item")),
      Get<&T::Count>("Count"),
      EnumeratorMember(Get<&T::NewEnum>("NewEnum")),
      Method<&T::Remove>("Remove"),
      Method<&T::Clear>("Clear"),
      Method<&R::Add>("Add"),
      Method<&T::Delete>("Delete"),
      Method<&B::GetByDateMacro>("GetByDateMacro"),
      Method<&B::GetByDateSpan>("GetByDateSpan"),
      Method<&B::GetByEntity>("GetByEntity"),
      Method<&B::GetByAccount>("GetByAccount"),
      Method<&R::GetByRefNumber>("GetByRefNumber"),
      Method<&B::GetByRefNumberMatch>("GetByRefNumberMatch"),
      Method<&B::GetAll>("GetAll"),
      Method<&R::GetMultiple>("GetMultiple"),
      Method<&R::GetByTxnID>("GetByTxnID"),
      Method<&B::GetBySingleEntity>("GetBySingleEntity"),
      Method<&B::GetBySingleAccount>("GetBySingleAccount"),
      Method<&T::Commit2>("Commit2"),
      Method<&T::Commit>("Commit"),
      MemberLine(T::SaveFileMembers()),
      Method<&T::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
