// Whole-file and line-at-a-time text output, the way the components' logs and
// settings files use it. Text is written byte for byte; no encoding or line
// end conversion happens here.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace winsys {

// Appends line and CR LF to file, creating the file and any missing parent
// folders. Each call opens and closes the file, so a log stays complete when
// the process dies, and several processes may append to one log.
// Error 76 (Path not found) when the file cannot be opened or written.
void AppendLine(const std::filesystem::path& file, std::string_view line);

// Replaces file with text. The text goes to a temporary file in the same
// folder that is then renamed over file, so a failure leaves the old content
// whole. Error 76 when the folder is missing or the file cannot be written.
void WriteTextFile(const std::filesystem::path& file, std::string_view text);
// The same for a text given in pieces, written one after the other, so that
// a caller never joins a long text into a copy to write it.
void WriteTextFile(const std::filesystem::path& file, std::initializer_list<std::string_view> pieces);

// The content of file; error 53 (File not found) when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);

// The content of file, or nothing when it cannot be read.
std::optional<std::string> TryReadTextFile(const std::filesystem::path& file);

}  // namespace winsys
