/*
 * Creates and commits custom-field collections through the class registry and late-bound calls, so
 * this code needs no compile-time knowledge of their class, and wraps an address in an aggregate.
 * The caller owns the Ref that holds a collection and passes the same one again to reuse it.
 */
#include "pellamor/lists/NameRecordParts.h"

#include "pellamor/base/Address.h"
#include "pellamor/base/modFWObjLib.h"
#include "pellamor/core/NotYetAvailable.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Object;
using automation::Ref;

namespace {
constexpr std::string_view kDataExtensionsClass = "Pellamorfw.DataExtensions";
}

// The custom-field collections come from the extension points; until their
// class is registered, a record has none to give.
Ref<Object> DataExtensionsOf(Ref<Object>& held, const std::string& ownerID, foEnumListObjectType ownerType) {
  if (!held) {
    // Checked only while nothing is held. Raising here leaves held null, so a later call can
    // succeed once the class is registered.
    if (!automation::IsClassRegistered(kDataExtensionsClass)) RaiseNotYetAvailable("CustomFields");
    held = automation::CreateObject(kDataExtensionsClass);
  }
  automation::PutProperty(*held, "OwnerId", ownerID);
  automation::PutProperty(*held, "OwnerType", static_cast<int32_t>(ownerType));
  return held;
}

bool CommitDataExtensions(const Ref<Object>& applicationFields, const Ref<Object>& customFields,
                          const std::string& ListOrTxnId) {
  const auto commit = [&](const Ref<Object>& values) {
    // A null collection counts as no failure, and a nonzero result from Commit counts as one.
    return values && automation::Invoke(values, "Commit", {ListOrTxnId, std::string()}).ToLong() != 0;
  };
  bool failed = commit(applicationFields);
  if (SessionReaches(FwXML(3))) failed = commit(customFields);
  return failed;
}

void WriteAddressAggregate(const Address& address, std::string_view tag, xmlBldr& builder) {
  builder.OpenAggregateOnly(std::string(tag));
  address.ToXML(builder);
  builder.EndAggregate(tag);
}

}  // namespace pellamor
