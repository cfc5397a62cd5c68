// Shared by the tests that read custom-field values against the session's
// company: a company that holds nothing but its definitions.
#pragma once

#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "platform/automation/Dispatch.h"

namespace pellamor::test_support {

// Stands in for the session's company: its two definition collections.
class StubCompany : public automation::Object {
public:
  automation::Ref<DataExtensionDefinitions> publicFields = automation::New<DataExtensionDefinitions>();
  automation::Ref<DataExtensionDefinitions> applicationFields = automation::New<DataExtensionDefinitions>();

  automation::Ref<automation::Object> CustomFields() { return publicFields; }
  automation::Ref<automation::Object> ApplicationFields() { return applicationFields; }

  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // clang-format off
    static const MemberTable table("Company", {
        Get<&StubCompany::CustomFields>("CustomFields"),
        Get<&StubCompany::ApplicationFields>("ApplicationFields"),
    });
    // clang-format on
    return &table;
  }
};

}  // namespace pellamor::test_support
