// The synchronisation engine: compares the customers and vendors of the open
// company file with the contacts of the sync folder and reports what it
// proposes through its events; the add-in reviews the proposals and has the
// engine apply them.
//
// The engine has no thread of its own: every member runs inside the caller's
// call and every event is raised synchronously. What the engine keeps once
// per thread (EngineState) is shared by every engine object there, and the
// end of any engine object releases the thread's namespace, link database,
// active settings and sync folder.
//
// The engine raises nothing to its caller from a run: outcomes travel as
// events, or only as debug-log lines. A failure that ends a run or the apply
// call is raised as BackError before its WorkDone, so that the caller never
// takes that run for a success.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fwSyncDataShare/EnumTypes.h"
#include "fwSyncOutlook/EngineTypes.h"
#include "fwSyncOutlook/EnumTypes.h"
#include "fwSyncOutlook/FolderStamps.h"
#include "fwSyncOutlook/OutlookLookups.h"
#include "fwSyncOutlook/PassRoutines.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "platform/automation/Events.h"
#include "platform/automation/BoundedArray.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/mail/Application.h"

namespace pellamor {
class Record;
}

namespace pellamor::ombrise {
class fwDatabase;
}

namespace pellamor::veltrane {

class clsDelItems;

// The engine's events, in interface order. Every argument is passed by
// reference; the engine reads back only the Cancel of RecordProcessed.
class PELLAMOR_API fwSyncOutlookEvents {
public:
  virtual void WorkDone(bool& /*Cancelled*/, bool& /*HidePermissions*/) {}
  virtual void FWConnectionFailed(int32_t& /*ErrorNumber*/, std::string& /*ErrorDescription*/) {}
  virtual void FWConnectionFailed2(int32_t& /*ErrNumber*/) {}
  virtual void RecordProcessed(int16_t& /*RecordNumber*/, int16_t& /*TotalRecords*/,
                               fwSyncActionType& /*ActionType*/, bool& /*Cancel*/, fwEntType& /*EntityType*/) {}
  virtual void BackError(int32_t& /*ErrorNumber*/, std::string& /*ErrorDescription*/,
                         automation::Ref<ombrise::fwDatabase>& /*dbObject*/) {}
  virtual void SyncError(std::string& /*ErrorDescription*/, fwSyncErrType& /*ErrorType*/,
                         fwSyncActionType& /*ActionType*/, fwEntType& /*EntityType*/, std::string& /*Name*/) {}
  virtual void SyncConflict(automation::Ref<mail::ContactItem>& /*OlContact*/,
                            automation::Ref<automation::Object>& /*FwEntity*/, fwEntType& /*EntityType*/,
                            bool& /*IsDupe*/, std::string& /*Name*/) {}
  virtual void FWConnectionEstablished(std::string& /*CompanyFile*/) {}
  virtual void FWConnectionTerminated() {}
  virtual void ReturnLink(std::string& /*EntryID*/, std::string& /*ListID*/, std::string& /*EntryName*/,
                          fwEntType& /*EntType*/, fwIDReturnType& /*ReturnType*/, std::string& /*CompName*/,
                          std::string& /*FileAs*/, std::string& /*Phone*/, std::string& /*Email*/,
                          int32_t& /*TotalCount*/) {}
  virtual void ReturnAction(std::string& /*EntryID*/, std::string& /*ListID*/, std::string& /*EntryName*/,
                            fwSyncActionType& /*TheAction*/, std::string& /*CompName*/, std::string& /*FileAs*/,
                            std::string& /*Phone*/, std::string& /*Email*/, int32_t& /*TotalCount*/,
                            fwEntType& /*EntType*/) {}

protected:
  ~fwSyncOutlookEvents() = default;
};

// The owner of the contact-sync components' custom fields (the lock), the
// same that the add-in registers.
inline constexpr const char* kContactSyncFieldsOwner = "{3F1D6B2A-8C47-4E95-A0D3-5B7E2C9F1A64}";

class PELLAMOR_API fwSyncOutlook : public automation::Object {
public:
  fwSyncOutlook() = default;
  const automation::MemberTable* Members() const noexcept override;

