#include "platform/sqlite/Sqlite.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

namespace pellamor::sqlite {
namespace {

std::atomic<OpeningHook> openingHook{nullptr};
std::atomic<SteppingHook> steppingHook{nullptr};

std::string FileOf(sqlite3* db) {
  const char* file = sqlite3_db_filename(db, "main");
  return file != nullptr ? file : "the database";
}

// Another session holding the write lock finishes its request in far less.
// A lock held past that wait is named with the file it holds: SQLite's own
// text names neither.
[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
  const int code = sqlite3_errcode(db) & 0xFF;
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
    throw FileInUse(std::string(what) + ": another program holds " + FileOf(db) + " and did not let go of it (" +
                    sqlite3_errmsg(db) + ")");
  throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The file's size and a quarter more for what it grows by while open, never
// below 32 MiB; SQLite takes the pages only as it reads them.
int64_t CacheKibibytesFor(const std::filesystem::path& file) {
  constexpr int64_t kLeastKibibytes = 32 * 1024;
  std::error_code unknown;
  const std::uintmax_t bytes = std::filesystem::file_size(file, unknown);
  if (unknown) return kLeastKibibytes;
  return std::max(kLeastKibibytes, static_cast<int64_t>(bytes / 1024 * 5 / 4));
}

// SQLite makes a missing file readable by everyone (less the umask), and
// gives its journal and write-ahead log the file's permissions. The files
// hold what their owner keeps there (a company's card numbers), so a missing
// one is made here first, for its owner alone. A file that cannot be made is
// left for SQLite to report.
void CreateForOwnerAlone(const std::filesystem::path& file) {
  const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (descriptor >= 0) close(descriptor);
}

// The URI of file, for a query to follow: every byte but the unreserved ones
// and the separators percent-encoded, so that no character of the path reads
// as part of the query.
std::string FileUri(const std::filesystem::path& file) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHexDigits[c >> 4];
      uri += kHexDigits[c & 0xF];
    }
  }
  return uri;
}

std::filesystem::path Beside(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path beside = file;
  beside += suffix;
  return beside;
}

struct OpenArguments {
  std::string name;
  int flags;
  // Whether the connection keeps the index of the file's log in its own
  // memory rather than in the index file beside it.
  bool logIndexInMemory = false;
  // The file system layer that opens the files, SQLite's own when null.
  const char* vfs = nullptr;
};

// SQLite opens a file's log and its index for writing, making them when they
// are missing, even for a connection that only reads: a reader that may write
// the folder (one that everybody may write) would leave them there as its own,
// and the file's owner could no longer write his file. A reader's connection
// goes through a layer over the system's that opens a log only as it is, for
// reading; its index is opened so by the query that asks for it
// (readonly_shm), or kept in the connection's memory.
int OpenWithoutCreatingTheLog(sqlite3_vfs* layer, sqlite3_filename name, sqlite3_file* file, int flags,
                              int* opened) {
  auto* system = static_cast<sqlite3_vfs*>(layer->pAppData);
  if ((flags & SQLITE_OPEN_WAL) != 0)
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  return system->xOpen(system, name, file, flags, opened);
}

class ReaderLayer {
public:
  ReaderLayer(const char* system, const char* name) {
    sqlite3_vfs* below = sqlite3_vfs_find(system);
    layer_ = *below;
    layer_.pNext = nullptr;
    layer_.zName = name;
    layer_.pAppData = below;
    layer_.xOpen = OpenWithoutCreatingTheLog;
    sqlite3_vfs_register(&layer_, 0);
  }
  const char* Name() const { return layer_.zName; }

private:
  sqlite3_vfs layer_;
};

// The reader's layer over the system's file system layer, or over the one
// that takes no locks.
const char* ReaderVfs(bool withoutLocks = false) {
  static ReaderLayer locking(nullptr, "pellamor-reader");
  static ReaderLayer unlocked("unix-none", "pellamor-reader-unlocked");
  return withoutLocks ? unlocked.Name() : locking.Name();
}

std::string UserNamed(uid_t user) {
  std::string buffer(4096, '\0');
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::string name = "uid " + std::to_string(user);
  if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
    name = "\"" + std::string(found->pw_name) + "\" (" + name + ")";
  return name;
}

// A log or an index beside the file that is another user's and that this
// user may not use as access asks (W_OK, R_OK): the file, and its owner.
// SQLite would say no more than that it cannot open the database.
struct Denied {
  std::filesystem::path beside;
  uid_t owner;
};
std::optional<Denied> DeniedBeside(const std::filesystem::path& file, int access) {
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path beside = Beside(file, suffix);
    struct stat status {};
    if (stat(beside.c_str(), &status) != 0 || status.st_uid == geteuid() ||
        faccessat(AT_FDCWD, beside.c_str(), access, AT_EACCESS) == 0)
      continue;
    return Denied{std::move(beside), status.st_uid};
  }
  return std::nullopt;
}

