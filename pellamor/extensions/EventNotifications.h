// The reader of the event notifications that the product delivers to a
// subscriber: a company-file UI event, a menu extension the user chose, or a
// data event. fwEvent needs no session and sends nothing; apart from
// ParseXML its members are fields that the client may also use freely.
#pragma once

#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API fwEvent : public LibraryObject {
public:
  // Reads one notification: its kind, the company file and the product, and
  // what the kind tells; every field it does not read keeps its value. A
  // text without a notification's elements raises the DOM's errors.
  void ParseXML(const std::string& EventXML);

  fwEventTypes EventType = {};
  std::string CompanyPath;
  std::string ProductName;
  std::string MajorVersion;
  std::string MinorVersion;
  bool CompanyfileOpened = false;
  bool AutomaticLogin = false;
  bool NewCompany = false;
  automation::Date DataEventRecoveryTime;
  automation::Date LastRestoreTime;
  automation::Date LastCondenseTime;
  std::string ListID;
  std::string AfterMergeListID;
  std::string TxnId;
  std::string RefNumber;
  fwListEventOperations fwListEventOp = {};
  fwTxnEventOperations fwTxnEventOp = {};
  std::string EventTag;

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
