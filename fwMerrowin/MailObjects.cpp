#include "fwMerrowin/MailObjects.h"

#include <exception>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwSyncDataShare.h"

namespace pellamor::kantrell {
namespace {

constexpr int32_t olFolderDeletedItems = 3;
constexpr int32_t olFolderContacts = 10;

}  // namespace

MailObjects::MailObjects(clsMerrowin& controller, automation::Ref<mail::Application> application, bool followEvents)
    : controller_(controller), outlook_(std::move(application)), nameSpace_(outlook_->GetNamespace("MAPI")) {
  if (!followEvents) return;
  inspectors_ = outlook_->Inspectors();
  explorers_ = outlook_->Explorers();
  explorersCookie_ = explorers_->Events().Connect(*this);
  folders_ = nameSpace_->Folders();
  Follow(outlook_->ActiveExplorer());
}

MailObjects::~MailObjects() { Release(); }

void MailObjects::Release() {
  StopFollowing();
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
}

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

void MailObjects::Close() {
  ombrise::fwSyncDataShare& settings = SyncSettings();
  settings.LoadFromManifest();
  settings.SaveManifest(false);
  try {
    // The closing explorer still counts: only the last one ends the add-in's work.
    if (!outlook_ || outlook_->Explorers()->Count() > 1) return;
    controller_.DisconnectAddin();
  } catch (const std::exception&) {
    // The mail client goes on closing.
  }
}

}  // namespace pellamor::kantrell
