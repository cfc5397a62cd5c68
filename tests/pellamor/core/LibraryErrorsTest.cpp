/*
 * Checks the library's error rows: their numbers, as signed integers and under their names, and
 * the exceptions and texts made from them. Error turns a row into a ComError and Describe gives
 * its message, while RaiseLibError throws the generic error from a context and a text.
 */
#include "pellamor/core/LibraryErrors.h"

#include <gtest/gtest.h>

namespace pellamor {
namespace {

// The numbers have their top bit set and so are negative as int32_t: -2147220504 is 0x800403E8
// less 2 to the 32nd power.
TEST(LibraryErrors, NumbersReadAsTheirTwosComplement) {
  const struct {
    LibraryError error;
    int32_t decimal;
  } cases[] = {
      {errors::NoSession, -2147220504},
      {errors::NameCannotBeNull, -2147220492},
      {errors::XmlParserMissing, -2147219505},
      {errors::ListTypeNotSet, -2147218593},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.number, c.decimal) << c.error.message;
}

TEST(LibraryErrors, NamedNumbersMatchTheirRows) {
  EXPECT_EQ(errors::ValidateFailed.number, fErrorValidateFailed);
  EXPECT_EQ(errors::BadAccount.number, fErrorBadAccount);
  EXPECT_EQ(errors::AccountRequired.number, fErrorAccountRequired);
  EXPECT_EQ(errors::NeedCustomer.number, fErrorNeedCustomer);
  EXPECT_EQ(errors::NeedVendor.number, fErrorNeedVendor);
  EXPECT_EQ(static_cast<uint32_t>(fErrorNeedVendor), 0x8004070Eu);
}

// A source passed to Error is the one reported; without an argument the row's own source is used.
TEST(LibraryErrors, RaisedFromTheRaiserOrTheRowsOwnSource) {
  const automation::ComError fromRecord = errors::FieldCannotBeModified.Error("Customer");
  EXPECT_EQ(fromRecord.Number(), static_cast<int32_t>(0x800403EAu));
  EXPECT_EQ(fromRecord.Source(), "Customer");
  EXPECT_EQ(fromRecord.Description(), "Field cannot be modified");

  const automation::ComError parser = errors::XmlParserMissing.Error();
  EXPECT_EQ(parser.Source(), "pellamor");
  EXPECT_EQ(parser.Description(), "Microsoft XML 4.0 parser not installed.");

  const automation::ComError denied = errors::AccessDenied.Error();
  EXPECT_EQ(denied.Source(), "Pellamor, S_MSG_ACCESS_DENIED");
  EXPECT_EQ(denied.Description(), "");
}

TEST(LibraryErrors, DescribeFillsTheDetail) {
  // The detail goes where the message has a place for it, here in the middle and for
  // UnknownDataType at the end. A message without such a place, like that of NameTooLong, drops
  // it.
  EXPECT_EQ(errors::CustomerJobDuplicated.Describe("Smith:Kitchen"),
            "The Customer:Job: Smith:Kitchen is duplicated in the Fenwold file.");
  EXPECT_EQ(errors::UnknownDataType.Describe("12"), "Unknown Data Type: 12");
  EXPECT_EQ(errors::NameTooLong.Describe("ignored"), "Name cannot exceed 31 characters");
}

TEST(LibraryErrors, TheLibraryErrorNamesItsContext) {
  try {
    RaiseLibError("Customer", "Unknown Address Object State");
    FAIL() << "raised nothing";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Number(), static_cast<int32_t>(0x800403EB));
    EXPECT_EQ(e.Source(), "Pellamor: Customer");
    EXPECT_EQ(e.Description(), "Unknown Address Object State");
  }
}

}  // namespace
}  // namespace pellamor
