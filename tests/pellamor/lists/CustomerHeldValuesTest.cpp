// New customers holding random sets of values, written and validated: the
// add body holds exactly the values given, in the body's order, with both
// addresses whole; validation enters exactly the entries the rules call
// for, in the order of the checks. What is expected is worked out here from
// the rules, not asked of the library. CUSTOMER_HELD_SEEDS sets how many
// customers each test draws (default 300).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Customer.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;

int DrawnCustomers() {
  const char* seeds = std::getenv("CUSTOMER_HELD_SEEDS");
  return seeds ? std::atoi(seeds) : 300;
}

// The texts a script sets by name, in the order the add body writes them
// and the checks check them (Fax, written among the phones, is checked last),
// each with its element, its longest text and the label of its check.
struct TextRule {
  const char* property;
  const char* element;
  size_t longest;
  const char* label;
};
constexpr TextRule kWrittenTexts[] = {
    {"CompanyName", "CompanyName", 41, "Company Name"},
    {"Salutation", "Salutation", 15, "Salutation"},
    {"FirstName", "FirstName", 25, "First Name"},
    {"MiddleName", "MiddleName", 5, "Middle Name"},
    {"LastName", "LastName", 25, "Last Name"},
    {"Phone", "Phone", 21, "Phone"},
    {"AltPhone", "AltPhone", 21, "Alt Phone"},
    {"Fax", "Fax", 21, "Fax"},
    {"Email", "Email", 99, "Email"},
    {"Contact", "Contact", 41, "Contact"},
    {"AltContact", "AltContact", 41, "Alt Contact"},
    {"ResaleNumber", "ResaleNumber", 15, "Resale Number"},
    {"AccountNumber", "AccountNumber", 99, "Account Number"},
    {"JobDescription", "JobDesc", 99, "Job Description"},
    {"Notes", "Notes", 4095, "Notes"},
};
constexpr size_t kPhones = 5;  // the texts before the phones: the addresses stand before Phone
constexpr size_t kNameLongest = 41;

// The parts of an address in the order it writes them, each with its
// longest text and the field of its entry.
struct AddressRule {
  const char* element;  // the state's is the edition's word
  size_t longest;
  const char* field;
  void (Address::*set)(const std::string&);
};
constexpr AddressRule kAddressParts[] = {
    {"Addr1", 41, "Line1", &Address::SetLine1},       {"Addr2", 41, "Line2", &Address::SetLine2},
    {"Addr3", 41, "Line3", &Address::SetLine3},       {"Addr4", 41, "Line4", &Address::SetLine4},
    {"City", 31, "City", &Address::SetCity},          {nullptr, 21, "State", &Address::SetState},
    {"PostalCode", 13, "Postal Code", &Address::SetPostalCode}, {"Country", 31, "Country", &Address::SetCountry},
};

struct Edition {
  bool nonUS;
  bool australian;
  const char* stateElement;
};
constexpr Edition kEditions[] = {{false, false, "State"}, {true, false, "Province"}, {true, true, "County"}};

// A value as the request carries it: the few characters drawn that need a reference.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '&')
      escaped += "&amp;";
    else if (text.compare(at, 2, "\xC3\xA9") == 0)
      escaped += "&#233;", ++at;
    else
      escaped += text[at];
  }
  return escaped;
}

std::string Element(std::string_view tag, const std::string& value) {
  return "<" + std::string(tag) + ">" + Escaped(value) + "</" + std::string(tag) + ">";
}

class Drawing {
public:
  explicit Drawing(unsigned seed) : random_(seed) {}
  bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }
  // A text of about `longest` characters: at it, one past it, or the same
  // count of two-byte characters; or a short one, empty now and then.
  std::string Text(size_t longest) {
    switch (std::uniform_int_distribution<int>(0, 5)(random_)) {
      case 0:
        return "";
      case 1:
        return std::string(longest, 'a');
      case 2:
        return std::string(longest + 1, 'b');
      case 3: {
        std::string wide;
        for (size_t at = 0; at < longest; ++at) wide += "\xC3\xA9";
        return wide;
      }
      default:
        return Chance(30) ? "R&D" : "Quay";
    }
  }

private:
  std::mt19937 random_;
};

class CustomerHeldValues : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  static void SetEdition(const Edition& edition) {
    Session().nonUSEdition = edition.nonUS;
    Session().australianEdition = edition.australian;
  }
};

// A customer's values as drawn: texts by property (unset ones absent), and
// each address's parts.
struct Drawn {
  bool named = false;
  std::string name;
  std::vector<std::pair<const TextRule*, std::string>> texts;  // in the body's order
  std::string billTo[std::size(kAddressParts)];
  std::string shipTo[std::size(kAddressParts)];
};

Drawn Draw(Drawing& drawing, bool nearLimits) {
  Drawn drawn;
  drawn.named = drawing.Chance(90);
  if (drawn.named) drawn.name = nearLimits ? drawing.Text(kNameLongest) : "Harbour & Co";
  for (const TextRule& rule : kWrittenTexts)
    if (drawing.Chance(40)) drawn.texts.emplace_back(&rule, nearLimits ? drawing.Text(rule.longest) : drawing.Text(8));
  for (size_t part = 0; part < std::size(kAddressParts); ++part) {
    if (drawing.Chance(35)) drawn.billTo[part] = nearLimits ? drawing.Text(kAddressParts[part].longest) : "Pier 4";
    if (drawing.Chance(20)) drawn.shipTo[part] = nearLimits ? drawing.Text(kAddressParts[part].longest) : "Dock";
  }
  return drawn;
}

