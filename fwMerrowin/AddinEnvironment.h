// Where the add-in runs: the machine's shared data folder and the mail
// client's namespace, profile and version.
//
// Unless a routine says that it raises, it catches its own failures, logs
// them and gives an empty result.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::mail {
class NameSpace;
}

namespace pellamor::kantrell {

// The "MAPI" namespace of the add-in's application, taken anew for every
// call. Raises error 91 while the host has given no application.
PELLAMOR_API automation::Ref<mail::NameSpace> MailNamespace();
// The shared application-data folder, as the registry names it (the machine's
// common data folder when it names none); empty (logged) on an error.
PELLAMOR_API std::string GetDataDir();
// The name of the mail client's current profile. Raises what the host's lookup
// raises.
PELLAMOR_API std::string GetCurrentProfile();
// Whether a mail client of this version text ("9.0.0.2711") is older than
// version 10: its first part read as a number.
PELLAMOR_API bool IsOutlook2000(std::string_view version);
// Sets Outlook2000Mode from the mail client's version.
PELLAMOR_API void CheckOLVersion();

}  // namespace pellamor::kantrell
