// The request builder: every fwXML request of the library is built, sent and
// checked in one.
//
// A builder collects the request fragment by fragment (the envelope, elements,
// aggregates), joins it once when it is sent, hands it to the session's
// request processor and reads the status of the first response into
// ErrNumber and ErrMsg; the caller tests ErrNumber and walks the returned
// document. It keeps no reference to the session: each use reads this
// thread's session state (request processor, ticket, fwXML version).
//
// Calling order of a request: NewClear (or NewClearSubscriptions), the body,
// NewSendRequest (or NewSendSubscriptionRequest), then ErrNumber, ErrMsg and
// the document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pellamor/core/LibraryObject.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Variant.h"
#include "platform/xml/Dom.h"

namespace pellamor {

class xmlBldr : public LibraryObject {
public:
  // Appends XMLString as it stands, unescaped; returns the empty text.
  std::string InsertRawXML(const std::string& XMLString);
  // The status of the last send: the product's statusCode (its "no matching
  // record", 1, reads as 0) or the number of the failure; 0 before any send.
  int32_t ErrNumber() const;
  // The product's statusMessage, or the description of the failure.
  std::string ErrMsg() const;
  // The request built so far, joined.
  std::string GetXML();
  // Drops the request being built; the last request text and status stay.
  void Clear() noexcept;
  void CreateRptTop();
  // Starts a request with the XML declaration and DOCTYPE of the session's
  // fwXML version.
  void CreateTop();

  // Element writers. An element whose minimum fwXML version the session has
  // not reached is left out without a word. Values are escaped; tag and
  // attribute names are written as they are.
  //
  // <TagName>Value</TagName>, unless Value is empty and ForceNull is False.
  void CreateElement2(const std::string& TagName, const std::string& Value, bool ForceNull,
                      automation::Currency MinVersion);
  // <TagName>Value</TagName>, also for an empty Value.
  void CreateElement(const std::string& TagName, const std::string& Value,
                     std::optional<automation::Currency> MinVersion = std::nullopt);
  // <Tag>yyyy-mm-dd</Tag>; nothing for the empty date.
  void CreateDateElement(const std::string& Tag, automation::Date d, automation::Currency MinVersion);
  // <TagName/>
  void CreateBlankTag(const std::string& TagName);
  // <TagName Attrib = "Value">; TagName becomes the last aggregate.
  void OpenAggregate(const std::string& TagName, const std::string& Attrib, const std::string& Value);
  // <TagName>; TagName becomes the last aggregate.
  void OpenAggregateOnly(const std::string& TagName);
  // </TagName>. An empty TagName closes the last aggregate opened (one name
  // is remembered, not a stack) and is given that name.
  void EndAggregate(std::string& TagName);
  void EndAggregate(std::string_view TagName = {});
  // The text, escaped, without a tag.
  void EnterValueOnly(const std::string& TagName);

  // Record requests, queries and filters, and save files: these arrive with
  // the record types and fail until then.
  xmldom::Document QueryFullTableExecute(const std::string& QueryName, int32_t MaxRows);
  xmldom::Document QuerySingleExecute(const std::string& QueryType, const std::string& sValue,
                                      const std::string& sIdentifier, int32_t MaxRows, int32_t ObjType,
                                      std::optional<std::string> sFilterType = std::nullopt,
                                      std::optional<bool> IncludeDataExtensions = std::nullopt);
  automation::Variant InsertAccountFilter(const automation::BoundedArray<std::string>& Accounts,
                                          bool WithChildren);
  automation::Variant InsertEntityFilter(const automation::BoundedArray<std::string>& Entities,
                                         bool WithChildren);
  int32_t InsertDateFilter(const std::string& FilterType, std::optional<automation::Date> FromDate,
                           std::optional<automation::Date> ToDate, std::optional<int32_t> DateMacro);
  void InsertQueryRs(const automation::Ref<automation::Object>& o, int16_t iRequestId);
  void InsertAddRq(const automation::Ref<automation::Object>& o, int16_t iRequestId);
  void InsertModRq(const automation::Ref<automation::Object>& o, int16_t iRequestId);

