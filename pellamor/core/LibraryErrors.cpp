/*
 * Turns rows of the error table into errors to raise or messages with their detail filled in, and
 * raises the shared error for unhandled cases.
 */
#include "pellamor/core/LibraryErrors.h"

namespace pellamor {

automation::ComError LibraryError::Error(std::string_view raiser) const {
  return automation::ComError(number, std::string(raiser), std::string(message));
}

std::string LibraryError::Describe(std::string_view detail) const {
  constexpr std::string_view placeholder = "{}";
  const size_t at = message.find(placeholder);
  // Without a "{}" the detail is dropped; with several, the first alone is replaced.
  if (at == std::string_view::npos) return std::string(message);
  std::string text;
  text.reserve(message.size() + detail.size());
  text.append(message.substr(0, at)).append(detail).append(message.substr(at + placeholder.size()));
  return text;
}

void RaiseLibError(std::string_view Context, std::string_view Description) {
  // The number of every case that a record or collection does not handle.
  constexpr int32_t kLibraryErrorNumber = errors::Number(0x800403EB);
  throw automation::ComError(kLibraryErrorNumber, "Pellamor: " + std::string(Context), std::string(Description));
}

// Passes on just the text: the row's own number and source play no part.
void RaiseLibError(std::string_view Context, const LibraryError& error) { RaiseLibError(Context, error.message); }

}  // namespace pellamor
