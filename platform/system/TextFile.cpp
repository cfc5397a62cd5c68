#include "platform/system/TextFile.h"

#include "platform/automation/ComError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace winsys {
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

int OpenRetryingInterrupts(const fs::path& file, int flags) {
  int fd;
  do {
    fd = open(file.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The name is unique within this process, and O_EXCL skips any file a
// crashed process with the same id left behind. Creating it with open()
// rather than mkstemp() lets the umask set the mode, so the replaced file
// gets the permissions a freshly created one would.
std::pair<fs::path, int> CreateTemporarySibling(const fs::path& file) {
  static std::atomic<unsigned> counter{0};
  std::string prefix(".");
  prefix += file.filename().string();
  prefix += '.';
  prefix += std::to_string(getpid());
  prefix += '.';
  for (;;) {
    fs::path candidate = file;
    candidate.replace_filename(prefix + std::to_string(counter++) + ".tmp");
    const int fd = OpenRetryingInterrupts(candidate, O_WRONLY | O_CREAT | O_EXCL);
    if (fd >= 0) return {candidate, fd};
    if (errno != EEXIST) throw RuntimeError(errors::PathNotFound);
  }
}

// fsync before the rename, or a crash could leave the new name pointing at a
// file whose content never reached the disk.
bool WriteDurablyAndClose(int fd, std::initializer_list<std::string_view> pieces) {
  const FileDescriptor output(fd);
  for (const std::string_view piece : pieces)
    if (!WriteAll(output.Get(), piece)) return false;
  return fsync(output.Get()) == 0;
}

// The size of an open file, to read it in one buffer; 0 when it is unknown.
size_t SizeOf(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && status.st_size > 0 ? static_cast<size_t>(status.st_size) : 0;
}

}  // namespace

void AppendLine(const fs::path& file, std::string_view line) {
  std::error_code ignored;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);
  const FileDescriptor log(OpenRetryingInterrupts(file, O_WRONLY | O_CREAT | O_APPEND));
  if (!log.IsOpen()) throw RuntimeError(errors::PathNotFound);
  // One write() per line keeps lines from several writers apart.
  std::string record(line);
  record += "\r\n";
  if (!WriteAll(log.Get(), record)) throw RuntimeError(errors::PathNotFound);
}

void WriteTextFile(const fs::path& file, std::string_view text) { WriteTextFile(file, {text}); }

void WriteTextFile(const fs::path& file, std::initializer_list<std::string_view> pieces) {
  const auto [temporary, fd] = CreateTemporarySibling(file);
  if (!WriteDurablyAndClose(fd, pieces) || std::rename(temporary.c_str(), file.c_str()) != 0) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw RuntimeError(errors::PathNotFound);
  }
}

std::optional<std::string> TryReadTextFile(const fs::path& file) {
  const FileDescriptor input(OpenRetryingInterrupts(file, O_RDONLY));
  if (!input.IsOpen()) return std::nullopt;
  // Read straight into a buffer of the file's size, growing it only for a
  // file that grows meanwhile (or reports no size), so that a long save file
  // is neither copied nor regrown.
  std::string content(std::max<size_t>(SizeOf(input.Get()), 65536), '\0');
  size_t filled = 0;
  for (;;) {
    if (filled == content.size()) content.resize(content.size() * 2);
    const ssize_t got = read(input.Get(), content.data() + filled, content.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  content.resize(filled);
  return content;
}

std::string ReadTextFile(const fs::path& file) {
  if (auto content = TryReadTextFile(file)) return std::move(*content);
  throw RuntimeError(errors::FileNotFound);
}

}  // namespace winsys
