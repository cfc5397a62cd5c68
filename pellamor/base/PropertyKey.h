// Property names that the compiler checks: each record class's keys, one per
// property that its table names.
//
// Fields<R> holds the keys of record class R, named and spelt as its
// properties are (Fields<Customer>::Phone names "Phone"), each typed by the
// class and the property's value, and settable only where clients may set
// the property:
//
//   customer->SetProperty(Fields<Customer>::Phone, "555-0199");     // as SetProperty("Phone", ...)
//   const automation::Currency balance = customer->Property(Fields<Customer>::Balance);
//
// A misspelt name, a value of another type or a read-only property set is a
// compile error instead of a late-bound error at run time. The keys of a
// layer's classes are lines of its Fields.def (pellamor/base/Fields.def,
// pellamor/lists/Fields.def), which its Fields.h expands with the macros
// below; a table row takes its property's name from the key
// (record::Field::Property(Keys::Phone, ...)), so that the two cannot drift
// apart.
#pragma once

#include <concepts>
#include <string_view>
#include <utility>

namespace pellamor {

// The name of a property as a table row takes it: only from a key, or none
// for a value without a property.
class PropertyName {
public:
  constexpr PropertyName() = default;
  constexpr std::string_view Text() const noexcept { return text_; }

protected:
  constexpr explicit PropertyName(std::string_view text) : text_(text) {}

private:
  std::string_view text_;
};

// A property of record class R whose value is a T, which clients read.
template <class R, class T> class PropertyKey : public PropertyName {
public:
  using Record = R;
  using Value = T;
  constexpr explicit PropertyKey(std::string_view name) : PropertyName(name) {}
};

// A property that clients also set.
template <class R, class T> class SettableKey : public PropertyKey<R, T> {
public:
  using PropertyKey<R, T>::PropertyKey;
};

// The keys of record class R, specialised by the Fields.h of R's layer.
template <class R> struct Fields;

// A value that a property of type T takes as it is: implicitly and without
// narrowing, so that a number is no flag, a text no flag and an int no code.
template <class T, class V>
concept TakesValue = std::convertible_to<V, T> && requires(V&& value) { T{std::forward<V>(value)}; };

}  // namespace pellamor

// The lines of a Fields.def: a class's keys between PELLAMOR_FIELDS and
// PELLAMOR_FIELDS_END, one line per property with its value type and name,
// expanded within namespace pellamor into the class's declaration and its
// Fields. The name is the identifier's own text, so a key is spelt as its
// property. A test that walks the keys defines these anew before it
// includes the .def files again.
#define PELLAMOR_FIELDS(Class)     \
  class Class;                     \
  template <> struct Fields<Class> { \
    using Record = Class;
#define PELLAMOR_READ_ONLY(Type, Name) static constexpr PropertyKey<Record, Type> Name{#Name};
#define PELLAMOR_SETTABLE(Type, Name) static constexpr SettableKey<Record, Type> Name{#Name};
#define PELLAMOR_FIELDS_END() };
