// Late binding: calling an object's members by name, as a script or a
// late-bound client does through IDispatch.
//
// Every public class describes its members once, in slot order, in a
// MemberTable, and returns it from Object::Members(). The table is the type
// library: one line per member, built from the C++ member functions, whose
// arguments and results are converted to and from Variants here.
//
//   const MemberTable* PMEnum::Members() const noexcept {
//     static const MemberTable table("PMEnum", {
//         Method<&PMEnum::AddObject>("AddObject"),
//         Default(Method<&PMEnum::Item>("Item")),
//         Get<&PMEnum::Count>("Count"),
//         EnumeratorMember(Method<&PMEnum::NewEnum>("NewEnum")),
//     });
//     return &table;
//   }
//
// Arguments are passed first to last. A parameter taken by non-const
// reference is by-reference: its value after the call is written back into
// the caller's argument. An optional argument is a std::optional or a Variant
// parameter (which then holds Missing); a last parameter that is a struct of
// named arguments (NamedArguments.h) takes the arguments after the others,
// one member each, in the struct's order. Member names compare without
// regard to case.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::automation {

enum class MemberKind : uint8_t { Get, Let, Set, Method };

// The dispatch identifiers with a meaning of their own.
inline constexpr int32_t DispidValue = 0;     // the default member
inline constexpr int32_t DispidNewEnum = -4;  // the enumerator for For Each
inline constexpr int32_t DispidNone = -1;

using Arguments = std::vector<Variant>;
// Arguments read where they stand: a late-bound call's list, or the array
// that a struct of named arguments makes on the stack.
using ArgumentsView = std::span<const Variant>;
// Calls a member on self. data is the member's own (Member::data): what lets
// one invoker serve every member of a shape, such as the member function it
// calls or the field it reads.
using Invoker = Variant (*)(Object& self, Arguments& args, const void* data);
// Gives a property its value as an assignment does, the value alone: no
// list of arguments is made for it. data is the member's own.
using Assigner = void (*)(Object& self, const Variant& value, const void* data);

struct PELLAMOR_API Member {
  std::string_view name;
  MemberKind kind;
  Invoker invoke;
  int32_t dispid = DispidNone;
  const void* data = nullptr;
  // A Let or Set member's assignment of its one value, which does what the
  // invoker does with that value as its one argument; null for a member
  // that takes more (a property's own arguments) or has no assigner of its
  // own, which an assignment calls through its invoker.
  Assigner assign = nullptr;

  Variant operator()(Object& self, Arguments& args) const { return invoke(self, args, data); }
};

// One line of a member table: a member, a property's two members (Let then
// Get, or Get then Let) written once, or a group of members that several
// classes list together in the same order.
struct PELLAMOR_API MemberLine {
  constexpr MemberLine(Member member) : pair{member, member}, count(1) {}  // NOLINT: a member is a line
  constexpr MemberLine(Member first, Member second) : pair{first, second}, count(2) {}
  template <size_t N> constexpr MemberLine(const Member (&members)[N]) : group(members) {}  // NOLINT: so is a group
  // A group gathered at start-up from other lines.
  explicit MemberLine(std::span<const Member> members) : group(members) {}

  std::span<const Member> Members() const { return group.empty() ? std::span<const Member>(pair, count) : group; }

  Member pair[2]{};
  uint8_t count = 0;
  std::span<const Member> group;
};

class PELLAMOR_API MemberTable {
public:
  MemberTable(std::string_view className, std::initializer_list<Member> members);
  MemberTable(std::string_view className, std::initializer_list<MemberLine> lines);

  std::string_view ClassName() const noexcept { return className_; }
  // The members in slot order.
  const std::vector<Member>& Slots() const noexcept { return members_; }
  // The member of that name (case ignored) and kind; a Get request is also
  // answered by a Method of that name. Null when there is none.
  const Member* Find(std::string_view name, MemberKind kind) const;
  const Member* FindDispid(int32_t dispid) const;

private:
  std::string_view className_;
  std::vector<Member> members_;
  std::unordered_map<std::string, std::vector<size_t>> byName_;
};

