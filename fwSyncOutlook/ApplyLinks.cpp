// DoInitialSynchronization: the links the user accepted in the add-in's
// wizard, applied one after the other. Each adds or updates a contact from
// its record or a record from its contact, and the link table follows. A
// link that fails is logged, keeps its change pending for the next run
// (NotCarried), and the next one is applied.
//
// The cards that a run of links writes reach the disk together, in one batch
// of the mail store (one sync of the disk, not one a card), and the link rows
// that follow them wait in one transaction, committed once the cards are on
// disk. A link that writes the company file commits both first: its link row
// must be kept as soon as the product keeps its record. A run that fails
// (its link database lost, say) drops the cards of the open batch, as its
// transaction undoes their rows. So a failure or a crash leaves every card
// either as it was or as the run wrote it, and:
// - before the batch's commit: every card of the batch and every link row
//   after the last product write as they were; the records those links
//   carried are still changed since the last synchronisation (a failed run
//   stamps nothing), so the next run carries them again, and makes each
//   contact once;
// - between the cards' commit and the rows' (a crash, or the link database
//   lost at that moment): the new cards with their old rows, which the next
//   run reads as contacts changed in the folder, and a card added by a later
//   run as a new contact (a first run's links are written by the add-in
//   after this call in any case);
// - never a link row that names a card not yet on disk: a batch whose cards
//   the store could not all write (other than those another program
//   changed meanwhile) fails the run, as a lost link database does.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/CompanyRecords.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/EngineTypes.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/LinkDatabaseErrors.h"
#include "fwSyncOutlook/OutlookLookups.h"
#include "fwSyncOutlook/PassRoutines.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/dbManagerItem.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/base/ListCollection.h"
#include "pellamor/base/Record.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendors.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/forms/Desktop.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactCard.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/mail/MailErrors.h"
#include "platform/mail/MailSession.h"
#include "platform/system/Clock.h"

namespace pellamor::veltrane {
namespace {

using automation::Invoke;
using automation::Ref;
using automation::Variant;

// A link of the add-in's collection, read and written by member name.
class LinkView {
public:
  explicit LinkView(Ref<automation::Object> link) : link_(std::move(link)) {}

