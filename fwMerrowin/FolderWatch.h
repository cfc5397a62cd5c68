// The add-in's watch over the mail client between runs: an edit of a contact
// in a company file's synchronised folder is recorded in the link database,
// so that the next run carries it; a company file's customer or vendor
// folder deleted by the user stops that side's synchronisation.
#pragma once

#include <vector>

#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::mail {
class ContactItem;
class MAPIFolder;
}  // namespace pellamor::mail

namespace pellamor::kantrell {

// Records one edit of the contact: its link marked dirty at location, or a
// new dirty link when the link table does not know it (isNew: a contact
// just created). Nothing for a contact never saved, during a run, or outside
// every company file's synchronised folder. Logs its failures.
PELLAMOR_API void DoDirtyWork(const automation::Ref<mail::ContactItem>& contact, veltrane::ktDirtyPlace location,
                              bool isNew);

// Records the edits another program made to the synchronised folder while a
// run went on, as DoDirtyWork records one edit, in the run's link database;
// a failure of the link database is raised.
PELLAMOR_API void RecordEditsMadeElsewhere(const std::vector<automation::Ref<mail::ContactItem>>& contacts);

// A folder arrived in Deleted Items: when it is a company file's customer
// or vendor folder, that side is no longer synchronised, its links go and
// the folder is deleted for good; with both sides gone the company file
// leaves the settings. A company file's archive folder only clears its place.
PELLAMOR_API void ProcessDeletedFolder(const automation::Ref<mail::MAPIFolder>& folder);

}  // namespace pellamor::kantrell
