// Members whose work belongs to a part of the library that is not built yet
// (the database export, the ADO layer) stand in their slots and raise this
// until it arrives.
#pragma once

#include <string_view>

namespace pellamor {

// E_NOTIMPL from "Pellamor": "<member> is not available in this version of
// the library."
[[noreturn]] void RaiseNotYetAvailable(std::string_view member);

}  // namespace pellamor
