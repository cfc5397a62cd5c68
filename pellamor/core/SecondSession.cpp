/*
 * Opens a second product session on demand and swaps it into the thread's shared SessionState for
 * one add. SwitchNumbering does the opening, and SecondSessionSwap then only copies the stored
 * processor and ticket, so the opening must come before the swap. The replaced values live in the
 * swap object until they are put back.
 */
#include "pellamor/core/SecondSession.h"

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/SessionState.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ComError.h"
#include "platform/automation/VbConvert.h"
#include "platform/processor/RequestProcessorInterface.h"

namespace pellamor {

namespace {

// The version the product numbers adds from.
constexpr automation::Currency kNumberingVersion = FwXML(2, 1);

// Whichever processor the main session uses, the numbering opens the
// product's first: its session numbers an add of any client.
void OpenSecondSession(SessionState& session) {
  session.secondRequestProcessor = automation::CreateObject(fenwold::kRequestProcessor1ProgId);
  // The processor is stored before it is used, because SecondProcessor reads it back from the
  // session.
  fenwold::RequestProcessorInterface& second = SecondProcessor(session);
  second.OpenConnection("", session.applicationName);
  session.secondTicket = second.BeginSession("", fwOpenModeDontCare);
}

}  // namespace

bool SwitchNumbering(bool requested) {
  SessionState& session = Session();
  if (!requested || session.fwXMLVersionNumber <= kNumberingVersion) return false;
  if (!session.secondRequestProcessor) OpenSecondSession(session);
  return true;
}

fenwold::RequestProcessorInterface& SecondProcessor(const SessionState& session) {
  // The null test comes first: the cast of a null pointer also gives null and would report 13
  // instead of 91.
  if (!session.secondRequestProcessor) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "Pellamor");
  auto* processor = dynamic_cast<fenwold::RequestProcessorInterface*>(session.secondRequestProcessor.get());
  if (!processor) throw automation::RuntimeError(automation::errors::TypeMismatch, "Pellamor");
  return *processor;
}

std::string NumberingVersionText(const std::string& sessionText) {
  if (automation::IsNumericText(sessionText)) return "2.1";
  // "CA3.0" keeps "CA" and becomes "CA2.0".
  return sessionText.substr(0, 2) + "2.0";
}

SecondSessionSwap::SecondSessionSwap()
    : session_(Session()),
      processor_(session_.requestProcessor),
      ticket_(session_.ticket),
      versionNumber_(session_.fwXMLVersionNumber),
      versionText_(session_.fwXMLVersion) {
  session_.requestProcessor = session_.secondRequestProcessor;
  session_.ticket = session_.secondTicket;
  session_.fwXMLVersionNumber = kNumberingVersion;
  session_.fwXMLVersion = NumberingVersionText(versionText_);
}

void SecondSessionSwap::PutBack() noexcept {
  // A second call, such as the destructor's after an explicit PutBack, does nothing, so it cannot
  // overwrite what the session was given in between.
  if (!swapped_) return;
  swapped_ = false;
  session_.requestProcessor = processor_;
  session_.ticket = ticket_;
  session_.fwXMLVersionNumber = versionNumber_;
  session_.fwXMLVersion = versionText_;
}

}  // namespace pellamor
