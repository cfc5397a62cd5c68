/*
 * Compares a linked contact with its customer or vendor and records each differing pair of values
 * as a conflict item. LoadConflicts gathers the record, the contact, the field maps and the
 * countries the link carried into a Comparison, then drives it through the names, the File As and
 * a table of map steps. The tables tie a setting's text to a contact property, a record field and
 * a comparison rule, so the steps themselves hold no field names. Each pair ends in Compare, which
 * normalises copies through FieldsDiffer and stores the values as they were read.
 */
#include "fwMerrowin/ConflictComparison.h"

#include <array>
#include <exception>
#include <span>
#include <utility>

#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/ThreadLinkDb.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/ContactText.h"
#include "fwSyncOutlook/ContactWrapper.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/PassRoutines.h"
#include "pellamor/base/Address.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using ombrise::fwDatabase;

// How a pair of values is compared; the three normalising kinds carry the
// values of ktCompareType.
enum CompareKind : int32_t {
  // FieldsDiffer has no case of its own for kUpperCase and kExact: Compare changes the case itself
  // and both fall to the plain comparison. Their numbers must therefore stay apart from those of
  // ktCompareType.
  kUpperCase = 0,
  kExact = 1,
  kPhone = ktComparePhone,
  kNotes = ktCompareNotes,
  kStreet = ktCompareStreet,
};

// A choice of a field map: the contact property it names and the item's label for it.
struct Choice {
  // The setting's text that selects this row, matched exactly and with regard to case. The name
  // rows leave it empty because no map chooses them.
  std::string_view choice;
  std::string_view property;
  std::string_view outlookLabel;
};

// The fields one kind of map connects: the choices on the contact's side,
// the record's field and the rule that compares them.
struct FieldGroup {
  // A view of one of the constant tables below, so two groups can share one table, as the phone
  // and the alternate phone do.
  std::span<const Choice> choices;
  std::string_view recordField;
  std::string_view fenwoldLabel;
  CompareKind kind;
};

// clang-format off
constexpr Choice kNames[] = {
    {"", "FirstName", "First Name"},
    {"", "MiddleName", "Middle Name"},
    {"", "LastName", "Last Name"},
    {"", "Title", "Salutation"},
};
// clang-format on
constexpr std::string_view kNameFields[] = {"FirstName", "MiddleName", "LastName", "Salutation"};

// Notes have a single counterpart; with any other setting text they are not compared.
constexpr Choice kNotesChoices[] = {{"Body", "Body", "Body"}};
// clang-format off
constexpr Choice kCompanyChoices[] = {
    {"Company", "CompanyName", "Company Name"},
    {"Department", "Department", "Department"},
};
constexpr Choice kPhoneChoices[] = {
    {"Business Phone", "BusinessTelephoneNumber", "Business Phone"},
    {"Business Phone 2", "Business2TelephoneNumber", "Business Phone 2"},
    {"Mobile Phone", "MobileTelephoneNumber", "Mobile Phone"},
    {"Other Phone", "OtherTelephoneNumber", "Other Phone"},
    {"Primary Phone", "PrimaryTelephoneNumber", "Primary Phone"},
};
constexpr Choice kEmailChoices[] = {
    {"Email", "Email1Address", "Email"},
    {"Email 2", "Email2Address", "Email 2"},
    {"Email 3", "Email3Address", "Email 3"},
};
constexpr Choice kFaxChoices[] = {
    {"Business Fax Number", "BusinessFaxNumber", "Business Fax Number"},
    {"Home Fax Number", "HomeFaxNumber", "Home Fax Number"},
    {"Other Fax Number", "OtherFaxNumber", "Other Fax Number"},
};
// The choice must match the setting's text, apostrophe included, while the label is only what the
// item shows, so the two may differ in spelling.
constexpr Choice kContactChoices[] = {
    {"Manager's Name", "ManagerName", "Managers Name"},
    {"Assistant's Name", "AssistantName", "Assistants Name"},
    {"Children", "Children", "Children"},
    {"Spouse", "Spouse", "Spouse"},
    {"Referred By", "ReferredBy", "Referred By"},
};
// clang-format on

