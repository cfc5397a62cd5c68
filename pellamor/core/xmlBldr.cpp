// The builder's envelope, sending and status. The element writers and the
// escaping are in xmlBldrWriters.cpp.
#include "pellamor/core/xmlBldr.h"

#include <atomic>
#include <limits>

#include "pellamor/core/DebugLog.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmBase.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"
#include "platform/xml/Windows1252.h"

namespace pellamor {

using automation::ComError;

namespace {

// The envelope head names the DOCTYPE of the session's fwXML version; 1.0
// (and a session that has not said) gets the declaration without encoding.
constexpr std::string_view Version1Head =
    "<?xml version=\"1.0\" ?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 1.0//EN' >";
constexpr std::string_view VersionedHeadStart =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ ";
constexpr std::string_view VersionedHeadEnd = "//EN' >";

constexpr std::string_view RootTag = "FWXML";
constexpr std::string_view MessagesTag = "FWXMLMsgsRq";
constexpr std::string_view SubscriptionMessagesTag = "FWXMLSubscriptionMsgsRq";

xmldom::Document PlatformDocument() { return xmldom::Document::New(); }

std::atomic<ResponseDocumentFactory> documentFactory{&PlatformDocument};
std::atomic<ParserNoticeHook> parserNotice{nullptr};

void ShowBuilderParserNotice() {
  if (const ParserNoticeHook show = parserNotice.load()) show();
}

// The request moves into the call's arguments and back into the builder
// afterwards (also when the call fails), and the response moves out of the
// result: a long request or response crosses the late-bound call without a
// copy, and the builder keeps its buffer.
std::string CallRequestProcessor(RequestText& request, bool subscription) {
  const SessionState& session = Session();
  // Held here, so that a processor that ends the session from inside the
  // call does not go away under it.
  const automation::Ref<automation::Object> processor = session.requestProcessor;
  if (!processor)
    throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, {},
                                   "the session has no request processor: connect with FWConnection first");
  automation::Arguments args;
  if (!subscription) args.emplace_back(session.ticket);
  automation::Variant& lent = args.emplace_back(request.Take());
  struct GiveBack {
    RequestText& request;
    automation::Variant& lent;
    ~GiveBack() {
      if (lent.Type() == automation::VarType::String) request.TakeBack(std::move(lent).ToString());
    }
  } giveBack{request, lent};
  return automation::Invoke(*processor, subscription ? "ProcessSubscription" : "ProcessRequest", args).ToString();
}

// The product's status 1 ("no matching record") is success for the library,
// and so is a code that is not a number.
std::string StatusCodeText(std::string text) {
  if (!automation::IsNumericText(text) || automation::Val(text) == 1) return "0";
  return text;
}

}  // namespace

ResponseDocumentFactory SetResponseDocumentFactory(ResponseDocumentFactory factory) noexcept {
  return documentFactory.exchange(factory ? factory : &PlatformDocument);
}

ParserNoticeHook SetParserNoticeHook(ParserNoticeHook hook) noexcept { return parserNotice.exchange(hook); }

// ---- The request text ----

std::string xmlBldr::InsertRawXML(const std::string& XMLString) {
  fragments_ += XMLString;
  return {};
}

std::string xmlBldr::GetXML() { return std::string(fragments_.View()); }

void xmlBldr::Clear() noexcept {
  fragments_.clear();
  subscriptionEnvelope_ = false;
}

void xmlBldr::ClearReleasingRoom() noexcept {
  Clear();
  fragments_.Release();
}

// ---- The envelope ----

void xmlBldr::CreateRptTop() { fragments_ += "<?xml version=\"1.0\" ?>"; }

void xmlBldr::CreateTop() {
  Clear();
  const std::string& version = Session().fwXMLVersion;
  if (version.empty() || version == "1.0") {
    fragments_ += Version1Head;
    return;
  }
  // The version text stands as the product reported it, country prefix and all.
  fragments_.append(VersionedHeadStart).append(version).append(VersionedHeadEnd);
}

void xmlBldr::NewClear() {
  CreateTop();
  OpenAggregateOnly(std::string(RootTag));
  OpenAggregate(std::string(MessagesTag), "onError", "continueOnError");
}

void xmlBldr::NewClearSubscriptions() {
  CreateTop();
  OpenAggregateOnly(std::string(RootTag));
  OpenAggregateOnly(std::string(SubscriptionMessagesTag));
  subscriptionEnvelope_ = true;
}

