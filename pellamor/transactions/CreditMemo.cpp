#include "pellamor/transactions/CreditMemo.h"

#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/SalesFields.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

namespace {

// The template is gated like every other setter: a changed template is an
// edit the product must be sent.
constexpr SalesTraits kCreditMemoTraits{
    .master = CompanyCollection::CreditMemos,
    .raiser = "Pellamor:CreditMemo",
    .gate = SetterRule::Gated(FwXML(2, 1)),
    .keyFallsBackToTxnId = true,
};

}  // namespace

// The family's header and saved form, with the linked transactions; a
// modify always names the template.
struct CreditMemoTable : SalesFields {
  static constexpr auto ModHeader = SalesHeader.Replacing(Template, TemplateAlwaysNamed);
  static constexpr auto AddBody = AddBodyOf(SalesHeader);
  static constexpr auto ModBody = ModBodyOf(ModHeader);
  static constexpr auto RetForm = RetFormWithLinksOf(SalesSavedHeader);
  // Read besides what the saved form writes.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads(Template),
      Reads(CreditRemaining),
      Reads("CreditMemoLineRet", ItemLines),
      Reads("CreditMemoLineGroupRet", ItemLines),
      Reads("LinkedTxn", &ReadLinkedTxn).CheckedBy(&CheckLinkedTxn),
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<CreditMemo::kType>),
  };
  // clang-format on
};

CreditMemo::CreditMemo()
    : SalesTransaction(kType, record::TablesOf<SalesTransaction, CreditMemoTable>(), kCreditMemoTraits) {}

// The key has no setter; the credit remaining follows the linked
// transactions.
const automation::MemberTable* CreditMemo::Members() const noexcept {
  namespace m = sales_members;
  using automation::Get;
  static constexpr auto members = m::Record.Without(m::SetCollectionKey)
                                      .After(m::LinkedTxns, Get<&CreditMemo::CreditRemaining>("CreditRemaining"));
  static const automation::MemberTable table = m::TableOf("CreditMemo", members);
  return &table;
}

}  // namespace pellamor