constexpr FieldGroup kNotesMap{kNotesChoices, "Notes", "Notes", kNotes};
// Compared exactly, so a company name that changed only in its capitals is still a conflict.
constexpr FieldGroup kCompanyMap{kCompanyChoices, "CompanyName", "Company Name", kExact};
constexpr FieldGroup kPhoneMap{kPhoneChoices, "Phone", "Phone", kPhone};
constexpr FieldGroup kAltPhoneMap{kPhoneChoices, "AltPhone", "Alt Phone", kPhone};
constexpr FieldGroup kEmailMap{kEmailChoices, "Email", "Email", kExact};
// Fax numbers follow the phone rule, so a difference in punctuation alone gives no item.
constexpr FieldGroup kFaxMap{kFaxChoices, "Fax", "Fax", kPhone};
constexpr FieldGroup kContactMap{kContactChoices, "Contact", "Contact", kUpperCase};
constexpr FieldGroup kAltContactMap{kContactChoices, "AltContact", "Alt Contact", kUpperCase};

// The contact's address sets an address map chooses from.
struct AddressSet {
  std::string_view choice;
  // The stem of the property names: "HomeAddress" plus "City" reads HomeAddressCity. The same text
  // is the key into the carried countries.
  std::string_view prefix;  // of the contact's properties
  std::string_view label;   // of the items' Outlook side
};
// clang-format off
constexpr AddressSet kAddressSets[] = {
    {"Business Address", "BusinessAddress", "Business Address"},
    {"Home Address", "HomeAddress", "Home Address"},
    {"Other Address", "OtherAddress", "Other Address"},
};
// clang-format on

// The record's address an address map compares, and its items' accounting labels.
struct AddressMap {
  // Tells AddressOfKind which of the record's addresses to give.
  int16_t kind;
  std::string_view label;
  std::string_view partSeparator;
};
constexpr AddressMap kBillToMap{veltrane::kBillToAddress, "Bill To", " - "};
constexpr AddressMap kShipToMap{veltrane::kShipToAddress, "Ship To", " - "};
constexpr AddressMap kVendorAddressMap{veltrane::kVendorAddress, "Address", " - "};

// One map of the settings in the comparison's order: its setting, and either
// the fields it connects or the address it compares.
struct MapStep {
  // A pointer to the getter rather than a value, so the constant table can be applied to the
  // settings of whichever conflict is being compared.
  const std::string& (fwDatabase::*setting)() const noexcept;
  // Exactly one of fields and address is set in a step. CompareMap tests only fields and
  // dereferences address when it is null, so a row with neither would crash.
  const FieldGroup* fields;
  const AddressMap* address;
};

// clang-format off
constexpr MapStep kCustomerSteps[] = {
    {&fwDatabase::CustNotesMap, &kNotesMap, nullptr},
    {&fwDatabase::CustCompanyMap, &kCompanyMap, nullptr},
    {&fwDatabase::CustPhoneMap, &kPhoneMap, nullptr},
    {&fwDatabase::CustAltPhoneMap, &kAltPhoneMap, nullptr},
    {&fwDatabase::CustBillToMap, nullptr, &kBillToMap},
    {&fwDatabase::CustShipToMap, nullptr, &kShipToMap},
    {&fwDatabase::CustEmailMap, &kEmailMap, nullptr},
    {&fwDatabase::CustFaxMap, &kFaxMap, nullptr},
    {&fwDatabase::CustContactMap, &kContactMap, nullptr},
    {&fwDatabase::CustAltContactMap, &kAltContactMap, nullptr},
};
// The order of the rows is the order of the items. A vendor has one address, compared last, where
// a customer has two in the middle of the steps.
constexpr MapStep kVendorSteps[] = {
    {&fwDatabase::VendNotesMap, &kNotesMap, nullptr},
    {&fwDatabase::VendCompanyMap, &kCompanyMap, nullptr},
    {&fwDatabase::VendPhoneMap, &kPhoneMap, nullptr},
    {&fwDatabase::VendAltPhoneMap, &kAltPhoneMap, nullptr},
    {&fwDatabase::VendEmailMap, &kEmailMap, nullptr},
    {&fwDatabase::VendFaxMap, &kFaxMap, nullptr},
    {&fwDatabase::VendContactMap, &kContactMap, nullptr},
    {&fwDatabase::VendAltContactMap, &kAltContactMap, nullptr},
    {&fwDatabase::VendAddressMap, nullptr, &kVendorAddressMap},
};
// clang-format on

