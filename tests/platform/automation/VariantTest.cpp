/*
 * Pins how a value of changing type converts, compares and copies. The To functions convert
 * between types and raise an error when no sensible result exists, while the As functions demand
 * the type that is held. Comparison works across types and yields no order at all when Null takes
 * part. Copies of arrays are deep, but copies of objects share one object. The helpers at the top
 * build the kinds of value that need more than a plain literal.
 */
#include "platform/automation/Variant.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/automation/ComError.h"
#include "tests/support/ComErrors.h"

namespace pellamor::automation {
namespace {


using test_support::RaisesError;

// Adds nothing to its base: the tests need an object's identity and count, not its behaviour.
class Thing : public Object {};

Variant AnObject() { return Variant(New<Thing>()); }
// Indexes start at 0, so element 0 is the number 1 and element 1 is the text "two".
Variant AnArray() { return Variant(VariantArray{1, "two"}); }
Variant Money(const char* text) { return Variant(Currency::Parse(text)); }

// An empty variant counts as 0 and True as -1. A text may carry outer spaces, grouping commas or a
// hexadecimal prefix, so "&HFF" gives 255.
TEST(VariantConversion, ToDouble) {
  const struct {
    Variant value;
    double expected;
  } cases[] = {
      {Variant(), 0},
      {Variant(true), -1},
      {Variant(false), 0},
      {Variant(int16_t{-7}), -7},
      {Variant(int32_t{100000}), 100000},
      {Variant(0.5f), 0.5},
      {Variant(2.25), 2.25},
      {Money("1.2345"), 1.2345},
      {Variant(Date::FromSerial(38418.5)), 38418.5},
      {Variant(" 1,234.5 "), 1234.5},
      {Variant("&HFF"), 255},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToDouble(), c.expected) << c.value.ToString();
}

// Halves go to the even neighbour whatever the source type: 2.5 gives 2, 3.5 gives 4, and the
// Currency -3.5 gives -4. Each row fits in 16 bits, so both conversions can share it.
TEST(VariantConversion, ToIntegerAndToLongRoundHalvesToEven) {
  const struct {
    Variant value;
    int16_t expected;
  } cases[] = {
      {Variant(), 0},         {Variant(true), -1},     {Variant(2.5), 2},       {Variant(3.5), 4},
      {Variant(-2.5), -2},    {Variant("2.5"), 2},     {Variant(" 3.5 "), 4},   {Money("2.5"), 2},
      {Money("-3.5"), -4},    {Variant(2.5f), 2},      {Variant(int32_t{-32768}), -32768},
      {Variant(Date::FromSerial(1.5)), 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.ToInteger(), c.expected) << c.value.ToString();
    EXPECT_EQ(c.value.ToLong(), c.expected) << c.value.ToString();
  }
  // Too large for 16 bits, so just the wider conversion can take it.
  EXPECT_EQ(Variant(40000.0).ToLong(), 40000);
}

// The range applies after rounding: 32767.5 lies between 32767 and 32768, goes to the even 32768
// and no longer fits in 16 bits. An empty text is a mismatch, unlike an empty variant, which
// converts to 0. The calls are wrapped in functions so that they run inside the matcher that
// catches the error.
TEST(VariantConversion, NumericConversionErrors) {
  const struct {
    std::function<void()> convert;
    int32_t error;
  } cases[] = {
      {[] { Variant(32767.5).ToInteger(); }, errors::Overflow},
      {[] { Money("32767.5").ToInteger(); }, errors::Overflow},
      {[] { Variant(2147483647.5).ToLong(); }, errors::Overflow},
      {[] { Variant("1e400").ToDouble(); }, errors::Overflow},
      {[] { Variant(1e39).ToSingle(); }, errors::Overflow},
      {[] { Variant(1e15).ToCurrency(); }, errors::Overflow},
      {[] { Variant("1e15").ToCurrency(); }, errors::Overflow},
      {[] { Variant(1e10).ToDate(); }, errors::Overflow},
      {[] { Variant("abc").ToDouble(); }, errors::TypeMismatch},
      {[] { Variant("").ToDouble(); }, errors::TypeMismatch},
      {[] { Variant("").ToInteger(); }, errors::TypeMismatch},
      {[] { Variant("abc").ToCurrency(); }, errors::TypeMismatch},
      {[] { Variant::Null().ToDouble(); }, errors::TypeMismatch},
      {[] { Variant::Null().ToLong(); }, errors::TypeMismatch},
      {[] { Variant::Missing().ToDouble(); }, errors::TypeMismatch},
      {[] { AnObject().ToDouble(); }, errors::TypeMismatch},
      {[] { AnArray().ToInteger(); }, errors::TypeMismatch},
      {[] { Variant::Null().ToBool(); }, errors::TypeMismatch},
      {[] { Variant("maybe").ToBool(); }, errors::TypeMismatch},
      {[] { Variant("not a date").ToDate(); }, errors::TypeMismatch},
      {[] { Variant::Null().ToDate(); }, errors::TypeMismatch},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_THAT(cases[i].convert, RaisesError(cases[i].error)) << i;
}

TEST(VariantConversion, ToSingle) {
  EXPECT_EQ(Variant(0.1).ToSingle(), 0.1f);
  EXPECT_EQ(Variant("2.5").ToSingle(), 2.5f);
  EXPECT_EQ(Variant(true).ToSingle(), -1.0f);
}

// Currency keeps four decimals, so "1.23456" becomes 1.2346. "0.00005" is an exact half between 0
// and 0.0001 and goes to the even 0.
TEST(VariantConversion, ToCurrencyIsExactForTexts) {
  const struct {
    Variant value;
    const char* expected;
  } cases[] = {
      {Variant(), "0"},          {Variant(true), "-1"},         {Variant(2.345), "2.345"},
      {Variant("1.23456"), "1.2346"}, {Variant("0.00005"), "0"},  {Variant(int32_t{-12}), "-12"},
      {Money("7.5"), "7.5"},     {Variant(Date::FromSerial(0.25)), "0.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToCurrency().ToString(), c.expected) << c.expected;
}

// Anything other than zero is true, even a Currency of 0.0001, so the value must not be rounded to
// a whole number first. Texts may be the words or a number.
TEST(VariantConversion, ToBool) {
  const struct {
    Variant value;
    bool expected;
  } cases[] = {
      {Variant(), false},      {Variant(true), true},   {Variant(0.0), false},   {Variant(2.0), true},
      {Variant(int16_t{0}), false}, {Money("0.0001"), true}, {Money("0"), false}, {Variant("True"), true},
      {Variant(" false "), false}, {Variant("0"), false}, {Variant("-1"), true},
      {Variant(Date()), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToBool(), c.expected) << c.value.ToString();
}

// A number is taken as a serial, the count of days since 1899-12-30 with the time as its fraction.
// 3/7/2005 is day 38418, noon adds 0.5, and True becomes -1, the day before day zero.
TEST(VariantConversion, ToDate) {
  const struct {
    Variant value;
    double serial;
  } cases[] = {
      {Variant(), 0},
      {Variant("3/7/2005"), 38418},
      {Variant("2005-03-07T12:00:00"), 38418.5},
      {Variant(38418.5), 38418.5},
      {Variant(true), -1},
      {Money("1.5"), 1.5},
      {Variant(Date::FromSerial(-1.25)), -1.25},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToDate().Serial(), c.serial) << c.serial;
}

// The held type decides the precision. A float is written with 7 significant digits, so 0.1f reads
// "0.1"; at a double's 15 digits it would read "0.100000001490116".
TEST(VariantConversion, ToString) {
  const struct {
    Variant value;
    const char* expected;
  } cases[] = {
      {Variant(), ""},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(int16_t{5}), "5"},
      {Variant(int32_t{-70000}), "-70000"},
      {Variant(0.1), "0.1"},
      {Variant(-2.5), "-2.5"},
      {Variant(1e20), "1E+20"},
      {Variant(1.5e-7), "1.5E-07"},
      {Variant(1.0 / 3), "0.333333333333333"},
      {Variant(0.1f), "0.1"},
      {Variant(1.0f / 3), "0.3333333"},
      {Money("12.5"), "12.5"},
      {Money("-0.0001"), "-0.0001"},
      {Variant(Date::FromParts(2005, 3, 7)), "3/7/2005"},
      {Variant(Date::FromParts(2005, 3, 7, 14, 5, 9)), "3/7/2005 2:05:09 PM"},
      {Variant(Date()), "12:00:00 AM"},
      {Variant("text"), "text"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.ToString(), c.expected) << c.expected;
  // These have no text form and raise an error, whereas an empty variant gives an empty text.
  for (const Variant& value : {Variant::Null(), Variant::Missing(), AnObject(), AnArray()})
    EXPECT_THAT([&] { value.ToString(); }, RaisesError(errors::TypeMismatch));
}

// The error is "object required" rather than a type mismatch, and an empty variant raises it too,
// although a null reference does not.
TEST(VariantConversion, ToObject) {
  const Ref<Thing> thing = New<Thing>();
  EXPECT_EQ(Variant(thing).ToObject().get(), thing.get());
  EXPECT_EQ(Variant(Ref<Thing>()).ToObject(), nullptr);  // Nothing is still an object
  for (const Variant& value : {Variant(), Variant::Null(), Variant(1), Variant("x"), AnArray()})
    EXPECT_THAT([&] { value.ToObject(); }, RaisesError(errors::ObjectRequired));
}

TEST(VariantConversion, IsNumeric) {
  const struct {
    Variant value;
    bool numeric;
  } cases[] = {
      {Variant(), true},         {Variant(true), true},          {Variant(int16_t{1}), true},
      {Variant(1), true},        {Variant(1.5f), true},          {Variant(1.5), true},
      {Money("1"), true},        {Variant(" -1,234.5 "), true},  {Variant("&HFF"), true},
      {Variant("12abc"), false}, {Variant(""), false},           {Variant(Date()), false},
      {Variant::Null(), false},  {Variant::Missing(), false},    {AnObject(), false},
      {AnArray(), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].value.IsNumeric(), cases[i].numeric) << i;
}

// An empty variant takes on the kind of the other side, so it equals both 0 and "". Other numbers
// and texts are not converted to each other: any number sorts before any text, even 1e300 before
// "". Texts compare byte by byte, which puts "10" before "9". Null gives no result, even against
// another Null.
TEST(VariantCompare, AcrossTypes) {
  const struct {
    Variant a;
    Variant b;
    std::optional<int> expected;
  } cases[] = {
      {Variant(), Variant(0), 0},
      {Variant(), Variant(""), 0},
      {Variant(), Variant(), 0},
      {Variant(), Variant(0.5), -1},
      {Variant(), Variant(-0.5), 1},
      {Variant(), Variant("a"), -1},
      {Variant(1), Variant(1.0), 0},
      {Variant(1.0), Money("1"), 0},
      {Variant(int16_t{1}), Variant(int32_t{1}), 0},
      {Variant(true), Variant(-1), 0},
      {Variant(0.5f), Money("0.5"), 0},
      {Money("1"), Money("1.0001"), -1},
      {Variant(Date::FromSerial(2)), Variant(2.0), 0},
      {Variant(Date::FromSerial(2)), Variant(1), 1},
      {Variant(2), Variant(10), -1},
      {Variant("1"), Variant(1), 1},  // a number is less than a text
      {Variant(1), Variant("1"), -1},
      {Variant(1e300), Variant(""), -1},
      {Variant("a"), Variant("b"), -1},
      {Variant("B"), Variant("a"), -1},  // byte order: upper case first
      {Variant("abc"), Variant("ab"), 1},
      {Variant("10"), Variant("9"), -1},
      {Variant("x"), Variant("x"), 0},
      {Variant("\xC3\xA9"), Variant("z"), 1},  // bytes compare unsigned
      {Variant::Null(), Variant(1), std::nullopt},
      {Variant(1), Variant::Null(), std::nullopt},
      {Variant::Null(), Variant::Null(), std::nullopt},
      {Variant::Null(), Variant(), std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(Compare(c.a, c.b), c.expected) << i;
    // An optional without a value is not equal to 0, so the rows with Null expect false here.
    EXPECT_EQ(Equals(c.a, c.b), c.expected == 0) << i;
  }
}

TEST(VariantCompare, ObjectsAndArraysDoNotCompare) {
  // The odd value stands on the left in one call and on the right in the other, so both operands
  // are checked.
  for (const Variant& odd : {AnObject(), AnArray(), Variant::Missing()}) {
    EXPECT_THAT([&] { Compare(odd, Variant(1)); }, RaisesError(errors::TypeMismatch));
    EXPECT_THAT([&] { Equals(Variant("x"), odd); }, RaisesError(errors::TypeMismatch));
  }
}

// Construction and assignment are separate ways to copy, so each copy gets its own change, and the
// original must show neither.
TEST(VariantArrays, CopiesAreIndependent) {
  Variant original = AnArray();
  Variant copy(original);
  Variant assigned;
  assigned = original;
  copy.AsArray()(0) = 99;
  assigned.AsArray()(1) = "changed";
  EXPECT_EQ(original.AsArray()(0).AsLong(), 1);
  EXPECT_EQ(original.AsArray()(1).AsString(), "two");
  EXPECT_EQ(copy.AsArray()(0).AsLong(), 99);
  EXPECT_EQ(assigned.AsArray()(1).AsString(), "changed");
}

// This time the outer value changes after the copy is made. Had the inner array been shared, the
// copy would show 42 as well.
TEST(VariantArrays, NestedArraysAreCopiedDeeply) {
  Variant outer(VariantArray{AnArray(), Variant(3)});
  const Variant copy = outer;
  outer.AsArray()(0).AsArray()(0) = 42;
  EXPECT_EQ(copy.AsArray()(0).AsArray()(0).AsLong(), 1);
  EXPECT_EQ(outer.AsArray()(0).AsArray()(0).AsLong(), 42);
}

TEST(VariantArrays, SelfAssignmentAndMoveKeepTheElements) {
  Variant value = AnArray();
  const Variant& same = value;
  // Assigns the value to itself through a reference. An assignment that released the old elements
  // before copying would lose them here.
  value = same;
  EXPECT_EQ(value.AsArray()(1).AsString(), "two");
  Variant moved = std::move(value);
  EXPECT_EQ(moved.AsArray().UBound(), 1);
}

// The As functions do not convert: the number 1 is refused as a string, although ToString would
// turn it into "1".
TEST(VariantArrays, AsArrayOfAnotherTypeIsAMismatch) {
  const Variant number(1);
  EXPECT_THAT([&] { number.AsArray(); }, RaisesError(errors::TypeMismatch));
  EXPECT_THAT([&] { number.AsString(); }, RaisesError(errors::TypeMismatch));
}

TEST(VariantArrays, CopyingAVariantHoldingAnObjectSharesTheObject) {
  const Ref<Thing> thing = New<Thing>();
  const Variant original(thing);
  const Variant copy = original;
  EXPECT_EQ(copy.AsObject().get(), thing.get());
  // The three references are the local one, the original's and the copy's, so copying added a
  // reference and not a second object.
  EXPECT_EQ(thing->RefCount(), 3u);
}

}  // namespace
}  // namespace pellamor::automation
