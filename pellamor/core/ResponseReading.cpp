/*
 * Reads the status attributes of a response into an Answer, and cleans up message and value text.
 * The node overload of AnswerOf only fetches the attributes; the text overload does the
 * conversion, through NumberIn.
 */
#include "pellamor/core/ResponseReading.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>
#include <utility>

#include "platform/automation/VbConvert.h"
#include "platform/xml/Dom.h"

namespace pellamor {

namespace {

// The product writes a requestID and a statusCode as plain digits, which
// are read at once; any other text is read as Val reads it.
std::optional<int32_t> NumberIn(std::string_view text) {
  int32_t number = 0;
  const char* const end = text.data() + text.size();
  // Both tests are needed: "12a" converts without an error but stops before the end. Such text,
  // like an empty one or a number too large for int32_t, goes on to the slower reading.
  if (const auto read = std::from_chars(text.data(), end, number); read.ec == std::errc() && read.ptr == end)
    return number;
  if (!automation::IsNumericText(text)) return std::nullopt;
  return automation::CLng(automation::Val(text));
}

}  // namespace

Answer AnswerOf(const xmldom::Node& response) {
  return AnswerOf(response.GetAttribute("requestID"), response.GetAttribute("statusCode"),
                  response.GetAttribute("statusMessage"), response.GetAttribute("statusSeverity"));
}

Answer AnswerOf(std::string_view requestID, std::string_view statusCode, std::string statusMessage,
                std::string_view statusSeverity) {
  // A status that is no number counts as 0, which also rules out a warning; a requestID that is no
  // number stays empty.
  const int32_t status = NumberIn(statusCode).value_or(0);
  const bool warning = status != 0 && (statusSeverity == "Warn" || statusSeverity == "Info");
  return Answer{NumberIn(requestID), status, std::move(statusMessage), warning};
}

std::string MessageAfter(std::string message, std::string_view marker) {
  // Cuts through the first marker only; without a match the message is returned whole.
  if (const size_t at = marker.empty() ? std::string::npos : message.find(marker); at != std::string::npos)
    message.erase(0, at + marker.size());
  return message;
}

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
    // What is decoded is not read again, so "&amp;lt;" becomes "&lt;" and not "<". An ampersand
    // that starts no listed entity is copied as it is.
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
