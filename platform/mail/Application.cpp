#include "platform/mail/Application.h"

#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"
#include "platform/mail/Items.h"
#include "platform/mail/MailErrors.h"
#include "platform/system/Paths.h"

#include <algorithm>
#include <set>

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

Ref<ContactItem> NameSpace::GetItemFromID(const std::string& entryId, const automation::Variant& storeId) {
  if (!storeId.IsMissing() && !storeId.IsEmpty() && storeId.ToString() != session_->StoreID())
    throw errors::ObjectDeletedError();
  const std::vector<Ref<ContactItem>> items = ItemsByEntryID(entryId);
  if (items.empty()) throw errors::ObjectDeletedError();
  return items.front();
}

// A contact's file is named by its entry ID, so each folder is asked for
// that one file; a store holds few folders. The folders known already are
// asked first, and the tree is walked again only for an ID that none holds,
// in case another program made a folder.
std::vector<Ref<ContactItem>> NameSpace::ItemsByEntryID(const std::string& entryId) {
  std::vector<Ref<ContactItem>> items;
  std::set<std::string> asked;
  for (const bool rescan : {false, true}) {
    if (!items.empty()) break;
    for (const std::string& id : session_->FolderIDs(rescan)) {
      if (!asked.insert(id).second || !session_->PathOf(id)) continue;
      try {
        items.push_back(session_->Folder(id)->ItemByEntryID(entryId));
      } catch (const automation::ComError& failure) {
        if (failure.Number() != errors::ObjectDeleted) throw;
      }
    }
  }
  if (!items.empty()) return items;
  // No file has the entry ID's name: a card another program renamed keeps it
  // as its UID.
  for (const std::string& id : asked)
    if (session_->PathOf(id))
      if (Ref<ContactItem> renamed = session_->Folder(id)->RenamedItem(entryId)) items.push_back(renamed);
  return items;
}

const automation::MemberTable* NameSpace::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("NameSpace", {
      Method<&NameSpace::GetDefaultFolder>("GetDefaultFolder"),
      Get<&NameSpace::Folders>("Folders"),
      Method<&NameSpace::GetFolderFromID>("GetFolderFromID"),
      Method<&NameSpace::GetItemFromID>("GetItemFromID"),
  });
  // clang-format on
  return &table;
}

Application::Application(std::unique_ptr<ContactStore> store, MailSession::LogSink log)
    : namespace_(automation::New<NameSpace>(automation::New<MailSession>(std::move(store), std::move(log)))) {
  namespace_->Session().SetNameSpaceObject(namespace_);
}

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
  // clang-format off
  static const MemberTable table("Application", {
      Get<&Application::Version>("Version"),
      Method<&Application::GetNamespace>("GetNamespace"),
      Method<&Application::ActiveExplorer>("ActiveExplorer"),
      Get<&Application::Explorers>("Explorers"),
      Get<&Application::Inspectors>("Inspectors"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::mail
