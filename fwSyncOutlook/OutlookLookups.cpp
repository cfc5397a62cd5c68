/*
 * Finds folders and contact cards in the mail store and matches them with the link database.
 * LinkedContact decides which card a link means; GetContact, GetContactFromID and
 * LinkedCardsElsewhere all rely on it once they have an entry ID. When a card turns up under
 * another entry ID, MoveLink makes its link follow. The functions share the thread's engine state:
 * the namespace must be set before a look-up, and GetSyncFolder has to fill SyncItems before
 * FileAsIndex can find anything in it.
 */
#include "fwSyncOutlook/OutlookLookups.h"

#include <exception>
#include <vector>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/ContactText.h"
#include "fwSyncOutlook/ContactWrapper.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/EngineTypes.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/clsDelItems.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/automation/Variant.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MailErrors.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Variant;

// The restriction that keeps the folder's Personal contacts out: one per
// contact, its File As quoted with every apostrophe doubled.
std::string NotFiledAs(const std::string& fileAs) {
  // A contact filed as O'Brien gives [FileAs] <> 'O''Brien'; a single apostrophe would end the
  // quoted text early.
  return "[FileAs] <> '" + automation::Replace(fileAs, "'", "''") + "'";
}

// The link of entryID follows its contact, whose file another program renamed.
void MoveLink(const std::string& entryID, const mail::ContactItem& contact) {
  // Logged before the link moves, so the log names both IDs even if the database then refuses the
  // change.
  SpitLog("Contact " + contact.FileAs() + " renamed by another program from " + entryID + " to " + contact.EntryID(),
          0);
  ThreadLinkDatabase().FollowRenamedContact(entryID, contact);
}

}  // namespace

mail::NameSpace& MailNamespace() {
  // The caller gets a reference into the thread's state, not a share of its own, so it must not
  // outlast the run's namespace.
  const Ref<mail::NameSpace>& space = ThreadEngineState().NameSpace;
  if (!space) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
  return *space;
}

FolderLookup LookUpFolder(const std::string& FolderID) {
  try {
    const Ref<mail::MAPIFolder> folder = MailNamespace().GetFolderFromID(FolderID, Variant::Missing());
    SpitLog("GetFolder - Folder obtained for: " + folder->Name(), 0);
    return {folder, false};
  } catch (const automation::ComError& failure) {
    // One error number alone proves that the folder no longer exists. Any other failure returns no
    // folder with gone false, so a store out of reach is not mistaken for a deleted folder.
    const bool gone = failure.Number() == mail::errors::ObjectDeleted;
    if (gone) SpitLog("GetFolder - Folder not located for ID: " + FolderID, 0);
    return {nullptr, gone};
  } catch (const std::exception&) {
    return {};
  }
}

Ref<mail::MAPIFolder> GetFolder(const std::string& FolderID) { return LookUpFolder(FolderID).folder; }

Ref<mail::ContactItem> LinkedContact(const std::string& EntryID, mail::MAPIFolder& book) {
  std::vector<Ref<mail::ContactItem>> found;
  try {
    // The link's own book is asked first; the whole store is searched only when that book reports
    // the card as deleted.
    found = {book.ItemByEntryID(EntryID)};
  } catch (const automation::ComError& failure) {
    // Other failures go on to the caller: a card that cannot be read must not pass for one that is
    // gone.
    if (failure.Number() != mail::errors::ObjectDeleted) throw;
    found = MailNamespace().ItemsByEntryID(EntryID);
  }
  // One in Deleted Items was deleted, not moved: the link has no card there.
  std::erase_if(found, [](const Ref<mail::ContactItem>& contact) { return IsInDeletedItems(*contact); });
  // A card in the link's own book wins over copies elsewhere, however many there are.
  for (const Ref<mail::ContactItem>& contact : found)
    if (contact->Parent()->EntryID() == book.EntryID()) return contact;
  // With no card in the link's own book, none left gives null and a single one is taken as moved
  // by the user. Two or more go on to the error, since choosing one could tie the link to the
  // wrong copy.
  if (found.size() <= 1) return found.empty() ? nullptr : found.front();
  std::string books;
  // Quotes each name and puts a comma between them, so cards in Work and Home read "Work", "Home".
  for (const Ref<mail::ContactItem>& contact : found)
    books += (books.empty() ? "\"" : ", \"") + contact->Parent()->Name() + "\"";
  throw automation::ComError(kContactFoundTwice, "veltrane",
                             "The contact " + EntryID + " is in the address books " + books +
                                 ", not in its own; it is left as it is until one of them holds it.");
}

