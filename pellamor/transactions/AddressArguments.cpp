/*
 * Tests and applies a set of address parts, treating a part left out and an empty one alike.
 */
#include "pellamor/transactions/AddressArguments.h"

#include "pellamor/base/Address.h"

namespace pellamor {

bool AddressArguments::AnyGiven() const {
  // The list holds pointers, so the loop reads the caller's optionals in place.
  for (const std::optional<std::string>* part : {&line1, &line2, &line3, &city, &state, &postalCode, &country})
    if (!part->value_or("").empty()) return true;
  return false;
}

// Replaces the whole address: with only city given, the other six parts are set to empty, whatever
// they held before.
void AddressArguments::SetAll(Address& address) const {
  address.SetLine1(line1.value_or(""));
  address.SetLine2(line2.value_or(""));
  address.SetLine3(line3.value_or(""));
  address.SetCity(city.value_or(""));
  address.SetState(state.value_or(""));
  address.SetPostalCode(postalCode.value_or(""));
  address.SetCountry(country.value_or(""));
}

}  // namespace pellamor
