// The request builder: every fwXML request of the library is built, sent and
// checked in one.
//
// A builder appends the request fragment by fragment (the envelope, elements,
// aggregates) to one text, hands that text to the session's
// request processor and reads the status of the first response into
// ErrNumber and ErrMsg; the caller tests ErrNumber and walks the returned
// document. It keeps no reference to the session: each use reads this
// thread's session state (request processor, ticket, fwXML version). Around
// every send it writes the thread's debug log (pellamor/core/DebugLog.h).
//
// Calling order of a request: NewClear (or NewClearSubscriptions), the body,
// NewSendRequest (or NewSendSubscriptionRequest), then ErrNumber, ErrMsg and
// the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <string_view>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/RequestText.h"
#include "pellamor/core/SessionState.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Variant.h"
#include "platform/xml/Dom.h"

namespace pellamor {

namespace winsys {
class FileReplacement;
}

class pmBase;

class xmlBldr : public LibraryObject {
public:
  // Appends XMLString as it stands, unescaped; returns the empty text.
  std::string InsertRawXML(const std::string& XMLString);
  // The status of the last send: the product's statusCode (its "no matching
  // record", 1, reads as 0) or the number of the failure; 0 before any send.
  int32_t ErrNumber() const;
  // The product's statusMessage, or the description of the failure.
  std::string ErrMsg() const;
  // The request built so far.
  std::string GetXML();
  // Drops the request being built; the last status stays.
  void Clear() noexcept;
  // Clear, and gives back the room that the requests were written into, and
  // that of a request shared (ShareWritten) once its holders let go of it: a
  // builder kept between long requests holds no room as long as its last
  // request while it waits.
  void ClearReleasingRoom() noexcept;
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
  // CreateElement for the library's own record tables, which hold their tags
  // and values as they stand: nothing is copied to write them. Most of their
  // elements name no version, which every session reaches: those are written
  // without asking the session.
  void WriteElement(std::string_view tag, std::string_view value, automation::Currency minVersion) {
    if (minVersion == automation::Currency() || SessionReaches(minVersion)) AppendElement(tag, value);
  }
  // <Tag>yyyy-mm-dd</Tag>; nothing for the empty date.
  void CreateDateElement(const std::string& Tag, automation::Date d, automation::Currency MinVersion);
  // <TagName/>
  void CreateBlankTag(const std::string& TagName);
  // <TagName Attrib = "Value">; TagName becomes the last aggregate.
  void OpenAggregate(const std::string& TagName, const std::string& Attrib, const std::string& Value);
  // <TagName>; TagName becomes the last aggregate.
  void OpenAggregateOnly(const std::string& TagName);
  // OpenAggregateOnly for the library's own record tables, which hold their
  // tags as they stand for as long as the library is loaded: nothing is
  // copied to write one or to remember it.
  void OpenTableAggregate(std::string_view tag);
  // </TagName>. An empty TagName closes the last aggregate opened (one name
  // is remembered, not a stack) and is given that name.
  void EndAggregate(std::string& TagName);
  void EndAggregate(std::string_view TagName = {});
  // The text, escaped, without a tag.
  void EnterValueOnly(const std::string& TagName);

