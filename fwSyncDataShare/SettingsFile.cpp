// The settings file, Settings.xml: how fwSyncDataShare writes and reads it.
//
//   <FWXML>
//     <Toolbar> Position RowIndex Left Top IsVisible </Toolbar>
//     <Settings> DontShowStartup DebugLevel UpdatesWebPage ... XMLPath </Settings>
//     <Databases>
//       <Database> FilePath, then the company file's other settings </Database>
//     </Databases>
//   </FWXML>
//
// Every value is the text of an element of its own. Reading walks the file in
// document order and goes by element names compared exactly; what it does not
// know (other names, comments, stray text) it skips.
//
// The add-in and the engine save the same file, each from its own settings
// object: a save holds a lock beside the file while it reads what is there,
// merges it with what this object changed, and writes the result through a
// temporary file and a rename, so that a reader never sees half a file.
#include "fwSyncDataShare/fwSyncDataShare.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <system_error>
#include <variant>

#include "fwSyncDataShare/LocalFile.h"
#include "fwSyncDataShare/SettingsStore.h"
#include "fwSyncDataShare/SettingsTexts.h"
#include "fwSyncDataShare/SpitLog.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"
#include "platform/system/TextFile.h"
#include "platform/xml/CharacterData.h"
#include "platform/xml/Dom.h"

namespace pellamor::ombrise {
namespace {

namespace fs = std::filesystem;
using automation::ComError;
using automation::Ref;
using automation::Variant;

template <class... Visitors> struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
// Spelt out for compilers that deduce no aggregate's arguments (clang before 17).
template <class... Visitors> Overloaded(Visitors...) -> Overloaded<Visitors...>;

// A value of the Toolbar or Settings section: a field of the settings object.
struct SectionRow {
  std::string_view element;
  std::variant<std::string fwSyncDataShare::*, bool fwSyncDataShare::*, fwDebugLevel fwSyncDataShare::*> field;
  std::string_view emptyText = {};  // what an empty element stands for
  bool namesAFile = false;           // taken from the file only when it lies in the data folder
};

constexpr SectionRow FileRow(std::string_view element, std::string fwSyncDataShare::*field) {
  return {element, field, {}, true};
}

// A value of a Database element: the company file's property of the same
// name, so that reading one has the side effects of setting it.
struct DatabaseRow {
  std::string_view element;
  std::string_view emptyText = {};  // what an empty element stands for
};

constexpr std::string_view kFilePath = "FilePath";

// In the order written. FilePath comes first, for it names the company file
// that the others apply to. Where an empty Boolean, number or date has no
// meaning of its own here, the property refuses it as it refuses any text it
// cannot read.
// clang-format off
constexpr DatabaseRow kDatabaseRows[] = {
    {kFilePath},
    {"CustAltContactMap"}, {"CustAltPhoneMap"}, {"CustBillToMap"}, {"CustCompanyMap"}, {"CustContactMap"},
    {"CustEmailMap"}, {"CustFaxMap"}, {"CustFullNameMap"}, {"CustPhoneMap"}, {"CustShipToMap"},
    {"CustNotesMap"}, {"CustFileAs"},
    {"VendAltContactMap"}, {"VendAltPhoneMap"}, {"VendCompanyMap"}, {"VendContactMap"}, {"VendEmailMap"},
    {"VendFaxMap"}, {"VendFullNameMap"}, {"VendPhoneMap"}, {"VendAddressMap"}, {"VendNotesMap"},
    {"VendFileAs"},
    {"InitialRun", "4"},  // RunBoth
    {"ArchiveFolderID"}, {"DirtyFile"}, {"CompanyName"}, {"CustFolderID"},
    {"IncludeJobs"}, {"IncludeCustomers"}, {"IncludeVendors"},
    {"CustomerLastSyncDate"}, {"VendorLastSyncDate"},
    {"RootFolderID"}, {"VendFolderID"},
    {"SyncRestrictPersonal"}, {"SyncRestrictPrivate"}, {"SyncFolderID"}, {"SyncConflictAction"},
    {"SyncInitialPending"},
    {"LastSyncDate"},
};
// clang-format on

template <class Row, size_t Extent>
const Row* FindRow(std::span<const Row, Extent> rows, std::string_view element) {
  for (const Row& row : rows)
    if (row.element == element) return &row;
  return nullptr;
}

CompanyFileTexts TextsOf(const Ref<fwDatabase>& database) {
  CompanyFileTexts values;
  for (const DatabaseRow& row : kDatabaseRows) values.push_back(automation::Invoke(database, row.element).ToString());
  return values;
}

std::string TextOrDefault(std::string_view text, std::string_view emptyText) {
  return std::string(text.empty() ? emptyText : text);
}

std::string TextOf(const fwSyncDataShare& settings, const SectionRow& row) {
  return std::visit(
      Overloaded{
          [&](std::string fwSyncDataShare::*field) { return settings.*field; },
          [&](bool fwSyncDataShare::*field) { return std::string(automation::BoolToText(settings.*field)); },
          [&](fwDebugLevel fwSyncDataShare::*field) { return std::to_string(settings.*field); },
      },
      row.field);
}

void Apply(fwSyncDataShare& settings, const SectionRow& row, std::string_view elementText) {
  const std::string text = TextOrDefault(elementText, row.emptyText);
  std::visit(Overloaded{
                 [&](std::string fwSyncDataShare::*field) { settings.*field = text; },
                 [&](bool fwSyncDataShare::*field) { settings.*field = automation::TextToBool(text); },
                 [&](fwDebugLevel fwSyncDataShare::*field) {
                   settings.*field = static_cast<fwDebugLevel>(Variant(text).ToLong());
                 },
             },
             row.field);
}

template <class Visit> void ForEachChild(const xmldom::Node& parent, Visit visit) {
  const xmldom::NodeList children = parent.ChildNodes();
  for (int32_t i = 0; i < children.Length(); ++i) visit(children.Item(i));
}

// Writes the file the way our XML writer component did: the root element
// "FWXML" open from the start, sections opened and closed by name, and
// elements that hold one text each, written so that the DOM reads every
// value back unchanged.
class SettingsWriter {
public:
  SettingsWriter() : text_("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") { Open("FWXML"); }

