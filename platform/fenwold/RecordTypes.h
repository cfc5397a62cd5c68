// The record types the product keeps, as a table: for each type its fields in
// the order of its Ret element, where each may appear (add, modify, Ret), from
// which fwXML version, and how its value is read. One engine serves every row
// (ListEngine); a new list type is a new row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/fenwold/Values.h"

namespace pellamor::fenwold {

enum class FieldKind : uint8_t {
  Text,
  Boolean,    // stored "true" or "false"
  Amount,     // money, stored with two decimals
  Quantity,   // a quantity or a price per unit, stored with the decimals it has, two to four
  Rate,       // a percentage, stored with the decimals it has, two to four
  Integer,
  Date,       // "yyyy-mm-dd"; "None" clears it
  Choice,     // one of a fixed set of texts
  Reference,  // names another record by ListID or FullName; stored with both
  Aggregate,  // a group of fields of its own
};

// Where a field may stand.
enum FieldUse : uint8_t {
  kInAdd = 1,
  kInMod = 2,
  kInRet = 4,     // kept in the record and answered in its Ret
  kRepeated = 8,  // may occur more than once, in order (earnings lines)
  kFromLedger = 16,  // answered from the books (a balance, stock on hand), never kept in the record
};

struct PELLAMOR_API FieldSpec {
  std::string_view tag;
  FieldKind kind = FieldKind::Text;
  uint8_t use = kInAdd | kInMod | kInRet;
  Version addSince = 0;
  Version modSince = 0;
  std::string_view modTag = {};                     // its name inside a Mod, when that differs
  std::string_view target = {};                     // Reference: a record type or a name group
  std::span<const FieldSpec> children = {};         // Aggregate
  std::span<const std::string_view> choices = {};   // Choice
  // Aggregate: a modify keeps the stored children it does not give (an
  // item's price block, whose modify leaves its accounts out).
  bool keepsStoredChildren = false;

  constexpr FieldSpec Since(Version version) const { return AddSince(version).ModSince(version); }
  constexpr FieldSpec AddSince(Version version) const {
    FieldSpec f = *this;
    f.addSince = version;
    return f;
  }
  constexpr FieldSpec ModSince(Version version) const {
    FieldSpec f = *this;
    f.modSince = version;
    return f;
  }
  constexpr FieldSpec ModTag(std::string_view tag) const {
    FieldSpec f = *this;
    f.modTag = tag;
    return f;
  }
  constexpr FieldSpec KeepsStoredChildren() const {
    FieldSpec f = *this;
    f.keepsStoredChildren = true;
    return f;
  }
  constexpr FieldSpec Repeated() const { return WithUse(use | kRepeated); }
  // Set by the product, never by a request.
  constexpr FieldSpec Computed() const { return WithUse(kInRet); }
  // Answered in the Ret from the books; an add may still give it (an opening
  // balance, an opening stock), which the books then hold.
  constexpr FieldSpec FromLedger() const { return WithUse(use | kInRet | kFromLedger); }
  // Read from an add request and used there, but not kept as it stands.
  constexpr FieldSpec AddInput() const { return WithUse(kInAdd); }
  constexpr FieldSpec WithUse(unsigned value) const {
    FieldSpec f = *this;
    f.use = static_cast<uint8_t>(value);
    return f;
  }

