// Shows the form model in Qt Widgets: each loaded form is a top-level
// window, each control its widget, and the widgets' signals come back as the
// controls' user input. The model stays the truth: after every input the
// widget is set again from its control, so input that the form's rules drop
// leaves no trace on the screen.
//
// A QApplication must exist while the display is used. Qt's own headers stay
// inside the binder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Display.h"

class QWidget;

namespace pellamor::forms {

class QtDisplay : public Display {
public:
  QtDisplay();
  ~QtDisplay() override;

  // The window of a loaded form, the widget of a control; null when there is none.
  QWidget* Window(const Form& form) const;
  QWidget* Widget(const Control& control) const;
  // Saves a picture of the form's window as PNG; false when it cannot.
  bool SaveScreenshot(const Form& form, const std::filesystem::path& file) const;
  // What a person would see cut or drawn over in the form's window as it
  // shows now: each label, check box or option button whose text does not
  // fit its rectangle, each button whose text reaches its edges, and each
  // pair of shown controls of one container whose rectangles overlap (what a
  // frame covers is not shown). One line each, naming the controls; empty
  // when the window is clean.
  std::vector<std::string> LayoutFaults(const Form& form) const;
  // The picture boxes in the container, and in the frames in it, that show
  // on the screen with no picture drawn: their file is missing or unreadable.
  std::vector<std::string> EmptyPictures(const Container& container) const;
  // Where a control stands in its window as the screen shows it, when it
  // shows there (its widget and every widget around it shown); nothing when
  // it does not.
  struct Place {
    int32_t left;
    int32_t top;
  };
  std::optional<Place> ShownAt(const Control& control) const;
  // Whether the form's window is on the screen: shown, and drawn where the
  // windowing system shows it.
  bool OnScreen(const Form& form) const;
  // Runs input once the event loop runs next: inside a modal form's loop
  // when one is about to start, as a person's input arrives.
  static void WhenTheLoopRuns(std::function<void()> input);

  void FormLoaded(Form& form) override;
  void FormUnloaded(Form& form) override;
  void FormChanged(Form& form) override;
  void ControlChanged(Control& control) override;
  void Focus(Control& control) override;
  void BringToFront(Form& form) override;
  void Repaint(Form& form) override;
  void RunModal(Form& form) override;
  int32_t ShowMessageBox(const MessageBox& box) override;
  void DoEvents() override;
  void ScreenPointerChanged(Pointer pointer) override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The Qt application of a program that has none of its own, without Qt's
// headers: on the offscreen platform unless QT_QPA_PLATFORM names another
// (what a test of the windows of a layer above the binder needs), or for a
// person, on the display of the session the program runs in.
class QtApplication {
public:
  enum class Screen { Offscreen, Session };
  explicit QtApplication(Screen screen = Screen::Offscreen);
  QtApplication(const QtApplication&) = delete;
  QtApplication& operator=(const QtApplication&) = delete;
  ~QtApplication();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pellamor::forms