std::string xmlBldr::XMLInsertBegin(const std::string& QueryType, const std::string& InsertCmd) {
  NewClear();
  OpenAggregate(QueryType, "requestID", "2");
  OpenAggregateOnly(InsertCmd);
  return {};
}

xmldom::Document xmlBldr::XMLInsertFinish(const std::string& QueryType, const std::string& InsertCmd) {
  EndAggregate(InsertCmd);
  EndAggregate(QueryType);
  try {
    return NewSendRequest();
  } catch (const ComError& failure) {
    SetStatus(failure.Number(), failure.Description());
    return {};
  }
}

// ---- Sending ----

void xmlBldr::CloseEnvelope(std::string_view messagesTag) {
  AppendCloseTag(messagesTag);
  AppendCloseTag(RootTag);
}

xmldom::Document xmlBldr::NewSendRequest() {
  CloseEnvelope(MessagesTag);
  return SendToFW();
}

xmldom::Document xmlBldr::NewSendSubscriptionRequest() {
  CloseEnvelope(SubscriptionMessagesTag);
  return SendToFW();
}

// Every send starts from a clean status, so that a response without one can
// never pass off the previous request's status as its own.
xmldom::Document xmlBldr::SendToFW() {
  ResetStatus();
  xmldom::Document response = NewResponseDocument();
  // Subscriptions are told by the envelope this builder opened; a value that
  // happens to hold the subscription tag does not reroute a request.
  const std::string text = Transmit(subscriptionEnvelope_ ? Route::Subscription : Route::Request);
  Clear();
  // The product answers characters 128 to 159 with references in its code
  // page, as the requests carry them ("&#150;" is the en dash).
  xmldom::LoadWithWindows1252References(response, text);
  ReadStatus(response);
  return response;
}

// The same steps as SendToFW's, a missing parser included, so that a reader
// of its own meets every failure that a response document would.
std::string xmlBldr::NewSendRequestTextKept() {
  CloseEnvelope(MessagesTag);
  ResetStatus();
  NewResponseDocument();
  return Transmit(Route::Request);
}

std::string xmlBldr::NewSendRequestText() {
  std::string text = NewSendRequestTextKept();
  Clear();
  return text;
}

// Always ProcessRequest: this send closes a request envelope.
std::string xmlBldr::XMLSendToFW() {
  CloseEnvelope(MessagesTag);
  ResetStatus();
  return Transmit(Route::Request);
}

void xmlBldr::ResetStatus() noexcept {
  statusCode_.clear();
  statusMessage_.clear();
}

// Only a document that cannot be created means a missing parser: any other
// 429 (from the request processor, say) is an ordinary send failure.
xmldom::Document xmlBldr::NewResponseDocument() {
  try {
    return documentFactory.load()();
  } catch (const ComError& failure) {
    if (failure.Number() != automation::errors::CannotCreateObject) FailSend(failure);
    ShowBuilderParserNotice();
    throw errors::XmlParserMissing.Error();
  }
}

// The debug log holds the request before the processor sees it, and the
// response only once the processor has answered.
std::string xmlBldr::Transmit(Route route) {
  try {
    LogDebug("<OUTGOING>");
    LogDebug(fragments_);
    LogDebug("</OUTGOING>");
    std::string response = CallRequestProcessor(fragments_, route == Route::Subscription);
    LogDebug("<RETURNS>");
    LogDebug(response);
    LogDebug("</RETURNS>");
    return response;
  } catch (const ComError& failure) {
    FailSend(failure);
  }
}

// The processor's own number reaches the caller, from the builder.
void xmlBldr::FailSend(const ComError& failure) {
  SetStatus(failure.Number(), failure.Description());
  throw ComError(failure.Number(), "XMLBldr", failure.Description());
}

// ---- Status ----

bool xmlBldr::Readable(const xmldom::ParseErrorInfo& fault, bool answered) {
  if (fault.Failed()) {
    SetUnreadable(RefusalOf(fault));
    return false;
  }
  if (!answered) {
    SetUnreadable("it holds no response element");
    return false;
  }
  return true;
}

void xmlBldr::ReadStatus(const xmldom::ParseErrorInfo& fault, bool answered, const std::string& statusCode,
                         const std::string& statusMessage) {
  if (!Readable(fault, answered)) return;
  statusCode_ = StatusCodeText(statusCode);
  statusMessage_ = statusMessage;
}

