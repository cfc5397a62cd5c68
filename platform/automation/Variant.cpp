#include "platform/automation/Variant.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/automation/Format.h"
#include "platform/automation/VbConvert.h"

namespace pellamor::automation {

namespace {

// Being noreturn, it can end the default branch of a switch in a function that must return a
// value.
[[noreturn]] void ThrowTypeMismatch() { throw RuntimeError(errors::TypeMismatch); }

// Yields -1, 0 or 1 using only "<": 3 against 5 is 0 - 1 = -1. A NaN is neither less nor greater,
// so it gives 0.
template <class T> int ThreeWay(const T& a, const T& b) { return (b < a) - (a < b); }

// How a Variant takes part in a comparison.
enum class CompareKind { Empty, Number, Text };

// Null throws here like Missing, objects and arrays, so Compare has to deal with Null beforehand.
CompareKind CompareKindOf(const Variant& value) {
  switch (value.Type()) {
  case VarType::Empty: return CompareKind::Empty;
  case VarType::Boolean:
  case VarType::Integer:
  case VarType::Long:
  case VarType::Single:
  case VarType::Double:
  case VarType::Currency:
  case VarType::Date: return CompareKind::Number;
  case VarType::String: return CompareKind::Text;
  default: ThrowTypeMismatch();
  }
}

// Takes only Empty or a String; the view points into the Variant's own text and must not outlive
// it.
std::string_view TextOf(const Variant& value) {
  return value.IsEmpty() ? std::string_view() : value.AsString();
}

}  // namespace

Variant::Variant(VariantArray v) : value_(ArrayBox{std::make_unique<VariantArray>(std::move(v))}) {}

Variant::Variant(const Variant& other)
    : value_(std::visit(
          [](const auto& stored) -> Storage {
            // A moved-from array Variant still has type Array but a null pointer, hence the null
            // test.
            if constexpr (std::is_same_v<std::decay_t<decltype(stored)>, ArrayBox>) {
              // An array is a value: the copy owns elements of its own.
              return ArrayBox{stored.array ? std::make_unique<VariantArray>(*stored.array) : nullptr};
            } else {
              return stored;
            }
          },
          other.value_)) {}

// The copy is complete before the old value goes, so a failed copy changes nothing, and assigning
// a Variant one of its own array's elements works.
Variant& Variant::operator=(const Variant& other) { return *this = Variant(other); }

Variant::~Variant() = default;

const VariantArray& Variant::AsArray() const { return *Get<ArrayBox>().array; }
VariantArray& Variant::AsArray() { return *Get<ArrayBox>().array; }

bool Variant::IsNumeric() const noexcept {
  switch (Type()) {
  case VarType::Empty:
  case VarType::Boolean:
  case VarType::Integer:
  case VarType::Long:
  case VarType::Single:
  case VarType::Double:
  case VarType::Currency: return true;
  case VarType::String: return IsNumericText(AsString());
  default: return false;
  }
}

bool Variant::ToBool() const {
  switch (Type()) {
  case VarType::Boolean: return AsBool();
  case VarType::Currency: return AsCurrency() != Currency();
  case VarType::String: return TextToBool(AsString());
  default: return ToDouble() != 0;
  }
}

// The range is checked after rounding: 32767.5 becomes 32768 and overflows, while -32768.5 becomes
// -32768 and fits.
int16_t Variant::ToInteger() const {
  return Type() == VarType::Currency ? CInt(AsCurrency()) : CInt(ToDouble());
}

int32_t Variant::ToLong() const {
  return Type() == VarType::Currency ? CLng(AsCurrency()) : CLng(ToDouble());
}

// The check must precede the cast, since casting a double outside float's range is undefined.
// Infinity raises overflow; NaN passes through.
float Variant::ToSingle() const {
  const double value = ToDouble();
  if (std::fabs(value) > std::numeric_limits<float>::max()) throw RuntimeError(errors::Overflow);
  return static_cast<float>(value);
}

double Variant::ToDouble() const {
  switch (Type()) {
  case VarType::Empty: return 0;
  case VarType::Boolean: return AsBool() ? -1 : 0;
  case VarType::Integer: return AsInteger();
  case VarType::Long: return AsLong();
  case VarType::Single: return AsSingle();
  case VarType::Double: return AsDouble();
  case VarType::Currency: return AsCurrency().ToDouble();
  case VarType::Date: return AsDate().Serial();
  case VarType::String: return TextToDouble(AsString());
  default: ThrowTypeMismatch();
  }
}

// Currency and text skip the double, which cannot hold all 19 digits of an amount such as
// 922337203685477.5807.
Currency Variant::ToCurrency() const {
  switch (Type()) {
  case VarType::Currency: return AsCurrency();
  case VarType::String: return Currency::Parse(AsString());
  default: return Currency::FromDouble(ToDouble());
  }
}

Date Variant::ToDate() const {
  switch (Type()) {
  case VarType::Date: return AsDate();
  case VarType::String: return ParseGeneralDate(AsString());
  default: return Date::FromNumber(ToDouble());
  }
}

std::string Variant::ToString() const& {
  switch (Type()) {
  case VarType::Empty: return {};
  case VarType::Boolean: return BoolToText(AsBool());
  case VarType::Integer: return GeneralNumber(AsInteger());
  case VarType::Long: return GeneralNumber(AsLong());
  case VarType::Single: return GeneralNumber(AsSingle(), 7);
  case VarType::Double: return GeneralNumber(AsDouble());
  case VarType::Currency: return AsCurrency().ToString();
  case VarType::Date: return GeneralDate(AsDate());
  case VarType::String: return AsString();
  default: ThrowTypeMismatch();
  }
}

std::string Variant::ToString() && {
  if (std::string* text = std::get_if<std::string>(&value_)) return std::move(*text);
  // Inside this function *this is an lvalue, so the call picks the const& overload and does not
  // recurse.
  return ToString();
}

// A Variant holding Nothing passes, because only the stored type is tested, and yields a null Ref.
Ref<Object> Variant::ToObject() const {
  if (!IsObject()) throw RuntimeError(errors::ObjectRequired);
  return AsObject();
}

std::optional<int> Compare(const Variant& a, const Variant& b) {
  // Tested before the kinds, so Null against an array gives no value instead of error 13.
  if (a.IsNull() || b.IsNull()) return std::nullopt;
  const CompareKind kindA = CompareKindOf(a), kindB = CompareKindOf(b);
  if (kindA == CompareKind::Text || kindB == CompareKind::Text) {
    // The kind alone decides and the text is never read as a number: 10 against "9" gives -1.
    if (kindA == CompareKind::Number) return -1;
    if (kindB == CompareKind::Number) return 1;
    return ThreeWay(TextOf(a), TextOf(b));
  }
  // Two currencies compare exactly; any other pair of numbers (Empty being 0)
  // as doubles, which hold every value of the other types.
  if (a.Type() == VarType::Currency && b.Type() == VarType::Currency)
    return ThreeWay(a.AsCurrency(), b.AsCurrency());
  return ThreeWay(a.ToDouble(), b.ToDouble());
}

// An optional without a value never equals 0, so even Null against Null is false.
bool Equals(const Variant& a, const Variant& b) { return Compare(a, b) == 0; }

}  // namespace pellamor::automation