// A log or an index beside the file that this user may not write is another
// user's, one who read the file through a program that made them: it blocks
// every change to the file, and only that user or the folder's owner may
// remove it.
void RequireWritableFilesBeside(const std::filesystem::path& file) {
  if (const std::optional<Denied> denied = DeniedBeside(file, W_OK))
    throw DatabaseError("cannot write " + file.string() + ": " + denied->beside.string() + " belongs to the user " +
                        UserNamed(denied->owner) + ", who may not write the file, and blocks every change to it; " +
                        "once no program has the file open, that user or the owner of its folder must remove " +
                        Beside(file, "-wal").string() + " and " + Beside(file, "-shm").string());
}

// A reader reads the file's log, and the log's index while the log is
// there: one that this user may not read is a writer's, made by a program
// that kept it for its owner alone.
void RequireReadableFilesBeside(const std::filesystem::path& file) {
  std::error_code unknown;
  if (!std::filesystem::exists(Beside(file, "-wal"), unknown)) return;
  if (const std::optional<Denied> denied = DeniedBeside(file, R_OK))
    throw DatabaseError("cannot read " + file.string() + ": " + denied->beside.string() + " belongs to the user " +
                        UserNamed(denied->owner) + ", and this user may not read it; the file can be read once " +
                        "that user lets others read " + denied->beside.string() +
                        ", or once no program has the file open and the log is gone");
}

// A file nobody changes needs no lock and no index beside it. Its log, when
// it has one (a backup taken with it), holds commits the file does not: it is
// read whole into the connection's memory, which SQLite does for a connection
// that holds the file alone.
OpenArguments UnchangingArguments(const std::filesystem::path& file) {
  RequireReadableFilesBeside(file);
  std::error_code unknown;
  if (!std::filesystem::exists(Beside(file, "-wal"), unknown))
    return {FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false, ReaderVfs()};
  return {FileUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, true, ReaderVfs(true)};
}

// SQLite's locks on a file take bytes a gigabyte into it: every reader holds
// the shared range for reading, and a writer that takes the file whole (to
// write its log into it and remove the log as it closes, or to write a
// rollback journal's change into it) holds it for writing.
constexpr off_t kSharedLockFirst = 0x40000000 + 2;
constexpr off_t kSharedLockSize = 510;

// Holds file as SQLite's readers hold it, through a descriptor of its own
// (a lock of the open file, which no other descriptor of this process lets
// go), waiting at most wait for a writer that holds it whole.
int HoldForReading(const std::filesystem::path& file, std::chrono::milliseconds wait) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw DatabaseError("cannot open " + file.string() + ": " + std::strerror(errno));
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kSharedLockFirst;
  lock.l_len = kSharedLockSize;
  const auto giveUp = std::chrono::steady_clock::now() + wait;
  while (fcntl(descriptor, F_OFD_SETLK, &lock) != 0) {
    const int failure = errno;
    if ((failure != EAGAIN && failure != EACCES) || std::chrono::steady_clock::now() >= giveUp) {
      close(descriptor);
      throw FileInUse("cannot read " + file.string() + ": another program holds it and did not let go of it (" +
                      std::strerror(failure) + ")");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return descriptor;
}

// A file whose links are refused: a link in its place is told as such, and
// SQLite's own opening refuses one that appears after this look.
void RequireNoLink(const std::filesystem::path& file) {
  struct stat status {};
  if (lstat(file.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
    throw DatabaseError("cannot open " + file.string() +
                        ": it is a symbolic link, and this file is never written through one");
}

OpenArguments ArgumentsFor(const std::filesystem::path& file, OpenMode mode) {
  switch (mode) {
  case OpenMode::CreateWhenMissing:
    CreateForOwnerAlone(file);
    RequireWritableFilesBeside(file);
    return {file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE};
  case OpenMode::ExistingOnly:
    RequireWritableFilesBeside(file);
    return {file.string(), SQLITE_OPEN_READWRITE};
  case OpenMode::ReadOnly:
    RequireReadableFilesBeside(file);
    return {FileUri(file) + "?readonly_shm=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false, ReaderVfs()};
  case OpenMode::ReadOnlyUnchanging:
    return UnchangingArguments(file);
  }
  return {file.string(), SQLITE_OPEN_READONLY};
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
      SQLITE_OK)
    Fail(db_, "cannot prepare a statement");
}

Statement::~Statement() { sqlite3_finalize(statement_); }

namespace {

void BindText(sqlite3* db, sqlite3_stmt* statement, int index, std::string_view value, sqlite3_destructor_type kept) {
  // SQLite binds a null pointer as NULL; an empty view is the empty text.
  const char* text = value.data() != nullptr ? value.data() : "";
  if (sqlite3_bind_text(statement, index, text, static_cast<int>(value.size()), kept) != SQLITE_OK)
    Fail(db, "cannot bind a value");
}

}  // namespace

Statement& Statement::Bind(int index, std::string_view value) {
  BindText(db_, statement_, index, value, SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindUncopied(int index, std::string_view value) {
  BindText(db_, statement_, index, value, SQLITE_STATIC);
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) Fail(db_, "cannot bind a value");
  return *this;
}

Statement& Statement::BindReal(int index, double value) {
  if (sqlite3_bind_double(statement_, index, value) != SQLITE_OK) Fail(db_, "cannot bind a value");
  return *this;
}

Statement& Statement::BindNull(int index) {
  if (sqlite3_bind_null(statement_, index) != SQLITE_OK) Fail(db_, "cannot bind a value");
  return *this;
}

bool Statement::Step() {
  const int result = sqlite3_step(statement_);
  switch (result) {
  case SQLITE_ROW:
    if (const SteppingHook hook = steppingHook.load(std::memory_order_relaxed)) hook();
    return true;
  case SQLITE_DONE:
    return false;
  default:
    if ((result & 0xFF) == SQLITE_CONSTRAINT)
      throw ConstraintViolation(std::string("a constraint refuses a change: ") + sqlite3_errmsg(db_));
    Fail(db_, "cannot run a statement");
  }
}

void Statement::Run() {
  while (Step()) {
  }
}

void Statement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)));
}

