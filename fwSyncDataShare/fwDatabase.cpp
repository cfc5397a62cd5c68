/*
 * Holds the state of one company file and the rules that tie its properties together. Storing a
 * contact type's date clears its mapping flag, setting a mapping flag picks the option of the next
 * run, and leaving a type out drops its folder and date. Dates pass through SyncDate, which fills
 * in a default when an unset one is read. The member table exposes the same setters by name, so
 * these side effects also apply to callers that come through automation.
 */
#include "fwSyncDataShare/fwDatabase.h"

#include <limits>

#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/VbConvert.h"

namespace pellamor::ombrise {
namespace {

// The list's positions are 16-bit; appending beyond them changes nothing.
constexpr size_t kMaxEntTypeModifyEntries = std::numeric_limits<int16_t>::max();

}  // namespace

// Not const, because reading a zero date replaces it with the default before the text is made.
// That is why the date getters of fwDatabase are not const either.
std::string SyncDate::Text() {
  if (value_.time.IsZero()) ResetToDefault();
  return DateTextOf(value_);
}

void SyncDate::SetText(const std::string& text) {
  // Parsed into a local first, so a text that cannot be read raises before the stored date is
  // touched.
  const std::optional<StoredTime> read = ReadDateText(text);
  if (!read) throw automation::RuntimeError(automation::errors::TypeMismatch);
  value_ = *read;
}

// Marks the default as not being a UTC time, so its text carries no Z. The fraction of the serial
// is the time of day in minutes: 21 * 60 + 52 = 1312 of 1440.
void SyncDate::ResetToDefault() { value_ = StoredTime{kNeverSynchronised, false}; }

void fwDatabase::SetISActive(bool value) { isActive_ = automation::BoolToText(value); }

bool fwDatabase::ISActive() const { return automation::TextToBool(isActive_); }

// The date is stored before the flag is cleared, and the order matters: a text that is no date
// raises in SetText, and the mapping then still counts as altered. InitialRun stays as it was.
void fwDatabase::SetCustomerLastSyncDate(const std::string& text) {
  customerLastSyncDate_.SetText(text);
  custMappingAltered_ = false;
}

std::string fwDatabase::CustomerLastSyncDate() { return customerLastSyncDate_.Text(); }

// Same order as for customers: a rejected text leaves both the vendor date and the vendor flag
// unchanged.
void fwDatabase::SetVendorLastSyncDate(const std::string& text) {
  vendorLastSyncDate_.SetText(text);
  vendMappingAltered_ = false;
}

std::string fwDatabase::VendorLastSyncDate() { return vendorLastSyncDate_.Text(); }

// Unlike the dates of the two contact types, this one clears no mapping flag.
void fwDatabase::SetLastSyncDate(const std::string& text) { lastSyncDate_.SetText(text); }

std::string fwDatabase::LastSyncDate() { return lastSyncDate_.Text(); }

void fwDatabase::SetIncludeCustomers(bool value) {
  // Only false has side effects, and it has them even if the type was already left out. Setting
  // true keeps the folder and date as they are. The mapping flag and InitialRun are not touched in
  // either case.
  if (!value) {
    customerLastSyncDate_.ResetToDefault();
    CustFolderID_.clear();
  }
  includeCustomers_ = value;
}

void fwDatabase::SetIncludeVendors(bool value) {
  if (!value) {
    vendorLastSyncDate_.ResetToDefault();
    VendFolderID_.clear();
  }
  includeVendors_ = value;
}

void fwDatabase::SetCustMappingAltered(bool value) {
  custMappingAltered_ = value;
  // The vendor flag decides between one type and both: if it is already set, the result is
  // RunBoth, otherwise RunCustomer. This overwrites whatever InitialRun held. Clearing the flag
  // leaves InitialRun alone, so a run asked for earlier remains asked for.
  if (value) InitialRun_ = vendMappingAltered_ ? RunBoth : RunCustomer;
}

void fwDatabase::SetVendMappingAltered(bool value) {
  vendMappingAltered_ = value;
  // Mirrors the customer setter, so the order in which the two flags are set does not matter: the
  // second one finds the first and gives RunBoth.
  if (value) InitialRun_ = custMappingAltered_ ? RunBoth : RunVendor;
}

void fwDatabase::SetEntTypeModify(int16_t /*iIndex: appending needs no position*/, ktEntTypeModify value) {
  // The limit of 32767 entries keeps the size within the 16-bit count and index. At the limit a
  // new value is dropped without an error, so a caller that must know has to compare the count
  // before and after.
  if (entTypeModify_.size() < kMaxEntTypeModifyEntries) entTypeModify_.push_back(value);
}

ktEntTypeModify fwDatabase::EntTypeModify(int16_t iIndex) const {
  // The first test has to catch zero: it would pass the second one, and subtracting 1 from it as a
  // size_t would wrap around to a huge index. With three entries, positions 1 to 3 read elements 0
  // to 2, while 0 and 4 raise.
  if (iIndex < 1 || static_cast<size_t>(iIndex) > entTypeModify_.size())
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange, "fwDatabase");
  return entTypeModify_[static_cast<size_t>(iIndex) - 1];
}

