// Time entries: their adds and modifies. An entry names who worked (any
// entity), and may name the customer or job, the service item, the class and
// the payroll wage item the time is for. Its duration comes as an XML
// duration of hours, minutes and seconds ("PT1H30M", "PT90M", "PT8H",
// "PT1H30M0S"); the product keeps it in whole minutes, written "PTnnHnnM"
// with the minutes below 60. No entry is billed yet when it is entered.
#include <cctype>
#include <string>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/TransactionLines.h"

namespace pellamor::fenwold {
namespace {

// The whole minutes of a duration's text, seconds rounded half up; nothing
// for a text that is no duration of hours, minutes and seconds.
std::optional<int64_t> DurationMinutes(std::string_view text) {
  if (!text.starts_with("PT") || text.size() == 2) return std::nullopt;
  text.remove_prefix(2);
  int64_t seconds = 0;
  for (const auto& [unit, scale] : {std::pair{'H', 3600}, std::pair{'M', 60}, std::pair{'S', 1}}) {
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0 || digits > 6 || digits == text.size() || text[digits] != unit) continue;
    seconds += std::stoll(std::string(text.substr(0, digits))) * scale;
    text.remove_prefix(digits + 1);
  }
  if (!text.empty()) return std::nullopt;
  return (seconds + 30) / 60;
}

std::string TwoDigits(int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

std::string DurationText(int64_t minutes) {
  return "PT" + TwoDigits(minutes / 60) + "H" + TwoDigits(minutes % 60) + "M";
}

Status WriteAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                    const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  ComputedFields computed;
  if (!inMod) {
    computed["TxnDate"] = FormatDate(message.request.Now());
    computed["IsBillable"] = "false";
    computed["IsBilled"] = "false";
  }
  FieldReader(message, type.name, inMod)
      .Assemble(type.header, input, stored, ret, computed, [&](std::string_view tag) { return inMod && IsModIdentity(tag); });
  if (!ret.child("EntityRef")) Refuse("TimeTracking needs an EntityRef.");
  if (!ret.child("Duration")) Refuse("TimeTracking needs a Duration.");
  const std::string duration = ret.child_value("Duration");
  const std::optional<int64_t> minutes = DurationMinutes(duration);
  if (!minutes) Refuse("\"" + duration + "\" is not a Duration of hours and minutes.");
  SetHeader(ret, type.header, "Duration", DurationText(*minutes));
  KeepTransaction(message, type.name, ret);
  return Success();
}

}  // namespace

Status AnswerTimeTrackingAdd(MessageContext& message) { return AnswerTransactionAdd(message, &WriteAndKeep); }

Status AnswerTimeTrackingMod(MessageContext& message) { return AnswerTransactionMod(message, &WriteAndKeep); }

}  // namespace pellamor::fenwold
