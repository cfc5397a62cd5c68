/*
 * Manages a name record's public and application custom-field collections, and builds the record
 * around them. Reads go through one helper that creates a collection when it is missing and sets
 * its owner again, so a held collection follows the current owner. Saving passes over collections
 * that were not created. NameRecord forwards its custom-field members here, with the owner type
 * taken from its record type.
 */
#include "pellamor/lists/NameRecord.h"

#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Object;
using automation::Ref;

namespace {
// The owner of the public custom fields.
constexpr std::string_view kPublicOwner = "0";
}  // namespace

NameRecordFields::NameRecordFields(foEnumListObjectType ownerType) : ownerType_(ownerType) {}

// Defined here because the header only forward-declares DataExtensions, which the two held Refs
// refer to.
NameRecordFields::~NameRecordFields() = default;

Ref<Object> NameRecordFields::Custom() const { return Of(custom_, std::string(kPublicOwner)); }

// The GUID is read from the session on every call, so a change to it reaches a collection that
// already exists.
Ref<Object> NameRecordFields::Application() const { return Of(application_, Session().dataExtOwnerGUID); }

// Made on first use, and pointed at the record's owner on every use.
Ref<Object> NameRecordFields::Of(Ref<DataExtensions>& held, const std::string& ownerID) const {
  if (!held) held = automation::New<DataExtensions>();
  held->SetOwnerId(ownerID);
  held->SetOwnerType(ownerType_);
  return held;
}

// Unlike CommitPublic, this doesn't set the owners again: both collections go out with the owner
// of their last read.
bool NameRecordFields::Commit(const std::string& ListOrTxnId) const {
  bool failed = CommitApplication(ListOrTxnId);
  if (SessionReaches(FwXML(3))) failed = custom_ && custom_->Commit(ListOrTxnId) != 0;
  return failed;
}

bool NameRecordFields::CommitApplication(const std::string& ListOrTxnId) const {
  return application_ && application_->Commit(ListOrTxnId) != 0;
}

bool NameRecordFields::CommitPublic(const std::string& ListOrTxnId) const {
  // Tested before Of, which would otherwise create an empty collection just to commit it.
  if (!custom_) return false;
  Of(custom_, std::string(kPublicOwner));
  return custom_->Commit(ListOrTxnId) != 0;
}

// Each OwnerID's values go where a record's own would, into a collection of a
// record that holds none.
void NameRecordFields::CheckRead(foEnumListObjectType ownerType, const RowNode& dataExtRet) {
  CheckDataExtRet(dataExtRet, [ownerType](const std::string& ownerId) {
    // A fresh holder for every call keeps one owner's values apart from the next. It ends with the
    // call, while the returned Ref keeps the collection.
    const NameRecordFields scratch(ownerType);
    return ownerId == kPublicOwner ? scratch.Custom() : scratch.Application();
  });
}

// values is kept by reference, so it must outlive the record.
NameRecord::NameRecord(const RecordType& type, const RecordTables& tables, const NameRecordValues& values,
                       NewRecordKey keying)
    : Record(type, keying, tables, nullptr), values_(values), fields_(type.objectType) {}

NameRecord::~NameRecord() = default;

Ref<Object> NameRecord::CustomFields() const { return fields_.Custom(); }

Ref<Object> NameRecord::ApplicationFields() const { return fields_.Application(); }

bool NameRecord::SaveDataExtensions(const std::string& ListOrTxnId) { return fields_.Commit(ListOrTxnId); }

}  // namespace pellamor
