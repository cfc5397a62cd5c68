// What the name records of the company file (customers, vendors) share
// beyond the record tables: their custom-field collections and their address
// aggregates.
#pragma once

#include <string>
#include <string_view>

#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Object.h"

namespace pellamor {

class Address;
class xmlBldr;

// The two custom-field collections of a name record: the public fields and
// the connected application's own. Each is made on first use (raising while
// the extension points are not built), then pointed at its owner on every read.
class NameRecordFields {
public:
  explicit NameRecordFields(foEnumListObjectType ownerType) : ownerType_(ownerType) {}

  automation::Ref<automation::Object> Custom() const;
  automation::Ref<automation::Object> Application() const;
  // Commits the application's values, then, from fwXML 3.0 on, the public
  // ones; True when the last commit reported failures. Collections never
  // asked for hold nothing to save.
  bool Commit(const std::string& ListOrTxnId) const;

private:
  automation::Ref<automation::Object> Of(automation::Ref<automation::Object>& held, const std::string& ownerID) const;

  foEnumListObjectType ownerType_;
  mutable automation::Ref<automation::Object> custom_;
  mutable automation::Ref<automation::Object> application_;
};

// <tag> with the address's eight children </tag>.
void WriteAddressAggregate(const Address& address, std::string_view tag, xmlBldr& builder);

}  // namespace pellamor