class Comparison {
public:
  // Keeps references to the conflict's items, the record and the contact, so all of them must
  // outlive the comparison; the carried countries are moved in and owned.
  Comparison(clsConflictObj& conflict, NameRecord& record, const veltrane::ContactWrapper& contact,
             veltrane::CarriedCountries carried)
      : items_(*conflict.ConflictItems()), record_(record), contact_(contact), carried_(std::move(carried)) {}

  // Works on copies because FieldsDiffer rewrites its arguments, while the item must show the
  // values as read. With kPhone, "(555) 010-4477" and "555.010.4477" both become "5550104477" and
  // add no item.
  void Compare(std::string_view property, std::string_view outlookLabel, const std::string& fenwoldValue,
               std::string_view fenwoldLabel, CompareKind kind) {
    const std::string outlookValue = contact_.Property(property);
    std::string a = kind == kUpperCase ? automation::UCase(outlookValue) : outlookValue;
    std::string b = kind == kUpperCase ? automation::UCase(fenwoldValue) : fenwoldValue;
    if (FieldsDiffer(a, b, kind))
      items_.Add(std::string(outlookLabel), outlookValue, std::string(fenwoldLabel), fenwoldValue);
  }

  // One index walks kNames and kNameFields together, so both need the same length and order. The
  // last pair sets the contact's Title against the record's Salutation.
  void CompareNames() {
    for (size_t i = 0; i < std::size(kNames); ++i)
      Compare(kNames[i].property, kNames[i].outlookLabel, RecordField(kNameFields[i]), kNames[i].outlookLabel,
              kUpperCase);
  }

  void CompareMap(const std::string& choice, const MapStep& step) {
    if (step.fields) return CompareFields(choice, *step.fields);
    CompareAddress(choice, *step.address);
  }

private:
  std::string RecordField(std::string_view name) const { return record_.Property(name).ToString(); }

  // Compares at most one pair, that of the first row whose choice equals the setting. An empty or
  // unknown setting matches no row, which is how an unmapped field stays out of the conflict.
  void CompareFields(const std::string& choice, const FieldGroup& group) {
    for (const Choice& candidate : group.choices)
      if (candidate.choice == choice)
        return Compare(candidate.property, candidate.outlookLabel, RecordField(group.recordField), group.fenwoldLabel,
                       group.kind);
  }

  // Like the fields, an address is compared only when the setting names one of the three sets;
  // otherwise nothing is added.
  void CompareAddress(const std::string& choice, const AddressMap& map) {
    for (const AddressSet& set : kAddressSets) {
      if (set.choice != choice) continue;
      const Ref<Address> address = veltrane::AddressOfKind(record_, map.kind);
      const std::string prefix(set.prefix);
      const std::string outlook(set.label);
      const std::string fenwold(map.label);
      // The contact holds its street as one text, so the record's lines are joined into one before
      // the two are compared.
      Compare(prefix + "Street", outlook + " Street", BuildStreetText(*address, record_), fenwold, kStreet);
      Compare(prefix + "City", outlook + " City", address->City(), fenwold + " - City", kExact);
      // The country as the sync carries it: a record takes a card's country
      // only into an address that has one, an address that lost the country
      // its link carried takes it from the card too, and a vendor's other
      // address always shows its own.
      const auto carried = carried_.find(prefix);
      // True while the card still shows the country the link carried. With "France" carried and on
      // the card but none in the record, the pair is compared and becomes an item; had the card
      // changed to "Spain", an empty record country would be passed over, except in a vendor's
      // other address.
      const bool removed = carried != carried_.end() && contact_.Property(prefix + "Country") == carried->second;
      if (!address->Country().empty() || removed ||
          (map.kind == veltrane::kVendorAddress && set.prefix == "OtherAddress"))
        Compare(prefix + "Country", outlook + " Country", address->Country(), fenwold + " - Country", kExact);
      Compare(prefix + "PostalCode", outlook + " Zip", address->PostalCode(), fenwold + " - Postal Code", kExact);
      Compare(prefix + "State", outlook + " State", address->State(), fenwold + " - State", kExact);
      return;
    }
  }

  clsConflictItems& items_;
  NameRecord& record_;
  const veltrane::ContactWrapper& contact_;
  // Keyed by the address prefix, such as "BusinessAddress"; a prefix without an entry counts as no
  // country carried.
  const veltrane::CarriedCountries carried_;
};

}  // namespace

