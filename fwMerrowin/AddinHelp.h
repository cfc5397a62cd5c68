// The add-in's help: its topics' pages beside the add-in, and the help and
// updates web pages.
#pragma once

#include <cstdint>
#include <string_view>

#include "fwMerrowin/AddinTypes.h"
#include "platform/automation/Export.h"

namespace pellamor::kantrell {

// The help page of a topic number (1 to 48); empty for any other number.
PELLAMOR_API std::string_view HelpTopicPage(int32_t helpID);
// Opens the help at the topic's page, or at its first page for an unknown
// topic. Raises what the help viewer raises.
PELLAMOR_API void ShowHelpTopic(int32_t helpID);
// Opens the help or the updates web page in the user's browser; nothing for
// any other value.
PELLAMOR_API void ShowWebPage(ktWebPage page);

}  // namespace pellamor::kantrell