bool IsInDeletedItems(const mail::ContactItem& contact) {
  const std::string deletedItems = MailNamespace().GetDefaultFolder(mail::olFolderDeletedItems)->EntryID();
  // Climbs from the contact's folder to the top of the store. For a card in a folder Team that
  // lies in Deleted Items, Team does not match, its parent does, and the answer is true.
  for (Ref<mail::MAPIFolder> folder = contact.Parent(); folder; folder = folder->Parent())
    if (folder->EntryID() == deletedItems) return true;
  return false;
}

LinkedElsewhere LinkedCardsElsewhere(mail::MAPIFolder& folder, dbManager& links) {
  // Starts with the entry IDs linked in the folder and strikes out each card present, so what
  // remains are links whose card is not there. Links A, B and C with cards A and C leave B.
  const Ref<clsDelItems> linked = links.LoadEntryIDBag(folder.EntryID());
  const Ref<mail::Items> here = folder.Items();
  // Items are numbered from 1 in the mail client's collections.
  for (int32_t i = 1, count = here->Count(); i <= count; ++i) linked->RemoveEntry(here->Item(i)->EntryID());
  LinkedElsewhere elsewhere;
  for (const Ref<clsDelItem>& entry : *linked) {
    // The handler sits inside the loop so that one unreadable card is noted with its reason and
    // the remaining links are still looked up. A link for which LinkedContact returns null goes
    // into neither list.
    try {
      if (const Ref<mail::ContactItem> contact = LinkedContact(entry->EntryID(), folder))
        elsewhere.moved.push_back(contact);
    } catch (const automation::ComError& failure) {
      SpitLog("OutlookToFenwold2 - " + failure.Description(), 0);
      elsewhere.unreadable.emplace_back(entry->EntryID(), failure.Description());
    }
  }
  return elsewhere;
}

// The folder is used without a test, so it must not be null.
Ref<mail::ContactItem> GetContact(const std::string& ListID, const Ref<mail::MAPIFolder>& folder) {
  std::string entryID;
  try {
    entryID = ThreadLinkDatabase().GetEntryIDInFolder(ListID, folder->EntryID());
  } catch (const std::exception& failure) {
    SpitLog("GetContact - Error: " + DescribeFailure(std::current_exception()), 0);
    // Raised again after logging: an empty entry ID here would read as "no link" and hide a
    // database that failed.
    throw;
  }
  if (entryID.empty()) {
    SpitLog("GetContact - " + ListID + " not located in database, item enum initiated", 0);
    return nullptr;
  }
  const Ref<mail::ContactItem> contact = LinkedContact(entryID, *folder);
  // The card can come back under an ID other than the one asked for, when its file was renamed.
  // Moving the link now lets the next look-up use the current ID.
  if (contact && contact->EntryID() != entryID) MoveLink(entryID, *contact);
  return contact;
}

void FollowRenamedContact(const mail::ContactItem& contact) {
  const std::string uid = contact.UID();
  // Three cases need no work: the card has no UID, its UID still equals its entry ID, or the link
  // database gives no list ID for the UID.
  if (uid.empty() || uid == contact.EntryID() || ThreadLinkDatabase().GetListID(uid).empty()) return;
  try {
    // Asks the store which card answers to the old ID. With UID A and entry ID B, an answer of B
    // means the card was renamed and the link moves from A to B; an answer of A means that card
    // still exists and keeps its link.
    if (MailNamespace().GetItemFromID(uid, Variant::Missing())->EntryID() != contact.EntryID()) return;
  } catch (const automation::ComError& failure) {
    // When the store reports no item for the old ID, the link stays where it is; other failures
    // are raised.
    if (failure.Number() == mail::errors::ObjectDeleted) return;
    throw;
  }
  MoveLink(uid, contact);
}

// Null covers every failure here: no sync folder, no card, an unreadable card, or one found in two
// other books. GetContact lets the last two reach its caller.
Ref<mail::ContactItem> GetContactFromID(const std::string& EntryID) {
  try {
    const Ref<mail::MAPIFolder> syncFolder = GetFolder(ThreadActiveSettings().SyncFolderID());
    if (!syncFolder) return nullptr;
    return LinkedContact(EntryID, *syncFolder);
  } catch (const std::exception&) {
    return nullptr;
  }
}

