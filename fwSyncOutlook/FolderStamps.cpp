/*
 * Keeps one stamp per contact entry ID and compares it with the stamp the contact bears later,
 * which tells the run's own saves from other writes.
 */
#include "fwSyncOutlook/FolderStamps.h"

#include "fwSyncOutlook/OutlookLookups.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;

template <class Visit> void ForEachContact(mail::MAPIFolder& folder, const Visit& visit) {
  const Ref<mail::Items> contacts = folder.Items()->Restrict(kContactsOnly);
  // The count is read once, so a visit must not add or remove contacts.
  for (int32_t i = 1, count = contacts->Count(); i <= count; ++i) visit(contacts->Item(i));
}

}  // namespace

void FolderStamps::Take(mail::MAPIFolder& folder) {
  stamps_.clear();
  ForEachContact(folder, [this](const Ref<mail::ContactItem>& contact) { Saved(*contact); });
  // Set last: if a first read throws midway, unlisted contacts still pass as unchanged.
  taken_ = true;
}

void FolderStamps::Saved(const mail::ContactItem& contact) { stamps_[contact.EntryID()] = contact.Stamp(); }

// An existing stamp stays: with 5 known and 7 on the contact, Unchanged still answers false, where
// Saved would store 7 and hide the edit.
void FolderStamps::Met(const mail::ContactItem& contact) { stamps_.try_emplace(contact.EntryID(), contact.Stamp()); }

bool FolderStamps::Unchanged(const mail::ContactItem& contact) const {
  const auto known = stamps_.find(contact.EntryID());
  if (known == stamps_.end()) return !taken_;
  return known->second == contact.Stamp();
}

std::vector<Ref<mail::ContactItem>> FolderStamps::ChangedElsewhere(mail::MAPIFolder& folder) const {
  std::vector<Ref<mail::ContactItem>> changed;
  ForEachContact(folder, [&](const Ref<mail::ContactItem>& contact) {
    if (!Unchanged(*contact)) changed.push_back(contact);
  });
  return changed;
}

}  // namespace pellamor::veltrane
