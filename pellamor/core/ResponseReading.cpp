#include "pellamor/core/ResponseReading.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pellamor {

std::string XMLUnescape(std::string_view Text) {
  static constexpr std::array<std::pair<std::string_view, char>, 6> kEntities{{
      {"&amp;", '&'},
      {"&lt;", '<'},
      {"&gt;", '>'},
      {"&quot;", '"'},
      {"&apos;", '\''},
      {"&#64;", '@'},
  }};
  std::string decoded;
  decoded.reserve(Text.size());
  for (size_t at = 0; at < Text.size();) {
    const std::string_view rest = Text.substr(at);
    const auto* entity = rest.starts_with('&')
                             ? std::find_if(kEntities.begin(), kEntities.end(),
                                            [&](const auto& e) { return rest.starts_with(e.first); })
                             : kEntities.end();
    if (entity == kEntities.end()) {
      decoded += Text[at++];
    } else {
      decoded += entity->second;
      at += entity->first.size();
    }
  }
  return decoded;
}

}  // namespace pellamor