  std::string Text(std::string_view member) const { return Invoke(link_, member).ToString(); }
  int32_t Number(std::string_view member) const { return Invoke(link_, member).ToLong(); }
  fwSyncActionType UserAction() const { return static_cast<fwSyncActionType>(Number("UserAction")); }
  fwEntType EntType() const { return static_cast<fwEntType>(Number("EntType")); }
  void Set(std::string_view member, Variant value) const { automation::PutProperty(*link_, member, std::move(value)); }

private:
  Ref<automation::Object> link_;
};

// A time as milliseconds of its serial.
int64_t MillisecondsOf(automation::Date time) { return std::llround(time.Serial() * 86'400'000.0); }

// The second a time stamps a card with: a card's REV is its save's time
// rounded to the second.
int64_t StampedSecondOf(automation::Date time) { return (MillisecondsOf(time) + 500) / 1'000; }

std::string TypeWord(fwEntType type) { return type == fwCust ? "Customer" : "Vendor"; }

Ref<Record> RequireRecord(fwEntType type, const std::string& ListID) {
  Ref<Record> record = MasterRecord(type, ListID);
  if (!record) throw automation::ComError(kNotFound, "veltrane", "The record " + ListID + " was not found.");
  return record;
}

// The user is told of every refused record; a record refused because
// another user holds it gets words of its own when it was being modified.
void ShowRefusal(const std::string& fileAs, const Refusal& refusal, bool modifying) {
  const bool held = modifying && refusal.onRecord && refusal.number == kProductRefusedRecord;
  const std::string description =
      held ? "This contact is currently being updated by another user and therefore cannot be modified at this time."
           : refusal.description;
  const std::string text = "Contact Name: " + fileAs +
                           "\r\rAn error occured while attempting to synchronize the above contact.  Please address "
                           "the issue and synchronize again.\r\rDescription: " + description;
  SpitLog("DoInitialSynchronization - " + text, 0);
  if (forms::Desktop* desktop = ThreadEngineState().Desktop)
    desktop->MsgBox(text, forms::vbOKOnly | forms::vbExclamation, "Tandera");
}

// The product's word when it refused a record; nothing when it kept it.
using RefusalText = std::optional<std::string>;

// Writes the sync-log line of a record committed or refused.
RefusalText Committed(fwEntType type, const Ref<Record>& record, const std::string& fileAs, const std::string& what,
                      bool modifying) {
  const Refusal refusal = CommitRecord(type, record);
  const std::string line = "Fenwold " + TypeWord(type) + " " + what;
  if (!refusal.refused) {
    WriteSyncLog(line + " (" + fileAs + ")");
    return std::nullopt;
  }
  WriteSyncLog(line + " ERROR (" + fileAs + ") " + refusal.description);
  ShowRefusal(fileAs, refusal, modifying);
  return refusal.description;
}

automation::ComError ContactChangedDuringRun(const std::string& fileAs) {
  return automation::ComError(mail::errors::ChangedElsewhere, "veltrane",
                              "The contact " + fileAs +
                                  " was changed by another program during the run; it was not written, and both "
                                  "changes wait for the next run.");
}

// A save of the apply call's own: the folder's stamps learn it, so that it is
// not taken for another program's edit. A save that fails drops what the
// contact was given, so that no later read takes it for the card's.
void SaveOwn(mail::ContactItem& contact, FolderStamps& stamps) {
  try {
    contact.Save();
  } catch (...) {
    contact.Close(mail::olDiscard);
    throw;
  }
  stamps.Saved(contact);
}

// The side a link's change came from: the company file's for a contact
// added or changed from its record, the mail client's for a record added or
// changed from its contact.
ktDirtyPlace SourceSide(fwSyncActionType action) {
  return action == OutlookAdd || action == OutlookMod ? DirtyInFenwold : DirtyInOutlook;
}

// Whether another user changed the record since its link last carried it:
// read afresh, not as this run holds it. A record that cannot be read is
// taken as changed, so that nothing is written over it unseen; a first run
// has nothing to weigh.
bool RecordChangedSinceCarried(fwEntType type, const std::string& listID, const std::string& entryID) {
  const std::string lastSync = ThreadActiveSettings().LastSyncDate();
  if (listID.empty() || lastSync.empty()) return false;
  try {
    Ref<ListCollection> records;
    if (type == fwCust)
      records = automation::New<Customers>();
    else
      records = automation::New<Vendors>();
    const Ref<Record> record = records->GetByListID(listID).As<Record>();
    return record && RecordChanged(record, type, entryID, LocalSyncDate(lastSync));
  } catch (const automation::ComError&) {
    return true;
  }
}

// Every link that the run did not carry, whatever stopped it and at whatever
// step, is named among the failures and keeps its change pending, so that the
// next run sees it again although this one is stamped: dirty on the side the
// change came from, on both sides when the side it was to be written into
// changed meanwhile too (the card another program saved, the record another
// user did), which the next run meets as a conflict. A record that was to get
// a new contact waits on its link (KeepRecordWaiting). The link says which
// side waits, for the links of a first run, which the add-in writes after the
// apply call.
void NotCarried(const LinkView& link, fwSyncActionType action, const std::string& reason, bool cardChangedMeanwhile,
                std::vector<LinkFailure>& failures) {
  failures.push_back({action, link.Text("Name"), reason});
  const std::string entryID = link.Text("EntryID");
  const std::string listID = link.Text("ListID");
  const bool recordSide = SourceSide(action) == DirtyInFenwold;
  const bool bothChanged =
      recordSide ? cardChangedMeanwhile : RecordChangedSinceCarried(link.EntType(), listID, entryID);
  const ktDirtyPlace side = bothChanged ? DirtyBoth : SourceSide(action);
  link.Set("PendingSide", Variant(static_cast<int32_t>(side)));
  dbManager& links = ThreadLinkDatabase();
  if (!entryID.empty()) {
    links.KeepPending(entryID, side);
  } else if (action == OutlookAdd) {
    const ombrise::fwDatabase& settings = ThreadActiveSettings();
    links.KeepRecordWaiting(listID, link.EntType(), settings.FilePath(), settings.SyncFolderID(), link.Text("Name"));
  }
}

bool IsChangedElsewhere(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const automation::ComError& error) {
    return error.Number() == mail::errors::ChangedElsewhere;
  } catch (...) {
    return false;
  }
}

// Whether the earlier add's contact lies in an address book that the
// settings no longer name.
bool WrittenIntoAnotherBook(const dbManager::ContactAdd& add) {
  const Ref<mail::ContactItem> written = GetContactFromID(add.entryID);
  return written && !IsRecordsContact(add, *written, ThreadActiveSettings().SyncFolderID());
}

// The contact that the earlier add wrote into the sync folder and the user
// deleted since: it lies in Deleted Items. Nothing when the store holds no
// such card, or one that cannot be read.
Ref<mail::ContactItem> DeletedRecordsContact(const dbManager::ContactAdd& add) {
  if (add.folderID != ThreadActiveSettings().SyncFolderID()) return nullptr;
  try {
    for (const Ref<mail::ContactItem>& card : MailNamespace().ItemsByEntryID(add.entryID))
      if (IsInDeletedItems(*card)) return card;
  } catch (const automation::ComError&) {
    // A card that cannot be read is not taken for deleted.
  }
  return nullptr;
}

// Before any card of the batch is written, each contact add draws the entry
// ID of its contact and records it, with what its link carries once the
// card holds the record, committed apart from the batch's link transaction:
// a run ended after the cards were written and before their links were kept
// leaves the next run the contact to take up as a linked pair
// (TakeUpWrittenContacts). An add that such a run began keeps the entry ID
// it drew, unless its contact lies in a book the settings no longer name:
// the sync writes only the cards of the books they name, and the add begins
// afresh. Either way the add is begun for the sync folder, which the
// contact is written into.
void BeginContactAdds(automation::Object& links, mail::MailSession& session) {
  dbManager& db = ThreadLinkDatabase();
  const ombrise::fwDatabase& settings = ThreadActiveSettings();
  const std::string file = settings.FilePath();
  db.BeginTrans();
  automation::ForEach(links, [&](const Variant& item) {
    const LinkView link(item.ToObject());
    if (link.UserAction() != OutlookAdd) return;
    const std::string listID = link.Text("ListID");
    std::optional<dbManager::ContactAdd> begun = db.ContactAddFor(listID, file);
    if (begun && WrittenIntoAnotherBook(*begun)) {
      db.ForgetContactAdd(begun->entryID);
      begun.reset();
    }
    const std::string drawn = begun ? begun->entryID : session.NewEntryID();
    db.BeginContactAdd(drawn, file, link.Text("Name"), listID, settings.SyncFolderID());
    const Ref<Record> record = MasterRecord(link.EntType(), listID);
    if (!record) return;
    const auto card = automation::New<mail::ContactItem>(Ref<mail::MailSession>(&session), settings.SyncFolderID());
    card->SetNewEntryID(drawn);
    PopulateOutlookFields(*card, *record, link.EntType(), settings);
    db.KeepCarried(drawn, CarriedNow(card, record, link.EntType(), settings));
  });
  db.CommitTrans();
}

// The link of the contact added for the record of listID, kept in place of
// the contact's add.
void KeepAddedContactsLink(const mail::ContactItem& contact, const std::string& listID, fwEntType type) {
  const ombrise::fwDatabase& settings = ThreadActiveSettings();
  dbManager& links = ThreadLinkDatabase();
  links.ContactAddKept(contact.EntryID());
  const Ref<dbManagerItem> staged = links.Add(contact.EntryID(), listID);
  staged->SetFolderID(settings.SyncFolderID());
  staged->SetEntType(type);
  staged->SetFWFile(settings.FilePath());
  staged->SetFullName(contact.FileAs());
  staged->SetIsLinked(true);
  // A record linked before takes the new contact in its row.
  if (HasLinkedContact(listID))
    links.SaveToDatabase2(listID);
  else
    links.SaveToDatabase();
  links.Clear();
}

// The contact a record is added as: the one that this add-in's own add for
// the record wrote in an earlier run that ended before the link could keep
// it, else a new one under the entry ID drawn for it (BeginContactAdds).
Ref<mail::ContactItem> ContactToAdd(const std::string& listID, mail::Items& syncContacts) {
  const std::optional<dbManager::ContactAdd> begun =
      ThreadLinkDatabase().ContactAddFor(listID, ThreadActiveSettings().FilePath());
  if (!begun) return syncContacts.Add(Variant(mail::olContactItem));
  if (Ref<mail::ContactItem> written = GetContactFromID(begun->entryID)) return written;
  const Ref<mail::ContactItem> contact = syncContacts.Add(Variant(mail::olContactItem));
  contact->SetNewEntryID(begun->entryID);
  return contact;
}

void ApplyOutlookAdd(const LinkView& link, mail::Items& syncContacts, FolderStamps& stamps) {
  ombrise::fwDatabase& settings = ThreadActiveSettings();
  const std::string listID = link.Text("ListID");
  const fwEntType type = link.EntType();
  const Ref<Record> record = RequireRecord(type, listID);
  const Ref<mail::ContactItem> contact = ContactToAdd(listID, syncContacts);
  PopulateOutlookFields(*contact, *record, type, settings);
  SaveOwn(*contact, stamps);
  WriteSyncLog("Outlook Addition (" + contact->FileAs() + ")");
  link.Set("EntryID", Variant(contact->EntryID()));
  KeepCarried(contact, record, type);
  KeepAddedContactsLink(*contact, listID, type);
}

// A contact that another program changed since the passes read it (while
// the user reviewed them, say) is not written over.
void ApplyOutlookMod(const LinkView& link, FolderStamps& stamps) {
  const std::string entryID = link.Text("EntryID");
  const Ref<Record> record = RequireRecord(link.EntType(), link.Text("ListID"));
  const Ref<mail::ContactItem> contact = RequireContactFromID(entryID);
  if (!stamps.Unchanged(*contact)) throw ContactChangedDuringRun(contact->FileAs());
  const CarriedCountries carried = LastCarriedCountries(entryID, link.EntType(), ThreadActiveSettings());
  PopulateOutlookFields(*contact, *record, link.EntType(), ThreadActiveSettings(), &carried);
  try {
    SaveOwn(*contact, stamps);
  } catch (const automation::ComError& failure) {
    if (failure.Number() == mail::errors::ChangedElsewhere) throw ContactChangedDuringRun(contact->FileAs());
    throw;
  }
  WriteSyncLog("Outlook Modification (" + contact->FileAs() + ")");
  KeepCarried(contact, record, link.EntType());
  ThreadLinkDatabase().CleanRecord(entryID);
}

// The refusal when the product refused the new record; the link then keeps
// no list ID and its contact stays to be sent again.
RefusalText ApplyFenwoldAdd(const LinkView& link, FolderStamps& stamps) {
  const fwEntType asked = link.Number("StatusAction") == addVendor ? fwVend : fwCust;
  link.Set("EntType", Variant(static_cast<int32_t>(asked)));
  const std::string entryID = link.Text("EntryID");
  const Ref<mail::ContactItem> contact = RequireContactFromID(entryID);
  // A colon would make the name a customer's job.
  std::string fileAs = contact->FileAs();
  std::replace(fileAs.begin(), fileAs.end(), ':', ' ');
  contact->SetFileAs(fileAs);
  const std::string chosen = link.Text("FileAs");
  const std::string name = chosen.empty() ? fileAs : chosen;
  // The record an earlier add for the contact made keeps the type it was added as.
  const auto [record, type] = RecordToAdd(asked, name, entryID);
  link.Set("EntType", Variant(static_cast<int32_t>(type)));
  if (!chosen.empty()) {
    contact->SetFileAs(chosen);
    SaveOwn(*contact, stamps);
  }
  PopulateFenwoldFields(contact, *record, type, ThreadActiveSettings());
  if (RefusalText refusal = Committed(type, record, contact->FileAs(), "Addition", false)) {
    // The refused record must not go with a later commit of the collection.
    DropRefusedRecord(type, record);
    return refusal;
  }
  KeepRecordAdded(contact, record, type);
  link.Set("ListID", Variant(record->ListID()));
  ThreadLinkDatabase().UpdateContactInfo(entryID, record->ListID(), ThreadActiveSettings().FilePath(), type);
  return std::nullopt;
}

// The refusal when the product refused the changed record. The record is
// the one the passes read and weighed against its contact, customer or
// vendor alike: one that another user changed since (while the user
// reviewed the run, say) bears an edit sequence the product refuses, so
// that the other user's change is never written over unseen.
RefusalText ApplyFenwoldMod(const LinkView& link) {
  const fwEntType type = link.EntType() == fwCust ? fwCust : fwVend;
  const std::string entryID = link.Text("EntryID");
  const Ref<mail::ContactItem> contact = RequireContactFromID(entryID);
  const Ref<Record> record = RequireRecord(type, link.Text("ListID"));
  PopulateFenwoldFields(contact, *record, type, ThreadActiveSettings());
  RefusalText refusal = Committed(type, record, contact->FileAs(), "Modification", true);
  if (!refusal) KeepCarried(contact, record, type);
  return refusal;
}

std::atomic<fwSyncOutlook::CardsWrittenHook> cardsWrittenHook{nullptr};

void CardsWritten() {
  if (const fwSyncOutlook::CardsWrittenHook hook = cardsWrittenHook.load()) hook();
}

// The open batch of cards and the link transaction that waits for it.
class CardBatch {
public:
  CardBatch(mail::MailSession& session, dbManager& links, const FolderStamps& stamps,
            std::vector<LinkFailure>& failures)
      : session_(session), links_(links), stamps_(stamps), failures_(failures) {}
  CardBatch(const CardBatch&) = delete;
  CardBatch& operator=(const CardBatch&) = delete;
  ~CardBatch() {
    if (cards_) links_.RollbackTrans();
  }

