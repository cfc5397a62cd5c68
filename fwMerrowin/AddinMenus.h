// The add-in's menu in the mail client's menu bar and its own toolbar, both
// with the same six commands, built anew at every start (temporary controls)
// and taken out again at the end. The toolbar's place and visibility are
// kept in the settings between sessions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::mail {
class CommandBar;
class CommandBarControl;
class CommandBarControls;
class CommandBars;
}  // namespace pellamor::mail

namespace pellamor::kantrell {

// What a button does.
enum class MenuCommand : int32_t {
  Synchronize,
  Preferences,
  CheckForUpdates,
  OnlineSupport,
  HelpContents,
  About,          // the menu's: shown without waiting
  AboutModally,   // the toolbar's
};

// The pictures of the synchronise face.
struct SyncFacePictures {
  std::string picture;
  std::string mask;
};

class PELLAMOR_API AddinMenus {
public:
  using CommandHandler = std::function<void(MenuCommand)>;

  explicit AddinMenus(CommandHandler onCommand);
  AddinMenus(const AddinMenus&) = delete;
  AddinMenus& operator=(const AddinMenus&) = delete;
  ~AddinMenus();

  // The menu in "Menu Bar" and the toolbar "Tandera" of the explorer's
  // bars. Without pictures (an old mail client) the synchronise buttons
  // show the built-in face.
  void Build(mail::CommandBars& bars, std::optional<SyncFacePictures> pictures);
  // Stores the toolbar's place and visibility in the settings and writes them.
  void SaveToolbar();
  // Takes the menu and the toolbar out; never raises.
  void Delete();

  // The buttons, in the order they were made (for the tests' clicks).
  const std::vector<automation::Ref<mail::CommandBarControl>>& Buttons() const;

private:
  class Button;
  struct ButtonLook;
  // A temporary button at the front of controls (appended with atEnd), its
  // clicks connected to the command.
  automation::Ref<mail::CommandBarControl> AddButton(mail::CommandBarControls& controls, const ButtonLook& look,
                                                     bool atEnd = false);
  void BuildMenu(mail::CommandBar& menuBar);
  void BuildToolbar(mail::CommandBars& bars);

  CommandHandler onCommand_;
  std::optional<SyncFacePictures> pictures_;
  std::vector<std::unique_ptr<Button>> buttons_;
  std::vector<automation::Ref<mail::CommandBarControl>> controls_;
  automation::Ref<mail::CommandBarControl> menuPopup_;
  automation::Ref<mail::CommandBar> toolbar_;
  automation::Ref<mail::CommandBarControl> toolbarPopup_;
  automation::Ref<mail::CommandBarControl> toolbarSync_;
};

}  // namespace pellamor::kantrell
