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

// A key whose value is a secret: PWD, and every key that names a password
// ("Password", "Jet OLEDB:Database Password", "Jet OLEDB:New Database Password").
bool CarriesSecret(std::string_view key) {
  constexpr std::string_view kPassword = "password";
  if (automation::EqualsNoCase(key, "PWD")) return true;
  return key.size() >= kPassword.size() && automation::EqualsNoCase(key.substr(key.size() - kPassword.size()), kPassword);
}

}  // namespace

std::string ConnectionString::Masked() const {
  constexpr std::string_view kMask = "********";
  std::string masked = text_;
  // From the last pair back, so that the places of the earlier ones hold.
  for (auto pair = pairs_.rbegin(); pair != pairs_.rend(); ++pair) {
    if (CarriesSecret(pair->key)) masked.replace(pair->begin, pair->end - pair->begin, kMask);
  }
  return masked;
}

std::string ConnectionStringValue(std::string_view value) {
  if (value.find_first_of(";\"'{}") == std::string_view::npos && automation::Trim(value) == value)
    return std::string(value);
  return '"' + automation::Replace(value, "\"", "\"\"") + '"';
}

}  // namespace pellamor::ado
