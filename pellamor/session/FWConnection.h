// The session object of the library.
//
// A client creates an FWConnection (or takes the thread's global one from
// PellamorGlobals) and connects it: the object chooses and creates the
// product's request processor, opens a connection and a session on a company
// file, learns the file's path and the fwXML versions the session speaks,
// runs the start-up queries (host, company, preferences) and raises
// ConnectionOpened. From then on every request builder of the thread sends
// through that processor and session.
//
// The session itself lives in the thread's session state, not in the object:
// every FWConnection of a thread sends through the same session and shares
// its settings (ErrorMode, the registered GUIDs, the debug log, the export
// settings). What the product said at connect (CompanyPath, ProductName,
// versions) belongs to the object that connected; another object of the
// thread reports those empty until it connects itself.
//
// When an FWConnection ends, whichever object of the thread it is, it ends
// the product's session (leaving the processor and ticket in place, so the
// thread still counts as having a session), closes the debug log and
// releases the session's Company.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Events.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::xmldom {
class Document;
class Node;
}  // namespace pellamor::xmldom

namespace pellamor {

class Company;
class PMEnum;

// The update mode of the database export.
enum foEnumDatabaseMode : int32_t {
  foDBOverwrite = 1,
  foDBappend = 2,
  foDBUpdate = 3,
  foDBReSynch = 4,
};

// Identifies this library to the maker's own request processor
// (pellamorRqP.RequestProcessor) when a client names a processor ProgID; the
// contact-sync add-in passes the same value when it opens that processor.
inline constexpr std::string_view kApplicationGuid = "{7C3E9A41-52D8-4B6F-9E1A-0D4F8B2C6A73}";

// The connection's events. A sink overrides the handlers it wants.
class PELLAMOR_API FWConnectionEvents {
public:
  virtual void ConnectionOpened() {}
  virtual void ConnectionClosed() {}
  // Declared for clients; never raised.
  virtual void RecordProcessed(int32_t /*CurrentRecord*/, int32_t /*TotalRecord*/, bool /*bCancel*/) {}
  // The database export's progress; a handler that sets bCancel asks the
  // export to stop.
  virtual void RecordProcessed2(int32_t /*CurrentRecord*/, int32_t /*TotalRecord*/, bool& /*bCancel*/) {}

protected:
  ~FWConnectionEvents() = default;
};

class PELLAMOR_API FWConnection : public LibraryObject {
public:
  ~FWConnection() override;

  // ---- The members of _FWConnection, in slot order ----

  // True keeps the product's first processor ProgID at the next connect.
  bool UseRequestProcessor1() const noexcept { return useRequestProcessor1_; }
  void SetUseRequestProcessor1(bool value) noexcept { useRequestProcessor1_ = value; }
  // A client's form object, stored and returned only.
  automation::Ref<automation::Object> MainForm() const { return mainForm_; }
  void SetMainForm(const automation::Ref<automation::Object>& value) { mainForm_ = value; }
  // When not empty, the ProgID of the processor the next connect creates
  // instead of the product's own.
  std::string RequestProcessorProgId() const { return requestProcessorProgId_; }
  void SetRequestProcessorProgId(const std::string& value) { requestProcessorProgId_ = value; }

  // The thread's export log (a LogFile).
  automation::Ref<automation::Object> DBLog() const;
  bool DBLogDetail() const;
  void SetDBLogDetail(bool value);
  void SetDBUseTxns(bool value);
  bool DBUseTxns() const;
  bool IsRemote() const;
  void SetIsRemote(bool value);
  // Hands the first response element of a response document to the database
  // export; the export's result is dropped, its failures reach the caller.
  automation::Variant UpdateDatabase(const xmldom::Document& XmlDom, const std::string& DatabasePath,
                                     const std::string& TableName);

  // What the host query read, on the object that connected.
  automation::Variant Country() const { return automation::Variant(country_); }
  bool IsAutomaticLogin() const noexcept { return isAutomaticLogin_; }
  automation::Variant FWFileMode() const { return automation::Variant(fwFileMode_); }
  // The library's version, "major.minor.revision".
  std::string PellamorVersion() const;

  // Store the GUIDs for the session; both return 0. The custom-field owner
  // must be registered before Connect for the company query to return that
  // owner's fields.
  int32_t RegisterEventGUID(const std::string& sGUID);
  int32_t RegisterDataExtensionsGUID(const std::string& sGUID);
  std::string version() const { return PellamorVersion(); }
  // Starts, switches or stops the thread's debug log. Starting writes the
  // header with this object's values; a file that cannot be created raises
  // its own number with "Invalid path specified" and leaves logging off.
  void SetDebugLogPath(const std::string& value);

  std::string CompanyPath() const { return companyPath_; }
  // The session's company: none before the first company query, after a
  // failed one, or after an FWConnection of the thread has ended.
  automation::Ref<pellamor::Company> Company() const;
  std::string fwXMLVersion() const { return fwXMLVersion_; }
  std::string ProductName() const { return productName_; }
  // The host's major and minor version texts read as numbers (0 when they
  // hold none).
  int16_t FWMajorVersion() const;
  int16_t FWMinorVersion() const;
  void SetErrorMode(bool value);
  bool ErrorMode() const;
  // The company file the product opened last; needs no session.
  std::string LastOpenCompanyFile() const;
  // True unless the host query found a country prefix.
  bool IsUSProduct() const;

