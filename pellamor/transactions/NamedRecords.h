// The lookup behind a transaction's name setters (a time entry's, a bill
// payment's): the record a name names, as the kind of record the field takes.
#pragma once

#include <string>
#include <string_view>

#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "platform/automation/ComError.h"

namespace pellamor {

// Nothing for an empty name; a name the company lacks raises `unknown` from
// `raiser`, one of a record of another kind a type mismatch (13).
template <class Kind>
automation::Ref<Kind> RecordNamed(const std::string& name, foEnumListType list, const LibraryError& unknown,
                                  std::string_view raiser) {
  if (name.empty()) return nullptr;
  const automation::Ref<pmListObject> found = FindListObjectByName(name, list);
  if (!found) throw unknown.Error(raiser);
  automation::Ref<Kind> kind = found.template As<Kind>();
  if (!kind) throw automation::RuntimeError(automation::errors::TypeMismatch);
  return kind;
}

}  // namespace pellamor
