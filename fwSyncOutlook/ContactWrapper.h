// Reads a contact's values as text, as the engine and the add-in take them:
// its properties by name, its notes, its Referred By value and its three
// e-mail addresses. Nothing is written through it.
//
// A property the contact does not hold reads as the empty text, so callers
// can compare and copy without looking for a missing value first.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::mail {
class ContactItem;
}

namespace pellamor::veltrane {

class PELLAMOR_API ContactWrapper {
public:
  // Error 91 when contact is nothing.
  explicit ContactWrapper(automation::Ref<mail::ContactItem> contact);

  // A property by the mail client's name ("CompanyName"); error 438 for a
  // name the contact does not have.
  std::string Property(std::string_view name) const;
  std::string Email1Address() const { return Property("Email1Address"); }
  std::string Email2Address() const { return Property("Email2Address"); }
  std::string Email3Address() const { return Property("Email3Address"); }
  std::string Notes() const { return Property("Body"); }
  std::string ReferredBy() const { return Property("ReferredBy"); }

private:
  automation::Ref<mail::ContactItem> contact_;
};

}  // namespace pellamor::veltrane
