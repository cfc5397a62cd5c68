#include "pellamor/lists/Customers.h"

#include "pellamor/base/Address.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Customer.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Date;
using automation::Ref;
using automation::Variant;

namespace {

const ListPolicy& CustomerPolicy() {
  static const ListPolicy policy{
      .recordName = "Customer",
      .objectType = foObjectTypeCustomer,
      .listType = foListCustomers,
      .newMember = [] { return Ref<ListRecord>(automation::New<Customer>()); },
      .duplicateKey = &errors::CustomerJobDuplicated,
      .refusedField = errors::ProductResponseField,
  };
  return policy;
}

// The number of parts of a full name ("A:B" has two); none for an empty one.
int16_t PartsOf(const std::string& fullName) {
  if (fullName.empty()) return 0;
  int16_t parts = 1;
  for (const char c : fullName)
    if (c == ':') ++parts;
  return parts;
}

}  // namespace

Customers::Customers() : NameListCollection(CustomerPolicy()) {}

Customers::~Customers() = default;

Ref<Customer> Customers::Item(const Variant& vntIndexKey) const {
  return ListCollection::Item(vntIndexKey).As<Customer>();
}

// ---- Adding and renaming ----

Ref<Customer> Customers::Add(
    std::optional<std::string> Name, std::optional<std::string> Parent, std::optional<std::string> CustomerType,
    std::optional<std::string> Terms, std::optional<std::string> SalesRep, std::optional<std::string> SalesTaxCode,
    std::optional<std::string> SalesTaxItem, std::optional<std::string> ResaleNumber,
    std::optional<Currency> CreditLimit, std::optional<Currency> OpeningBalance,
    std::optional<Date> OpeningBalanceDate, std::optional<fwEnumJobStatus> JobStatus,
    std::optional<Date> JobStartDate, std::optional<Date> JobProjectedEndDate, std::optional<Date> JobEndDate,
    std::optional<std::string> JobDescription, std::optional<std::string> JobType,
    std::optional<std::string> AccountNumber, std::optional<std::string> AltContact,
    std::optional<std::string> AltPhone, std::optional<std::string> CompanyName, std::optional<std::string> Contact,
    std::optional<std::string> Email, std::optional<std::string> Fax, std::optional<std::string> FirstName,
    std::optional<std::string> MiddleName, std::optional<std::string> LastName, std::optional<bool> IsActive,
    std::optional<std::string> Phone, std::optional<std::string> Salutation, std::optional<std::string> BillToLine1,
    std::optional<std::string> BillToLine2, std::optional<std::string> BillToLine3,
    std::optional<std::string> BillToCity, std::optional<std::string> BillToState,
    std::optional<std::string> BillToPostalCode, std::optional<std::string> BillToCountry,
    std::optional<std::string> ShipToLine1, std::optional<std::string> ShipToLine2,
    std::optional<std::string> ShipToLine3, std::optional<std::string> ShipToCity,
    std::optional<std::string> ShipToState, std::optional<std::string> ShipToPostalCode,
    std::optional<std::string> ShipToCountry) {
  const Ref<Customer> customer = automation::New<Customer>();
  RequireMaster();
  customer->SetName(Name.value_or(""));
  customer->SetParent(Parent.value_or(""));
  customer->SetSublevel(PartsOf(Parent.value_or("")));

  // Every field passes its public setter, a missing one with its default.
  const auto let = [&](std::string_view property, const Variant& value) {
    automation::PutProperty(*customer, property, value);
  };
  const auto text = [](const std::optional<std::string>& value) { return Variant(value.value_or("")); };
  const auto date = [](const std::optional<Date>& value) { return Variant(value.value_or(Date())); };
  let("CustomerType", text(CustomerType));
  let("Terms", text(Terms));
  let("SalesRep", text(SalesRep));
  let("SalesTaxCode", text(SalesTaxCode));
  let("SalesTaxItem", text(SalesTaxItem));
  let("ResaleNumber", text(ResaleNumber));
  let("CreditLimit", Variant(CreditLimit.value_or(Currency())));
  let("OpeningBalance", Variant(OpeningBalance.value_or(Currency())));
  let("OpeningBalanceDate", date(OpeningBalanceDate));
  let("JobStatus", Variant(static_cast<int32_t>(JobStatus.value_or(fwJobStatusNone))));
  let("JobStartDate", date(JobStartDate));
  let("JobProjectedEndDate", date(JobProjectedEndDate));
  let("JobEndDate", date(JobEndDate));
  let("JobDescription", text(JobDescription));
  let("JobType", text(JobType));
  let("AccountNumber", text(AccountNumber));
  let("AltContact", text(AltContact));
  let("AltPhone", text(AltPhone));
  let("CompanyName", text(CompanyName));
  let("Contact", text(Contact));
  let("Email", text(Email));
  let("Fax", text(Fax));
  let("FirstName", text(FirstName));
  let("IsActive", Variant(IsActive.value_or(true)));
  let("LastName", text(LastName));
  let("MiddleName", text(MiddleName));
  let("Phone", text(Phone));
  let("Salutation", text(Salutation));
  const auto fill = [](Address& address, const std::optional<std::string>* lines) {
    address.SetLine1(lines[0].value_or(""));
    address.SetLine2(lines[1].value_or(""));
    address.SetLine3(lines[2].value_or(""));
    address.SetCity(lines[3].value_or(""));
    address.SetState(lines[4].value_or(""));
    address.SetCountry(lines[6].value_or(""));
    address.SetPostalCode(lines[5].value_or(""));
  };
  const std::optional<std::string> billTo[] = {BillToLine1, BillToLine2,      BillToLine3,  BillToCity,
                                               BillToState, BillToPostalCode, BillToCountry};
  const std::optional<std::string> shipTo[] = {ShipToLine1, ShipToLine2,      ShipToLine3,  ShipToCity,
                                               ShipToState, ShipToPostalCode, ShipToCountry};
  fill(*customer->BillTo(), billTo);
  fill(*customer->ShipTo(), shipTo);

  Append(customer);
  customer->MarkLoadedAsNew();
  LinkChild(*this, *customer);
  return customer;
}

