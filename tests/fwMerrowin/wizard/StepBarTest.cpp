// The step bar over the wizards' pages: its arrows are pictures the add-in
// ships beside itself, so the bar shows them wherever the add-in lies.
#include <array>
#include <cstdint>
#include <fstream>

#include "fwMerrowin/wizard/SmallDialogs.h"
#include "fwMerrowin/wizard/StepBar.h"
#include "tests/fwMerrowin/wizard/WizardTestSupport.h"
#include "tests/support/BuiltPaths.h"

namespace pellamor::kantrell {
namespace {

struct PictureHeader {
  std::string signature;
  int32_t width = 0;
  int32_t height = 0;
};

// The signature and the size a GIF file opens with.
PictureHeader ReadGifHeader(const std::filesystem::path& file) {
  std::array<unsigned char, 10> bytes{};
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  return {std::string(bytes.begin(), bytes.begin() + 6), bytes[6] | bytes[7] << 8, bytes[8] | bytes[9] << 8};
}

class StepBarTest : public test_support::WizardTest {
 protected:
  forms::AddInFolder shipped{pellamor::test_support::BuiltPath("KANTRELL_ADDIN_FOLDER")};
  frmWizard shown{desktop.desktop, review, shipped, company};
};

TEST_F(StepBarTest, TheArrowsAreThePicturesTheAddinShips) {
  WizardControls& ui = shown.UI();
  LightStep(ui.lblStep, ui.PicArrow, shipped, 1);

  for (int32_t arrow = 0; arrow < ui.PicArrow.Count(); ++arrow) {
    const char* expected = arrow == 1 ? "\\Images\\arrow_selected.gif" : "\\Images\\Arrow.gif";
    ASSERT_EQ(ui.PicArrow[arrow].Picture(), shipped.Picture(expected)) << arrow;
    const PictureHeader header = ReadGifHeader(ui.PicArrow[arrow].Picture());
    EXPECT_EQ(header.signature, "GIF89a") << arrow;
    EXPECT_EQ(header.width, 16) << arrow;
    EXPECT_EQ(header.height, 16) << arrow;
  }
}

// The connecting splash's whole face is its picture, as large as the window.
TEST_F(StepBarTest, TheConnectingSplashShowsThePictureTheAddinShips) {
  frmFWConn splash(desktop.desktop, shipped);
  splash.Show(forms::ShowMode::Modeless);
  const std::filesystem::path picture = splash.UI().picConnecting.Picture();
  ASSERT_EQ(picture, shipped.Picture("\\Images\\connecting.gif"));
  const PictureHeader header = ReadGifHeader(picture);
  EXPECT_EQ(header.signature, "GIF89a");
  EXPECT_EQ(header.width, splash.UI().picConnecting.Width());
  EXPECT_EQ(header.height, splash.UI().picConnecting.Height());
  splash.Unload();
}

}  // namespace
}  // namespace pellamor::kantrell
