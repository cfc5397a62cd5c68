// The settings file as texts, so that a save can bring together what this
// settings object changed and what another process saved meanwhile.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/KeyedCollection.h"

namespace pellamor::ombrise {

// A company file's values in the order of its Database element, FilePath
// first.
using CompanyFileTexts = std::vector<std::string>;

struct SettingsTexts {
  // The Toolbar and Settings values in the order written; nothing where the
  // file holds no such element (or one that is not taken).
  std::vector<std::optional<std::string>> values;
  // Keyed by FilePath, letter case ignored, as fwDatabases keys them.
  automation::KeyedCollection<CompanyFileTexts> companyFiles;

  void Add(CompanyFileTexts companyFile);
};

// What a save writes over theirs, the file as another process left it, when
// ours are this object's values now and common what it had in common with
// the file when it last read or wrote it (empty when it never did).
//
// A value that ours changed since is ours; any other is theirs. A company
// file that ours added is ours whole (also when theirs added the same path);
// one that ours removed is removed. A company file that one side removed
// while the other changed it stays removed, whichever saves last: a removal
// is the user's explicit choice, a change may be the engine's bookkeeping,
// and bringing a removed company file back would synchronise it again.
SettingsTexts Merge(const SettingsTexts& ours, const SettingsTexts& common, SettingsTexts theirs);

// What this object has in common with file after reading or writing it, when
// ours are its values then and previous what it had in common before. A
// company file it holds is in common when the file has it, or had it before
// (another process removed it since); one it has removed stays in common
// while the file still has it, so that its next save removes it there too.
SettingsTexts InCommon(const SettingsTexts& ours, const SettingsTexts& previous, const SettingsTexts& file);

// What a settings object remembers of its settings file between calls.
struct SettingsFileMemory {
  // The file it last read whole or wrote, and what it then had in common.
  std::filesystem::path commonFile;
  SettingsTexts common;
  // A file whose read stopped partway, and its text: it holds settings the
  // object never took in, so a save keeps it as a backup.
  std::filesystem::path unreadFile;
  std::optional<std::string> unreadText;
};

}  // namespace pellamor::ombrise
