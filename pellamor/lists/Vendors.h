// The vendors of the company file: the collection engine with the vendor's
// policy. Vendors have no hierarchy, no events and no AddExisting; the
// company's master collection adds and commits them.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/ListCollection.h"
#include "pellamor/lists/NameLists.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

class Vendor;

// Add's arguments, in the interface's order.
#define PELLAMOR_VENDOR_ADD(X)                                                                                    \
  X(std::string, Name) X(std::string, CompanyName) X(std::string, VendorType) X(std::string, NameOnCheck)        \
  X(std::string, Terms) X(automation::Currency, CreditLimit) X(std::string, TaxId)                               \
  X(automation::Currency, OpeningBalance) X(automation::Date, OpeningBalanceDate) X(std::string, AccountNumber)  \
  X(std::string, AltContact) X(std::string, AltPhone) X(std::string, Contact) X(std::string, Email)              \
  X(std::string, Fax) X(std::string, FirstName) X(std::string, MiddleName) X(std::string, LastName)              \
  X(std::string, Phone) X(std::string, Salutation) PELLAMOR_ADDRESS_ARGUMENTS(X, Address)                        \
  X(bool, EligibleFor1099) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(VendorAdd, PELLAMOR_VENDOR_ADD);

// Add: a New record under a pending key; master collection only. Nothing is
// sent before Commit.
class PELLAMOR_API Vendors : public BalanceListOf<Vendor, VendorAdd> {
public:
  Vendors();

  // Renames and re-keys a stored record; a name already taken is left for
  // the product to refuse at the next commit.
  bool Rename(const automation::Ref<Vendor>& o, const std::string& NewName);

  // The names of the company's custom fields assigned to the record type,
  // in slots 1 to 7; gathered on the first read and kept.
  automation::BoundedArray<std::string> CustomFieldNames() { return customFieldNames_.Names(); }

  // ---- Queries ----

  // The vendors of these full names replace the members; always Empty.
  automation::Variant GetMultiple(const automation::BoundedArray<std::string>& FullNames, const ExportQuery& given = {});

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Vendors() override;

private:
  AssignedCustomFieldNames customFieldNames_;
};

}  // namespace pellamor
