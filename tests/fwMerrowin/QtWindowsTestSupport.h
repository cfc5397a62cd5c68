// For the test programs that show the add-in's windows in real Qt widgets on
// the offscreen platform: one Qt application for the whole program, and the
// folder in the build tree where pictures of the windows are kept.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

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

// Registered once in each program that includes this header.
inline ::testing::Environment* const kQtWindows = ::testing::AddGlobalTestEnvironment(new QtWindows);

}  // namespace pellamor::kantrell::test_support
