/*
 * Settles which company file is open, makes, copies and restores such files through SQLite, and
 * holds the faults that tests plant. The choice is worked out afresh on each call: the environment
 * variable wins, then the ini file, so a change to either counts from the next call. Faults live
 * in a single FaultPlan behind one mutex; setters plant them, plain getters return copies, and the
 * Take methods also use up what is meant to show once.
 */
#include "platform/fenwold/Product.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/fenwold/CompanyFile.h"
#include "platform/system/IniFile.h"
#include "platform/system/Paths.h"

namespace pellamor::fenwold {
namespace {

constexpr std::string_view kProductIniFile = "c:\\Program Files\\Brennick\\Fenwold Pro\\fww.ini";
// The early-bound interface of this product's processors answers 3 and up:
// the second processor ProgID is there.
constexpr int16_t kInterfaceVersion = 3;

// The company file that the variable names; null when it names none.
const char* CompanyFileOfVariable() {
  const char* path = std::getenv(kCompanyFileVariable);
  // A variable set to "" counts as unset, so the ini file then decides.
  return path != nullptr && *path != '\0' ? path : nullptr;
}

}  // namespace

std::filesystem::path ProductIniFile() { return winsys::MapWindowsPath(kProductIniFile); }

std::string OpenCompanyFileName() {
  if (const char* path = CompanyFileOfVariable()) return path;
  return winsys::GetPrivateProfileString("PREFS", "DataFile", "", ProductIniFile());
}

std::string CompanyFileChoice(bool named) {
  const std::string variable(kCompanyFileVariable);
  if (named) return "The program named this file; a session that names none opens the file " + variable + " chooses.";
  // Tests in the same order as OpenCompanyFileName, so the sentence names the source that really
  // decided.
  if (CompanyFileOfVariable())
    return variable + " chooses this file: set it to a company file, which fenwold-sample-company makes.";
  return "The DataFile value of " + ProductIniFile().string() + " chooses this file: set " + variable +
         " to choose another.";
}

std::filesystem::path LocalCompanyPath(std::string_view path) {
  if (path.starts_with('/')) return std::filesystem::path(path);
  return winsys::MapWindowsPath(path);
}

void CreateCompanyFile(const std::filesystem::path& path) { CompanyFile(path, Opening::CreateIfMissing); }

void BackUpCompanyFile(const std::filesystem::path& path, const std::filesystem::path& copy) {
  CompanyFile company(path);
  // VACUUM INTO reads the database in one transaction, so the copy is a consistent snapshot even
  // while other connections write.
  company.Db().Cached("VACUUM INTO ?")->Bind(1, copy.string()).Run();
}

void RestoreCompanyFile(const std::filesystem::path& path, const std::filesystem::path& backup) {
  CompanyFile company(path);
  Database& db = company.Db();
  db.Cached("ATTACH ? AS backup")->Bind(1, backup.string()).Run();
  std::vector<std::string> tables;
  {
    // Tables whose names begin with "sqlite" belong to SQLite and are skipped, except
    // sqlite_sequence: it holds the AUTOINCREMENT counters, which must go back with the rows.
    CachedStatement query = db.Cached(
        "SELECT name FROM backup.sqlite_master WHERE type = 'table' AND (name NOT LIKE 'sqlite%' OR name = 'sqlite_sequence')");
    while (query->Step()) tables.push_back(query->Text(0));
  }
  {
    // One transaction spans every table, so other connections see the old company or the restored
    // one, not a mixture.
    Transaction restore(db);
    for (const std::string& table : tables) {
      db.Execute("DELETE FROM main.\"" + table + "\"");
      // SELECT * matches columns by position, so both files must declare a table's columns in the
      // same order.
      db.Execute("INSERT INTO main.\"" + table + "\" SELECT * FROM backup.\"" + table + "\"");
    }
    restore.Commit();
  }
  // Comes after the commit because SQLite refuses to detach a database that a transaction is still
  // using.
  db.Execute("DETACH backup");
}

void FaultPlan::RefuseConnections(std::string reason) {
  std::lock_guard lock(mutex_);
  connectionRefusal_ = std::move(reason);
}

void FaultPlan::RefuseSessions(std::string reason) {
  std::lock_guard lock(mutex_);
  sessionRefusal_ = std::move(reason);
}

void FaultPlan::ForceStatus(std::string messageName, int32_t code, std::string message, bool untilCleared) {
  std::lock_guard lock(mutex_);
  if (message.empty()) message = DefaultMessage(code);
  // A second call for the same message replaces the first. Codes up to and including NoMatch
  // become "Info" statuses; only higher ones go through Failure.
  forcedStatuses_[std::move(messageName)] = {
      code > status::NoMatch ? Failure(code, std::move(message)) : Status{code, "Info", std::move(message)},
      untilCleared};
}

void FaultPlan::MalformNextResponse() {
  std::lock_guard lock(mutex_);
  // A flag, not a count: two calls before the next response spoil just one.
  malformNextResponse_ = true;
}

void FaultPlan::OverrideHost(HostSettings host) {
  std::lock_guard lock(mutex_);
  host_ = std::move(host);
}

void FaultPlan::SetInterfaceVersion(int16_t version) {
  std::lock_guard lock(mutex_);
  interfaceVersion_ = version;
}

void FaultPlan::Clear() {
  std::lock_guard lock(mutex_);
  connectionRefusal_.reset();
  sessionRefusal_.reset();
  forcedStatuses_.clear();
  malformNextResponse_ = false;
  host_.reset();
  interfaceVersion_.reset();
}

std::optional<std::string> FaultPlan::ConnectionRefusal() const {
  std::lock_guard lock(mutex_);
  return connectionRefusal_;
}

std::optional<std::string> FaultPlan::SessionRefusal() const {
  std::lock_guard lock(mutex_);
  return sessionRefusal_;
}

std::optional<Status> FaultPlan::TakeForcedStatus(std::string_view messageName) {
  std::lock_guard lock(mutex_);
  const auto found = forcedStatuses_.find(messageName);
  if (found == forcedStatuses_.end()) return std::nullopt;
  if (found->second.untilCleared) return found->second.status;
  // The status is moved out before erase destroys its entry. Lookup and removal share one lock, so
  // two threads can't both take a single-use status.
  Status forced = std::move(found->second.status);
  forcedStatuses_.erase(found);
  return forced;
}

bool FaultPlan::TakeMalformedResponse() {
  std::lock_guard lock(mutex_);
  return std::exchange(malformNextResponse_, false);
}

std::optional<HostSettings> FaultPlan::Host() const {
  std::lock_guard lock(mutex_);
  return host_;
}

int16_t FaultPlan::InterfaceVersion() const {
  std::lock_guard lock(mutex_);
  // Gives 3 until a test sets a version; a version set to 0 is still returned as 0.
  return interfaceVersion_.value_or(kInterfaceVersion);
}

FaultPlan& Faults() {
  static FaultPlan faults;
  return faults;
}

}  // namespace pellamor::fenwold
