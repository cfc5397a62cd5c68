/*
 * Fills the preferences window from the settings and writes the user's choices back. Loading reads
 * the settings file first, then fills the company list and the other controls from it. Save stores
 * the log level and the welcome switch, while the request trace goes only into the add-in's state.
 * Remove takes effect at once, in the settings and in the link database, so Cancel does not bring
 * a company file back. The buttons that close the window only hide it; LoadPreferences unloads it
 * afterwards.
 */
#include "fwMerrowin/wizard/frmConfig.h"

#include <cmath>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinHelp.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/wizard/FormHelpers.h"
#include "fwMerrowin/wizard/FormLayout.h"
#include "fwSyncDataShare/DateText.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/dbManager.h"

namespace pellamor::kantrell {
namespace {

using forms::Rgb;

constexpr int32_t kPreferencesHelpId = 4;
constexpr int32_t kPathColumn = 3;

// The column's text for a last synchronisation: "Not Synchronized" for the
// date that stands for never, compared to the second.
std::string LastSyncText(const std::string& text) {
  const std::optional<ombrise::StoredTime> stored = ombrise::ReadDateText(text);
  // A serial date counts days, so 1.5 becomes 129600 seconds. Rounding keeps tiny differences in
  // the fraction from making two equal times look different.
  const auto seconds = [](automation::Date date) { return std::llround(date.Serial() * 86400.0); };
  // A date that cannot be read, or one stored as UTC, is shown as the text stands.
  if (stored && !stored->utc && seconds(stored->time) == seconds(ombrise::kNeverSynchronised)) return "Not Synchronized";
  return text;
}

// The groups and their controls, as the window was designed.
void LayOutControls(ConfigControls& ui) {
  // clang-format off
  LayOut({
      {ui.fraCompanies, "Company Files", {8, 8, 424, 180}},
      {ui.fraLog, "Log File", {8, 196, 424, 120}},
      {ui.fraOptions, "Options", {8, 324, 424, 48}},
      {ui.vaSpread1, {8, 20, 408, 120}},
      {ui.Picture1, {8, 20, 408, 120}},
      {ui.lblJumpStart, "Open Fenwold and click here to setup a company file for synchronization", {40, 48, 328, 32},
       {.color = Rgb(0, 0, 255)}},
      {ui.cmdRemove, "Remove", {336, 148, 80, 24}},
      {ui.lblLogLevel, "Log Level", {8, 24, 80, 18}},
      {ui.cboDebugLevel, {96, 20, 140, 22}},
      {ui.chkXML, "Generate XML", {260, 22, 140, 20}},
      {ui.lblFileLocation, "File Location", {8, 56, 80, 18}},
      {ui.lblDebugPath, nullptr, {96, 56, 320, 54}, {.color = Rgb(128, 128, 128)}},
      {ui.chkWelcome, "Don't show Tandera welcome screen", {8, 20, 300, 20}},
      {ui.cmdHelp, "&Help", {8, 384, 80, 26}},
      {ui.cmdSave, "&Save", {264, 384, 80, 26}},
      {ui.cmdCancel, "&Cancel", {352, 384, 80, 26}},
  });
  // clang-format on
  ui.vaSpread1.SetMaxCols(3);
  ui.vaSpread1.SetOperationMode(forms::GridMode::ReadOnly);
  ui.vaSpread1.SetColHeading(1, "Company");
  ui.vaSpread1.SetColWidth(1, 24);
  ui.vaSpread1.SetColHeading(2, "Last Synchronization");
  ui.vaSpread1.SetColWidth(2, 22);
  // With no width the path stays out of sight, but RemoveCompanyFile can still read it from the
  // row.
  ui.vaSpread1.SetColWidth(kPathColumn, 0);
  // The order matters: the position in this list is stored as the debug level, so "Low Level" is 0
  // and "High Level" is 2.
  for (const char* level : {"Low Level", "Medium Level", "High Level"}) ui.cboDebugLevel.AddItem(level);
  ui.cmdCancel.SetCancel(true);
}

}  // namespace

void frmConfig::OnLoad() {
  auto& ui = UI();
  SetCaption("Fenwold Tandera: Preferences");
  SetStyle({.fixedBorder = true, .minMaxButtons = false, .controlBox = true, .showInTaskbar = false, .centred = true});
  Resize(440, 420);
  LayOutControls(ui);

  ui.vaSpread1.CellClick = [this](int32_t, int32_t row) {
    // Only rows 1 to MaxRows hold a company; a click elsewhere disables Remove again.
    UI().cmdRemove.SetEnabled(row >= 1 && row <= UI().vaSpread1.MaxRows());
  };
  ui.cmdRemove.Click = [this] { RemoveCompanyFile(); };
  ui.cmdSave.Click = [this] {
    SavePreferences();
    ThreadAddinState().XMLTraceOn = UI().chkXML.Value() == forms::vbChecked;
    Hide();
  };
  ui.cmdCancel.Click = [this] { Hide(); };
  ui.cmdHelp.Click = [] { ShowHelpTopic(kPreferencesHelpId); };
  ui.lblJumpStart.Click = [this] {
    // Only a request is left here; this window does not open the set-up wizard itself.
    ThreadAddinState().JumpStartRequested = true;
    Hide();
  };

  ZOrder();
  ombrise::fwSyncDataShare& settings = SyncSettings();
  settings.LoadFromManifest();
  FillCompanyList();
  ui.lblDebugPath.SetCaption(forms::LiteralCaption(settings.SpitLogPath()));
  ui.chkWelcome.SetValue(settings.DontShowStartup() ? forms::vbChecked : forms::vbUnchecked);
  ui.chkXML.SetValue(ThreadAddinState().XMLTraceOn ? forms::vbChecked : forms::vbUnchecked);
  // A stored level outside the list, such as 3 with three entries, selects nothing.
  if (settings.DebugLevel() >= 0 && settings.DebugLevel() < ui.cboDebugLevel.ListCount())
    ui.cboDebugLevel.SetListIndex(settings.DebugLevel());
}

void frmConfig::LoadPreferences() {
  Show(forms::ShowMode::Modal);
  Unload();
}

void frmConfig::WriteCell(int32_t row, int32_t col, std::string text) {
  forms::Grid& grid = UI().vaSpread1;
  // Row and column come first, since they choose the cell that the calls below write to.
  grid.SetRow(row);
  grid.SetCol(col);
  grid.SetCellType(forms::CellType::StaticText);
  grid.SetText(std::move(text));
}

void frmConfig::FillCompanyList() {
  auto& ui = UI();
  // No row is picked in a list filled afresh.
  ui.cmdRemove.SetEnabled(false);
  try {
    ombrise::fwSyncDataShare& settings = SyncSettings();
    settings.RefreshFromManifest();
    const int32_t count = settings.Databases()->Count();
    // With no company file the picture stands in the grid's place.
    ui.Picture1.SetVisible(count == 0);
    ui.vaSpread1.SetVisible(count > 0);
    ui.vaSpread1.SetMaxRows(count);
    int32_t row = 0;
    for (const automation::Ref<ombrise::fwDatabase>& company : *settings.Databases()) {
      ++row;
      WriteCell(row, 1, company->CompanyName());
      WriteCell(row, 2, LastSyncText(company->LastSyncDate()));
      WriteCell(row, kPathColumn, company->FilePath());
    }
  } catch (...) {
    // A list that cannot be read keeps the rows written so far.
  }
}

void frmConfig::RemoveCompanyFile() {
  try {
    forms::Grid& grid = UI().vaSpread1;
    // The path identifies the company in the settings and in the link database alike, so it is
    // read before the list is filled again.
    const std::string path = grid.Cell(grid.ActiveRow(), kPathColumn).text;
    ombrise::fwSyncDataShare& settings = SyncSettings();
    settings.Databases()->Remove(automation::Variant(path));
    // Once the last company file is gone, no profile stays active.
    if (settings.Databases()->Count() == 0) settings.SetActiveProfile("");
    settings.SaveManifest(false);
    // Reached only when the settings were saved without the company: a failed save goes to the
    // handler and leaves the links in place.
    RoutineLinkDb()->DeleteEntries(veltrane::ByCompany, path);
    FillCompanyList();
  } catch (...) {
    SpitLog("Remove Command - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
  }
}

void frmConfig::SavePreferences() {
  auto& ui = UI();
  ombrise::fwSyncDataShare& settings = SyncSettings();
  settings.SetDebugLevel(static_cast<ombrise::fwDebugLevel>(ui.cboDebugLevel.ListIndex()));
  settings.SetDontShowStartup(ui.chkWelcome.Value() != forms::vbUnchecked);
  settings.SaveManifest(false);
}

}  // namespace pellamor::kantrell
