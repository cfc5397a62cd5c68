/*
 * Defines how the invoices collection turns Add's arguments into setter calls and which members it
 * offers to automation clients. Add hands its arguments to the shared AddFrom together with a
 * table of rows, each naming an argument slot and when it applies. The member table starts from
 * the list shared by numbering sales collections and inserts what invoices have besides.
 */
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
using InvoiceSlot = InvoiceAdd::Slot;
// clang-format off
constexpr P kInvoiceAddRows[] = {
    P::OrElse(InvoiceSlot::ARAccount, &TransactionCollection::DefaultARAccountArgument),
    P::Given(InvoiceSlot::Customer), P::Always(InvoiceSlot::RefNumber), P::Given(InvoiceSlot::TxnDate),
    P::Address(InvoiceSlot::BillAddressLine1, "BillTo"), P::Address(InvoiceSlot::ShipAddressLine1, "ShipTo"),
    P::Always(InvoiceSlot::Class), P::Always(InvoiceSlot::CustomerMessage), P::Given(InvoiceSlot::DueDate),
    P::Given(InvoiceSlot::FOB), P::Always(InvoiceSlot::IsPending), P::Always(InvoiceSlot::IsToBePrinted),
    P::Always(InvoiceSlot::Memo), P::Always(InvoiceSlot::PONumber), P::Always(InvoiceSlot::SalesRep),
    P::Given(InvoiceSlot::ShipDate), P::Given(InvoiceSlot::ShipMethod),
};
// clang-format on

}  // namespace

// An omitted ARAccount is replaced by what DefaultARAccountArgument supplies, while an omitted
// Given argument, such as ShipDate, leaves the new invoice's own value in place.
const TxnAdds Invoices::kAdds{.rows = {kInvoiceAddRows, InvoiceSlot::kCount}};

Invoices::Invoices() : SalesCollectionOf(kPositionedPolicy<Invoice>) {}

// ---- Add ----

Ref<Invoice> Invoices::Add(const InvoiceAdd& given) { return AddFrom(kAdds, given.Arguments()).As<Invoice>(); }

// ---- Members ----

const automation::MemberTable* Invoices::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using C = Invoices;
  // Insertions are placed relative to named entries of the shared list, so an anchor such as
  // SingleNameQueries must stay in that list.
  static constexpr auto members =
      m::NumberingCollection<C>()
          .Before(collection_members::IncludeDataExtensions,
                  Let<&C::SetAutoGenerateInvoiceNumbers>("AutoGenerateInvoiceNumbers"),
                  Get<&C::AutoGenerateInvoiceNumbers>("AutoGenerateInvoiceNumbers"))
          .After(m::SingleNameQueries, Method<&SalesCollection::GetMe>("GetMe"));
  // Built once, on the first call, and shared by all instances; it has to be static because its
  // address is returned.
  static const MemberTable table = m::CollectionTableOf("Invoices", members);
  return &table;
}

}  // namespace pellamor
