/*
 * Turns the names and address lines of a customer or vendor into a contact's File As and street
 * texts, and spreads a street text back over the record's four lines. GetFileAs maps the settings'
 * format text to a number and lets FormatFileAs build the text. Both street directions find their
 * address through AddressOfKind and compare its lines with FullNameText and the company name, to
 * tell a leading name from the street. Nothing is kept between calls, and SetAddressFromStreet
 * alone changes a record.
 */
#include "fwSyncOutlook/ContactText.h"

#include <array>
#include <vector>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/ContactWrapper.h"
#include "pellamor/base/Address.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/automation/Variant.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Trim;

constexpr char kCR = '\r';

std::string TextOf(const NameRecord& entity, std::string_view property) {
  return entity.Property(property).ToString();
}

// Every two blanks made one, left to right in one pass: three blanks in a
// row become two, as the format texts expect.
std::string OneBlankForTwo(std::string_view text) { return automation::Replace(text, "  ", " "); }

// The record's own name: a customer's full name (with its parent, for a
// job), a vendor's name.
std::string OwnName(const NameRecord& entity, fwEntType entityType) {
  return entityType == fwCust ? entity.FullName() : entity.Name();
}

// The File As formats, numbered as FormatFileAs takes them.
constexpr std::array<std::string_view, 5> kFileAsFormats = {
    "Last, First Middle",
    "First Middle Last",
    "Company Name",
    "Last, First Middle (Company Name)",
    "Company (Last, First Middle)",
};

// Empty lines are kept, so line numbers stay true: "A", CR, CR, "B" gives "A", "" and "B". An
// empty street gives no lines at all.
std::vector<std::string> SplitAtCR(std::string_view street) {
  std::vector<std::string> lines;
  if (street.empty()) return lines;
  size_t start = 0;
  for (size_t cr = street.find(kCR); cr != std::string_view::npos; cr = street.find(kCR, start)) {
    lines.emplace_back(street.substr(start, cr - start));
    start = cr + 1;
  }
  lines.emplace_back(street.substr(start));
  return lines;
}

template <class R> const R& RecordAs(const NameRecord& entity) {
  const auto* record = dynamic_cast<const R*>(&entity);
  if (!record) throw automation::RuntimeError(automation::errors::TypeMismatch);
  return *record;
}

}  // namespace

NameRecord& EntityOfType(automation::Object& entity, fwEntType entityType) {
  // The cast goes to the exact type asked for, so a vendor passed with fwCust ends as null and
  // raises instead of passing as some NameRecord.
  NameRecord* record = entityType == fwCust ? static_cast<NameRecord*>(dynamic_cast<Customer*>(&entity))
                                            : static_cast<NameRecord*>(dynamic_cast<Vendor*>(&entity));
  if (!record) throw automation::RuntimeError(automation::errors::TypeMismatch);
  return *record;
}

std::string FullNameText(const NameRecord& entity) {
  return OneBlankForTwo(
      Trim(TextOf(entity, "FirstName") + " " + TextOf(entity, "MiddleName") + " " + TextOf(entity, "LastName")));
}

std::string FormatFileAs(const NameRecord& entity, int16_t format) {
  if (format < 1 || format > 5) return {};
  const std::string first = TextOf(entity, "FirstName");
  const std::string middle = TextOf(entity, "MiddleName");
  const std::string last = TextOf(entity, "LastName");
  const std::string company = TextOf(entity, "CompanyName");
  const std::string firstMiddle = first + " " + middle;
  const std::string lastFirstMiddle = last.empty() ? firstMiddle : last + ", " + firstMiddle;

  // Tested ahead of the no-name case below, because this format prefers the company and uses the
  // person only in its absence.
  if (format == 3) return company.empty() ? Trim(first + " " + middle + " " + last) : company;
  // Without this, format 4 would put only blanks before "(Acme)" for a record that has just a
  // company.
  if (first.empty() && middle.empty() && last.empty()) return company;
  switch (format) {
    case 1:
      return lastFirstMiddle;
    case 2:
      return first + " " + middle + " " + last;
    case 4:
      return company.empty() ? lastFirstMiddle : lastFirstMiddle + " (" + company + ")";
    default:
      // Format 5, the one number left here. The name is trimmed at once, as a single blank before
      // the closing bracket, "Acme (Lee, Ann )", would survive the later clean-up in GetFileAs.
      return company.empty() ? Trim(lastFirstMiddle) : company + " (" + Trim(lastFirstMiddle) + ")";
  }
}

int16_t FileAsFormatNumber(std::string_view format) {
  for (size_t i = 0; i < kFileAsFormats.size(); ++i)
    if (kFileAsFormats[i] == format) return static_cast<int16_t>(i + 1);
  return 0;
}

