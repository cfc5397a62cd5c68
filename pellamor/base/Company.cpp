/*
 * Holds one company's data and its collections, and offers them both to C++ callers and late bound
 * by name. The constructor makes the registered lists and sets the collections up, FromDom then
 * fills the plain fields and addresses from a query answer, and the remaining collections are made
 * or loaded when Collection is asked for them. Each collection lives in one slot of collections_,
 * found by its enumerator, so every caller shares the same object. Requests of the company's own
 * go through one shared builder, while custom-field values are saved by their collection's Commit.
 */
#include "pellamor/base/Company.h"

#include <utility>

#include "pellamor/base/Address.h"
#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/Fields.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/Lists.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/NotYetAvailable.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Object;
using automation::Ref;
using automation::Variant;
using C = CompanyCollection;

namespace {

constexpr std::string_view kCompany = "Company";

// The enumerator's value is both the slot in collections_ and, in CompanyMembers, the index of a
// getter, so reordering CompanyCollection changes which collections get one.
constexpr size_t IndexOf(CompanyCollection collection) { return static_cast<size_t>(collection); }

// Names the collection by its class name, the same name its late-bound getter carries.
[[noreturn]] void RaiseNotAvailable(CompanyCollection collection) { RaiseNotYetAvailable(ClassOf(collection).name); }

// A new collection of the class, not set up.
Ref<Object> NewCollection(CompanyCollection collection) {
  // A class without a make function and a make that returns null end in the same raise, so the
  // caller never gets a null. The object goes into no slot of collections_: it lives only as long
  // as the caller holds it.
  const CollectionClass& cls = ClassOf(collection);
  Ref<Object> made = cls.make ? cls.make() : nullptr;
  if (!made) RaiseNotAvailable(collection);
  return made;
}

}  // namespace

// Ties each company field to its property key, its member and, where Element is given, the element
// it is read from. RetReaders serves FromDom and the Field constants serve the late-bound getters
// in CompanyMembers, so a field given here needs an entry in both places to be read and shown.
// Elements that need more than a plain copy, such as months and addresses, name a reader function
// instead of a Field.
struct CompanyTable : record::Table<Company> {
  static constexpr Field Name = Field::Property(Keys::Name, &Company::name_).Element("CompanyName");
  static constexpr Field LegalName = Field::Property(Keys::LegalName, &Company::legalName_).Element("LegalCompanyName");
  static constexpr Field Phone = Field::Property(Keys::Phone, &Company::phone_);
  static constexpr Field Fax = Field::Property(Keys::Fax, &Company::fax_);
  static constexpr Field Email = Field::Property(Keys::Email, &Company::email_);
  static constexpr Field EmailForCustomers =
      Field::Property(Keys::EmailForCustomers, &Company::emailForCustomers_).Element("CompanyEmailForCustomer");
  static constexpr Field WebSite = Field::Property(Keys::WebSite, &Company::webSite_).Element("CompanyWebSite");
  static constexpr Field TaxForm = Field::Property(Keys::fwEnumTaxForm, &Company::taxForm_).Element("TaxForm");
  static constexpr Field CompanyType = Field::Property(Keys::CompanyType, &Company::companyType_);
  static constexpr Field EIN = Field::Property(Keys::EIN, &Company::ein_);
  static constexpr Field IsSampleCompany = Field::Property(Keys::IsSampleCompany, &Company::isSampleCompany_);

  // clang-format off
  static constexpr Reader RetReaders[] = {
      Reads(EmailForCustomers),
      Reads(Name),
      Reads(CompanyType),
      Reads(WebSite),
      Reads(Email),
      Reads(Fax),
      Reads(LegalName),
      Reads(Phone),
      Reads(TaxForm),
      Reads(EIN),
      Reads("FirstMonthFiscalYear", &Company::ReadMonth<&Company::firstMonthFiscalYear_>),
      Reads("FirstMonthIncomeTaxYear", &Company::ReadMonth<&Company::firstMonthIncomeTaxYear_>),
      Reads("Address", &Company::ReadAddress<&Company::address_>),
      Reads("LegalAddress", &Company::ReadAddress<&Company::legalAddress_>),
      Reads("CompanyAddressForCustomer", &Company::ReadAddress<&Company::addressForCustomers_>),
      Reads(IsSampleCompany),
      Reads("DataExtRet", &Company::ReadCustomFieldValues),
  };
  // clang-format on
};