  void Open(std::string_view name) {
    Indent();
    text_.append("<").append(name).append(">\n");
    ++depth_;
  }

  void Close(std::string_view name) {
    --depth_;
    Indent();
    text_.append("</").append(name).append(">\n");
  }

  void Element(std::string_view name, std::string_view value) {
    Indent();
    text_.append("<").append(name).append(">");
    text_.append(xmldom::CharacterData(value));
    text_.append("</").append(name).append(">\n");
  }

  std::string Finish() {
    Close("FWXML");
    return std::move(text_);
  }

private:
  void Indent() { text_.append(2 * depth_, ' '); }

  std::string text_;
  size_t depth_ = 0;
};

// A settings file that is there but cannot be read (no read permission, a
// device, a FIFO) is never taken for a missing one, which would be replaced
// and lose what it holds: reading it fails with error 70, which gives the
// reading's reason.
void RefuseIfPresent(const fs::path& file, const std::string& reason) {
  std::error_code error;
  if (fs::symlink_status(file, error).type() == fs::file_type::not_found) return;
  SpitLog("Settings file cannot be read: " + file.string() + ": " + reason, LowLevel);
  throw automation::RuntimeError(automation::errors::PermissionDenied, {},
                                 "cannot read " + file.string() + ": " + reason);
}

}  // namespace

// Reads and writes the settings file of one settings object.
class SettingsFile {
public:
  explicit SettingsFile(fwSyncDataShare& settings) : settings_(settings) {}

  void Save(bool createNew) {
    if (createNew) {
      settings_.databases_->Clear();
      settings_.GetDirs();
      settings_.SetToolbarVisible(true);
    }
    const SettingsTexts ours = Snapshot();
    const fs::path file = SettingsPath();
    // Another process may save between our read of the file and our write:
    // the lock keeps every other save out until ours is in place.
    const SettingsFileLock lock(file);
    std::string reason;
    const std::optional<std::string> present = winsys::TryReadTextFile(file, reason);
    if (!present) RefuseIfPresent(file, reason);
    const SettingsTexts written = present ? Combine(file, *present, ours) : ours;
    winsys::WriteTextFile(file, Render(written));
    Remember(file, ours, written);
    memory_.unreadText.reset();
  }

  void Load() {
    try {
      std::optional<OpenedFile> opened = Open();
      if (!opened) opened = CreateForLoad();
      if (opened) Read(*opened, Reading::Load);
    } catch (const ComError& failure) {
      SpitLog("LoadFromManifest - ERROR: " + failure.Description(), LowLevel);
    }
  }

