// The settings of one company file: its path and company, the Outlook folders
// that belong to it, which contact types are synchronised and how their fields
// are mapped, how contacts are filed, the filters, the conflict rule, the
// dates of the last synchronisations, the option of the next run and the
// pending changes of contact types. They live in memory; the settings object
// writes them to the settings file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fwSyncDataShare/DateText.h"
#include "fwSyncDataShare/EnumTypes.h"
#include "fwSyncDataShare/PublicVariable.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::automation {
class MemberTable;
}

namespace pellamor::ombrise {

// The date that stands for "never synchronised": 16 January 1981, 21:52, a
// local time, as the settings files of earlier versions hold it.
inline constexpr automation::Date kNeverSynchronised = automation::Date::FromSerial(29602.0 + 1312.0 / 1440.0);

// The date of a last synchronisation. Zero means never: reading it then
// stores and reports kNeverSynchronised, so the next save writes that date.
class PELLAMOR_API SyncDate {
public:
  // The date as a date text (DateText.h): ISO 8601, ending in Z when the
  // date was stored as a UTC time.
  std::string Text();
  // Reads a date text, ISO or the general date form of earlier versions;
  // error 13 (Type mismatch) for a text that is no time, and the date stays
  // as it was.
  void SetText(const std::string& text);
  void ResetToDefault();

private:
  StoredTime value_;
};

class PELLAMOR_API fwDatabase : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  // ---- Public variables, in the order of the type library.
  OMBRISE_PUBLIC_VARIABLE(std::string, ArchiveFolderID);
  OMBRISE_PUBLIC_VARIABLE(bool, XMLTrace);
  // The Outlook contact fields that receive the accounting fields, or "Not Mapped".
  OMBRISE_PUBLIC_VARIABLE(std::string, CustCompanyMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustPhoneMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustAltPhoneMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustEmailMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustFaxMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustContactMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustAltContactMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustBillToMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustShipToMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustNotesMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustFullNameMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustFileAs);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendCompanyMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendPhoneMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendAltPhoneMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendEmailMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendFaxMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendContactMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendAltContactMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendAddressMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendNotesMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendFullNameMap);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendFileAs);
  OMBRISE_PUBLIC_VARIABLE(bool, SyncRestrictPersonal);
  OMBRISE_PUBLIC_VARIABLE(bool, SyncRestrictPrivate);
  OMBRISE_PUBLIC_VARIABLE(std::string, SyncFolderID);
  OMBRISE_PUBLIC_VARIABLE(fwConflictAction, SyncConflictAction);
  OMBRISE_PUBLIC_VARIABLE(bool, SyncInitialPending);

  // ---- Property procedures.
  // Kept as the text "True" or "False"; reading it before it was ever set is
  // error 13 (Type mismatch).
  void SetISActive(bool value);
  bool ISActive() const;

  OMBRISE_PUBLIC_VARIABLE(std::string, FilePath);  // the key in fwDatabases
  OMBRISE_PUBLIC_VARIABLE(std::string, CompanyName);
  OMBRISE_PUBLIC_VARIABLE(std::string, RootFolderID);
  OMBRISE_PUBLIC_VARIABLE(std::string, CustFolderID);
  OMBRISE_PUBLIC_VARIABLE(std::string, VendFolderID);

  // The dates as text (see SyncDate). Storing a customer or vendor date also
  // clears that type's mapping flag: its new mapping has now been synchronised.
  void SetCustomerLastSyncDate(const std::string& text);
  std::string CustomerLastSyncDate();
  void SetVendorLastSyncDate(const std::string& text);
  std::string VendorLastSyncDate();
  void SetLastSyncDate(const std::string& text);
  std::string LastSyncDate();

  OMBRISE_PUBLIC_VARIABLE(bool, IncludeJobs);
  // Leaving a contact type out also forgets its folder and resets its date,
  // so that including it again starts afresh.
  void SetIncludeCustomers(bool value);
  bool IncludeCustomers() const noexcept { return includeCustomers_; }
  void SetIncludeVendors(bool value);
  bool IncludeVendors() const noexcept { return includeVendors_; }

  OMBRISE_PUBLIC_VARIABLE(ktRunInitialOpt, InitialRun);  // not range-checked
  OMBRISE_PUBLIC_VARIABLE(std::string, DirtyFile);

  // Setting a mapping flag asks for an initial pull of that contact type at
  // the next run, or of both when the other flag is set too.
  void SetCustMappingAltered(bool value);
  bool CustMappingAltered() const noexcept { return custMappingAltered_; }
  void SetVendMappingAltered(bool value);
  bool VendMappingAltered() const noexcept { return vendMappingAltered_; }

  // The pending changes of contact types, at positions 1 to
  // EntTypeModifyCount. Setting appends at the end whatever iIndex says;
  // reading a position outside the list is error 9 (Subscript out of range).
  void SetEntTypeModify(int16_t iIndex, ktEntTypeModify value);
  ktEntTypeModify EntTypeModify(int16_t iIndex) const;
  void EntTypeModifyClear() noexcept { entTypeModify_.clear(); }
  int16_t EntTypeModifyCount() const noexcept { return static_cast<int16_t>(entTypeModify_.size()); }

private:
  std::string isActive_;
  SyncDate customerLastSyncDate_;
  SyncDate vendorLastSyncDate_;
  SyncDate lastSyncDate_;
  bool includeCustomers_ = false;
  bool includeVendors_ = false;
  bool custMappingAltered_ = false;
  bool vendMappingAltered_ = false;
  std::vector<ktEntTypeModify> entTypeModify_;
};

}  // namespace pellamor::ombrise