void xmlBldr::ReadStatus(const xmldom::Document& response) {
  const xmldom::Node first = FirstResponseElement(response);
  if (!Readable(response.ParseError(), !first.IsNull())) return;
  // Only the first response sets the status; the severity and the request
  // identifier are not read.
  const xmldom::AttributeList attributes = first.Attributes();
  for (int32_t i = 0; i < attributes.Length(); ++i) {
    const xmldom::Attribute attribute = attributes.Item(i);
    const std::string name = attribute.BaseName();
    if (name == "statusCode")
      statusCode_ = StatusCodeText(attribute.Text());
    else if (name == "statusMessage")
      statusMessage_ = attribute.Text();
  }
}

void xmlBldr::SetUnreadable(std::string_view reason) {
  SetStatus(errors::ResponseUnreadable.number, errors::ResponseUnreadable.Describe(reason));
}

void xmlBldr::SetStatus(int32_t number, std::string message) {
  statusCode_ = std::to_string(number);
  statusMessage_ = std::move(message);
}

// A code beyond 32 bits still reads as the failure it is, at the nearer end
// of the range: a getter never raises.
int32_t xmlBldr::ErrNumber() const {
  const double code = automation::Val(statusCode_);
  if (code >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (code <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return automation::CLng(code);
}

std::string xmlBldr::ErrMsg() const { return statusMessage_; }

// ---- Late binding ----

void xmlBldr::EndAggregateOptional(std::optional<std::string>& TagName) {
  if (TagName)
    EndAggregate(*TagName);
  else
    EndAggregate();
}

const automation::MemberTable* xmlBldr::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("xmlBldr", {
      Method<&xmlBldr::InsertRawXML>("InsertRawXML"),
      Get<&xmlBldr::ErrNumber>("ErrNumber"),
      Get<&xmlBldr::ErrMsg>("ErrMsg"),
      Method<&xmlBldr::GetXML>("GetXML"),
      Method<&xmlBldr::Clear>("Clear"),
      Method<&xmlBldr::CreateRptTop>("CreateRptTop"),
      Method<&xmlBldr::CreateTop>("CreateTop"),
      Method<&xmlBldr::CreateElement2>("CreateElement2"),
      Method<&xmlBldr::CreateElement>("CreateElement"),
      Method<&xmlBldr::CreateDateElement>("CreateDateElement"),
      Method<&xmlBldr::CreateBlankTag>("CreateBlankTag"),
      Method<&xmlBldr::OpenAggregate>("OpenAggregate"),
      Method<&xmlBldr::OpenAggregateOnly>("OpenAggregateOnly"),
      Method<&xmlBldr::EndAggregateOptional>("EndAggregate"),
      Method<&xmlBldr::EnterValueOnly>("EnterValueOnly"),
      Method<&xmlBldr::QueryFullTableExecute>("QueryFullTableExecute"),
      Method<&xmlBldr::QuerySingleExecute>("QuerySingleExecute"),
      Method<&xmlBldr::InsertAccountFilter>("InsertAccountFilter"),
      Method<&xmlBldr::InsertEntityFilter>("InsertEntityFilter"),
      Method<&xmlBldr::InsertDateFilter>("InsertDateFilter"),
      Method<&xmlBldr::InsertQueryRs>("InsertQueryRs"),
      Method<&xmlBldr::InsertAddRq>("InsertAddRq"),
      Method<&xmlBldr::InsertModRq>("InsertModRq"),
      Method<&xmlBldr::NewClearSubscriptions>("NewClearSubscriptions"),
      Method<&xmlBldr::NewClear>("NewClear"),
      Method<&xmlBldr::IOClear>("IOClear"),
      Method<&xmlBldr::ReadXml>("ReadXml"),
      Method<&xmlBldr::SaveToFile>("SaveToFile"),
      Method<&xmlBldr::XMLInsertBegin>("XMLInsertBegin"),
      Method<&xmlBldr::XMLInsertFinish>("XMLInsertFinish"),
      Method<&xmlBldr::SendToFW>("SendToFW"),
      Method<&xmlBldr::NewSendRequest>("NewSendRequest"),
      Method<&xmlBldr::NewSendSubscriptionRequest>("NewSendSubscriptionRequest"),
      Method<&xmlBldr::AddDataExtTag>("AddDataExtTag"),
      Method<&xmlBldr::XMLQuerySingleExecute>("XMLQuerySingleExecute"),
      Method<&xmlBldr::XMLSendToFW>("XMLSendToFW"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
