// A contact: one vCard file in a folder of the store.
//
// The item keeps its card in memory from the moment it is read or made
// until Save writes it back, whole, over the old file; a property written
// and not yet saved survives a refresh of its folder. Save writes only over
// the file as the item read it: when another program changed or removed it
// meanwhile, Save raises ChangedElsewhere and writes nothing. Its entry ID is
// empty until the first Save, and LastModificationTime is the client's "none"
// date (1 January 4501) until then; after it, the card's REV in local time,
// or the file's time when the card has no REV or the file was written later
// than its REV says (an edit by hand, or by a program that keeps REV).
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/Date.h"
#include "platform/automation/Events.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/mail/MailEvents.h"
#include "platform/mail/MailSession.h"
#include "platform/mail/VCard.h"

namespace pellamor::mail {

// OlObjectClass values of the items that contact folders hold.
enum OlObjectClass : int32_t { olContact = 40, olDistributionList = 69 };
// OlInspectorClose: what Close does with changes not saved yet.
enum OlInspectorClose : int32_t { olSave = 0, olDiscard = 1, olPromptForSave = 2 };
// OlItemType: what a folder holds; the default folders of mail (Deleted
// Items) hold mail items, every other folder contacts.
inline constexpr int32_t olMailItem = 0;
inline constexpr int32_t olContactItem = 2;
// The date the client gives when an item has none.
inline constexpr automation::Date kNoDate = automation::Date::FromSerial(949998.0);
// How much later than its REV a card's file may be written and still be
// read as modified at its REV: the moment between our own save's REV and
// its file. An edit that keeps REV counts by its file's time only after it.
inline constexpr int64_t kSaveMomentSeconds = 2;

class PELLAMOR_API ContactItem : public automation::Object {
public:
  // An item of folderId; fileName is empty for one not saved yet.
  ContactItem(automation::Ref<MailSession> session, std::string folderId, std::string fileName = {});

  int32_t Class() const;
  std::string MessageClass() const;
  std::string EntryID() const;
  automation::Ref<MAPIFolder> Parent() const;
  // Error OperationFailed, and nothing written, while the session's saves fail.
  void Save();
  // Moves the item to Deleted Items; there, removes it for good.
  void Delete();
  // Moves the saved item into folder and returns it; error 5 for an item
  // not saved yet, or for no folder.
  automation::Ref<ContactItem> Move(const automation::Ref<MAPIFolder>& folder);
  // Close to every sink, which may cancel; then olSave saves the changes,
  // and olDiscard (or olPromptForSave, as no one is there to ask) drops
  // them: the item is read again from its file when its folder is next read.
  void Close(int32_t saveMode);
  // For an item not yet written: the entry ID (and UID) its first save
  // writes it under, one drawn beforehand by MailSession::NewEntryID, so
  // that the caller can record it before the card exists.
  void SetNewEntryID(const std::string& entryId);
  automation::Date LastModificationTime() const;
  std::string FullName() const;
  // The card's UID: the entry ID it was first saved under, which it keeps
  // when another program renames its file.
  std::string UID() const;
  // The X-FILE-AS text; when there is none, "Last, First" as the client
  // files a contact, or the company, or else the name the card is shown by
  // (FN), all that some programs write.
  std::string FileAs() const;
  void SetFileAs(const std::string& fileAs);
  std::string Categories() const;
  void SetCategories(const std::string& categories);
  int32_t Sensitivity() const;
  void SetSensitivity(int32_t sensitivity);

  // The properties by name (ContactCard.h); PropertyChange follows a write.
  automation::Variant GetProperty(std::string_view name) const;
  void SetProperty(std::string_view name, const automation::Variant& value);

  automation::EventSource<ContactItemEvents>& Events() noexcept { return events_; }
  const automation::MemberTable* Members() const noexcept override;

  // For the folder and its Items.
  const std::string& FileName() const noexcept { return fileName_; }
  uint64_t Stamp() const noexcept { return stamp_; }
  bool IsDirty() const noexcept { return dirty_; }
  // Whether the item needs no new read of its file, which has stamp: it is
  // the stamp read last, or the item holds changes not saved.
  bool IsCurrent(uint64_t stamp) const noexcept { return dirty_ || (stamp == stamp_ && !discarded_); }
  void Reload(VCard card, const StoredFile& file);
  // The value that a filter compares: the properties by name, and
  // MessageClass and LastModificationTime.
  automation::Variant FilterValue(std::string_view property) const;

private:
  void PrepareCardForSave(const std::string& entryId);
  // The name FN is made from: the full name, else File As.
  std::string ShownName() const;
  void MoveTo(const std::string& folderId);

  automation::Ref<MailSession> session_;
  std::string folderId_;
  std::string fileName_;     // empty until the card is first written
  std::string newFileName_;  // drawn by the first save of a new item, until a save writes it
  VCard card_;
  uint64_t stamp_ = 0;      // of the file as last read or written; 0 before either
  int64_t fileTime_ = 0;    // the file's time then, in seconds since 1970 (UTC)
  bool dirty_ = false;
  bool nameChanged_ = false;  // a name that FN is made from, since the card was read or written
  bool discarded_ = false;  // changes dropped by Close: read the file again
  automation::EventSource<ContactItemEvents> events_;
};

}  // namespace pellamor::mail