  // Before a link is applied: one that writes a card joins the batch, one
  // that writes the company file finds it committed.
  void Before(fwSyncActionType action) {
    if (action == OutlookAdd || action == OutlookMod) Open();
    if (action == FenwoldAdd || action == FenwoldMod) Commit();
  }

  // After a link was applied: a record's change written into its contact.
  void Applied(const LinkView& link) {
    if (link.UserAction() == OutlookMod) changedCards_.push_back(link);
  }

  // The cards first, then the link rows. A card that another program changed
  // since the batch wrote it keeps that program's version, which the end of
  // the run records as an edit made meanwhile, and the record's change it
  // was to carry stays pending beside it; the rows of the others are kept
  // all the same. Any other failure of the store (a full disk, a folder
  // gone) may have left cards of the batch unwritten: it ends the run, and
  // the batch's rows stay in their transaction, undone with the run's link
  // database.
  void Commit() {
    if (!cards_) return;
    try {
      cards_->Commit();
    } catch (const automation::ComError& failure) {
      if (failure.Number() != mail::errors::ChangedElsewhere) throw;
      WriteSyncLog("Outlook Contacts ERROR " + failure.Description());
      KeepRefusedChangesPending();
    }
    CardsWritten();
    cards_.reset();
    changedCards_.clear();
    links_.CommitTrans();
  }

private:
  // The cards whose file is not as the batch wrote it: another program's
  // version stayed.
  void KeepRefusedChangesPending() {
    for (const LinkView& link : changedCards_) {
      // A contact deleted meanwhile is the next run's to find gone.
      const Ref<mail::ContactItem> contact = GetContactFromID(link.Text("EntryID"));
      if (!contact || stamps_.Unchanged(*contact)) continue;
      links_.ForgetCarriedEdit(link.Text("EntryID"));
      NotCarried(link, OutlookMod, ContactChangedDuringRun(link.Text("Name")).Description(), true, failures_);
    }
  }