int64_t Statement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool Statement::HoldsInteger(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
}

namespace {

std::string TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

int Statement::ColumnCount() const { return sqlite3_column_count(statement_); }

std::string Statement::ColumnName(int column) const {
  return TextOrEmpty(sqlite3_column_name(statement_, column));
}

std::string Statement::DeclaredType(int column) const {
  return TextOrEmpty(sqlite3_column_decltype(statement_, column));
}

std::string Statement::TableOf(int column) const {
  return TextOrEmpty(sqlite3_column_table_name(statement_, column));
}

std::string Statement::ColumnOfTable(int column) const {
  return TextOrEmpty(sqlite3_column_origin_name(statement_, column));
}

OpeningHook SetOpeningHook(OpeningHook hook) noexcept { return openingHook.exchange(hook); }

SteppingHook SetSteppingHook(SteppingHook hook) noexcept { return steppingHook.exchange(hook); }

Database::Database(const std::filesystem::path& file, OpenMode mode, std::chrono::milliseconds busyTimeout,
                   Links links)
    : file_(file), mode_(mode), busyTimeout_(busyTimeout), links_(links) {
  Open();
}

Database::FileState Database::StateOf(const std::filesystem::path& file) {
  FileState state;
  struct stat status {};
  if (stat(file.c_str(), &status) == 0) {
    state.device = status.st_dev;
    state.inode = status.st_ino;
    state.size = status.st_size;
    state.modifiedNanoseconds = static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    state.changedNanoseconds = static_cast<int64_t>(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
  }
  std::error_code unknown;
  state.logBeside = std::filesystem::exists(Beside(file, "-wal"), unknown);
  state.logIndexBeside = state.logBeside && std::filesystem::exists(Beside(file, "-shm"), unknown);
  return state;
}

// A reader's opening fails now and then while writers open and close the
// file (its log goes between the look at it and the opening, or the file
// changes while it is read as it stands): it is tried again, as a busy file
// is waited for, while the file changes under it. A failure on a file that
// stays as it was is no such chance.
void Database::Open() {
  const auto giveUp = std::chrono::steady_clock::now() + busyTimeout_;
  for (;;) {
    const std::optional<FileState> before = mode_ == OpenMode::ReadOnly ? std::optional(StateOf(file_)) : std::nullopt;
    try {
      OpenAsFound(before);
      return;
    } catch (const DatabaseError&) {
      if (!before || StateOf(file_) == *before || std::chrono::steady_clock::now() >= giveUp) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Database::OpenAsFound(const std::optional<FileState>& state) {
  readAsItStood_ = state && !state->logIndexBeside ? state : std::nullopt;
  if (const OpeningHook hook = openingHook.load()) hook(file_);
  if (links_ == Links::Refused) RequireNoLink(file_);
  OpenArguments open = readAsItStood_ ? UnchangingArguments(file_) : ArgumentsFor(file_, mode_);
  if (links_ == Links::Refused) open.flags |= SQLITE_OPEN_NOFOLLOW;
  if (sqlite3_open_v2(open.name.c_str(), &db_, open.flags, open.vfs) != SQLITE_OK) {
    const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    throw DatabaseError("cannot open " + file_.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout_.count()));
  sqlite3_extended_result_codes(db_, 1);
  try {
    if (open.logIndexInMemory) {
      // Nothing is written back from the log: the file is only read.
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      Execute("PRAGMA locking_mode = EXCLUSIVE");
    }
    // A company's lists are read whole again and again (every customer,
    // every account), in name order through an index: a cache that holds the
    // whole file spares reading them from it, and keeps such a read from
    // turning into random reads of the file once the file outgrows the cache.
    Execute("PRAGMA cache_size = -" + std::to_string(CacheKibibytesFor(file_)));
  } catch (const DatabaseError&) {
    Close();  // no destructor runs for an object whose constructor failed
    throw;
  }
}

void Database::Close() {
  cache_.clear();  // every statement must be finalized before the connection closes
  sqlite3_close(db_);
  db_ = nullptr;
}

Database::~Database() {
  if (heldForReading_ >= 0) close(heldForReading_);
  Close();
}

// A writer's commits that reach the file itself (when it closes, or by a
// checkpoint), or a writer that opens the file and makes its log, change what
// a connection reading the file as it stood would read. A connection whose
// last opening failed is opened again. Held for reading, the file keeps the
// log a writer opens meanwhile: its closing cannot take the file whole to
// remove it, so EndRead sees it.
void Database::BeginRead() {
  changedWhileRead_ = false;
  if (mode_ != OpenMode::ReadOnly) return;
  heldForReading_ = HoldForReading(file_, busyTimeout_);
  try {
    if (db_ != nullptr && (!readAsItStood_ || StateOf(file_) == *readAsItStood_)) return;
    Close();
    Open();
  } catch (const DatabaseError&) {
    EndRead();
    throw;
  }
}

void Database::EndRead() {
  if (heldForReading_ < 0) return;
  changedWhileRead_ = readAsItStood_ && StateOf(file_) != *readAsItStood_;
  close(heldForReading_);
  heldForReading_ = -1;
}

void Database::Execute(std::string_view sql) {
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    Fail(db_, "cannot run a statement");
}

int64_t Database::Changes() const { return sqlite3_changes64(db_); }

bool Database::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

bool Database::FileMoved() const {
  int moved = 0;
  return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

CachedStatement Database::Cached(const std::string& sql) {
  auto found = cache_.find(sql);
  if (found == cache_.end()) found = cache_.emplace(sql, Prepare(sql)).first;
  return CachedStatement(*found->second);
}

std::unique_ptr<Statement> Database::Prepare(std::string_view sql) {
  return std::make_unique<Statement>(db_, sql);
}

std::string SqlPlaceholders(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += i == 0 ? "?" : ", ?";
  return text;
}

Transaction::Transaction(Database& db, Access access) : db_(db), access_(access) {
  if (access == Access::Read) db_.BeginRead();
  try {
    db_.Execute(access == Access::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
  } catch (const DatabaseError&) {
    End();
    throw;
  }
}

void Transaction::End() noexcept {
  open_ = false;
  if (access_ == Access::Read) db_.EndRead();
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.Execute("ROLLBACK");
  } catch (const DatabaseError&) {
    // SQLite has already rolled back after the failure that brought us here.
  }
  End();
}

void Transaction::Commit() {
  db_.Execute("COMMIT");
  End();
  if (access_ == Access::Read && db_.ChangedWhileRead())
    throw FileChangedWhileRead(db_.File().string() + " changed while it was read: a writer opened or wrote it");
}

Savepoint::Savepoint(Database& db, std::string name) : db_(db), name_(std::move(name)) {
  db_.Execute("SAVEPOINT " + name_);
}

Savepoint::~Savepoint() {
  if (!open_) return;
  try {
    db_.Execute("ROLLBACK TO " + name_);
    db_.Execute("RELEASE " + name_);
  } catch (const DatabaseError&) {
    // The enclosing transaction is rolled back as a whole in that case.
  }
}

void Savepoint::Release() {
  db_.Execute("RELEASE " + name_);
  open_ = false;
}

}  // namespace pellamor::sqlite
