/*
 * Turns the text of one request into the text of its response, for the ordinary and the
 * subscription message sets alike. The request is parsed, its version settled against the host
 * settings and its message set found before a transaction opens. Inside the transaction the
 * messages run in document order, each looked up by name in a route table, with its handler under
 * a savepoint. Failures take two ways: Refuse abandons the whole request before the commit, while
 * an error status undoes only its own message and is reported in the response.
 */
#include "platform/fenwold/Requests.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/fenwold/Messages.h"
#include "platform/fenwold/Product.h"
#include "platform/fenwold/RequestText.h"
#include "platform/fenwold/XmlText.h"

namespace pellamor::fenwold {
namespace {

// The versions from which routes are available; AnswerMessage compares them with the version of
// the request.
constexpr Version k1_0 = MakeVersion(1, 0);
constexpr Version k1_1 = MakeVersion(1, 1);
constexpr Version k2_0 = MakeVersion(2, 0);
constexpr Version k3_0 = MakeVersion(3, 0);

// The two message sets: the ordinary one, and the subscription one that
// ProcessSubscription answers.
enum class MessageSetKind { Ordinary, Subscription };

// What AnswerMessage needs to run a message: its handler, the lowest request version that may use
// it, and the one message set it belongs to.
struct Route {
  MessageHandler handler;
  Version since;
  // Set only for the generated list routes, whose shared handlers learn from it which record type
  // they serve. It is null for the other routes.
  const RecordType* type = nullptr;
  MessageSetKind set = MessageSetKind::Ordinary;
};

using RouteTable = std::unordered_map<std::string, Route>;

// The table is built on the first call and only read afterwards. Initialisation of a local static
// is thread-safe, so concurrent first calls build it once.
const RouteTable& Routes() {
  static const RouteTable routes = [] {
    RouteTable table = {
        {"HostQueryRq", {&AnswerHostQuery, k1_0}},
        {"CompanyQueryRq", {&AnswerCompanyQuery, k1_0}},
        {"PreferencesQueryRq", {&AnswerPreferencesQuery, k1_1}},
        {"CompanyActivityQueryRq", {&AnswerCompanyActivityQuery, k1_0}},
        {"EntityQueryRq", {&AnswerEntityQuery, k1_0}},
        {"TermsQueryRq", {&AnswerTermsQuery, k1_0}},
        {"ItemQueryRq", {&AnswerItemQuery, k1_0}},
        {"ListDelRq", {&AnswerListDel, k1_0}},
        {"ListDeletedQueryRq", {&AnswerListDeletedQuery, k2_0}},
        {"BillToPayQueryRq", {&AnswerBillToPayQuery, k2_0}},
        {"AgingReportQueryRq", {&AnswerReportQuery, k1_0}},
        {"BudgetSummaryReportQueryRq", {&AnswerReportQuery, k1_0}},
        {"CustomSummaryReportQueryRq", {&AnswerReportQuery, k1_0}},
        {"CustomDetailReportQueryRq", {&AnswerReportQuery, k1_0}},
        {"GeneralSummaryReportQueryRq", {&AnswerReportQuery, k1_0}},
        {"GeneralDetailReportQueryRq", {&AnswerReportQuery, k1_0}},
        {"JobReportQueryRq", {&AnswerReportQuery, k1_0}},
        {"TimeReportQueryRq", {&AnswerReportQuery, k1_0}},
        {"PayrollDetailReportQueryRq", {&AnswerReportQuery, k1_0}},
        {"PayrollSummaryReportQueryRq", {&AnswerReportQuery, k1_0}},
        {"JournalEntryAddRq", {&AnswerJournalEntryAdd, k1_0}},
        {"JournalEntryModRq", {&AnswerJournalEntryMod, k1_0}},
        {"CheckAddRq", {&AnswerBankingAdd, k1_0}},
        {"CheckModRq", {&AnswerBankingMod, k1_0}},
        {"CreditCardChargeAddRq", {&AnswerBankingAdd, k1_0}},
        {"CreditCardChargeModRq", {&AnswerBankingMod, k1_0}},
        {"CreditCardCreditAddRq", {&AnswerBankingAdd, k1_0}},
        {"CreditCardCreditModRq", {&AnswerBankingMod, k1_0}},
        {"InvoiceAddRq", {&AnswerSalesAdd, k1_0}},
        {"InvoiceModRq", {&AnswerSalesMod, k1_0}},
        {"BillAddRq", {&AnswerPurchaseAdd, k1_0}},
        {"BillModRq", {&AnswerPurchaseMod, k1_0}},
        {"VendorCreditAddRq", {&AnswerPurchaseAdd, k1_0}},
        {"VendorCreditModRq", {&AnswerPurchaseMod, k1_0}},
        {"ItemReceiptAddRq", {&AnswerPurchaseAdd, k1_0}},
        {"ItemReceiptModRq", {&AnswerPurchaseMod, k1_0}},
        {"PurchaseOrderAddRq", {&AnswerPurchaseAdd, k1_0}},
        {"PurchaseOrderModRq", {&AnswerPurchaseMod, k1_0}},
        {"ReceivePaymentAddRq", {&AnswerReceivePaymentAdd, k1_0}},
        {"ReceivePaymentModRq", {&AnswerReceivePaymentMod, k1_0}},
        {"SalesReceiptAddRq", {&AnswerSalesAdd, k1_0}},
        {"DepositAddRq", {&AnswerDepositAdd, k1_0}},
        {"ReceivePaymentToDepositQueryRq", {&AnswerReceivePaymentToDepositQuery, k1_0}},
        {"SalesTaxPaymentCheckAddRq", {&AnswerSalesTaxPaymentCheckAdd, k1_0}},
        {"ChargeAddRq", {&AnswerChargeAdd, k1_0}},
        {"ChargeModRq", {&AnswerChargeMod, k1_0}},
        {"InventoryAdjustmentAddRq", {&AnswerInventoryAdjustmentAdd, k1_0}},
        {"SalesReceiptModRq", {&AnswerSalesMod, k3_0}},
        {"CreditMemoAddRq", {&AnswerSalesAdd, k1_0}},
        {"CreditMemoModRq", {&AnswerSalesMod, k1_0}},
        {"EstimateAddRq", {&AnswerSalesAdd, k1_0}},
        {"EstimateModRq", {&AnswerSalesMod, k3_0}},
        {"SalesOrderAddRq", {&AnswerSalesAdd, k1_0}},
        {"SalesOrderModRq", {&AnswerSalesMod, k3_0}},
        {"BillPaymentCheckAddRq", {&AnswerBillPaymentAdd, k1_0}},
        {"BillPaymentCheckModRq", {&AnswerBillPaymentMod, k1_0}},
        {"BillPaymentCreditCardAddRq", {&AnswerBillPaymentAdd, k1_0}},
        {"BillPaymentCreditCardModRq", {&AnswerBillPaymentMod, k1_0}},
        {"BillPaymentQueryRq", {&AnswerBillPaymentQuery, k1_0}},
        {"TimeTrackingAddRq", {&AnswerTimeTrackingAdd, k1_0}},
        {"TimeTrackingModRq", {&AnswerTimeTrackingMod, k1_0}},
        {"TxnDelRq", {&AnswerTxnDel, k1_0}},
        {"TxnVoidRq", {&AnswerTxnVoid, k1_0}},
        {"TxnDeletedQueryRq", {&AnswerTxnDeletedQuery, k2_0}},
        {"DataExtDefQueryRq", {&AnswerDataExtDefQuery, k2_0}},
        {"DataExtDefAddRq", {&AnswerDataExtDefAdd, k2_0}},
        {"DataExtDefModRq", {&AnswerDataExtDefMod, k2_0}},
        {"DataExtDefDelRq", {&AnswerDataExtDefDel, k2_0}},
        {"DataExtAddRq", {&AnswerDataExtAdd, k2_0}},
        {"DataExtModRq", {&AnswerDataExtMod, k2_0}},
        {"DataExtDelRq", {&AnswerDataExtDel, k2_0}},
        {"UISubscriptionQueryRq", {&AnswerUISubscriptionQuery, k1_0}},
        {"DataEventSubscriptionAddRq", {&AnswerDataEventSubscriptionAdd, k1_0}},
        {"DataEventSubscriptionQueryRq", {&AnswerDataEventSubscriptionQuery, k1_0}},
        {"UIEventSubscriptionAddRq", {&AnswerUIEventSubscriptionAdd, k1_0, nullptr, MessageSetKind::Subscription}},
        {"UIExtensionSubscriptionAddRq",
         {&AnswerUIExtensionSubscriptionAdd, k1_0, nullptr, MessageSetKind::Subscription}},
        {"UIExtensionSubscriptionQueryRq",
         {&AnswerUIExtensionSubscriptionQuery, k1_0, nullptr, MessageSetKind::Subscription}},
        {"SubscriptionDelRq", {&AnswerSubscriptionDel, k1_0, nullptr, MessageSetKind::Subscription}},
    };
    // emplace does not replace an existing key, so a message listed by name above keeps its own
    // handler even if a generated name equals it.
    for (const TransactionType& type : TransactionTypes())
      table.emplace(std::string(type.name) + "QueryRq", Route{&AnswerTransactionQuery, k1_0});
    for (const RecordType& type : RecordTypes()) {
      const std::string stem(type.name);
      // The route stores the address of the record type, so the elements behind RecordTypes() must
      // stay in place for as long as the table is used.
      table.emplace(stem + "QueryRq", Route{&AnswerListQuery, k1_0, &type});
      table.emplace(stem + "AddRq", Route{&AnswerListAdd, k1_0, &type});
      table.emplace(stem + "ModRq", Route{&AnswerListMod, k1_0, &type});
    }
    return table;
  }();
  return routes;
}

// The order matters: the raw text is checked while its references are still visible, and the tree
// is checked once it exists. parse_doctype keeps the DOCTYPE node, which the default options drop
// and RequestVersion needs. The encoding is stated so that the parser does not guess one other
// than the UTF-8 just checked. load_buffer copies the text, so doc does not depend on it
// afterwards.
void Parse(pugi::xml_document& doc, std::string_view text) {
  RequireXmlText(text);
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype,
                      pugi::encoding_utf8);
  if (!parsed)
    Refuse(std::string("The request is not well-formed XML: ") + parsed.description() +
           " at offset " + std::to_string(parsed.offset) + ".");
  CheckAndDecodeRequest(doc);
}

// The version in the DOCTYPE's public identifier,
// "FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 2.0//EN'".
std::string_view DoctypeVersion(std::string_view doctype) {
  // In the example above, cutting at "//EN" leaves an identifier that ends in "2.0", and the part
  // after its last space is the version. An edition prefix written without a space stays in the
  // result, for ParseVersion to split off. Another form of DOCTYPE gives an empty view.
  const size_t end = doctype.find("//EN");
  if (!doctype.starts_with("FWXML PUBLIC") || end == std::string_view::npos) return {};
  const std::string_view identifier = doctype.substr(0, end);
  return identifier.substr(identifier.rfind(' ') + 1);
}

// The product's own version, as its processor's MajorVersion and
// MinorVersion give it ("13.0"): what a client connected only for
// subscriptions names its subscription requests with.
std::string ProductVersionText(const HostSettings& host) {
  return std::to_string(host.majorVersion) + "." + std::to_string(host.minorVersion);
}

// The newest fwXML version the product speaks, which its own version stands for.
std::optional<Version> NewestVersion(const HostSettings& host) {
  // Takes the last entry, so fwxmlVersions must be listed from oldest to newest. With an empty
  // list or an unreadable last entry there is no newest version, and RequestVersion goes on to its
  // ordinary check.
  if (host.fwxmlVersions.empty()) return std::nullopt;
  const auto newest = ParseVersion(host.fwxmlVersions.back());
  if (!newest) return std::nullopt;
  return newest->number;
}

// The result is a version from the host's list, or the newest one when a subscription request
// names the product's own version. text is a view into doc and is valid only while doc lives.
Version RequestVersion(const pugi::xml_document& doc, const HostSettings& host, MessageSetKind set) {
  std::string_view text;
  for (pugi::xml_node node : doc.children())
    if (node.type() == pugi::node_doctype) text = DoctypeVersion(node.value());
  // This comes before the ordinary check, which would look for the product version, such as
  // "13.0", among the fwXML versions.
  if (set == MessageSetKind::Subscription && text == ProductVersionText(host)) {
    if (const auto newest = NewestVersion(host)) return *newest;
  }
  const auto version = ParseVersion(text);
  if (!version) Refuse("The request names no fwXML version in its DOCTYPE.");
  // A version without a prefix suits any edition; one with a prefix must match the host's. Below,
  // only the numbers are compared, so a prefix on a supported entry does not matter.
  const bool knownEdition = version->prefix.empty() || version->prefix == host.edition;
  for (const std::string& supported : host.fwxmlVersions) {
    const auto number = ParseVersion(supported);
    if (knownEdition && number && number->number == version->number) return version->number;
  }
  Refuse("This Fenwold does not support fwXML version " + std::string(text) + ".");
}

// The message set element of the request, which must be the only content of
// its FWXML root.
pugi::xml_node MessageSet(const pugi::xml_document& doc, std::string_view tag) {
  // A document without a root element gives a null node, whose name is empty, so it is turned down
  // here as well.
  const pugi::xml_node root = doc.document_element();
  if (std::string_view(root.name()) != "FWXML") Unexpected(root);
  return OnlyChild(root, tag);
}

// The comparison is exact. A missing attribute reads as an empty string and is refused like an
// unknown value.
bool StopsOnError(const pugi::xml_node& set) {
  const std::string_view onError = set.attribute("onError").value();
  if (onError == "stopOnError") return true;
  if (onError == "continueOnError") return false;
  Refuse("The message set needs onError \"stopOnError\" or \"continueOnError\".");
}

// Whether a message of the set may change the file; queries only read it.
bool WritesAnything(const pugi::xml_node& set) {
  // This decides by name alone, so a message that changes the file must not end in "QueryRq", or
  // it would run with read access. Stray text in the set has an empty name and counts as writing;
  // AnswerMessages then refuses it. An empty set counts as reading.
  for (pugi::xml_node message : set.children())
    if (!std::string_view(message.name()).ends_with("QueryRq")) return true;
  return false;
}

// Reserved for the stored texts and what the document adds around them, so
// that a long answer is written into one buffer that never regrows.
std::string Serialize(const pugi::xml_document& response, const StoredTexts& stored) {
  constexpr size_t kAroundStored = 64 * 1024;
  std::string text;
  text.reserve(stored.Size() + kAroundStored);
  // Assigning after the reserve keeps the buffer, since the declaration fits into it. The
  // declaration is written by hand because only the root element is appended below.
  text = "<?xml version=\"1.0\" ?>";
  stored.AppendXmlText(text, response.document_element());
  return text;
}

// Settings given through Faults() take precedence over those of the file. Without a file the
// defaults of HostSettings apply.
HostSettings EffectiveHost(CompanyFile* file) {
  if (auto host = Faults().Host()) return *host;
  return file != nullptr ? file->Host() : HostSettings{};
}

// Answers one message of the set into answer; its changes stay only when it succeeds.
Status AnswerMessage(RequestContext& context, const pugi::xml_node& message, pugi::xml_node answer,
                     MessageSetKind set) {
  const std::string name = message.name();
  const auto route = Routes().find(name);
  // A message of the other set is refused just like an unknown one. This refusal and the next end
  // the whole request, not just this message.
  if (route == Routes().end() || route->second.set != set)
    Refuse("Fenwold does not know the message " + name + " in this message set.");
  if (context.version < route->second.since)
    Refuse(name + " is not part of the request's fwXML version.");
  // A forced status is returned after the name and version checks but before the savepoint, so the
  // handler does not run.
  if (auto forced = Faults().TakeForcedStatus(name)) return *forced;

  // Opened before the handler runs, so that its changes can be undone without touching those of
  // earlier messages.
  Savepoint savepoint(context.file.Db(), "message");
  MessageContext messageContext{context, message, answer, route->second.type};
  try {
    Status status = route->second.handler(messageContext);
    // Only a status that is not an error releases the savepoint. An error status or a
    // MessageFailed leaves it unreleased, and the message's changes are dropped. Other exceptions
    // pass through and end the request.
    if (!status.IsError()) savepoint.Release();
    return status;
  } catch (const MessageFailed& failed) {
    return failed.GetStatus();
  }
}

// How a message set is written: its request and response elements, and
// whether it says what to do on an error (the subscription set does not, and
// answers every message).
struct MessageSetForm {
  MessageSetKind kind;
  const char* requestTag;
  const char* responseTag;
  bool hasOnError;
};

constexpr MessageSetForm kOrdinarySet{MessageSetKind::Ordinary, "FWXMLMsgsRq", "FWXMLMsgsRs", true};
constexpr MessageSetForm kSubscriptionSet{MessageSetKind::Subscription, "FWXMLSubscriptionMsgsRq",
                                          "FWXMLSubscriptionMsgsRs", false};

// Answers each message of the set in order, into answers.
void AnswerMessages(RequestContext& context, pugi::xml_node set, pugi::xml_node answers, MessageSetKind kind,
                    bool stopOnError) {
  for (pugi::xml_node message : set.children()) {
    if (message.type() != pugi::node_element) Unexpected(message);
    std::string answerName = message.name();
    // Only the last letter changes: "InvoiceAddRq" is answered by "InvoiceAddRs".
    if (answerName.ends_with("Rq")) answerName.back() = 's';
    pugi::xml_node answer = answers.append_child(answerName.c_str());
    if (const pugi::xml_attribute id = message.attribute("requestID"))
      answer.append_attribute("requestID") = id.value();

    const Status status = AnswerMessage(context, message, answer, kind);
    // A handler may have written part of its answer before it failed. Removing the children leaves
    // an error answer with its attributes only.
    if (status.IsError())
      while (answer.first_child()) answer.remove_child(answer.first_child());
    answer.append_attribute("statusCode") = std::to_string(status.code).c_str();
    answer.append_attribute("statusSeverity") = status.severity.c_str();
    answer.append_attribute("statusMessage") = status.message.c_str();
    // Later messages then get no answer element at all, while the work of the earlier ones is
    // still committed by the caller.
    if (status.IsError() && stopOnError) break;
  }
}

// Whatever can be refused about the envelope is settled before the transaction opens. The host
// settings are read once, so that the version check and the messages work from the same ones.
std::string AnswerMessageSet(CompanyFile& file, std::string_view fileMode, std::string_view request,
                             const MessageSetForm& form) {
  pugi::xml_document doc;
  Parse(doc, request);
  const HostSettings host = EffectiveHost(&file);
  const Version version = RequestVersion(doc, host, form.kind);
  const pugi::xml_node set = MessageSet(doc, form.requestTag);
  // onError is read only for a form that has it; for the subscription set a missing one is no
  // fault, and stopOnError stays false.
  const bool stopOnError = form.hasOnError && StopsOnError(set);

  // The response and the context are created inside the lambda, so a call starts from an empty
  // answer. Serialize has to run in here too, because the stored texts are reached through
  // context.
  const auto answer = [&](Access access) {
    pugi::xml_document response;
    pugi::xml_node answers = response.append_child("FWXML").append_child(form.responseTag);
    Transaction transaction(file.Db(), access);
    RequestContext context(file, version, host, std::string(fileMode));
    AnswerMessages(context, set, answers, form.kind, stopOnError);
    // Reached even when messages failed, since their savepoints have already dropped their
    // changes. A refusal leaves by exception and skips it.
    transaction.Commit();
    return Serialize(response, context.stored);
  };
  // One access serves the whole set: an InvoiceAddRq beside a HostQueryRq makes both run under
  // Write.
  if (WritesAnything(set)) return answer(Access::Write);
  return sqlite::ReadWhole(file.Db(), [&] { return answer(Access::Read); });
}

}  // namespace

std::string AnswerRequest(CompanyFile& file, std::string_view fileMode, std::string_view request) {
  return AnswerMessageSet(file, fileMode, request, kOrdinarySet);
}

// There is no file mode to pass on here, so the handlers of this set find an empty one in their
// context.
std::string AnswerSubscriptionRequest(CompanyFile& file, std::string_view request) {
  return AnswerMessageSet(file, {}, request, kSubscriptionSet);
}

}  // namespace pellamor::fenwold
