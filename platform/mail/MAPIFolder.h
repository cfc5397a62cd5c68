// Folders: a folder of contacts and the collection of a folder's folders.
//
// A folder reads its directory when its Items are asked for, so a contact
// that another program added, changed or removed is seen then. Only files
// named "*.vcf" are contacts (an editor's "x.vcf~" is not); one that is not a
// single vCard, or cannot be read at all, is left alone and logged once, and
// the rest of the folder is read. Deleting a folder moves it into Deleted
// Items, and deleting it there removes it for good.
//
// A contact is found by its entry ID from its file name alone, reading that
// one file, so a lookup costs the same in a folder of ten contacts or of a
// hundred thousand. Only a contact whose file another program renamed is
// looked for in the whole folder, by the UID its card keeps.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/automation/Events.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/mail/MailEvents.h"
#include "platform/mail/MailSession.h"
#include "platform/mail/VCard.h"

namespace pellamor::mail {

class ContactItem;
class Folders;
class Items;

// The vdir's file that holds a folder's name.
inline constexpr const char* kDisplayNameFile = "displayname";

class PELLAMOR_API MAPIFolder : public automation::Object {
public:
  MAPIFolder(automation::Ref<MailSession> session, std::string entryId);

  const std::string& EntryID() const noexcept { return entryId_; }
  const std::string& StoreID() const noexcept { return session_->StoreID(); }
  std::string Name() const;
  void SetName(const std::string& name);
  // Reads the folder again and returns its contents.
  automation::Ref<mail::Items> Items();
  automation::Ref<mail::Folders> Folders();
  // The folder that holds this one; null at the top of the store, where the
  // late-bound Parent gives the namespace.
  automation::Ref<MAPIFolder> Parent() const;
  automation::Ref<automation::Object> ParentObject() const;
  // OlItemType: Deleted Items holds mail, any other folder contacts.
  int32_t DefaultItemType() const;
  // "\\Personal Folders\Contacts\Customers": the store's name, then every
  // folder's name from the top down.
  std::string FolderPath() const;
  void Delete();
  bool ShowAsOutlookAB() const noexcept { return showAsAddressBook_; }
  void SetShowAsOutlookAB(bool show) noexcept { showAsAddressBook_ = show; }

  automation::EventSource<ItemsEvents>& ItemEvents() noexcept { return itemEvents_; }
  automation::EventSource<FoldersEvents>& FolderEvents() noexcept { return folderEvents_; }

  const automation::MemberTable* Members() const noexcept override;

  // For Items and ContactItem.
  MailSession& Session() const noexcept { return *session_; }
  std::string Path() const;
  // Brings the contents in step with the store.
  void Refresh();
  // The contact of entryId in this folder, read again when its file changed;
  // ObjectDeleted when the folder holds none, ItemUnreadable when its file is
  // there but cannot be read as a vCard.
  automation::Ref<ContactItem> ItemByEntryID(const std::string& entryId);
  // The contact whose file another program renamed from entryId's: no file
  // has that name, and the card's UID still is entryId. Null when there is
  // none. Reads the whole folder.
  automation::Ref<ContactItem> RenamedItem(const std::string& entryId);
  const std::vector<automation::Ref<ContactItem>>& Contents() const noexcept { return contents_; }
  // Moves on whenever the contents change.
  uint64_t Version() const noexcept { return version_; }
  // The item whose save alone moved the version on from `since`; null when
  // anything else changed since, so that a restricted set can follow a save
  // without filtering the whole folder again.
  const ContactItem* SavedAloneSince(uint64_t since) const noexcept {
    return version_ == since + 1 && savedAloneAt_ == version_ ? savedAlone_ : nullptr;
  }
  void ItemSaved(const automation::Ref<ContactItem>& item, bool added);
  void ItemLeft(const ContactItem& item);
  void ItemArrived(const automation::Ref<ContactItem>& item);

private:
  // The file's card; nothing (and a log line, once) when it is not one vCard
  // or cannot be read.
  std::optional<VCard> ReadCard(const std::string& path, const StoredFile& file);
  // The item of file, read again unless its stamp is the one read last (or
  // it holds changes not saved); null when the file is no card.
  automation::Ref<ContactItem> Load(const std::string& path, const StoredFile& file);
  // The item read already from file, when it needs no new read; else null.
  automation::Ref<ContactItem> KnownCurrent(const StoredFile& file) const;
  // The item of file, made or read again with card.
  automation::Ref<ContactItem> Adopt(const StoredFile& file, VCard card);

  automation::Ref<MailSession> session_;
  std::string entryId_;
  std::vector<automation::Ref<ContactItem>> contents_;
  // Every item read so far by file name: the contents, and items looked up
  // alone before the folder was first read whole.
  std::unordered_map<std::string, automation::Ref<ContactItem>> known_;
  std::set<std::pair<std::string, uint64_t>> skipped_;
  uint64_t version_ = 0;
  const ContactItem* savedAlone_ = nullptr;  // the item of the last save of one held item,
  uint64_t savedAloneAt_ = 0;                // and the version that save made
  bool loaded_ = false;
  bool showAsAddressBook_ = false;
  automation::EventSource<ItemsEvents> itemEvents_;
  automation::EventSource<FoldersEvents> folderEvents_;
};

// The folders in a folder, or at the top of the store (parent null).
class PELLAMOR_API Folders : public automation::Object {
public:
  Folders(automation::Ref<MailSession> session, automation::Ref<MAPIFolder> parent);

  int32_t Count() const;
  // By position (1-based) or by name; error 9 when there is none.
  automation::Ref<MAPIFolder> Item(const automation::Variant& index) const;
  automation::Ref<MAPIFolder> Add(const std::string& name);
  void Remove(int32_t index);

  const automation::MemberTable* Members() const noexcept override;

private:
  std::vector<automation::Ref<MAPIFolder>> List() const;

  automation::Ref<MailSession> session_;
  automation::Ref<MAPIFolder> parent_;
};

}  // namespace pellamor::mail
