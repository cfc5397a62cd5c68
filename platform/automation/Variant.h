// The Automation Variant: one value of any Automation type.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/automation/BoundedArray.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::automation {

class Variant;
using VariantArray = BoundedArray<Variant>;

// The kinds a Variant holds, in the order of the storage alternatives.
enum class VarType : uint8_t {
  Empty,     // never assigned
  Missing,   // an optional argument the caller left out
  Null,      // no valid data
  Boolean,
  Integer,   // 16-bit
  Long,      // 32-bit
  Single,
  Double,
  Currency,
  Date,
  String,
  Object,    // may hold Nothing (a null Ref)
  Array,
};

struct EmptyValue { friend bool operator==(EmptyValue, EmptyValue) = default; };
struct MissingValue { friend bool operator==(MissingValue, MissingValue) = default; };
struct NullValue { friend bool operator==(NullValue, NullValue) = default; };

class PELLAMOR_API Variant {
public:
  Variant() noexcept = default;
  Variant(EmptyValue) noexcept {}
  Variant(MissingValue v) noexcept : value_(v) {}
  Variant(NullValue v) noexcept : value_(v) {}
  Variant(bool v) noexcept : value_(v) {}
  Variant(int16_t v) noexcept : value_(v) {}
  Variant(int32_t v) noexcept : value_(v) {}
  Variant(float v) noexcept : value_(v) {}
  Variant(double v) noexcept : value_(v) {}
  Variant(Currency v) noexcept : value_(v) {}
  Variant(Date v) noexcept : value_(v) {}
  Variant(std::string v) noexcept : value_(std::move(v)) {}
  Variant(std::string_view v) : value_(std::string(v)) {}
  Variant(const char* v) : value_(std::string(v)) {}
  template <class T> Variant(const Ref<T>& v) noexcept : value_(Ref<Object>(v)) {}
  Variant(VariantArray v);

  Variant(const Variant& other);
  Variant(Variant&& other) noexcept = default;
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept = default;
  ~Variant();

  static Variant Missing() noexcept { return Variant(MissingValue{}); }
  static Variant Null() noexcept { return Variant(NullValue{}); }

  VarType Type() const noexcept { return static_cast<VarType>(value_.index()); }
  bool IsEmpty() const noexcept { return Type() == VarType::Empty; }
  bool IsMissing() const noexcept { return Type() == VarType::Missing; }
  bool IsNull() const noexcept { return Type() == VarType::Null; }
  bool IsObject() const noexcept { return Type() == VarType::Object; }
  bool IsArray() const noexcept { return Type() == VarType::Array; }
  bool IsNumeric() const noexcept;  // IsNumeric: numbers, Boolean, Empty, and texts that read as numbers

  // Direct access to the stored alternative (error 13 when it holds another).
  bool AsBool() const { return Get<bool>(); }
  int16_t AsInteger() const { return Get<int16_t>(); }
  int32_t AsLong() const { return Get<int32_t>(); }
  float AsSingle() const { return Get<float>(); }
  double AsDouble() const { return Get<double>(); }
  Currency AsCurrency() const { return Get<Currency>(); }
  Date AsDate() const { return Get<Date>(); }
  const std::string& AsString() const { return Get<std::string>(); }
  const Ref<Object>& AsObject() const { return Get<Ref<Object>>(); }
  const VariantArray& AsArray() const;
  VariantArray& AsArray();

  // The VB conversions (CBool, CInt, CLng, CSng, CDbl, CCur, CDate, CStr):
  // numbers round halves to even, overflow raises error 6, a value that
  // cannot convert raises 13, Null raises 94 in VB and 13 here.
  bool ToBool() const;
  int16_t ToInteger() const;
  int32_t ToLong() const;
  float ToSingle() const;
  double ToDouble() const;
  Currency ToCurrency() const;
  Date ToDate() const;
  std::string ToString() const&;
  // The same, moving a text out of a Variant that is going away, so that a
  // long text (a response) crosses a late-bound call without a copy.
  std::string ToString() &&;
  // The object, error 424 (object required) when the Variant holds none.
  Ref<Object> ToObject() const;

private:
  struct ArrayBox {
    std::unique_ptr<VariantArray> array;
    friend bool operator==(const ArrayBox&, const ArrayBox&) noexcept { return false; }
  };
  using Storage = std::variant<EmptyValue, MissingValue, NullValue, bool, int16_t, int32_t, float,
                               double, Currency, Date, std::string, Ref<Object>, ArrayBox>;

  template <class T> const T& Get() const {
    if (const T* p = std::get_if<T>(&value_)) return *p;
    throw RuntimeError(errors::TypeMismatch);
  }

  Storage value_;
};

// Automation comparison of two Variants (Option Compare Binary): numbers,
// Booleans, currencies and dates compare by value across their types; two
// texts compare byte by byte; a number is less than a text; Empty stands for
// 0 against a number and for "" against a text, and equals Empty.
// The result is -1, 0 or 1; no value when either side is Null. Objects and
// arrays do not compare (error 13).
PELLAMOR_API std::optional<int> Compare(const Variant& a, const Variant& b);
// a = b as a VB If sees it: False when either side is Null.
PELLAMOR_API bool Equals(const Variant& a, const Variant& b);

}  // namespace pellamor::automation