// Enumerates a collection for For Each.
class PELLAMOR_API Enumerator : public Object {
public:
  // The next element, or false at the end.
  virtual bool Next(Variant& element) = 0;
  virtual void Reset() = 0;
};

// An enumerator over a snapshot of elements.
PELLAMOR_API Ref<Enumerator> MakeEnumerator(std::vector<Variant> elements);

// Calls a method or reads a property by name. args are written back where
// the member takes them by reference. Errors: 438 when the object has no
// such member, 450 for a wrong number of arguments, 13 for an argument that
// does not convert, 91 when target is Nothing. Each names the member asked
// for ("Object doesn't support this property or method: 'CompanyNmae'") and
// comes from the object's class; an error the member itself raises keeps its
// number, and gains the two only where it had not told them.
PELLAMOR_API Variant Invoke(Object& target, std::string_view name, Arguments& args);
PELLAMOR_API Variant Invoke(const Ref<Object>& target, std::string_view name, Arguments args = {});
// Assigns a property (Let, or Set when value holds an object and the class
// has a Set member of that name). index holds the property's own arguments.
PELLAMOR_API void PutProperty(Object& target, std::string_view name, const Variant& value, Arguments index = {});
// The default member (dispatch identifier 0) with arguments: obj(1), obj("key").
PELLAMOR_API Variant InvokeDefault(Object& target, Arguments& args);
// Calls fn for each element of a collection, through its enumerator member.
PELLAMOR_API void ForEach(Object& collection, const std::function<void(const Variant&)>& fn);

// ---- Conversions between Variants and the C++ types of member signatures ----

template <class T> struct VariantTraits;

template <class T> T FromVariant(const Variant& v) { return VariantTraits<T>::From(v); }
template <class T> Variant ToVariant(const T& value) { return VariantTraits<T>::To(value); }

template <> struct VariantTraits<Variant> {
  static Variant From(const Variant& v) { return v; }
  static Variant To(const Variant& v) { return v; }
};

#define AUTOMATION_SCALAR_TRAITS(Type, Convert)                                                    \
  template <> struct VariantTraits<Type> {                                                         \
    static Type From(const Variant& v) { return v.Convert(); }                                     \
    static Variant To(const Type& value) { return Variant(value); }                                \
  };
AUTOMATION_SCALAR_TRAITS(bool, ToBool)
AUTOMATION_SCALAR_TRAITS(int16_t, ToInteger)
AUTOMATION_SCALAR_TRAITS(int32_t, ToLong)
AUTOMATION_SCALAR_TRAITS(float, ToSingle)
AUTOMATION_SCALAR_TRAITS(double, ToDouble)
AUTOMATION_SCALAR_TRAITS(Currency, ToCurrency)
AUTOMATION_SCALAR_TRAITS(Date, ToDate)
AUTOMATION_SCALAR_TRAITS(std::string, ToString)
#undef AUTOMATION_SCALAR_TRAITS

// Enumerations travel as 32-bit integers.
template <class E>
  requires std::is_enum_v<E>
struct VariantTraits<E> {
  static E From(const Variant& v) { return static_cast<E>(v.ToLong()); }
  static Variant To(E value) { return Variant(static_cast<int32_t>(value)); }
};

// An object argument may be Nothing; one that lacks the interface is error 13.
template <class T> struct VariantTraits<Ref<T>> {
  static Ref<T> From(const Variant& v) {
    if (v.IsMissing() || v.IsEmpty()) return nullptr;
    const Ref<Object>& object = v.AsObject();
    if (!object) return nullptr;
    Ref<T> typed = object.template As<T>();
    if (!typed) throw RuntimeError(errors::TypeMismatch);
    return typed;
  }
  static Variant To(const Ref<T>& value) { return Variant(value); }
};