bool LoadConflicts(clsConflictObj& conflict) {
  try {
    // This reference is held to the end of the comparison because record below refers into the
    // object.
    const Ref<automation::Object> entity = conflict.FenwoldObject();
    if (!entity) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "kantrell");
    NameRecord& record = veltrane::EntityOfType(*entity, conflict.EntType());
    const veltrane::ContactWrapper contact(GetContactItem(conflict.OutlookEntryID()));
    const fwDatabase& maps = *conflict.Mappings();
    Comparison comparison(
        conflict, record, contact,
        veltrane::LastCarriedCountries(*RoutineLinkDb(), conflict.OutlookEntryID(), conflict.EntType(), maps));
    comparison.CompareNames();
    // Only a record filed under its own name has a File As that should equal that name; for others
    // a difference would be no conflict.
    if (veltrane::IsFiledUnderItsName(record, conflict.EntType(), maps))
      comparison.Compare("FileAs", "File As", record.Name(), "Name", kExact);
    // The explicit spans give the two tables, which differ in length, one common type. Any type
    // other than fwCust takes the vendor steps.
    for (const MapStep& step : conflict.EntType() == veltrane::fwCust ? std::span<const MapStep>(kCustomerSteps)
                                                                      : std::span<const MapStep>(kVendorSteps))
      comparison.CompareMap((maps.*step.setting)(), step);
    return true;
  } catch (const std::exception&) {
    // Level 0 is written whatever the DebugLevel setting is.
    SpitLog("LoadConflicts - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
    return false;
  }
}

// Both arguments are rewritten in place, so callers that need the original values must pass
// copies.
bool FieldsDiffer(std::string& a, std::string& b, int32_t mode) {
  switch (mode) {
    case ktComparePhone:
      a = StripPhoneFormatting(a);
      b = StripPhoneFormatting(b);
      break;
    case ktCompareNotes:
    case ktCompareStreet:
      StripLineBreaks(a);
      StripLineBreaks(b);
      break;
    default:
      break;
  }
  // After normalising, the texts are compared as they stand, so case still counts unless the
  // caller has levelled it.
  return a != b;
}

std::string StripLineBreaks(std::string& text) {
  std::string stripped = text;
  // Breaks are removed, not turned into blanks: "1 Elm St\r\nSuite 2" becomes "1 Elm StSuite 2",
  // which equals the same text broken by "\n" but not one with a blank in that place.
  for (std::string_view lineBreak : {"\r\n", "\r", "\t", "\n"}) stripped = automation::Replace(stripped, lineBreak, "");
  // Trimming comes after the removal so that blanks behind an outer line break go too: "\r\n note"
  // ends as "note".
  text = automation::Trim(stripped);
  return text;
}

std::string StripPhoneFormatting(std::string_view text) {
  // The position that walked the number was 16-bit.
  if (automation::CharCount(text) > 32767) throw automation::RuntimeError(automation::errors::Overflow);
  // Only these five characters are dropped. A plus sign or an extension letter stays, so "+1 555"
  // and "1 555" still differ.
  std::string kept;
  for (char c : text)
    if (std::string_view(" ()-.").find(c) == std::string_view::npos) kept += c;
  return kept;
}

std::string BuildFullName(std::string_view first, std::string_view middle, std::string_view last) {
  std::string name(first);
  if (!middle.empty()) name.append(" ").append(middle);
  if (!last.empty()) name.append(" ").append(last);
  return name;
}

std::string BuildStreetText(const Address& address, const NameRecord& record) {
  const auto field = [&](std::string_view name) { return record.Property(name).ToString(); };
  const std::string fullName = BuildFullName(field("FirstName"), field("MiddleName"), field("LastName"));
  const std::string company = field("CompanyName");
  const std::array<std::string, 4> lines = {address.Line1(), address.Line2(), address.Line3(), address.Line4()};
  size_t first = 0;
  // Counts the leading lines that repeat the names. Company, full name, "1 Elm St" and an empty
  // line give 2, leaving "1 Elm St"; a first line that is neither gives 0. An empty first line
  // equals an empty company name, which loses nothing because empty lines are skipped below.
  if (lines[0] == company)
    first = lines[1] == fullName ? 2 : 1;
  else if (lines[0] == fullName)
    first = 1;
  std::string street;
  for (size_t i = first; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // The separator goes in only once there is text before it, so skipped lines leave no blank
    // line in the street.
    if (!street.empty()) street += "\r\n";
    street += lines[i];
  }
  return automation::Trim(street);
}

}  // namespace pellamor::kantrell
