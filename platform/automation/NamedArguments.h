// A struct of named arguments: how a C++ caller names the optional
// arguments of a member that late-bound callers pass by position.
//
//   #define PELLAMOR_INVOICE_ADD(X) X(std::string, Customer) X(automation::Date, TxnDate) ...
//   PELLAMOR_NAMED_ARGUMENTS(InvoiceAdd, PELLAMOR_INVOICE_ADD);
//
//   invoices->Add({.Customer = "Dana", .TxnDate = date});
//   items->GetAll({.ItemType = fwItemService, .MaxReturned = 10});
//
// declares `struct InvoiceAdd` with one std::optional member per argument in
// that order (an aggregate, for designated initialisers), its slots
// (InvoiceAdd::Slot::Customer: the argument's name and its position among
// the struct's arguments; Slot::kCount), Arguments() (the members as a
// late-bound call passes them, one left out Missing, in an array made in
// place on the stack) and From(args, first)
// (the late-bound arguments from position `first` on, converted to the
// members' types in order; one that does not convert raises before anything
// is set).
//
// A member function whose last parameter is such a struct is called late
// bound with the struct's members as its last positional arguments
// (Dispatch.h), so that its member table names it as any other member.
// PELLAMOR_ADDRESS_ARGUMENTS(X, BillAddress) lists an address's seven.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {

// An argument of a struct by its name and its position among the struct's arguments.
struct ArgumentSlot {
  std::string_view name;
  int slot;
};

// The argument at a position: Missing past the arguments given.
inline const Variant& ArgumentAt(ArgumentsView args, size_t slot) {
  static const Variant missing = Variant::Missing();
  return slot < args.size() ? args[slot] : missing;
}

}  // namespace pellamor::automation

#define PELLAMOR_NAMED_MEMBER(Type, Name) std::optional<Type> Name{};
#define PELLAMOR_NAMED_INDEX(Type, Name) Name,
#define PELLAMOR_NAMED_SLOT(Type, Name) \
  static constexpr ::pellamor::automation::ArgumentSlot Name{#Name, static_cast<int>(Index::Name)};
#define PELLAMOR_NAMED_VALUE(Type, Name) ::pellamor::automation::ToVariant(Name),
#define PELLAMOR_NAMED_READ(Type, Name) \
  given.Name = ::pellamor::automation::FromVariant<std::optional<Type>>(::pellamor::automation::ArgumentAt(args, at++));

#define PELLAMOR_ADDRESS_ARGUMENTS(X, Stem)                                                                  \
  X(std::string, Stem##Line1) X(std::string, Stem##Line2) X(std::string, Stem##Line3) X(std::string, Stem##City) \
      X(std::string, Stem##State) X(std::string, Stem##PostalCode) X(std::string, Stem##Country)

#define PELLAMOR_NAMED_ARGUMENTS(Struct, LIST)                                            \
  struct Struct {                                                                         \
    LIST(PELLAMOR_NAMED_MEMBER)                                                           \
    struct Slot {                                                                         \
      enum class Index : int { LIST(PELLAMOR_NAMED_INDEX) Count };                        \
      LIST(PELLAMOR_NAMED_SLOT)                                                           \
      static constexpr int kCount = static_cast<int>(Index::Count);                       \
    };                                                                                    \
    std::array<::pellamor::automation::Variant, Slot::kCount> Arguments() const {         \
      return {LIST(PELLAMOR_NAMED_VALUE)};                                                \
    }                                                                                     \
    static Struct From(const ::pellamor::automation::Arguments& args, size_t first = 0) { \
      Struct given;                                                                       \
      size_t at = first;                                                                  \
      LIST(PELLAMOR_NAMED_READ)                                                           \
      return given;                                                                       \
    }                                                                                     \
  }
