#include "fwSyncOutlook/FieldMaps.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <map>
#include <string>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/ContactText.h"
#include "fwSyncOutlook/ContactWrapper.h"
#include "fwSyncOutlook/EngineLog.h"
#include "pellamor/base/Address.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/mail/ContactItem.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Variant;
using ombrise::fwDatabase;

constexpr std::array<MapValue, 22> kVocabulary = {{
    {"Company", MapGroup::Company, "CompanyName"},
    {"Department", MapGroup::Company, "Department"},
    {"Business Phone", MapGroup::Telephone, "BusinessTelephoneNumber"},
    {"Business Phone 2", MapGroup::Telephone, "Business2TelephoneNumber"},
    {"Mobile Phone", MapGroup::Telephone, "MobileTelephoneNumber"},
    {"Other Phone", MapGroup::Telephone, "OtherTelephoneNumber"},
    {"Primary Phone", MapGroup::Telephone, "PrimaryTelephoneNumber"},
    {"Email", MapGroup::Email, "Email1Address"},
    {"Email 2", MapGroup::Email, "Email2Address"},
    {"Email 3", MapGroup::Email, "Email3Address"},
    {"Business Fax Number", MapGroup::Fax, "BusinessFaxNumber"},
    {"Home Fax Number", MapGroup::Fax, "HomeFaxNumber"},
    {"Other Fax Number", MapGroup::Fax, "OtherFaxNumber"},
    {"Manager's Name", MapGroup::Person, "ManagerName"},
    {"Assistant's Name", MapGroup::Person, "AssistantName"},
    {"Children", MapGroup::Person, "Children"},
    {"Spouse", MapGroup::Person, "Spouse"},
    {"Referred By", MapGroup::Person, "ReferredBy"},
    {"Body", MapGroup::Notes, "Body"},
    {"Business Address", MapGroup::Address, "BusinessAddress"},
    {"Home Address", MapGroup::Address, "HomeAddress"},
    {"Other Address", MapGroup::Address, "OtherAddress"},
}};

using Setting = const std::string& (fwDatabase::*)() const noexcept;

// One map of the settings: the record field it governs and the group its
// value must belong to; for an address, which of the record's addresses.
struct FieldMap {
  Setting setting;
  MapGroup group;
  std::string_view field;
  AddressKind address = kBillToAddress;
};

// In the order in which both directions apply them.
constexpr std::array<FieldMap, 10> kCustomerMaps = {{
    {&fwDatabase::CustNotesMap, MapGroup::Notes, "Notes"},
    {&fwDatabase::CustCompanyMap, MapGroup::Company, "CompanyName"},
    {&fwDatabase::CustPhoneMap, MapGroup::Telephone, "Phone"},
    {&fwDatabase::CustAltPhoneMap, MapGroup::Telephone, "AltPhone"},
    {&fwDatabase::CustBillToMap, MapGroup::Address, "BillTo", kBillToAddress},
    {&fwDatabase::CustShipToMap, MapGroup::Address, "ShipTo", kShipToAddress},
    {&fwDatabase::CustEmailMap, MapGroup::Email, "Email"},
    {&fwDatabase::CustFaxMap, MapGroup::Fax, "Fax"},
    {&fwDatabase::CustContactMap, MapGroup::Person, "Contact"},
    {&fwDatabase::CustAltContactMap, MapGroup::Person, "AltContact"},
}};
constexpr std::array<FieldMap, 9> kVendorMaps = {{
    {&fwDatabase::VendNotesMap, MapGroup::Notes, "Notes"},
    {&fwDatabase::VendCompanyMap, MapGroup::Company, "CompanyName"},
    {&fwDatabase::VendPhoneMap, MapGroup::Telephone, "Phone"},
    {&fwDatabase::VendAltPhoneMap, MapGroup::Telephone, "AltPhone"},
    {&fwDatabase::VendEmailMap, MapGroup::Email, "Email"},
    {&fwDatabase::VendFaxMap, MapGroup::Fax, "Fax"},
    {&fwDatabase::VendContactMap, MapGroup::Person, "Contact"},
    {&fwDatabase::VendAltContactMap, MapGroup::Person, "AltContact"},
    {&fwDatabase::VendAddressMap, MapGroup::Address, "Address", kVendorAddress},
}};

