/*
 * Presents directories of the session's store as mail folders and the .vcf files in them as
 * contact items. Refresh lists a directory and reads again only files whose stamp changed, while
 * saves, arrivals and removals made through the object model are applied one at a time. Changes to
 * the contents move version_, by which item sets notice that they are stale. State is updated
 * before events are raised, so a sink that reads the folder back sees the change. Paths are asked
 * of the session on each use, since a folder can move while objects for it exist.
 */
#include "platform/mail/MAPIFolder.h"

#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MailErrors.h"
#include "platform/mail/VCard.h"

#include <algorithm>
#include <optional>

namespace pellamor::mail {
namespace {

using automation::Ref;

constexpr std::string_view kContactExtension = ".vcf";
// The name that FolderPath gives the store.
constexpr const char* kStoreName = "Personal Folders";

// The name must be longer than the extension, so a file called just ".vcf" is no contact.
bool IsContactFile(const std::string& name) {
  return name.size() > kContactExtension.size() && name.ends_with(kContactExtension);
}

// An entry ID names a file of the folder itself: never one in another
// folder, a hidden one, or one cut short by a NUL.
bool NamesAFileHere(const std::string& entryId) {
  // The length 2 is given because a view made from the bare literal would stop at the NUL and test
  // for the slash alone.
  return !entryId.empty() && !entryId.starts_with('.') && entryId.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// "a/b" gives "a"; a path without a slash gives an empty text, which callers take as no parent.
std::string ParentPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string LastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool IsDefaultFolder(const std::string& id) { return id == kContactsFolderID || id == kDeletedItemsFolderID; }

}  // namespace

MAPIFolder::MAPIFolder(Ref<MailSession> session, std::string entryId)
    : session_(std::move(session)), entryId_(std::move(entryId)) {}

// Throws when the session no longer knows the folder, so methods that begin with Path fail on a
// deleted folder before they touch the store.
std::string MAPIFolder::Path() const {
  const std::optional<std::string> path = session_->PathOf(entryId_);
  if (!path) throw errors::ObjectDeletedError();
  return *path;
}

// The directory is named by entry ID and the display name lives in a file inside it; without that
// file the ID serves as the name.
std::string MAPIFolder::Name() const {
  const std::string path = Path();
  if (!session_->Store().FileStatus(path, kDisplayNameFile)) return entryId_;
  return automation::Trim(session_->Store().ReadFile(path, kDisplayNameFile));
}

// Only the file changes; the entry ID and the path stay. The event belongs to the parent, so
// renaming a top-level folder raises none.
void MAPIFolder::SetName(const std::string& name) {
  session_->Store().WriteFile(Path(), kDisplayNameFile, name);
  if (Ref<MAPIFolder> parent = Parent())
    parent->FolderEvents().Raise([this](FoldersEvents& sink) { sink.FolderChange(Ref<MAPIFolder>(this)); });
}

Ref<Items> MAPIFolder::Items() {
  Refresh();
  // The mail:: is needed because inside this class Items names the method.
  return automation::New<mail::Items>(Ref<MAPIFolder>(this));
}

Ref<Folders> MAPIFolder::Folders() { return automation::New<mail::Folders>(session_, Ref<MAPIFolder>(this)); }

Ref<MAPIFolder> MAPIFolder::Parent() const {
  const std::string parentPath = ParentPath(Path());
  return parentPath.empty() ? nullptr : session_->Folder(LastSegment(parentPath));
}

Ref<automation::Object> MAPIFolder::ParentObject() const {
  if (Ref<MAPIFolder> parent = Parent()) return parent;
  return session_->NameSpaceObject();
}

int32_t MAPIFolder::DefaultItemType() const { return entryId_ == kDeletedItemsFolderID ? olMailItem : olContactItem; }

// Built from the folder upwards by inserting in front: B inside A goes from "\B" to "\A\B", then
// gets "\\Personal Folders" before it.
std::string MAPIFolder::FolderPath() const {
  std::string path = '\\' + Name();
  for (Ref<MAPIFolder> folder = Parent(); folder; folder = folder->Parent()) path.insert(0, '\\' + folder->Name());
  return "\\\\" + std::string(kStoreName) + path;
}

void MAPIFolder::Delete() {
  if (IsDefaultFolder(entryId_)) throw automation::RuntimeError(automation::errors::InvalidProcedureCall);
  // Taken before the move, because afterwards Parent would give Deleted Items and the old parent
  // would miss its FolderRemove.
  const Ref<MAPIFolder> parent = Parent();
  const Ref<MAPIFolder> deletedItems = session_->Folder(kDeletedItemsFolderID);
  // Deleting works in two steps: a folder directly in Deleted Items is removed for good, any other
  // is moved there, even one nested deeper inside it.
  if (parent == deletedItems) {
    session_->Store().RemoveFolder(Path());
  } else {
    session_->Store().MoveFolder(Path(), deletedItems->Path());
  }
  // Path relies on the session's answers, so it is told before a sink can ask.
  session_->FoldersMoved();
  if (parent) parent->FolderEvents().Raise([](FoldersEvents& sink) { sink.FolderRemove(); });
  if (parent != deletedItems)
    deletedItems->FolderEvents().Raise([this](FoldersEvents& sink) { sink.FolderAdd(Ref<MAPIFolder>(this)); });
}

// A file skipped once is not read again while it stays as it was; nor is
// one larger than a contact can be, which every look at the folder would
// read whole.
std::optional<VCard> MAPIFolder::ReadCard(const std::string& path, const StoredFile& file) {
  if (skipped_.contains({file.name, file.stamp})) return std::nullopt;
  // Stands when the text does not parse or holds no card or several; a ComError replaces it with
  // its own description.
  std::string reason = "not a single vCard that can be read";
  try {
    // Thrown inside the try on purpose: the catch below turns it into the logged reason, so one
    // huge file does not stop the listing.
    if (file.size > errors::kLargestCardBytes) throw errors::ItemTooLargeError(path + '/' + file.name, file.size);
    std::optional<std::vector<VCard>> cards = ParseVCards(session_->Store().ReadFile(path, file.name));
    if (cards && cards->size() == 1) return std::move(cards->front());
  } catch (const automation::ComError& failure) {
    reason = failure.Description();
  }
  if (skipped_.insert({file.name, file.stamp}).second)
    session_->Log("mail: skipped " + path + '/' + file.name + ": " + reason + "; the file is left as it is");
  return std::nullopt;
}

// An item whose stamp still fits is returned without reading its file. Null means the file was
// skipped, and Refresh leaves it out.
Ref<ContactItem> MAPIFolder::Load(const std::string& path, const StoredFile& file) {
  if (Ref<ContactItem> item = KnownCurrent(file)) return item;
  std::optional<VCard> card = ReadCard(path, file);
  return card ? Adopt(file, std::move(*card)) : nullptr;
}

Ref<ContactItem> MAPIFolder::KnownCurrent(const StoredFile& file) const {
  const auto it = known_.find(file.name);
  return it != known_.end() && it->second->IsCurrent(file.stamp) ? it->second : nullptr;
}

// A file already known keeps its object and only gets new contents, so references that callers
// hold show the new card too.
Ref<ContactItem> MAPIFolder::Adopt(const StoredFile& file, VCard card) {
  Ref<ContactItem>& item = known_[file.name];
  if (!item) item = automation::New<ContactItem>(session_, entryId_, file.name);
  item->Reload(std::move(card), file);
  return item;
}

void MAPIFolder::Refresh() {
  const std::string path = Path();
  // Gathered aside and moved in at the end, so an error while listing leaves contents_ as it was.
  std::vector<Ref<ContactItem>> contents;
  // The first load counts as a change even when the folder is empty.
  bool changed = !loaded_;
  for (const StoredFile& file : session_->Store().ListFiles(path)) {
    if (!IsContactFile(file.name)) continue;
    const auto it = known_.find(file.name);
    // Must be decided before Load, which reloads a stale item and so makes it current.
    const bool fresh = it != known_.end() && it->second->IsCurrent(file.stamp);
    if (Ref<ContactItem> item = Load(path, file)) {
      contents.push_back(std::move(item));
      changed = changed || !fresh;
    }
  }
  // When a file is gone the remaining items can all be fresh; then the count tells, as with three
  // items held and two found.
  changed = changed || contents.size() != contents_.size();
  contents_ = std::move(contents);
  // Rebuilt from contents_, which drops items whose files are gone or no longer readable.
  known_.clear();
  for (const Ref<ContactItem>& item : contents_) known_.emplace(item->FileName(), item);
  loaded_ = true;
  if (changed) ++version_;
}

// Asked for one item by name, this throws where Refresh would log and skip: deleted, too large and
// unreadable each have their own error. A failed read counts as deleted only if the file is really
// gone by then.
Ref<ContactItem> MAPIFolder::ItemByEntryID(const std::string& entryId) {
  const std::string path = Path();
  const std::string fileName = entryId + std::string(kContactExtension);
  // The ID is checked before it becomes part of a file name; a bad one ends as a deleted object.
  const std::optional<StoredFile> file = NamesAFileHere(entryId) ? session_->Store().FileStatus(path, fileName) : std::nullopt;
  if (!file) throw errors::ObjectDeletedError();
  if (Ref<ContactItem> item = KnownCurrent(*file)) return item;
  if (file->size > errors::kLargestCardBytes) throw errors::ItemTooLargeError(path + '/' + fileName, file->size);
  std::string text;
  try {
    text = session_->Store().ReadFile(path, fileName);
  } catch (const automation::ComError& failure) {
    // Removed between the look and the read.
    if (failure.Number() == automation::errors::FileNotFound && !session_->Store().FileStatus(path, fileName))
      throw errors::ObjectDeletedError();
    throw;
  }
  std::optional<std::vector<VCard>> cards = ParseVCards(text);
  if (!cards || cards->size() != 1) throw errors::ItemUnreadableError(path + '/' + fileName);
  return Adopt(*file, std::move(cards->front()));
}

// Finds an item whose file now has another name but whose UID is still the old entry ID. Null
// while a file of the old name exists, since then nothing was renamed.
Ref<ContactItem> MAPIFolder::RenamedItem(const std::string& entryId) {
  if (!NamesAFileHere(entryId) || session_->Store().FileStatus(Path(), entryId + std::string(kContactExtension)))
    return nullptr;
  // The new name may not have been seen yet, so the directory is listed first.
  Refresh();
  for (const Ref<ContactItem>& item : contents_)
    if (item->UID() == entryId) return item;
  return nullptr;
}

void MAPIFolder::ItemSaved(const Ref<ContactItem>& item, bool added) {
  if (added) {
    ItemArrived(item);
    return;
  }
  savedAlone_ = item.get();
  // Both get the same number: from 7, version_ and savedAloneAt_ become 8. An arrival then makes
  // version_ 9 and leaves 8 behind, which shows that the save is no longer the latest change.
  savedAloneAt_ = ++version_;
  itemEvents_.Raise([&item](ItemsEvents& sink) { sink.ItemChange(item); });
}

void MAPIFolder::ItemArrived(const Ref<ContactItem>& item) {
  // Before the first Refresh contents_ is left alone, so it never passes for a full listing with
  // one item in it.
  if (loaded_) contents_.push_back(item);
  known_[item->FileName()] = item;
  ++version_;
  itemEvents_.Raise([&item](ItemsEvents& sink) { sink.ItemAdd(item); });
}

// The item is matched by address in contents_ and by file name in known_; one that is in neither
// still moves the version and raises the event.
void MAPIFolder::ItemLeft(const ContactItem& item) {
  std::erase_if(contents_, [&item](const Ref<ContactItem>& held) { return held.get() == &item; });
  known_.erase(item.FileName());
  ++version_;
  itemEvents_.Raise([](ItemsEvents& sink) { sink.ItemRemove(); });
}

const automation::MemberTable* MAPIFolder::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("MAPIFolder", {
      Get<&MAPIFolder::EntryID>("EntryID"),
      Get<&MAPIFolder::StoreID>("StoreID"),
      MemberLine(Get<&MAPIFolder::Name>("Name"), Let<&MAPIFolder::SetName>("Name")),
      Get<&MAPIFolder::Items>("Items"),
      Get<&MAPIFolder::Folders>("Folders"),
      Get<&MAPIFolder::ParentObject>("Parent"),
      Get<&MAPIFolder::DefaultItemType>("DefaultItemType"),
      Get<&MAPIFolder::FolderPath>("FolderPath"),
      Method<&MAPIFolder::Delete>("Delete"),
      MemberLine(Get<&MAPIFolder::ShowAsOutlookAB>("ShowAsOutlookAB"),
                 Let<&MAPIFolder::SetShowAsOutlookAB>("ShowAsOutlookAB")),
  });
  // clang-format on
  return &table;
}

// A null parent stands for the top level of the store.
Folders::Folders(Ref<MailSession> session, Ref<MAPIFolder> parent)
    : session_(std::move(session)), parent_(std::move(parent)) {}

// Asks the session each time and keeps nothing, so a position is good only until folders are
// added, moved or removed.
std::vector<Ref<MAPIFolder>> Folders::List() const {
  std::vector<Ref<MAPIFolder>> folders;
  for (const std::string& id : session_->ChildFolderIDs(parent_ ? parent_->EntryID() : std::string()))
    folders.push_back(session_->Folder(id));
  return folders;
}

int32_t Folders::Count() const { return static_cast<int32_t>(List().size()); }

Ref<MAPIFolder> Folders::Item(const automation::Variant& index) const {
  const std::vector<Ref<MAPIFolder>> folders = List();
  // A text is always a name, so "1" looks for a folder called 1, not the first one. Among equal
  // names the first wins.
  if (index.Type() == automation::VarType::String) {
    for (const Ref<MAPIFolder>& folder : folders)
      if (automation::EqualsNoCase(folder->Name(), index.AsString())) return folder;
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange);
  }
  const int32_t position = index.ToLong();
  if (position < 1 || position > static_cast<int32_t>(folders.size()))
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange);
  return folders[static_cast<size_t>(position - 1)];
}

// The directory gets a fresh ID, so two folders may share a display name. A new top-level folder
// has no parent to raise FolderAdd.
Ref<MAPIFolder> Folders::Add(const std::string& name) {
  const std::string id = session_->NewEntryID();
  const std::string path = parent_ ? parent_->Path() + '/' + id : id;
  session_->Store().CreateFolder(path, kDisplayNameFile, name);
  Ref<MAPIFolder> folder = session_->Folder(id);
  if (parent_) parent_->FolderEvents().Raise([&folder](FoldersEvents& sink) { sink.FolderAdd(folder); });
  return folder;
}

// Follows the rules of Delete: usually a move to Deleted Items, and an error for a default folder.
void Folders::Remove(int32_t index) { Item(index)->Delete(); }

const automation::MemberTable* Folders::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Folders", {
      Get<&Folders::Count>("Count"),
      Default(Method<&Folders::Item>("Item")),
      Method<&Folders::Add>("Add"),
      Method<&Folders::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::mail
