// The thread's second session with the product, through which the automatic
// numbering (the AutoGenerateInvoiceNumbers, AutoGenerateSONumbers and
// AutoGeneratePONumbers flags) sends the add of a New record: the product
// numbers an add that reaches it at fwXML 2.1 without a RefNumber, whatever
// version the session itself speaks.
//
// The second session is opened by the first numbering flag set True on a
// thread whose session speaks more than fwXML 2.1, is shared by every
// collection of the thread that has such a flag, and stays open until the
// connection closes or ends (FWConnection).
#pragma once

#include <string>

#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {

namespace fenwold {
class RequestProcessorInterface;
}

struct SessionState;

// What a numbering flag holds once a client set it to `requested`: False when
// the client asked for False or the session speaks fwXML 2.1 or lower, and
// nothing is opened then. Otherwise True, after opening the second session
// when the thread has no second processor: the product's first processor,
// connected under the session's application name with an empty application
// ID, on the company file that is open, in whichever mode the product likes.
// A failure reaches the caller, so the flag stays False; a processor created
// before it stays the thread's, and a later True neither creates nor opens
// it again.
bool SwitchNumbering(bool requested);

// The second processor through the product's early-bound interface, failing
// as an unset (91) or mistyped (13) object variable does.
fenwold::RequestProcessorInterface& SecondProcessor(const SessionState& session);

// The version text of a numbered add: "2.1" when the session's text is a
// number, otherwise its two-letter country prefix followed by "2.0" (the
// version gates still read 2.1).
PELLAMOR_API std::string NumberingVersionText(const std::string& sessionText);

// The session's processor, ticket and fwXML version swapped for the second
// session's at fwXML 2.1, for the length of one add: every request the thread
// sends meanwhile goes through the second session. The saved values are put
// back by PutBack or at the end of the object, whichever way its scope is
// left, so an error on the way keeps its number, source and description and
// finds the session as it was.
class SecondSessionSwap {
public:
  SecondSessionSwap();
  ~SecondSessionSwap() { PutBack(); }
  SecondSessionSwap(const SecondSessionSwap&) = delete;
  SecondSessionSwap& operator=(const SecondSessionSwap&) = delete;

  void PutBack() noexcept;

private:
  SessionState& session_;
  automation::Ref<automation::Object> processor_;
  std::string ticket_;
  automation::Currency versionNumber_;
  std::string versionText_;
  bool swapped_ = true;
};

}  // namespace pellamor
