#include "pellamor/extensions/EventNotifications.h"

#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"
#include "platform/automation/Variant.h"
#include "platform/xml/Dom.h"

namespace pellamor {

namespace {

// The element child at a position from 0; Nothing raises 91, as the DOM's
// navigation does when a notification lacks the node, and says which.
xmldom::Node ElementAt(const xmldom::Node& parent, int position) {
  xmldom::Node child = parent ? parent.Child() : xmldom::Node();
  for (int at = 0; at < position && child; ++at) child = child.NextElement();
  if (!child)
    throw automation::RuntimeError(
        automation::errors::ObjectVariableNotSet, "fwEvent",
        "the notification has no element " + std::to_string(position + 1) +
            (parent ? " in " + automation::Quoted(parent.BaseName()) : std::string(" (it is not XML)")));
  return child;
}

bool FlagOf(const xmldom::Node& node) { return automation::Variant(node.Text()).ToBool(); }

}  // namespace

// The notification is the product's envelope, its events element, and the
// event under that: found from the document element, so that a notification
// with or without a further prolog node reads the same. The event's children
// stand in a fixed order: the company file, the product (name, major and
// minor version), then what the kind adds.
void fwEvent::ParseXML(const std::string& EventXML) {
  xmldom::Document document = xmldom::Document::New();
  document.LoadXml(EventXML);
  const xmldom::Node event = ElementAt(ElementAt(document.DocumentElement(), 0), 0);
  const std::string kind = event.BaseName();
  if (kind == "UIExtensionEvent") {
    EventType = fwEventUIExtension;
    EventTag = ElementAt(event, 2).Text();
  } else if (kind == "UIEvent") {
    EventType = fwEventUI;
    const xmldom::Node companyFileEvent = ElementAt(event, 2);
    if (automation::UCase(companyFileEvent.BaseName()) == "COMPANYFILEEVENT") {
      for (const xmldom::Node& detail : companyFileEvent.ChildElements()) {
        const std::string name = automation::UCase(detail.BaseName());
        if (name == "COMPANYFILEEVENTOPERATION")
          CompanyfileOpened = automation::UCase(detail.Text()) == "OPEN";
        else if (name == "ISNEWCOMPANY")
          NewCompany = FlagOf(detail);
        else if (name == "ISAUTOMATICLOGIN")
          AutomaticLogin = FlagOf(detail);
      }
    }
  } else if (kind == "DataEvent") {
    EventType = fwEventData;
  }
  CompanyPath = ElementAt(event, 0).Text();
  const xmldom::Node host = ElementAt(event, 1);
  ProductName = ElementAt(host, 0).Text();
  MajorVersion = ElementAt(host, 1).Text();
  MinorVersion = ElementAt(host, 2).Text();
}

namespace {

// A field of the event as a property, get then let.
template <auto Field> automation::Variant GetField(automation::Object& self, automation::Arguments& args, const void*) {
  automation::detail::CheckArity(args, 0);
  return automation::ToVariant(static_cast<fwEvent&>(self).*Field);
}

template <auto Field> void AssignField(automation::Object& self, const automation::Variant& value, const void*) {
  using T = std::remove_reference_t<decltype(static_cast<fwEvent&>(self).*Field)>;
  static_cast<fwEvent&>(self).*Field = automation::FromVariant<T>(value);
}

template <auto Field> automation::Variant LetField(automation::Object& self, automation::Arguments& args, const void*) {
  automation::detail::CheckArity(args, 1);
  if (args.empty()) throw automation::RuntimeError(automation::errors::WrongArgumentCount);
  AssignField<Field>(self, args[0], nullptr);
  return {};
}

template <auto Field> constexpr automation::MemberLine FieldLine(std::string_view name) {
  return {automation::Member{name, automation::MemberKind::Get, &GetField<Field>},
          automation::Member{name, automation::MemberKind::Let, &LetField<Field>, automation::DispidNone, nullptr,
                             &AssignField<Field>}};
}

}  // namespace

const automation::MemberTable* fwEvent::Members() const noexcept {
  using namespace automation;
  using E = fwEvent;
  // clang-format off
  static const MemberTable table("fwEvent", {
      FieldLine<&E::EventType>("EventType"),
      FieldLine<&E::CompanyPath>("CompanyPath"),
      FieldLine<&E::ProductName>("ProductName"),
      FieldLine<&E::MajorVersion>("MajorVersion"),
      FieldLine<&E::MinorVersion>("MinorVersion"),
      FieldLine<&E::CompanyfileOpened>("CompanyfileOpened"),
      FieldLine<&E::AutomaticLogin>("AutomaticLogin"),
      FieldLine<&E::NewCompany>("NewCompany"),
      FieldLine<&E::DataEventRecoveryTime>("DataEventRecoveryTime"),
      FieldLine<&E::LastRestoreTime>("LastRestoreTime"),
      FieldLine<&E::LastCondenseTime>("LastCondenseTime"),
      FieldLine<&E::ListID>("ListID"),
      FieldLine<&E::AfterMergeListID>("AfterMergeListID"),
      FieldLine<&E::TxnId>("TxnId"),
      FieldLine<&E::RefNumber>("RefNumber"),
      FieldLine<&E::fwListEventOp>("fwListEventOp"),
      FieldLine<&E::fwTxnEventOp>("fwTxnEventOp"),
      FieldLine<&E::EventTag>("EventTag"),
      Method<&E::ParseXML>("ParseXML"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
