// The credit-card information of one customer: the CreditCardInfo aggregate
// of its records, a part of the customer's table (pellamor/base/RecordPart.h).
// It sends nothing of its own and checks none of its values.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/RecordPart.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Export.h"

namespace pellamor {

class xmlBldr;
struct SetterRule;

class PELLAMOR_API CreditCard : public LibraryObject {
public:
  // A value of the client's own: never read, written, tested or copied.
  std::string AuthCode() const { return authCode_; }
  void SetAuthCode(const std::string& value) {
    NoteSharedChange();
    authCode_ = value;
  }
  foEnumObjectState ObjectState() const noexcept { return objectState_; }

  // Each setter turns a card that is not New into Dirty, then stores.
  std::string CardNumber() const { return cardNumber_; }
  void SetCardNumber(const std::string& value);
  int16_t ExpirationMonth() const noexcept { return expirationMonth_; }
  void SetExpirationMonth(int16_t value);
  int16_t ExpirationYear() const noexcept { return expirationYear_; }
  void SetExpirationYear(int16_t value);
  std::string NameOnCard() const { return nameOnCard_; }
  void SetNameOnCard(const std::string& value);
  std::string Address() const { return address_; }
  void SetAddress(const std::string& value);
  std::string PostalCode() const { return postalCode_; }
  void SetPostalCode(const std::string& value);
  // True while none of the six card fields holds a value.
  bool IsEmpty() const;

  // ---- Library-internal ----

  void SetObjectState(foEnumObjectState value) noexcept { objectState_ = value; }
  // Reads the children of a CreditCardInfo aggregate; the card ends Clean.
  void ParseRet(const RowNode& element);
  // Writes the children of the aggregate that the customer opened.
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder) const;
  // Takes over the six card fields of another card through the setters.
  void CopyFrom(const CreditCard& source);
  void Admit(const SetterRule& rule);

  const automation::MemberTable* Members() const noexcept override;

  // The card as a part of a record's table (Field::Part).
  static const record::PartKind kPartKind;

private:
  friend struct CreditCardTable;

  std::string authCode_;
  std::string cardNumber_;
  int16_t expirationMonth_ = 0;
  int16_t expirationYear_ = 0;
  std::string nameOnCard_;
  std::string address_;
  std::string postalCode_;
  foEnumObjectState objectState_ = foObjectStateNew;
};

}  // namespace pellamor
