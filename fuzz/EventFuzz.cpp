// Any text read as an event notification, by an object that read another one
// before: it is read or it raises, and either way only the fields that the
// kind it names fills change; the fields a notification never fills keep
// what the client put there.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "pellamor/extensions/EventNotifications.h"
#include "platform/automation/Object.h"

using namespace pellamor;

namespace {

// What the client and the earlier notification left in the fields.
constexpr const char* kEarlierTag = "earlier-tag";
constexpr const char* kClientText = "set by the client";
constexpr automation::Date kClientDate = automation::Date::FromSerial(40000.5);

void FillAsEarlier(fwEvent& event) {
  event.EventTag = kEarlierTag;
  event.CompanyfileOpened = true;
  event.AutomaticLogin = false;
  event.NewCompany = true;
  event.DataEventRecoveryTime = event.LastRestoreTime = event.LastCondenseTime = kClientDate;
  event.ListID = event.AfterMergeListID = event.TxnId = event.RefNumber = kClientText;
  event.fwListEventOp = fwListEventOperations::fwEventMerge;
  event.fwTxnEventOp = fwTxnEventOperations::fwEventDelete;
}

bool ClientFieldsKept(const fwEvent& event) {
  return event.DataEventRecoveryTime == kClientDate && event.LastRestoreTime == kClientDate &&
         event.LastCondenseTime == kClientDate && event.ListID == kClientText &&
         event.AfterMergeListID == kClientText && event.TxnId == kClientText && event.RefNumber == kClientText &&
         event.fwListEventOp == fwListEventOperations::fwEventMerge &&
         event.fwTxnEventOp == fwTxnEventOperations::fwEventDelete;
}

// A kind's own fields change only when the notification was of that kind.
bool OnlyItsKindsFieldsChanged(const fwEvent& event) {
  const bool uiFieldsKept = event.CompanyfileOpened && !event.AutomaticLogin && event.NewCompany;
  return (event.EventType == fwEventUIExtension || event.EventTag == kEarlierTag) &&
         (event.EventType == fwEventUI || uiFieldsKept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const automation::Ref<fwEvent> event = automation::New<fwEvent>();
  FillAsEarlier(*event);
  fuzz_support::EndsCleanly([&] { event->ParseXML(fuzz_support::TextOf(data, size)); });
  const bool knownKind = event->EventType >= 0 && event->EventType <= fwEventUIExtension;
  if (!knownKind || !ClientFieldsKept(*event) || !OnlyItsKindsFieldsChanged(*event)) std::abort();
  return 0;
}
