#include "fwSyncOutlook/CrossUserLock.h"

#include <optional>

#include "fwSyncDataShare/DateText.h"
#include "pellamor/base/Company.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/system/Clock.h"

namespace pellamor::veltrane {
namespace {

using automation::Date;
using automation::Ref;
using automation::Variant;

Ref<Company> SessionCompany() {
  const Ref<Company> company = automation::New<PellamorGlobals>()->Company();
  if (!company) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
  return company;
}

Ref<DataExtensionDefinitions> Definitions(Company& company) {
  const Ref<DataExtensionDefinitions> definitions = company.ApplicationFields().As<DataExtensionDefinitions>();
  definitions->GetAll();
  return definitions;
}

Ref<DataExtension> LockValue(Company& company) {
  return company.CompanyApplicationFields().As<DataExtensions>()->Item(Variant(kLockFieldName));
}

std::string DescriptionOf(const std::exception& failure) {
  if (const auto* error = dynamic_cast<const automation::ComError*>(&failure)) return error->Description();
  return failure.what();
}

}  // namespace

Ref<DataExtension> CrossUserLock::CheckDataExtFields() {
  Ref<DataExtension> value;
  try {
    const Ref<Company> company = SessionCompany();
    const Ref<DataExtensionDefinitions> definitions = Definitions(*company);
    if (definitions->ItemExists(Variant(kLockFieldName))) return LockValue(*company);
    const Ref<DataExtensionDefinition> definition = definitions->Add(kLockFieldName, fwDataExtTypeSTR255TYPE);
    definition->AssignedTos()->Add(foObjectTypeCompany);
    const int32_t failures = definitions->Commit(Ref<automation::Object>(definition));
    value = LockValue(*company);
    log_(failures != 0 ? "CheckDataExtFields - ERROR: DataExtension creation failed"
                       : "CheckDataExtFields - DataExtensions created successfully",
         0);
  } catch (const std::exception& failure) {
    log_("ERROR - CheckDataExtFields: " + DescriptionOf(failure), 0);
  }
  return value;
}

void CrossUserLock::UpdateTimeStamp(bool release) {
  try {
    const Ref<DataExtension> value = CheckDataExtFields();
    if (!value) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
    value->SetValue(Variant(release ? std::string(kReleasedLockValue)
                                        : ombrise::DateTextOf(winsys::CurrentClock().UtcNow())));
    const Ref<DataExtensions> values = SessionCompany()->CompanyApplicationFields().As<DataExtensions>();
    if (values->Commit(value->ListOrTxnId(), std::string()) != 0) {
      log_("ERROR - UpdateTimeStamp - Lock TimeStamp Failed", 0);
      const Ref<pmErrors> errors = value->Errors();
      log_("ERROR - UpdateTimeStamp - Lock TimeStamp Failed: " +
               (errors->Count() > 0 ? errors->Item(Variant(1))->Description() : std::string()),
           0);
      return;
    }
    log_(release ? "UpdateTimeStamp - Lock RELEASED" : "UpdateTimeStamp - Lock TimeStamp Updated", 0);
  } catch (const std::exception& failure) {
    log_("ERROR - UpdateTimeStamp: " + DescriptionOf(failure), 1);
  }
}

bool CrossUserLock::LockIsSet() {
  const Ref<Company> company = SessionCompany();
  if (!Definitions(*company)->ItemExists(Variant(kLockFieldName))) return false;
  const std::string stored = LockValue(*company)->Value().ToString();
  log_("LockIsSet - Last Lock Established: " + stored, 0);
  const std::optional<ombrise::StoredTime> stamp = ombrise::ReadDateText(stored);
  if (!stamp) {
    log_("LockIsSet - Lock value is no time, lock ignored: " + stored, 0);
    return false;
  }
  const winsys::Clock& clock = winsys::CurrentClock();
  const Date now = stamp->utc ? clock.UtcNow() : clock.Now();
  const Date expires = Date::FromSerial(stamp->time.Serial() + kLockMinutes / (24.0 * 60.0));
  if (expires > now) {
    log_("LockIsSet - Lock ACTIVE, user denied.", 0);
    return true;
  }
  return false;
}

}  // namespace pellamor::veltrane