  // One-query requests, built and sent in one call: the builder's earlier
  // fragments are dropped. QueryFullTableExecute sends <QueryName
  // requestID = "1"></QueryName> and never a MaxReturned.
  xmldom::Document QueryFullTableExecute(const std::string& QueryName, int32_t MaxRows);
  // <QueryType requestID = "1">, MaxReturned (when MaxRows is not 0), the
  // criterion <sIdentifier>sValue</sIdentifier> (inside an sFilterType
  // aggregate when one is named), the custom-field owners, </QueryType>.
  xmldom::Document QuerySingleExecute(const std::string& QueryType, const std::string& sValue,
                                      const std::string& sIdentifier, int32_t MaxRows,
                                      foEnumListObjectType ObjType,
                                      std::optional<std::string> sFilterType = std::nullopt,
                                      std::optional<bool> IncludeDataExtensions = std::nullopt);
  // <AccountFilter> (or <EntityFilter>) with one FullName per name, or with
  // WithChildren one FullNameWithChildren holding the first name alone. An
  // array without elements raises error 9 after the opening tag.
  automation::Variant InsertAccountFilter(const automation::BoundedArray<std::string>& Accounts,
                                          bool WithChildren);
  automation::Variant InsertEntityFilter(const automation::BoundedArray<std::string>& Entities,
                                         bool WithChildren);
  // The same filter under any tag (TimeTrackingEntityFilter).
  void WriteNameFilter(std::string_view filterTag, const automation::BoundedArray<std::string>& names,
                       bool WithChildren);
  // <F DateRangeFilter> with whatever it is given: From and To dates (the
  // zero date writes nothing; "Modified" dates carry the time from fwXML 2.0
  // on, every other filter plain dates) and a date macro by its key.
  int32_t InsertDateFilter(const std::string& FilterType, std::optional<automation::Date> FromDate,
                           std::optional<automation::Date> ToDate, std::optional<fwEnumDateMacro> DateMacro);
  // A record's request element: <XQueryRs requestID = "n"><XRet> (the saved
  // form of a save file), <XAddRq ...><XAdd> or <XModRq ...><XMod>, the
  // body the record writes, and the end tags. X is the stem of the record's
  // object type ("Customer").
  void InsertQueryRs(const automation::Ref<pmBase>& o, int32_t iRequestId);
  // What writes the body of a record that the caller holds, in place of the
  // record's own XMLQueryRs, XMLInsert or XMLModify: a caller that writes
  // many records hands each what they all share, looked up once. It refers
  // to the caller's function, which outlives the call it is handed to.
  class HeldBody {
  public:
    template <class Write>
    HeldBody(const Write& write) noexcept  // NOLINT: a function is handed as it is
        : write_(&write),
          call_([](const void* held, xmlBldr& builder) { (*static_cast<const Write*>(held))(builder); }) {}
    void operator()(xmlBldr& builder) const { call_(write_, builder); }

  private:
    const void* write_;
    void (*call_)(const void* held, xmlBldr& builder);
  };
  // InsertQueryRs of a record that the caller holds, its body written by
  // body: a save file of many records takes no reference to the builder or
  // to a record for each record.
  void InsertSavedForm(pmBase& o, int32_t iRequestId, const HeldBody& body);
  void InsertAddRq(const automation::Ref<pmBase>& o, int32_t iRequestId);
  // The add request of a record that the product keeps as one of several
  // types of its own, stem naming it ("BillPaymentCheck" asks
  // <BillPaymentCheckAddRq><BillPaymentCheckAdd>).
  void InsertAddRqAs(std::string_view stem, const automation::Ref<pmBase>& o, int32_t iRequestId);
  void InsertModRq(const automation::Ref<pmBase>& o, int32_t iRequestId);
  // InsertAddRq (InsertAddRqAs when stem is given) and InsertModRq of a
  // record that the caller holds, with body as in InsertSavedForm: a commit
  // of many records takes no reference to the builder or to a record for
  // each record.
  void InsertHeldAdd(pmBase& o, int32_t iRequestId, const HeldBody& body, std::string_view stem = {});
  void InsertHeldMod(pmBase& o, int32_t iRequestId, const HeldBody& body);
  // The length of the request written so far and the text written after a
  // length: what a record's body wrote, which the record keeps and hands
  // back unchanged to AppendWritten.
  size_t WrittenLength() const noexcept { return fragments_.size(); }
  std::string_view WrittenSince(size_t length) const noexcept { return fragments_.View().substr(length); }
  void AppendWritten(std::string_view text) { fragments_ += text; }
  // Hands over the request written so far, which outlives the builder's next
  // one in the hands of those that share it, and leaves the builder empty;
  // its block serves the builder's requests again once they let go of it.
  std::shared_ptr<const std::string> ShareWritten() { return fragments_.Share(); }
  // Makes room for a request of `length` in all, so that a long request is
  // written into one buffer, not copied into ever larger ones.
  void ReserveLength(size_t length) { fragments_.reserve(length); }

