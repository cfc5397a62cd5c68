// Enumeration codes to and from their fwXML texts, descriptions and keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/core/EnumTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::ComError;
using ::pellamor::test_support::ErrorNumberOf;

class EnumTexts : public test_support::SessionTest {};

TEST_F(EnumTexts, EnumerationCodesToTheirTexts) {
  // The bill payment row has a tag of its own, so EnumToXMLTag gives "BillPaymentCheck" where
  // MessageStem, below, gives "BillPayment" for the same code.
  EXPECT_EQ(EnumToXMLTag(foObjectTypeBillPayment, foeObjectType), "BillPaymentCheck");
  EXPECT_EQ(EnumToXMLTag(fwGreaterThan, foeOperator), "GreaterThan");
  EXPECT_EQ(EnumToXMLTag(fwMatchStartsWith, foeMatchType), "StartsWith");
  EXPECT_EQ(EnumToDescription(fwMatchStartsWith, foeMatchType), "Starts With");
  EXPECT_EQ(MessageStem(foObjectTypeBillPayment), "BillPayment");
  EXPECT_EQ(EnumKey(fwJobStatusNotAwarded, foeJobStatus), "NotAwarded");

  // Three ways to miss: 9 is no job status code, 70000 does not fit in 16 bits and would read as
  // 4464 if cut to them, and 99 lies beyond the 56 registered tables.
  for (const auto& [code, table] : {std::pair{9, foeJobStatus}, std::pair{70000, foeJobStatus},
                                    std::pair{1, static_cast<foEnumerationType>(99)}}) {
    for (const auto convert : {&EnumToXMLTag, &EnumToDescription}) {
      try {
        convert(code, table);
        // The expectations stand in the handler, so without this failure a conversion that
        // returned would pass unnoticed.
        ADD_FAILURE() << code << " converted";
      } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), errors::InvalidEnumValue.number);
        EXPECT_EQ(e.Source(), "Pellamor");
        EXPECT_EQ(e.Description(), "An invalid enumeration value was supplied.");
      }
    }
  }
  // EnumKey and MessageStem raise the generic error of the lookup by code, not InvalidEnumValue,
  // so a handler for one pair of functions does not fit the other.
  EXPECT_THAT([] { EnumKey(9, foeJobStatus); }, test_support::RaisesUnknownCode());
  EXPECT_THAT([] { MessageStem(static_cast<foEnumListObjectType>(70000)); }, test_support::RaisesUnknownCode());
}

TEST_F(EnumTexts, EnumerationTextsToTheirCodes) {
  EXPECT_EQ(EnumFromKey("Non Inventory", foeItemType), fwItemNonInventory);
  // Keys are matched without regard to case or spaces, while EnumFromXMLTag wants the tag as it is
  // spelled and refuses this same text below.
  EXPECT_EQ(EnumFromKey("noninventory", foeItemType), fwItemNonInventory);
  EXPECT_EQ(EnumFromXMLTag("NonInventory", foeItemType), 3);
  EXPECT_EQ(EnumFromXMLTag("BillPaymentCheck", foeObjectType), 42);
  // Pairs, not bindings: clang before 16 lets no lambda capture a structured binding.
  for (const auto& pair : {std::pair{"noninventory", foeItemType}, std::pair{"BillPayment", foeObjectType}})
    EXPECT_EQ(ErrorNumberOf([&] { EnumFromXMLTag(pair.first, pair.second); }), errors::InvalidEnumString.number)
        << pair.first;
  EXPECT_EQ(ErrorNumberOf([] { EnumFromKey("Sometimes", foeItemType); }), errors::InvalidEnumString.number);
  // Table 0 lies before the first position, 1, and gives the same error as an unknown text.
  EXPECT_EQ(ErrorNumberOf([] { EnumFromKey("Service", static_cast<foEnumerationType>(0)); }),
            errors::InvalidEnumString.number);
}

}  // namespace
}  // namespace pellamor