std::span<const FieldMap> MapsOf(fwEntType entityType) {
  if (entityType == fwCust) return kCustomerMaps;
  return kVendorMaps;
}

// The names that always map: record field, contact property.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kNames = {{
    {"MiddleName", "MiddleName"},
    {"FirstName", "FirstName"},
    {"LastName", "LastName"},
    {"Salutation", "Title"},
}};

// Runs one step of filling a contact; a failure is logged and the fill goes on.
bool ContactStep(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (...) {
    SpitLog("Error populating Outlook fields: " + DescribeFailure(std::current_exception()), 0);
    return false;
  }
}

std::string Text(const NameRecord& record, std::string_view field) { return record.Property(field).ToString(); }

Ref<NameRecord> CopyOf(const NameRecord& record) {
  if (const auto* customer = dynamic_cast<const Customer*>(&record)) return customer->Clone();
  return dynamic_cast<const Vendor&>(record).Clone();
}

void FillAddressOfContact(mail::ContactItem& contact, const NameRecord& record, const FieldMap& map,
                          const std::string& prefix, const CarriedCountries* carried) {
  ContactStep([&] { contact.SetProperty(prefix + "Street", Variant(GetStreetFromAddress(record, map.address))); });
  const auto part = [&](const char* property, std::string (Address::*value)() const) {
    ContactStep([&] { contact.SetProperty(prefix + property, Variant((*AddressOfKind(record, map.address).*value)())); });
  };
  part("City", &Address::City);
  // The record takes a card's country only into an address that has one
  // (FillAddressOfRecord): an address without one has no value of its own to
  // give, and the card keeps the country it holds, unless it is the one the
  // link carried last, which the company file has since removed.
  ContactStep([&] {
    const std::string country = AddressOfKind(record, map.address)->Country();
    const std::string property = prefix + "Country";
    const bool removed = carried && carried->contains(prefix) &&
                         contact.GetProperty(property).ToString() == carried->at(prefix);
    if (!country.empty() || removed) contact.SetProperty(property, Variant(country));
  });
  part("PostalCode", &Address::PostalCode);
  part("State", &Address::State);
}

// A record filed under its own name takes the card's File As as its name.
// A colon would make the name a job's.
void TakeFileAs(NameRecord& record, const NameRecord& before, fwEntType entityType, const fwDatabase& settings,
                const mail::ContactItem& contact) {
  if (!IsFiledUnderItsName(before, entityType, settings)) return;
  std::string fileAs = contact.FileAs();
  std::replace(fileAs.begin(), fileAs.end(), ':', ' ');
  if (!fileAs.empty() && fileAs != before.Name()) record.SetName(fileAs);
}

// Whether the card shows the record's address as the record would fill it
// (FillAddressOfContact): the street line by line as the record takes it,
// the city, the state, the postal code and, where the address has one, its
// country. Such an address has nothing of the card's to take.
bool CardShowsAddress(const NameRecord& record, const FieldMap& map, const std::string& prefix,
                      const ContactWrapper& contact) {
  const std::string street = contact.Property(prefix + "Street");
  const std::string shown = GetStreetFromAddress(record, map.address);
  // A card breaks its lines with a carriage return and a line feed; the
  // record's address drops the line feed that then starts a line.
  const auto line = [](const std::string& text, int16_t n) {
    const std::string taken = GetStreetLine(text, n);
    return std::string_view(taken).starts_with('\n') ? taken.substr(1) : taken;
  };
  for (int16_t n = 1; n <= 4; ++n)
    if (line(street, n) != line(shown, n)) return false;
  const Ref<Address> address = AddressOfKind(record, map.address);
  const bool countryShown = address->Country().empty() || contact.Property(prefix + "Country") == address->Country();
  return countryShown && contact.Property(prefix + "City") == address->City() &&
         contact.Property(prefix + "State") == address->State() &&
         contact.Property(prefix + "PostalCode") == address->PostalCode();
}