  // ---- The type library's members, in slot order.
  automation::Ref<mail::NameSpace> NameSpace() const { return nameSpace_; }
  void SetNameSpace(const automation::Ref<mail::NameSpace>& value) { nameSpace_ = value; }
  automation::Ref<automation::Object> ReqPro() const { return reqPro_; }
  void SetReqPro(const automation::Ref<automation::Object>& value) { reqPro_ = value; }
  std::string Ticket() const { return ticket_; }
  void SetTicket(const std::string& value) { ticket_ = value; }
  ombrise::fwPermissionsRestrict PermissionsRestrict() const noexcept { return permissionsRestrict_; }
  void SetPermissionsRestrict(ombrise::fwPermissionsRestrict value) noexcept { permissionsRestrict_ = value; }
  int16_t OutlookAddCtr() const noexcept { return outlookAddCtr_; }
  void SetOutlookAddCtr(int16_t value) noexcept { outlookAddCtr_ = value; }
  // These four write the thread's engine state.
  void SetXMLDebug(bool value);
  void SetDebugLevel(ombrise::fwDebugLevel value);
  void SetHidePermissions(bool value);
  void SetActiveDBPath(const std::string& value);
  // The run without review for the company file of ActiveDBPath: the first
  // import into the contact folders, or the company file's changes reported
  // and the mail client's committed at once; ends with exactly one WorkDone.
  // Raises only when the settings cannot be saved.
  void ExecuteBackground();
  // One run for the company file of ActiveDBPath: proposes links (initial
  // run) or changes; ends with exactly one WorkDone.
  void ExecuteBackground2(bool InitialRun);
  // Applies the decisions of the add-in's link collection, read by member
  // name: contacts added or changed from their records, records added or
  // changed from their contacts, the link table kept in step. One
  // RecordProcessed per link, a BackError when a failure ends the call, one
  // WorkDone at the end; nothing is raised. Releases this object's NameSpace
  // and ReqPro and the thread's run state. A call that went through sets
  // SyncedThrough, and EditedMeanwhile after an ExecuteBackground2 of this
  // object.
  void DoInitialSynchronization(const automation::Ref<automation::Object>& Links);
  // Resolves one conflict of the add-in's conflict object: fwOutlookWins
  // writes the contact into the record, fwFenwoldWins the record into the
  // contact, any other action nothing. Empty when done (or nothing to do),
  // otherwise the text for the user; never raises. The contact is looked up
  // in this object's NameSpace and the record through its ReqPro and Ticket.
  std::string ProcessConflict(const automation::Ref<automation::Object>& ConflictObject,
                              ombrise::fwConflictAction Action);

  automation::EventSource<fwSyncOutlookEvents>& Events() noexcept { return events_; }

  // ---- Members of our own: where the next run takes up the sync folder.
  // The last whole second (UTC) in which the apply call wrote; a contact
  // modified later is the next run's. Zero until an apply call went through.
  automation::Date SyncedThrough() const noexcept { return syncedThrough_; }
  // The contacts of the sync folder that another program made or changed
  // between the read of this object's ExecuteBackground2 and the end of its
  // apply call, that second included: the caller records them as edits.
  const std::vector<automation::Ref<mail::ContactItem>>& EditedMeanwhile() const noexcept { return editedMeanwhile_; }
  // The links of the last apply call that were not carried out, in the
  // order they were applied; each keeps its change pending for the next run.
  const std::vector<LinkFailure>& FailedLinks() const noexcept { return failedLinks_; }

  // ---- For the passes and the tests.
  // True when the thread's connection is usable; until a connect has passed
  // its checks, connects on the handed-over session and checks it. A refused
  // or failed session raises FWConnectionFailed2.
  bool ConnectToFenwold();
  // Enters the sync folder's contacts that the link table does not know yet,
  // marked dirty in the mail client.
  void RegisterNewContacts();
  // Links each contact this add-in wrote for a record, in a run that ended
  // before the link could keep it, to that record, as that run's link would
  // have carried the pair.
  void TakeUpWrittenContacts();
  // The user's text for a critical error number; empty for error 9.
  static automation::Variant GetErrDescription(int32_t ErrorNumber);
  // Called once the apply call's cards are written, before the link rows
  // that wait for them are committed: a test stops a run there as a kill
  // would. Null for none; returns the hook it replaces.
  using CardsWrittenHook = void (*)();
  static CardsWrittenHook SetCardsWrittenHook(CardsWrittenHook hook) noexcept;
  // Called once the list ID and the values of a record a contact's add made
  // are kept (KeepRecordAdded), before the link is: a test stops a run
  // there as a kill would. Null for none; returns the hook it replaces.
  using RecordAddKeptHook = void (*)();
  static RecordAddKeptHook SetRecordAddKeptHook(RecordAddKeptHook hook) noexcept;
  // The File As index of this run's sync folder.
  FileAsIndex& ContactsByFileAs() noexcept { return contactsByFileAs_; }

protected:
  ~fwSyncOutlook() override;

