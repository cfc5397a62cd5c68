/*
 * Answers the global object's members by forwarding each one to state that the thread already has:
 * the enumeration tables, the global connection or the session. A collection shortcut goes from
 * Shortcut to Collection to Company, which calls RequireSession before it reads the session. The
 * two enumeration lookups turn a ComError into an empty result, while the other members let errors
 * through to the caller. Members publishes the whole set by name through one shared table.
 */
#include "pellamor/session/PellamorGlobals.h"

#include "pellamor/base/Company.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

std::string PellamorGlobals::EStr(int32_t Code, foEnumerationType Enumeration) const {
  try {
    // Only a ComError becomes the empty text; an exception of another type still reaches the
    // caller.
    return EnumToDescription(Code, Enumeration);
  } catch (const automation::ComError&) {
    return {};
  }
}

int32_t PellamorGlobals::eVal(const std::string& Description, foEnumerationType Enumeration) const {
  try {
    return EnumFromKey(Description, Enumeration);
  } catch (const automation::ComError&) {
    return 0;
  }
}

Ref<Enumerations> PellamorGlobals::FWEnumerations() const { return Ref<Enumerations>(&ThreadEnumerations()); }

Ref<FWConnection> PellamorGlobals::FWConnection() const { return GlobalConnection(); }

int32_t PellamorGlobals::FWConnect(const std::string& AppID, const std::string& AppName,
                                   fwEnumFileOpenMode ConnectionType, const std::optional<std::string>& FWWFilePath) {
  return GlobalConnection()->Connect(AppID, AppName, ConnectionType, FWWFilePath);
}

Ref<Company> PellamorGlobals::Company() const {
  RequireSession();
  return Session().company.As<pellamor::Company>();
}

// Company() has already raised NoSession if the ticket is missing, so NoCompany here means that
// there is a ticket but no company.
Ref<automation::Object> PellamorGlobals::Collection(CompanyCollection collection) const {
  const Ref<pellamor::Company> company = Company();
  if (!company) throw errors::NoCompany.Error();
  return company->Collection(collection);
}

Ref<automation::Object> PellamorGlobals::UIExtensionSubscriptions() const {
  return GlobalConnection()->UIExtensionSubscriptions();
}

Ref<automation::Object> PellamorGlobals::UISubscriptions() const { return GlobalConnection()->UISubscriptions(); }

// The guard looks at the ticket alone: the end of an FWConnection ends the
// product's session but leaves the ticket, and the guard still passes.
void PellamorGlobals::RequireSession() {
  if (Session().ticket.empty()) throw errors::NoSession.Error();
}

// Built on the first call and shared by every instance. The pack expands to one getter for each
// slot, placed between Company and UIExtensionSubscriptions, so the order of kCompanyShortcuts is
// the order of these entries: slot 0 becomes Shortcut<0> under the name that ClassOf gives for
// Accounts.
template <std::size_t... Slots>
const automation::MemberTable& PellamorGlobals::MemberTableWith(std::index_sequence<Slots...>) {
  using namespace automation;
  using C = PellamorGlobals;
  // clang-format off
  static const MemberTable table("PellamorGlobals", {
      Method<&C::EStr>("EStr"),
      Method<&C::eVal>("eVal"),
      Get<&C::fwNullDate>("fwNullDate"),
      Get<&C::FWEnumerations>("FWEnumerations"),
      Get<&C::FWConnection>("FWConnection"),
      Method<&C::FWConnect>("FWConnect"),
      Get<&C::Company>("Company"),
      Get<&C::Shortcut<Slots>>(ClassOf(kCompanyShortcuts[Slots]).name)...,
      Get<&C::UIExtensionSubscriptions>("UIExtensionSubscriptions"),
      Get<&C::UISubscriptions>("UISubscriptions"),
  });
  // clang-format on
  return table;
}

// The sequence runs from 0 to 41 for the 42 shortcuts and follows the array's size, so a
// collection added there gets its entry without a change here.
const automation::MemberTable* PellamorGlobals::Members() const noexcept {
  return &MemberTableWith(std::make_index_sequence<kCompanyShortcuts.size()>());
}

}  // namespace pellamor