  void Refresh() {
    LogProgress("RefreshFromManifest - Reading XML File: ");
    std::optional<OpenedFile> opened = Open();
    if (!opened) {
      LogProgress("RefreshFromManifest - File not located: ");
      CreateFolder();
      LogProgress("RefreshFromManifest - Directory Created: ");
      Save(false);
      LogProgress("RefreshFromManifest - New file saved: ");
      opened = Open();
      if (!opened) throw automation::RuntimeError(automation::errors::FileNotFound);
    }
    LogProgress("RefreshFromManifest - File Loaded: ");
    Read(*opened, Reading::Refresh);
  }

private:
  // LoadFromManifest starts the company files afresh from the file;
  // RefreshFromManifest updates the ones the object knows.
  enum class Reading { Load, Refresh };

  struct OpenedFile {
    fs::path file;
    std::string text;
    xmldom::Document document;
  };

  // The Toolbar and Settings sections, and where their values start among
  // SettingsTexts::values.
  struct Section {
    std::string_view name;
    std::span<const SectionRow> rows;
    size_t firstValue;
  };

  static std::span<const SectionRow> ToolbarRows() {
    // clang-format off
    static constexpr SectionRow rows[] = {
        {"Position", &fwSyncDataShare::ToolbarLocation_},
        {"RowIndex", &fwSyncDataShare::ToolbarRowIndex_},
        {"Left", &fwSyncDataShare::ToolbarLeft_},
        {"Top", &fwSyncDataShare::ToolbarTop_},
        {"IsVisible", &fwSyncDataShare::ToolbarVisible_, "True"},
    };
    // clang-format on
    return rows;
  }

  // The web pages are written as they were set, empty when they were not:
  // their defaults are only ever answered, never stored.
  static std::span<const SectionRow> SettingsRows() {
    // clang-format off
    static constexpr SectionRow rows[] = {
        {"DontShowStartup", &fwSyncDataShare::DontShowStartup_, "False"},
        {"DebugLevel", &fwSyncDataShare::DebugLevel_, "1"},
        {"UpdatesWebPage", &fwSyncDataShare::updatesWebPage_},
        {"HelpWebPage", &fwSyncDataShare::helpWebPage_},
        {"ActiveProfile", &fwSyncDataShare::ActiveProfile_},
        FileRow("DatabasePath", &fwSyncDataShare::DatabasePath_),
        FileRow("SyncLogPath", &fwSyncDataShare::SyncLogPath_),
        FileRow("SpitLogPath", &fwSyncDataShare::SpitLogPath_),
        FileRow("XMLPath", &fwSyncDataShare::XMLPath_),
    };
    // clang-format on
    return rows;
  }

  static std::array<Section, 2> Sections() {
    return {{{"Toolbar", ToolbarRows(), 0}, {"Settings", SettingsRows(), ToolbarRows().size()}}};
  }

  // The object's values as the file would hold them.
  SettingsTexts Snapshot() const {
    SettingsTexts texts;
    for (const Section& section : Sections())
      for (const SectionRow& row : section.rows) texts.values.emplace_back(TextOf(settings_, row));
    for (const Ref<fwDatabase>& database : *settings_.Databases()) texts.Add(TextsOf(database));
    return texts;
  }

  static std::string Render(const SettingsTexts& texts) {
    SettingsWriter writer;
    for (const Section& section : Sections()) {
      writer.Open(section.name);
      for (size_t i = 0; i < section.rows.size(); ++i)
        writer.Element(section.rows[i].element, texts.values[section.firstValue + i].value_or(""));
      writer.Close(section.name);
    }
    writer.Open("Databases");
    for (const CompanyFileTexts& companyFile : texts.companyFiles) {
      writer.Open("Database");
      for (size_t i = 0; i < std::size(kDatabaseRows); ++i) writer.Element(kDatabaseRows[i].element, companyFile[i]);
      writer.Close("Database");
    }
    writer.Close("Databases");
    return writer.Finish();
  }

