#include "pellamor/transactions/SalesReceipt.h"

#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/SalesFields.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

namespace {

// The deposit account is the receipt's own note of where the money went:
// set on any receipt, it changes nothing the product keeps.
constexpr SalesSetterRule kReceiptUngated[] = {{"DepositToAccount", SetterRule::Plain()}};

constexpr SalesTraits kSalesReceiptTraits{
    .master = CompanyCollection::SalesReceipts,
    .raiser = "Pellamor:SalesReceipt",
    .gate = SetterRule::WhileNew(),
    .ungated = kReceiptUngated,
    .terms = SalesTerms::None,
    .rollUp = SalesRollUp::None,
    .missingCustomer = errors::CustomerRequired,
};

}  // namespace

// What a receipt writes otherwise than the family, in its header and its
// saved form alike: no receivables account; the check number and the
// payment method where the others have the PO number and the terms; the FOB
// after the ship method; the account the money went to after the tax code.
struct ReceiptFields : SalesFields {
  static constexpr auto ReceiptOf(const auto& family) {
    return family.Without(ARAccount, FOB)
        .Replacing(PONumber, Always(CheckNumber))
        .Replacing(Terms, ByName(PaymentMethod))
        .After(ShipMethod, Always(FOB))
        .After(SalesTaxCode, ByName(DepositToAccount));
  }
};

struct SalesReceiptTable : ReceiptFields {
  static constexpr auto Header = ReceiptOf(SalesHeader).Replacing(SalesTaxItem, TaxItemBesideDefault);
  static constexpr auto AddBody = AddBodyOf(Header);
  // The product keeps a receipt as it was added.
  static constexpr Step ModBody[] = {Refuses<&errors::ModRqNotSupported>()};
  static constexpr auto SavedHeader = ReceiptOf(SalesSavedHeader);
  static constexpr auto RetForm = RetFormOf(SavedHeader);
  // Read besides what the saved form writes.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads(Template),
      Reads("SalesReceiptLineRet", ItemLines),
      Reads("SalesReceiptLineGroupRet", ItemLines),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<SalesReceipt::kType>),
  };
  // clang-format on
};

SalesReceipt::SalesReceipt()
    : SalesTransaction(kType, record::TablesOf<SalesTransaction, SalesReceiptTable>(), kSalesReceiptTraits) {}

// No terms, receivables account, PO number or linked transactions; the
// check number and the payment method after the pending flag, the account
// the money went to after the total.
const automation::MemberTable* SalesReceipt::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using R = SalesReceipt;
  static constexpr auto members =
      m::Record.Without(m::Terms, m::ARAccount, m::PONumber, m::LinkedTxns)
          .After(m::IsPending, Get<&R::CheckNumber>("CheckNumber"), Let<&R::SetCheckNumber>("CheckNumber"),
                 Get<&R::PaymentMethod>("PaymentMethod"), Let<&R::SetPaymentMethod>("PaymentMethod"))
          .After(m::Total, Get<&R::DepositToAccount>("DepositToAccount"),
                 Let<&R::SetDepositToAccount>("DepositToAccount"));
  static const MemberTable table = m::TableOf("SalesReceipt", members);
  return &table;
}

}  // namespace pellamor
