// The text rules between a contact and a customer or vendor record: the File
// As text a contact receives, chosen by the company file's File As format;
// the street text of a contact's address, made from the record's four
// address lines without a first line that only repeats a name; and the
// reverse, a street text spread over the record's lines with the company and
// the person placed in front where the record had them.
//
// Street texts that we write separate their lines by CR alone. Splitting
// looks at CR alone, so a user's CR LF text keeps a line feed at the start of
// every line after the first (the address's own checks drop it).
// Trimming removes blanks only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {
class Address;
class NameRecord;
}  // namespace pellamor

namespace pellamor::ombrise {
class fwDatabase;
}

namespace pellamor::veltrane {

class ContactWrapper;

// Which address of a record a street text belongs to.
enum AddressKind : int16_t {
  kBillToAddress = 1,   // a customer's BillTo
  kShipToAddress = 2,   // a customer's ShipTo
  kVendorAddress = 3,   // a vendor's Address
};

// The record as the type that entityType selects: a customer for fwCust,
// a vendor for any other. Error 13 when it is not one.
PELLAMOR_API NameRecord& EntityOfType(automation::Object& entity, fwEntType entityType);

// First, middle and last name joined by blanks, trimmed, with every two
// blanks made one in a single pass.
PELLAMOR_API std::string FullNameText(const NameRecord& entity);

// The File As format numbered 1 to 5 (the texts of FileAsFormatNumber); the
// empty text for any other number.
PELLAMOR_API std::string FormatFileAs(const NameRecord& entity, int16_t format);
// The number of a File As format text; 0 for any other text.
PELLAMOR_API int16_t FileAsFormatNumber(std::string_view format);
// The File As text of the record's contact by the settings' CustFileAs
// (fwCust) or VendFileAs (any other type); the record's own name when the
// format gives nothing.
PELLAMOR_API std::string GetFileAs(const NameRecord& entity, fwEntType entityType,
                                   const ombrise::fwDatabase& settings);

// The record's address of that kind; error 5 for another kind, 13 when the
// record has no such address.
PELLAMOR_API automation::Ref<Address> AddressOfKind(const NameRecord& entity, int16_t kind);
// The street text of the record's address of that kind; empty for a ship-to
// address without city, state and postal code, and for an unknown kind.
PELLAMOR_API std::string GetStreetFromAddress(const NameRecord& entity, int16_t kind);
// Line n (1 to 4) of a street text; empty when it has fewer lines, and for
// any other n.
PELLAMOR_API std::string GetStreetLine(std::string_view street, int16_t n);
// Sets Line1 to Line4 of the record's address of that kind from a contact's
// street text. before is the record as it was before its names were taken
// from the contact; contact gives the contact's company name.
PELLAMOR_API void SetAddressFromStreet(NameRecord& entity, const std::string& street, int16_t kind,
                                       const ContactWrapper& contact, const NameRecord& before);

}  // namespace pellamor::veltrane
