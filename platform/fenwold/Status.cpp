/*
 * Builds the statuses that answer a request: a code, a severity and a message that names the
 * offending value. The refusals pass through Failure, which fixes their severity as "Error", while
 * success and an empty query result are both "Info". Nothing here checks a condition; callers
 * decide what went wrong and pass in the names and values to show. Several situations share one
 * code, so only the message tells them apart. The functions keep no state and can be called in any
 * order.
 */
#include "platform/fenwold/Status.h"

#include "platform/fenwold/Values.h"

namespace pellamor::fenwold {
namespace {

// The parentheses matter: std::string{1, '"'} would pick the initializer-list constructor and
// start with a stray character of value 1. The text goes in verbatim, with no escaping.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  return quoted;
}

}  // namespace

Status Success() { return {status::Ok, "Info", "Status OK"}; }

// A query that matches nothing is not an error, hence "Info"; callers tell it from success by the
// code.
Status NothingFound() {
  return {status::NoMatch, "Info", "A query request did not find a matching object in Fenwold"};
}

Status Failure(int32_t code, std::string message) { return {code, "Error", std::move(message)}; }

Status Warning(int32_t code, std::string message) { return {code, "Warn", std::move(message)}; }

// Gives a text for a bare code. The codes with a case reuse their builder's message, so the
// wording is kept in one place. The other builders need arguments that a code alone cannot supply,
// so their codes fall to the general text, which ends in the number, as in "(status 42)." for a
// code 42 without a case.
std::string DefaultMessage(int32_t code) {
  switch (code) {
  case status::Ok:
    return Success().message;
  case status::NoMatch:
    return NothingFound().message;
  case status::PermissionDenied:
    return PermissionDenied().message;
  default:
    return "Fenwold could not carry out the request (status " + std::to_string(code) + ").";
  }
}

// Here status::NameInUse is the code; without the qualifier the name would mean this function.
Status NameInUse(std::string_view name) {
  return Failure(status::NameInUse,
                 "The name " + Quoted(name) + " of the list element is already in use.");
}

Status NotFound(std::string_view what) {
  return Failure(status::NotFound,
                 "Object " + Quoted(what) + " specified in the request cannot be found.");
}

Status InvalidReference(std::string_view kind, std::string_view value, std::string_view in) {
  return Failure(status::InvalidReference, "There is an invalid reference to Fenwold " +
                                               std::string(kind) + " " + Quoted(value) +
                                               " in the " + std::string(in) + ".");
}

// Shares its code with InvalidReference, though here the reference is absent rather than wrong.
Status DiscountWithoutAccount(std::string_view in, std::string_view txnId) {
  return Failure(status::InvalidReference, "The " + std::string(in) + " takes a discount on " + Quoted(txnId) +
                                               " but names no DiscountAccountRef to book it to.");
}

// The action must be a past participle to fit the sentence: "deleted" gives "cannot be deleted
// because it is in use."
Status InUse(std::string_view kind, std::string_view name, std::string_view action) {
  return Failure(status::InUse, "The " + std::string(kind) + " " + Quoted(name) + " cannot be " + std::string(action) +
                                    " because it is in use.");
}

Status StaleEditSequence(std::string_view editSequence) {
  return Failure(status::StaleEditSequence,
                 "The provided edit sequence " + Quoted(editSequence) + " is out-of-date.");
}

// The product's code for a modify it cannot carry out.
Status Voided(std::string_view type, std::string_view txnId) {
  return Failure(status::InUse, "The " + std::string(type) + " " + Quoted(txnId) +
                                    " was voided and cannot be modified.");
}

// Debits come first; both are int64_t, so swapped arguments would compile and misreport the
// totals.
Status NotInBalance(int64_t debits, int64_t credits) {
  return Failure(status::NotInBalance, "The transaction could not be recorded. Fenwold error message: Its debits (" +
                                           FormatAmount(debits) + ") and credits (" + FormatAmount(credits) +
                                           ") do not balance.");
}

Status PermissionDenied() {
  return Failure(status::PermissionDenied, "Insufficient permission level to perform this action.");
}

Status AmountOutOfRange(std::string_view field) {
  return Failure(status::AmountOutOfRange,
                 "The amount in the field " + std::string(field) + " is out of the range Fenwold stores.");
}

// Quotes the amount as text, so the surplus decimals stay visible in the message.
Status AmountTooFine(std::string_view field, std::string_view text, int decimals) {
  return Failure(status::AmountOutOfRange, "The amount " + Quoted(text) + " in the field " + std::string(field) +
                                               " is finer than Fenwold stores there: at most " +
                                               std::to_string(decimals) + " decimals.");
}

Status AppliedBeyondOpen(std::string_view txnId) {
  return Failure(status::AmountOutOfRange, "The amount applied to the transaction " + Quoted(txnId) +
                                               " is more than it leaves open.");
}

// The limits are written into the message, so they must change together with the check that
// callers make.
Status RateOutOfRange(std::string_view field) {
  return Failure(status::AmountOutOfRange, "The rate in the field " + std::string(field) +
                                               " is out of the range Fenwold stores: from 0 to 100 percent, "
                                               "with at most four decimals.");
}

// Gives the limit but not the text itself, which keeps the message short.
Status TextTooLong(std::string_view field, size_t longest) {
  return Failure(status::TextTooLong, "The text in the field " + std::string(field) +
                                          " is longer than its " + std::to_string(longest) +
                                          " characters.");
}

// The refused name is quoted unchanged, so this message can itself contain a line break.
Status NameNotValid(std::string_view name) {
  return Failure(status::NameNotValid,
                 "The name " + Quoted(name) + " is not valid: a name may not hold a colon or a line break.");
}

Status RecordDamaged(std::string_view listId) {
  return Failure(status::RecordDamaged,
                 "The record " + Quoted(listId) + " is damaged in the company file and cannot be read.");
}

}  // namespace pellamor::fenwold