  // Starts a subscription request; it goes to the processor's ProcessSubscription.
  void NewClearSubscriptions();
  // Starts a request: envelope head, <FWXML>, <FWXMLMsgsRq onError = "continueOnError">.
  void NewClear();

  // Save files: IOClear starts one (<Pellamor><FWXMLMsgsRq ...>), the
  // collection writes each record with InsertQueryRs, SaveToFile closes the
  // envelope and writes the text and a line end to Path (an existing file is
  // replaced; the fragments stay). ReadXml gives the file's document, empty
  // for a file that is missing or not well-formed; an empty file is error 62.
  void IOClear();
  xmldom::Document ReadXml(const std::string& sFile);
  int32_t SaveToFile(const std::string& Path);
  // A save file written into its file as it is made, for a writer of many
  // records, so that a long file never stands whole in memory: begun as
  // IOClear begins one, in a temporary sibling of Path (a file that cannot
  // be written raises as SaveToFile raises, before any record); after each
  // record, WriteOut hands what the builder holds to the file once it has
  // reached a piece's length, and drops it; End closes the envelope as
  // SaveToFile does and replaces the file at Path with the whole text. A
  // stream dropped before its End (a record that raised) removes the
  // sibling, leaving the file at Path as it was.
  class SaveFileStream {
  public:
    SaveFileStream(xmlBldr& builder, const std::string& Path);
    ~SaveFileStream();
    SaveFileStream(const SaveFileStream&) = delete;
    SaveFileStream& operator=(const SaveFileStream&) = delete;

    void WriteOut();
    // SaveToFile's result.
    int32_t End();

  private:
    xmlBldr& builder_;
    std::unique_ptr<winsys::FileReplacement> file_;
  };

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
  // NewSendRequest for a caller that reads the response itself (as compact
  // rows): the response's text as the processor gave it. The status is then
  // the caller's to hand back with ReadStatus. The request is dropped.
  std::string NewSendRequestText();
  // The same, leaving the request in the builder: the caller reads back
  // what it wrote (WrittenSince), then drops it (Clear).
  std::string NewSendRequestTextKept();
  // The status of a response read by the caller, by the rules that a
  // response document's status is read by: a text that is not well-formed
  // (its fault given) or one without an answer is unreadable; otherwise the
  // first answer's statusCode and statusMessage, as given.
  void ReadStatus(const xmldom::ParseErrorInfo& fault, bool answered, const std::string& statusCode,
                  const std::string& statusMessage);

  // The OwnerID elements that end every collection query: nothing unless
  // bAdd and fwXML 2.0; then "0" (the company's own custom fields), and the
  // registered owner GUID when an application field is assigned to the type.
  void AddDataExtTag(bool bAdd, foEnumListObjectType mObjectType);
  // QuerySingleExecute's request, sent with XMLSendToFW: the response text
  // unparsed, without status.
  std::string XMLQuerySingleExecute(const std::string& QueryType, const std::string& sValue,
                                    const std::string& sIdentifier, int32_t MaxRows, foEnumListObjectType ObjType,
                                    std::optional<std::string> sFilterType = std::nullopt,
                                    std::optional<bool> IncludeDataExtensions = std::nullopt);

  // Closes the envelope, sends it with ProcessRequest and returns the
  // response text unparsed; the request stays in the builder.
  std::string XMLSendToFW();