// ---- Creation ----

Company::Company()
    : addressForCustomers_(automation::New<pellamor::Address>()),
      legalAddress_(automation::New<pellamor::Address>()),
      address_(automation::New<pellamor::Address>()),
      lists_(automation::New<pellamor::Lists>()) {
  // A registered list whose class has no make function stays null in its slot and is left out of
  // lists_, so ValidateAll never meets it.
  for (const ListsEntry& entry : ListsRegistration())
    if (const Ref<Object>& collection = Made(entry.collection))
      lists_->AddObject(collection.As<pmList>(), std::string(entry.key));
  // Runs as a second pass so that every registered list already exists when the first setUp is
  // called. This pass also makes the collections that are no lists. An entry of SetUpOrder that
  // can be made must have a setUp too, since it is called without a test.
  for (const CompanyCollection collection : SetUpOrder())
    if (const Ref<Object>& made = Made(collection)) ClassOf(collection).setUp(*made);
}

Company::~Company() = default;

// Makes the collection on the first call and returns the same object afterwards, without running
// its setUp. The result is null when the class has no make function. It refers to the slot itself,
// so it is good only as long as the company.
const Ref<Object>& Company::Made(CompanyCollection collection) {
  Ref<Object>& held = collections_[IndexOf(collection)];
  if (!held && ClassOf(collection).make) held = ClassOf(collection).make();
  return held;
}

// ---- Reading ----

int32_t Company::FromDom(const xmldom::Node& companyQueryRs) {
  // Built on the first call and shared by all companies, since the readers depend on the class and
  // not on one object.
  static const record::Parser<Company> parser(CompanyTable::RetReaders, "Companies");
  const RowRef answer = RowRef::OfElement(companyQueryRs);
  // Every child element is read into this same company, so if two children carry the same plain
  // field, the later one's value stays.
  for (const RowNode& companyRet : answer.Node().ChildElements()) parser.Read(*this, companyRet);
  return 0;
}

// A month name in any letter case; one the Month table lacks stops the reading.
template <int32_t Company::*month> void Company::ReadMonth(Company& company, const RowNode& element) {
  // The member keeps the table's code, not the name; FirstMonthFiscalYear and
  // FirstMonthIncomeTaxYear give that code back as decimal digits.
  company.*month = EnumTable(foeMonth).Item(Variant(element.Text()))->Code();
}

// Fills the Address object made by the constructor instead of replacing it, so a reference handed
// out earlier sees the values just read.
template <Ref<pellamor::Address> Company::*address>
void Company::ReadAddress(Company& company, const RowNode& element) {
  (company.*address)->FromDom(element);
}

void Company::ReadCustomFieldValues(Company& company, const RowNode& element) {
  ParseDataExtRet(company, element);
}

// ---- Data ----

std::string Company::FirstMonthIncomeTaxYear() const { return std::to_string(firstMonthIncomeTaxYear_); }
std::string Company::FirstMonthFiscalYear() const { return std::to_string(firstMonthFiscalYear_); }

// The three address getters hand out the company's own objects: a change a caller makes to
// AddressForCustomers, for one, shows up in the next XMLVendorQueryRs.
Ref<pellamor::Address> Company::Address() const { return address_; }
Ref<pellamor::Address> Company::AddressForCustomers() const { return addressForCustomers_; }
Ref<pellamor::Address> Company::LegalAddress() const { return legalAddress_; }

Ref<pellamor::Preferences> Company::Preferences() {
  if (!preferences_) preferences_ = automation::New<pellamor::Preferences>();
  return preferences_;
}

