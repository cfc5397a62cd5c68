// The links of a company file's first run, written into the link database
// once the user has reviewed them: by the synchronisation wizard when it
// completes, and by the controller after the apply run.
#pragma once

#include "platform/automation/Export.h"

namespace pellamor::ombrise {
class fwDatabase;
}
namespace pellamor::veltrane {
class dbManager;
}

namespace pellamor::kantrell {

class clsIssues;
class clsLinks;

// While `active` still waits for its first run's links, replaces the sync
// folder's link rows with a row for every link that names a contact, and
// clears the wait. A link without a contact has no row to hold it, and a
// contact that two records matched keeps the first link. A conflict among
// `issues` that the user left undecided keeps both sides of its row dirty,
// so that every later run meets it as a conflict until it is resolved. The old rows go and
// the new ones come in one transaction of the link database: a failure
// raises, keeps the old rows and leaves the wait set, so nothing the user
// decided is lost.
PELLAMOR_API void CommitFirstRunLinks(veltrane::dbManager& linkDb, const clsLinks& links, const clsIssues& issues,
                                      ombrise::fwDatabase& active);

}  // namespace pellamor::kantrell
