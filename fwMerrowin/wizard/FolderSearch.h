// The search for the contact folders the wizard offers on its folder page:
// every folder of every store, walked depth first. The walk lets window
// messages run at each folder, and every 15 seconds of walking (the pause
// timer) it asks the user, through frmFolderWait, whether to go on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "fwSyncDataShare/fwDatabases.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Lists.h"
#include "platform/mail/Application.h"

namespace pellamor::kantrell {

inline constexpr int32_t kFolderSearchPauseMs = 15000;
// OlItemType of a folder that holds contacts.
inline constexpr int32_t kContactItemType = 2;

class FolderSearch {
public:
  // Whether to go on searching, asked when the pause timer has fired.
  using Prompt = std::function<bool()>;

  FolderSearch(forms::Desktop& desktop, forms::ListBox& folders, forms::Timer& pauseTimer);

  // Lists every contact folder that no company file synchronises yet, and
  // the default Contacts folder in every case; selects the first row.
  void FillFolderList(mail::NameSpace& outlook, const ombrise::fwDatabases& databases, bool outlook2000Mode,
                      const Prompt& goOn);
  // The pause timer's tick.
  void Pause() noexcept { paused_ = true; }
  bool Paused() const noexcept { return paused_; }
  // How many folders the walk looked at.
  int64_t Visited() const noexcept { return visited_; }

private:
  void RecursiveSearch(mail::MAPIFolder& folder);
  void WalkFolders(mail::Folders& subfolders);
  void AddRow(mail::MAPIFolder& folder);

  forms::Desktop& desktop_;
  forms::ListBox& folders_;
  forms::Timer& pauseTimer_;
  const ombrise::fwDatabases* databases_ = nullptr;
  const Prompt* goOn_ = nullptr;
  bool outlook2000Mode_ = false;
  bool paused_ = false;
  int64_t visited_ = 0;
  std::unordered_set<std::string> listed_;
};

struct FolderWaitControls {
  forms::Form& form;
  forms::Label lblSearching{form, "lblSearching"};
  forms::ListBox fpList1{form, "fpList1"};
  forms::Label lblContinue{form, "lblContinue"};
  forms::ControlArray<forms::CommandButton> Command1{form, "Command1", {0, 1}};
};

// "Do you want to continue searching?"
class frmFolderWait : public forms::FormWith<FolderWaitControls> {
public:
  explicit frmFolderWait(forms::Desktop& desktop) : FormWith(desktop, "frmFolderWait") {}

  // Shows the folders found so far, modally over owner; true for "Yes".
  // Closed otherwise, it gives the answer given last (false before any).
  bool ShowPrompt(const forms::ListBox& found, forms::Form& owner);

protected:
  void OnLoad() override;

private:
  bool answer_ = false;
};

}  // namespace pellamor::kantrell