std::string GetFileAs(const NameRecord& entity, fwEntType entityType, const ombrise::fwDatabase& settings) {
  const bool customer = entityType == fwCust;
  const std::string& format = customer ? settings.CustFileAs() : settings.VendFileAs();
  const std::string ownName = OwnName(entity, entityType);
  std::string fileAs;
  if (format == (customer ? "Customer Name" : "Vendor Name"))
    fileAs = ownName;
  else if (const int16_t number = FileAsFormatNumber(format); number != 0)
    fileAs = FormatFileAs(entity, number);
  // Trimmed ahead of the test, so that a text of blanks alone also falls back to the record's own
  // name.
  fileAs = Trim(fileAs);
  if (fileAs.empty()) fileAs = ownName;
  return OneBlankForTwo(fileAs);
}

Ref<Address> AddressOfKind(const NameRecord& entity, int16_t kind) {
  switch (kind) {
    case kBillToAddress:
      return RecordAs<Customer>(entity).BillTo();
    case kShipToAddress:
      return RecordAs<Customer>(entity).ShipTo();
    case kVendorAddress:
      return RecordAs<Vendor>(entity).Address();
    default:
      throw automation::RuntimeError(automation::errors::InvalidProcedureCall);
  }
}

std::string GetStreetFromAddress(const NameRecord& entity, int16_t kind) {
  if (kind < kBillToAddress || kind > kVendorAddress) return {};
  const Ref<Address> address = AddressOfKind(entity, kind);
  if (kind == kShipToAddress && address->City().empty() && address->State().empty() &&
      address->PostalCode().empty())
    return {};

  const std::string name = FullNameText(entity);
  // A first line equal to the person or the company is skipped, and then a second line equal to
  // the person: "Acme", "Ann Lee", "5 Elm St" leaves "5 Elm St".
  std::array<std::string, 4> parts;
  if (address->Line1() != name && address->Line1() != TextOf(entity, "CompanyName"))
    parts = {address->Line1(), address->Line2(), address->Line3(), address->Line4()};
  else if (address->Line2() != name)
    parts = {address->Line2(), address->Line3(), address->Line4(), ""};
  else
    parts = {address->Line3(), address->Line4(), "", ""};

  // The join adds three CRs whatever the parts hold, so a single filled part arrives as "5 Elm St"
  // with three CRs behind it. Trim does not take CR, hence the loop.
  std::string street = Trim(parts[0] + kCR + parts[1] + kCR + parts[2] + kCR + parts[3]);
  // Up to three empty lines at the end go; empty lines inside stay.
  for (int i = 0; i < 3; ++i)
    if (!street.empty() && street.back() == kCR) street = Trim(std::string_view(street).substr(0, street.size() - 1));
  return street;
}

std::string GetStreetLine(std::string_view street, int16_t n) {
  if (n < 1 || n > 4) return {};
  const std::vector<std::string> lines = SplitAtCR(street);
  return static_cast<size_t>(n) <= lines.size() ? lines[n - 1] : std::string();
}

void SetAddressFromStreet(NameRecord& entity, const std::string& street, int16_t kind, const ContactWrapper& contact,
                          const NameRecord& before) {
  const std::string name = FullNameText(entity);
  const Ref<Address> address = AddressOfKind(entity, kind);
  const Ref<Address> old = AddressOfKind(before, kind);
  const auto s = [&](int16_t n) { return GetStreetLine(street, n); };

  // The company or the person goes in front, the street after it.
  std::array<std::string, 4> lines;
  const auto streetFrom = [&](size_t firstStreetLine, std::array<std::string, 4> front) {
    for (size_t i = firstStreetLine; i < 4; ++i) front[i] = s(static_cast<int16_t>(i - firstStreetLine + 1));
    return front;
  };
  if (address->IsEmpty() || entity.ObjectState() == foObjectStateNew) {
    // An empty address or a new record has no earlier layout to follow, so the names in front
    // depend only on which of them are filled.
    const std::string company = contact.Property("CompanyName");
    if (!company.empty())
      lines = name.empty() ? streetFrom(1, {company}) : streetFrom(2, {company, name});
    else
      lines = name.empty() ? streetFrom(0, {}) : streetFrom(1, {name});
  } else if (TextOf(before, "CompanyName") == old->Line1()) {
    // The old first line was the company, so the current one replaces it: with "Acme" renamed to
    // "Acme Ltd", Line1 follows.
    const std::string company = TextOf(entity, "CompanyName");
    lines = !name.empty() && name == old->Line2() ? streetFrom(2, {company, name}) : streetFrom(1, {company});
  } else if (!name.empty() && name == old->Line1()) {
    lines = streetFrom(1, {name});
  } else {
    lines = streetFrom(0, {});
  }
  // All four are set, also the empty ones, so no old line stays behind a shorter street.
  address->SetLine1(lines[0]);
  address->SetLine2(lines[1]);
  address->SetLine3(lines[2]);
  address->SetLine4(lines[3]);
}

}  // namespace pellamor::veltrane
