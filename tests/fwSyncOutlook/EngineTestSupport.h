// Shared by the engine's tests: records made as the product would hand them
// over, contacts in a mail store in memory, and a company file's settings.
#pragma once

#include <gtest/gtest.h>

#include <vector>
#include <string>
#include <utility>

#include "fwSyncDataShare/fwDatabase.h"
#include "pellamor/base/Address.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Variant.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactStore.h"
#include "platform/mail/Items.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor::veltrane::test_support {

using Fields = std::vector<std::pair<const char*, const char*>>;

// A record with these late-bound fields set.
template <class R> automation::Ref<R> Record(const Fields& fields) {
  const auto record = automation::New<R>();
  for (const auto& [name, value] : fields) record->SetProperty(name, automation::Variant(value));
  return record;
}

// Line1 to Line4 and the rest of an address, in that order.
struct AddressLines {
  std::string line1{}, line2{}, line3{}, line4{}, city{}, state{}, postalCode{}, country{};
};

inline void Fill(Address& address, const AddressLines& lines) {
  address.SetLine1(lines.line1);
  address.SetLine2(lines.line2);
  address.SetLine3(lines.line3);
  address.SetLine4(lines.line4);
  address.SetCity(lines.city);
  address.SetState(lines.state);
  address.SetPostalCode(lines.postalCode);
  address.SetCountry(lines.country);
}

inline AddressLines LinesOf(const Address& address) {
  return {address.Line1(), address.Line2(), address.Line3(),     address.Line4(),
          address.City(),  address.State(), address.PostalCode(), address.Country()};
}

// A record as a query hands it over: Clean, its addresses too.
template <class R> void MarkRead(R& record) { record.SetObjectState(foObjectStateClean); }

// A session at fwXML 4.0, put back after the test.
class EngineRecordTest : public pellamor::test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("4.0", "4"); }

  // A new contact of the default contacts folder, not saved.
  automation::Ref<mail::ContactItem> NewContact() {
    return mailNamespace->GetDefaultFolder(mail::olFolderContacts)->Items()->Add(automation::Variant(mail::olContactItem));
  }

  std::string PropertyOf(const mail::ContactItem& contact, std::string_view name) const {
    return contact.GetProperty(name).ToString();
  }

  automation::Ref<mail::Application> application = automation::New<mail::Application>(mail::NewMemoryStore());
  automation::Ref<mail::NameSpace> mailNamespace = application->GetNamespace("MAPI");
  automation::Ref<ombrise::fwDatabase> settings = automation::New<ombrise::fwDatabase>();
};

}  // namespace pellamor::veltrane::test_support
