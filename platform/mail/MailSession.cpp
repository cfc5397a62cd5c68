/*
 * Turns folder IDs into store paths and folder objects, and groups saves into batches. A lookup
 * goes through a cache of paths filled by walking the store's directories, and the walk is
 * repeated when a cached path no longer holds. Folder objects are kept by weak reference beside
 * that cache, so one is reused while it lives. The constructor settles the store's ID and the
 * default folders before any lookup can run.
 */
#include "platform/mail/MailSession.h"

#include "platform/mail/MAPIFolder.h"
#include "platform/mail/MailErrors.h"

#include <algorithm>
#include <iostream>
#include <random>

namespace pellamor::mail {

namespace {

// The file at the top of the store that keeps its ID from one session to
// the next; contact managers read only the folders, so it disturbs none.
constexpr const char* kStoreIDFile = "storeid";

}  // namespace

MailSession::MailSession(std::unique_ptr<ContactStore> store, LogSink log)
    : store_(std::move(store)), log_(std::move(log)) {
  const std::vector<StoredFile> topFiles = store_->ListFiles("");
  const bool known = std::any_of(topFiles.begin(), topFiles.end(), [](const StoredFile& f) { return f.name == kStoreIDFile; });
  storeId_ = known ? store_->ReadFile("", kStoreIDFile) : NewEntryID();
  if (!known) store_->WriteFile("", kStoreIDFile, storeId_);
  EnsureFolder(kContactsFolderID, "Contacts");
  EnsureFolder(kDeletedItemsFolderID, "Deleted Items");
}

void MailSession::EnsureFolder(const std::string& id, const std::string& name) {
  // An existing folder is left as it is, so the name passed here counts only when the folder is
  // first made.
  if (store_->FolderExists(id)) return;
  store_->CreateFolder(id, kDisplayNameFile, name);
}

void MailSession::Log(const std::string& line) const {
  if (log_) log_(line);
  else std::clog << line << '\n';
}

// The tree holds a handful of folders, so a walk over all of it is cheap.
void MailSession::Rescan() {
  paths_.clear();
  std::vector<std::string> pending{""};
  while (!pending.empty()) {
    const std::string path = std::move(pending.back());
    pending.pop_back();
    for (const std::string& name : store_->ListFolders(path)) {
      const std::string child = path.empty() ? name : path + '/' + name;
      // The key is the directory's own name and the value its whole path: "1A2B" inside "contacts"
      // is kept as "contacts/1A2B". Should a name occur twice, emplace keeps the path found first.
      paths_.emplace(name, child);
      pending.push_back(child);
    }
  }
}

std::optional<std::string> MailSession::PathOf(const std::string& folderId) {
  auto it = paths_.find(folderId);
  // A cached path may be stale after a move or a deletion, so it is checked against the store and
  // looked up once more after a fresh walk.
  if (it == paths_.end() || !store_->FolderExists(it->second)) {
    Rescan();
    it = paths_.find(folderId);
  }
  if (it == paths_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> MailSession::FolderIDs(bool rescan) {
  // An empty cache, as FoldersMoved leaves it, forces the walk even when the caller did not ask
  // for one.
  if (rescan || paths_.empty()) Rescan();
  std::vector<std::string> ids;
  for (const auto& [id, path] : paths_) ids.push_back(id);
  return ids;
}

std::vector<std::string> MailSession::ChildFolderIDs(const std::string& folderId) {
  if (folderId.empty()) return store_->ListFolders("");
  const std::optional<std::string> path = PathOf(folderId);
  if (!path) throw errors::ObjectDeletedError();
  return store_->ListFolders(*path);
}

automation::Ref<MAPIFolder> MailSession::OpenFolder(const std::string& folderId) const {
  const auto it = open_.find(folderId);
  return it == open_.end() ? nullptr : it->second.Lock();
}

automation::Ref<MAPIFolder> MailSession::Folder(const std::string& folderId) {
  if (!PathOf(folderId)) throw errors::ObjectDeletedError();
  if (automation::Ref<MAPIFolder> open = OpenFolder(folderId)) return open;
  auto folder = automation::New<MAPIFolder>(automation::Ref<MailSession>(this), folderId);
  open_[folderId] = folder;
  return folder;
}

std::string MailSession::NewEntryID() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string id;
  // Each 64-bit draw gives 16 digits, lowest four bits first: a draw ending in 0x2F starts its
  // half with "F2".
  for (int half = 0; half < 2; ++half)
    for (uint64_t bits = random(), i = 0; i < 16; ++i, bits >>= 4) id += kDigits[bits & 0xF];
  return id;
}

SaveBatch::SaveBatch(MailSession& session) : session_(session) { session_.Store().BeginBatch(); }

SaveBatch::~SaveBatch() {
  if (open_) session_.Store().DropBatch();
}

void SaveBatch::Commit() {
  // Cleared before the commit, so that when CommitBatch throws, the destructor does not drop the
  // batch as well.
  open_ = false;
  session_.Store().CommitBatch();
}

}  // namespace pellamor::mail