Ref<mail::ContactItem> RequireContactFromID(const std::string& EntryID) {
  Ref<mail::ContactItem> contact = GetContactFromID(EntryID);
  // Raises kNotFound whatever the cause was, since GetContactFromID has already dropped the
  // reason.
  if (!contact) throw automation::ComError(kNotFound, "veltrane", "The contact " + EntryID + " was not found.");
  return contact;
}

// Each step builds on the one before: the folder, its items, the restriction by kind and privacy,
// then the Personal contacts. A failure is logged and not raised, so a normal return does not show
// that the folder was set.
void GetSyncFolder() {
  EngineState& state = ThreadEngineState();
  try {
    const ombrise::fwDatabase& settings = ThreadActiveSettings();
    state.SyncFolder = GetFolder(settings.SyncFolderID());
    // Thrown to reach the handler below, which logs it; going on would use a null folder.
    if (!state.SyncFolder) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
    const bool personal = settings.SyncRestrictPersonal();
    const bool privateToo = settings.SyncRestrictPrivate();
    SpitLog(personal && privateToo ? "GetSyncFolder - Personal AND Private filters applied"
            : privateToo           ? "GetSyncFolder - Private filter applied"
            : personal             ? "GetSyncFolder - Personal filter applied"
                                   : "GetSyncFolder - No filters applied",
            1);
    // The unfiltered items are kept apart, because the Personal contacts are looked up in the
    // whole folder and not in the set being narrowed.
    const Ref<mail::Items> all = state.SyncFolder->Items();
    SpitLog("GetSyncFolder - " + std::to_string(all->Count()) + " contact items found before filter applied", 1);
    state.SyncItems = all->Restrict(privateToo ? kContactsNotPrivate : kContactsOnly);
    if (personal) {
      const Ref<mail::Items> personalContacts = all->Restrict("[Categories] = 'Personal'");
      // Each pass restricts the result of the pass before, so the exclusions add up. With contacts
      // filed as Ann, Bob and Cy, of which Bob is Personal, Ann and Cy remain.
      for (int32_t i = 1, count = personalContacts->Count(); i <= count; ++i)
        state.SyncItems = state.SyncItems->Restrict(NotFiledAs(personalContacts->Item(i)->FileAs()));
    }
    SpitLog("GetSyncFolder - " + std::to_string(state.SyncItems->Count()) +
                " contact items remain after filter applied",
            1);
    SpitLog("GetSyncFolder - Sync Folder Established", 1);
  } catch (const std::exception& failure) {
    SpitLog("GetSyncFolder - ERROR: " + DescribeFailure(std::current_exception()), 0);
  }
}

int32_t GetOnlyContactsCount(mail::MAPIFolder& folder) {
  try {
    // The restriction leaves out other items that a contacts folder can hold, such as distribution
    // lists.
    return folder.Items()->Restrict(kContactsOnly)->Count();
  } catch (const std::exception& failure) {
    SpitLog("GetOnlyContactsCount - ERROR: " + DescribeFailure(std::current_exception()), 0);
    // A 0 can also mean that counting failed, so it does not prove the folder empty.
    return 0;
  }
}

namespace {

// Whether the link table links in the folder each contact it holds, and no
// contact that left it. Counts would take as many stale links as new cards
// for a match. A contact only entered as new (its add declined, or ended
// before the link kept it) is reached by no dirty query of a type: it is as
// new as one the table does not hold.
bool LinksMatchFolder(mail::MAPIFolder& folder, const std::string& folderID) {
  dbManager& db = ThreadLinkDatabase();
  const Ref<clsDelItems> links = db.LoadEntryIDBag(folderID);
  const Ref<mail::Items> contacts = folder.Items()->Restrict(kContactsOnly);
  for (int32_t index = 1; index <= contacts->Count(); ++index) {
    const std::string entryID = contacts->Item(index)->EntryID();
    // A contact fails the match if its ID is not in the bag or its link is not settled. Each match
    // is struck out, so the same ID met a second time fails too.
    if (!links->Item(Variant(entryID)) || !db.IsSettledInFolder(entryID, folderID)) return false;
    links->RemoveEntry(entryID);
  }
  // What is left are links whose contact was not met in the folder. With links A and B and only
  // card A there, B remains and the answer is false.
  return links->Count() == 0;
}

}  // namespace

