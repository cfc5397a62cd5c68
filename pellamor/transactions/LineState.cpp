/*
 * Keeps the state, error list and event sink that lines share, and decides whether a change may go
 * through. The error list stays null until Errors() is asked for, so clearing and the pass test
 * treat null as empty.
 */
#include "pellamor/transactions/LineState.h"

#include "pellamor/base/pmEventSink.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/transactions/LineOwners.h"

namespace pellamor {

LineState::LineState() = default;
LineState::~LineState() = default;

void LineState::SetSink(const automation::Ref<pmEventSink>& value) { sink_ = value; }

void LineState::RaiseAmountChange() const { pellamor::RaiseAmountChange(sink_.get()); }

automation::Ref<pmErrors> LineState::Errors() const {
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

void LineState::ClearErrors() const {
  if (errors_) errors_->Clear();
}

bool LineState::Passes() const { return !errors_ || errors_->Count() == 0; }

void LineState::RequireNew(std::string_view source) const {
  if (state_ != foObjectStateNew) throw errors::FieldCannotBeModified.Error(source);
}

void LineState::AdmitChange(bool addOnly, std::string_view source) {
  if (state_ == foObjectStateNew) return;
  // The version matters only to add-only changes: one at fwXML 2.0 throws and leaves the state as
  // it was, while at 2.1 a modifiable owner's line turns Dirty.
  if (!IsModifiableOwnerType(ownerType_) || (addOnly && Session().fwXMLVersionNumber <= FwXML(2)))
    throw errors::FieldCannotBeModified.Error(source);
  state_ = foObjectStateDirty;
}

std::string LineElementIn(std::string_view stem, record::LineBody body) {
  using record::LineBody;
  // Any body other than Saved or Modify gets the add suffix.
  const std::string_view suffix = body == LineBody::Saved ? "Ret" : body == LineBody::Modify ? "Mod" : "Add";
  return std::string(stem) + std::string(suffix);
}

}  // namespace pellamor
