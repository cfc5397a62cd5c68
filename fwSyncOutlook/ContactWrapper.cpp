/*
 * Holds one contact reference, checked once when built, and turns its named properties into text
 * without testing the reference again.
 */
#include "fwSyncOutlook/ContactWrapper.h"

#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/mail/ContactItem.h"

namespace pellamor::veltrane {

ContactWrapper::ContactWrapper(automation::Ref<mail::ContactItem> contact) : contact_(std::move(contact)) {
  // Tests contact_, since the parameter has been moved from by then.
  if (!contact_) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
}

std::string ContactWrapper::Property(std::string_view name) const {
  const automation::Variant value = contact_->GetProperty(name);
  return value.IsEmpty() || value.IsNull() ? std::string() : value.ToString();
}

}  // namespace pellamor::veltrane