// A job's new full name is its parent's, ":" and the new name: that is the
// name that must be free.
bool Customers::Rename(const Ref<Customer>& Cust, const std::string& NewName) {
  const std::string parent = Cust ? Cust->Parent() : std::string();
  std::string newFullName = parent;
  if (!parent.empty()) newFullName += ":";
  newFullName += NewName;
  if (GetByFullName(newFullName)) return false;
  if (!Cust) return false;
  RenameMember(Cust, NewName);
  return true;
}

// ---- Queries ----

int32_t Customers::ListGetByActiveStatus(fwEnumActiveStatus ActiveStatus, std::optional<int32_t> MaxReturned,
                                         std::optional<fwEnumOperator> BalanceFilter,
                                         std::optional<Currency> Balance) {
  Clear();
  Errors()->Clear();
  const xmldom::Document response = SendQuery(
      [&](xmlBldr& builder) {
        WriteMaxReturned(builder, MaxReturned);
        builder.CreateElement("ActiveStatus", EnumToDescription(ActiveStatus, foeActiveStatus));
        WriteBalanceFilter(builder, BalanceFilter, Balance);
      },
      true);
  int32_t found = 0;
  const xmldom::Node messages = response.DocumentElement() ? response.DocumentElement().FirstChild() : xmldom::Node();
  const xmldom::Node queryResponse = messages ? messages.FirstChild() : xmldom::Node();
  for (xmldom::Node ret = queryResponse ? queryResponse.FirstChild() : xmldom::Node(); ret; ret = ret.NextSibling())
    if (ret.BaseName() == "CustomerRet") ++found;
  return found;
}

// ---- Hooks of the engine ----

void Customers::OnMembersLoaded() { LinkChildren(*this); }

// The stored records travel in a collection of their own, which is empty
// again once the handlers have run.
void Customers::OnMembersStored(const std::vector<Ref<ListRecord>>& stored) {
  const Ref<Customers> changed = automation::New<Customers>();
  for (const Ref<ListRecord>& record : stored) changed->AddExisting(record);
  events_.Raise([&](CustomersEvents& sink) { sink.CustomersChanged(changed); });
  changed->Clear();
}

const automation::MemberTable* Customers::Members() const noexcept {
  using namespace automation;
  static const MemberTable table("Customers", {
      Get<&Customers::CustomFieldNames>("CustomFieldNames"),
      Get<&ListCollection::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&ListCollection::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&ListCollection::Errors>("Errors"),
      Get<&ListCollection::ItemExists>("ItemExists"),
      Default(Method<&Customers::Item>("Item")),
      Get<&ListCollection::Count>("Count"),
      EnumeratorMember(Get<&ListCollection::NewEnum>("NewEnum")),
      Method<&ListCollection::Remove>("Remove"),
      Method<&ListCollection::Clear>("Clear"),
      Method<&Customers::AddExisting>("AddExisting"),
      Method<&Customers::Add>("Add"),
      Method<&ListCollection::Delete>("Delete"),
      Method<&Customers::Rename>("Rename"),
      Method<&Customers::ListGetByActiveStatus>("ListGetByActiveStatus"),
      Method<&Customers::GetAll>("GetAll"),
      Method<&Customers::GetActive>("GetActive"),
      Method<&ListCollection::GetByFullName>("GetByFullName"),
      Method<&ListCollection::GetByListID>("GetByListID"),
      Method<&Customers::GetByListIDs>("GetByListIDs"),
      Method<&Customers::GetByNameRange>("GetByNameRange"),
      Method<&Customers::GetByNameMatch>("GetByNameMatch"),
      Method<&Customers::GetByDateSpan>("GetByDateSpan"),
      Method<&Customers::Commit2>("Commit2"),
      Method<&ListCollection::Commit>("Commit"),
      Method<&ListCollection::Validate>("Validate"),
      Method<&ListCollection::SaveToXml>("SaveToXml"),
      Method<&ListCollection::LoadFromXml>("LoadFromXml"),
      Get<&ListCollection::XMLSaveStart>("XMLSaveStart"),
      Let<&ListCollection::SetXMLSaveStart>("XMLSaveStart"),
      Get<&ListCollection::XMLSaveEnd>("XMLSaveEnd"),
      Let<&ListCollection::SetXMLSaveEnd>("XMLSaveEnd"),
  });
  return &table;
}

}  // namespace pellamor
