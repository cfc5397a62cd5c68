// The rows of every enumeration table, one table a block and one row a line,
// in table order. A row's code is the type-library member it stands for;
// its XML tag is given only where it differs from the collection key.
//
// The blocks and lines are those of EnumTypes.def and ReportEnumTypes.def,
// the tables those of EnumTables.def: each is expanded here from the lines
// that also declare the members, so a row cannot name a member that is not
// there nor leave one out.
#include "pellamor/core/EnumCatalogue.h"

#include <cstddef>
#include <iterator>

#include "pellamor/core/ReportEnumTypes.h"

namespace pellamor {
namespace {

// The rows of one enumeration, in the order of its members.
template <typename Enumeration>
struct RowsOf;

#define FO_ENUM(type) template <> struct RowsOf<type> { static constexpr EnumRow rows[] = {
#define FO_ENUM_ROW(member, code, description, xmlTag) {member, description, xmlTag},
#define FO_ENUM_CODE(member, code)
#define FO_ENUM_END() }; };
#include "pellamor/core/EnumTypes.def"

#define FO_ENUM(type) template <> struct RowsOf<type> { static constexpr EnumRow rows[] = {
#define FO_ENUM_ROW(member, code, description, xmlTag) {member, description, xmlTag},
#define FO_ENUM_END() }; };
#include "pellamor/core/ReportEnumTypes.def"

// clang-format off
constexpr RegisteredTable kRegisteredTables[] = {
#define FO_ENUM_TABLE(member, position, key, rowsOf) {member, key, RowsOf<rowsOf>::rows},
#define FO_ENUM_TABLE_WITHOUT_ROWS(member, position, key) {member, key},
#include "pellamor/core/EnumTables.def"
};
// clang-format on

// A table's position is the only way to reach it, so the list must hold
// every position once, in order.
constexpr bool PositionsRunInOrder() {
  for (size_t i = 0; i < std::size(kRegisteredTables); ++i)
    if (kRegisteredTables[i].position != static_cast<foEnumerationType>(i + 1)) return false;
  return std::size(kRegisteredTables) == foeFieldNames;
}
static_assert(PositionsRunInOrder());

}  // namespace

std::span<const RegisteredTable> RegisteredTables() noexcept { return kRegisteredTables; }

std::span<const EnumRow> DoneStatusRows() noexcept { return RowsOf<fwEnumDoneStatus>::rows; }

}  // namespace pellamor
