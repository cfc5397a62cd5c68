#include "platform/system/TextFile.h"

#include "platform/automation/ComError.h"
#include "platform/system/FileReplacement.h"
#include "platform/system/Processes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace pellamor::winsys {
namespace {

using automation::RuntimeError;
namespace errors = automation::errors;

// Owns a file descriptor and closes it on every way out.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }

  bool IsOpen() const noexcept { return fd_ >= 0; }
  int Get() const noexcept { return fd_; }

private:
  int fd_;
};

constexpr mode_t ModeFor(Readers readers) { return readers == Readers::OwnerOnly ? 0600 : 0666; }
constexpr mode_t FolderModeFor(Readers readers) { return readers == Readers::OwnerOnly ? 0700 : 0777; }

int OpenRetryingInterrupts(const fs::path& file, int flags, Readers readers = Readers::Everyone) {
  int fd;
  do {
    fd = open(file.c_str(), flags | O_CLOEXEC, ModeFor(readers));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The system's reason for errno `error`: "No such file or directory".
std::string SystemReason(int error) { return std::system_category().message(error); }

bool IsPermissionFailure(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The error for a write of file that failed with errno `error`: a full disk
// (or quota) and a permission the writer lacks are told as such, anything
// else as a path that cannot be written.
[[noreturn]] void RaiseWriteFailure(const fs::path& file, int error) {
  const int32_t number = error == ENOSPC || error == EDQUOT ? errors::DiskFull
                         : IsPermissionFailure(error)     ? errors::PermissionDenied
                         : error == EISDIR                ? errors::PathFileAccessError
                                                          : errors::PathNotFound;
  throw RuntimeError(number, {}, "cannot write " + file.string() + ": " + SystemReason(error));
}

// The pieces as a gathered write takes them, the empty ones left out.
std::vector<iovec> PiecesToWrite(std::initializer_list<std::string_view> pieces) {
  std::vector<iovec> left;
  left.reserve(pieces.size());
  for (const std::string_view piece : pieces)
    if (!piece.empty()) left.push_back({const_cast<char*>(piece.data()), piece.size()});
  return left;
}

// Passes over what a write took: the pieces it finished and the start of the
// one it stopped in.
void PassWritten(std::vector<iovec>& left, size_t& first, size_t written) noexcept {
  for (; first < left.size() && written >= left[first].iov_len; ++first) written -= left[first].iov_len;
  if (written == 0) return;
  left[first].iov_base = static_cast<char*>(left[first].iov_base) + written;
  left[first].iov_len -= written;
}

// Every piece, in order, by one gathered write, and another only for what a
// short write left: a long text and its line end are one system call.
bool WriteAll(int fd, std::initializer_list<std::string_view> pieces) {
  std::vector<iovec> left = PiecesToWrite(pieces);
  size_t first = 0;
  while (first < left.size()) {
    const int count = static_cast<int>(std::min<size_t>(left.size() - first, IOV_MAX));
    const ssize_t written = writev(fd, left.data() + first, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    PassWritten(left, first, static_cast<size_t>(written));
  }
  return true;
}

// Only a regular file has an end: a device such as /dev/zero would be read
// until memory ran out, and a FIFO waits for a writer.
bool IsRegularFile(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// The name is unique within this process, and O_EXCL skips any file a
// crashed process with the same id left behind. Creating it with open()
// rather than mkstemp() lets the umask set the mode, so a new file gets the
// permissions a freshly created one would; a replaced one keeps its own
// (SetPermissions). A file for its owner alone is never readable by another,
// not even before its permissions are set.
std::pair<fs::path, int> CreateTemporarySibling(const fs::path& file, Readers readers) {
  static std::atomic<unsigned> counter{0};
  std::string prefix(".");
  prefix += file.filename().string();
  prefix += '.';
  prefix += std::to_string(getpid());
  prefix += '.';
  for (;;) {
    fs::path candidate = file;
    candidate.replace_filename(prefix + std::to_string(counter++) + ".tmp");
    const int fd = OpenRetryingInterrupts(candidate, O_WRONLY | O_CREAT | O_EXCL, readers);
    if (fd >= 0) return {candidate, fd};
    if (errno != EEXIST) RaiseWriteFailure(file, errno);
  }
}

void SetPermissions(const fs::path& file, int temporary, Readers readers) {
  struct stat status {};
  if (readers == Readers::OwnerOnly)
    fchmod(temporary, ModeFor(readers));
  else if (stat(file.c_str(), &status) == 0)
    fchmod(temporary, status.st_mode & 07777);
}

// The size of an open file, to read it in one buffer; 0 when it is unknown.
size_t SizeOf(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && status.st_size > 0 ? static_cast<size_t>(status.st_size) : 0;
}

}  // namespace

std::error_code CreateFolders(const fs::path& folder, Readers readers) {
  std::error_code ignored;
  if (folder.empty() || fs::is_directory(folder, ignored)) return {};
  const fs::path parent = folder.parent_path();
  if (parent != folder)
    if (const std::error_code failure = CreateFolders(parent, readers)) return failure;
  if (mkdir(folder.c_str(), FolderModeFor(readers)) == 0) return {};
  int error = errno;
  // A folder that another process made meanwhile counts as made; a file
  // that stands where a folder should is no folder.
  if (error == EEXIST) {
    if (fs::is_directory(folder, ignored)) return {};
    error = ENOTDIR;
  }
  return {error, std::generic_category()};
}

bool TouchFile(const fs::path& file, Readers readers) {
  return FileDescriptor(OpenRetryingInterrupts(file, O_WRONLY | O_CREAT | O_APPEND, readers)).IsOpen();
}

void AppendLine(const fs::path& file, std::string_view line, Readers readers) {
  // A folder that cannot be made is told by the open that follows, which
  // names the file.
  if (file.has_parent_path()) CreateFolders(file.parent_path(), readers);
  // A log goes where its program keeps its own files: a link in its place
  // (another user's, in a folder others may write) is not written through.
  const FileDescriptor log(OpenRetryingInterrupts(file, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, readers));
  if (!log.IsOpen()) RaiseWriteFailure(file, errno);
  // One write() per line keeps lines from several writers apart.
  std::string record(line);
  record += "\r\n";
  if (!WriteAll(log.Get(), {record})) RaiseWriteFailure(file, errno);
}

void WriteTextFile(const fs::path& file, std::string_view text, Readers readers) {
  WriteTextFile(file, {text}, readers);
}

void WriteTextFile(const fs::path& file, std::initializer_list<std::string_view> pieces, Readers readers) {
  FileReplacement replacement(file, readers);
  replacement.Write(pieces);
  replacement.Commit();
}

fs::path StageTextFile(const fs::path& file, std::string_view text, Readers readers) {
  FileReplacement replacement(file, readers);
  replacement.Write({text});
  return replacement.Staged();
}

FileReplacement::FileReplacement(const fs::path& file, Readers readers) : file_(file) {
  std::error_code unknown;
  if (fs::is_directory(file, unknown)) RaiseWriteFailure(file, EISDIR);
  std::tie(temporary_, output_) = CreateTemporarySibling(file, readers);
  SetPermissions(file, output_, readers);
}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Write(std::initializer_list<std::string_view> pieces) {
  if (!WriteAll(output_, pieces)) Fail(errno);
}

// fsync before the rename, or a crash could leave the new name pointing at a
// file whose content never reached the disk.
void FileReplacement::Commit() {
  if (fsync(output_) != 0) Fail(errno);
  CloseOutput();
  if (std::rename(temporary_.c_str(), file_.c_str()) != 0) Fail(errno);
  temporary_.clear();
}

fs::path FileReplacement::Staged() {
  CloseOutput();
  return std::exchange(temporary_, {});
}

void FileReplacement::Fail(int error) {
  Discard();
  RaiseWriteFailure(file_, error);
}

void FileReplacement::Discard() noexcept {
  CloseOutput();
  std::error_code ignored;
  if (!temporary_.empty()) fs::remove(std::exchange(temporary_, {}), ignored);
}

void FileReplacement::CloseOutput() noexcept {
  if (output_ >= 0) close(std::exchange(output_, -1));
}

namespace {

// The number that ends text after its last '.', cut off it; nothing when
// text does not end so.
std::optional<int64_t> CutNumber(std::string_view& text) {
  const size_t dot = text.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == text.size()) return std::nullopt;
  int64_t number = 0;
  for (const char c : text.substr(dot + 1)) {
    if (c < '0' || c > '9' || number > (std::numeric_limits<int64_t>::max() - 9) / 10) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  text = text.substr(0, dot);
  return number;
}

}  // namespace

bool IsLeftByGoneWriter(const fs::path& file) {
  // ".name.pid.n.tmp", as CreateTemporarySibling makes it.
  const std::string fileName = file.filename().string();
  std::string_view name = fileName;
  if (!name.starts_with('.') || !name.ends_with(".tmp")) return false;
  name.remove_suffix(4);
  if (!CutNumber(name)) return false;
  const std::optional<int64_t> writer = CutNumber(name);
  return writer && name.size() > 1 && !ProcessRuns(*writer);
}

void RemoveLeftByGoneWriters(const fs::path& file) {
  constexpr std::string_view kJournal = "-journal";
  const std::string siblings = "." + file.filename().string() + ".";
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code unreadable;
  for (fs::directory_iterator entry(folder, unreadable), end; !unreadable && entry != end;
       entry.increment(unreadable)) {
    const std::string name = entry->path().filename().string();
    if (!name.starts_with(siblings)) continue;
    fs::path copy = entry->path();
    if (name.ends_with(kJournal)) copy.replace_filename(name.substr(0, name.size() - kJournal.size()));
    std::error_code ignored;
    if (IsLeftByGoneWriter(copy)) fs::remove(entry->path(), ignored);
  }
}

namespace {

// Runs sync (syncfs or fsync) on the folder at path, raising its failure.
void SyncThrough(const fs::path& folder, int (*sync)(int)) {
  const FileDescriptor directory(OpenRetryingInterrupts(folder, O_RDONLY | O_DIRECTORY));
  if (!directory.IsOpen() || sync(directory.Get()) != 0) RaiseWriteFailure(folder, errno);
}

}  // namespace

void SyncFileSystemOf(const fs::path& path) { SyncThrough(path, ::syncfs); }

void SyncFolder(const fs::path& folder) { SyncThrough(folder, ::fsync); }

namespace {

// The content of a regular file; else nothing, the reason, and the errno of
// the failure (0 for a file that is no regular file).
std::optional<std::string> ReadRegularFile(const fs::path& file, std::string& reason, int& error) {
  // Without O_NONBLOCK a FIFO would hold the open until a writer came.
  const FileDescriptor input(OpenRetryingInterrupts(file, O_RDONLY | O_NONBLOCK));
  if (!input.IsOpen()) {
    error = errno;
    reason = SystemReason(error);
    return std::nullopt;
  }
  if (!IsRegularFile(input.Get())) {
    error = 0;
    reason = "not a regular file";
    return std::nullopt;
  }
  // Read through a small buffer that stays in the cache into a text reserved
  // at the file's size, which grows only for a file that grows meanwhile (or
  // reports no size): a long save file is written into its text once, never
  // zero-filled first, and not regrown into twice its size.
  constexpr size_t kChunk = 128 * 1024;
  const std::unique_ptr<char[]> chunk = std::make_unique_for_overwrite<char[]>(kChunk);
  std::string content;
  content.reserve(SizeOf(input.Get()));
  for (;;) {
    const ssize_t got = read(input.Get(), chunk.get(), kChunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      reason = SystemReason(error);
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(chunk.get(), static_cast<size_t>(got));
  }
  return content;
}

}  // namespace

std::optional<std::string> TryReadTextFile(const fs::path& file) {
  std::string ignored;
  return TryReadTextFile(file, ignored);
}

std::optional<std::string> TryReadTextFile(const fs::path& file, std::string& reason) {
  int error = 0;
  return ReadRegularFile(file, reason, error);
}

std::string ReadTextFile(const fs::path& file) {
  std::string reason;
  int error = 0;
  if (auto content = ReadRegularFile(file, reason, error)) return std::move(*content);
  throw RuntimeError(IsPermissionFailure(error) ? errors::PermissionDenied : errors::FileNotFound, {},
                     "cannot read " + file.string() + ": " + reason);
}

}  // namespace pellamor::winsys
