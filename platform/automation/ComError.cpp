#include "platform/automation/ComError.h"

namespace pellamor::automation {

ComError::ComError(int32_t number, std::string source, std::string description)
    : std::runtime_error(description), number_(number), source_(std::move(source)),
      description_(std::move(description)) {}

const char* RuntimeErrorDescription(int32_t number) noexcept {
  switch (number) {
  case errors::InvalidProcedureCall: return "Invalid procedure call or argument";
  case errors::Overflow: return "Overflow";
  case errors::SubscriptOutOfRange: return "Subscript out of range";
  case errors::TypeMismatch: return "Type mismatch";
  case errors::FileNotFound: return "File not found";
  case errors::DiskFull: return "Disk full";
  case errors::InputPastEndOfFile: return "Input past end of file";
  case errors::PermissionDenied: return "Permission denied";
  case errors::PathNotFound: return "Path not found";
  case errors::ObjectVariableNotSet: return "Object variable or With block variable not set";
  case errors::ObjectRequired: return "Object required";
  case errors::CannotCreateObject: return "ActiveX component can't create object";
  case errors::MemberNotFound: return "Object doesn't support this property or method";
  case errors::WrongArgumentCount: return "Wrong number of arguments or invalid property assignment";
  case errors::DuplicateKey: return "This key is already associated with an element of this collection";
  default: return "";
  }
}

ComError RuntimeError(int32_t number, std::string source) {
  return ComError(number, std::move(source), RuntimeErrorDescription(number));
}

}  // namespace pellamor::automation
