// The library's global application object: members a client calls without
// naming an object. It gives the thread's global connection and a one-call
// connect, the enumeration tables with two lookups, the zero date, and
// shortcuts from the session's Company to its collections.
//
// It holds nothing of its own: everything comes from the thread's session
// state, so every PellamorGlobals of a thread answers alike. The company and
// its collections need a session ticket on the thread, from any connect of
// any FWConnection there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pellamor/base/CompanyCollections.h"
#include "pellamor/base/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Date.h"

namespace pellamor {

class Company;
class Enumerations;
class FWConnection;

// The company's collections that the global object reaches, in slot order.
struct CompanyShortcut {
  std::string_view name;
  CompanyCollection collection;
};
inline constexpr std::array<CompanyShortcut, 42> kCompanyShortcuts = {{
    {"Accounts", CompanyCollection::Accounts},
    {"Customers", CompanyCollection::Customers},
    {"SalesOrders", CompanyCollection::SalesOrders},
    {"Items", CompanyCollection::Items},
    {"Vendors", CompanyCollection::Vendors},
    {"JournalEntries", CompanyCollection::JournalEntries},
    {"SalesTaxCodes", CompanyCollection::SalesTaxCodes},
    {"PaymentMethods", CompanyCollection::PaymentMethods},
    {"Classes", CompanyCollection::Classes},
    {"CustomerTypes", CompanyCollection::CustomerTypes},
    {"OtherNames", CompanyCollection::OtherNames},
    {"Bills", CompanyCollection::Bills},
    {"Terms", CompanyCollection::Terms},
    {"Employees", CompanyCollection::Employees},
    {"Checks", CompanyCollection::Checks},
    {"SalesReps", CompanyCollection::SalesReps},
    {"PurchaseOrders", CompanyCollection::PurchaseOrders},
    {"CustomerMessages", CompanyCollection::CustomerMessages},
    {"ToDoList", CompanyCollection::ToDoList},
    {"VendorCredits", CompanyCollection::VendorCredits},
    {"CreditCardCharges", CompanyCollection::CreditCardCharges},
    {"CreditCardCredits", CompanyCollection::CreditCardCredits},
    {"Invoices", CompanyCollection::Invoices},
    {"TimeTrackings", CompanyCollection::TimeTrackings},
    {"ShipMethods", CompanyCollection::ShipMethods},
    {"SalesReceipts", CompanyCollection::SalesReceipts},
    {"CreditMemos", CompanyCollection::CreditMemos},
    {"Estimates", CompanyCollection::Estimates},
    {"Entities", CompanyCollection::Entities},
    {"JobTypes", CompanyCollection::JobTypes},
    {"VendorTypes", CompanyCollection::VendorTypes},
    {"PayrollItemWages", CompanyCollection::PayrollItemWages},
    {"ReceivePayments", CompanyCollection::ReceivePayments},
    {"BillPayments", CompanyCollection::BillPayments},
    {"UndepositedFunds", CompanyCollection::UndepositedFunds},
    {"Deposits", CompanyCollection::Deposits},
    {"StatementCharges", CompanyCollection::StatementCharges},
    {"InventoryAdjustments", CompanyCollection::InventoryAdjustments},
    {"SalesTaxPaymentChecks", CompanyCollection::SalesTaxPaymentChecks},
    {"Templates", CompanyCollection::Templates},
    {"ItemReceipts", CompanyCollection::ItemReceipts},
    {"PayrollItemNonWages", CompanyCollection::PayrollItemNonWages},
}};

class PellamorGlobals : public LibraryObject {
public:
  // ---- The members of _PellamorGlobals, in slot order ----

  // The Description of the row with Code in the table at that position of
  // Enumerations; the empty text for any failure.
  std::string EStr(int32_t Code, foEnumerationType Enumeration) const;
  // The Code of the row that Description finds by key (blanks and case
  // ignored); 0 for any failure.
  int32_t eVal(const std::string& Description, foEnumerationType Enumeration) const;
  // The zero date that records hold for an empty date.
  automation::Date fwNullDate() const noexcept { return {}; }
  automation::Ref<Enumerations> FWEnumerations() const;
  // The thread's global connection, a separate object from any connection a
  // client creates, sharing the thread's session with it.
  automation::Ref<pellamor::FWConnection> FWConnection() const;
  // Connect on the global connection, whose failures reach the caller.
  int32_t FWConnect(const std::string& AppID, const std::string& AppName, fwEnumFileOpenMode ConnectionType,
                    const std::optional<std::string>& FWWFilePath = std::nullopt);
  // The session's company: Nothing when its company query failed or an
  // FWConnection has ended and released it.
  automation::Ref<pellamor::Company> Company() const;

  // The shortcuts: what the company's getter of the collection returns. A
  // session without a company fails.
  automation::Ref<automation::Object> Collection(CompanyCollection collection) const;

  // The global connection's subscription collections; no session needed.
  automation::Ref<automation::Object> UIExtensionSubscriptions() const;
  automation::Ref<automation::Object> UISubscriptions() const;

  // ---- Library-internal ----

  // 0x800403E8 "FWConnect has not been called, or it failed" from
  // "Pellamor" while the thread has no session ticket.
  static void RequireSession();

  const automation::MemberTable* Members() const noexcept override;

private:
  template <std::size_t Slot> automation::Ref<automation::Object> Shortcut() const {
    return Collection(kCompanyShortcuts[Slot].collection);
  }
  template <std::size_t... Slots>
  static const automation::MemberTable& MemberTableWith(std::index_sequence<Slots...>);
};

}  // namespace pellamor
