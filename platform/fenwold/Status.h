// How the product answers: the status of one message, and the two ways a
// message or a request fails.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/processor/Statuses.h"

namespace pellamor::fenwold {

// The codes are the product interface's, which the library reads too.
namespace status = processor::status;

struct PELLAMOR_API Status {
  int32_t code = status::Ok;
  std::string severity;  // "Info", "Warn" or "Error"
  std::string message;

  bool IsError() const { return severity == "Error"; }
};

PELLAMOR_API Status Success();
PELLAMOR_API Status NothingFound();
// An error status, or a warning when the message still answered.
PELLAMOR_API Status Failure(int32_t code, std::string message);
PELLAMOR_API Status Warning(int32_t code, std::string message);
// The product's own message for a code, for statuses forced from outside.
PELLAMOR_API std::string DefaultMessage(int32_t code);

PELLAMOR_API Status NameInUse(std::string_view name);
PELLAMOR_API Status NotFound(std::string_view what);
PELLAMOR_API Status InvalidReference(std::string_view kind, std::string_view value, std::string_view in);
// A discount of `in` (a payment) that names no account to book it to.
PELLAMOR_API Status DiscountWithoutAccount(std::string_view in, std::string_view txnId);
// A record others still refer to, which therefore cannot be `action` ("deleted", "voided").
PELLAMOR_API Status InUse(std::string_view kind, std::string_view name, std::string_view action = "deleted");
PELLAMOR_API Status StaleEditSequence(std::string_view editSequence);
// A voided transaction, which is kept as it was voided and cannot be modified.
PELLAMOR_API Status Voided(std::string_view type, std::string_view txnId);
// A transaction whose debits and credits (in ten-thousandths) differ.
PELLAMOR_API Status NotInBalance(int64_t debits, int64_t credits);
PELLAMOR_API Status PermissionDenied();
PELLAMOR_API Status AmountOutOfRange(std::string_view field);
// An amount, text, with more decimals than the field holds.
PELLAMOR_API Status AmountTooFine(std::string_view field, std::string_view text, int decimals);
// A payment or credit applied to the transaction txnId for more than it leaves open.
PELLAMOR_API Status AppliedBeyondOpen(std::string_view txnId);
// A percentage the product does not keep: below 0, above 100, or finer than its four decimals.
PELLAMOR_API Status RateOutOfRange(std::string_view field);
PELLAMOR_API Status TextTooLong(std::string_view field, size_t longest);
PELLAMOR_API Status NameNotValid(std::string_view name);
PELLAMOR_API Status RecordDamaged(std::string_view listId);

// Ends one message with an error status; everything the message changed is
// undone, and the request goes on with the next message (or stops, as its
// onError attribute says).
class PELLAMOR_API MessageFailed : public std::exception {
public:
  explicit MessageFailed(Status status) : status_(std::move(status)) {}
  const Status& GetStatus() const noexcept { return status_; }
  const char* what() const noexcept override { return status_.message.c_str(); }

private:
  Status status_;
};

// A request the product cannot read: not well-formed, an fwXML version it
// does not speak, a message or element it does not know there, a value not
// in its form. Nothing of the request is carried out, and the caller of
// ProcessRequest gets an error instead of a response.
class PELLAMOR_API MalformedRequest : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace pellamor::fenwold
