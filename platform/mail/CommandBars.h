// Office command bars as an inspectable tree: bars holding controls, popups
// holding controls of their own, and buttons whose Click a test can fire.
//
// Nothing is drawn. The tree keeps what callers set (captions, faces,
// positions, visibility) so that tests can look at the menus an add-in made,
// and Execute stands for the user's click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/Events.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::mail {

// MsoControlType and MsoBarPosition values that callers use.
enum MsoControlType : int32_t { msoControlButton = 1, msoControlPopup = 10 };
enum MsoBarPosition : int32_t { msoBarLeft = 0, msoBarTop = 1, msoBarRight = 2, msoBarBottom = 3, msoBarFloating = 4 };

class CommandBarControl;
class CommandBarControls;

class PELLAMOR_API CommandBarButtonEvents {
public:
  virtual ~CommandBarButtonEvents() = default;
  virtual void Click(const automation::Ref<CommandBarControl>& /*ctrl*/, bool& /*cancelDefault*/) {}
};

class PELLAMOR_API CommandBarControl : public automation::Object {
public:
  explicit CommandBarControl(int32_t type, bool temporary);

  int32_t Type() const noexcept { return type_; }
  bool Temporary() const noexcept { return temporary_; }
  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  int32_t Style() const noexcept { return style_; }
  void SetStyle(int32_t style) noexcept { style_ = style; }
  int32_t FaceId() const noexcept { return faceId_; }
  void SetFaceId(int32_t faceId) noexcept { faceId_ = faceId; }
  const std::string& TooltipText() const noexcept { return tooltip_; }
  void SetTooltipText(const std::string& text) { tooltip_ = text; }
  bool BeginGroup() const noexcept { return beginGroup_; }
  void SetBeginGroup(bool begin) noexcept { beginGroup_ = begin; }
  bool Visible() const noexcept { return visible_; }
  void SetVisible(bool visible) noexcept { visible_ = visible; }
  const automation::Variant& Picture() const noexcept { return picture_; }
  void SetPicture(const automation::Variant& picture) { picture_ = picture; }
  const automation::Variant& Mask() const noexcept { return mask_; }
  void SetMask(const automation::Variant& mask) { mask_ = mask; }
  // A popup's controls; error 438 for a button.
  automation::Ref<CommandBarControls> Controls() const;
  // Takes the control out of the bar or popup that holds it.
  void Delete();
  // The user's click: Click to every sink; returns CancelDefault as the
  // sinks left it.
  bool Execute();

  automation::EventSource<CommandBarButtonEvents>& Events() noexcept { return events_; }
  const automation::MemberTable* Members() const noexcept override;

  // For the collection that holds the control.
  void SetOwner(CommandBarControls* owner) { owner_ = owner; }

private:
  int32_t type_;
  bool temporary_;
  std::string caption_;
  int32_t style_ = 0;
  int32_t faceId_ = 0;
  std::string tooltip_;
  bool beginGroup_ = false;
  bool visible_ = true;
  automation::Variant picture_;
  automation::Variant mask_;
  automation::Ref<CommandBarControls> controls_;
  automation::WeakRef<CommandBarControls> owner_;
  automation::EventSource<CommandBarButtonEvents> events_;
};

class PELLAMOR_API CommandBarControls : public automation::Object {
public:
  int32_t Count() const noexcept { return static_cast<int32_t>(controls_.size()); }
  // 1-based; error 9 outside 1..Count.
  automation::Ref<CommandBarControl> Item(int32_t index) const;
  // type: msoControlButton or msoControlPopup (error 5 for others); before:
  // the 1-based place of the new control, at the end when missing.
  automation::Ref<CommandBarControl> Add(const automation::Variant& type, const automation::Variant& id,
                                         const automation::Variant& parameter, const automation::Variant& before,
                                         const automation::Variant& temporary);
  void Remove(const CommandBarControl& control);

  const automation::MemberTable* Members() const noexcept override;

private:
  std::vector<automation::Ref<CommandBarControl>> controls_;
};

class CommandBars;

class PELLAMOR_API CommandBar : public automation::Object {
public:
  CommandBar(std::string name, int32_t position, bool temporary);

  const std::string& Name() const noexcept { return name_; }
  bool Temporary() const noexcept { return temporary_; }
  bool Visible() const noexcept { return visible_; }
  void SetVisible(bool visible) noexcept { visible_ = visible; }
  int32_t Position() const noexcept { return position_; }
  // Error 5 outside msoBarLeft..msoBarFloating.
  void SetPosition(int32_t position);
  int32_t RowIndex() const noexcept { return rowIndex_; }
  void SetRowIndex(int32_t rowIndex) noexcept { rowIndex_ = rowIndex; }
  int32_t Left() const noexcept { return left_; }
  void SetLeft(int32_t left) noexcept { left_ = left; }
  int32_t Top() const noexcept { return top_; }
  void SetTop(int32_t top) noexcept { top_ = top; }
  automation::Ref<CommandBarControls> Controls() const noexcept { return controls_; }
  void Delete();

  const automation::MemberTable* Members() const noexcept override;

  void SetOwner(CommandBars* owner) { owner_ = owner; }

private:
  std::string name_;
  int32_t position_;
  bool temporary_;
  bool visible_ = false;
  int32_t rowIndex_ = 0;
  int32_t left_ = 0;
  int32_t top_ = 0;
  automation::Ref<CommandBarControls> controls_;
  automation::WeakRef<CommandBars> owner_;
};

// An explorer's bars; "Menu Bar" is there from the start, visible, with the
// client's top-level menus.
class PELLAMOR_API CommandBars : public automation::Object {
public:
  CommandBars();

  int32_t Count() const noexcept { return static_cast<int32_t>(bars_.size()); }
  // By 1-based position or by name (case ignored); error 5 when there is none.
  automation::Ref<CommandBar> Item(const automation::Variant& index) const;
  // Error 5 when a bar of that name exists.
  automation::Ref<CommandBar> Add(const automation::Variant& name, const automation::Variant& position,
                                  const automation::Variant& menuBar, const automation::Variant& temporary);
  void Remove(const CommandBar& bar);

  const automation::MemberTable* Members() const noexcept override;

private:
  std::vector<automation::Ref<CommandBar>> bars_;
};

}  // namespace pellamor::mail
