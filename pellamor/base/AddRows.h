// Add's arguments as rows: what a collection's Add does with each of its
// arguments, in the order it applies them, and the one piece of code that
// applies them (ApplyAddRows), which the list and the transaction
// collections share.
//
// A row names an argument and its position among Add's arguments (its
// slot), and says which property it sets and what an argument left out
// does. A table of rows is checked where it is named (AddRows): every slot
// is read once, so that no argument is read twice and none is left unread.
//
// A late-bound Add hands its arguments over as they came. A C++ caller of a
// collection names them instead, in the collection's struct of arguments:
//
//   invoices->Add({.Customer = "Dana", .TxnDate = date});
//   items->AddInventory({.Name = "Bolts", .SalesPrice = price});
//
// The struct is written once, as a list of the arguments in the interface's
// order (PELLAMOR_NAMED_ARGUMENTS, platform/automation/NamedArguments.h),
// which gives both its members and the slots that the rows name
// (InvoiceAdd::Slot::Customer, its name and its position), so the rows and
// the struct cannot disagree: a row takes its name and slot from the struct,
// and the table's check asks that the rows read every member of it once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class Record;

// An argument of Add by its name and slot, as a struct of arguments gives it.
using AddSlot = automation::ArgumentSlot;

// Add's store of the record's name through its library-internal setter; a
// missing name is empty.
PELLAMOR_API void ApplyNameArgument(Record& record, const automation::Variant& Name);

// What counts as an argument left out.
enum class AddAbsent : uint8_t {
  Missing,         // only an argument the caller left out
  MissingOrEmpty,  // also one given as an empty text, the empty date or a zero amount
};

// What an argument left out does.
enum class AddFill : uint8_t {
  // Nothing is set and nothing read: the new record keeps the value it was
  // made with, and no getter runs its checks (an employee's SSN getter asks
  // for the company's permission, which an Add that never named the SSN
  // must not need).
  Nothing,
  // The public setter still runs, with the value the new record holds, for
  // a setter that refuses that value (a wage item's expense account, which
  // Add requires).
  AsMade,
  // The public setter runs with its type's empty value: "", 0, False, the
  // empty date.
  Empty,
  // The public setter runs with the row's fallback (the company's default
  // receivables account, today's date).
  Fallback,
};

// One argument of a collection's Add: where it stands among the arguments,
// and what the new record does with it. The rows of a collection are in the
// order Add applies them, which is not always the order of the arguments.
struct PELLAMOR_API AddParameter {
  std::string_view name;  // as late-bound callers know it; an address's, the seven names' stem
  int slot;               // its position among Add's arguments, from 0; kNoSlot for a step
  // The part whose property it sets ("BillTo"); empty for the record itself.
  std::string_view part{};
  // The property it sets; empty for the parameter's own name.
  std::string_view property{};
  // A library-internal setter instead of the public one; it is handed a
  // missing argument as Missing.
  void (*apply)(Record& record, const automation::Variant& value) = nullptr;
  AddAbsent absent = AddAbsent::Missing;
  AddFill fill = AddFill::Nothing;
  automation::Variant (*fallback)() = nullptr;
  // The slots it reads: 1, or an address's seven.
  int width = 1;
  // It reads a slot that a row before it read already, and applies it again
  // (a bill's due date, after the vendor's terms recomputed it).
  bool again = false;

  static constexpr int kNoSlot = -1;
  // An address's parts, in the order of its seven arguments.
  static constexpr std::string_view kAddressParts[] = {"Line1", "Line2",      "Line3",  "City",
                                                       "State", "PostalCode", "Country"};
  static constexpr int kAddressWidth = 7;

  // Sets a part's property: Part("BillToLine1", 30, "BillTo", "Line1").
  static constexpr AddParameter Part(std::string_view name, int slot, std::string_view part,
                                     std::string_view property) {
    return AddParameter{name, slot, part, property};
  }
  // A public setter that a missing argument reaches too (AddFill::AsMade).
  static constexpr AddParameter Required(std::string_view name, int slot) {
    return AddParameter{.name = name, .slot = slot, .fill = AddFill::AsMade};
  }
  // The record's name, through ApplyNameArgument.
  static constexpr AddParameter Name(int slot);
  // Stores through the record's library-internal setter.
  static constexpr AddParameter Internal(std::string_view name, int slot,
                                         void (*apply)(Record&, const automation::Variant&)) {
    return AddParameter{name, slot, {}, {}, apply};
  }

  // ---- Rows of a struct of arguments ----

