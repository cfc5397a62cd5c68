// Handing a document or URL to the user's desktop, as ShellExecute's "open"
// verb did for the components.
#pragma once

#include <functional>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::winsys {

// Opens target and returns ShellExecute's kind of result: above 32 on
// success, 2 (file not found) when nothing could be started.
using ShellOpenHandler = std::function<int(std::string_view target)>;

// Opens target through the installed handler. The default handler starts
// xdg-open with target as its only argument, without a shell in between, so
// no character in target can change the command; it does not wait for the
// document to close.
PELLAMOR_API int ShellOpen(std::string_view target);

// Installs handler for the whole process; an empty one restores the default.
PELLAMOR_API void SetShellOpenHandler(ShellOpenHandler handler);

}  // namespace pellamor::winsys
