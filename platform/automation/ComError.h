// Raised errors: the Automation error triple (number, source, description).
//
// A failure that stops an operation is thrown as a ComError; "On Error Resume
// Next" becomes a try/catch around exactly the statements it covers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::automation {

class PELLAMOR_API ComError : public std::runtime_error {
public:
  ComError(int32_t number, std::string source, std::string description);

  int32_t Number() const noexcept { return number_; }
  const std::string& Source() const noexcept { return source_; }
  const std::string& Description() const noexcept { return description_; }

private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

// The run-time error numbers that the components raise or test for.
namespace errors {
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t InputPastEndOfFile = 62;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t PathFileAccessError = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t ObjectVariableNotSet = 91;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t CannotCreateObject = 429;
inline constexpr int32_t MemberNotFound = 438;
inline constexpr int32_t WrongArgumentCount = 450;
inline constexpr int32_t DuplicateKey = 457;
}  // namespace errors

// The platform's own description of a run-time error number ("Overflow",
// "Subscript out of range", ...); empty for a number it does not know.
PELLAMOR_API const char* RuntimeErrorDescription(int32_t number) noexcept;

// A run-time error with the platform's description.
PELLAMOR_API ComError RuntimeError(int32_t number, std::string source = {});
// The same with what the error concerns after the platform's description, so
// that it says what to fix: "Object doesn't support this property or method:
// 'CompanyNmae'".
PELLAMOR_API ComError RuntimeError(int32_t number, std::string source, std::string_view detail);

// A name, key or path as a description quotes it: 'CompanyNmae'.
PELLAMOR_API std::string Quoted(std::string_view name);

// The error as it passes out of the member `member` of `source` (a class
// name): a run-time error that no one has explained gains the source when it
// has none, and the member's name after a description that is still the bare
// platform text, so a conversion that fails deep inside a late-bound call is
// told as that member's. Its number never changes.
PELLAMOR_API ComError InContextOf(const ComError& error, std::string_view source, std::string_view member);

}  // namespace pellamor::automation