Ref<pellamor::Lists> Company::Lists() const { return lists_; }

// Made on first use even from a const company, so code that uses errors_ directly must have called
// Errors() before, as ValidateAll does.
Ref<pmErrors> Company::Errors() const {
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

// One builder serves SetClearedStatus and ActivityTime in turn, which is why each calls NewClear
// before it writes its request.
xmlBldr& Company::Builder() {
  if (!builder_) builder_ = automation::New<xmlBldr>();
  return *builder_;
}

// ---- Default accounts ----

std::string Company::DefaultARAccount() { return DefaultAccount(defaultARAccount_, fwAccountsReceivable); }
std::string Company::DefaultAPAccount() { return DefaultAccount(defaultAPAccount_, fwAccountsPayable); }
std::string Company::DefaultBankAccount() { return DefaultAccount(defaultBankAccount_, fwBank); }

// Asks a collection of its own, so the master collection keeps what the client loaded.
std::string Company::DefaultAccount(std::string& cache, fwEnumAccountType type) {
  // An empty cache means not yet found. A name once found is kept for the company's life, while a
  // search that found no account is repeated at the next call.
  if (!cache.empty()) return cache;
  const Ref<Object> accounts = NewCollection(C::Accounts);
  automation::Invoke(accounts, "GetByAccountType", {static_cast<int32_t>(type), 0, std::string()});
  // Items count from 1, so with three accounts of the type the full name of item 1 is taken. With
  // none, Item is not asked and the empty text is returned.
  if (automation::Invoke(accounts, "Count").ToLong() > 0) {
    const Ref<Object> first = automation::Invoke(accounts, "Item", {1}).ToObject();
    cache = automation::Invoke(first, "FullName").ToString();
  }
  return cache;
}

// ---- Collections ----

Ref<Object> Company::Collection(CompanyCollection collection) {
  // These three need their definitions loaded or their owner set before they are handed out, so
  // they must not take the plain path below.
  switch (collection) {
    case C::CustomFields:
      return CustomFields();
    case C::ApplicationFields:
      return ApplicationFields();
    case C::CompanyApplicationFields:
      return CompanyApplicationFields();
    default:
      break;
  }
  // The read-only collections come with their first use; the others exist
  // from the company's creation on, or not at all.
  if (!ClassOf(collection).setUp) Made(collection);
  return Held(collection);
}

// Never makes a collection: an empty slot raises, so callers can use the result without testing
// it.
const Ref<Object>& Company::Held(CompanyCollection collection) const {
  const Ref<Object>& held = collections_[IndexOf(collection)];
  if (!held) RaiseNotAvailable(collection);
  return held;
}

Ref<Object> Company::CustomFields() {
  const Ref<Object>& definitions = Held(C::CustomFields);
  // The flag is set only after the query returns; a query that raises leaves it false, and the
  // next call tries again.
  if (!customFieldsLoaded_) {
    automation::Invoke(definitions, "GetByOwner", {std::string("0"), std::string()});
    customFieldsLoaded_ = true;
  }
  return definitions;
}

// The definitions of the first GUID registered stay for the life of the company.
Ref<Object> Company::ApplicationFields() {
  const Ref<Object>& definitions = Held(C::ApplicationFields);
  const std::string& guid = Session().dataExtOwnerGUID;
  // Without a registered GUID the collection is returned as it stands and the flag stays false. So
  // a first call before registration loads nothing, the next one after it loads that GUID's
  // definitions, and a later change of GUID has no effect here.
  if (!applicationFieldsLoaded_ && !guid.empty()) {
    automation::PutProperty(*definitions, "OwnerId", guid);
    automation::Invoke(definitions, "GetByOwner", {guid, std::string()});
    applicationFieldsLoaded_ = true;
  }
  return definitions;
}

// Puts the owner anew at each call, so unlike ApplicationFields it follows a change of the
// session's GUID.
Ref<Object> Company::CompanyApplicationFields() {
  const Ref<Object>& values = Held(C::CompanyApplicationFields);
  automation::PutProperty(*values, "OwnerId", Session().dataExtOwnerGUID);
  return values;
}

// Takes the collection through Held, so the commit runs under the OwnerId already on it and does
// not put the session's GUID again.
int32_t Company::SaveApplicationFields() {
  automation::Invoke(Held(C::CompanyApplicationFields), "Commit", {std::string(kCompany), std::string()});
  return 0;
}

// Saves the company's application fields and nothing else: the members of the lists are not
// committed here.
int32_t Company::Commit() {
  SaveApplicationFields();
  return 0;
}

// Goes on after a failure so that one call reports every invalid list. If two lists fail, Errors
// holds two entries, each keyed by its list type's name, and the result is false. Entries from
// earlier calls are cleared first.
bool Company::ValidateAll() {
  Errors()->Clear();
  bool allValid = true;
  for (const Ref<pmList>& list : *lists_) {
    if (list->Validate()) continue;
    allValid = false;
    errors_->Add(errors::ValidateFailed, EnumKey(list->ListType(), foeListType));
  }
  return allValid;
}

// ---- Requests ----

int32_t Company::XMLVendorQueryRs(const Ref<xmlBldr>& cxmlbldr, int16_t iRequestId) {
  // Writes the company in the shape of a vendor query's answer into the caller's builder, which
  // must not be null, and sends nothing. Opened aggregates are closed innermost first.
  xmlBldr& builder = *cxmlbldr;
  builder.OpenAggregate("VendorQueryRs", "requestID", std::to_string(iRequestId));
  builder.OpenAggregateOnly("VendorRet");
  builder.CreateElement("Name", name_);
  builder.CreateElement("CompanyName", name_);
  builder.OpenAggregateOnly("VendorAddress");
  // The vendor's address comes from the address for customers, not from address_ or legalAddress_.
  addressForCustomers_->ToXML(builder);
  builder.EndAggregate("VendorAddress");
  builder.CreateElement("Phone", phone_);
  builder.CreateElement("Fax", fax_);
  builder.CreateElement("Email", email_);
  builder.EndAggregate("VendorRet");
  builder.EndAggregate("VendorQueryRs");
  return 0;
}

int32_t Company::SetClearedStatus(fwClearedStatusType ClearedStatus, const std::string& TxnId,
                                  const std::string& TxnLineId) {
  xmlBldr& builder = Builder();
  builder.NewClear();
  builder.OpenAggregate("ClearedStatusModRq", "requestID", "1");
  builder.OpenAggregateOnly("ClearedStatusMod");
  builder.CreateElement("TxnID", TxnId);
  // With no line ID the element is left out altogether, so the request names only the transaction.
  if (!TxnLineId.empty()) builder.CreateElement("TxnLineID", TxnLineId);
  builder.CreateElement("ClearedStatus", EnumToXMLTag(ClearedStatus, foeClearedStatus));
  builder.EndAggregate("ClearedStatusMod");
  builder.EndAggregate("ClearedStatusModRq");
  builder.NewSendRequest();
  return 0;
}

automation::Date Company::LastCondenseTime() { return ActivityTime("LastCondenseTime"); }
automation::Date Company::LastRestoreTime() { return ActivityTime("LastRestoreTime"); }

// Each time is found by its name: the product leaves out a time that never was.
automation::Date Company::ActivityTime(const char* element) {
  // Clears the company's Errors although a failure below is raised and not added there: reading
  // either time therefore drops the entries a ValidateAll left.
  Errors()->Clear();
  xmlBldr& builder = Builder();
  builder.NewClear();
  builder.OpenAggregateOnly("CompanyActivityQueryRq");
  builder.EndAggregate("CompanyActivityQueryRq");
  const xmldom::Document response = builder.NewSendRequest();
  const xmldom::Node activity =
      response.DocumentElement().Child("FWXMLMsgsRs").Child("CompanyActivityQueryRs").Child("CompanyActivityRet");
  // Only the end of the chain is tested, so an answer lacking any of its levels raises here with
  // the builder's message. An answer that merely lacks the time asked for gives a default Date
  // below.
  if (!activity)
    throw automation::ComError(errors::ProductRefused.number, std::string(kCompany), builder.ErrMsg());
  const xmldom::Node time = activity.Child(element);
  return time ? ModConvertDtypes::XMLToDate(time.Text()) : automation::Date();
}

// ---- Late binding ----

namespace {

// The collection is a template argument, so each instance is a plain function that fits a Member
// entry. Going through Collection gives late-bound callers the same loading on first use as C++
// callers.
template <CompanyCollection collection> Variant GetCollection(Object& self, automation::Arguments& args, const void*) {
  automation::detail::CheckArity(args, 0);
  return Variant(automation::detail::Self<Company>(self).Collection(collection));
}

// Expands to one getter per index, named after the class of the enumerator with that value, so the
// enumerators must run from 0 without gaps. CompanyApplicationFields lies outside the sequence and
// has its own entry at the top.
template <size_t... index> automation::MemberTable CompanyMembers(std::index_sequence<index...>) {
  using namespace automation;
  using T = CompanyTable;
  return MemberTable("Company", {
      Get<&Company::CompanyApplicationFields>("CompanyApplicationFields"),
      Get<&Company::ObjectType>("ObjectType"),
      Method<&Company::SaveApplicationFields>("SaveApplicationFields"),
      record::Get<&T::IsSampleCompany>(),
      Get<&Company::DefaultARAccount>("DefaultARAccount"),
      Get<&Company::DefaultAPAccount>("DefaultAPAccount"),
      Get<&Company::DefaultBankAccount>("DefaultBankAccount"),
      Get<&Company::FirstMonthIncomeTaxYear>("FirstMonthIncomeTaxYear"),
      Get<&Company::FirstMonthFiscalYear>("FirstMonthFiscalYear"),
      record::Get<&T::Name>(),
      record::Get<&T::LegalName>(),
      Get<&Company::Address>("Address"),
      Get<&Company::AddressForCustomers>("AddressForCustomers"),
      Get<&Company::LegalAddress>("LegalAddress"),
      record::Get<&T::Phone>(),
      record::Get<&T::Fax>(),
      record::Get<&T::Email>(),
      record::Get<&T::EmailForCustomers>(),
      record::Get<&T::WebSite>(),
      record::Get<&T::TaxForm>(),
      record::Get<&T::CompanyType>(),
      record::Get<&T::EIN>(),
      Get<&Company::Preferences>("Preferences"),
      Get<&Company::Lists>("Lists"),
      Get<&Company::Errors>("Errors"),
      Member{ClassOf(static_cast<CompanyCollection>(index)).name, MemberKind::Get,
             &GetCollection<static_cast<CompanyCollection>(index)>}...,
      Method<&Company::Commit>("Commit"),
      Method<&Company::ValidateAll>("ValidateAll"),
      Method<&Company::XMLVendorQueryRs>("XMLVendorQueryRs"),
      Method<&Company::SetClearedStatus>("SetClearedStatus"),
      Get<&Company::LastCondenseTime>("LastCondenseTime"),
      Get<&Company::LastRestoreTime>("LastRestoreTime"),
  });
}

}  // namespace

// The table is built on the first call and shared by all companies, so the pointer stays valid
// after this one is gone. The value of CompanyApplicationFields serves as the number of getters:
// were it 5, indices 0 to 4 would get one, and an enumerator placed after it would get none. Since
// the function is noexcept, an exception while building the table ends the program.
const automation::MemberTable* Company::Members() const noexcept {
  // Every collection but the company's own custom-field values has its getter here.
  static const automation::MemberTable table =
      CompanyMembers(std::make_index_sequence<IndexOf(C::CompanyApplicationFields)>());
  return &table;
}

}  // namespace pellamor
