// A file replaced by a text written in pieces as it is made: the writer
// behind WriteTextFile and StageTextFile (platform/system/TextFile.h), for a
// caller whose text is too long to stand whole in memory.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/system/TextFile.h"

namespace pellamor::winsys {

// A file replaced by a text written in pieces as it is made, so that a long
// text never stands whole in memory, with WriteTextFile's durability: the
// pieces go to a new hidden sibling of file (".name.pid.n.tmp") that takes
// the permissions a replaced file has, and Commit makes it durable and
// renames it over file. A replacement dropped before its Commit (a failure,
// an error raised by its writer) removes the sibling and leaves file as it
// was. A folder in place of file is refused before anything is written
// (error 75, Path/File access error, naming it). Errors as WriteTextFile's,
// each removing the sibling first.
class PELLAMOR_API FileReplacement {
public:
  explicit FileReplacement(const std::filesystem::path& file, Readers readers = Readers::Everyone);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends the pieces, one after the other.
  void Write(std::initializer_list<std::string_view> pieces);
  // Waits for the disk, then puts the text written in place of file.
  void Commit();
  // Leaves the sibling as it was written, not yet on the disk, for the
  // caller to make durable and rename (StageTextFile); gives its path.
  std::filesystem::path Staged();
  // The sibling, for a writer that writes it by its path (a database);
  // Commit puts what it holds then in place of file.
  const std::filesystem::path& Sibling() const noexcept { return temporary_; }

private:
  [[noreturn]] void Fail(int error);
  // Closes the sibling and removes it, where it is still this replacement's.
  void Discard() noexcept;
  void CloseOutput() noexcept;

  std::filesystem::path file_;
  std::filesystem::path temporary_;  // empty once committed, staged or removed
  int output_;                       // the sibling's descriptor; negative once closed
};

}  // namespace pellamor::winsys
