// For the test programs that show the add-in's windows in real Qt widgets on
// the offscreen platform: one Qt application for the whole program, and the
// folder in the build tree where pictures of the windows are kept, each
// window checked as it is pictured.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/qt/QtDisplay.h"
#include "tests/support/BuiltPaths.h"

namespace pellamor::kantrell::test_support {

inline std::filesystem::path PicturesFolder() {
  return pellamor::test_support::BuiltPath("KANTRELL_PICTURES_FOLDER");
}

// The Qt application and the pictures' folder, shared by the whole program.
class QtWindows : public ::testing::Environment {
public:
  void SetUp() override {
    std::filesystem::create_directories(PicturesFolder());
    application_ = std::make_unique<forms::QtApplication>();
  }
  void TearDown() override { application_.reset(); }

private:
  std::unique_ptr<forms::QtApplication> application_;
};

// Saves the window's picture; the file's size, 0 when none was written. The
// window as pictured cuts no text and draws no control over another.
inline uintmax_t Picture(const forms::QtDisplay& display, const forms::Form& form, const std::string& name) {
  EXPECT_EQ(display.LayoutFaults(form), std::vector<std::string>{}) << name;
  const std::filesystem::path file = PicturesFolder() / (name + ".png");
  std::filesystem::remove(file);
  if (!display.SaveScreenshot(form, file)) return 0;
  return std::filesystem::file_size(file);
}

// A page of the wizard as Picture keeps it, every picture on it drawn: the
// band at the top, the status pictures beside the tallies.
inline uintmax_t WizardPicture(const forms::QtDisplay& display, const forms::Form& wizard, const std::string& name) {
  EXPECT_EQ(display.EmptyPictures(wizard), std::vector<std::string>{}) << name;
  return Picture(display, wizard, name);
}

// Registered once in each program that includes this header.
inline ::testing::Environment* const kQtWindows = ::testing::AddGlobalTestEnvironment(new QtWindows);

}  // namespace pellamor::kantrell::test_support
