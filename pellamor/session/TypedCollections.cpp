/*
 * Builds the typed view and refuses an empty company, so that the getters can use company_ without
 * a check.
 */
#include "pellamor/session/TypedCollections.h"

#include <utility>

#include "platform/automation/ComError.h"

namespace pellamor {

TypedCollections::TypedCollections(automation::Ref<pellamor::Company> company) : company_(std::move(company)) {
  // Tests the member, because the parameter has been moved from by now.
  if (!company_) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "TypedCollections");
}

}  // namespace pellamor
