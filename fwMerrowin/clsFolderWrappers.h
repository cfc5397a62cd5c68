// Public classes for clients that follow the items of several mail folders
// at once: a keyed collection of folder wrappers that raises the item events
// of every folder it holds, with the folder they came from. The add-in
// itself makes none.
#pragma once

#include <string>

#include "platform/automation/Collection.h"
#include "platform/automation/Events.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/mail/MailEvents.h"

namespace pellamor::mail {
class MAPIFolder;
}

namespace pellamor::kantrell {

class clsFolderWrappers;

class PELLAMOR_API clsFolderWrappersEvents {
public:
  virtual void ItemAdd(const automation::Ref<mail::MAPIFolder>& /*Folder*/,
                       const automation::Ref<mail::ContactItem>& /*Item*/) {}
  virtual void ItemRemove(const automation::Ref<mail::MAPIFolder>& /*Folder*/) {}
  virtual void ItemChange(const automation::Ref<mail::MAPIFolder>& /*Folder*/,
                          const automation::Ref<mail::ContactItem>& /*Item*/) {}

protected:
  ~clsFolderWrappersEvents() = default;
};

// One folder whose item events its owner raises. Its owner is not kept alive by it.
class PELLAMOR_API clsFolderWrapper : public automation::Object, private mail::ItemsEvents {
public:
  ~clsFolderWrapper() override;
  const automation::MemberTable* Members() const noexcept override;

  // Write only: the folder followed from now on.
  void SetFolder(const automation::Ref<mail::MAPIFolder>& Folder);
  void SetOwner(clsFolderWrappers* owner) { owner_ = owner; }

private:
  void ItemAdd(const automation::Ref<mail::ContactItem>& item) override;
  void ItemChange(const automation::Ref<mail::ContactItem>& item) override;
  void ItemRemove() override;
  void StopFollowing();

  automation::Ref<mail::MAPIFolder> folder_;
  automation::EventSource<mail::ItemsEvents>::Cookie cookie_ = 0;
  automation::WeakRef<clsFolderWrappers> owner_;
};

// The wrappers keyed by their folder's entry ID.
class PELLAMOR_API clsFolderWrappers : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  void Clear();
  // Nothing when there is no such wrapper.
  automation::Ref<clsFolderWrapper> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return wrappers_->Count(); }
  automation::Ref<automation::Object> NewEnum() const { return wrappers_->NewEnum(); }
  // The collection's error for a missing key or index.
  void Remove(const automation::Variant& vntIndexKey) { wrappers_->Remove(vntIndexKey); }
  // A wrapper following the folder; the collection's duplicate-key error
  // when the folder is held already.
  automation::Ref<clsFolderWrapper> Add(const automation::Ref<mail::MAPIFolder>& oFolder);
  bool ItemExists(const std::string& ID) const;

  automation::EventSource<clsFolderWrappersEvents>& Events() noexcept { return events_; }

private:
  friend class clsFolderWrapper;

  automation::Ref<automation::Collection> wrappers_ = automation::New<automation::Collection>("clsFolderWrappers");
  automation::EventSource<clsFolderWrappersEvents> events_;
};

}  // namespace pellamor::kantrell
