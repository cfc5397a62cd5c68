/*
 * Relays the item events of several mail folders to the sinks of one collection. Add makes a
 * wrapper, gives it its owner and connects it to the folder; an event the wrapper receives is
 * raised again on the owner's event source with the folder added. The wrapper holds its owner
 * weakly, so once the collection is gone its events go nowhere.
 */
#include "fwMerrowin/clsFolderWrappers.h"

#include "fwMerrowin/CollectionItems.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Variant.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {

using automation::Ref;
using automation::Variant;

clsFolderWrapper::~clsFolderWrapper() { StopFollowing(); }

void clsFolderWrapper::SetFolder(const Ref<mail::MAPIFolder>& Folder) {
  // Comes before folder_ is overwritten, because cookie_ is only good for the old folder's event
  // source.
  StopFollowing();
  folder_ = Folder;
  if (folder_) cookie_ = folder_->ItemEvents().Connect(*this);
}

void clsFolderWrapper::StopFollowing() {
  // folder_ is cleared together with the connection, so a repeated call does nothing and a cookie
  // is disconnected once.
  if (folder_) folder_->ItemEvents().Disconnect(cookie_);
  folder_ = nullptr;
}

void clsFolderWrapper::ItemAdd(const Ref<mail::ContactItem>& item) {
  // The locked reference keeps the collection alive while its sinks run, even if one of them
  // releases it.
  if (const Ref<clsFolderWrappers> owner = owner_.Lock())
    owner->events_.Raise([&](clsFolderWrappersEvents& sink) { sink.ItemAdd(folder_, item); });
}

void clsFolderWrapper::ItemChange(const Ref<mail::ContactItem>& item) {
  if (const Ref<clsFolderWrappers> owner = owner_.Lock())
    owner->events_.Raise([&](clsFolderWrappersEvents& sink) { sink.ItemChange(folder_, item); });
}

void clsFolderWrapper::ItemRemove() {
  if (const Ref<clsFolderWrappers> owner = owner_.Lock())
    owner->events_.Raise([&](clsFolderWrappersEvents& sink) { sink.ItemRemove(folder_); });
}

const automation::MemberTable* clsFolderWrapper::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("clsFolderWrapper", {
      Set<&clsFolderWrapper::SetFolder>("Folder"),
  });
  // clang-format on
  return &table;
}

// Wrappers that a client still holds stay connected and go on raising events through this object.
void clsFolderWrappers::Clear() { wrappers_ = automation::New<automation::Collection>("clsFolderWrappers"); }

Ref<clsFolderWrapper> clsFolderWrappers::Item(const Variant& vntIndexKey) const {
  return ItemOrNothing<clsFolderWrapper>(*wrappers_, vntIndexKey);
}

Ref<clsFolderWrapper> clsFolderWrappers::Add(const Ref<mail::MAPIFolder>& oFolder) {
  const auto wrapper = automation::New<clsFolderWrapper>();
  wrapper->SetOwner(this);
  wrapper->SetFolder(oFolder);
  // The folder is already followed here; if its key is a duplicate, the error destroys the new
  // wrapper, whose destructor disconnects it.
  wrappers_->Add(Variant(Ref<automation::Object>(wrapper)), Variant(oFolder->EntryID()));
  return wrapper;
}

bool clsFolderWrappers::ItemExists(const std::string& ID) const { return static_cast<bool>(Item(Variant(ID))); }

const automation::MemberTable* clsFolderWrappers::Members() const noexcept {
  using namespace automation;
  using C = clsFolderWrappers;
  // clang-format off
  static const MemberTable table("clsFolderWrappers", {
      Method<&C::Clear>("Clear"),
      Default(Method<&C::Item>("Item")),
      Get<&C::Count>("Count"),
      EnumeratorMember(Method<&C::NewEnum>("NewEnum")),
      Method<&C::Remove>("Remove"),
      Method<&C::Add>("Add"),
      Method<&C::ItemExists>("ItemExists"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::kantrell