  // Starts a subscription request; it goes to the processor's ProcessSubscription.
  void NewClearSubscriptions();
  // Starts a request: envelope head, <FWXML>, <FWXMLMsgsRq onError = "continueOnError">.
  void NewClear();

  void IOClear();
  xmldom::Document ReadXml(const std::string& sFile);
  int32_t SaveToFile(const std::string& Path);

  // A one-record request with requestID "2", built by the caller between the
  // two; failures go into ErrNumber and ErrMsg instead of being raised.
  std::string XMLInsertBegin(const std::string& QueryType, const std::string& InsertCmd);
  xmldom::Document XMLInsertFinish(const std::string& QueryType, const std::string& InsertCmd);

  // Sends the request as it stands and returns the response document with
  // its status read. A failure of the request processor sets the status to
  // its number and description and is raised again from "XMLBldr".
  xmldom::Document SendToFW();
  // Closes the envelope that NewClear or NewClearSubscriptions opened and sends.
  xmldom::Document NewSendRequest();
  xmldom::Document NewSendSubscriptionRequest();

  void AddDataExtTag(bool bAdd, int32_t mObjectType);
  std::string XMLQuerySingleExecute(const std::string& QueryType, const std::string& sValue,
                                    const std::string& sIdentifier, int32_t MaxRows, int32_t ObjType,
                                    std::optional<std::string> sFilterType = std::nullopt,
                                    std::optional<bool> IncludeDataExtensions = std::nullopt);

  // Closes the envelope, sends it with ProcessRequest and returns the
  // response text unparsed; the request stays in the builder.
  std::string XMLSendToFW();

  // The text as an element or attribute value of a request: the XML
  // specials and "@" as references, the characters of Windows-1252 codes 128
  // to 255 as references with that code ("é" is "&#233;", "€" "&#128;"), and
  // the control characters that no XML document may hold left out.
  static std::string EscapeXML(std::string_view text);

  const automation::MemberTable* Members() const noexcept override;

private:
  enum class Route { Request, Subscription };

  void AppendElement(std::string_view tag, std::string_view value);
  void AppendCloseTag(std::string_view tag);
  void JoinFragments();
  void CloseEnvelope(std::string_view messagesTag);
  void ResetStatus() noexcept;
  void SetStatus(int32_t number, std::string message);
  xmldom::Document NewResponseDocument();
  std::string Transmit(Route route);
  [[noreturn]] void FailSend(const automation::ComError& failure);
  void ReadStatus(const xmldom::Document& response);
  void SetUnreadable(std::string_view reason);
  // EndAggregate as a late-bound client calls it, with TagName optional.
  void EndAggregateOptional(std::optional<std::string>& TagName);

  std::string request_;        // the last join: the request as sent
  std::string statusCode_;     // the status code as text
  std::string statusMessage_;
  std::string fragments_;      // the request being built, its fragments end to end
  std::string lastAggregate_;
  bool subscriptionEnvelope_ = false;  // NewClearSubscriptions opened the request
};

// How a send creates the document it loads the response into. Error 429 from
// it means that the XML parser cannot be created: the send shows the parser
// notice and raises XmlParserMissing. Null restores the platform's document.
// Returns the factory it replaces.
using ResponseDocumentFactory = xmldom::Document (*)();
ResponseDocumentFactory SetResponseDocumentFactory(ResponseDocumentFactory factory) noexcept;

// Shows the notice that the XML parser must be installed and returns when the
// user has closed it. The forms layer installs its window here; until then
// nothing is shown. Returns the hook it replaces.
using ParserNoticeHook = void (*)();
ParserNoticeHook SetParserNoticeHook(ParserNoticeHook hook) noexcept;

}  // namespace pellamor
