#include "fwSyncOutlook/CrossUserLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <sstream>

#include "fwSyncDataShare/DateText.h"
#include "fwSyncDataShare/LocalFile.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "pellamor/base/Company.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/system/Clock.h"
#include "platform/system/Processes.h"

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

// Where this machine records the user's stamps: beside the link database, in
// the folder that every user's runs share, a file for each user; nothing
// when the settings name no folder.
std::optional<std::filesystem::path> HolderRecordFile() {
  try {
    const auto settings = automation::New<ombrise::fwSyncDataShare>();
    return ombrise::LocalFile(settings->DatabasePath(), settings->DataDir()).parent_path() /
           ("LockHolder-" + std::to_string(::getuid()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// The record of the user's last stamp on this machine,
// "stamp\nprocess\nprevious\n", held locked from its opening to its end, so
// that the user's runs use it one after the other. It is written before the
// company file takes the stamp, and names the stamp the company file held
// until then (previous), so that whichever of the two writes a kill stops,
// the record names what the company file holds. A record that cannot be
// opened, or that another user owns, reads as none and takes no write.
class CrossUserLock::HolderRecord {
public:
  struct Holder {
    std::string stamp;
    int64_t process = 0;
    std::string previous;
  };

  HolderRecord() {
    const std::optional<std::filesystem::path> file = HolderRecordFile();
    if (!file) return;
    fd_ = ::open(file->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat status {};
    if (fd_ >= 0 && (::fstat(fd_, &status) != 0 || status.st_uid != ::getuid())) {
      ::close(fd_);
      fd_ = -1;
    }
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) continue;
  }
  HolderRecord(const HolderRecord&) = delete;
  HolderRecord& operator=(const HolderRecord&) = delete;
  ~HolderRecord() {
    if (fd_ >= 0) ::close(fd_);
  }

  // What follows the record's lines (the end of a longer record that a kill
  // kept from being cut off) is no part of it.
  std::optional<Holder> Read() const {
    char text[512];
    const ssize_t size = fd_ >= 0 ? ::pread(fd_, text, sizeof text, 0) : -1;
    if (size <= 0) return std::nullopt;
    std::istringstream lines(std::string(text, static_cast<size_t>(size)));
    Holder holder;
    std::string process;
    if (!std::getline(lines, holder.stamp) || !std::getline(lines, process) ||
        !(std::istringstream(process) >> holder.process))
      return std::nullopt;
    std::getline(lines, holder.previous);
    return holder;
  }

  // One write over the old record, then the end cut off: a kill leaves the
  // old record or the new one.
  void Write(const Holder& holder) {
    if (fd_ < 0) return;
    const std::string text = holder.stamp + "\n" + std::to_string(holder.process) + "\n" + holder.previous + "\n";
    if (::pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) ||
        ::ftruncate(fd_, static_cast<off_t>(text.size())) != 0)
      ::ftruncate(fd_, 0);
  }

private:
  int fd_ = -1;
};

namespace {

std::atomic<CrossUserLock::StepHook> stepHook{nullptr};

void Stepped(std::string_view step) {
  if (const CrossUserLock::StepHook hook = stepHook.load()) hook(step);
}

}  // namespace

CrossUserLock::StepHook CrossUserLock::SetStepHook(StepHook hook) noexcept { return stepHook.exchange(hook); }

int64_t CrossUserLock::CurrentProcess() { return winsys::CurrentProcessId(); }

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
  HolderRecord record;
  Stamp(release, record);
}

bool CrossUserLock::Take() {
  HolderRecord record;
  if (HeldByAnother(record)) return false;
  Stamp(false, record);
  return true;
}

void CrossUserLock::Stamp(bool release, HolderRecord& record) {
  try {
    const Ref<DataExtension> value = CheckDataExtFields();
    if (!value) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
    const std::string stamp =
        release ? std::string(kReleasedLockValue) : ombrise::DateTextOf(winsys::CurrentClock().UtcNow());
    const std::optional<HolderRecord::Holder> held = record.Read();
    record.Write({stamp, process_, held ? held->stamp : std::string()});
    Stepped("recorded");
    value->SetValue(Variant(stamp));
    const Ref<DataExtensions> values = SessionCompany()->CompanyApplicationFields().As<DataExtensions>();
    if (values->Commit(value->ListOrTxnId(), std::string()) != 0) {
      if (held) record.Write(*held);
      log_("ERROR - UpdateTimeStamp - Lock TimeStamp Failed", 0);
      const Ref<pmErrors> errors = value->Errors();
      log_("ERROR - UpdateTimeStamp - Lock TimeStamp Failed: " +
               (errors->Count() > 0 ? errors->Item(Variant(1))->Description() : std::string()),
           0);
      return;
    }
    Stepped("committed");
    log_(release ? "UpdateTimeStamp - Lock RELEASED" : "UpdateTimeStamp - Lock TimeStamp Updated", 0);
  } catch (const std::exception& failure) {
    log_("ERROR - UpdateTimeStamp: " + DescriptionOf(failure), 1);
  }
}

bool CrossUserLock::LockIsSet() { return HeldByAnother(HolderRecord()); }

bool CrossUserLock::HeldByAnother(const HolderRecord& record) {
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
  if (expires <= now) return false;
  const std::optional<HolderRecord::Holder> holder = record.Read();
  if (holder && (holder->stamp == stored || holder->previous == stored) && !winsys::ProcessRuns(holder->process)) {
    log_("LockIsSet - Lock of an ended run of this user, taken over.", 0);
    return false;
  }
  log_("LockIsSet - Lock ACTIVE, user denied.", 0);
  return true;
}

}  // namespace pellamor::veltrane
