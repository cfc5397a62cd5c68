// The mail client's objects that the controller holds while the add-in is
// connected, and the events it follows: a new explorer becomes the followed
// one, and the closing of the last one ends the add-in's work; the contact
// selected in the followed explorer, or opened new, is followed for edits
// (FolderWatch.h records them); a folder arriving in Deleted Items may be a
// company file's; the contact folders are shown as address books.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/Events.h"
#include "platform/automation/Object.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MailEvents.h"
#include "platform/mail/Explorer.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {

class clsMerrowin;

class MailObjects final : public mail::ExplorerEvents,
                          public mail::ExplorersEvents,
                          public mail::InspectorsEvents,
                          public mail::ContactItemEvents {
public:
  // The application and its namespace; with followEvents (inside the mail
  // client) its explorers and inspectors too, the active explorer followed.
  MailObjects(clsMerrowin& controller, automation::Ref<mail::Application> application, bool followEvents);
  MailObjects(const MailObjects&) = delete;
  MailObjects& operator=(const MailObjects&) = delete;
  ~MailObjects() override;

  // The default Contacts and Deleted Items folders and their subfolders.
  void InitFolders();
  // Lets go of every object and event. The object itself stays: the last
  // explorer's Close, which lies below this call, still runs in it.
  void Release();
  bool Released() const noexcept { return !outlook_; }

  mail::Application& Outlook() const { return *outlook_; }
  const automation::Ref<mail::NameSpace>& NameSpace() const { return nameSpace_; }
  const automation::Ref<mail::Explorer>& FollowedExplorer() const { return explorer_; }

  void NewExplorer(const automation::Ref<mail::Explorer>& explorer) override;
  void Close() override;
  void SelectionChange() override;
  void NewInspector(const automation::Ref<mail::Inspector>& inspector) override;
  void PropertyChange(const std::string& name) override;
  void CustomPropertyChange(const std::string& name) override;
  void Close(bool& cancel) override;

private:
  // A folder's subfolders, their events handed to one handler.
  class SubfolderEvents final : public mail::FoldersEvents {
  public:
    explicit SubfolderEvents(void (MailObjects::*added)(const automation::Ref<mail::MAPIFolder>&),
                         void (MailObjects::*changed)(const automation::Ref<mail::MAPIFolder>&), MailObjects& owner)
        : added_(added), changed_(changed), owner_(owner) {}
    void Watch(automation::Ref<mail::MAPIFolder> folder);
    void Stop();
    void FolderAdd(const automation::Ref<mail::MAPIFolder>& folder) override;
    void FolderChange(const automation::Ref<mail::MAPIFolder>& folder) override;

  private:
    void (MailObjects::*added_)(const automation::Ref<mail::MAPIFolder>&);
    void (MailObjects::*changed_)(const automation::Ref<mail::MAPIFolder>&);
    MailObjects& owner_;
    automation::Ref<mail::MAPIFolder> folder_;
    automation::EventSource<mail::FoldersEvents>::Cookie cookie_ = 0;
  };

  void Follow(automation::Ref<mail::Explorer> explorer);
  void StopFollowing();
  void FollowContact(automation::Ref<mail::ContactItem> contact);
  void ContactFolderChanged(const automation::Ref<mail::MAPIFolder>& folder);
  void DeletedFolderAdded(const automation::Ref<mail::MAPIFolder>& folder);
  static std::string NotesOf(mail::ContactItem& contact);

  clsMerrowin& controller_;
  automation::Ref<mail::Application> outlook_;
  automation::Ref<mail::NameSpace> nameSpace_;
  automation::Ref<mail::Explorers> explorers_;
  automation::Ref<mail::Inspectors> inspectors_;
  automation::Ref<mail::Folders> folders_;
  automation::Ref<mail::Explorer> explorer_;
  automation::Ref<mail::MAPIFolder> contacts_;
  automation::Ref<mail::MAPIFolder> deletedItems_;
  automation::Ref<mail::Folders> contactFolders_;
  automation::Ref<mail::Folders> deletedItemsFolders_;
  automation::EventSource<mail::ExplorersEvents>::Cookie explorersCookie_ = 0;
  automation::EventSource<mail::ExplorerEvents>::Cookie explorerCookie_ = 0;
  automation::EventSource<mail::InspectorsEvents>::Cookie inspectorsCookie_ = 0;
  // The contact followed for edits.
  automation::Ref<mail::ContactItem> contact_;
  automation::EventSource<mail::ContactItemEvents>::Cookie contactCookie_ = 0;
  bool isNewContact_ = false;
  // Its notes when it was selected.
  std::string savedBody_;
  // The items of the contact folder changed last.
  automation::Ref<mail::Items> items_;
  SubfolderEvents contactFolderWatch_{nullptr, &MailObjects::ContactFolderChanged, *this};
  SubfolderEvents deletedFolderWatch_{&MailObjects::DeletedFolderAdded, nullptr, *this};
};

}  // namespace pellamor::kantrell
