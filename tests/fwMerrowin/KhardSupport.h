// What khard, a program of its own, reads from a vCard folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/TextFile.h"

namespace pellamor::kantrell::test_support {

// What khard prints when it runs `arguments` on the address book at `book`,
// with `editor` as its editor; its configuration is written into `scratch`.
inline std::string Khard(const std::filesystem::path& book, const std::filesystem::path& scratch,
                         const std::string& arguments, const std::filesystem::path& editor = "/bin/true") {
  const std::filesystem::path config = scratch / "khard.conf";
  winsys::WriteTextFile(config, "[addressbooks]\n[[book]]\npath = " + book.string() + "\n[general]\neditor = " +
                                    editor.string() + "\nmerge_editor = /bin/true\n[vcard]\npreferred_version = 4.0\n");
  const std::string command = "khard -c '" + config.string() + "' " + arguments + " </dev/null 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
  return output;
}

// The names khard lists in the address book at `book`, sorted.
inline std::vector<std::string> KhardNames(const std::filesystem::path& book, const std::filesystem::path& scratch) {
  const std::string output = Khard(book, scratch, "list -p");
  std::vector<std::string> names;
  for (size_t start = 0, end; start < output.size(); start = end + 1) {
    end = output.find('\n', start);
    const std::string line = output.substr(start, end - start);
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) names.push_back(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pellamor::kantrell::test_support
