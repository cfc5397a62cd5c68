// Subscriptions: the components a client asks the product to call on UI
// events, on picks of the menu entries it added, and on data events. The
// product keeps each subscription in the company file as its Ret element,
// under its subscriber and kind, and answers, lists and deletes them; it
// shows no windows and delivers no events, so it never calls a subscriber.
#include <algorithm>
#include <cctype>
#include <span>

#include "platform/fenwold/Messages.h"
#include "platform/fenwold/XmlText.h"

namespace pellamor::fenwold {
namespace {

// A kind as SubscriptionDelRq names it, and the stem of its messages.
struct SubscriptionKind {
  std::string_view type;
  std::string_view stem;
};
constexpr SubscriptionKind kUIEvent{"UIEvent", "UIEventSubscription"};
constexpr SubscriptionKind kUIExtension{"UIExtension", "UIExtensionSubscription"};
constexpr SubscriptionKind kDataEvent{"DataEvent", "DataEventSubscription"};

using Texts = std::span<const std::string_view>;

constexpr std::string_view kKindTypes[] = {kUIEvent.type, kUIExtension.type, kDataEvent.type};
constexpr std::string_view kDeliveryPolicies[] = {"DeliverAlways", "DeliverOnlyIfRunning"};
constexpr std::string_view kFileOperations[] = {"Open", "Close"};
constexpr std::string_view kMenus[] = {"File", "Company", "Customers", "Vendors", "Employees", "Banking"};
constexpr std::string_view kConditionTags[] = {"VisibleIf", "VisibleIfNot", "EnabledIf", "EnabledIfNot"};
constexpr std::string_view kConditions[] = {"MultiUserMode",     "HasCustomers",         "HasVendors",
                               "InventoryEnabled",  "ClassesEnabled",       "PayrollEnabled",
                               "TimeTrackingEnabled", "PriceLevelsEnabled", "AssemblyItemsEnabled",
                               "SalesOrdersEnabled", "EstimatesEnabled",    "SalesTaxEnabled",
                               "IsAccountantCopy",  "AccountantCopyExists"};
constexpr std::string_view kLostEventTracking[] = {"None", "All", "LastEventOnly"};
constexpr std::string_view kListOperations[] = {"Add", "Modify", "Delete", "Merge"};
constexpr std::string_view kTxnOperations[] = {"Add", "Modify", "Delete"};

// The children of an element, taken in the order the message must give them.
class Children {
public:
  explicit Children(const pugi::xml_node& parent) : parent_(parent), next_(parent.first_child()) {}

