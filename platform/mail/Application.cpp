#include "platform/mail/Application.h"

#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"
#include "platform/mail/Items.h"
#include "platform/mail/MailErrors.h"
#include "platform/system/Paths.h"

#include <algorithm>

namespace pellamor::mail {
namespace {

using automation::Ref;

// The client version that callers see; they read its first part.
constexpr const char* kVersion = "16.0.0.0";

}  // namespace

NameSpace::NameSpace(Ref<MailSession> session) : session_(std::move(session)) {}

Ref<MAPIFolder> NameSpace::GetDefaultFolder(int32_t folderType) {
  switch (folderType) {
    case olFolderContacts: return session_->Folder(kContactsFolderID);
    case olFolderDeletedItems: return session_->Folder(kDeletedItemsFolderID);
    default: throw automation::RuntimeError(automation::errors::InvalidProcedureCall);
  }
}

Ref<Folders> NameSpace::Folders() { return automation::New<mail::Folders>(session_, nullptr); }

Ref<MAPIFolder> NameSpace::GetFolderFromID(const std::string& entryId, const automation::Variant& /*storeId*/) {
  return session_->Folder(entryId);
}

// Looks through every folder: a store holds few folders, and the file's
// name is the entry ID.
Ref<ContactItem> NameSpace::GetItemFromID(const std::string& entryId, const automation::Variant& /*storeId*/) {
  std::vector<std::string> pending = session_->ChildFolderIDs("");
  while (!pending.empty()) {
    const Ref<MAPIFolder> folder = session_->Folder(pending.back());
    pending.pop_back();
    const std::vector<StoredFile> files = session_->Store().ListFiles(folder->Path());
    const bool holds = std::any_of(files.begin(), files.end(),
                                   [&](const StoredFile& f) { return f.name == entryId + ".vcf" || f.name == entryId; });
    if (holds) {
      folder->Refresh();
      for (const Ref<ContactItem>& item : folder->Contents())
        if (item->EntryID() == entryId) return item;
    }
    for (const std::string& child : session_->ChildFolderIDs(folder->EntryID())) pending.push_back(child);
  }
  throw errors::ObjectDeletedError();
}

const automation::MemberTable* NameSpace::Members() const noexcept {
  using namespace automation;
  static const MemberTable table("NameSpace", {
      Method<&NameSpace::GetDefaultFolder>("GetDefaultFolder"),
      Get<&NameSpace::Folders>("Folders"),
      Method<&NameSpace::GetFolderFromID>("GetFolderFromID"),
      Method<&NameSpace::GetItemFromID>("GetItemFromID"),
  });
  return &table;
}

Application::Application(std::unique_ptr<ContactStore> store, MailSession::LogSink log)
    : namespace_(automation::New<NameSpace>(automation::New<MailSession>(std::move(store), std::move(log)))) {}

Ref<Application> Application::Open() {
  return automation::New<Application>(OpenVdirStore(winsys::MailStoreRoot()));
}

std::string Application::Version() const { return kVersion; }

Ref<Explorer> Application::ActiveExplorer() const {
  return explorers_->Count() == 0 ? nullptr : explorers_->Item(1);
}

Ref<NameSpace> Application::GetNamespace(const std::string& type) {
  if (!automation::EqualsNoCase(type, "MAPI")) throw automation::RuntimeError(automation::errors::InvalidProcedureCall);
  return namespace_;
}

const automation::MemberTable* Application::Members() const noexcept {
  using namespace automation;
  static const MemberTable table("Application", {
      Get<&Application::Version>("Version"),
      Method<&Application::GetNamespace>("GetNamespace"),
      Method<&Application::ActiveExplorer>("ActiveExplorer"),
      Get<&Application::Explorers>("Explorers"),
      Get<&Application::Inspectors>("Inspectors"),
  });
  return &table;
}

}  // namespace pellamor::mail
