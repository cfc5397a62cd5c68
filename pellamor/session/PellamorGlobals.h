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
#include <utility>

#include "pellamor/base/CompanyCollections.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Company;
class Enumerations;
class FWConnection;

// The company's collections that the global object reaches, in slot order;
// each shortcut has the name of the company's own getter.
inline constexpr std::array<CompanyCollection, 42> kCompanyShortcuts = {
    CompanyCollection::Accounts,
    CompanyCollection::Customers,
    CompanyCollection::SalesOrders,
    CompanyCollection::Items,
    CompanyCollection::Vendors,
    CompanyCollection::JournalEntries,
    CompanyCollection::SalesTaxCodes,
    CompanyCollection::PaymentMethods,
    CompanyCollection::Classes,
    CompanyCollection::CustomerTypes,
    CompanyCollection::OtherNames,
    CompanyCollection::Bills,
    CompanyCollection::Terms,
    CompanyCollection::Employees,
    CompanyCollection::Checks,
    CompanyCollection::SalesReps,
    CompanyCollection::PurchaseOrders,
    CompanyCollection::CustomerMessages,
    CompanyCollection::ToDoList,
    CompanyCollection::VendorCredits,
    CompanyCollection::CreditCardCharges,
    CompanyCollection::CreditCardCredits,
    CompanyCollection::Invoices,
    CompanyCollection::TimeTrackings,
    CompanyCollection::ShipMethods,
    CompanyCollection::SalesReceipts,
    CompanyCollection::CreditMemos,
    CompanyCollection::Estimates,
    CompanyCollection::Entities,
    CompanyCollection::JobTypes,
    CompanyCollection::VendorTypes,
    CompanyCollection::PayrollItemWages,
    CompanyCollection::ReceivePayments,
    CompanyCollection::BillPayments,
    CompanyCollection::UndepositedFunds,
    CompanyCollection::Deposits,
    CompanyCollection::StatementCharges,
    CompanyCollection::InventoryAdjustments,
    CompanyCollection::SalesTaxPaymentChecks,
    CompanyCollection::Templates,
    CompanyCollection::ItemReceipts,
    CompanyCollection::PayrollItemNonWages,
};

class PELLAMOR_API PellamorGlobals : public LibraryObject {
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
    return Collection(kCompanyShortcuts[Slot]);
  }
  template <std::size_t... Slots>
  static const automation::MemberTable& MemberTableWith(std::index_sequence<Slots...>);
};

}  // namespace pellamor
