#include "pellamor/transactions/Invoices.h"

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

using P = AddParameter;
using A = InvoiceAdd::Slot;
// clang-format off
constexpr P kInvoiceAddRows[] = {
    P::OrElse(A::ARAccount, &TransactionCollection::DefaultARAccountArgument), P::Given(A::Customer),
    P::Always(A::RefNumber), P::Given(A::TxnDate), P::Address(A::BillAddressLine1, "BillTo"),
    P::Address(A::ShipAddressLine1, "ShipTo"), P::Always(A::Class), P::Always(A::CustomerMessage), P::Given(A::DueDate),
    P::Given(A::FOB), P::Always(A::IsPending), P::Always(A::IsToBePrinted), P::Always(A::Memo), P::Always(A::PONumber),
    P::Always(A::SalesRep), P::Given(A::ShipDate), P::Given(A::ShipMethod),
};
// clang-format on

}  // namespace

const TxnAdds Invoices::kAdds{.rows = {kInvoiceAddRows, A::kCount}};

Invoices::Invoices() : SalesCollectionOf(kPositionedPolicy<Invoice>) {}

// ---- Add ----

Ref<Invoice> Invoices::Add(const InvoiceAdd& given) { return AddFrom(kAdds, given.Arguments()).As<Invoice>(); }

// ---- Members ----

const automation::MemberTable* Invoices::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using C = Invoices;
  static constexpr auto members =
      m::NumberingCollection<C>()
          .Before(collection_members::IncludeDataExtensions,
                  Let<&C::SetAutoGenerateInvoiceNumbers>("AutoGenerateInvoiceNumbers"),
                  Get<&C::AutoGenerateInvoiceNumbers>("AutoGenerateInvoiceNumbers"))
          .After(m::SingleNameQueries, Method<&SalesCollection::GetMe>("GetMe"));
  static const MemberTable table = m::CollectionTableOf("Invoices", members);
  return &table;
}

}  // namespace pellamor
