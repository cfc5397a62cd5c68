// The event notification parser on fixtures of the three kinds of event,
// with and without the extra prolog node, and its fields kept between calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pellamor/extensions/EventNotifications.h"
#include "platform/automation/Dispatch.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;

// A notification as the product delivers it: declaration, a processing
// instruction, the envelope, its events element and the event.
std::string Notification(const std::string& event, const std::string& tail, bool prolog = true) {
  // The event name becomes the element that encloses the file path, the host information and the
  // tail. The tail is thus the third child of the event, the place that the test of missing nodes
  // names. Passing false for prolog leaves out the processing instruction, which shifts the
  // envelope one node forward.
  return std::string("<?xml version=\"1.0\"?>") + (prolog ? "<?fwxml version=\"4.0\"?>" : "") +
         "<FWXML><FWXMLEvents><" + event + "><CompanyFilePath>C:\\Books\\Harbour.fww</CompanyFilePath>"
         "<HostInfo><ProductName>Fenwold Pro 2005</ProductName><MajorVersion>15</MajorVersion>"
         "<MinorVersion>0</MinorVersion></HostInfo>" + tail + "</" + event + "></FWXMLEvents></FWXML>";
}

// The new-company flag is open to the caller so that tests can try other spellings, while the
// login flag is fixed at "1". Together they cover flags given as words and as digits.
std::string CompanyFileEvent(const std::string& operation, const std::string& isNew = "false") {
  return "<CompanyFileEvent><CompanyFileEventOperation>" + operation +
         "</CompanyFileEventOperation><IsNewCompany>" + isNew +
         "</IsNewCompany><IsAutomaticLogin>1</IsAutomaticLogin></CompanyFileEvent>";
}

// The operation is compared without regard to letter case, as "open" and "Open" both count as
// opened. The flags "TRUE" and "1" must both read as true.
TEST(EventNotifications, AUIEventTellsTheCompanyFileAndItsOperation) {
  const struct {
    const char* operation;
    bool opened;
  } cases[] = {{"open", true}, {"Open", true}, {"Close", false}};
  for (const auto& c : cases) {
    // Each row needs a new object, because fields keep their values from one parse to the next and
    // an earlier row could hide a failure.
    const auto event = New<fwEvent>();
    event->ParseXML(Notification("UIEvent", CompanyFileEvent(c.operation, "TRUE")));
    EXPECT_EQ(event->EventType, fwEventUI) << c.operation;
    EXPECT_EQ(event->CompanyfileOpened, c.opened) << c.operation;
    EXPECT_TRUE(event->NewCompany);
    EXPECT_TRUE(event->AutomaticLogin);
    EXPECT_EQ(event->CompanyPath, "C:\\Books\\Harbour.fww");
    EXPECT_EQ(event->ProductName, "Fenwold Pro 2005");
    EXPECT_EQ(event->MajorVersion, "15");
    EXPECT_EQ(event->MinorVersion, "0");
  }
}

// One object parses three notifications in turn. What a later one does not read must still hold
// the value from before, so callers who reuse an event cannot take a filled field as part of the
// latest notification.
TEST(EventNotifications, FieldsThatAKindDoesNotReadKeepTheirValues) {
  const auto event = New<fwEvent>();
  event->ParseXML(Notification("UIExtensionEvent", "<EventTag>sync-now</EventTag>"));
  EXPECT_EQ(event->EventType, fwEventUIExtension);
  EXPECT_EQ(event->EventTag, "sync-now");
  // The value is set by hand so that the data event below, which has no ListID, has something it
  // could wrongly clear.
  event->ListID = "80-1";
  // The false leaves out the processing instruction, so this also shows that the envelope is found
  // at either position.
  event->ParseXML(Notification("DataEvent", "<ListEventType>Customer</ListEventType>", false));
  EXPECT_EQ(event->EventType, fwEventData);
  EXPECT_EQ(event->EventTag, "sync-now");
  EXPECT_EQ(event->ListID, "80-1");
  EXPECT_EQ(event->CompanyPath, "C:\\Books\\Harbour.fww");

  // A kind in other letters is no kind: only the common fields are read.
  event->CompanyPath.clear();
  // The path was emptied first, so finding it again proves that this notification was read. The
  // type stays at the data event of the parse before.
  event->ParseXML(Notification("uiEvent", CompanyFileEvent("Close")));
  EXPECT_EQ(event->EventType, fwEventData);
  EXPECT_EQ(event->CompanyPath, "C:\\Books\\Harbour.fww");
}

TEST(EventNotifications, TheLastOperationDecidesAndABadFlagOrAMissingNodeRaises) {
  const auto event = New<fwEvent>();
  // Open comes first and Close second, and the result is not opened: a later operation replaces an
  // earlier one. The fragment also leaves out both flags, which raises no error.
  event->ParseXML(Notification(
      "UIEvent", "<CompanyFileEvent><CompanyFileEventOperation>Open</CompanyFileEventOperation>"
                 "<CompanyFileEventOperation>Close</CompanyFileEventOperation></CompanyFileEvent>"));
  EXPECT_FALSE(event->CompanyfileOpened);
  // "maybe" is neither a truth word nor a number, so turning it into a flag fails with a type
  // mismatch instead of giving false.
  EXPECT_EQ(::pellamor::test_support::ErrorNumberOf([&] { event->ParseXML(Notification("UIEvent", CompanyFileEvent("Open", "maybe"))); }),
            automation::errors::TypeMismatch);
  const std::string notSet = "Object variable or With block variable not set: ";
  // The messages count elements from 1 and name the parent in which one is missing. Text that is
  // not XML has no parent to name, so the message gives that reason instead.
  const struct {
    const char* notification;
    std::string description;
  } missing[] = {
      {"<FWXML/>", notSet + "the notification has no element 1 in 'FWXML'"},
      {"<FWXML><FWXMLEvents><UIEvent/></FWXMLEvents></FWXML>",
       notSet + "the notification has no element 3 in 'UIEvent'"},
      {"not xml", notSet + "the notification has no element 1 (it is not XML)"},
  };
  // The same event is used for every row although earlier parses raised, so a failed parse must
  // not keep the next one from running.
  for (const auto& m : missing)
    EXPECT_THAT([&] { event->ParseXML(m.notification); },
                ::pellamor::test_support::RaisesError(automation::errors::ObjectVariableNotSet, "fwEvent",
                                                      m.description))
        << m.notification;
}

// Late-bound callers reach the members by name. The test writes a field, reads it back, then calls
// ParseXML by name and reads the type it set, so the named members and the C++ fields must share
// one state.
TEST(EventNotifications, TheFieldsAreLateBoundPropertiesToo) {
  const auto event = New<fwEvent>();
  automation::PutProperty(*event, "EventTag", automation::Variant("menu-1"));
  EXPECT_EQ(automation::Invoke(automation::Ref<automation::Object>(event), "EventTag").ToString(), "menu-1");
  automation::Invoke(automation::Ref<automation::Object>(event), "ParseXML",
                     {automation::Variant(Notification("UIEvent", CompanyFileEvent("Open")))});
  EXPECT_EQ(automation::Invoke(automation::Ref<automation::Object>(event), "EventType").ToLong(), fwEventUI);
}

}  // namespace
}  // namespace pellamor
