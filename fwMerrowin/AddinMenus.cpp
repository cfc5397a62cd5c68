/*
 * Puts the add-in's menu and toolbar into the mail client's command bars and turns clicks on their
 * buttons into commands. Build makes the menu and then the toolbar; both create their buttons with
 * AddButton, which also ties each one to a Button object that calls the shared handler.
 * SaveToolbar copies the toolbar's place into the settings, from which BuildToolbar reads it at
 * the next start, so it belongs before Delete. Delete takes everything down again and also runs
 * from the destructor.
 */
#include "fwMerrowin/AddinMenus.h"

#include <exception>
#include <optional>
#include <string>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinLog.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/mail/CommandBars.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using automation::Variant;

constexpr int32_t kIconAndCaption = 3;  // msoButtonIconAndCaption
constexpr int32_t kHelpFace = 3278;
constexpr int32_t kBuiltInSyncFace = 1759;
// SaveToolbar raises this number itself when there is no toolbar, and treats a toolbar call that
// raises it the same way.
constexpr int32_t kObjectRequired = 424;
constexpr const char* kSyncTooltip =
    "Synchronize your Outlook contacts folder with your Fenwold customer and vendor lists";

// A saved number of the toolbar's place; nothing while never saved.
std::optional<int32_t> SavedPlace(const std::string& text) {
  // An empty text differs from a saved 0: the caller then leaves the toolbar's own value alone.
  if (text.empty()) return std::nullopt;
  return Variant(text).ToLong();
}

}  // namespace

struct AddinMenus::ButtonLook {
  MenuCommand command;
  const char* caption;
  bool iconAndCaption;
  // True starts a new group, which the client sets off with a separator before the button.
  bool beginGroup;
};

// The clicks of one button, handed to the add-in as its command while the
// menus exist.
class AddinMenus::Button final : public mail::CommandBarButtonEvents {
public:
  // Members are initialised in the order they are declared, so cookie_ must stay last: connecting
  // uses control_, and a click needs onCommand_ and command_.
  Button(Ref<mail::CommandBarControl> control, const CommandHandler& onCommand, MenuCommand command)
      : control_(std::move(control)), onCommand_(onCommand), command_(command),
        cookie_(control_->Events().Connect(*this)) {}
  // A copy would hold the same cookie and disconnect it a second time.
  Button(const Button&) = delete;
  Button& operator=(const Button&) = delete;
  ~Button() override { control_->Events().Disconnect(cookie_); }
  void Click(const Ref<mail::CommandBarControl>&, bool&) override { onCommand_(command_); }

private:
  Ref<mail::CommandBarControl> control_;
  // Refers to the handler inside AddinMenus, so a Button must not outlive the menus.
  const CommandHandler& onCommand_;
  MenuCommand command_;
  automation::EventSource<mail::CommandBarButtonEvents>::Cookie cookie_;
};

AddinMenus::AddinMenus(CommandHandler onCommand) : onCommand_(std::move(onCommand)) {}

// Takes the buttons down while onCommand_, which they refer to, still exists.
AddinMenus::~AddinMenus() { Delete(); }

const std::vector<Ref<mail::CommandBarControl>>& AddinMenus::Buttons() const { return controls_; }

void AddinMenus::Build(mail::CommandBars& bars, std::optional<SyncFacePictures> pictures) {
  // Stored before anything is built, because AddButton chooses the synchronize button's picture
  // from it.
  pictures_ = std::move(pictures);
  // The menu comes first: while the toolbar is built, AddButton looks at menuPopup_, which
  // BuildMenu sets.
  BuildMenu(*bars.Item(Variant("Menu Bar")));
  BuildToolbar(bars);
}

// Each button goes to the front, so the finished menu shows them in the
// reverse order of the table.
void AddinMenus::BuildMenu(mail::CommandBar& menuBar) {
  // clang-format off
  static constexpr ButtonLook kMenu[] = {
      {MenuCommand::About, "About Fenwold Tandera...", false, true},
      {MenuCommand::HelpContents, "&Help Contents...", true, false},
      {MenuCommand::OnlineSupport, "Fenwold &Online Support", false, true},
      {MenuCommand::CheckForUpdates, "Check For Updates", false, false},
      {MenuCommand::Preferences, "Preferences", false, false},
      {MenuCommand::Synchronize, "Synchronize Contacts", true, false},
  };
  // clang-format on
  menuBar.SetVisible(true);
  // The place given is the current count, so the popup goes in front of the last item: with 10
  // items it becomes the 10th and the old last one the 11th. The closing true makes it temporary,
  // so the client does not keep it after it exits.
  menuPopup_ = menuBar.Controls()->Add(int32_t{mail::msoControlPopup}, {}, {}, menuBar.Controls()->Count(), true);
  menuPopup_->SetCaption("&Fenwold");
  for (const ButtonLook& look : kMenu) AddButton(*menuPopup_->Controls(), look);
  menuPopup_->SetVisible(true);
}

