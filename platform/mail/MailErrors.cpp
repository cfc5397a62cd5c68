#include "platform/mail/MailErrors.h"

namespace mail::errors {

automation::ComError ObjectDeletedError() {
  return automation::ComError(ObjectDeleted, kSource, kObjectDeletedDescription);
}

}  // namespace mail::errors
