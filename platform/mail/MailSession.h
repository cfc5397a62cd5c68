// What the objects of one mail session share: the store, the folders that
// are open, the log, and the failures that tests ask for.
//
// A folder's entry ID is the name of its directory, which no rename and no
// move changes; the default folders are "contacts" and "deleted-items" at the
// top of the store, made when the session starts. A contact's entry ID is its
// file name without ".vcf", which is also its UID when we made it. The
// store's ID is made once and kept in the store, so it too outlives sessions.
//
// The session knows open folders only weakly, so that a folder and its
// contents live as long as a caller holds them and no longer; it hands out
// the same folder object for an ID as long as one is alive, so that events
// reach the sinks connected to it.
#pragma once

#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/mail/ContactStore.h"

namespace pellamor::mail {

class MAPIFolder;

inline constexpr const char* kContactsFolderID = "contacts";
inline constexpr const char* kDeletedItemsFolderID = "deleted-items";

class PELLAMOR_API MailSession : public automation::Object {
public:
  using LogSink = std::function<void(const std::string& line)>;

  // log receives a line for every file that is skipped; std::clog when empty.
  MailSession(std::unique_ptr<ContactStore> store, LogSink log = {});

  ContactStore& Store() noexcept { return *store_; }
  const std::string& StoreID() const noexcept { return storeId_; }
  void Log(const std::string& line) const;

  // The folder's path in the store, or nothing when it no longer exists.
  std::optional<std::string> PathOf(const std::string& folderId);
  // The IDs of the folders in folderId ("" for the top of the store).
  std::vector<std::string> ChildFolderIDs(const std::string& folderId);
  // The IDs of every folder of the store, as last seen; afresh when rescan
  // is set, which costs a walk over every folder's directory.
  std::vector<std::string> FolderIDs(bool rescan);
  // The folder object; ObjectDeleted when the folder is gone.
  automation::Ref<MAPIFolder> Folder(const std::string& folderId);
  // The folder object when some caller holds it, else null.
  automation::Ref<MAPIFolder> OpenFolder(const std::string& folderId) const;
  // Forgets the paths it knows, after folders moved.
  void FoldersMoved() { paths_.clear(); }

  // The namespace over this session, while its application lives: what a
  // top-level folder gives as its parent.
  void SetNameSpaceObject(const automation::Ref<automation::Object>& nameSpace) { nameSpace_ = nameSpace; }
  automation::Ref<automation::Object> NameSpaceObject() const { return nameSpace_.Lock(); }

  // 32 hexadecimal digits, unique for every call.
  std::string NewEntryID();

  // While set, every Save fails with OperationFailed and writes nothing.
  void SetSavesFail(bool fail) noexcept { savesFail_ = fail; }
  bool SavesFail() const noexcept { return savesFail_; }

  // Called by every Save of a contact that was read before, after the read
  // and before the write, with the contact's file name: where a test acts as
  // another program would between the two (edits the card, takes the folder's
  // write permission away). Empty: nothing is called.
  using BeforeSave = std::function<void(const std::string& fileName)>;
  void SetBeforeSave(BeforeSave hook) { beforeSave_ = std::move(hook); }
  void RunBeforeSave(const std::string& fileName) const {
    if (beforeSave_) beforeSave_(fileName);
  }

private:
  void EnsureFolder(const std::string& id, const std::string& name);
  void Rescan();

  std::unique_ptr<ContactStore> store_;
  LogSink log_;
  std::string storeId_;
  std::map<std::string, std::string> paths_;
  std::map<std::string, automation::WeakRef<MAPIFolder>> open_;
  automation::WeakRef<automation::Object> nameSpace_;
  bool savesFail_ = false;
  BeforeSave beforeSave_;
};

// The saves made while it lives reach the disk together, in one batch of the
// session's store: Commit makes them durable and raises the store's failure.
// A batch left without its Commit, by an error, drops the saves it holds, so
// that the caller's other records of a failed run (undone with it) and the
// cards stay in step: the caller makes those saves again when it runs again.
class PELLAMOR_API SaveBatch {
public:
  explicit SaveBatch(MailSession& session);
  SaveBatch(const SaveBatch&) = delete;
  SaveBatch& operator=(const SaveBatch&) = delete;
  ~SaveBatch();

  void Commit();

private:
  MailSession& session_;
  bool open_ = true;
};

}  // namespace pellamor::mail