template <class T> struct VariantTraits<std::optional<T>> {
  static std::optional<T> From(const Variant& v) {
    if (v.IsMissing()) return std::nullopt;
    return FromVariant<T>(v);
  }
  static Variant To(const std::optional<T>& value) {
    return value ? ToVariant(*value) : Variant::Missing();
  }
};

template <class T> struct VariantTraits<BoundedArray<T>> {
  static BoundedArray<T> From(const Variant& v);
  static Variant To(const BoundedArray<T>& value);
};

namespace detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// A struct of named arguments (NamedArguments.h).
template <class T>
concept NamedArgumentStruct = requires(const Arguments& args) {
  { T::Slot::kCount } -> std::convertible_to<int>;
  { T::From(args, size_t{}) } -> std::same_as<T>;
};

// How many late-bound arguments a parameter takes.
template <class P> constexpr size_t ArgumentWidth() {
  using Value = std::remove_cvref_t<P>;
  if constexpr (NamedArgumentStruct<Value>)
    return static_cast<size_t>(Value::Slot::kCount);
  else
    return 1;
}

// A struct of named arguments stands last, so that the arguments before it
// keep their positions.
template <class... P> constexpr bool NamedArgumentsLast() {
  constexpr bool named[] = {NamedArgumentStruct<std::remove_cvref_t<P>>..., false};
  for (size_t at = 0; at + 1 < sizeof...(P); ++at)
    if (named[at]) return false;
  return true;
}

// Converts one argument, keeps the converted value for the call, and writes
// it back afterwards when the parameter is by reference.
template <class Param> class Argument {
  using Value = std::remove_cvref_t<Param>;
  static constexpr bool kByReference =
      std::is_lvalue_reference_v<Param> && !std::is_const_v<std::remove_reference_t<Param>>;
  static constexpr bool kOptional = std::is_same_v<Value, Variant> || IsOptional<Value>::value;

public:
  Argument(Arguments& args, size_t index)
      : slot_(index < args.size() ? &args[index] : nullptr), value_(Convert(slot_)) {}
  // An assignment's value, which is not written back.
  explicit Argument(const Variant& value)
    requires(!kByReference)
      : slot_(nullptr), value_(FromVariant<Value>(value)) {}

  Param Get() { return static_cast<Param>(value_); }
  void WriteBack() {
    if constexpr (kByReference) {
      if (slot_) *slot_ = ToVariant(value_);
    }
  }

private:
  static Value Convert(const Variant* slot) {
    if (slot) return FromVariant<Value>(*slot);
    if constexpr (kOptional) return FromVariant<Value>(Variant::Missing());
    throw RuntimeError(errors::WrongArgumentCount);
  }

  Variant* slot_;
  Value value_;
};

// A struct of named arguments reads the arguments from its position on, a
// missing one left out.
template <class Param>
  requires NamedArgumentStruct<std::remove_cvref_t<Param>>
class Argument<Param> {
  using Value = std::remove_cvref_t<Param>;

public:
  Argument(Arguments& args, size_t index) : value_(Value::From(args, index)) {}

  const Value& Get() const { return value_; }
  void WriteBack() noexcept {}

private:
  Value value_;
};

// A text taken by const reference borrows the argument's own text when it
// holds one, so that a request crosses the call without a copy; any other
// value is converted as ever.
template <> class Argument<const std::string&> {
public:
  Argument(Arguments& args, size_t index) : Argument(Given(args, index)) {}
  explicit Argument(const Variant& value) {
    if (value.Type() == VarType::String)
      borrowed_ = &value.AsString();
    else
      converted_ = FromVariant<std::string>(value);
  }

  const std::string& Get() const { return borrowed_ ? *borrowed_ : converted_; }
  void WriteBack() noexcept {}

private:
  static const Variant& Given(const Arguments& args, size_t index) {
    if (index >= args.size()) throw RuntimeError(errors::WrongArgumentCount);
    return args[index];
  }

  const std::string* borrowed_ = nullptr;
  std::string converted_;
};