  // The text as an element or attribute value of a request: the XML
  // specials and "@" as references, the characters of Windows-1252 codes 128
  // to 255 as references with that code ("é" is "&#233;", "€" "&#128;").
  // A text that no XML document may hold (a control character other than
  // tab, line feed and carriage return, a byte that is not UTF-8, U+FFFE or
  // U+FFFF) the product cannot store: it raises UnstorableText, which names
  // the character and its position. The writers raise it the same way,
  // naming the element (or attribute) and, inside a record's body, the
  // record's element ("Name in CustomerAdd"), before anything is sent and
  // without writing the fragment.
  static std::string EscapeXML(std::string_view text);
  // Raises UnstorableText, naming field, for a value that a request could
  // not carry in the element named by field's first word, as the writers
  // refuse it: a character EscapeXML refuses, a direction control, or a
  // line break in an element of one line. For values from outside (a save
  // file) that no writer has seen.
  static void RequireStorableText(std::string_view field, std::string_view value);

  // Whether an application custom field of the session's company is assigned
  // to the object type (for Entity: to a customer, vendor, other name or
  // employee). Without a company: error 91.
  static bool ObjectTypeHasAppFields(foEnumListObjectType mObjectType);

  const automation::MemberTable* Members() const noexcept override;

private:
  enum class Route { Request, Subscription };

  void AppendElement(std::string_view tag, std::string_view value);
  // Appends value escaped; a value that the product cannot store raises
  // UnstorableText naming field (an attribute of attributeOf) and drops the
  // fragment begun at fragmentStart.
  void AppendValue(size_t fragmentStart, std::string_view value, std::string_view field,
                   std::string_view attributeOf = {});
  void AppendCloseTag(std::string_view tag);
  // Remembers a name given by a caller as the last aggregate opened.
  void NoteAggregate(std::string_view name);
  // The end tags of a save file's envelope.
  void CloseSaveFile();
  void CloseEnvelope(std::string_view messagesTag);
  void ResetStatus() noexcept;
  void SetStatus(int32_t number, std::string message);
  xmldom::Document NewResponseDocument();
  std::string Transmit(Route route);
  [[noreturn]] void FailSend(const automation::ComError& failure);
  void ReadStatus(const xmldom::Document& response);
  // False after setting the status unreadable: a fault, or no answer.
  bool Readable(const xmldom::ParseErrorInfo& fault, bool answered);
  void SetUnreadable(std::string_view reason);
  // EndAggregate as a late-bound client calls it, with TagName optional.
  void EndAggregateOptional(std::optional<std::string>& TagName);
  void WriteSingleQuery(const std::string& QueryType, const std::string& sValue, const std::string& sIdentifier,
                        int32_t MaxRows, foEnumListObjectType ObjType, const std::optional<std::string>& sFilterType,
                        std::optional<bool> IncludeDataExtensions);
  void WriteRecordRequest(pmBase& o, int32_t iRequestId, std::string_view requestSuffix,
                          std::string_view recordSuffix, const HeldBody& body, std::string_view stem = {});

  std::string statusCode_;     // the status code as text
  std::string statusMessage_;
  RequestText fragments_;      // the request being built, its fragments end to end: the request as sent
  // The name of the last aggregate opened: a record table's own tag as it
  // stands, or a copy of any other name in namedAggregate_.
  std::string_view lastAggregate_;
  std::string namedAggregate_;
  std::string_view recordBeingWritten_;  // the record element whose body is being written ("CustomerAdd")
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

// The Ret elements named retTag (any name when it is empty) of the save file
// at FilePath, each handed to read with its position from 1, in order. A file that holds no save file,
// a block without such an element, or one nested deeper than any save file,
// raises 0x80040405 from source naming the file's reason or the block's
// position; read raises the same for a
// record it cannot read (RaiseUnreadableSavedRecord).
void ForEachSavedRecord(const std::string& FilePath, std::string_view retTag, std::string_view source,
                        const std::function<void(const xmldom::Node& ret, int32_t position)>& read);
[[noreturn]] void RaiseUnreadableSavedRecord(std::string_view source, int32_t position, const std::string& reason);

}  // namespace pellamor
