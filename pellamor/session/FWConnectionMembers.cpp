// The connection's values, the session settings, the export settings, the
// enumeration tables, the product forms and the member table.
#include "pellamor/session/FWConnection.h"

#include <string>

#include "pellamor/base/Company.h"
#include "pellamor/core/DebugLog.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/modSystem.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/dbexport/DatabaseExport.h"
#include "pellamor/dbexport/LogFile.h"
#include "pellamor/extensions/MenuExtensions.h"
#include "pellamor/transactions/BillPayments.h"
#include "pellamor/transactions/LineOwners.h"
#include "platform/ado/Connection.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"

namespace pellamor {

using automation::Ref;

namespace {

// Implements the connection members that read or change values, the product's display forms and
// the table that late-bound clients call through. The export and session settings live in the
// thread's session state, reached through Session(), so a value set on one connection object is
// seen by the others of the thread. The product texts and the two subscription collections are
// fields of the object itself. DisplayFWForm is the one member here that builds a request: it
// checks the session's version, sorts the record type into a form family, works out the type text
// and sends the result through an xmlBldr.
struct LibraryVersion {
  int major;
  int minor;
  int revision;
};
// PellamorVersion joins the three numbers with dots, so these values give "1.0.0". The debug log
// header carries the same text.
constexpr LibraryVersion kLibraryVersion{1, 0, 0};

constexpr std::string_view kProductIniFile = "c:\\Program Files\\Brennick\\Fenwold Pro\\fww.ini";
// Source text of both errors a display request can raise here, the unsupported type and the
// payment that was not found, so a client sees the same origin for either.
constexpr std::string_view kDisplaySource = "pellamor:FWConnection:DisplayFWForm";

// Val reads the number at the start of the text and CInt brings it to 16 bits: "14.0" gives 14,
// and an empty text gives 0.
int16_t VersionNumber(const std::string& text) { return automation::CInt(automation::Val(text)); }

// What the product's display requests name: its list forms, its transaction
// forms, and the bill payments, whose form depends on how they were paid.
enum class FormFamily { List, Transaction, BillPayment, None };

// Every owner of item lines (its row, LineOwners.h) has a transaction form,
// and so have the transactions without item lines named here.
FormFamily FormFamilyOf(foEnumListObjectType type) {
  // The line owners are asked first, so a type with a row there never reaches the switch. Adding a
  // case below for such a type would have no effect.
  if (FindItemLineOwner(type)) return FormFamily::Transaction;
  switch (type) {
    case foObjectTypeCustomer:
    case foObjectTypeVendor:
    case foObjectTypeOtherName:
    case foObjectTypeEmployee:
      return FormFamily::List;
    case foObjectTypeJournalEntry:
    case foObjectTypeReceivePayment:
    case foObjectTypeDeposit:
    case foObjectTypeStatementCharge:
    case foObjectTypeInventoryAdjustment:
    case foObjectTypeSalesTaxPaymentCheck:
      return FormFamily::Transaction;
    // Kept apart from the other transactions because the record type alone does not settle the
    // form: the payment itself may have to be read first.
    case foObjectTypeBillPayment:
      return FormFamily::BillPayment;
    // DisplayFWForm turns None into an error, so a type that gains a display form must be added to
    // this function or to the line owners.
    default:
      return FormFamily::None;
  }
}

// The form type text of a bill payment: a new one opens the check form; an
// existing one is looked up, as a check and then as a card payment, by a
// collection of its own, and its kind names the form. A TxnID that neither
// kind gives raises 0x80040407, and no form is asked for.
std::string BillPaymentFormType(const std::string& txnId) {
  // No TxnID means a new payment, so there is nothing to look up and the text is fixed.
  if (txnId.empty()) return "BillPaymentCheck";
  // The line items are left out because only the payment's kind is read from it.
  const Ref<BillPayment> payment = automation::New<BillPayments>()->GetByTxnID(txnId, {.IncludeLineItems = false});
  if (!payment) throw errors::InvalidListOrTxnID.Error(kDisplaySource);
  // The kind's name goes into the request's type element as it is, so it has to be a form type
  // text that the product accepts.
  return std::string(payment->KindName());
}

}  // namespace

// ---- Export settings ----

Ref<automation::Object> FWConnection::DBLog() const { return ThreadExportLog(); }
// These accessors only touch the thread's session state and send nothing to the product.
bool FWConnection::DBLogDetail() const { return Session().dbLogDetail; }
void FWConnection::SetDBLogDetail(bool value) { Session().dbLogDetail = value; }
void FWConnection::SetDBUseTxns(bool value) { Session().dbUseTransactions = value; }
bool FWConnection::DBUseTxns() const { return Session().dbUseTransactions; }
bool FWConnection::IsRemote() const { return Session().remote; }
void FWConnection::SetIsRemote(bool value) { Session().remote = value; }

automation::Variant FWConnection::UpdateDatabase(const xmldom::Document& XmlDom, const std::string& DatabasePath,
                                                 const std::string& TableName) {
  // Only the first response is exported: a document that answers two requests has its second
  // response ignored. A document too short to hold a response fails before the export starts.
  GenMakeDBRecs(FirstResponseElement(XmlDom), DatabasePath, TableName);
  return {};
}

void FWConnection::SetDatabaseRecursiveUpdates(bool value) { Session().dbRecursiveUpdates = value; }
bool FWConnection::DatabaseRecursiveUpdates() const { return Session().dbRecursiveUpdates; }
void FWConnection::SetDatabaseMode(foEnumDatabaseMode value) { Session().databaseMode = value; }
foEnumDatabaseMode FWConnection::DatabaseMode() const {
  // The cast checks no range: it hands back whatever number is held, even one outside the four
  // modes.
  return static_cast<foEnumDatabaseMode>(Session().databaseMode);
}

// Reading it while none is held makes an empty connection and keeps it, for
// the client to give its connection string and open.
Ref<automation::Object> FWConnection::adoConnection() const {
  // A reference to the session's own slot, not a copy, so the assignment below is what keeps the
  // new connection for the thread. The method can be const because the slot is not part of this
  // object.
  Ref<automation::Object>& stored = Session().adoConnection;
  if (!stored) stored = automation::New<ado::Connection>();
  return stored;
}
// Setting Nothing empties the slot, and the next read then makes a fresh connection.
void FWConnection::SetAdoConnection(const Ref<automation::Object>& value) { Session().adoConnection = value; }
std::string FWConnection::adoConnStr() const { return Session().adoConnectionString; }
void FWConnection::SetAdoConnStr(const std::string& value) { Session().adoConnectionString = value; }

// ---- Session settings ----

std::string FWConnection::PellamorVersion() const {
  std::string version = std::to_string(kLibraryVersion.major);
  version += '.';
  version += std::to_string(kLibraryVersion.minor);
  version += '.';
  version += std::to_string(kLibraryVersion.revision);
  return version;
}

int32_t FWConnection::RegisterEventGUID(const std::string& sGUID) {
  // The text is kept as given, without a check of its form, and replaces the one registered
  // before.
  Session().eventSubscriberGUID = sGUID;
  return 0;
}

int32_t FWConnection::RegisterDataExtensionsGUID(const std::string& sGUID) {
  // One owner is held at a time: a second call replaces the first owner instead of adding to it.
  Session().dataExtOwnerGUID = sGUID;
  return 0;
}

// Starting the log fails as an invalid path; closing a running one raises
// the platform's file error as it is.
void FWConnection::SetDebugLogPath(const std::string& value) {
  // Read before the call below, which may change the stored path. An empty path means that no log
  // is running, and the handler needs to know how things stood at the start.
  const bool starting = Session().debugLogPath.empty();
  // The values are taken at this moment and in the header's field order. A log started before any
  // connect gets five empty texts followed by the library version.
  const DebugLogHeader header{companyPath_,      fwXMLVersion_,     productName_,
                              majorVersionText_, minorVersionText_, PellamorVersion()};
  try {
    // The namespace is needed: inside the class the plain name means this one-argument member, not
    // the library function that takes a header.
    pellamor::SetDebugLogPath(value, header);
  } catch (const automation::ComError& failure) {
    // With a log already running, the failure may come from closing the old file or from opening
    // the new one, so number, source and description pass through unchanged.
    if (!starting) throw;
    // Only the number of the original failure is kept; its source and description are replaced.
    throw automation::ComError(failure.Number(), "Pellamor", "Invalid path specified");
  }
}

// The type is written with its namespace because Company alone names this method inside the class.
Ref<Company> FWConnection::Company() const { return Session().company.As<pellamor::Company>(); }

// Converted from the text at each call. An object that has not connected holds an empty text and
// gives 0.
int16_t FWConnection::FWMajorVersion() const { return VersionNumber(majorVersionText_); }
int16_t FWConnection::FWMinorVersion() const { return VersionNumber(minorVersionText_); }

void FWConnection::SetErrorMode(bool value) { Session().errorMode = value; }
bool FWConnection::ErrorMode() const { return Session().errorMode; }

std::string FWConnection::LastOpenCompanyFile() const { return LastOpenCompanyFileIni(); }

std::string FWConnection::LastOpenCompanyFileIni() {
  // Looked up again at each call and independent of CompanyPath, so the two can differ once the
  // product has opened another file.
  return ReadIniValue(std::string(kProductIniFile), "PREFS", "DataFile");
}

// The flag belongs to the session while the country text belongs to the object. A second object of
// the thread therefore gives the same answer here even while its own Country is empty.
bool FWConnection::IsUSProduct() const { return !Session().nonUSEdition; }

// ---- Enumeration tables ----

Ref<PMEnum> FWConnection::ThreadEnumerationTable(foEnumerationType table) { return Ref<PMEnum>(&EnumTable(table)); }

automation::Variant FWConnection::TxnTypes() const { return automation::Variant(EnumerationTable<foeTxnType>()); }

// ---- Product forms ----

void FWConnection::DisplayFWForm(foEnumListObjectType FormType, const std::optional<std::string>& ListOrTxnId) {
  // Checked before anything else, so a session with an older fwXML version fails before a payment
  // is looked up or a request is built.
  RequireVersion(FwXML(3));
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  // A missing id and an empty one mean the same: both ask for the add form.
  const std::string id = ListOrTxnId.value_or("");
  const FormFamily family = FormFamilyOf(FormType);
  std::string typeText;
  switch (family) {
    case FormFamily::List:
    case FormFamily::Transaction:
      typeText = EnumToXMLTag(FormType, foeObjectType);
      break;
    case FormFamily::BillPayment:
      // For an existing payment this sends queries of its own before the display request, and it
      // raises when the payment is not found.
      typeText = BillPaymentFormType(id);
      break;
    case FormFamily::None:
      // Raised before any element is written, so nothing is sent for a type without a form.
      throw errors::UnsupportedObjectType.Error(kDisplaySource);
  }
  // ListDisplayAddRq, ListDisplayModRq, TxnDisplayAddRq or TxnDisplayModRq,
  // with the matching ...Type element and, for an edit, ListID or TxnID.
  const std::string prefix = family == FormFamily::List ? "List" : "Txn";
  // The request name, the type element and the id element are all derived from prefix and message.
  // A customer without an id gives ListDisplayAddRq holding ListDisplayAddType. A bill payment
  // with an id gives TxnDisplayModRq holding TxnDisplayModType and then TxnID.
  std::string message = prefix;
  message += id.empty() ? "DisplayAdd" : "DisplayMod";
  builder->OpenAggregateOnly(message + "Rq");
  builder->CreateElement(message + "Type", typeText);
  if (!id.empty()) builder->CreateElement(prefix + "ID", id);
  builder->EndAggregate();
  // The method returns nothing, so the product's response is not handed to the client.
  builder->NewSendRequest();
}

// ---- Subscriptions ----

Ref<automation::Object> FWConnection::UIExtensionSubscriptions() {
  // The class needs its namespace because the plain name is this method. The collection is held by
  // the object and not by the session, so two connections of a thread have separate ones.
  if (!uiExtensionSubscriptions_) uiExtensionSubscriptions_ = automation::New<pellamor::UIExtensionSubscriptions>();
  return uiExtensionSubscriptions_;
}

Ref<automation::Object> FWConnection::UISubscriptions() {
  if (!uiSubscriptions_) uiSubscriptions_ = automation::New<pellamor::UISubscriptions>();
  return uiSubscriptions_;
}

// ---- Late binding ----

const automation::MemberTable* FWConnection::Members() const noexcept {
  using namespace automation;
  using C = FWConnection;
  // clang-format off
  static const MemberTable table("FWConnection", {
      Get<&C::UseRequestProcessor1>("UseRequestProcessor1"),
      Let<&C::SetUseRequestProcessor1>("UseRequestProcessor1"),
      Get<&C::MainForm>("MainForm"),
      automation::Set<&C::SetMainForm>("MainForm"),
      Get<&C::RequestProcessorProgId>("RequestProcessorProgId"),
      Let<&C::SetRequestProcessorProgId>("RequestProcessorProgId"),
      Get<&C::DBLog>("DBLog"),
      Get<&C::DBLogDetail>("DBLogDetail"),
      Let<&C::SetDBLogDetail>("DBLogDetail"),
      Let<&C::SetDBUseTxns>("DBUseTxns"),
      Get<&C::DBUseTxns>("DBUseTxns"),
      Get<&C::IsRemote>("IsRemote"),
      Let<&C::SetIsRemote>("IsRemote"),
      Method<&C::UpdateDatabase>("UpdateDatabase"),
      Get<&C::Country>("Country"),
      Get<&C::IsAutomaticLogin>("IsAutomaticLogin"),
      Get<&C::FWFileMode>("FWFileMode"),
      Get<&C::PellamorVersion>("PellamorVersion"),
      Method<&C::RegisterEventGUID>("RegisterEventGUID"),
      Method<&C::RegisterDataExtensionsGUID>("RegisterDataExtensionsGUID"),
      Get<&C::version>("version"),
      Let<&C::SetDebugLogPath>("DebugLogPath"),
      Get<&C::CompanyPath>("CompanyPath"),
      Get<&C::Company>("Company"),
      Get<&C::fwXMLVersion>("fwXMLVersion"),
      Get<&C::ProductName>("ProductName"),
      Get<&C::FWMajorVersion>("FWMajorVersion"),
      Get<&C::FWMinorVersion>("FWMinorVersion"),
      Let<&C::SetErrorMode>("ErrorMode"),
      Get<&C::ErrorMode>("ErrorMode"),
      Get<&C::LastOpenCompanyFile>("LastOpenCompanyFile"),
      Get<&C::IsUSProduct>("IsUSProduct"),
      Method<&C::ConnectForSubscriptions>("ConnectForSubscriptions"),
      Method<&C::ConnectForWeb>("ConnectForWeb"),
      Method<&C::Connect>("Connect"),
      Method<&C::CloseConnectionDB>("CloseConnectionDB"),
      Method<&C::ConnectForDB>("ConnectForDB"),
      Get<&C::EnumerationTable<foeMatchType>>("MatchTypes"),
      Get<&C::EnumerationTable<foeOperator>>("Operators"),
      Get<&C::EnumerationTable<foeField>>("FieldNames"),
      Get<&C::EnumerationTable<foeItemType>>("ItemTypes"),
      Get<&C::EnumerationTable<foeAccountType>>("AccountTypes"),
      Get<&C::EnumerationTable<foeMonth>>("Months"),
      Get<&C::EnumerationTable<foeListType>>("ListTypes"),
      Get<&C::TxnTypes>("TxnTypes"),
      Get<&C::EnumerationTable<foeDateMacro>>("DateMacros"),
      Get<&C::EnumerationTable<foeReportField>>("AvailableFields"),
      Get<&C::EnumerationTable<foeReport>>("AvailableReports"),
      Get<&C::EnumerationTable<foeReportGroup>>("ReportGroups"),
      Get<&C::EnumerationTable<foeReportDateMacro>>("ReportDateMacros"),
      Get<&C::EnumerationTable<foeReportColSortFields>>("ReportColumnSortFields"),
      Get<&C::EnumerationTable<foeEmployeeType>>("EmployeeTypes"),
      Get<&C::EnumerationTable<foeGenderType>>("GenderTypes"),
      Get<&C::EnumerationTable<foeEntityType>>("EntityTypes"),
      Get<&C::EnumerationTable<foeDataExtDataTypes>>("DataExtensionDataTypes"),
      Get<&C::EnumerationTable<foeObjectType>>("ObjectTypes"),
      Get<&C::EnumerationTable<foeReportAccountFilters>>("ReportAccountFilters"),
      Method<&C::CloseConnection>("CloseConnection"),
      Method<&C::DisplayFWForm>("DisplayFWForm"),
      Let<&C::SetDatabaseRecursiveUpdates>("DatabaseRecursiveUpdates"),
      Get<&C::DatabaseRecursiveUpdates>("DatabaseRecursiveUpdates"),
      Let<&C::SetDatabaseMode>("DatabaseMode"),
      Get<&C::DatabaseMode>("DatabaseMode"),
      Get<&C::adoConnection>("adoConnection"),
      Let<&C::SetAdoConnection>("adoConnection"),
      Get<&C::adoConnStr>("adoConnStr"),
      Let<&C::SetAdoConnStr>("adoConnStr"),
      Get<&C::UIExtensionSubscriptions>("UIExtensionSubscriptions"),
      Get<&C::UISubscriptions>("UISubscriptions"),
      Get<&C::DataEventSubscriptions>("DataEventSubscriptions"),
      Method<&C::SetRequestProcessor>("SetRequestProcessor"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
