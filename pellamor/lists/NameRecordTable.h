// The table rows that the name records share, written once: a name record's
// table struct derives from NameRecordTable<ItsClass> and adds the rows
// where they differ (a setter rule, a copy, an element of its own).
// Included by the name records' own .cpp files only.
#pragma once

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

// The setter rule of the person's and company's values: a loaded record
// takes them from fwXML 1.0 on. A class whose values ask for no version
// specialises it before it names NameRecordTable.
template <class R> inline constexpr SetterRule kNameValueRule = SetterRule::Gated(FwXML(1));

// The name records keep their values in the record's store: a record made
// from a row converts a value when it is first read.
template <class R> struct NameRecordTable : record::Table<R, record::ValueHome::Store> {
  using Base = record::Table<R, record::ValueHome::Store>;
  using Field = record::Field<R>;
  using Keys = Fields<R>;
  using N = NameRecord;
  static constexpr record::Stored TextValue = record::kStored<std::string>;
  static constexpr record::Stored AmountValue = record::kStored<automation::Currency>;
  // Every class's flag, a record active until a row or a setter says otherwise.
  static constexpr record::Stored ActiveFlag = record::StoredInitially(true);

  static constexpr SetterRule ValueRule = kNameValueRule<R>;

  static constexpr Field Name =
      Field::Property(Keys::Name, Base::OwnName, Base::Setter::From(FwXML(1)));
  static constexpr Field CompanyName = Field::Property(Keys::CompanyName, TextValue, ValueRule);
  static constexpr Field Salutation = Field::Property(Keys::Salutation, TextValue, ValueRule);
  static constexpr Field FirstName = Field::Property(Keys::FirstName, TextValue, ValueRule);
  static constexpr Field MiddleName = Field::Property(Keys::MiddleName, TextValue, ValueRule);
  static constexpr Field LastName = Field::Property(Keys::LastName, TextValue, ValueRule);
  static constexpr Field Suffix = Field::Value("Suffix", TextValue).NotCopied();
  static constexpr Field Phone = Field::Property(Keys::Phone, TextValue, ValueRule);
  static constexpr Field Mobile = Field::Value("Mobile", TextValue).NotCopied();
  static constexpr Field Pager = Field::Value("Pager", TextValue).NotCopied();
  static constexpr Field AltPhone = Field::Property(Keys::AltPhone, TextValue, ValueRule);
  static constexpr Field Fax = Field::Property(Keys::Fax, TextValue, ValueRule);
  static constexpr Field Email = Field::Property(Keys::Email, TextValue, ValueRule);
  static constexpr Field Contact = Field::Property(Keys::Contact, TextValue, ValueRule);
  static constexpr Field AltContact = Field::Property(Keys::AltContact, TextValue, ValueRule);
  static constexpr Field AccountNumber = Field::Property(Keys::AccountNumber, TextValue, ValueRule);
  static constexpr Field CreditLimit = Field::Property(Keys::CreditLimit, AmountValue, Base::Setter::From(FwXML(3)));
  static constexpr Field OpeningBalance =
      Field::Property(Keys::OpeningBalance, AmountValue, Base::Setter::WhileNew).Element("OpenBalance");
  static constexpr Field OpeningBalanceDate =
      Field::Property(Keys::OpeningBalanceDate, record::kStored<automation::Date>, Base::Setter::WhileNew)
          .Element("OpenBalanceDate");
  static constexpr Field Terms = Field::Reference(Keys::Terms, "TermsRef", record::kStored<pmListObjectRef>,
                                                  foListTerms, Base::Setter::From(FwXML(3)));

  // Where NameRecord finds the values in R's table T: each where the table
  // names its property (Fields.def), none where it does not (an employee has
  // no company name and no amounts, an other name no notes either).
  template <class T> static constexpr NameRecordValues ValuesIn() {
    using K = typename T::Keys;
    NameRecordValues values{&T::IsActive, &FirstName, &LastName, &Phone, &Email};
    if constexpr (requires { K::CompanyName; }) values.companyName = &CompanyName;
    if constexpr (requires { K::Notes; }) values.notes = &T::Notes;
    if constexpr (requires { K::Balance; }) values.balance = &T::Balance;
    if constexpr (requires { K::CreditLimit; }) values.creditLimit = &CreditLimit;
    if constexpr (requires { K::OpeningBalance; }) values.openingBalance = &OpeningBalance;
    return values;
  }

  // The runs of steps that both classes write alike: the name of the person
  // or company, then, after the address, the phones and contact.
  static constexpr typename Base::Step AddName[] = {
      Base::UnlessEmpty(CompanyName), Base::UnlessEmpty(Salutation), Base::UnlessEmpty(FirstName),
      Base::UnlessEmpty(MiddleName),  Base::UnlessEmpty(LastName),   Base::UnlessEmpty(Suffix),
  };
  static constexpr typename Base::Step ModName[] = {
      Base::Always(CompanyName), Base::Always(Salutation), Base::Always(FirstName),
      Base::Always(MiddleName),  Base::Always(LastName),
  };
  static constexpr typename Base::Step SavedName[] = {
      Base::Always(CompanyName), Base::Always(Salutation), Base::Always(FirstName),
      Base::Always(MiddleName),  Base::Always(LastName),   Base::Always(Suffix),
  };
  static constexpr typename Base::Step AddPhones[] = {
      Base::UnlessEmpty(Phone), Base::UnlessEmpty(Mobile), Base::UnlessEmpty(Pager),   Base::UnlessEmpty(AltPhone),
      Base::UnlessEmpty(Fax),   Base::UnlessEmpty(Email),  Base::UnlessEmpty(Contact),
  };
  static constexpr typename Base::Step ModPhones[] = {
      Base::Always(Phone), Base::Always(AltPhone), Base::Always(Fax), Base::Always(Email), Base::Always(Contact),
  };
  static constexpr typename Base::Step SavedPhones[] = {
      Base::Always(Phone), Base::Always(Mobile), Base::Always(Pager),   Base::Always(AltPhone),
      Base::Always(Fax),   Base::Always(Email),  Base::Always(Contact),
  };
  // The checks that both classes run alike, each where its class runs it.
  static constexpr typename Base::Check PhoneLength =
      Base::Check::Length("Phone", Phone, 21, errors::PhoneTooLong);
  static constexpr typename Base::Check AltPhoneLength =
      Base::Check::Length("Alt Phone", AltPhone, 21, errors::PhoneTooLong);
  static constexpr typename Base::Check FaxLength = Base::Check::Length("Fax", Fax, 21, errors::PhoneTooLong);
  static constexpr typename Base::Check EmailLength = Base::Check::Length("Email", Email, 99, errors::EmailTooLong);
  static constexpr typename Base::Check AccountNumberLength =
      Base::Check::Length("Account Number", AccountNumber, 99, errors::CustomerAccountNumberTooLong);
  // The phones, mail and contacts of vendors and other names, in this order.
  static constexpr typename Base::Check PhoneAndContactChecks[] = {
      PhoneLength,
      AltPhoneLength,
      FaxLength,
      EmailLength,
      Base::Check::Length("Contact", Contact, 41, errors::ContactNameTooLong),
      Base::Check::Length("Alt Contact", AltContact, 41, errors::ContactNameTooLong),
  };
  // The lengths of a person's name.
  static constexpr typename Base::Check NameChecks[] = {
      Base::Check::Length("Salutation", Salutation, 15, errors::SalutationTooLong),
      Base::Check::Length("First Name", FirstName, 25, errors::FirstLastNameTooLong),
      Base::Check::Length("Middle Name", MiddleName, 5, errors::MiddleNameTooLong),
      Base::Check::Length("Last Name", LastName, 25, errors::FirstLastNameTooLong),
  };

  // The check of a row's DataExtRet element, which the record reads itself:
  // what reading it into a new record raises.
  static void CheckDataExtRet(const RowNode& element) { NameRecordFields::CheckRead(R::kType.objectType, element); }

  // The members that both interfaces list together, in this order.
  // clang-format off
  static constexpr automation::Member CustomFieldMembers[] = {
      automation::Get<&N::CustomFields>("CustomFields"),
      automation::Get<&N::ApplicationFields>("ApplicationFields"),
      automation::Method<&N::SaveDataExtensions>("SaveDataExtensions"),
  };
  static constexpr automation::Member PersonMembers[] = {
      record::Let<&CompanyName>(), record::Get<&CompanyName>(), record::Let<&Salutation>(), record::Get<&Salutation>(),
      record::Let<&FirstName>(),   record::Get<&FirstName>(),   record::Let<&MiddleName>(), record::Get<&MiddleName>(),
      record::Let<&LastName>(),    record::Get<&LastName>(),    record::Let<&Phone>(),      record::Get<&Phone>(),
      record::Let<&AltPhone>(),    record::Get<&AltPhone>(),    record::Let<&Fax>(),        record::Get<&Fax>(),
      record::Let<&Email>(),       record::Get<&Email>(),       record::Let<&Contact>(),    record::Get<&Contact>(),
  };
  // clang-format on
};

}  // namespace pellamor