  bool Next(std::string_view tag) const { return next_ && std::string_view(next_.name()) == tag; }
  // The next child, which must be called tag.
  pugi::xml_node Take(std::string_view tag) {
    if (!Next(tag)) Refuse(std::string(parent_.name()) + " needs a " + std::string(tag) + " here.");
    const pugi::xml_node taken = next_;
    next_ = next_.next_sibling();
    return taken;
  }
  // Refuses whatever is left.
  void End() const {
    if (next_) Unexpected(next_);
  }

private:
  pugi::xml_node parent_;
  pugi::xml_node next_;
};

// The text of a leaf that must be one of values.
std::string OneOf(const pugi::xml_node& element, Texts values) {
  std::string text = LeafText(element);
  if (std::find(values.begin(), values.end(), text) == values.end())
    Refuse("\"" + text + "\" is not a valid " + element.name() + ".");
  return text;
}

// A record type as the event messages name it: a word.
void RequireWord(const pugi::xml_node& element) {
  const std::string text = LeafText(element);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); }))
    Refuse("\"" + text + "\" is not a valid " + element.name() + ".");
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in hexadecimal digits.
bool IsGuid(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// The subscriber a message names; one that is no GUID fails the message.
std::string ReadSubscriber(Children& children, std::string_view in) {
  std::string subscriber = LeafText(children.Take("SubscriberID"));
  if (!IsGuid(subscriber)) throw MessageFailed(InvalidReference("subscriber", subscriber, in));
  return subscriber;
}

// The component to call: an application name and a ProgID or a CLSID.
void ReadCallback(Children& body) {
  Children callback(body.Take("COMCallbackInfo"));
  LeafText(callback.Take("AppName"));
  LeafText(callback.Take(callback.Next("ProgID") ? "ProgID" : "CLSID"));
  callback.End();
}

void ReadUIEventBody(Children& body) {
  ReadCallback(body);
  OneOf(body.Take("DeliveryPolicy"), kDeliveryPolicies);
  Children operations(body.Take("CompanyFileEventSubscription"));
  while (operations.Next("CompanyFileEventOperation")) OneOf(operations.Take("CompanyFileEventOperation"), kFileOperations);
  operations.End();
}

// VisibleIf, VisibleIfNot, EnabledIf and EnabledIfNot conditions, in that order.
void ReadDisplayCondition(Children& parent) {
  Children conditions(parent.Take("DisplayCondition"));
  for (std::string_view tag : kConditionTags)
    while (conditions.Next(tag)) OneOf(conditions.Take(tag), kConditions);
  conditions.End();
}

void ReadMenuItem(const pugi::xml_node& item) {
  Children parts(item);
  LeafText(parts.Take("MenuText"));
  LeafText(parts.Take("EventTag"));
  ReadDisplayCondition(parts);
  parts.End();
}

// One entry in the menu itself, or a submenu of entries with its own conditions.
void ReadUIExtensionBody(Children& body) {
  ReadCallback(body);
  Children menu(body.Take("MenuExtensionSubscription"));
  OneOf(menu.Take("AddToMenu"), kMenus);
  if (menu.Next("Submenu")) {
    Children submenu(menu.Take("Submenu"));
    ReadDisplayCondition(submenu);
    do ReadMenuItem(submenu.Take("MenuItem"));
    while (submenu.Next("MenuItem"));
    submenu.End();
  } else {
    ReadMenuItem(menu.Take("MenuItem"));
  }
  menu.End();
}

// A ListEventSubscription or TxnEventSubscription: the record type, then
// one or more operations.
void ReadEvents(const pugi::xml_node& events, const std::string& kind, Texts operations) {
  Children parts(events);
  RequireWord(parts.Take(kind + "EventType"));
  const std::string operation = kind + "EventOperation";
  do OneOf(parts.Take(operation), operations);
  while (parts.Next(operation));
  parts.End();
}

void ReadDataEventBody(Children& body) {
  ReadCallback(body);
  OneOf(body.Take("DeliveryPolicy"), kDeliveryPolicies);
  OneOf(body.Take("TrackLostEvents"), kLostEventTracking);
  if (!body.Next("ListEventSubscription") && !body.Next("TxnEventSubscription"))
    Refuse("DataEventSubscriptionAdd needs a ListEventSubscription or a TxnEventSubscription.");
  for (;;) {
    if (body.Next("ListEventSubscription"))
      ReadEvents(body.Take("ListEventSubscription"), "List", kListOperations);
    else if (body.Next("TxnEventSubscription"))
      ReadEvents(body.Take("TxnEventSubscription"), "Txn", kTxnOperations);
    else
      break;
  }
}

void AppendSubscription(pugi::xml_node out, std::string_view ret) { AppendStored(out, ret, "Subscription"); }

bool HoldsAlready(Database& db, const std::string& subscriber, const SubscriptionKind& kind, const std::string& ret) {
  auto query = db.Cached("SELECT 1 FROM subscriptions WHERE subscriber_id = ? AND kind = ? AND ret = ?");
  const bool held = query->Bind(1, subscriber).Bind(2, kind.type).Bind(3, ret).Step();
  query->Reset();
  return held;
}

// Checks the add body of the kind (after its SubscriberID) with readBody and
// keeps it as the subscription's Ret. The very same subscription a second
// time is a taken name.
Status AddSubscription(MessageContext& message, const SubscriptionKind& kind, void (*readBody)(Children&)) {
  const std::string addTag = std::string(kind.stem) + "Add";
  const pugi::xml_node add = OnlyChild(message.in, addTag);
  Children body(add);
  const std::string subscriber = ReadSubscriber(body, addTag);
  readBody(body);
  body.End();

  pugi::xml_document held;
  pugi::xml_node ret = held.append_copy(add);
  ret.set_name((std::string(kind.stem) + "Ret").c_str());
  const std::string text = XmlText(ret);
  Database& db = message.request.file.Db();
  if (HoldsAlready(db, subscriber, kind, text))
    return Failure(status::NameInUse, "The subscriber " + subscriber + " already holds this " +
                                          std::string(kind.stem) + ".");
  db.Cached("INSERT INTO subscriptions (subscriber_id, kind, ret) VALUES (?, ?, ?)")
      ->Bind(1, subscriber)
      .Bind(2, kind.type)
      .Bind(3, text)
      .Run();
  AppendSubscription(message.out, text);
  return Success();
}

// Every subscription of the kind, or of the kind and one subscriber, in the
// order they were added.
Status ListSubscriptions(MessageContext& message, const SubscriptionKind& kind, const std::string& subscriber = {}) {
  auto query = message.request.file.Db().Cached(
      "SELECT ret FROM subscriptions WHERE kind = ?1 AND (?2 = '' OR subscriber_id = ?2) ORDER BY id");
  query->Bind(1, kind.type).Bind(2, subscriber);
  bool found = false;
  while (query->Step()) {
    AppendSubscription(message.out, query->Text(0));
    found = true;
  }
  return found ? Success() : NothingFound();
}

}  // namespace

