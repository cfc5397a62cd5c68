/*
 * Turns the mail client's events into the add-in's work. The constructor connects this object to
 * the explorers and inspectors, and InitFolders adds the two folder watches. A selection or a new
 * inspector decides which contact is followed, and that contact's property and close events then
 * lead to DoDirtyWork. Every connection is kept as a source and a cookie, and both are needed to
 * undo it, so a source is disconnected before its reference is dropped. Release undoes everything
 * and may be called more than once.
 */
#include "fwMerrowin/MailObjects.h"

#include <exception>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/FolderWatch.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "platform/automation/Variant.h"
#include "platform/mail/Items.h"

namespace pellamor::kantrell {
namespace {

constexpr int32_t olFolderDeletedItems = 3;
constexpr int32_t olFolderContacts = 10;

}  // namespace

// nameSpace_ is obtained from outlook_, not from the moved-from parameter, so outlook_ must stay
// declared before nameSpace_ in the class.
MailObjects::MailObjects(clsMerrowin& controller, automation::Ref<mail::Application> application, bool followEvents)
    : controller_(controller), outlook_(std::move(application)), nameSpace_(outlook_->GetNamespace("MAPI")) {
  if (!followEvents) return;
  inspectors_ = outlook_->Inspectors();
  inspectorsCookie_ = inspectors_->Events().Connect(*this);
  explorers_ = outlook_->Explorers();
  explorersCookie_ = explorers_->Events().Connect(*this);
  folders_ = nameSpace_->Folders();
  Follow(outlook_->ActiveExplorer());
}

MailObjects::~MailObjects() { Release(); }

// Each step tolerates what was never connected or is already gone, so the destructor may run after
// an explicit call. The application goes last; from then on Released() is true.
void MailObjects::Release() {
  StopFollowing();
  FollowContact(nullptr);
  contactFolderWatch_.Stop();
  deletedFolderWatch_.Stop();
  items_ = nullptr;
  if (inspectors_) inspectors_->Events().Disconnect(inspectorsCookie_);
  if (explorers_) explorers_->Events().Disconnect(explorersCookie_);
  explorers_ = nullptr;
  inspectors_ = nullptr;
  folders_ = nullptr;
  contacts_ = nullptr;
  contactFolders_ = nullptr;
  deletedItems_ = nullptr;
  deletedItemsFolders_ = nullptr;
  nameSpace_ = nullptr;
  outlook_ = nullptr;
}

void MailObjects::InitFolders() {
  contacts_ = nameSpace_->GetDefaultFolder(olFolderContacts);
  contactFolders_ = contacts_->Folders();
  deletedItems_ = nameSpace_->GetDefaultFolder(olFolderDeletedItems);
  deletedItemsFolders_ = deletedItems_->Folders();
  contactFolderWatch_.Watch(contacts_);
  deletedFolderWatch_.Watch(deletedItems_);
}

// There is one explorer_ and one cookie, so the old connection is undone before either is
// overwritten. A null explorer simply leaves nothing followed.
void MailObjects::Follow(automation::Ref<mail::Explorer> explorer) {
  StopFollowing();
  explorer_ = std::move(explorer);
  if (explorer_) explorerCookie_ = explorer_->Events().Connect(*this);
}

void MailObjects::StopFollowing() {
  if (explorer_) explorer_->Events().Disconnect(explorerCookie_);
  explorer_ = nullptr;
}

void MailObjects::NewExplorer(const automation::Ref<mail::Explorer>& explorer) {
  try {
    Follow(explorer);
  } catch (const std::exception&) {
    // The explorer followed so far stays followed.
  }
}

// The closing of an explorer, not of a contact. The settings are reloaded and saved at each such
// close, before the count decides whether the add-in ends: with two explorers the count is 2 and
// it stays connected, with one it disconnects.
void MailObjects::Close() {
  ombrise::fwSyncDataShare& settings = SyncSettings();
  settings.LoadFromManifest();
  settings.SaveManifest(false);
  try {
    // The closing explorer still counts: only the last one ends the add-in's work.
    if (!outlook_ || outlook_->Explorers()->Count() > 1) return;
    // This may call Release on this very object, so no member is used after it returns.
    controller_.DisconnectAddin();
  } catch (const std::exception&) {
    // The mail client goes on closing.
  }
}

// Only the first selected item is followed. An empty selection changes nothing, so the contact
// followed before stays followed.
void MailObjects::SelectionChange() {
  try {
    const automation::Ref<mail::Selection> selection = explorer_->Selection();
    if (selection->Count() < 1) return;
    const automation::Ref<mail::ContactItem> contact = selection->Item(1);
    FollowContact(contact);
    // The baseline for Close(bool&), which compares the notes against it to see whether they were
    // edited.
    savedBody_ = NotesOf(*contact);
    if (!contact->EntryID().empty()) isNewContact_ = false;
  } catch (const std::exception&) {
    SpitLog("Explorer_SelectionChange - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
  }
}

// An empty entry ID means the contact has never been saved, so no selection can have followed it
// and it must be followed from here.
void MailObjects::NewInspector(const automation::Ref<mail::Inspector>& inspector) {
  const automation::Ref<mail::ContactItem> contact = inspector->CurrentItem();
  if (!contact) return;
  if (contact->EntryID().empty()) {
    isNewContact_ = true;
    FollowContact(contact);
  } else {
    // A contact opened from the explorer is its selected one, followed already.
    isNewContact_ = false;
  }
}

void MailObjects::PropertyChange(const std::string&) {
  if (ThreadAddinState().IgnorePropertyChange) return;
  DoDirtyWork(contact_, veltrane::DirtyInOutlook, false);
}

void MailObjects::CustomPropertyChange(const std::string&) { DoDirtyWork(contact_, veltrane::DirtyInOutlook, false); }

// Property edits are recorded as they happen; what remains for the close is a new contact or
// changed notes. Notes read as "a" on selection and "ab" now mark the contact dirty, while equal
// notes record nothing. The cancel argument is left alone, so the contact closes normally.
void MailObjects::Close(bool&) {
  if (isNewContact_) {
    DoDirtyWork(contact_, veltrane::DirtyInOutlook, true);
  } else if (NotesOf(*contact_) == savedBody_) {
    isNewContact_ = false;
  } else {
    DoDirtyWork(contact_, veltrane::DirtyInOutlook, false);
  }
}

// Selecting the same contact again disconnects and reconnects it, so one edit is not reported
// twice. Passing null only stops the following.
void MailObjects::FollowContact(automation::Ref<mail::ContactItem> contact) {
  if (contact_) contact_->Events().Disconnect(contactCookie_);
  contact_ = std::move(contact);
  if (contact_) contactCookie_ = contact_->Events().Connect(*this);
}

std::string MailObjects::NotesOf(mail::ContactItem& contact) { return contact.GetProperty("Body").ToString(); }

void MailObjects::ContactFolderChanged(const automation::Ref<mail::MAPIFolder>& folder) {
  items_ = folder->Items();
  if (!ThreadAddinState().Outlook2000Mode) folder->SetShowAsOutlookAB(true);
}

void MailObjects::DeletedFolderAdded(const automation::Ref<mail::MAPIFolder>& folder) { ProcessDeletedFolder(folder); }

void MailObjects::SubfolderEvents::Watch(automation::Ref<mail::MAPIFolder> folder) {
  Stop();
  folder_ = std::move(folder);
  cookie_ = folder_->FolderEvents().Connect(*this);
}

void MailObjects::SubfolderEvents::Stop() {
  if (folder_) folder_->FolderEvents().Disconnect(cookie_);
  folder_ = nullptr;
}

void MailObjects::SubfolderEvents::FolderAdd(const automation::Ref<mail::MAPIFolder>& folder) {
  // The handler is null for an event its owner does not want: the contact watch ignores additions,
  // the Deleted Items watch ignores changes.
  if (added_) (owner_.*added_)(folder);
}

void MailObjects::SubfolderEvents::FolderChange(const automation::Ref<mail::MAPIFolder>& folder) {
  if (changed_) (owner_.*changed_)(folder);
}

}  // namespace pellamor::kantrell
