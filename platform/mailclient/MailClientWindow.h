// The mail client's stand-in as a person sees it: a main window over one
// explorer, with the store's folders as a tree, the contacts of the folder
// the explorer shows, the explorer's menu bar as the window's menus and its
// other visible command bars as toolbars. A click on a menu item or a
// toolbar button is the command-bar control's Execute, so the add-in that
// made the control gets its Click.
//
// MailClient puts it together with the add-in host: the window, a Qt desktop
// that the add-ins it loads show their windows on, and their start and end.
//
// A QApplication must exist while either is used (forms::QtApplication makes
// one). Qt's own headers stay inside the window's source.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Object.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/qt/QtDisplay.h"
#include "platform/mail/AddInHost.h"
#include "platform/mail/Application.h"
#include "platform/mail/Explorer.h"

namespace pellamor::mailclient {

class MailClientWindow {
public:
  MailClientWindow(const automation::Ref<mail::Application>& application, automation::Ref<mail::Explorer> explorer);
  MailClientWindow(const MailClientWindow&) = delete;
  MailClientWindow& operator=(const MailClientWindow&) = delete;
  ~MailClientWindow();

  // Shows the window with the contacts of the explorer's folder as they are now.
  void Show();
  // Builds the menus and the toolbars anew from the explorer's command bars
  // as they are now: after an add-in has added its own.
  void ShowCommandBars();
  // A person's click on the item of a menu of the menu bar, each named by
  // its caption (access-key marks "&" ignored): false when there is no such
  // enabled item.
  bool ClickMenuItem(std::string_view menu, std::string_view item);
  // The captions of the items of a menu of the menu bar and of the buttons
  // of a toolbar, as they show from top to bottom and left to right ("-"
  // for a group line); empty when there is no such menu or toolbar.
  std::vector<std::string> MenuItems(std::string_view menu) const;
  std::vector<std::string> ToolbarButtons(std::string_view toolbar) const;
  // The folders as the tree shows them, each indented by two spaces per
  // level, and the contacts listed for the explorer's folder, by name.
  std::vector<std::string> FolderTree() const;
  std::vector<std::string> Contacts() const;
  // Saves a picture of the window as PNG, with the window over drawn over
  // its right half when there is one, as a person sees them both; false
  // when it cannot.
  bool SaveScreenshot(const std::filesystem::path& file, const QWidget* over = nullptr) const;
  // Lets the person work until the window is closed; the explorer closes
  // with the window, as the client's last window closes.
  void RunUntilClosed();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class MailClient {
public:
  // Opens an explorer on the Contacts folder of the application's store and
  // its window, and makes the Qt desktop the thread's host desktop.
  explicit MailClient(const automation::Ref<mail::Application>& application);
  MailClient(const MailClient&) = delete;
  MailClient& operator=(const MailClient&) = delete;

  // Shows the window, starts the add-in as the client's start does (its
  // welcome window shows over the window) and shows the bars it made.
  // Raises what AddInHost::Start raises.
  void Start(const mail::AddInManifest& manifest);

  // Saves a picture of the window with the form's window over it: an
  // add-in's window as a person sees it over the client's.
  bool SaveScreenshotWith(const forms::Form& over, const std::filesystem::path& file) const {
    return window_.SaveScreenshot(file, display_.Window(over));
  }

  mail::AddInHost& Host() noexcept { return host_; }
  MailClientWindow& Window() noexcept { return window_; }
  forms::QtDisplay& Screen() noexcept { return display_; }
  forms::Desktop& Desktop() noexcept { return desktop_; }

private:
  forms::QtDisplay display_;
  forms::Desktop desktop_{display_};
  forms::HostDesktopScope hostDesktop_{desktop_};
  MailClientWindow window_;
  // Last, so that it shuts the add-in down while the desktop still exists.
  mail::AddInHost host_;
};

}  // namespace pellamor::mailclient
