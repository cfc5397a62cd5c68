#include "pellamor/lists/NameRecord.h"

#include "pellamor/base/Address.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/NotYetAvailable.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Object;
using automation::Ref;

namespace {
constexpr std::string_view kDataExtensionsClass = "Pellamorfw.DataExtensions";
// The owner of the public custom fields.
constexpr std::string_view kPublicOwner = "0";
}

Ref<Object> NameRecordFields::Custom() const { return Of(custom_, std::string(kPublicOwner)); }

Ref<Object> NameRecordFields::Application() const { return Of(application_, Session().dataExtOwnerGUID); }

// The custom-field collections come from the extension points; until their
// class is registered, a record has none to give.
Ref<Object> NameRecordFields::Of(Ref<Object>& held, const std::string& ownerID) const {
  if (!held) {
    if (!automation::IsClassRegistered(kDataExtensionsClass)) RaiseNotYetAvailable("CustomFields");
    held = automation::CreateObject(kDataExtensionsClass);
  }
  automation::PutProperty(*held, "OwnerId", ownerID);
  automation::PutProperty(*held, "OwnerType", static_cast<int32_t>(ownerType_));
  return held;
}

bool NameRecordFields::Commit(const std::string& ListOrTxnId) const {
  const auto commit = [&](const Ref<Object>& values) {
    return values && automation::Invoke(values, "Commit", {ListOrTxnId, std::string()}).ToLong() != 0;
  };
  bool failed = commit(application_);
  if (SessionReaches(FwXML(3))) failed = commit(custom_);
  return failed;
}

NameRecord::NameRecord(foEnumListObjectType type, const RecordTables& tables)
    : ListRecord(type, NewRecordKey::Pending, tables), fields_(type) {}

NameRecord::~NameRecord() = default;

Ref<Object> NameRecord::CustomFields() const { return fields_.Custom(); }

Ref<Object> NameRecord::ApplicationFields() const { return fields_.Application(); }

bool NameRecord::SaveDataExtensions(const std::string& ListOrTxnId) { return fields_.Commit(ListOrTxnId); }

void WriteAddressAggregate(const Address& address, std::string_view tag, xmlBldr& builder) {
  builder.OpenAggregateOnly(std::string(tag));
  address.ToXML(builder);
  builder.EndAggregate(tag);
}

}  // namespace pellamor
