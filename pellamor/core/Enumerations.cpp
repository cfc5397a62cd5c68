/*
 * Holds one set of enumeration tables per thread and hands out references to them. Start-up runs
 * BuildEnumerationTables, which registers each table in the client-visible collection and keeps a
 * second reference by position. The accessors make sure start-up has run before they touch the
 * thread's storage. The done-status table has a reference but no place in the collection.
 */
#include "pellamor/core/Enumerations.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "pellamor/core/EnumCatalogue.h"
#include "pellamor/core/ReportTypes.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {
namespace {

// Positions run from 1 without a gap, so the last one is also the count.
constexpr size_t kRegisteredTableCount = foeFieldNames;

struct ThreadTables {
  automation::Ref<Enumerations> registered;
  std::array<automation::Ref<PMEnum>, kRegisteredTableCount> byPosition;
  automation::Ref<PMEnum> doneStatus;
};

ThreadTables& Tables() {
  thread_local ThreadTables tables;
  return tables;
}

size_t IndexOf(foEnumerationType table) {
  // Position 1 is index 0; 0 and anything past the last position are refused before the array is
  // touched.
  if (table < 1 || static_cast<size_t>(table) > kRegisteredTableCount)
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange, "Enumerations");
  return static_cast<size_t>(table) - 1;
}

void Fill(PMEnum& table, std::span<const EnumRow> rows) {
  for (const EnumRow& row : rows) table.Add(row.code, std::string(row.description), std::string(row.xmlTag));
}

}  // namespace

automation::Variant Enumerations::AddObject(const automation::Ref<PMEnum>& table, const std::string& key) {
  if (!table) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "Enumerations");
  tables_.Add(table, key);
  return {};
}

automation::Ref<PMEnum> Enumerations::Item(foEnumerationType position) const {
  // A negative position wraps to a huge one, which the collection refuses too.
  return tables_.Item(static_cast<size_t>(position));
}

automation::Ref<automation::Object> Enumerations::NewEnum() const {
  // The enumerator gets its own list of references, so tables added later do not appear in an
  // enumeration already begun.
  return automation::MakeEnumerator(std::vector<automation::Variant>(tables_.begin(), tables_.end()));
}

const automation::MemberTable* Enumerations::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Enumerations", {
      Method<&Enumerations::AddObject>("AddObject"),
      Method<&Enumerations::Item>("Item"),
      Get<&Enumerations::Count>("Count"),
      EnumeratorMember(Method<&Enumerations::NewEnum>("NewEnum")),
  });
  // clang-format on
  return &table;
}

Enumerations& ThreadEnumerations() {
  // Start-up comes first: it creates the collection through this function
  // and fills it, so a first use from outside finds the tables built.
  EnsureLibraryStarted();
  ThreadTables& tables = Tables();
  // Start-up itself arrives here through BuildEnumerationTables, before the collection exists.
  if (!tables.registered) tables.registered = automation::New<Enumerations>();
  return *tables.registered;
}

PMEnum& EnumTable(foEnumerationType table) {
  EnsureLibraryStarted();
  return *Tables().byPosition[IndexOf(table)];
}

PMEnum& DoneStatusTable() {
  EnsureLibraryStarted();
  return *Tables().doneStatus;
}

void BuildEnumerationTables() {
  Enumerations& registered = ThreadEnumerations();
  ThreadTables& tables = Tables();
  for (const RegisteredTable& entry : RegisteredTables()) {
    auto table = automation::New<PMEnum>();
    registered.AddObject(table, std::string(entry.key));
    Fill(*table, entry.rows);
    // The collection and the array share one object, so rows added through either are seen by
    // both. The move comes last because Fill still needs the local reference.
    tables.byPosition[IndexOf(entry.position)] = std::move(table);
  }
  // Runs after the loop because the report table it adds rows to must already exist.
  BuildReportTypes();
  tables.doneStatus = automation::New<PMEnum>();
  Fill(*tables.doneStatus, DoneStatusRows());
}

}  // namespace pellamor
