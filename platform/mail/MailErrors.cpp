/*
 * Builds the errors that the mail client throws, each joining a fixed code and the shared source
 * name to a description, which for all but a deleted object names the item concerned.
 */
#include "platform/mail/MailErrors.h"

namespace pellamor::mail::errors {

automation::ComError ObjectDeletedError() {
  return automation::ComError(ObjectDeleted, kSource, kObjectDeletedDescription);
}

automation::ComError ItemUnreadableError(const std::string& what) {
  return automation::ComError(ItemUnreadable, kSource,
                              "The item cannot be opened: " + what + " is there but is no vCard that can be read.");
}

// Carries the same code as ItemUnreadableError, so a caller that tests the code handles both
// alike; only the text, with the size and the limit of 1048576 bytes, tells them apart.
automation::ComError ItemTooLargeError(const std::string& what, uint64_t size) {
  return automation::ComError(ItemUnreadable, kSource,
                              "The item cannot be opened: " + what + " holds " + std::to_string(size) +
                                  " bytes, more than a contact can (" + std::to_string(kLargestCardBytes) +
                                  "); it is not read.");
}

automation::ComError ChangedElsewhereError(const std::string& what) {
  return automation::ComError(ChangedElsewhere, kSource,
                              "The item has been changed by another program: " + what +
                                  " is no longer as it was read. Read it again and repeat the change.");
}

}  // namespace pellamor::mail::errors
