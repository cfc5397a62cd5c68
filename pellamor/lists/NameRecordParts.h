// What the name records of the company file (customers, vendors) share
// beyond the record tables: their custom-field collections and their address
// aggregates.
#pragma once

#include <string>
#include <string_view>

#include "pellamor/base/EnumTypes.h"
#include "platform/automation/Object.h"

namespace pellamor {

class Address;
class xmlBldr;

// The custom-field values of one owner: made on first use (raising while the
// extension points are not built), then pointed at the owner on every read.
automation::Ref<automation::Object> DataExtensionsOf(automation::Ref<automation::Object>& held,
                                                     const std::string& ownerID, foEnumListObjectType ownerType);

// Commits the application's values, then, from fwXML 3.0 on, the public ones;
// True when the last commit reported failures. Collections never asked for
// hold nothing to save.
bool CommitDataExtensions(const automation::Ref<automation::Object>& applicationFields,
                          const automation::Ref<automation::Object>& customFields, const std::string& ListOrTxnId);

// <tag> with the address's eight children </tag>.
void WriteAddressAggregate(const Address& address, std::string_view tag, xmlBldr& builder);

}  // namespace pellamor
