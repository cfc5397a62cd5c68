// One report that the library can request: a row of the report table, with
// the request kind, the report group and what the report needs or refuses.
//
// A descriptor stands in its table like any enumeration row (it is a
// pmEnumValue, keyed by its description without blanks); clients see it
// through its own interface, whose members are read-only.
#pragma once

#include "pellamor/core/ReportEnumTypes.h"
#include "pellamor/core/pmEnumValue.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API rptDescriptor : public pmEnumValue {
public:
  bool HasTxns() const noexcept { return hasTxns_; }
  bool NeedEntity() const noexcept { return needEntity_; }
  bool NeedAccount() const noexcept { return needAccount_; }
  bool NoDateAllowed() const noexcept { return noDateAllowed_; }
  bool NoCalendarAllowed() const noexcept { return noCalendarAllowed_; }
  fwEnumReportType ReportType() const noexcept { return reportType_; }
  fwEnumReportGroups ReportGroup() const noexcept { return reportGroup_; }

  // Used only while the library builds the report table.
  void SetReportType(fwEnumReportType value) noexcept { reportType_ = value; }
  void SetReportGroup(fwEnumReportGroups value) noexcept { reportGroup_ = value; }
  void SetNeedAccount(bool value) noexcept { needAccount_ = value; }
  void SetNeedEntity(bool value) noexcept { needEntity_ = value; }
  void SetNoCalendarAllowed(bool value) noexcept { noCalendarAllowed_ = value; }
  void SetNoDateAllowed(bool value) noexcept { noDateAllowed_ = value; }
  void SetHasTxns(bool value) noexcept { hasTxns_ = value; }

  const automation::MemberTable* Members() const noexcept override;

private:
  fwEnumReportType reportType_{};
  fwEnumReportGroups reportGroup_{};
  bool needAccount_ = false;
  bool needEntity_ = false;
  bool noCalendarAllowed_ = false;
  bool noDateAllowed_ = false;
  bool hasTxns_ = false;
};

}  // namespace pellamor
