#include "fwMerrowin/wizard/FolderSearch.h"

#include "fwMerrowin/wizard/FormLayout.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Desktop.h"

namespace pellamor::kantrell {
namespace {

// The list's first column, in the list control's units, and the hidden second.
constexpr int32_t kPathColumnWidth = 69;

// The name of the folder that holds this one: for a folder at the top of the
// store, the store's name, which its path starts with.
std::string ParentName(mail::MAPIFolder& folder) {
  if (const automation::Ref<mail::MAPIFolder> parent = folder.Parent()) return parent->Name();
  const std::string path = folder.FolderPath();
  const size_t start = path.find_first_not_of('\\');
  return path.substr(start, path.find('\\', start) - start);
}

// Folders had no FolderPath before Outlook 10: the parent's name stands in.
std::string DisplayPath(mail::MAPIFolder& folder, bool outlook2000Mode) {
  return outlook2000Mode ? ParentName(folder) + "\\" + folder.Name() : folder.FolderPath();
}

}  // namespace

FolderSearch::FolderSearch(forms::Desktop& desktop, forms::ListBox& folders, forms::Timer& pauseTimer)
    : desktop_(desktop), folders_(folders), pauseTimer_(pauseTimer) {
  pauseTimer_.Tick = [this] { Pause(); };
}

void FolderSearch::FillFolderList(mail::NameSpace& outlook, const ombrise::fwDatabases& databases,
                                  bool outlook2000Mode, const Prompt& goOn) {
  databases_ = &databases;
  goOn_ = &goOn;
  outlook2000Mode_ = outlook2000Mode;
  visited_ = 0;
  listed_.clear();
  const automation::Ref<mail::MAPIFolder> contacts = outlook.GetDefaultFolder(mail::olFolderContacts);
  pauseTimer_.SetInterval(kFolderSearchPauseMs);
  paused_ = false;
  // The namespace's folders are those of the one store, so walking them is
  // walking every store.
  WalkFolders(*outlook.Folders());
  if (!listed_.contains(contacts->EntryID())) {
    paused_ = false;
    AddRow(*contacts);
    RecursiveSearch(*contacts);
  }
  pauseTimer_.SetInterval(0);
  if (folders_.ListCount() > 0) folders_.SetListIndex(0);
  folders_.SetColumnWidth(0, kPathColumnWidth);
  folders_.SetColumnWidth(1, 0);
  databases_ = nullptr;
  goOn_ = nullptr;
}

void FolderSearch::RecursiveSearch(mail::MAPIFolder& folder) { WalkFolders(*folder.Folders()); }

void FolderSearch::WalkFolders(mail::Folders& subfolders) {
  try {
    const int32_t count = subfolders.Count();
    for (int32_t position = 1; position <= count; ++position) {
      if (paused_) return;
      desktop_.DoEvents();
      if (paused_) {
        pauseTimer_.SetInterval(0);
        if (!(*goOn_)()) return;
        pauseTimer_.SetInterval(kFolderSearchPauseMs);
        paused_ = false;
      }
      const automation::Ref<mail::MAPIFolder> child = subfolders.Item(position);
      ++visited_;
      // Deleted Items compares case-sensitively, as the folder's own name does.
      if (child->DefaultItemType() == kContactItemType &&
          ParentName(*child).find("Deleted Items") == std::string::npos &&
          !databases_->FolderMapped(child->EntryID(), std::string()))
        AddRow(*child);
      RecursiveSearch(*child);
    }
  } catch (const automation::ComError& error) {
    desktop_.Log("RecursiveSearch - ERROR: " + error.Description(), 0);
  }
}

void FolderSearch::AddRow(mail::MAPIFolder& folder) {
  // The default folder's subfolders are walked again when the default folder
  // itself was not listed; a folder found twice is listed once.
  if (!listed_.insert(folder.EntryID()).second) return;
  folders_.AddItem(DisplayPath(folder, outlook2000Mode_) + "\t" + folder.EntryID());
}

void frmFolderWait::OnLoad() {
  auto& ui = UI();
  SetCaption("Contact Folder Search - Fenwold Tandera");
  Resize(400, 300);
  // clang-format off
  LayOut({
      {ui.lblSearching,
       "Fenwold Tandera is still searching your computer for contact folders.  Below is a list of the folders we "
       "have identified so far.",
       {12, 12, 376, 40}},
      {ui.fpList1, {12, 56, 376, 150}},
      {ui.lblContinue, "Do you want to continue searching?", {12, 214, 376, 20}, kBold},
      {ui.Command1[0], "Yes", {220, 250, 80, 28}},
      {ui.Command1[1], "No", {308, 250, 80, 28}},
  });
  // clang-format on
  ui.Command1.Handle(&forms::CommandButton::Click, [this](int32_t index) {
    answer_ = index == 0;
    Hide();
  });
}

bool frmFolderWait::ShowPrompt(const forms::ListBox& found, forms::Form& owner) {
  auto& ui = UI();
  for (int32_t row = 0; row < found.ListCount(); ++row) ui.fpList1.AddItem(found.Row(row).at(0));
  Show(forms::ShowMode::Modal, &owner);
  Unload();
  return answer_;
}

}  // namespace pellamor::kantrell
