// What the wizard's issue page and the issues browser share when they walk
// the run's issues: the move to the next open issue (wrapping round the
// list), the enabling of the two navigation buttons (which never wrap), the
// record-type caption, and the conflict grid with its row heights.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fwMerrowin/clsIssues.h"
#include "platform/forms/Grid.h"

namespace pellamor::kantrell {

// From position (0 before the first move) one step at a time in that
// direction, wrapping past either end, at most Count + 1 steps: the first
// position whose issue is not addressed; 0 when every issue is addressed.
int32_t NextOpenIssue(const clsIssues& issues, int32_t position, bool forward);

// Whether an open issue lies before position (Back) and after it (Next).
struct IssueNavigation {
  bool back = false;
  bool next = false;
  bool operator==(const IssueNavigation&) const = default;
};
IssueNavigation NavigationAt(const clsIssues& issues, int32_t position);

// The entity type of an issue's payload: EntType of a conflict or a
// duplicate, EntityType of an error or a deleted contact.
veltrane::fwEntType IssueEntityType(const clsIssue& issue);
// "Customer Record:" for a customer, "Vendor Record:" otherwise.
const char* RecordTypeCaption(const clsIssue& issue);

// A value's row height in points: 10.5 per line, its surrounding blanks and
// one closing carriage return not counted.
double ConflictRowHeight(std::string_view value);

// Fills a read-only grid with a conflict's fields: the product's field and
// value on the left, the mail client's on the right, each half on its own
// colour, each row as high as its taller value.
void FillConflictGrid(forms::Grid& grid, const clsConflictItems& items);

}  // namespace pellamor::kantrell
