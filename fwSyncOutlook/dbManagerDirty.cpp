// The dirty-link queries: for one folder, the contacts changed in the mail
// client or the customers and vendors changed in the company file since the
// last synchronisation.
#include <string>
#include <vector>

#include "fwSyncDataShare/SpitLog.h"
#include "fwSyncOutlook/LinkTable.h"
#include "fwSyncOutlook/OutlookLookups.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendors.h"
#include "platform/automation/Collection.h"
#include "platform/automation/ComError.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/sqlite/Sqlite.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Variant;
using link_table::LinkRow;
using ombrise::LowLevel;
using ombrise::MediumLevel;

// The links a dirty query walks: dirty on the side asked for, not ignored,
// in the folder, of the entity type when one is given, in the order they
// were added. The second form keeps a typed query on the mail side to links
// without a list ID: contacts that no record claims yet.
std::string DirtySelect(bool mailSide, bool typed, bool secondForm) {
  std::string sql = "SELECT " + std::string(link_table::kLinkColumns) + " FROM IDLink WHERE ";
  sql += mailSide ? "OLDirty = -1" : "FWDirty = -1";
  if (mailSide && typed && secondForm) sql += " AND ListID = ''";
  sql += R"( AND "Ignore" = 0)";
  if (typed) sql += " AND EntityType = ?";
  return sql + " AND FolderLocationID = ? ORDER BY rowid";
}

// The customer or vendor of a link, as the company file has it now; nothing
// when the request fails without raising.
Variant RecordOf(const LinkRow& link) {
  Ref<ListCollection> records;
  if (link.EntityType == fwCust)
    records = automation::New<Customers>();
  else
    records = automation::New<Vendors>();
  return Variant(records->GetByListID(link.ListID));
}

// The link's card where it is: in the folder, renamed there (the link
// follows it), or moved to another address book; nothing when the store
// holds it no more or it lies in Deleted Items.
Ref<mail::ContactItem> CardWhereItIs(dbManager& links, mail::MAPIFolder& folder, const std::string& EntryID) {
  const Ref<mail::ContactItem> contact = LinkedContact(EntryID, folder);
  if (!contact) return nullptr;
  if (contact->EntryID() != EntryID) links.FollowRenamedContact(EntryID, *contact);
  return contact;
}

}  // namespace

Ref<automation::Collection> dbManager::GetDirtyItems(ktDirtyPlace DirtyWhere, const std::string& FolderID,
                                                     std::optional<fwEntType> EntType,
                                                     std::optional<bool> BruteCheck) {
  return CollectDirty(DirtyWhere, FolderID, EntType.value_or(fwEntType{}), BruteCheck.value_or(false), false);
}

Ref<automation::Collection> dbManager::GetDirtyItems2(ktDirtyPlace DirtyWhere, const std::string& FolderID,
                                                      std::optional<fwEntType> EntType,
                                                      std::optional<bool> BruteCheck) {
  return CollectDirty(DirtyWhere, FolderID, EntType.value_or(fwEntType{}), BruteCheck.value_or(false), true);
}

// The link's card is looked for where it is; one moved to Deleted Items is
// no change of the folder it left, and is gone.
bool dbManager::AddContactOrForgetLink(automation::Collection& items, mail::MAPIFolder& folder,
                                       const std::string& EntryID) {
  try {
    const Ref<mail::ContactItem> contact = CardWhereItIs(*this, folder, EntryID);
    if (!contact) {
      DeleteEntries(ByEntryID, EntryID);
      return false;
    }
    items.Add(Variant(contact));
  } catch (const automation::ComError& failure) {
    // Only a contact that the store holds no more loses its link; any other
    // failure (a card another program is still writing, one found in two
    // books) says nothing about the contact, and its link stays.
    if (failure.Number() == kLinkDatabaseUnavailable) throw;
    ombrise::SpitLog("ERROR - GetDirtyItems: " + failure.Description(), LowLevel);
  }
  return true;
}

Ref<automation::Collection> dbManager::CollectDirty(ktDirtyPlace DirtyWhere, const std::string& FolderID,
                                                    fwEntType EntType, bool BruteCheck, bool secondForm) {
  auto items = automation::New<automation::Collection>();
  const bool mailSide = DirtyWhere == DirtyInOutlook;
  const bool typed = EntType != 0;
  std::vector<LinkRow> links;
  Operate("ERROR - GetDirtyItems: ", [&](sqlite::Database& db) {
    const std::string select = DirtySelect(mailSide, typed, secondForm);
    links = typed ? link_table::Links(db, select, {int64_t{EntType}, FolderID})
                  : link_table::Links(db, select, {FolderID});
  });
  if (links.empty()) {
    ombrise::SpitLog("GetDirtyItems - Unable to locate any dirty items for entity type: " + std::to_string(EntType) +
                         " (6-Cust, 7-Vend)",
                     MediumLevel);
    return items;
  }
  ombrise::SpitLog("GetDirtyItems - Collection assembled: " + std::to_string(links.size()) + " items of EntType " +
                       std::to_string(EntType),
                   MediumLevel);
  try {
    // Only a contact that the store holds no more loses its link: a folder or
    // a namespace that cannot be reached ends the walk and keeps every link.
    // A contact is looked for where it is (CardWhereItIs), so one moved to
    // another address book keeps its link, and one moved to Deleted Items is
    // not proposed as a change of the folder it left.
    const Ref<mail::MAPIFolder> folder =
        mailSide ? MailNamespace().GetFolderFromID(FolderID, Variant::Missing()) : nullptr;
    for (const LinkRow& link : links) {
      if (!mailSide) {
        items->Add(RecordOf(link));
      } else if (BruteCheck) {
        // The brute check ends its walk at the first contact that is gone; one
        // that cannot be read is named and the walk goes on.
        if (!AddContactOrForgetLink(*items, *folder, link.EntryID)) break;
      } else if (!link.FWDirty) {
        // A link dirty on both sides is a conflict, which the conflict path handles.
        AddContactOrForgetLink(*items, *folder, link.EntryID);
      }
    }
  } catch (const automation::ComError& failure) {
    if (failure.Number() == kLinkDatabaseUnavailable) throw;
    if (failure.Number() != automation::errors::SubscriptOutOfRange &&
        failure.Number() != automation::errors::FileNotFound)
      ombrise::SpitLog("ERROR - GetDirtyItems: " + failure.Description(), LowLevel);
  }
  return items;
}

}  // namespace pellamor::veltrane