template <class T> struct MemberSignature;
template <class C, class R, class... P> struct MemberSignature<R (C::*)(P...)> {
  static_assert(NamedArgumentsLast<P...>(), "a struct of named arguments is a member's last parameter");
  using Class = C;
  using Result = R;
  static constexpr size_t Arity = (size_t{0} + ... + ArgumentWidth<P>());
  // Whether the member takes one value and nothing back: what an assignment gives.
  using FirstParameter = std::tuple_element_t<0, std::tuple<P..., void>>;
  static constexpr bool kTakesOneValue =
      sizeof...(P) == 1 && !NamedArgumentStruct<std::remove_cvref_t<FirstParameter>> &&
      (!std::is_lvalue_reference_v<FirstParameter> || std::is_const_v<std::remove_reference_t<FirstParameter>>);
};
template <class C, class R, class... P>
struct MemberSignature<R (C::*)(P...) const> : MemberSignature<R (C::*)(P...)> {};
template <class C, class R, class... P>
struct MemberSignature<R (C::*)(P...) noexcept> : MemberSignature<R (C::*)(P...)> {};
template <class C, class R, class... P>
struct MemberSignature<R (C::*)(P...) const noexcept> : MemberSignature<R (C::*)(P...)> {};

// A text returned by value moves into the result.
template <class R, class V> Variant ResultOf(V&& value) {
  if constexpr (std::is_same_v<R, std::string>)
    return Variant(std::forward<V>(value));
  else
    return ToVariant<std::remove_cvref_t<R>>(value);
}

template <class C, class R, class... P, size_t... I>
Variant CallWith(C& self, auto method, Arguments& args, std::index_sequence<I...>) {
  std::tuple<Argument<P>...> converted{Argument<P>(args, I)...};
  if constexpr (std::is_void_v<R>) {
    (self.*method)(std::get<I>(converted).Get()...);
    (std::get<I>(converted).WriteBack(), ...);
    return Variant();
  } else {
    Variant result = ResultOf<R>((self.*method)(std::get<I>(converted).Get()...));
    (std::get<I>(converted).WriteBack(), ...);
    return result;
  }
}

template <class C, class R, class... P>
Variant Call(C& self, R (C::*method)(P...), Arguments& args) {
  return CallWith<C, R, P...>(self, method, args, std::index_sequence_for<P...>{});
}
template <class C, class R, class... P>
Variant Call(C& self, R (C::*method)(P...) const, Arguments& args) {
  return CallWith<C, R, P...>(self, method, args, std::index_sequence_for<P...>{});
}
template <class C, class R, class... P>
Variant Call(C& self, R (C::*method)(P...) noexcept, Arguments& args) {
  return CallWith<C, R, P...>(self, method, args, std::index_sequence_for<P...>{});
}
template <class C, class R, class... P>
Variant Call(C& self, R (C::*method)(P...) const noexcept, Arguments& args) {
  return CallWith<C, R, P...>(self, method, args, std::index_sequence_for<P...>{});
}

// The C++ class behind a table may be reached through any of its bases.
// Where only a cast that searches the bases reaches it (an Object that is a
// virtual base), an object of that very class, the object a table's member
// is called on nearly always, is reached without the search.
template <class C> C& Self(Object& object) {
  if constexpr (std::is_polymorphic_v<C> && !std::is_base_of_v<Object, C>) {
    return dynamic_cast<C&>(object);
  } else if constexpr (requires { static_cast<C&>(object); }) {
    return static_cast<C&>(object);
  } else {
    if (typeid(object) == typeid(C)) return *static_cast<C*>(dynamic_cast<void*>(&object));
    return dynamic_cast<C&>(object);
  }
}

// Extra arguments beyond the member's parameters are refused, as IDispatch does.
inline void CheckArity(ArgumentsView args, size_t arity) {
  if (args.size() > arity) throw RuntimeError(errors::WrongArgumentCount);
}

