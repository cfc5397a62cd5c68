// The library's one window: the modal notice that the XML 4.0 parser is
// missing, with a link to its installer.
//
// The notice is a toolkit-free form: this class holds what it shows and what
// its controls do, and whoever shows windows in the host (the forms layer)
// presents it through a modal presenter. A send that cannot create its
// response document shows the notice and waits until the user has closed
// it, then raises "Microsoft XML 4.0 parser not installed.".
#pragma once

#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API frmUpdateXML {
public:
  // A fixed dialog without minimize or maximize button, kept out of the
  // taskbar, 6060 by 3375 twips; every control in Arial 9.75 point, centred.
  struct Control {
    std::string_view name;
    std::string_view text;
    int left, top, width, height;  // twips
  };
  static constexpr int kWidth = 6060;
  static constexpr int kHeight = 3375;
  static constexpr std::string_view kFontName = "Arial";
  static constexpr double kFontSize = 9.75;

  static constexpr std::string_view kCaption = "ERROR - This application cannot continue.";
  // A transparent label.
  static constexpr Control kLabel1{
      "Label1",
      "The installation of the Microsoft XML Parser version 4.0 is either missing or corrupted.  This "
      "application will not function until the parser installation has been corrected.  Click on the "
      "following link to upgrade your installation and then select \"Open\" when prompted.  After upgrading "
      "your parser installation you will need to restart this application.",
      120, 240, 5715, 1515};
  // A transparent label shown as a link: blue, underlined, with a hand pointer.
  static constexpr Control kLabel2{"Label2", "Upgrade installation of the Microsoft XML 4.0 Parser", 420, 2160,
                                   5055, 255};
  static constexpr Control kCommand1{"Command1", "Ok", 2520, 2700, 1035, 375};

  // The parser's installer on the maker's download server.
  static constexpr std::string_view kInstallerAddress = "https://downloads.brennick.com/msxml.msi";

  bool IsOpen() const noexcept { return open_; }
  // The link: asks the desktop to open the installer; the notice stays open.
  // Whether that worked is not looked at.
  void Label2_Click();
  // "Ok", and the window's close box: closes the notice.
  void Command1_Click() noexcept { open_ = false; }

private:
  bool open_ = true;
};

// Shows the notice modally and returns once the user has closed it.
using ModalNoticePresenter = void (*)(frmUpdateXML& notice);

// Installs the presenter through which a send shows the parser notice, a
// new notice each time; null shows nothing. Returns the one it replaces.
PELLAMOR_API ModalNoticePresenter SetParserNoticePresenter(ModalNoticePresenter presenter) noexcept;

}  // namespace pellamor
