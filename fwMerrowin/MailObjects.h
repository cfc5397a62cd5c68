// The mail client's objects that the controller holds while the add-in is
// connected, and the explorer events it follows: a new explorer becomes the
// followed one, and the closing of the last one ends the add-in's work.
#pragma once

#include <cstdint>

#include "platform/automation/Events.h"
#include "platform/automation/Object.h"
#include "platform/mail/Application.h"
#include "platform/mail/Explorer.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {

class clsMerrowin;

class MailObjects final : public mail::ExplorerEvents, public mail::ExplorersEvents {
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

private:
  void Follow(automation::Ref<mail::Explorer> explorer);
  void StopFollowing();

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
};

}  // namespace pellamor::kantrell
