/*
 * Builds and edits the tree of command bars in memory: a collection of bars, each with a
 * collection of controls, in which a popup carries a further collection. The collections own their
 * elements through strong references, while each element points back to its collection only
 * weakly, so parent and child don't keep each other alive. An Add checks its arguments, creates
 * the element, sets its owner and then stores it; Delete goes the other way, through the owner to
 * Remove. The member tables offer the same methods to callers that go by name.
 */
#include "platform/mail/CommandBars.h"

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"

#include <algorithm>

namespace pellamor::mail {
namespace {

using automation::Ref;
using automation::Variant;
namespace errors = automation::errors;

// The client's own menus, which every explorer's menu bar starts with.
constexpr const char* kMenuBarMenus[] = {"&File", "&Edit", "&View", "&Go", "&Tools", "&Actions", "&Help"};

// An optional argument counts as left out when it is missing or empty. A zero is given, so a
// before of 0 reaches the range check and is refused instead of meaning the end.
bool IsGiven(const Variant& argument) { return !argument.IsMissing() && !argument.IsEmpty(); }

// Elements are matched by address, not by caption or name, so a twin with the same caption stays.
// An element that is no longer held changes nothing, which makes a second Delete harmless.
template <class T> void Erase(std::vector<Ref<T>>& elements, const T& element) {
  std::erase_if(elements, [&element](const Ref<T>& held) { return held.get() == &element; });
}

}  // namespace

// Only a popup gets a collection; for a button controls_ stays null, and Controls() tells the two
// apart by that.
CommandBarControl::CommandBarControl(int32_t type, bool temporary)
    : type_(type),
      temporary_(temporary),
      controls_(type == msoControlPopup ? automation::New<CommandBarControls>() : nullptr) {}

Ref<CommandBarControls> CommandBarControl::Controls() const {
  if (!controls_) throw automation::RuntimeError(errors::MemberNotFound);
  return controls_;
}

void CommandBarControl::Delete() {
  // The locked reference keeps the collection alive until Remove returns. A control without a
  // living owner is left as it is.
  if (Ref<CommandBarControls> owner = owner_.Lock()) owner->Remove(*this);
}

bool CommandBarControl::Execute() {
  bool cancelDefault = false;
  // Holds the control for the length of the call, since a sink may delete it from its bar and so
  // drop the collection's reference.
  const Ref<CommandBarControl> self(this);
  // The sinks share one flag, so one of them can undo what another has set.
  events_.Raise([&](CommandBarButtonEvents& sink) { sink.Click(self, cancelDefault); });
  return cancelDefault;
}

const automation::MemberTable* CommandBarControl::Members() const noexcept {
  using namespace automation;
  using C = CommandBarControl;
  // clang-format off
  static const MemberTable table("CommandBarControl", {
      Get<&C::Type>("Type"),
      MemberLine(Get<&C::Caption>("Caption"), Let<&C::SetCaption>("Caption")),
      MemberLine(Get<&C::Style>("Style"), Let<&C::SetStyle>("Style")),
      MemberLine(Get<&C::FaceId>("FaceId"), Let<&C::SetFaceId>("FaceId")),
      MemberLine(Get<&C::TooltipText>("TooltipText"), Let<&C::SetTooltipText>("TooltipText")),
      MemberLine(Get<&C::BeginGroup>("BeginGroup"), Let<&C::SetBeginGroup>("BeginGroup")),
      MemberLine(Get<&C::Visible>("Visible"), Let<&C::SetVisible>("Visible")),
      MemberLine(Get<&C::Picture>("Picture"), Set<&C::SetPicture>("Picture")),
      MemberLine(Get<&C::Mask>("Mask"), Set<&C::SetMask>("Mask")),
      Get<&C::Controls>("Controls"),
      Method<&C::Delete>("Delete"),
      Method<&C::Execute>("Execute"),
  });
  // clang-format on
  return &table;
}

Ref<CommandBarControl> CommandBarControls::Item(int32_t index) const {
  if (index < 1 || index > Count()) throw automation::RuntimeError(errors::SubscriptOutOfRange);
  // Callers count from 1 and the vector from 0: Item(1) is controls_[0].
  return controls_[static_cast<size_t>(index - 1)];
}

Ref<CommandBarControl> CommandBarControls::Add(const Variant& type, const Variant& /*id*/, const Variant& /*parameter*/,
                                               const Variant& before, const Variant& temporary) {
  const int32_t kind = IsGiven(type) ? type.ToLong() : msoControlButton;
  if (kind != msoControlButton && kind != msoControlPopup) throw automation::RuntimeError(errors::InvalidProcedureCall);
  const int32_t place = IsGiven(before) ? before.ToLong() : Count() + 1;
  // Count() + 1 is allowed and means the end. With three controls, 2 inserts at index 1 and moves
  // the old second to third place, 4 appends, and 0 or 5 raises error 5 before anything has
  // changed.
  if (place < 1 || place > Count() + 1) throw automation::RuntimeError(errors::InvalidProcedureCall);
  auto control = automation::New<CommandBarControl>(kind, IsGiven(temporary) && temporary.ToBool());
  control->SetOwner(this);
  controls_.insert(controls_.begin() + (place - 1), control);
  return control;
}

void CommandBarControls::Remove(const CommandBarControl& control) { Erase(controls_, control); }

const automation::MemberTable* CommandBarControls::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("CommandBarControls", {
      Get<&CommandBarControls::Count>("Count"),
      Default(Method<&CommandBarControls::Item>("Item")),
      Method<&CommandBarControls::Add>("Add"),
  });
  // clang-format on
  return &table;
}