  void Open() {
    if (cards_) return;
    links_.BeginTrans();
    cards_.emplace(session_);
  }

  mail::MailSession& session_;
  dbManager& links_;
  const FolderStamps& stamps_;
  std::vector<LinkFailure>& failures_;
  std::vector<LinkView> changedCards_;
  // A batch left open by a failure drops its cards when it ends, and its
  // link transaction is undone with it: the next run writes both again.
  std::optional<mail::SaveBatch> cards_;
};

// The word of a failure line: what the link was to do.
const char* FailureLine(fwSyncActionType action) {
  switch (action) {
    case OutlookMod: return "Outlook Modification";
    case OutlookAdd: return "Outlook Addition";
    case FenwoldAdd: return "Fenwold Addition";
    case FenwoldMod: return "Fenwold Modification";
    default: return nullptr;
  }
}

// Whether the linked contact holds what its link last carried: a save that
// left it so (the conflict page's answer, written while the review was open)
// is no edit.
bool HoldsWhatWasCarried(const Ref<mail::ContactItem>& contact) {
  dbManager& links = ThreadLinkDatabase();
  const std::string type = links.GetType(contact->EntryID());
  if (type.empty() || !links.CarriedState(contact->EntryID())) return false;
  return !ContactChanged(contact, static_cast<fwEntType>(std::stoi(type)), kNeverSynchronised);
}

}  // namespace

// Before the passes weigh anything: the link carried what the ended run
// wrote (BeginContactAdds), so that an edit of either side since is carried,
// or held as a conflict, as any linked pair's. The contact is its record's
// wherever the user moved it among the books (IsRecordsContact), and its
// link is the sync folder's, as every moved card's; one the user deleted
// loses that link at once, as any linked card in Deleted Items does, and
// its record gets a card again only once it changes. A contact left in a
// book the settings no longer name, or written before what its link carries
// was kept, is left to its record's add (ContactToAdd).
void fwSyncOutlook::TakeUpWrittenContacts() {
  const ombrise::fwDatabase& settings = ThreadActiveSettings();
  dbManager& links = ThreadLinkDatabase();
  for (const dbManager::ContactAdd& add : links.ContactAddsBegun(settings.FilePath())) {
    if (!links.CarriedState(add.entryID)) continue;
    Ref<mail::ContactItem> contact = GetContactFromID(add.entryID);
    const bool deleted = !contact;
    if (deleted) contact = DeletedRecordsContact(add);
    if (!contact || !IsRecordsContact(add, *contact, settings.SyncFolderID())) continue;
    for (const fwEntType type : {fwCust, fwVend})
      if (MasterRecord(type, add.listID)) {
        KeepAddedContactsLink(*contact, add.listID, type);
        if (deleted) links.DeleteEntries(ByEntryID, add.entryID);
        break;
      }
  }
}

fwSyncOutlook::CardsWrittenHook fwSyncOutlook::SetCardsWrittenHook(CardsWrittenHook hook) noexcept {
  return cardsWrittenHook.exchange(hook);
}

bool fwSyncOutlook::ApplyLink(const Ref<automation::Object>& object, int32_t counter, int32_t total,
                              Ref<mail::Items>& syncContacts) {
  const LinkView link(object);
  const fwSyncActionType action = link.UserAction();
  const size_t failuresBefore = failedLinks_.size();
  try {
    switch (action) {
      case OutlookAdd:
        if (!syncContacts) {
          const Ref<mail::MAPIFolder> folder = GetFolder(ThreadActiveSettings().SyncFolderID());
          if (!folder) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "veltrane");
          syncContacts = folder->Items();
        }
        ApplyOutlookAdd(link, *syncContacts, folderStamps_);
        break;
      case OutlookMod:
        ApplyOutlookMod(link, folderStamps_);
        break;
      case FenwoldAdd:
      case FenwoldMod: {
        const RefusalText refusal =
            action == FenwoldAdd ? ApplyFenwoldAdd(link, folderStamps_) : ApplyFenwoldMod(link);
        if (refusal) {
          NotCarried(link, action, *refusal, false, failedLinks_);
        } else {
          ThreadLinkDatabase().CleanRecord(link.Text("EntryID"));
        }
        break;
      }
      default:
        break;  // left for later, or nothing to do
    }
  } catch (const std::exception&) {
    PassOnLinkDatabaseFailure();
    if (const char* line = FailureLine(action)) {
      const std::exception_ptr failure = std::current_exception();
      const std::string reason = DescribeFailure(failure);
      WriteSyncLog(std::string(line) + " ERROR (" + link.Text("Name") + ") " + reason);
      NotCarried(link, action, reason, IsChangedElsewhere(failure), failedLinks_);
    }
  }
  RaiseRecordProcessed(counter, total, link.UserAction(), cancel_, link.EntType());
  return failedLinks_.size() == failuresBefore;
}

