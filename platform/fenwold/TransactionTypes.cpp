#include "platform/fenwold/TransactionTypes.h"

#include <stdexcept>
#include <string>

namespace pellamor::fenwold {
namespace {

using namespace fields;

constexpr FieldSpec kJournalEntryHeader[] = {Day("TxnDate"), Text("RefNumber"), Text("Memo")};
constexpr std::string_view kJournalLines[] = {"JournalDebitLine", "JournalCreditLine"};
constexpr std::string_view kJournalEntityRefs[] = {"EntityRef"};

// The product computes a check's or a card charge's amount from its lines.
constexpr FieldSpec kCheckHeader[] = {
    Ref("AccountRef", "Account"), Ref("PayeeEntityRef", kEntityGroup), Text("RefNumber"),
    Day("TxnDate"),               Money("Amount").Computed(),          Text("Memo"),
    Group("Address", kAddress),   Flag("IsToBePrinted"),
};
constexpr FieldSpec kCreditCardHeader[] = {
    Ref("AccountRef", "Account"),      Ref("PayeeEntityRef", kEntityGroup), Day("TxnDate"),
    Money("Amount").Computed(),        Text("RefNumber"),                   Text("Memo"),
};
constexpr std::string_view kBankingLines[] = {"ExpenseLineRet", "ItemLineRet", "ItemGroupLineRet"};
constexpr std::string_view kPayeeRefs[] = {"PayeeEntityRef"};

constexpr TransactionType kTransactionTypes[] = {
    {"JournalEntry", kJournalEntryHeader, kJournalLines, kJournalEntityRefs},
    {"Check", kCheckHeader, kBankingLines, kPayeeRefs, "Bank"},
    {"CreditCardCharge", kCreditCardHeader, kBankingLines, kPayeeRefs, "CreditCard"},
    {"CreditCardCredit", kCreditCardHeader, kBankingLines, kPayeeRefs, "CreditCard"},
};

constexpr std::string_view kBillableStatuses[] = {"Billable", "NotBillable", "HasBeenBilled"};

constexpr FieldSpec kExpenseLine[] = {
    Ref("AccountRef", "Account"), Money("Amount"),      Text("Memo"),
    Ref("CustomerRef", "Customer"), Ref("ClassRef", "Class"), OneOf("BillableStatus", kBillableStatuses),
};
constexpr FieldSpec kItemLine[] = {
    Ref("ItemRef", kItemGroup),     Text("Desc"),             Money("Quantity"), Money("Cost"), Money("Amount"),
    Ref("CustomerRef", "Customer"), Ref("ClassRef", "Class"), OneOf("BillableStatus", kBillableStatuses),
};
// A group line's amount is the sum of the member lines the product writes
// below it, from the group's items.
constexpr FieldSpec kItemGroupLine[] = {
    Ref("ItemGroupRef", "ItemGroup"),       Text("Desc"), Money("Quantity"),
    Flag("IsPrintItemsInGroup").Computed(), Money("TotalAmount").Computed(),
};

}  // namespace

std::span<const TransactionType> TransactionTypes() { return kTransactionTypes; }

const TransactionType* FindTransactionType(std::string_view name) {
  for (const TransactionType& type : kTransactionTypes)
    if (type.name == name) return &type;
  return nullptr;
}

const TransactionType& TransactionTypeOfMessage(std::string_view tag) {
  for (const std::string_view suffix : {"QueryRq", "AddRq", "ModRq"}) {
    if (!tag.ends_with(suffix)) continue;
    if (const TransactionType* type = FindTransactionType(tag.substr(0, tag.size() - suffix.size()))) return *type;
  }
  throw std::logic_error("no transaction type answers " + std::string(tag));
}

std::span<const FieldSpec> ExpenseLineFields() { return kExpenseLine; }
std::span<const FieldSpec> ItemLineFields() { return kItemLine; }
std::span<const FieldSpec> ItemGroupLineFields() { return kItemGroupLine; }

}  // namespace pellamor::fenwold
