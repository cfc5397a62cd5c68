// The vendors of the company file: the collection engine with the vendor's
// policy. Vendors have no hierarchy, no events and no AddExisting; the
// company's master collection adds and commits them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/lists/NameListCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"

namespace pellamor {

class Vendor;

class Vendors : public NameListCollection {
public:
  Vendors();

  automation::Ref<Vendor> Item(const automation::Variant& vntIndexKey) const;
  // A New record under a pending key; master collection only. Nothing is
  // sent before Commit.
  automation::Ref<Vendor> Add(
      std::optional<std::string> Name = {}, std::optional<std::string> CompanyName = {},
      std::optional<std::string> VendorType = {}, std::optional<std::string> NameOnCheck = {},
      std::optional<std::string> Terms = {}, std::optional<automation::Currency> CreditLimit = {},
      std::optional<std::string> TaxId = {}, std::optional<automation::Currency> OpeningBalance = {},
      std::optional<automation::Date> OpeningBalanceDate = {}, std::optional<std::string> AccountNumber = {},
      std::optional<std::string> AltContact = {}, std::optional<std::string> AltPhone = {},
      std::optional<std::string> Contact = {}, std::optional<std::string> Email = {},
      std::optional<std::string> Fax = {}, std::optional<std::string> FirstName = {},
      std::optional<std::string> MiddleName = {}, std::optional<std::string> LastName = {},
      std::optional<std::string> Phone = {}, std::optional<std::string> Salutation = {},
      std::optional<std::string> AddressLine1 = {}, std::optional<std::string> AddressLine2 = {},
      std::optional<std::string> AddressLine3 = {}, std::optional<std::string> AddressCity = {},
      std::optional<std::string> AddressState = {}, std::optional<std::string> AddressPostalCode = {},
      std::optional<std::string> AddressCountry = {}, std::optional<bool> EligibleFor1099 = {},
      std::optional<bool> IsActive = {});
  // Renames and re-keys a stored record; a name already taken is left for
  // the product to refuse at the next commit.
  bool Rename(const automation::Ref<Vendor>& o, const std::string& NewName);

  // ---- Queries ----

  // The vendors of these full names replace the members; always Empty.
  automation::Variant GetMultiple(const automation::BoundedArray<std::string>& FullNames,
                                  std::optional<std::string> sMDBPath = {});

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Vendors() override;
};

}  // namespace pellamor