  // The passes of a run; a failure that ends one ends the run through its
  // error path.
  // The initial run: the active customers and vendors loaded in bulk, then
  // each reported with the contact filed under its name (ReturnLink), then
  // the contacts that no record claimed.
  virtual void GetFenwoldData();
  virtual void BuildInitialLinks();
  // The incremental run: what changed in the mail client, then what changed
  // in the company file, each decision reported as a ReturnAction.
  virtual void OutlookToFenwold2();
  virtual void FenwoldToOutlook2();

  // True when the passes meet ListID's conflict for the first time in this
  // object's runs, so that each conflict is decided once.
  bool AddConflictListID(const std::string& ListID) { return conflictListIDs_.Add(ListID); }
  // Names the pair to the user as a conflict (SyncConflict), unless this
  // object's runs named it before: a pair held back is named once, by the
  // pass that meets it first.
  void NameConflict(const automation::Ref<mail::ContactItem>& contact, const automation::Ref<automation::Object>& record,
                    fwEntType type);

private:
  // One active customer or vendor of the initial link pass.
  struct EntityRow {
    std::string ListID;
    std::string Name;  // a customer's full name, a vendor's name
    fwEntType type;
  };
  // Adds the rows of a list query to the entity rows; a customer's job
  // only when the settings include jobs. The list IDs added.
  std::vector<std::string> LoadEntityRows(const automation::BoundedArray<std::string>& rows, int32_t count,
                                          fwEntType type);
  // Reads the active records of one list into the entity rows and has the
  // master collection fetch them in one request.
  void LoadActiveRecords(fwEntType type);

  // The decision both incremental passes take for a linked pair: their own
  // action, or what the settings say for a conflict met the first time.
  fwSyncActionType ConflictDecision(const automation::Ref<mail::ContactItem>& contact,
                                    const automation::Ref<automation::Object>& record, automation::Date lastSync,
                                    fwEntType type, fwSyncActionType ownAction);
  // The stages of the pass from the company file, vendors then customers.
  void ReportChangedRecords(fwEntType type, automation::Date lastSync);
  void ReportChangedRecord(const automation::Ref<automation::Object>& record, fwEntType type,
                           automation::Date lastSync);
  void ShowPermissionsWarning(fwEntType type);
  // A change of the contact of entryID (side DirtyInOutlook) or of its
  // record (DirtyInFenwold) that the passes could not weigh: kept pending on
  // that side of the link and named to the user with the reason (SyncError).
  void KeepChangeWaiting(const std::string& entryID, ktDirtyPlace side, const std::string& name, fwEntType type,
                         const std::string& reason);
  // The linked contact of entryID that no book can give for the reason:
  // named, its pair held, when its record is gone too.
  void NameCardOfAGoneRecord(const std::string& entryID, const std::string& reason);
  // A card that cannot be read, whose record an earlier run's add made and
  // kept the values of, in a run that ended before the link could keep it:
  // its record gets no second card, and a change of the record since that
  // add is named and waits, as a linked pair's would.
  void HoldUnkeptAddOfAnUnreadableCard(const std::string& entryID, const std::string& reason,
                                       automation::Date lastSync);
  // Whether the settings and the user's permissions take records of the type in.
  bool TakesType(fwEntType type) const;
  // Whether the restriction of the settings leaves the contact out; logged.
  bool IsRestricted(const mail::ContactItem& contact, std::string_view pass);