  // The values of a settings file that another process wrote, as a save
  // merges them: by the readers' names, a value before its company file's
  // path skipped, a company file named twice read as one, a path that the
  // readers would not take left out. What a company file lacks is what a new
  // one holds, as a load would make it.
  SettingsTexts Parse(const xmldom::Document& document) const {
    SettingsTexts texts;
    texts.values.resize(ToolbarRows().size() + SettingsRows().size());
    std::optional<CompanyFileTexts> newCompanyFile;
    ForEachChild(document.DocumentElement(), [&](const xmldom::Node& element) {
      const std::string name = element.BaseName();
      for (const Section& section : Sections())
        if (name == section.name) ParseValues(element, section, texts);
      if (name != "Databases") return;
      ForEachChild(element, [&](const xmldom::Node& database) {
        if (database.BaseName() != "Database") return;
        if (!newCompanyFile) newCompanyFile = TextsOf(automation::New<fwDatabase>());
        ParseCompanyFile(database, *newCompanyFile, texts);
      });
    });
    return texts;
  }

  void ParseValues(const xmldom::Node& element, const Section& section, SettingsTexts& texts) const {
    ForEachChild(element, [&](const xmldom::Node& value) {
      const std::string name = value.BaseName();
      for (size_t i = 0; i < section.rows.size(); ++i) {
        const SectionRow& row = section.rows[i];
        if (row.element == name && (!row.namesAFile || LiesInDataFolder(value.Text(), settings_.DataDir())))
          texts.values[section.firstValue + i] = value.Text();
      }
    });
  }

  static void ParseCompanyFile(const xmldom::Node& database, const CompanyFileTexts& newCompanyFile,
                               SettingsTexts& texts) {
    CompanyFileTexts* target = nullptr;
    ForEachChild(database, [&](const xmldom::Node& value) {
      const std::string name = value.BaseName();
      if (name == kFilePath) {
        const std::string path = value.Text();
        if (!texts.companyFiles.Contains(path)) {
          CompanyFileTexts added = newCompanyFile;
          added.front() = path;
          texts.Add(std::move(added));
        }
        target = texts.companyFiles.Find(path);
        return;
      }
      for (size_t i = 1; target && i < std::size(kDatabaseRows); ++i)
        if (kDatabaseRows[i].element == name) (*target)[i] = value.Text();
    });
  }

  // What a save writes over the file's present text: ours merged with it
  // when it is a settings file, else ours alone, the text kept aside first.
  // A settings file whose read stopped partway is kept aside too: merging
  // would carry on what the readers could not take.
  SettingsTexts Combine(const fs::path& file, const std::string& present, const SettingsTexts& ours) {
    if (present.empty()) return ours;  // nothing there to lose
    if (memory_.unreadText == present && memory_.unreadFile == file) {
      KeepAside(file, present, "was read only in part");
      return ours;
    }
    xmldom::Document document = xmldom::Document::New();
    if (!document.LoadXml(present) || document.DocumentElement().BaseName() != "FWXML") {
      KeepAside(file, present, "is not a settings file");
      return ours;
    }
    return Merge(ours, CommonWith(file), Parse(document));
  }

  static void KeepAside(const fs::path& file, const std::string& text, std::string_view why) {
    SpitLog("Settings file " + file.string() + " " + std::string(why) + ", kept as " + BackupOf(file).string(),
            LowLevel);
    KeepBackup(file, text);
  }

  const SettingsTexts& CommonWith(const fs::path& file) const {
    static const SettingsTexts nothing;
    return memory_.commonFile == file ? memory_.common : nothing;
  }

  void Remember(const fs::path& file, const SettingsTexts& ours, const SettingsTexts& inFile) {
    memory_.common = InCommon(ours, CommonWith(file), inFile);
    memory_.commonFile = file;
  }

  // The file at XMLPath as a document, or nothing when it is missing. A file
  // that is not well-formed reads as missing too, and so gets replaced; the
  // save keeps what it holds as a backup first.
  std::optional<OpenedFile> Open() {
    fs::path file = SettingsPath();
    std::string reason;
    std::optional<std::string> text = winsys::TryReadTextFile(file, reason);
    if (!text) {
      RefuseIfPresent(file, reason);
      return std::nullopt;
    }
    xmldom::Document document = xmldom::Document::New();
    if (document.LoadXml(*text)) return OpenedFile{std::move(file), std::move(*text), std::move(document)};
    SpitLog("Settings file not well-formed (" + document.ParseError().reason + "), to be kept as " +
                BackupOf(file).string(),
            LowLevel);
    return std::nullopt;
  }

  // Without a file LoadFromManifest writes a new one with no company files
  // and reads that. Its failures are passed over: the load then ends quietly.
  std::optional<OpenedFile> CreateForLoad() {
    try {
      Save(true);
    } catch (const ComError&) {
      // reading back below tells whether the file is there
    }
    try {
      return Open();
    } catch (const ComError&) {
      return std::nullopt;
    }
  }

