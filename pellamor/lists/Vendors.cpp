#include "pellamor/lists/Vendors.h"

#include "pellamor/base/Address.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Currency;
using automation::Date;
using automation::Ref;
using automation::Variant;

namespace {

const ListPolicy& VendorPolicy() {
  static const ListPolicy policy{
      .recordName = "Vendor",
      .objectType = foObjectTypeVendor,
      .listType = foListVendors,
      .newMember = [] { return Ref<ListRecord>(automation::New<Vendor>()); },
      .commitBuilder = ListPolicy::CommitBuilder::Own,
      .refusedField = "Fenwold: ",
      .refusedMessageAfter = "Fenwold error message: ",
      .statusQueryHasRequestID = true,
  };
  return policy;
}

}  // namespace

Vendors::Vendors() : NameListCollection(VendorPolicy()) {}

Vendors::~Vendors() = default;

Ref<Vendor> Vendors::Item(const Variant& vntIndexKey) const { return ListCollection::Item(vntIndexKey).As<Vendor>(); }

// ---- Adding and renaming ----

Ref<Vendor> Vendors::Add(std::optional<std::string> Name, std::optional<std::string> CompanyName,
                         std::optional<std::string> VendorType, std::optional<std::string> NameOnCheck,
                         std::optional<std::string> Terms, std::optional<Currency> CreditLimit,
                         std::optional<std::string> TaxId, std::optional<Currency> OpeningBalance,
                         std::optional<Date> OpeningBalanceDate, std::optional<std::string> AccountNumber,
                         std::optional<std::string> AltContact, std::optional<std::string> AltPhone,
                         std::optional<std::string> Contact, std::optional<std::string> Email,
                         std::optional<std::string> Fax, std::optional<std::string> FirstName,
                         std::optional<std::string> MiddleName, std::optional<std::string> LastName,
                         std::optional<std::string> Phone, std::optional<std::string> Salutation,
                         std::optional<std::string> AddressLine1, std::optional<std::string> AddressLine2,
                         std::optional<std::string> AddressLine3, std::optional<std::string> AddressCity,
                         std::optional<std::string> AddressState, std::optional<std::string> AddressPostalCode,
                         std::optional<std::string> AddressCountry, std::optional<bool> EligibleFor1099,
                         std::optional<bool> IsActive) {
  const Ref<Vendor> vendor = automation::New<Vendor>();
  Errors()->Clear();
  RequireMaster();
  vendor->SetName(Name.value_or(""));

  // Every field passes its public setter, a missing one with its default.
  const auto let = [&](std::string_view property, const Variant& value) {
    automation::PutProperty(*vendor, property, value);
  };
  const auto text = [](const std::optional<std::string>& value) { return Variant(value.value_or("")); };
  let("AccountNumber", text(AccountNumber));
  let("AltContact", text(AltContact));
  let("AltPhone", text(AltPhone));
  let("CompanyName", text(CompanyName));
  let("Contact", text(Contact));
  let("CreditLimit", Variant(CreditLimit.value_or(Currency())));
  let("EligibleFor1099", Variant(EligibleFor1099.value_or(false)));
  let("Email", text(Email));
  let("Fax", text(Fax));
  let("FirstName", text(FirstName));
  vendor->SetIsActive(IsActive.value_or(true));
  let("LastName", text(LastName));
  let("MiddleName", text(MiddleName));
  let("NameOnCheck", text(NameOnCheck));
  let("OpeningBalance", Variant(OpeningBalance.value_or(Currency())));
  let("OpeningBalanceDate", Variant(OpeningBalanceDate.value_or(Date())));
  let("Phone", text(Phone));
  let("Salutation", text(Salutation));
  let("TaxId", text(TaxId));
  let("Terms", text(Terms));
  let("VendorType", text(VendorType));
  Address& address = *vendor->Address();
  address.SetLine1(AddressLine1.value_or(""));
  address.SetLine2(AddressLine2.value_or(""));
  address.SetLine3(AddressLine3.value_or(""));
  address.SetCity(AddressCity.value_or(""));
  address.SetState(AddressState.value_or(""));
  address.SetPostalCode(AddressPostalCode.value_or(""));
  address.SetCountry(AddressCountry.value_or(""));

  Append(vendor);
  return vendor;
}

bool Vendors::Rename(const Ref<Vendor>& o, const std::string& NewName) {
  if (!o) return false;
  RenameMember(o, NewName);
  return true;
}

// ---- Queries ----

Variant Vendors::GetMultiple(const automation::BoundedArray<std::string>& FullNames,
                             std::optional<std::string> sMDBPath) {
  QueryEach("FullName", FullNames, std::move(sMDBPath));
  return {};
}

const automation::MemberTable* Vendors::Members() const noexcept {
  using namespace automation;
  static const MemberTable table("Vendors", {
      Get<&Vendors::CustomFieldNames>("CustomFieldNames"),
      Get<&ListCollection::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&ListCollection::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&ListCollection::Errors>("Errors"),
      Get<&ListCollection::ItemExists>("ItemExists"),
      Default(Method<&Vendors::Item>("Item")),
      Get<&ListCollection::Count>("Count"),
      EnumeratorMember(Get<&ListCollection::NewEnum>("NewEnum")),
      Method<&ListCollection::Remove>("Remove"),
      Method<&ListCollection::Clear>("Clear"),
      Method<&Vendors::Add>("Add"),
      Method<&ListCollection::Delete>("Delete"),
      Method<&Vendors::Rename>("Rename"),
      Method<&Vendors::GetAll>("GetAll"),
      Method<&Vendors::GetActive>("GetActive"),
      Method<&ListCollection::GetByFullName>("GetByFullName"),
      Method<&Vendors::GetMultiple>("GetMultiple"),
      Method<&ListCollection::GetByListID>("GetByListID"),
      Method<&Vendors::GetByListIDs>("GetByListIDs"),
      Method<&Vendors::GetByNameRange>("GetByNameRange"),
      Method<&Vendors::GetByNameMatch>("GetByNameMatch"),
      Method<&Vendors::GetByDateSpan>("GetByDateSpan"),
      Method<&Vendors::Commit2>("Commit2"),
      Method<&ListCollection::Commit>("Commit"),
      Method<&ListCollection::SaveToXml>("SaveToXml"),
      Method<&ListCollection::LoadFromXml>("LoadFromXml"),
      Get<&ListCollection::XMLSaveStart>("XMLSaveStart"),
      Let<&ListCollection::SetXMLSaveStart>("XMLSaveStart"),
      Get<&ListCollection::XMLSaveEnd>("XMLSaveEnd"),
      Let<&ListCollection::SetXMLSaveEnd>("XMLSaveEnd"),
      Method<&ListCollection::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