  // The run without review: the import, and the committing pass from the
  // mail client.
  void RunInitialFWPull();
  // Imports one type; false when the user cancelled.
  bool ImportPass(fwEntType type);
  void OutlookToFenwold();
  void OutlookToFenwoldRefreshAll();
  enum class SendResult { Committed, PassedOver, PassEnded };
  // Sends one dirty contact as its record, added or changed.
  SendResult SendContact(const automation::Ref<mail::ContactItem>& contact, fwEntType type,
                         automation::Date since);
  // The pass of every contact of one folder; false when the user cancelled.
  bool RefreshFolder(fwEntType type, const std::string& folderID);
  bool RefreshContacts(fwEntType type, mail::MAPIFolder& folder, clsDelItems* vanished);
  // Sends one contact of the folder when it changed since the last
  // synchronisation (or has no record yet); its action when its record was
  // committed, otherwise NoAction.
  fwSyncActionType RefreshContact(const automation::Ref<mail::ContactItem>& contact, fwEntType type,
                                  automation::Date since, const std::string& folderID, clsDelItems* vanished);
  // Runs one step of the refresh pass: a failure is logged and raised as
  // BackError, and the pass goes on; a link database that cannot be used
  // ends the run.
  void RunRefreshStep(const std::function<void()>& step);
  void ReportRefreshFailure(int32_t number, const std::string& description);
  // Which of the two committing passes sends a contact: they report a
  // refusal differently and link a new record's contact differently.
  enum class CommittingPass { DirtyContacts, EveryContact };
  // Fills the record from the contact and commits it unless NoConflict
  // finds the pair in conflict, which is then named (NameConflict); the link
  // follows a committed record, a refusal is reported (a name taken as a
  // conflict). Whether it was committed.
  bool CommitContact(const automation::Ref<mail::ContactItem>& contact, const automation::Ref<Record>& record,
                     fwEntType type, automation::Date since, fwSyncActionType action, CommittingPass pass);

  // The events, raised on every connected sink.
  void RaiseRecordProcessed(int32_t number, int32_t total, fwSyncActionType action, bool& cancel, fwEntType type);
  void RaiseReturnLink(std::string EntryID, std::string ListID, std::string EntryName, fwEntType type,
                       fwIDReturnType returnType, const automation::Ref<mail::ContactItem>& contact);
  void RaiseReturnAction(std::string EntryID, std::string ListID, std::string EntryName, fwSyncActionType action,
                         std::string CompName, std::string FileAs, std::string Phone, std::string Email,
                         fwEntType type);
  void RaiseSyncConflict(const automation::Ref<mail::ContactItem>& contact,
                         const automation::Ref<automation::Object>& record, fwEntType type, bool isDupe = false);
  void RaiseSyncError(std::string description, fwSyncActionType action, fwEntType type, std::string name);
  void RaiseBackError(int32_t number, std::string description);
  // A failure that ended a run or the apply call: its log line, the prefix
  // and its description, and BackError.
  void ReportRunFailure(const std::string& prefix, const std::exception_ptr& failure);
  // The end of an apply call that went through: SyncedThrough taken, its
  // second waited out, then the edits made meanwhile collected.
  void CloseFolderWatch();
  // Applies one link; a failure is logged, noted among the failed links and
  // ends only that link. Whether the link was carried out.
  bool ApplyLink(const automation::Ref<automation::Object>& link, int32_t counter, int32_t total,
                 automation::Ref<mail::Items>& syncContacts);
  // Stamps the cross-user lock with the current time, so that a long run
  // keeps it.
  static void RenewLock();

  automation::Ref<ombrise::fwDatabase> LoadActiveDatabase();
  void RunIncrementalPasses();
  void DisconnectFromFenwold();
  // The end of a run: logged, a failure raised as BackError, lock stamped,
  // settings saved, WorkDone.
  void EndRun(const std::exception_ptr& failure);
  // What every run ends with: the settings saved, the run's state released
  // from the thread, WorkDone.
  void SaveAndRelease();
  void RaiseWorkDone();
  void RaiseConnectionFailed(int32_t number);

  automation::Ref<mail::NameSpace> nameSpace_;
  automation::Ref<automation::Object> reqPro_;
  std::string ticket_;
  ombrise::fwPermissionsRestrict permissionsRestrict_{};
  int16_t outlookAddCtr_ = 0;
  bool cancel_ = false;
  FileAsIndex contactsByFileAs_;
  ConflictListIDs conflictListIDs_;
  // The initial link pass's records, and the contacts it matched to them.
  std::vector<EntityRow> entityRows_;
  std::unordered_set<std::string> matchedEntryIDs_;
  fwSyncActionType lastSentAction_ = NoAction;
  // The records that earlier runs' adds made for contacts this run's pass
  // from the mail client proposes to add again (UnkeptAddsRecord): entry ID
  // by list ID.
  std::unordered_map<std::string, std::string> unkeptAdds_;
  // When ExecuteBackground began, local time: a contact changed later is
  // left to the next run.
  automation::Date runStart_;
  // The sync folder as ExecuteBackground2 read it and the apply call wrote it.
  FolderStamps folderStamps_;
  automation::Date syncedThrough_;
  std::vector<automation::Ref<mail::ContactItem>> editedMeanwhile_;
  std::vector<LinkFailure> failedLinks_;
  automation::EventSource<fwSyncOutlookEvents> events_;
};

}  // namespace pellamor::veltrane
