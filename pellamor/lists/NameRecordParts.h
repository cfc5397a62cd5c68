// What the name records of the company file (customers, vendors) share
// beyond the record tables: their custom-field collections, their address
// aggregates and their validation as a table of length checks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pellamor/base/EnumTypes.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Object.h"
#include "platform/automation/Text.h"

namespace pellamor {

class Address;
class xmlBldr;

// The custom-field values of one owner: made on first use (raising while the
// extension points are not built), then pointed at the owner on every read.
automation::Ref<automation::Object> DataExtensionsOf(automation::Ref<automation::Object>& held,
                                                     const std::string& ownerID, foEnumListObjectType ownerType);

// Commits the application's values, then, from fwXML 3.0 on, the public ones;
// True when the last commit reported failures. Collections never asked for
// hold nothing to save.
bool CommitDataExtensions(const automation::Ref<automation::Object>& applicationFields,
                          const automation::Ref<automation::Object>& customFields, const std::string& ListOrTxnId);

// <tag> with the address's eight children </tag>.
void WriteAddressAggregate(const Address& address, std::string_view tag, xmlBldr& builder);

// One line of a record's validation: a length check of a text field, or a
// rule of the record's own.
template <class R> struct FieldCheck {
  std::string_view label;
  const record::Field<R>* field;  // a length check of this field
  size_t longest;
  const LibraryError* error;
  void (*rule)(R&);

  static constexpr FieldCheck Length(std::string_view label, const record::Field<R>& field, size_t longest,
                                     const LibraryError& error) {
    return FieldCheck{label, &field, longest, &error, nullptr};
  }
  static constexpr FieldCheck Rule(std::string_view label, void (*rule)(R&)) {
    return FieldCheck{label, nullptr, 0, nullptr, rule};
  }
};

// Every check in order, one entry in the record's Errors per failure.
template <class R, size_t N> void RunChecks(const FieldCheck<R> (&checks)[N], R& record) {
  for (const FieldCheck<R>& check : checks) {
    if (check.rule) {
      check.rule(record);
      continue;
    }
    const std::string& text = record.*std::get<std::string R::*>(check.field->value);
    if (automation::CharCount(text) > check.longest) record.Errors()->Add(*check.error, std::string(check.label));
  }
}

}  // namespace pellamor