// A record's address takes the card's only where the card shows another:
// an address nobody changed stays as the company holds it, and is not sent.
void FillAddressOfRecord(NameRecord& record, const FieldMap& map, const std::string& prefix,
                         const ContactWrapper& contact, const NameRecord& before) {
  if (record.ObjectState() != foObjectStateNew && CardShowsAddress(record, map, prefix, contact)) return;
  SetAddressFromStreet(record, contact.Property(prefix + "Street"), map.address, contact, before);
  const Ref<Address> address = AddressOfKind(record, map.address);
  address->SetCity(contact.Property(prefix + "City"));
  // A country is taken only into an address that has one: a new record keeps
  // the product's own default.
  if (!address->Country().empty()) address->SetCountry(contact.Property(prefix + "Country"));
  address->SetPostalCode(contact.Property(prefix + "PostalCode"));
  address->SetState(contact.Property(prefix + "State"));
}

// The parts of an address as a contact holds them, after its prefix.
constexpr std::array<std::string_view, 5> kAddressParts = {"Street", "City", "Country", "PostalCode", "State"};

// Each value kept under the field it is of, so that only the fields both
// texts hold are weighed: a field mapped since the link carried it is no
// change, nor one no longer mapped. The separators are characters no
// field holds.
constexpr char kValueMark = '\x1e', kValueEnd = '\x1f';

void AppendValue(std::string& joined, std::string_view field, std::string_view value) {
  joined.append(field).append(1, kValueMark).append(value).append(1, kValueEnd);
}

std::map<std::string_view, std::string_view> ValuesByField(std::string_view joined) {
  std::map<std::string_view, std::string_view> values;
  for (size_t end = joined.find(kValueEnd); end != std::string_view::npos; end = joined.find(kValueEnd)) {
    const std::string_view entry = joined.substr(0, end);
    const size_t mark = entry.find(kValueMark);
    if (mark != std::string_view::npos) values.emplace(entry.substr(0, mark), entry.substr(mark + 1));
    joined.remove_prefix(end + 1);
  }
  return values;
}

}  // namespace

std::string ContactMappedValues(const Ref<mail::ContactItem>& contact, fwEntType entityType,
                                const ombrise::fwDatabase& settings) {
  const ContactWrapper wrapper(contact);
  std::string values;
  AppendValue(values, "FileAs", contact->FileAs());
  for (const auto& name : kNames) AppendValue(values, name.second, wrapper.Property(name.second));
  for (const FieldMap& map : MapsOf(entityType)) {
    const std::string property(MappedProperty((settings.*map.setting)(), map.group));
    if (property.empty()) continue;
    if (map.group != MapGroup::Address) {
      AppendValue(values, property, wrapper.Property(property));
      continue;
    }
    for (const std::string_view part : kAddressParts) {
      const std::string field = property + std::string(part);
      AppendValue(values, field, wrapper.Property(field));
    }
  }
  return values;
}

std::string RecordMappedValues(automation::Object& entity, fwEntType entityType, const ombrise::fwDatabase& settings) {
  const NameRecord& record = EntityOfType(entity, entityType);
  std::string values;
  AppendValue(values, "Name", record.Name());
  for (const auto& name : kNames) AppendValue(values, name.first, Text(record, name.first));
  for (const FieldMap& map : MapsOf(entityType)) {
    if (MappedProperty((settings.*map.setting)(), map.group).empty()) continue;
    if (map.group != MapGroup::Address) {
      AppendValue(values, map.field, Text(record, map.field));
      continue;
    }
    const Ref<Address> address = AddressOfKind(record, map.address);
    const std::array<std::string, 5> parts = {GetStreetFromAddress(record, map.address), address->City(),
                                              address->Country(), address->PostalCode(), address->State()};
    for (size_t i = 0; i < parts.size(); ++i)
      AppendValue(values, std::string(map.field) + std::string(kAddressParts[i]), parts[i]);
  }
  return values;
}