  // A connection without a session, for subscription requests: no ticket,
  // no start-up queries, no event. Failures reach the caller unchanged.
  automation::Variant ConnectForSubscriptions(const std::string& AppID, const std::string& AppName);
  // Exactly Connect.
  int32_t ConnectForWeb(const std::string& AppID, const std::string& AppName, fwEnumFileOpenMode OpenMode,
                        const std::optional<std::string>& CompanyPath = std::nullopt);
  // Opens (or, after SetRequestProcessor, joins) a session, runs the start-up
  // queries, raises ConnectionOpened, marks the thread connected; returns 0.
  // An empty or missing CompanyPath opens the file the product has open. A
  // failure closes the processor's connection, drops the processor and is
  // raised again with its own number and description from "Pellamor".
  int32_t Connect(const std::string& AppID, const std::string& AppName, fwEnumFileOpenMode OpenMode,
                  const std::optional<std::string>& CompanyPath = std::nullopt);
  // CloseConnection, unless Connect marked the thread connected.
  automation::Variant CloseConnectionDB();
  // The connect of the database-export clients: never joins a handed-over
  // processor, raises no event, leaves the thread unmarked; failures come
  // from "PellamorDB" and keep CompanyPath.
  int32_t ConnectForDB(const std::string& AppID, const std::string& AppName, fwEnumFileOpenMode OpenMode,
                       const std::optional<std::string>& CompanyPath = std::nullopt);

  // The thread's enumeration table at a position of Enumerations (the
  // properties MatchTypes to ReportAccountFilters); TxnTypes hands its table
  // over in a Variant.
  template <foEnumerationType Table> automation::Ref<PMEnum> EnumerationTable() const {
    return ThreadEnumerationTable(Table);
  }
  automation::Variant TxnTypes() const;

  // Ends the session and the connection, then raises ConnectionClosed. The
  // processor's failures reach the caller and stop the close where they
  // happen. Company, the product values and the fwXML version stay.
  void CloseConnection();
  // Asks the product to show its add form of a record type, or the edit form
  // of one record. Needs fwXML 3.0.
  void DisplayFWForm(foEnumListObjectType FormType, const std::optional<std::string>& ListOrTxnId = std::nullopt);

  void SetDatabaseRecursiveUpdates(bool value);
  bool DatabaseRecursiveUpdates() const;
  void SetDatabaseMode(foEnumDatabaseMode value);
  foEnumDatabaseMode DatabaseMode() const;
  // The caller's ADO connection (an ado::Connection) for the database path
  // "ADOCON"; reading it while none is held makes an empty one and keeps it.
  automation::Ref<automation::Object> adoConnection() const;
  void SetAdoConnection(const automation::Ref<automation::Object>& value);
  std::string adoConnStr() const;
  void SetAdoConnStr(const std::string& value);

  // This object's collections of menu extension and UI event subscriptions,
  // created on first read and kept for the object's life.
  automation::Ref<automation::Object> UIExtensionSubscriptions();
  automation::Ref<automation::Object> UISubscriptions();
  // Nothing assigns it: always Nothing. Clients create their own collection.
  automation::Ref<automation::Object> DataEventSubscriptions() const { return nullptr; }

  // Makes oRq and sTicket the session's processor and ticket, unopened and
  // untested, and makes every later Connect of this object join them. The
  // processor held before is dropped without being ended.
  void SetRequestProcessor(const automation::Ref<automation::Object>& oRq, const std::string& sTicket);

  // ---- Library-internal ----

  // Raised by the database export on the thread's global connection.
  void RaiseRecordProcessed2(int32_t CurrentRecord, int32_t TotalRecord, bool& bCancel);
  automation::EventSource<FWConnectionEvents>& Events() noexcept { return events_; }

  // The start-up queries, in the order a connect runs them.
  void HostQuery();
  int32_t ReadHostRet(const xmldom::Node& element);
  void CompanyQuery();
  void PreferencesQuery();
  // The response to the first request of a response document: the first
  // child of the first child of its second node (the first is the XML
  // declaration). A response too short for that fails as an unset object.
  static xmldom::Node FirstResponseElement(const xmldom::Document& response);

  const automation::MemberTable* Members() const noexcept override;

private:
  enum class ConnectKind { Client, Database };

  int32_t ConnectSession(ConnectKind kind, const std::string& AppID, const std::string& AppName,
                         fwEnumFileOpenMode OpenMode, const std::string& requestedPath);
  void OpenSession(ConnectKind kind, const std::string& AppID, const std::string& AppName,
                   fwEnumFileOpenMode OpenMode, const std::string& requestedPath);
  void JoinHandedOverSession();
  [[noreturn]] void FailConnect(ConnectKind kind, const automation::ComError& failure);
  automation::Ref<automation::Object> ChooseRequestProcessor() const;
  static automation::Ref<automation::Object> CreateRequestProcessor2();
  static std::string LastOpenCompanyFileIni();
  static automation::Ref<PMEnum> ThreadEnumerationTable(foEnumerationType table);

  bool useRequestProcessor1_ = false;
  automation::Ref<automation::Object> mainForm_;
  std::string requestProcessorProgId_;
  std::string companyPath_;
  std::string productName_;
  std::string majorVersionText_;
  std::string minorVersionText_;
  std::string fwXMLVersion_;
  std::string country_;
  bool isAutomaticLogin_ = false;
  std::string fwFileMode_;
  bool handedOver_ = false;
  automation::Ref<automation::Object> uiExtensionSubscriptions_;
  automation::Ref<automation::Object> uiSubscriptions_;

  automation::EventSource<FWConnectionEvents> events_;
};

// The thread's global connection, created on first use and kept with the
// session state: PellamorGlobals.FWConnection, and where the database export
// raises its progress.
PELLAMOR_API automation::Ref<FWConnection> GlobalConnection();

}  // namespace pellamor
