#include "platform/mail/MailErrors.h"

namespace pellamor::mail::errors {

automation::ComError ObjectDeletedError() {
  return automation::ComError(ObjectDeleted, kSource, kObjectDeletedDescription);
}

}  // namespace pellamor::mail::errors
