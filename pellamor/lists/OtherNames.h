// The other names of the company file: the collection engine with the other
// name's policy. It differs from the employees' list in three rows: GetAll
// and GetActive send their query with requestID "1" and no row limit,
// GetByDateSpan sends MaxReturned and the two dates alone (no status, no
// custom fields), and the record's state and its address alone decide what
// a commit sends for it.
#pragma once

#include "pellamor/base/ListCollection.h"
#include "pellamor/lists/NameLists.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

class OtherName;

// Add's arguments, in the interface's order.
#define PELLAMOR_OTHER_NAME_ADD(X)                                                                               \
  X(std::string, Name) X(std::string, CompanyName) X(std::string, AccountNumber) X(std::string, AltContact)     \
  X(std::string, AltPhone) X(std::string, Contact) X(std::string, Email) X(std::string, Fax)                    \
  X(std::string, FirstName) X(std::string, MiddleName) X(std::string, LastName) X(std::string, Phone)           \
  X(std::string, Salutation) PELLAMOR_ADDRESS_ARGUMENTS(X, Address) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(OtherNameAdd, PELLAMOR_OTHER_NAME_ADD);

// Add: a New record under its name; master collection only. Nothing is sent
// before Commit.
class PELLAMOR_API OtherNames : public ListOf<OtherName, OtherNameAdd> {
public:
  OtherNames();

  // The names of the company's custom fields assigned to the record type,
  // in slots 1 to 7; gathered on the first read and kept.
  automation::BoundedArray<std::string> CustomFieldNames() { return customFieldNames_.Names(); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~OtherNames() override;

private:
  AssignedCustomFieldNames customFieldNames_;
};

}  // namespace pellamor
