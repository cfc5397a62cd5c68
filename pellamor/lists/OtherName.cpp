#include "pellamor/lists/OtherName.h"

#include "pellamor/base/Address.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/NameRecordTable.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"

namespace pellamor {

using record::Form;

// Every text of an other name may change on a loaded record at any fwXML
// version; the change makes the record Dirty.
template <> inline constexpr SetterRule kNameValueRule<OtherName> = SetterRule::Gated(FwXML(0));

struct OtherNameTable : NameRecordTable<OtherName> {
  using O = OtherName;

  // Add's store of the name: no gate, no change of state.
  static constexpr Field Name = Field::Property(Keys::Name, OwnName, SetterRule::Plain());
  static constexpr Field IsActive = Field::Property(Keys::IsActive, ActiveFlag).WrittenAs(Form::FlagWord);

  // A changed address leaves the other name Clean; its commit sends a modify.
  static constexpr Field Address =
      Field::Part({}, "OtherNameAddress", &O::address_, ::pellamor::Address::kPartKind).SendsModify();

  // ---- What the tables cannot say ----

  // The public values have no property that the reader could ask for by name.
  static void ReadDataExtRet(OtherName& other, const RowNode& element) {
    ParseDataExtRet(other, element, *other.CustomFields());
  }
  static bool LastNameDiffers(const OtherName& other) { return other.LastName() != other.FirstName(); }

  // ---- The bodies ----

  // clang-format off
  static constexpr Step AddBody[] = {
      Always(Name),            Always(IsActive),          Steps(AddName), Always(Address), Steps(AddPhones),
      UnlessEmpty(AltContact), UnlessEmpty(AccountNumber)};
  // clang-format on

  // A last name equal to the first is left out, and the company file keeps
  // its own; Validate refuses such a pair before a commit sends it.
  // clang-format off
  static constexpr Step ModBody[] = {
      Always(ListID),      Always(EditSequence),   Always(Name),           Always(CompanyName),
      Always(Salutation),  Always(FirstName),      Always(MiddleName),     Always(LastName).When(&LastNameDiffers),
      Always(Address),     Steps(ModPhones),       Always(AltContact),     Always(AccountNumber)};
  // clang-format on

  // clang-format off
  static constexpr Step RetForm[] = {
      Always(ListID),  Always(TimeCreated), Always(TimeModified), Always(EditSequence), Always(Name),
      Always(IsActive), Steps(SavedName),   Always(Address),      Steps(SavedPhones),  Always(AltContact),
      Always(AccountNumber), UnlessEmpty(UserData)};
  // clang-format on

  // Read besides the fields of the saved form; Notes and any other element
  // pass unread.
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckDataExtRet),
  };
  // clang-format on

  // ---- Validation: one entry per failed check, in this order ----

  // Compared only while the last name is within its length and the first
  // name holds something.
  static void CheckLastNameDiffers(OtherName& other) {
    if (automation::CharCount(other.LastName()) <= 25 && !other.FirstName().empty() && !LastNameDiffers(other))
      other.Errors()->Add(errors::LastNameSameAsFirst, "Last Name");
  }
  // The address keeps its own findings; the record notes one error for them all.
  static void CheckAddress(OtherName& other) {
    if (!other.Address()->Validate()) other.Errors()->Add(errors::AddressError, "OtherName Address");
  }

  // clang-format off
  static constexpr Check Checks[] = {
      Check::Name(Name, 31, errors::NameTooLong),
      Check::Length("Company Name", CompanyName, 41, errors::VendorNameTooLong),
      Check::Group(NameChecks),
      Check::Rule(&CheckLastNameDiffers),
      Check::Rule(&CheckAddress),
      Check::Group(PhoneAndContactChecks),
      AccountNumberLength,
  };
  // clang-format on
};

constexpr NameRecordValues kOtherNameValues = OtherNameTable::ValuesIn<OtherNameTable>();

OtherName::OtherName()
    : NameRecord(kType, record::TablesOf<OtherName, OtherNameTable>(), kOtherNameValues, NewRecordKey::FullName) {}

OtherName::~OtherName() = default;

automation::Ref<Address> OtherName::Address() const {
  return record::PartOf<::pellamor::Address>(*this, OtherNameTable::Address);
}

// ---- Late-bound members, in slot order ----

const automation::MemberTable* OtherName::Members() const noexcept {
  using namespace automation;
  using T = OtherNameTable;
  // clang-format off
  static const MemberTable table("OtherName", {
      Get<&NameRecord::ApplicationFields>("ApplicationFields"),
      Method<&NameRecord::SaveDataExtensions>("SaveDataExtensions"),
      record::members::ObjectState,
      record::members::ListID,
      record::members::Name,
      Method<&Record::CollectionKey>("CollectionKey"),
      record::members::Errors,
      record::members::UserData,
      record::Get<&T::IsActive>(),
      record::members::Times,
      record::members::FullName,
      T::PersonMembers,
      record::Property<&T::AltContact>(),
      record::Property<&T::AccountNumber>(),
      Get<&OtherName::Address>("Address"),
      record::members::Validate,
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
