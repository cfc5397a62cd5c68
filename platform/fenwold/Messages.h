// The product's messages: what a handler of one request message sees, the
// handlers, and the helpers they share for reading request elements.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Date.h"
#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/RecordStore.h"
#include "platform/fenwold/RecordTypes.h"
#include "platform/fenwold/Status.h"
#include "platform/fenwold/Values.h"
#include "platform/fenwold/XmlText.h"

namespace pellamor::fenwold {

// One request, as every message of it sees it.
struct RequestContext {
  CompanyFile& file;
  RecordStore records;
  Version version;        // the request's fwXML version
  HostSettings host;
  std::string fileMode;   // how the session opened the file: "SingleUser" or "MultiUser"
  StoredTexts stored;     // the stored Ret texts that the response takes as they stand

  RequestContext(CompanyFile& file, Version version, HostSettings host, std::string fileMode)
      : file(file), records(file.Db()), version(version), host(std::move(host)),
        fileMode(std::move(fileMode)) {}

  // The product's clock, for time stamps.
  automation::Date Now() const;
};

// One message: its request element, the response element to fill and, for
// the messages of the list engine, the record type it is about.
struct MessageContext {
  RequestContext& request;
  pugi::xml_node in;
  pugi::xml_node out;
  const RecordType* type = nullptr;
};

using MessageHandler = Status (*)(MessageContext&);

// ---- Company-wide queries (CompanyMessages.cpp) ----
Status AnswerHostQuery(MessageContext& message);
Status AnswerCompanyQuery(MessageContext& message);
Status AnswerPreferencesQuery(MessageContext& message);
Status AnswerCompanyActivityQuery(MessageContext& message);

// ---- The list engine (ListMessages.cpp) ----
Status AnswerListQuery(MessageContext& message);
Status AnswerEntityQuery(MessageContext& message);
Status AnswerTermsQuery(MessageContext& message);
Status AnswerListAdd(MessageContext& message);
Status AnswerListMod(MessageContext& message);
Status AnswerListDel(MessageContext& message);
Status AnswerListDeletedQuery(MessageContext& message);

// ---- Open bills and credits (Payables.cpp) ----
Status AnswerBillToPayQuery(MessageContext& message);

// ---- Custom fields (CustomFieldMessages.cpp) ----
Status AnswerDataExtDefQuery(MessageContext& message);
Status AnswerDataExtDefAdd(MessageContext& message);
Status AnswerDataExtDefMod(MessageContext& message);
Status AnswerDataExtDefDel(MessageContext& message);
Status AnswerDataExtAdd(MessageContext& message);
Status AnswerDataExtMod(MessageContext& message);
Status AnswerDataExtDel(MessageContext& message);

// ---- Subscriptions (SubscriptionMessages.cpp) ----
// The adds of UI event and menu extension subscriptions, the menu extension
// query and the deletion come in the subscription message set; the data
// event messages and the UI event query in the ordinary one.
Status AnswerUIEventSubscriptionAdd(MessageContext& message);
Status AnswerUISubscriptionQuery(MessageContext& message);
Status AnswerUIExtensionSubscriptionAdd(MessageContext& message);
Status AnswerUIExtensionSubscriptionQuery(MessageContext& message);
Status AnswerDataEventSubscriptionAdd(MessageContext& message);
Status AnswerDataEventSubscriptionQuery(MessageContext& message);
Status AnswerSubscriptionDel(MessageContext& message);

// Appends to ret one DataExtRet for every custom-field value of the record
// (its ListID; the empty text for the company) whose owner is in owners.
void AppendCustomFieldValues(Database& db, pugi::xml_node ret, std::string_view recordId,
                             const std::vector<std::string>& owners);
// Forgets the custom-field values of a deleted record.
void RemoveCustomFieldValues(Database& db, std::string_view recordId);

// ---- Reading request elements ----

// Refuses the request: an element the product does not expect where it stands.
[[noreturn]] void Unexpected(const pugi::xml_node& element);
[[noreturn]] void Refuse(std::string reason);
// The text of an element that must hold text only.
std::string LeafText(const pugi::xml_node& element);
// The one child element of parent, which must be called tag.
pugi::xml_node OnlyChild(const pugi::xml_node& parent, std::string_view tag);
// Refuses an element that the request's fwXML version does not have yet.
void RequireVersion(const MessageContext& message, const pugi::xml_node& element, Version since);

// What a reference element (ParentRef, ListObjRef, ...) names: a ListID, a
// full name, or both.
struct ReferenceName {
  std::string listId;
  std::string fullName;
  bool IsEmpty() const { return listId.empty() && fullName.empty(); }
  const std::string& Shown() const { return listId.empty() ? fullName : listId; }
};
ReferenceName ReadReferenceName(const pugi::xml_node& element);
// The record of the target (a record type or a name group) that name names;
// the message fails with InvalidReference, as met in `in`, when there is none.
StoredRecord RequireReference(RecordStore& records, std::string_view target, const ReferenceName& name,
                              std::string_view in);

pugi::xml_node AppendText(pugi::xml_node parent, std::string_view tag, std::string_view text);
// A reference element (ParentRef, APAccountRef, ...) naming the record.
pugi::xml_node AppendReference(pugi::xml_node parent, std::string_view tag, const StoredRecord& to);
// Appends the product's Ret element held as text. A text that is not one
// whole element fails the message: the record `name` is damaged.
pugi::xml_node AppendStored(pugi::xml_node parent, std::string_view ret, std::string_view name);

}  // namespace pellamor::fenwold
