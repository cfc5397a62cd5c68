// Shared by the DOM's tests.
#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "platform/xml/Dom.h"

namespace pellamor::xmldom::test_support {

// A document loaded from text that must be well-formed.
inline Document Parsed(std::string_view text) {
  Document document = Document::New();
  EXPECT_TRUE(document.LoadXml(text)) << document.ParseError().reason;
  return document;
}

}  // namespace pellamor::xmldom::test_support