// The namespace and the session are this object's, set by the caller as for
// a run. A failure before the first link (no settings for the company file,
// a collection without a count) ends the call as its end would.
void fwSyncOutlook::DoInitialSynchronization(const Ref<automation::Object>& Links) {
  EngineState& state = ThreadEngineState();
  if (nameSpace_) state.NameSpace = nameSpace_;
  failedLinks_.clear();
  if (ConnectToFenwold()) {
    try {
      state.Settings = automation::New<ombrise::fwSyncDataShare>();
      state.ActiveDB = LoadActiveDatabase();
      if (!state.ActiveDB) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "veltrane");
      const int32_t total = Invoke(Links, "Count").ToLong();
      // The progress event counts in 16 bits.
      if (total > std::numeric_limits<int16_t>::max())
        throw automation::RuntimeError(automation::errors::Overflow, "veltrane");
      int32_t counter = 0;
      // The sync folder's contacts, read once, on the first link that adds one.
      Ref<mail::Items> syncContacts;
      BeginContactAdds(*Links, MailNamespace().Session());
      CardBatch cards(MailNamespace().Session(), ThreadLinkDatabase(), folderStamps_, failedLinks_);
      automation::ForEach(*Links, [&](const Variant& link) {
        if (++counter % 50 == 0) RenewLock();
        const Ref<automation::Object> object = link.ToObject();
        const LinkView view(object);
        cards.Before(view.UserAction());
        if (ApplyLink(object, counter, total, syncContacts)) cards.Applied(view);
      });
      cards.Commit();
      CloseFolderWatch();
    } catch (const std::exception&) {
      ReportRunFailure("DoInitialSynchronization - ERROR: ", std::current_exception());
    }
    WriteSyncLog("Syncronization Completed");
  }
  RaiseWorkDone();
  state.LinkDb = nullptr;
  nameSpace_ = nullptr;
  state.NameSpace = nullptr;
  reqPro_ = nullptr;
  state.Settings = nullptr;
  state.ActiveDB = nullptr;
}

