// The record of the open company file and the root of the library's objects.
//
// Every connect creates a new company, makes it the session's company and
// then lets it read the CompanyRet of the start-up company query. Creating it
// creates its three addresses and every master collection, and registers the
// master list collections in its Lists, through which list references find
// their records. The company's own data is read-only; only its custom-field
// values are ever saved.
//
// The custom-field classes are reached by name, through the class registry
// and their members' names, as the rest of the library reaches them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pellamor/base/CompanyCollections.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

class Address;
class Lists;
class RowNode;
class Preferences;
class pmErrors;
class xmlBldr;

class PELLAMOR_API Company : public LibraryObject {
public:
  // Creates the addresses and the master collections; sends nothing.
  Company();
  ~Company() override;

  // The company's custom-field values, their owner ID set to the session's
  // registered GUID (empty when none) on every call.
  automation::Ref<automation::Object> CompanyApplicationFields();
  foEnumListObjectType ObjectType() const noexcept { return foObjectTypeCompany; }
  // Commits the custom-field values as they stand; always 0.
  int32_t SaveApplicationFields();
  bool IsSampleCompany() const noexcept { return isSampleCompany_; }
  // The full name of the first account of the type in the company file,
  // looked up until one is found and then kept.
  std::string DefaultARAccount();
  std::string DefaultAPAccount();
  std::string DefaultBankAccount();
  // The month codes as decimal text, "0" when none was read.
  std::string FirstMonthIncomeTaxYear() const;
  std::string FirstMonthFiscalYear() const;
  std::string Name() const { return name_; }
  std::string LegalName() const { return legalName_; }
  automation::Ref<pellamor::Address> Address() const;
  automation::Ref<pellamor::Address> AddressForCustomers() const;
  automation::Ref<pellamor::Address> LegalAddress() const;
  std::string Phone() const { return phone_; }
  std::string Fax() const { return fax_; }
  std::string Email() const { return email_; }
  std::string EmailForCustomers() const { return emailForCustomers_; }
  std::string WebSite() const { return webSite_; }
  // The tax form as the product named it.
  std::string fwEnumTaxForm() const { return taxForm_; }
  std::string CompanyType() const { return companyType_; }
  std::string EIN() const { return ein_; }
  // Created on first use.
  automation::Ref<pellamor::Preferences> Preferences();
  automation::Ref<pellamor::Lists> Lists() const;
  automation::Ref<pmErrors> Errors() const;
  // The collection getters, one per CompanyCollection: the same object for
  // the life of the company. The public custom-field definitions are queried
  // on the first call, the application's once a GUID is registered.
  automation::Ref<automation::Object> Collection(CompanyCollection collection);
  automation::Ref<automation::Object> CustomFields();
  automation::Ref<automation::Object> ApplicationFields();
  // Saves the custom-field values; always 0.
  int32_t Commit();
  // Validates every collection in Lists; each one that fails adds an entry
  // named after its list type to Errors.
  bool ValidateAll();
  // Writes the company as a vendor record of a save file; always 0.
  PELLAMOR_LOCAL int32_t XMLVendorQueryRs(const automation::Ref<xmlBldr>& cxmlbldr, int16_t iRequestId);
  // Sends the cleared status of a transaction or one of its lines; the
  // response is not looked at. Always 0.
  int32_t SetClearedStatus(fwClearedStatusType ClearedStatus, const std::string& TxnId,
                           const std::string& TxnLineId);
  // The company file's activity times, one query each; the empty date when
  // the product reports none.
  automation::Date LastCondenseTime();
  automation::Date LastRestoreTime();

  // ---- Library-internal ----

  // Reads every CompanyRet of a CompanyQueryRs element, with its custom-field
  // values, from the row of the element's text. The first value that cannot be stored stops the reading with its
  // error, keeping what was read before. Returns 0.
  int32_t FromDom(const xmldom::Node& companyQueryRs);

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct CompanyTable;

  template <int32_t Company::*month> static void ReadMonth(Company& company, const RowNode& element);
  template <automation::Ref<pellamor::Address> Company::*address>
  static void ReadAddress(Company& company, const RowNode& element);
  static void ReadCustomFieldValues(Company& company, const RowNode& element);

  // The collection, made now if it is not yet; Nothing while its class is
  // not available.
  const automation::Ref<automation::Object>& Made(CompanyCollection collection);
  // A collection the company holds; raises while its class is not available.
  const automation::Ref<automation::Object>& Held(CompanyCollection collection) const;
  std::string DefaultAccount(std::string& cache, fwEnumAccountType type);
  automation::Date ActivityTime(const char* element);
  PELLAMOR_LOCAL xmlBldr& Builder();

  std::string name_;
  std::string legalName_;
  std::string phone_;
  std::string fax_;
  std::string email_;
  std::string emailForCustomers_;
  std::string webSite_;
  int32_t firstMonthFiscalYear_ = 0;
  int32_t firstMonthIncomeTaxYear_ = 0;
  std::string taxForm_;
  std::string companyType_;
  automation::Ref<pellamor::Address> addressForCustomers_;
  automation::Ref<pellamor::Address> legalAddress_;
  automation::Ref<pellamor::Address> address_;
  automation::Ref<pellamor::Preferences> preferences_;
  std::string ein_;
  bool isSampleCompany_ = false;
  std::string defaultARAccount_;
  std::string defaultAPAccount_;
  std::string defaultBankAccount_;
  mutable automation::Ref<pmErrors> errors_;
  automation::Ref<xmlBldr> builder_;
  automation::Ref<pellamor::Lists> lists_;
  std::array<automation::Ref<automation::Object>, kCompanyCollectionCount> collections_;
  bool customFieldsLoaded_ = false;
  bool applicationFieldsLoaded_ = false;
};

}  // namespace pellamor