bool FolderCountMatch() {
  // Stays false when neither folder is found, as then nothing has been compared.
  bool match = false;
  try {
    const ombrise::fwDatabase& settings = ThreadActiveSettings();
    const Ref<mail::MAPIFolder> customers = GetFolder(settings.CustFolderID());
    const Ref<mail::MAPIFolder> vendors = GetFolder(settings.VendFolderID());
    // Kept apart from match, which is also false when there is no customer folder; in that case
    // the vendor folder must still be compared.
    bool customersDiffer = false;
    if (customers) {
      match = LinksMatchFolder(*customers, settings.CustFolderID());
      customersDiffer = !match;
    }
    // Skipped once the customers differ, so that vendors that match cannot turn the answer back to
    // true.
    if (vendors && !customersDiffer) match = LinksMatchFolder(*vendors, settings.VendFolderID());
    SpitLog(std::string("FolderCountMatch - Folder count match = ") + (match ? "True" : "False"), 0);
  } catch (const std::exception& failure) {
    SpitLog(std::string("FolderCountMatch - Folder count match = ") + (match ? "True" : "False"), 0);
    SpitLog("FolderCountMatch - ERROR: " + DescribeFailure(std::current_exception()), 0);
  }
  return match;
}

void DeleteFolders() {
  try {
    const ombrise::fwDatabase& settings = ThreadActiveSettings();
    const ombrise::ktRunInitialOpt run = settings.InitialRun();
    // RunBoth passes this test and the next, so both folders go; a run of neither kind deletes
    // nothing. A folder that GetFolder does not find is passed over.
    if (run == ombrise::RunVendor || run == ombrise::RunBoth)
      if (const Ref<mail::MAPIFolder> vendors = GetFolder(settings.VendFolderID())) vendors->Delete();
    if (run == ombrise::RunCustomer || run == ombrise::RunBoth)
      if (const Ref<mail::MAPIFolder> customers = GetFolder(settings.CustFolderID())) customers->Delete();
  } catch (const std::exception&) {
    SpitLog("DeleteFolders - Error deleting folders", 0);
  }
}

std::string GetMappedContactValue(const Ref<mail::ContactItem>& contact, fwEntType entityType, int16_t which) {
  const ombrise::fwDatabase& settings = ThreadActiveSettings();
  const bool customer = entityType == fwCust;
  MapGroup group;
  // Points at text owned by the settings, not at a copy, so the map accessors must keep returning
  // references.
  const std::string* map;
  switch (which) {
    case kMappedCompany:
      group = MapGroup::Company, map = &(customer ? settings.CustCompanyMap() : settings.VendCompanyMap());
      break;
    case kMappedTelephone:
      group = MapGroup::Telephone, map = &(customer ? settings.CustPhoneMap() : settings.VendPhoneMap());
      break;
    case kMappedEmail:
      group = MapGroup::Email, map = &(customer ? settings.CustEmailMap() : settings.VendEmailMap());
      break;
    // The selectors are 0, 1 and 3, so a 2 ends here and gives the empty text like any other
    // unknown value.
    default:
      return {};
  }
  const std::string_view property = MappedProperty(*map, group);
  // An unmapped field gives the empty text without reading the contact, so the caller cannot tell
  // it from a mapped field that is empty.
  return property.empty() ? std::string() : ContactWrapper(contact).Property(property);
}

Ref<mail::ContactItem> FileAsIndex::SearchForContact(const NameRecord& entity, fwEntType entityType) {
  // Customers are sought by full name and vendors by name. Apostrophes are doubled as in
  // NotFiledAs, and the log line below shows the text in that doubled form.
  const std::string quoted = automation::Replace(entityType == fwCust ? entity.FullName() : entity.Name(), "'", "''");
  const Ref<mail::Items>& items = ThreadEngineState().SyncItems;
  // Without a filtered set, as before GetSyncFolder has run, the answer is "not found" and not an
  // error.
  const Ref<mail::ContactItem> found = items ? items->Find("[FileAs] = '" + quoted + "'") : nullptr;
  SpitLog("SearchForContact - " + quoted +
              (found ? " successfully mapped to a Fenwold entity" : " NOT mapped to a Fenwold entity"),
          1);
  return found;
}

}  // namespace pellamor::veltrane