bool MappedValuesDiffer(std::string_view now, std::string_view carried) {
  const std::map<std::string_view, std::string_view> before = ValuesByField(carried);
  for (const auto& [field, value] : ValuesByField(now))
    if (const auto kept = before.find(field); kept != before.end() && kept->second != value) return true;
  return false;
}

bool IsFiledUnderItsName(const NameRecord& record, fwEntType entityType, const ombrise::fwDatabase& settings) {
  const std::string& name = record.Name();
  const bool job = entityType == fwCust && record.FullName() != name;
  return !name.empty() && !job && GetFileAs(record, entityType, settings) == name;
}

std::span<const MapValue> MapVocabulary() { return kVocabulary; }

std::string_view MappedProperty(std::string_view value, MapGroup group) {
  for (const MapValue& entry : kVocabulary)
    if (entry.group == group && entry.text == value) return entry.property;
  return {};
}

std::string CarriedRecordName(std::string_view recordValues) {
  const std::map<std::string_view, std::string_view> record = ValuesByField(recordValues);
  const auto name = record.find("Name");
  return name == record.end() ? std::string() : std::string(name->second);
}

CarriedCountries CountriesCarried(std::string_view cardValues, std::string_view recordValues, fwEntType entityType,
                                  const ombrise::fwDatabase& settings) {
  const std::map<std::string_view, std::string_view> card = ValuesByField(cardValues);
  const std::map<std::string_view, std::string_view> record = ValuesByField(recordValues);
  CarriedCountries carried;
  for (const FieldMap& map : MapsOf(entityType)) {
    const std::string prefix(MappedProperty((settings.*map.setting)(), map.group));
    if (map.group != MapGroup::Address || prefix.empty()) continue;
    const auto onCard = card.find(prefix + "Country");
    const auto inRecord = record.find(std::string(map.field) + "Country");
    if (onCard != card.end() && inRecord != record.end() && !inRecord->second.empty() &&
        onCard->second == inRecord->second)
      carried[prefix] = std::string(inRecord->second);
  }
  return carried;
}

void PopulateOutlookFields(mail::ContactItem& contact, automation::Object& entity, fwEntType entityType,
                           const ombrise::fwDatabase& settings, const CarriedCountries* carried) {
  NameRecord* record = nullptr;
  if (!ContactStep([&] { record = &EntityOfType(entity, entityType); })) return;

  if (!ContactStep([&] { contact.SetFileAs(GetFileAs(*record, entityType, settings)); }))
    ContactStep([&] { contact.SetFileAs(""); });
  // The names are captured as copies: clang before 16 cannot capture a
  // structured binding.
  for (const auto& [field, property] : kNames)
    ContactStep(
        [&, field = field, property = property] { contact.SetProperty(property, Variant(Text(*record, field))); });

  for (const FieldMap& map : MapsOf(entityType)) {
    const std::string property(MappedProperty((settings.*map.setting)(), map.group));
    if (property.empty()) continue;
    if (map.group == MapGroup::Address)
      FillAddressOfContact(contact, *record, map, property, carried);
    else
      ContactStep([&] { contact.SetProperty(property, Variant(Text(*record, map.field))); });
  }
}

void PopulateFenwoldFields(const Ref<mail::ContactItem>& contact, automation::Object& entity, fwEntType entityType,
                           const ombrise::fwDatabase& settings) {
  try {
    NameRecord& record = EntityOfType(entity, entityType);
    const ContactWrapper wrapper(contact);
    const Ref<NameRecord> before = CopyOf(record);
    TakeFileAs(record, *before, entityType, settings, *contact);
    for (const auto& [field, property] : kNames) record.SetProperty(field, Variant(wrapper.Property(property)));

    for (const FieldMap& map : MapsOf(entityType)) {
      const std::string property(MappedProperty((settings.*map.setting)(), map.group));
      if (property.empty()) continue;
      if (map.group == MapGroup::Address)
        FillAddressOfRecord(record, map, property, wrapper, *before);
      else
        record.SetProperty(map.field, Variant(wrapper.Property(property)));
    }
  } catch (...) {
    SpitLog("Error populating Fenwold fields: " + DescribeFailure(std::current_exception()), 0);
  }
}

}  // namespace pellamor::veltrane