  std::string_view TagIn(bool inMod) const { return inMod && !modTag.empty() ? modTag : tag; }
};

// Builders of the field tables, for the record types and the transactions.
namespace fields {

constexpr FieldSpec Text(std::string_view tag) { return {.tag = tag}; }
constexpr FieldSpec Flag(std::string_view tag) { return {.tag = tag, .kind = FieldKind::Boolean}; }
constexpr FieldSpec Money(std::string_view tag) { return {.tag = tag, .kind = FieldKind::Amount}; }
constexpr FieldSpec Quantity(std::string_view tag) { return {.tag = tag, .kind = FieldKind::Quantity}; }
// A price, cost or rate per unit, which holds the decimals of a quantity.
constexpr FieldSpec Price(std::string_view tag) { return {.tag = tag, .kind = FieldKind::Quantity}; }
constexpr FieldSpec Percent(std::string_view tag) { return {.tag = tag, .kind = FieldKind::Rate}; }
constexpr FieldSpec Whole(std::string_view tag) { return {.tag = tag, .kind = FieldKind::Integer}; }
constexpr FieldSpec Day(std::string_view tag) { return {.tag = tag, .kind = FieldKind::Date}; }
constexpr FieldSpec OneOf(std::string_view tag, std::span<const std::string_view> choices) {
  return {.tag = tag, .kind = FieldKind::Choice, .choices = choices};
}
constexpr FieldSpec Ref(std::string_view tag, std::string_view target) {
  return {.tag = tag, .kind = FieldKind::Reference, .target = target};
}
constexpr FieldSpec Group(std::string_view tag, std::span<const FieldSpec> children) {
  return {.tag = tag, .kind = FieldKind::Aggregate, .children = children};
}

// The parts of an address, as every address aggregate holds them.
// clang-format off
inline constexpr FieldSpec kAddress[] = {
    Text("Addr1"), Text("Addr2"), Text("Addr3"),    Text("Addr4"),      Text("Addr5"),
    Text("City"),  Text("State"), Text("Province"), Text("County"),     Text("PostalCode"),
    Text("Country"), Text("Note"),
};
// clang-format on

}  // namespace fields

// Balances the product answers for a type, from its books: the add
// request's opening balance opens the record's own balance, and, where the
// type has one, the total of the record and everything below it.
struct PELLAMOR_API BalanceRule {
  std::string_view opening;  // "OpenBalance"; empty for types without a balance
  std::string_view balance;  // "Balance"
  std::string_view total;    // "TotalBalance"; empty when the type keeps no total
  std::string_view filterOn() const { return total.empty() ? balance : total; }
};

// What a ParentRef in a modify request does.
enum class ModParent : uint8_t {
  Refused,  // a modify names no parent
  Kept,     // a modify may name the record's parent again (items do); the parent stays
  Moves,    // the record moves below the parent named, or to the top when the reference is empty
};

struct PELLAMOR_API RecordType {
  std::string_view name = {};   // message stem, ListDelType and custom-field object type
  std::string_view group = {};  // full names are unique within a group
  bool hierarchical = false;
  ModParent modParent = ModParent::Refused;
  std::span<const FieldSpec> fields = {};  // after the identity elements, in Ret order
  Version activeModSince = 0;         // IsActive in a Mod
  BalanceRule balance = {};
  // A field that queries select on: a Choice ("AccountType"), or a to-do's
  // IsDone, which DoneStatus selects.
  std::string_view category = {};
  // A field whose value a record must share with its parent (an account's type).
  std::string_view sharedWithParent = {};
  // Fields whose texts, joined by blanks, name a record added without a Name.
  std::span<const std::string_view> nameParts = {};
  // The element that names a record ("Initial" for a sales rep); empty for
  // a type whose records have no name (to-dos), which the store keys by
  // their ListIDs.
  std::string_view nameTag = "Name";

  std::string RetTag() const;
  const FieldSpec* Field(std::string_view tag, bool inMod) const;
};

// The most characters a text field holds, by its tag; a field without a
// length of its own holds as many as the longest, Notes.
PELLAMOR_API size_t LongestText(std::string_view tag);

PELLAMOR_API std::span<const RecordType> RecordTypes();
PELLAMOR_API const RecordType* FindRecordType(std::string_view name);
// The record types that EntityQueryRq reads together.
constexpr std::string_view kEntityGroup = "Entity";
// The record types that TermsQueryRq reads together.
constexpr std::string_view kTermsGroup = "Terms";
// The record types that ItemQueryRq reads together.
constexpr std::string_view kItemGroup = "Item";

// What a Reference's target means: records of one type, or of any type of a
// name group.
struct PELLAMOR_API ReferenceTarget {
  std::string_view group;
  std::string_view type;  // empty: any type of the group
};
PELLAMOR_API ReferenceTarget ResolveTarget(std::string_view target);

}  // namespace pellamor::fenwold
