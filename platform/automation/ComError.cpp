/*
 * Builds the errors that the platform throws and words them from one table of descriptions by
 * number. The RuntimeError functions fill in that wording, with or without a detail after it.
 * InContextOf reads the same table to tell whether an error still carries the bare wording, and
 * adds a member's name only then.
 */
#include "platform/automation/ComError.h"
#include "platform/automation/CurrencyInDouble.h"

namespace pellamor::automation {

// The base class is initialized first and copies description, so the move into description_ must
// stay in the members after it.
ComError::ComError(int32_t number, std::string source, std::string description)
    : std::runtime_error(description), number_(number), source_(std::move(source)),
      description_(std::move(description)) {}

const char* RuntimeErrorDescription(int32_t number) noexcept {
  switch (number) {
  case errors::InvalidProcedureCall: return "Invalid procedure call or argument";
  case errors::Overflow: return "Overflow";
  case errors::SubscriptOutOfRange: return "Subscript out of range";
  case errors::DivisionByZero: return "Division by zero";
  case errors::TypeMismatch: return "Type mismatch";
  case errors::FileNotFound: return "File not found";
  case errors::DiskFull: return "Disk full";
  case errors::InputPastEndOfFile: return "Input past end of file";
  case errors::PermissionDenied: return "Permission denied";
  case errors::PathFileAccessError: return "Path/File access error";
  case errors::PathNotFound: return "Path not found";
  case errors::ObjectVariableNotSet: return "Object variable or With block variable not set";
  case errors::ObjectRequired: return "Object required";
  case errors::CannotCreateObject: return "ActiveX component can't create object";
  case errors::MemberNotFound: return "Object doesn't support this property or method";
  case errors::WrongArgumentCount: return "Wrong number of arguments or invalid property assignment";
  case errors::DuplicateKey: return "This key is already associated with an element of this collection";
  // Empty rather than null, since callers build strings from the result; InContextOf also takes it
  // as the sign of an unknown number.
  default: return "";
  }
}

ComError RuntimeError(int32_t number, std::string source) {
  return ComError(number, std::move(source), RuntimeErrorDescription(number));
}

ComError RuntimeError(int32_t number, std::string source, std::string_view detail) {
  std::string description(RuntimeErrorDescription(number));
  description.append(": ").append(detail);
  return ComError(number, std::move(source), std::move(description));
}

std::string Quoted(std::string_view name) {
  std::string quoted;
  quoted.reserve(name.size() + 2);
  quoted.append("'").append(name).append("'");
  return quoted;
}

ComError InContextOf(const ComError& error, std::string_view source, std::string_view member) {
  // A source that is already set is kept, so the error names the place nearest to where it was
  // raised.
  std::string raiser = error.Source().empty() ? std::string(source) : error.Source();
  const std::string_view platformText = RuntimeErrorDescription(error.Number());
  // Error 13 leaving Item as "Type mismatch" becomes "Type mismatch: 'Item'"; on the way out of a
  // further member it no longer equals the bare text and stays as it is. Without the test for
  // empty, an unknown number with no description would become ": 'Item'".
  if (platformText.empty() || error.Description() != platformText)
    return ComError(error.Number(), std::move(raiser), error.Description());
  return RuntimeError(error.Number(), std::move(raiser), Quoted(member));
}

}  // namespace pellamor::automation