Status AnswerUIEventSubscriptionAdd(MessageContext& message) {
  return AddSubscription(message, kUIEvent, &ReadUIEventBody);
}

Status AnswerUIExtensionSubscriptionAdd(MessageContext& message) {
  return AddSubscription(message, kUIExtension, &ReadUIExtensionBody);
}

Status AnswerDataEventSubscriptionAdd(MessageContext& message) {
  return AddSubscription(message, kDataEvent, &ReadDataEventBody);
}

// The UI event and data event queries name no subscriber: they list every one's.
Status AnswerUISubscriptionQuery(MessageContext& message) {
  Children(message.in).End();
  return ListSubscriptions(message, kUIEvent);
}

Status AnswerDataEventSubscriptionQuery(MessageContext& message) {
  Children(message.in).End();
  return ListSubscriptions(message, kDataEvent);
}

Status AnswerUIExtensionSubscriptionQuery(MessageContext& message) {
  Children query(message.in);
  const std::string subscriber = ReadSubscriber(query, message.in.name());
  query.End();
  return ListSubscriptions(message, kUIExtension, subscriber);
}

// Deletes every subscription of one kind of one subscriber; none is a
// missing object.
Status AnswerSubscriptionDel(MessageContext& message) {
  Children request(message.in);
  const std::string subscriber = ReadSubscriber(request, message.in.name());
  const std::string type = OneOf(request.Take("SubscriptionType"), kKindTypes);
  request.End();
  Database& db = message.request.file.Db();
  auto count = db.Cached("SELECT count(*) FROM subscriptions WHERE subscriber_id = ? AND kind = ?");
  count->Bind(1, subscriber).Bind(2, type).Step();
  const int64_t held = count->Integer(0);
  count->Reset();
  if (held == 0) return NotFound(type + " subscriptions of " + subscriber);
  db.Cached("DELETE FROM subscriptions WHERE subscriber_id = ? AND kind = ?")->Bind(1, subscriber).Bind(2, type).Run();
  pugi::xml_node ret = message.out.append_child("SubscriptionDelRet");
  AppendText(ret, "SubscriberID", subscriber);
  AppendText(ret, "SubscriptionType", type);
  AppendText(ret, "TimeDeleted", FormatDateTime(message.request.Now()));
  return Success();
}

}  // namespace pellamor::fenwold
