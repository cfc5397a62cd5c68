/*
 * Lists the getters that late-bound clients reach by name on a report descriptor, leaving out the
 * setters that fill it while the report table is built.
 */
#include "pellamor/core/rptDescriptor.h"

#include "platform/automation/Dispatch.h"

namespace pellamor {

// The table is built on the first call and shared by all descriptors, so it must hold nothing
// particular to one object; Code and Description are inherited getters.
const automation::MemberTable* rptDescriptor::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("rptDescriptor", {
      Get<&rptDescriptor::HasTxns>("HasTxns"),
      Get<&rptDescriptor::NeedEntity>("NeedEntity"),
      Get<&rptDescriptor::NeedAccount>("NeedAccount"),
      Get<&rptDescriptor::NoDateAllowed>("NoDateAllowed"),
      Get<&rptDescriptor::NoCalendarAllowed>("NoCalendarAllowed"),
      Get<&rptDescriptor::ReportType>("ReportType"),
      Get<&rptDescriptor::Code>("Code"),
      Get<&rptDescriptor::ReportGroup>("ReportGroup"),
      Get<&rptDescriptor::Description>("Description"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
