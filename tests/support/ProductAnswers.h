// The product's answers as a test scripts them: one message element with its
// status, and the whole response that carries the messages.
#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace pellamor::test_support {

// One message of an answer, as the product writes it:
// <message requestID="1" statusCode="0" statusSeverity="Info" statusMessage="Status OK">ret</message>.
// A request id, severity or status left empty is not written; with no ret
// the element is closed at once.
struct ProductAnswer {
  std::string message{};
  std::string ret{};
  std::string requestID = "1";
  std::string code = "0";
  std::string severity = "Info";
  std::string status = "Status OK";

  std::string Element() const {
    std::string element = "<" + message;
    if (!requestID.empty()) element += Attribute("requestID", requestID);
    element += Attribute("statusCode", code);
    if (!severity.empty()) element += Attribute("statusSeverity", severity);
    if (!status.empty()) element += Attribute("statusMessage", status);
    if (ret.empty()) return element + "/>";
    return element + ">" + ret + "</" + message + ">";
  }

private:
  static std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
  }
};

// The product's refusal of one message: severity Error.
inline ProductAnswer Refusal(std::string message, std::string requestID, std::string code, std::string status) {
  return ProductAnswer{.message = std::move(message), .requestID = std::move(requestID), .code = std::move(code),
                .severity = "Error", .status = std::move(status)};
}

// A response as the product writes it: declaration, FWXML, the message set
// and the given messages. A text of messages only, so that a braced list is
// always answer elements.
template <class Text>
  requires std::convertible_to<const Text&, std::string_view>
std::string ResponseOf(const Text& messages) {
  return "<?xml version=\"1.0\" ?>\r\n<FWXML>\r\n<FWXMLMsgsRs>\r\n" + std::string(std::string_view(messages)) +
         "</FWXMLMsgsRs>\r\n</FWXML>\r\n";
}

// The same, of answer elements one after the other.
inline std::string ResponseOf(std::initializer_list<ProductAnswer> answers) {
  std::string messages;
  for (const ProductAnswer& answer : answers) messages += answer.Element();
  return ResponseOf(messages);
}

inline std::string ResponseOf(const ProductAnswer& answer) { return ResponseOf(answer.Element()); }

// The same, on one line, as a shorter writer gives it.
inline std::string CompactResponseOf(const std::string& messages) {
  return "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs>" + messages + "</FWXMLMsgsRs></FWXML>";
}

// A status alone, on a line of its own.
inline std::string StatusElement(const std::string& name, const std::string& code, const std::string& message) {
  return ProductAnswer{.message = name, .code = code, .status = message}.Element() + "\r\n";
}

}  // namespace pellamor::test_support