// The customer holding what was drawn, its texts set by name in reverse.
Ref<Customer> Made(const Drawn& drawn) {
  const auto customer = New<Customer>();
  if (drawn.named) customer->SetName(drawn.name);
  for (auto text = drawn.texts.rbegin(); text != drawn.texts.rend(); ++text)
    automation::PutProperty(*customer, text->first->property, Variant(text->second));
  for (size_t part = 0; part < std::size(kAddressParts); ++part) {
    if (!drawn.billTo[part].empty()) ((*customer->BillTo()).*kAddressParts[part].set)(drawn.billTo[part]);
    if (!drawn.shipTo[part].empty()) ((*customer->ShipTo()).*kAddressParts[part].set)(drawn.shipTo[part]);
  }
  return customer;
}

std::string AddressElements(const std::string (&parts)[std::size(kAddressParts)], const Edition& edition) {
  std::string written;
  for (size_t part = 0; part < std::size(kAddressParts); ++part)
    written += Element(kAddressParts[part].element ? kAddressParts[part].element : edition.stateElement, parts[part]);
  return written;
}

// The add body: the name, IsActive, the texts given that are not empty, both
// addresses whole before the phones.
std::string ExpectedBody(const Drawn& drawn, const Edition& edition) {
  std::string body = drawn.name.empty() ? "" : Element("Name", drawn.name);
  body += "<IsActive>1</IsActive>";
  const std::string addresses = "<BillAddress>" + AddressElements(drawn.billTo, edition) + "</BillAddress>" +
                                "<ShipAddress>" + AddressElements(drawn.shipTo, edition) + "</ShipAddress>";
  bool addressesWritten = false;
  for (const auto& [rule, value] : drawn.texts) {
    if (!addressesWritten && rule >= &kWrittenTexts[kPhones]) {
      body += addresses;
      addressesWritten = true;
    }
    if (!value.empty()) body += Element(rule->element, value);
  }
  if (!addressesWritten) body += addresses;
  return body;
}

std::string WrittenBody(Customer& customer) {
  const Ref<xmlBldr> builder = New<xmlBldr>();
  builder->NewClear();
  const size_t head = builder->GetXML().size();
  customer.XMLInsert(builder);
  return builder->GetXML().substr(head);
}

// The fields of the entries validation makes, in order: the name's, the
// texts' in the checks' order (the addresses' after Phone, Fax last).
std::vector<std::string> ExpectedEntries(const Drawn& drawn) {
  std::vector<std::string> entries;
  // Every two-byte character drawn ends in the byte 0xA9.
  const auto tooLong = [](const std::string& text, size_t longest) {
    return text.size() - static_cast<size_t>(std::count(text.begin(), text.end(), '\xA9')) > longest;
  };
  if (drawn.name.empty() || tooLong(drawn.name, kNameLongest)) entries.emplace_back("Name");
  const auto textEntries = [&](const char* property) {
    for (const auto& [rule, value] : drawn.texts)
      if (std::string_view(rule->property) == property && tooLong(value, rule->longest)) entries.emplace_back(rule->label);
  };
  const auto addressEntries = [&](const std::string (&parts)[std::size(kAddressParts)]) {
    for (size_t part = 0; part < std::size(kAddressParts); ++part)
      if (tooLong(parts[part], kAddressParts[part].longest)) entries.emplace_back(kAddressParts[part].field);
  };
  for (const char* property : {"CompanyName", "Salutation", "FirstName", "MiddleName", "LastName", "Phone"})
    textEntries(property);
  addressEntries(drawn.billTo);
  addressEntries(drawn.shipTo);
  for (const char* property :
       {"AltPhone", "Email", "Contact", "AltContact", "ResaleNumber", "AccountNumber", "JobDescription", "Notes", "Fax"})
    textEntries(property);
  return entries;
}

std::vector<std::string> EntriesOf(Customer& customer) {
  std::vector<std::string> fields;
  const Ref<pmErrors> errors = customer.Errors();
  for (int32_t at = 1; at <= errors->Count(); ++at) fields.push_back(errors->Item(Variant(at))->Field());
  return fields;
}

TEST_F(CustomerHeldValues, AnAddBodyWritesTheValuesGivenInItsOrderInEveryEdition) {
  Drawing drawing(126);
  for (int drawn = 0; drawn < DrawnCustomers(); ++drawn) {
    const Edition& edition = kEditions[static_cast<size_t>(drawn) % std::size(kEditions)];
    SetEdition(edition);
    const Drawn values = Draw(drawing, false);
    const Ref<Customer> customer = Made(values);
    EXPECT_EQ(WrittenBody(*customer), ExpectedBody(values, edition)) << "customer " << drawn;
  }
}

TEST_F(CustomerHeldValues, ValidationEntersWhatTheRulesCallForInTheirOrder) {
  Drawing drawing(26);
  for (int drawn = 0; drawn < DrawnCustomers(); ++drawn) {
    const Drawn values = Draw(drawing, true);
    const Ref<Customer> customer = Made(values);
    const std::vector<std::string> expected = ExpectedEntries(values);
    EXPECT_EQ(customer->Validate(), expected.empty()) << "customer " << drawn;
    EXPECT_EQ(EntriesOf(*customer), expected) << "customer " << drawn;
  }
}

}  // namespace
}  // namespace pellamor