// The table is a function-local static, built on the first call and shared by all objects, so the
// returned pointer stays valid after an object is gone. A readable and writable property needs
// both a Get and a Let entry under the same name.
const automation::MemberTable* fwDatabase::Members() const noexcept {
  using namespace automation;
  using C = fwDatabase;
  // clang-format off
  static const MemberTable table("fwDatabase", {
      Get<&C::ArchiveFolderID>("ArchiveFolderID"), Let<&C::SetArchiveFolderID>("ArchiveFolderID"),
      Get<&C::XMLTrace>("XMLTrace"), Let<&C::SetXMLTrace>("XMLTrace"),
      Get<&C::CustCompanyMap>("CustCompanyMap"), Let<&C::SetCustCompanyMap>("CustCompanyMap"),
      Get<&C::CustPhoneMap>("CustPhoneMap"), Let<&C::SetCustPhoneMap>("CustPhoneMap"),
      Get<&C::CustAltPhoneMap>("CustAltPhoneMap"), Let<&C::SetCustAltPhoneMap>("CustAltPhoneMap"),
      Get<&C::CustEmailMap>("CustEmailMap"), Let<&C::SetCustEmailMap>("CustEmailMap"),
      Get<&C::CustFaxMap>("CustFaxMap"), Let<&C::SetCustFaxMap>("CustFaxMap"),
      Get<&C::CustContactMap>("CustContactMap"), Let<&C::SetCustContactMap>("CustContactMap"),
      Get<&C::CustAltContactMap>("CustAltContactMap"), Let<&C::SetCustAltContactMap>("CustAltContactMap"),
      Get<&C::CustBillToMap>("CustBillToMap"), Let<&C::SetCustBillToMap>("CustBillToMap"),
      Get<&C::CustShipToMap>("CustShipToMap"), Let<&C::SetCustShipToMap>("CustShipToMap"),
      Get<&C::CustNotesMap>("CustNotesMap"), Let<&C::SetCustNotesMap>("CustNotesMap"),
      Get<&C::CustFullNameMap>("CustFullNameMap"), Let<&C::SetCustFullNameMap>("CustFullNameMap"),
      Get<&C::CustFileAs>("CustFileAs"), Let<&C::SetCustFileAs>("CustFileAs"),
      Get<&C::VendCompanyMap>("VendCompanyMap"), Let<&C::SetVendCompanyMap>("VendCompanyMap"),
      Get<&C::VendPhoneMap>("VendPhoneMap"), Let<&C::SetVendPhoneMap>("VendPhoneMap"),
      Get<&C::VendAltPhoneMap>("VendAltPhoneMap"), Let<&C::SetVendAltPhoneMap>("VendAltPhoneMap"),
      Get<&C::VendEmailMap>("VendEmailMap"), Let<&C::SetVendEmailMap>("VendEmailMap"),
      Get<&C::VendFaxMap>("VendFaxMap"), Let<&C::SetVendFaxMap>("VendFaxMap"),
      Get<&C::VendContactMap>("VendContactMap"), Let<&C::SetVendContactMap>("VendContactMap"),
      Get<&C::VendAltContactMap>("VendAltContactMap"), Let<&C::SetVendAltContactMap>("VendAltContactMap"),
      Get<&C::VendAddressMap>("VendAddressMap"), Let<&C::SetVendAddressMap>("VendAddressMap"),
      Get<&C::VendNotesMap>("VendNotesMap"), Let<&C::SetVendNotesMap>("VendNotesMap"),
      Get<&C::VendFullNameMap>("VendFullNameMap"), Let<&C::SetVendFullNameMap>("VendFullNameMap"),
      Get<&C::VendFileAs>("VendFileAs"), Let<&C::SetVendFileAs>("VendFileAs"),
      Get<&C::SyncRestrictPersonal>("SyncRestrictPersonal"), Let<&C::SetSyncRestrictPersonal>("SyncRestrictPersonal"),
      Get<&C::SyncRestrictPrivate>("SyncRestrictPrivate"), Let<&C::SetSyncRestrictPrivate>("SyncRestrictPrivate"),
      Get<&C::SyncFolderID>("SyncFolderID"), Let<&C::SetSyncFolderID>("SyncFolderID"),
      Get<&C::SyncConflictAction>("SyncConflictAction"), Let<&C::SetSyncConflictAction>("SyncConflictAction"),
      Get<&C::SyncInitialPending>("SyncInitialPending"), Let<&C::SetSyncInitialPending>("SyncInitialPending"),
      Let<&C::SetISActive>("ISActive"), Get<&C::ISActive>("ISActive"),
      Let<&C::SetFilePath>("FilePath"), Get<&C::FilePath>("FilePath"),
      Let<&C::SetCompanyName>("CompanyName"), Get<&C::CompanyName>("CompanyName"),
      Let<&C::SetRootFolderID>("RootFolderID"), Get<&C::RootFolderID>("RootFolderID"),
      Let<&C::SetCustFolderID>("CustFolderID"), Get<&C::CustFolderID>("CustFolderID"),
      Let<&C::SetVendFolderID>("VendFolderID"), Get<&C::VendFolderID>("VendFolderID"),
      Let<&C::SetCustomerLastSyncDate>("CustomerLastSyncDate"), Get<&C::CustomerLastSyncDate>("CustomerLastSyncDate"),
      Let<&C::SetVendorLastSyncDate>("VendorLastSyncDate"), Get<&C::VendorLastSyncDate>("VendorLastSyncDate"),
      Let<&C::SetLastSyncDate>("LastSyncDate"), Get<&C::LastSyncDate>("LastSyncDate"),
      Let<&C::SetIncludeJobs>("IncludeJobs"), Get<&C::IncludeJobs>("IncludeJobs"),
      Let<&C::SetIncludeCustomers>("IncludeCustomers"), Get<&C::IncludeCustomers>("IncludeCustomers"),
      Let<&C::SetIncludeVendors>("IncludeVendors"), Get<&C::IncludeVendors>("IncludeVendors"),
      Let<&C::SetInitialRun>("InitialRun"), Get<&C::InitialRun>("InitialRun"),
      Let<&C::SetDirtyFile>("DirtyFile"), Get<&C::DirtyFile>("DirtyFile"),
      Let<&C::SetCustMappingAltered>("CustMappingAltered"), Get<&C::CustMappingAltered>("CustMappingAltered"),
      Let<&C::SetVendMappingAltered>("VendMappingAltered"), Get<&C::VendMappingAltered>("VendMappingAltered"),
      Let<&C::SetEntTypeModify>("EntTypeModify"), Get<&C::EntTypeModify>("EntTypeModify"),
      Method<&C::EntTypeModifyClear>("EntTypeModifyClear"),
      Get<&C::EntTypeModifyCount>("EntTypeModifyCount"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::ombrise
