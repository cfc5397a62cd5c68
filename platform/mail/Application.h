// The mail client's application and its MAPI namespace: where callers reach
// the folders and the items by entry ID.
//
// Application::Open works on the vdir at winsys::MailStoreRoot(); tests give
// it a store of their own (an in-memory one, or a vdir in a temporary
// folder). Namespace.Folders lists the folders at the top of the store. No
// window is open at the start; a test opens explorers and inspectors through
// Explorers.Add and Inspectors.Add.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Explorer.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/mail/MailSession.h"

namespace pellamor::mail {

// OlDefaultFolders values that callers use.
enum OlDefaultFolders : int32_t { olFolderDeletedItems = 3, olFolderContacts = 10 };

class PELLAMOR_API NameSpace : public automation::Object {
public:
  explicit NameSpace(automation::Ref<MailSession> session);

  // Error 5 for a folder kind other than Contacts and Deleted Items.
  automation::Ref<MAPIFolder> GetDefaultFolder(int32_t folderType);
  automation::Ref<mail::Folders> Folders();
  // ObjectDeleted when there is no such folder or item (any more).
  automation::Ref<MAPIFolder> GetFolderFromID(const std::string& entryId, const automation::Variant& storeId);
  // An item is found by its file's name in any folder, else as the card
  // another program renamed, whose UID keeps the entry ID (its EntryID is
  // then its new file's).
  automation::Ref<ContactItem> GetItemFromID(const std::string& entryId, const automation::Variant& storeId);
  // Every item of the entry ID, one for each folder that holds it: found by
  // its file's name, else (when no folder has that file) as the card another
  // program renamed, which keeps the entry ID as its UID. Empty when the
  // store holds none; a file there that cannot be read raises, as above.
  std::vector<automation::Ref<ContactItem>> ItemsByEntryID(const std::string& entryId);

  MailSession& Session() noexcept { return *session_; }
  const automation::MemberTable* Members() const noexcept override;

private:
  automation::Ref<MailSession> session_;
};

class PELLAMOR_API Application : public automation::Object {
public:
  // The client over store; log receives the lines about skipped files.
  explicit Application(std::unique_ptr<ContactStore> store, MailSession::LogSink log = {});
  // The client over the vdir at winsys::MailStoreRoot().
  static automation::Ref<Application> Open();

  std::string Version() const;
  // Error 5 for a namespace other than "MAPI".
  automation::Ref<NameSpace> GetNamespace(const std::string& type);
  // The first open explorer; null when none is open (the client started
  // without a window).
  automation::Ref<Explorer> ActiveExplorer() const;
  automation::Ref<mail::Explorers> Explorers() const noexcept { return explorers_; }
  automation::Ref<mail::Inspectors> Inspectors() const noexcept { return inspectors_; }

  // Failures on demand, for tests: while set, every Save fails.
  void SetSavesFail(bool fail) { namespace_->Session().SetSavesFail(fail); }

  const automation::MemberTable* Members() const noexcept override;

private:
  automation::Ref<NameSpace> namespace_;
  automation::Ref<mail::Explorers> explorers_ = automation::New<mail::Explorers>();
  automation::Ref<mail::Inspectors> inspectors_ = automation::New<mail::Inspectors>();
};

}  // namespace pellamor::mail