// A member function as a member's data: a constant per function, so that
// the invoker, which is code, is made once per signature and not once per
// function. Every library that builds a member table holds its own.
template <auto M> PELLAMOR_LOCAL inline constexpr decltype(M) kMemberFunction = M;

template <class M> Variant InvokeMemberFunction(Object& object, Arguments& args, const void* data) {
  using Signature = MemberSignature<M>;
  CheckArity(args, Signature::Arity);
  return Call(Self<typename Signature::Class>(object), *static_cast<const M*>(data), args);
}

// The member function called with an assignment's value, converted as its
// one argument would be.
template <class M> void AssignMemberFunction(Object& object, const Variant& value, const void* data) {
  using Signature = MemberSignature<M>;
  Argument<typename Signature::FirstParameter> argument(value);
  (Self<typename Signature::Class>(object).*(*static_cast<const M*>(data)))(argument.Get());
}

template <auto M> constexpr Member MemberCalling(std::string_view name, MemberKind kind) {
  return Member{name, kind, &InvokeMemberFunction<decltype(M)>, DispidNone, &kMemberFunction<M>};
}

// A Let or Set member: one that takes the value alone also assigns it without a list.
template <auto M> constexpr Member AssigningMember(std::string_view name, MemberKind kind) {
  Member member = MemberCalling<M>(name, kind);
  if constexpr (MemberSignature<decltype(M)>::kTakesOneValue) member.assign = &AssignMemberFunction<decltype(M)>;
  return member;
}

}  // namespace detail

template <auto M> constexpr Member Get(std::string_view name) {
  return detail::MemberCalling<M>(name, MemberKind::Get);
}
template <auto M> constexpr Member Let(std::string_view name) {
  return detail::AssigningMember<M>(name, MemberKind::Let);
}
template <auto M> constexpr Member Set(std::string_view name) {
  return detail::AssigningMember<M>(name, MemberKind::Set);
}
template <auto M> constexpr Member Method(std::string_view name) {
  return detail::MemberCalling<M>(name, MemberKind::Method);
}
// Marks the default member (Item of a collection, Value of a value).
constexpr Member Default(Member m) {
  m.dispid = DispidValue;
  return m;
}
// Marks the member that For Each asks for its enumerator.
constexpr Member EnumeratorMember(Member m) {
  m.dispid = DispidNewEnum;
  return m;
}

template <class T> BoundedArray<T> VariantTraits<BoundedArray<T>>::From(const Variant& v) {
  if (v.IsMissing() || v.IsEmpty()) return {};
  const VariantArray& source = v.AsArray();
  if constexpr (std::is_same_v<T, Variant>) {
    return source;
  } else {
    std::vector<Bounds> dims;
    for (int d = 1; d <= source.Dimensions(); ++d) dims.push_back({source.LBound(d), source.UBound(d)});
    // An array never sized stays one: the method it is handed decides.
    BoundedArray<T> result;
    if (!dims.empty()) result.ReDim(std::move(dims));
    for (size_t i = 0; i < source.Size(); ++i)
      result.MutableElements()[i] = FromVariant<T>(source.Elements()[i]);
    return result;
  }
}

template <class T> Variant VariantTraits<BoundedArray<T>>::To(const BoundedArray<T>& value) {
  if constexpr (std::is_same_v<T, Variant>) {
    return Variant(value);
  } else {
    std::vector<Bounds> dims;
    for (int d = 1; d <= value.Dimensions(); ++d) dims.push_back({value.LBound(d), value.UBound(d)});
    VariantArray result;
    if (!dims.empty()) result.ReDim(dims);
    for (size_t i = 0; i < value.Size(); ++i) result.MutableElements()[i] = ToVariant(value.Elements()[i]);
    return Variant(std::move(result));
  }
}

}  // namespace pellamor::automation
