// The checks of the elements that transactions read through hooks of their
// own, for the check of a row at load (Reader::CheckedBy): each raises what
// the hook's read of the element raises, and keeps nothing.
#pragma once

#include "pellamor/base/Record.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Object.h"

namespace pellamor {

// A hook's element read into a record (or a line) of class R made for the
// check, which raises what reading it raises and is kept by nobody.
template <class R, void (*read)(R&, const RowNode&)> void CheckOnNew(const RowNode& element) {
  read(*automation::New<R>(), element);
}

// A LinkedTxn element, read into a link made for the check.
void CheckLinkedTxn(const RowNode& element);

}  // namespace pellamor
