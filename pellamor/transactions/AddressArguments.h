// The seven parts of an address that a collection's Add takes as arguments
// (an invoice's bill-to and ship-to, a purchase order's vendor and ship-to
// addresses), each optional.
#pragma once

#include <optional>
#include <string>

#include "platform/automation/Export.h"

namespace pellamor {

class Address;

struct PELLAMOR_API AddressArguments {
  const std::optional<std::string>& line1;
  const std::optional<std::string>& line2;
  const std::optional<std::string>& line3;
  const std::optional<std::string>& city;
  const std::optional<std::string>& state;
  const std::optional<std::string>& postalCode;
  const std::optional<std::string>& country;

  // Whether any part is given and not empty.
  bool AnyGiven() const;
  // Every part through the address's setters, a part left out empty.
  void SetAll(Address& address) const;
};

}  // namespace pellamor
