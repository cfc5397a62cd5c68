// The errors that the mail client raises and that its callers test for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/ComError.h"
#include "platform/automation/Export.h"

namespace pellamor::mail::errors {

// An item or a folder that is gone for good.
inline constexpr int32_t ObjectDeleted = static_cast<int32_t>(0xBDD4010Fu);
inline constexpr const char* kObjectDeletedDescription =
    "The operation cannot be performed because the object has been deleted.";
// A filter of Find or Restrict that cannot be read.
inline constexpr int32_t CannotParseCondition = static_cast<int32_t>(0x80020009u);
// A contact whose file is there but is no vCard that can be read (a file
// another program is still writing, or one it damaged): not a deleted one.
inline constexpr int32_t ItemUnreadable = static_cast<int32_t>(0x8004011Bu);
// A save that finds the contact's file changed, made or removed by another
// program since the item read it: the save writes nothing.
inline constexpr int32_t ChangedElsewhere = static_cast<int32_t>(0x80040109u);
// A save that the store refused.
inline constexpr int32_t OperationFailed = static_cast<int32_t>(0x80004005u);

inline constexpr const char* kSource = "Outlook";

PELLAMOR_API automation::ComError ObjectDeletedError();
// what names the file, as "contacts/1A2B.vcf".
PELLAMOR_API automation::ComError ItemUnreadableError(const std::string& what);
// The largest card a contact can be; a larger file is not read.
inline constexpr uint64_t kLargestCardBytes = 1u << 20;
// ItemUnreadable for a file of size bytes, larger than kLargestCardBytes.
PELLAMOR_API automation::ComError ItemTooLargeError(const std::string& what, uint64_t size);
PELLAMOR_API automation::ComError ChangedElsewhereError(const std::string& what);

}  // namespace pellamor::mail::errors