  // The record's name, through ApplyNameArgument.
  static constexpr AddParameter Name(AddSlot argument) { return Name(argument.slot); }
  // Sets a part's property.
  static constexpr AddParameter Part(AddSlot argument, std::string_view part, std::string_view property) {
    return Part(argument.name, argument.slot, part, property);
  }
  // A public setter that a missing argument reaches too (AddFill::AsMade).
  static constexpr AddParameter Required(AddSlot argument) { return Required(argument.name, argument.slot); }
  // Set only when given: an argument left out keeps the record's value.
  static constexpr AddParameter Kept(AddSlot argument) { return AddParameter{argument.name, argument.slot}; }
  // Set only when given and not empty.
  static constexpr AddParameter Given(AddSlot argument) {
    return AddParameter{.name = argument.name, .slot = argument.slot, .absent = AddAbsent::MissingOrEmpty};
  }
  // Always set: an argument left out sets its type's empty value.
  static constexpr AddParameter Always(AddSlot argument) {
    return AddParameter{.name = argument.name, .slot = argument.slot, .fill = AddFill::Empty};
  }
  // Set to the argument when it is given and not empty, to fallback() otherwise.
  static constexpr AddParameter OrElse(AddSlot argument, automation::Variant (*fallback)()) {
    return AddParameter{.name = argument.name,
                        .slot = argument.slot,
                        .absent = AddAbsent::MissingOrEmpty,
                        .fill = AddFill::Fallback,
                        .fallback = fallback};
  }
  // Stores through a library-internal setter, handed a missing argument as Missing.
  static constexpr AddParameter Internal(AddSlot argument, void (*apply)(Record&, const automation::Variant&)) {
    return Internal(argument.name, argument.slot, apply);
  }
  // A step of Add that no argument names (a payment takes the company's
  // receivables account); apply is handed Missing.
  static constexpr AddParameter Step(std::string_view name, void (*apply)(Record&, const automation::Variant&)) {
    return Internal(name, kNoSlot, apply);
  }
  // The seven arguments of an address (Line1, Line2, Line3, City, State,
  // PostalCode, Country, from `first` on) into the part of that name. Every
  // part is set, one left out empty, unless `fill` is Nothing: then an
  // address whose seven arguments are all left out or empty is left alone.
  static constexpr AddParameter Address(AddSlot first, std::string_view part, AddFill fill = AddFill::Empty) {
    const std::string_view stem = first.name.substr(0, first.name.size() - kAddressParts[0].size());
    return AddParameter{.name = stem,
                        .slot = first.slot,
                        .part = part,
                        .absent = AddAbsent::MissingOrEmpty,
                        .fill = fill,
                        .width = kAddressWidth};
  }

  // The same row setting another property than its name (ServiceItem sets ItemService).
  constexpr AddParameter Sets(std::string_view other) const {
    AddParameter row = *this;
    row.property = other;
    return row;
  }
  // The same row reading its slot a second time (again).
  constexpr AddParameter Again() const {
    AddParameter row = *this;
    row.again = true;
    return row;
  }
};

constexpr AddParameter AddParameter::Name(int slot) { return Internal("Name", slot, &ApplyNameArgument); }

// Add's rows, checked where a table is named: their slots are 0 to N-1,
// each read once by a row that is not read again, so that no argument is
// read twice and none is left unread; a struct's table also covers every
// member of the struct. A table that breaks this does not compile.
class PELLAMOR_API AddRows {
public:
  constexpr AddRows() = default;
  template <size_t N>
  consteval AddRows(const AddParameter (&rows)[N], int arguments = -1) : rows_(rows), arguments_(0) {
    for (const AddParameter& row : rows)
      if (row.slot != AddParameter::kNoSlot && !row.again) arguments_ += row.width;
    if (arguments >= 0 && arguments != arguments_) throw "an Add table leaves an argument of its struct out";
    if (arguments_ > kMostArguments) throw "an Add table has more arguments than any Add takes";
    bool seen[kMostArguments] = {};
    for (const AddParameter& row : rows) {
      if (row.slot == AddParameter::kNoSlot) continue;
      if (row.slot < 0 || row.slot + row.width > arguments_) throw "an Add table names a slot past its arguments";
      for (int at = row.slot; at < row.slot + row.width && !row.again; ++at) {
        if (seen[static_cast<size_t>(at)]) throw "an Add table names a slot twice";
        seen[static_cast<size_t>(at)] = true;
      }
    }
  }

  constexpr size_t size() const noexcept { return rows_.size(); }
  constexpr auto begin() const noexcept { return rows_.begin(); }
  constexpr auto end() const noexcept { return rows_.end(); }
  // How many arguments Add takes.
  constexpr size_t Arguments() const noexcept { return static_cast<size_t>(arguments_); }
  // The arguments' names in slot order, an address's seven each by its own.
  std::vector<std::string> NamesInSlotOrder() const;

private:
  static constexpr int kMostArguments = 64;

  std::span<const AddParameter> rows_{};
  int arguments_ = 0;
};

// Applies Add's arguments to a new record, row by row in the table's order.
// More arguments than the rows read raise 450 before anything is set.
PELLAMOR_API void ApplyAddRows(Record& record, AddRows rows, automation::ArgumentsView args);

// The late-bound Add of collection C, whose Add takes its struct of
// arguments: the dispatch converts the arguments to the struct's types
// first, in order, so that one that does not convert raises before anything
// else happens.
template <class C> constexpr automation::Member AddMemberOf() { return automation::Method<&C::Add>("Add"); }

}  // namespace pellamor
