// The field-by-field comparison of a conflict: a linked contact and its
// customer or vendor, both changed. The names are always compared; every
// other field only as the company file's field maps connect it. The
// contact's File As is compared with the name of a record filed under it. Each field
// that differs becomes an item of the conflict, both values as read.
//
// Values are brought to one form before they are compared: names and contact
// persons without regard to case, telephone and fax numbers without their
// formatting characters, notes and streets without line breaks and tabs and
// with the blanks at their ends trimmed; every other value as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fwMerrowin/AddinTypes.h"
#include "platform/automation/Export.h"

namespace pellamor {
class Address;
class NameRecord;
}  // namespace pellamor

namespace pellamor::kantrell {

class clsConflictObj;

// Appends an item to the conflict's ConflictItems for each field that
// differs, in the order of the comparisons: the names, the File As, then
// the maps in their order and within an address street, city, (country),
// postal code and state. True when the comparison ran to its end; a failure (no record, a
// record of the other type, a contact that cannot be read) is logged and
// ends it, the items found so far kept.
PELLAMOR_API bool LoadConflicts(clsConflictObj& conflict);

// Brings a and b to the form of mode (ktComparePhone, ktCompareNotes,
// ktCompareStreet; any other mode leaves them) and returns whether they differ.
PELLAMOR_API bool FieldsDiffer(std::string& a, std::string& b, int32_t mode);
// The text without CR LF, CR, TAB and LF, trimmed of blanks; text becomes it too.
PELLAMOR_API std::string StripLineBreaks(std::string& text);
// The number without blanks, parentheses, hyphens and full stops; Overflow
// for a text of more than 32767 characters.
PELLAMOR_API std::string StripPhoneFormatting(std::string_view text);
// First, then a blank and Middle, then a blank and Last, each when it is not
// empty; nothing trimmed, so a name without first name begins with a blank.
PELLAMOR_API std::string BuildFullName(std::string_view first, std::string_view middle, std::string_view last);
// The street text of a record's address: its four lines from the first that
// repeats neither the company name nor the full name, empty lines skipped,
// joined by CR LF and trimmed.
PELLAMOR_API std::string BuildStreetText(const Address& address, const NameRecord& record);

}  // namespace pellamor::kantrell