  // Only the last folder is made: the data folder itself must be there.
  void CreateFolder() const {
    std::error_code error;
    const fs::path folder = SettingsPath().parent_path();
    fs::create_directory(folder, error);
    if (error)
      throw automation::RuntimeError(automation::errors::PathNotFound, {},
                                     "cannot create " + folder.string() + ": " + error.message());
  }

  fs::path SettingsPath() const { return LocalFile(settings_.XMLPath(), settings_.DataDir()); }

  void LogProgress(std::string_view text) const {
    SpitLog(std::string(text) + settings_.XMLPath(), HighLevel);
  }

  // A read that stops partway leaves the object with part of the file: it no
  // longer knows what it has in common with it.
  void Read(const OpenedFile& opened, Reading reading) {
    try {
      ForEachChild(opened.document.DocumentElement(),
                   [&](const xmldom::Node& section) { ReadSection(section, reading); });
    } catch (const ComError&) {
      memory_ = SettingsFileMemory();
      memory_.unreadFile = opened.file;
      memory_.unreadText = opened.text;
      throw;
    }
    if (reading == Reading::Load && memory_.unreadFile == opened.file) memory_.unreadText.reset();
    Remember(opened.file, Snapshot(), Parse(opened.document));
  }

  void ReadSection(const xmldom::Node& section, Reading reading) {
    const std::string name = section.BaseName();
    if (name == "Toolbar") {
      ReadValues(section, ToolbarRows());
    } else if (name == "Settings") {
      ReadValues(section, SettingsRows());
      if (reading == Reading::Load) settings_.databases_->Clear();
    } else if (name == "Databases") {
      ForEachChild(section, [&](const xmldom::Node& database) {
        if (database.BaseName() == "Database") ReadDatabase(database, reading);
      });
    }
  }

  void ReadValues(const xmldom::Node& section, std::span<const SectionRow> rows) {
    ForEachChild(section, [&](const xmldom::Node& value) {
      const SectionRow* row = FindRow(rows, value.BaseName());
      if (row && Acceptable(*row, value.Text())) Apply(settings_, *row, value.Text());
    });
  }

  // A path that leads out of the data folder is ignored, and the property
  // keeps the path it had: a settings file must not send the link database
  // or the logs elsewhere. Paths set by our callers are theirs to choose.
  bool Acceptable(const SectionRow& row, const std::string& text) const {
    if (!row.namesAFile || LiesInDataFolder(text, settings_.DataDir())) return true;
    SpitLog("Settings file: " + std::string(row.element) + " \"" + text + "\" lies outside the data folder \"" +
                settings_.DataDir() + "\" and is ignored; it stays \"" + TextOf(settings_, row) + "\"",
            LowLevel);
    return false;
  }

  // A value before the FilePath, or after one that names no company file the
  // object knows in a refresh, has no company file to go to and is skipped.
  void ReadDatabase(const xmldom::Node& database, Reading reading) {
    Ref<fwDatabase> target;
    ForEachChild(database, [&](const xmldom::Node& value) {
      const std::string name = value.BaseName();
      if (name == kFilePath) {
        target = CompanyFile(value.Text(), reading);
      } else if (const DatabaseRow* row = FindRow(std::span(kDatabaseRows), name); row && target) {
        automation::PutProperty(*target, name, Variant(TextOrDefault(value.Text(), row->emptyText)));
      }
    });
  }

  Ref<fwDatabase> CompanyFile(const std::string& path, Reading reading) {
    fwDatabases& databases = *settings_.Databases();
    return reading == Reading::Load ? databases.Add(path) : databases.Item(path);
  }

  static SettingsFileMemory& MemoryOf(fwSyncDataShare& settings) {
    if (!settings.fileMemory_) settings.fileMemory_ = std::make_unique<SettingsFileMemory>();
    return *settings.fileMemory_;
  }

  fwSyncDataShare& settings_;
  SettingsFileMemory& memory_ = MemoryOf(settings_);
};

void fwSyncDataShare::SaveManifest(std::optional<bool> CreateNew) {
  SettingsFile(*this).Save(CreateNew.value_or(false));
}

void fwSyncDataShare::LoadFromManifest() { SettingsFile(*this).Load(); }

void fwSyncDataShare::RefreshFromManifest() { SettingsFile(*this).Refresh(); }

}  // namespace pellamor::ombrise
