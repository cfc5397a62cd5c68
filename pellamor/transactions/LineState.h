// What every line of a transaction and every collection of such lines holds
// besides its values: its state, the owner's object type, the owner's event
// sink, its Errors, and the gates a change passes. The lines and their
// collections differ only in which gate a setter takes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pellamor/base/RecordPart.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {

class pmEventSink;

class PELLAMOR_API LineState {
public:
  LineState();
  ~LineState();
  LineState(const LineState&) = delete;
  LineState& operator=(const LineState&) = delete;

  foEnumObjectState ObjectState() const noexcept { return state_; }
  void SetObjectState(foEnumObjectState value) noexcept { state_ = value; }
  // A collection's state: a Clean one reports Dirty while any of its lines
  // is not Clean (anyLineChanged() is asked only then).
  template <class AnyLineChanged> foEnumObjectState CollectionState(AnyLineChanged anyLineChanged) const {
    if (state_ != foObjectStateClean) return state_;
    return anyLineChanged() ? foObjectStateDirty : foObjectStateClean;
  }

  int32_t OwnerType() const noexcept { return ownerType_; }
  void SetOwnerType(int32_t value) noexcept { ownerType_ = value; }

  // The owner's sink; none for an owner whose type raises no line events.
  pmEventSink* Sink() const noexcept { return sink_.get(); }
  const automation::Ref<pmEventSink>& SinkRef() const noexcept { return sink_; }
  void SetSink(const automation::Ref<pmEventSink>& value);
  // Tells the owner that line amounts changed, so that it recomputes its
  // totals; nothing without a sink.
  void RaiseAmountChange() const;

  // Made on first use: a response's lines are many, and few are validated.
  automation::Ref<pmErrors> Errors() const;
  // Empties Errors where they were made.
  void ClearErrors() const;
  // True while Errors holds nothing.
  bool Passes() const;

  // The gate of a value that only a New line or collection takes: anything
  // else refuses it at any version (0x800403EA from `source`).
  void RequireNew(std::string_view source) const;
  // The gate of a change of a line or collection read from the product:
  // refused (0x800403EA from `source`) where the product never modifies the
  // owner's type, and an add-only one while the session's fwXML version is
  // 2.0 or lower; one that passes makes it Dirty.
  void AdmitChange(bool addOnly, std::string_view source);

private:
  foEnumObjectState state_ = foObjectStateNew;
  int32_t ownerType_ = 0;
  automation::Ref<pmEventSink> sink_;
  mutable automation::Ref<pmErrors> errors_;
};

// The element of a line of `stem` in one of its bodies: "ExpenseLineAdd",
// "ExpenseLineMod", "ExpenseLineRet".
PELLAMOR_API std::string LineElementIn(std::string_view stem, record::LineBody body);

// How a transaction's line of class L prepares itself to be written
// (record::LineKind::PreparedBy): a line new to its transaction that a
// modify sends takes the TxnLineID "-1" into its member TxnLineId, and
// keeps it.
template <class L, std::string L::*TxnLineId>
void NumberNewLineForModify(automation::Object& line, record::LineBody body) {
  std::string& txnLineId = static_cast<L&>(line).*TxnLineId;
  if (body == record::LineBody::Modify && txnLineId.empty()) txnLineId = "-1";
}

}  // namespace pellamor
