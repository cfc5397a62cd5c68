// The checks of the elements that transactions read through hooks of their
// own, for the check of a row at load (Reader::CheckedBy): each raises what
// the hook's read of the element raises, and keeps nothing.
#pragma once

#include "pellamor/base/Record.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Object.h"

namespace pellamor {

// An element whose hook keeps its text as it stands: nothing to convert, so
// nothing that fails.
inline void CheckTextAlone(const RowNode&) {}

// A LinkedTxn element, read into a link made for the check.
inline void CheckLinkedTxn(const RowNode& element) { automation::New<txnLinkedTransaction>()->ParseRet(element); }

// A DataExtRet element of a record of `type` that keeps its values in
// NameRecordFields, read into collections of a record that holds none.
template <const RecordType& type> void CheckCustomFieldsOf(const RowNode& element) {
  NameRecordFields::CheckRead(type.objectType, element);
}

}  // namespace pellamor
