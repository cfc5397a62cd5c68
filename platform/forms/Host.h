// What the windows ask of the machine around them, each behind an interface
// or a replaceable default so that tests run without a desktop: help pages,
// the add-in's own folder and its pictures, and the system's version text.
// The clock and the sleeper are platform/system's Clock, shell open its
// ShellOpen; the event pump is Desktop::DoEvents.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::forms {

// Shows one page of the add-in's help, as the help file's topic pages were
// shown. The default opens <help folder>/<page> through the shell.
class PELLAMOR_API HelpViewer {
public:
  virtual ~HelpViewer() = default;
  virtual void ShowPage(std::string_view page) = 0;
};

class PELLAMOR_API ShellHelpViewer : public HelpViewer {
public:
  explicit ShellHelpViewer(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // The page's file, opened with winsys::ShellOpen; error 53 when it is not there.
  void ShowPage(std::string_view page) override;

private:
  std::filesystem::path folder_;
};

// The folder the add-in lies in, where its pictures are ("\Images\Arrow.gif").
class PELLAMOR_API AddInFolder {
public:
  explicit AddInFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}
  const std::filesystem::path& Path() const noexcept { return folder_; }

  // The file that a Windows-style path below the folder names, each part
  // matched without regard to case ("\images\Sync_Green.jpg" finds
  // Images/Sync_Green.jpg), as the Windows file system matched it. Error 53
  // "File not found" when there is none, as LoadPicture raised it.
  std::filesystem::path Picture(std::string_view windowsPath) const;

private:
  std::filesystem::path folder_;
};

// The system's version in the record's terms: name, service pack, major and
// minor version, platform identifier, build. From uname: the kernel's name,
// no service pack, the release's first two numbers and its third as the
// build; the platform identifier is 2, the family every current system
// reports.
struct PELLAMOR_API OsVersion {
  std::string name;
  std::string servicePack;
  int32_t major = 0;
  int32_t minor = 0;
  int32_t platformId = 0;
  int32_t build = 0;

  // "name:sp:major.minor:platform:build".
  std::string Text() const;
};

PELLAMOR_API OsVersion RunningOsVersion();
// The release's numbers, as uname gives it ("6.1.0-18-amd64").
PELLAMOR_API OsVersion OsVersionOf(std::string_view systemName, std::string_view release);

}  // namespace pellamor::forms