void AddinMenus::BuildToolbar(mail::CommandBars& bars) {
  // clang-format off
  static constexpr ButtonLook kPopup[] = {
      {MenuCommand::AboutModally, "About Fenwold Tandera", false, true},
      {MenuCommand::HelpContents, "&Help Contents...", true, false},
      {MenuCommand::OnlineSupport, "Fenwold &Online Support", true, true},
      {MenuCommand::CheckForUpdates, "Check For Updates", false, false},
      {MenuCommand::Preferences, "Preferences", false, false},
      {MenuCommand::Synchronize, "&Synchronize Contacts", true, false},
  };
  // clang-format on
  ombrise::fwSyncDataShare& settings = SyncSettings();
  // The bar is temporary too, so its place lasts from one start to the next only through the
  // settings.
  toolbar_ = bars.Add(Variant("Tandera"), Variant::Missing(), Variant::Missing(), true);
  if (const auto row = SavedPlace(settings.ToolbarRowIndex())) toolbar_->SetRowIndex(*row);
  if (const auto position = SavedPlace(settings.ToolbarLocation())) toolbar_->SetPosition(*position);
  if (const auto left = SavedPlace(settings.ToolbarLeft())) toolbar_->SetLeft(*left);
  if (const auto top = SavedPlace(settings.ToolbarTop())) toolbar_->SetTop(*top);
  mail::CommandBarControls& controls = *toolbar_->Controls();
  toolbarPopup_ = controls.Add(int32_t{mail::msoControlPopup}, {}, {}, {}, true);
  toolbarPopup_->SetCaption("Fenwold Tandera");
  toolbarPopup_->SetBeginGroup(true);
  // Added at the end, since the default would put it in front of the popup.
  toolbarSync_ = AddButton(controls, {MenuCommand::Synchronize, "S&ynchronize Contacts", true, true}, true);
  // These also go to the front one by one: About, the first row, ends up last and Synchronize
  // first.
  for (const ButtonLook& look : kPopup) AddButton(*toolbarPopup_->Controls(), look);
  toolbar_->SetVisible(settings.ToolbarVisible());
  // Docked at the top at every start, whatever place was saved.
  toolbar_->SetPosition(mail::msoBarTop);
}

Ref<mail::CommandBarControl> AddinMenus::AddButton(mail::CommandBarControls& controls, const ButtonLook& look,
                                                    bool atEnd) {
  // A place of 1 puts the new button before all the others; a missing place appends it.
  const Ref<mail::CommandBarControl> button =
      controls.Add(int32_t{mail::msoControlButton}, {}, {}, atEnd ? Variant::Missing() : Variant(1), true);
  button->SetCaption(look.caption);
  if (look.iconAndCaption) button->SetStyle(kIconAndCaption);
  button->SetBeginGroup(look.beginGroup);
  if (look.command == MenuCommand::HelpContents) button->SetFaceId(kHelpFace);
  if (look.command == MenuCommand::Synchronize) {
    if (pictures_) {
      button->SetPicture(Variant(pictures_->picture));
      button->SetMask(Variant(pictures_->mask));
    } else {
      button->SetFaceId(kBuiltInSyncFace);
    }
    // The menu's own button has no tooltip.
    if (&controls != menuPopup_->Controls().get()) button->SetTooltipText(kSyncTooltip);
  }
  // The Button object listens until Delete destroys it; controls_ keeps the same control for
  // Buttons().
  buttons_.push_back(std::make_unique<Button>(button, onCommand_, look.command));
  controls_.push_back(button);
  return button;
}

void AddinMenus::SaveToolbar() {
  ombrise::fwSyncDataShare& settings = SyncSettings();
  try {
    if (!toolbar_) throw automation::RuntimeError(kObjectRequired, "kantrell");
    // The values are set one by one, so an error midway leaves the later ones as they were.
    settings.SetToolbarLocation(std::to_string(toolbar_->Position()));
    settings.SetToolbarRowIndex(std::to_string(toolbar_->RowIndex()));
    settings.SetToolbarLeft(std::to_string(toolbar_->Left()));
    settings.SetToolbarTop(std::to_string(toolbar_->Top()));
    settings.SetToolbarVisible(toolbar_->Visible());
  } catch (const automation::ComError& error) {
    if (error.Number() == kObjectRequired) {
      SpitLog("SaveToolbar: Toolbar not detected.  Setting as not visible.", 0);
      settings.SetToolbarVisible(false);
    } else {
      SpitLog("SaveToolbar: ERROR - " + error.Description(), 0);
    }
  }
  // Reached after a caught error as well, so the hidden state set for a missing toolbar is also
  // saved.
  settings.SaveManifest(false);
}

void AddinMenus::Delete() {
  for (Ref<mail::CommandBarControl>* control : {&menuPopup_, &toolbarPopup_, &toolbarSync_}) {
    // The test lets Delete run before Build or a second time, as when the destructor follows an
    // explicit call.
    if (*control) (*control)->Delete();
    *control = nullptr;
  }
  if (toolbar_) toolbar_->Delete();
  toolbar_ = nullptr;
  controls_.clear();
  // Destroying the Button objects disconnects their events. Each holds its own reference to its
  // control, so clearing controls_ first does no harm.
  buttons_.clear();
}

}  // namespace pellamor::kantrell