// The next run takes the contacts modified after SyncedThrough, the last
// second that a save of this call can bear. That second is waited out before
// the folder is looked at, so that an edit which bears it too, by its REV or
// by its file's time, is among those found here; and so are the seconds
// after it in which the mail client still reads a card by its REV, not by
// its file's time (its own saves write the file a moment after REV), so that
// an edit made later that kept REV reads as made after SyncedThrough.
void fwSyncOutlook::CloseFolderWatch() {
  winsys::Clock& clock = winsys::CurrentClock();
  const automation::Date now = clock.UtcNow();
  const int64_t second = StampedSecondOf(now);
  syncedThrough_ = automation::Date::FromSerial(static_cast<double>(second) / 86'400.0);
  const int64_t lookFrom = (second + 1 + mail::kSaveMomentSeconds) * 1'000;
  clock.Sleep(static_cast<uint32_t>(lookFrom - MillisecondsOf(now)));
  editedMeanwhile_.clear();
  if (!folderStamps_.Taken()) return;
  const Ref<mail::MAPIFolder> folder = GetFolder(ThreadActiveSettings().SyncFolderID());
  if (!folder) return;
  editedMeanwhile_ = folderStamps_.ChangedElsewhere(*folder);
  std::erase_if(editedMeanwhile_, HoldsWhatWasCarried);
  for (const Ref<mail::ContactItem>& contact : editedMeanwhile_)
    SpitLog("DoInitialSynchronization - Changed meanwhile by another program: " + contact->FileAs(), 1);
}

}  // namespace pellamor::veltrane