CommandBar::CommandBar(std::string name, int32_t position, bool temporary)
    : name_(std::move(name)), position_(position), temporary_(temporary),
      controls_(automation::New<CommandBarControls>()) {}

void CommandBar::SetPosition(int32_t position) {
  // Relies on the enum's values running without a gap from 0 to 4. A refused value leaves the old
  // position in place.
  if (position < msoBarLeft || position > msoBarFloating) throw automation::RuntimeError(errors::InvalidProcedureCall);
  position_ = position;
}

void CommandBar::Delete() {
  if (Ref<CommandBars> owner = owner_.Lock()) owner->Remove(*this);
}

const automation::MemberTable* CommandBar::Members() const noexcept {
  using namespace automation;
  using B = CommandBar;
  // clang-format off
  static const MemberTable table("CommandBar", {
      Get<&B::Name>("Name"),
      MemberLine(Get<&B::Visible>("Visible"), Let<&B::SetVisible>("Visible")),
      MemberLine(Get<&B::Position>("Position"), Let<&B::SetPosition>("Position")),
      MemberLine(Get<&B::RowIndex>("RowIndex"), Let<&B::SetRowIndex>("RowIndex")),
      MemberLine(Get<&B::Left>("Left"), Let<&B::SetLeft>("Left")),
      MemberLine(Get<&B::Top>("Top"), Let<&B::SetTop>("Top")),
      Get<&B::Controls>("Controls"),
      Method<&B::Delete>("Delete"),
  });
  // clang-format on
  return &table;
}

CommandBars::CommandBars() {
  auto menuBar = automation::New<CommandBar>("Menu Bar", msoBarTop, false);
  menuBar->SetVisible(true);
  // No place is given, so each popup goes to the end and the array's order becomes the menu's
  // order.
  for (const char* caption : kMenuBarMenus)
    menuBar->Controls()->Add(int32_t{msoControlPopup}, {}, {}, {}, {})->SetCaption(caption);
  menuBar->SetOwner(this);
  bars_.push_back(menuBar);
}

Ref<CommandBar> CommandBars::Item(const Variant& index) const {
  // A string is taken as a name even when it holds digits: "1" looks for a bar called 1, not for
  // the first bar.
  if (index.Type() == automation::VarType::String) {
    for (const Ref<CommandBar>& bar : bars_)
      if (automation::EqualsNoCase(bar->Name(), index.AsString())) return bar;
    throw automation::RuntimeError(errors::InvalidProcedureCall);
  }
  const int32_t position = index.ToLong();
  if (position < 1 || position > Count()) throw automation::RuntimeError(errors::InvalidProcedureCall);
  return bars_[static_cast<size_t>(position - 1)];
}

Ref<CommandBar> CommandBars::Add(const Variant& name, const Variant& position, const Variant& /*menuBar*/,
                                 const Variant& temporary) {
  // The default name counts the bars already there, so the first unnamed bar beside the menu bar
  // becomes "Custom 2". It goes through the same check for duplicates as a given name.
  const std::string barName = IsGiven(name) ? name.ToString() : "Custom " + std::to_string(Count() + 1);
  for (const Ref<CommandBar>& bar : bars_)
    if (automation::EqualsNoCase(bar->Name(), barName)) throw automation::RuntimeError(errors::InvalidProcedureCall);
  auto bar = automation::New<CommandBar>(barName, msoBarFloating, IsGiven(temporary) && temporary.ToBool());
  // SetPosition can raise error 5, so it runs before the bar is stored; a bad position leaves no
  // half-made bar in the list.
  if (IsGiven(position)) bar->SetPosition(position.ToLong());
  bar->SetOwner(this);
  bars_.push_back(bar);
  return bar;
}

void CommandBars::Remove(const CommandBar& bar) { Erase(bars_, bar); }

const automation::MemberTable* CommandBars::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("CommandBars", {
      Get<&CommandBars::Count>("Count"),
      Default(Method<&CommandBars::Item>("Item")),
      Method<&CommandBars::Add>("Add"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::mail
