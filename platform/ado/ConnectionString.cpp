#include "platform/ado/ConnectionString.h"

#include <algorithm>

#include "platform/automation/Text.h"

namespace pellamor::ado {
namespace {

// A value from at to its end: a quoted or braced one to its closing mark,
// any other to the next ";". at moves past the value.
std::string ReadValue(std::string_view text, size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && (text[at] == '"' || text[at] == '\'' || text[at] == '{')) {
    const char close = text[at] == '{' ? '}' : text[at];
    std::string value;
    for (++at; at < text.size(); ++at) {
      if (text[at] != close) {
        value += text[at];
      } else if (at + 1 < text.size() && text[at + 1] == close) {
        value += close;
        ++at;
      } else {
        ++at;
        break;
      }
    }
    at = text.find(';', at);
    return value;
  }
  const size_t end = text.find(';', at);
  std::string value = automation::Trim(text.substr(at, end == std::string_view::npos ? end : end - at));
  at = end;
  return value;
}

}  // namespace

ConnectionString::ConnectionString(std::string_view text) : text_(text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t equals = text.find('=', at);
    if (equals == std::string_view::npos) break;
    std::string key = automation::Trim(text.substr(at, equals - at));
    const size_t begin = equals + 1;
    at = begin;
    std::string value = ReadValue(text, at);
    const size_t end = std::min(at, text.size());
    if (!key.empty()) pairs_.push_back({std::move(key), std::move(value), begin, end});
    if (at == std::string_view::npos) break;
    ++at;
  }
}

std::optional<std::string> ConnectionString::Find(std::string_view key) const {
  for (auto pair = pairs_.rbegin(); pair != pairs_.rend(); ++pair) {
    if (automation::EqualsNoCase(pair->key, key)) return pair->value;
  }
  return std::nullopt;
}

namespace {

constexpr std::string_view kMask = "********";

// A value nested this deep in quotes is masked whole rather than read.
constexpr int kDeepestNesting = 4;

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && automation::EqualsNoCase(text.substr(text.size() - end.size()), end);
}

// A key whose value is a secret: PWD and its numbered forms (PWD1, PWD2),
// Pass, Passwd, and every key that names a password ("Password",
// "Jet OLEDB:Database Password", "Jet OLEDB:New Database Password").
bool CarriesSecret(std::string_view key) {
  constexpr std::string_view kPwd = "PWD";
  if (key.size() >= kPwd.size() && automation::EqualsNoCase(key.substr(0, kPwd.size()), kPwd) &&
      std::all_of(key.begin() + kPwd.size(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return true;
  return automation::EqualsNoCase(key, "Pass") || automation::EqualsNoCase(key, "Passwd") ||
         EndsWithNoCase(key, "password");
}

}  // namespace

std::string ConnectionString::Masked() const { return MaskedWithin(0); }

// A value that is a connection string of its own (Extended
// Properties="DSN=books;PWD=...") has its passwords masked alike, and is
// written back quoted.
std::string ConnectionString::MaskedWithin(int nesting) const {
  std::string masked = text_;
  // From the last pair back, so that the places of the earlier ones hold.
  for (auto pair = pairs_.rbegin(); pair != pairs_.rend(); ++pair) {
    const bool holdsPairs = pair->value.find('=') != std::string::npos;
    std::string value;
    if (CarriesSecret(pair->key) || (holdsPairs && nesting == kDeepestNesting))
      value = kMask;
    else if (holdsPairs)
      value = ConnectionStringValue(ConnectionString(pair->value).MaskedWithin(nesting + 1));
    if (value.empty() || value == ConnectionStringValue(pair->value)) continue;
    masked.replace(pair->begin, pair->end - pair->begin, value);
  }
  return masked;
}

std::string ConnectionStringValue(std::string_view value) {
  if (value.find_first_of(";\"'{}") == std::string_view::npos && automation::Trim(value) == value)
    return std::string(value);
  return '"' + automation::Replace(value, "\"", "\"\"") + '"';
}

}  // namespace pellamor::ado
