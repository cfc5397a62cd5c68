// The field maps between a contact and a customer or vendor record.
//
// Each company file's settings name, for every mappable field of the record,
// the contact field that exchanges its value with it. A map value takes
// effect only when it belongs to its field's group ("Business Phone" for a
// telephone, "Email 2" for an e-mail, ...), matched exactly; any other text,
// "Not Mapped" included, maps nothing in either direction. The names always
// map (FirstName, MiddleName, LastName; the record's Salutation with the
// contact's Title), and the contact's File As is written from the record by
// its format, and read back into the name of a record filed under its own
// name.
//
// The maps are applied in one order in both directions, so when two maps
// name the same contact field the later one wins. Neither routine saves:
// the caller saves the contact or commits the record.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {
class NameRecord;
}

namespace pellamor::mail {
class ContactItem;
}

namespace pellamor::ombrise {
class fwDatabase;
}

namespace pellamor::veltrane {

// What kind of contact field a map value may name.
enum class MapGroup { Company, Telephone, Email, Fax, Person, Notes, Address };

struct MapValue {
  std::string_view text;  // as the settings store it: "Business Phone"
  MapGroup group;
  // The contact property; for an address, the prefix of its five
  // properties ("BusinessAddress" + "Street").
  std::string_view property;
};

// Every map value, grouped.
PELLAMOR_API std::span<const MapValue> MapVocabulary();
// The contact property (or address prefix) that value names within group;
// empty when value does not belong to group.
PELLAMOR_API std::string_view MappedProperty(std::string_view value, MapGroup group);

// The country each mapped address of a link last carried between its card
// and its record, by the address's contact prefix ("BusinessAddress"). A
// record's address without a country says "none" when its link carried none
// (the card keeps the country the user typed), and "removed" when its link
// carried the one the card still holds (the card loses it too).
using CarriedCountries = std::map<std::string, std::string>;

// Whether the record's name and its contact's File As are one value that
// the maps exchange: a record with a name, no job (whose full name holds its
// parent's), that the File As format files under that name. A record filed
// by another format exchanges its names instead.
PELLAMOR_API bool IsFiledUnderItsName(const NameRecord& record, fwEntType entityType,
                                      const ombrise::fwDatabase& settings);

// What a side holds of the fields the maps exchange, as one text, each value
// under its field: the contact's File As, names and mapped properties, or
// the record's name, names and mapped fields (an address by its parts). What
// a link last carried is weighed against it (a change is a difference, never
// a time) by MappedValuesDiffer.
PELLAMOR_API std::string ContactMappedValues(const automation::Ref<mail::ContactItem>& contact, fwEntType entityType,
                                             const ombrise::fwDatabase& settings);
PELLAMOR_API std::string RecordMappedValues(automation::Object& entity, fwEntType entityType,
                                            const ombrise::fwDatabase& settings);

// Whether a field that both texts of one side hold has another value in
// each: a field mapped or unmapped since is no change.
PELLAMOR_API bool MappedValuesDiffer(std::string_view now, std::string_view carried);

// The record's name in what a link last carried of it (a text of
// RecordMappedValues); "" when that holds none.
PELLAMOR_API std::string CarriedRecordName(std::string_view recordValues);
// The countries a link carried, read from what it last carried of each side
// (texts of ContactMappedValues and RecordMappedValues): each mapped
// address's country that both sides held.
PELLAMOR_API CarriedCountries CountriesCarried(std::string_view cardValues, std::string_view recordValues,
                                               fwEntType entityType, const ombrise::fwDatabase& settings);

// Fills the contact from the record. Every step that fails is logged
// ("Error populating Outlook fields: ") and the rest still happens. Given
// the countries the link carried, a country the record removed is removed
// from the card; without them the card keeps its country wherever the
// record has none.
PELLAMOR_API void PopulateOutlookFields(mail::ContactItem& contact, automation::Object& entity, fwEntType entityType,
                                        const ombrise::fwDatabase& settings, const CarriedCountries* carried = nullptr);
// Fills the record from the contact. The first step that fails is logged
// ("Error populating Fenwold fields: ") and ends the fill; what was written
// before stays written.
PELLAMOR_API void PopulateFenwoldFields(const automation::Ref<mail::ContactItem>& contact, automation::Object& entity,
                                        fwEntType entityType, const ombrise::fwDatabase& settings);

}  // namespace pellamor::veltrane
