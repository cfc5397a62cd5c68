/*
 * Keeps one customer's card in six fields, declared once in a table from which the setters, the
 * reader, the writer and the late-bound members all work. A setter goes through Assign under the
 * field's rule, and Admit turns a loaded card Dirty. ParseRet fills the fields from a row and ends
 * Clean, while ToXML writes them in the order of Children. The customer's table reaches reading,
 * copying and checking through kPartKind.
 */
#include "pellamor/lists/CreditCard.h"

#include "pellamor/base/RecordTable.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Fields.h"

namespace pellamor {

struct CreditCardTable : record::Table<CreditCard> {
  // Any version may change a card; the rule only marks a loaded card Dirty.
  static constexpr SetterRule kMarksChange = Setter::AnyVersion;

  // Element gives the XML name where it differs from the property's, here and for Address and
  // PostalCode; renaming one leaves the other as it is.
  static constexpr Field CardNumber =
      Field::Property(Keys::CardNumber, &CreditCard::cardNumber_, kMarksChange).Element("CreditCardNumber");
  // Zero stands for no month, as in IsEmpty, so Children leaves the element out rather than
  // writing 0. The year works the same way.
  static constexpr Field ExpirationMonth =
      Field::Property(Keys::ExpirationMonth, &CreditCard::expirationMonth_, kMarksChange);
  static constexpr Field ExpirationYear =
      Field::Property(Keys::ExpirationYear, &CreditCard::expirationYear_, kMarksChange);
  static constexpr Field NameOnCard = Field::Property(Keys::NameOnCard, &CreditCard::nameOnCard_, kMarksChange);
  static constexpr Field Address =
      Field::Property(Keys::Address, &CreditCard::address_, kMarksChange).Element("CreditCardAddress");
  static constexpr Field PostalCode =
      Field::Property(Keys::PostalCode, &CreditCard::postalCode_, kMarksChange).Element("CreditCardPostalCode");

  // clang-format off
  static constexpr Step Children[] = {
      Always(CardNumber),  UnlessEmpty(ExpirationMonth), UnlessEmpty(ExpirationYear),
      Always(NameOnCard),  Always(Address),              Always(PostalCode),
  };
  // clang-format on
};

void CreditCard::SetCardNumber(const std::string& value) { record::Assign(*this, CreditCardTable::CardNumber, value); }
void CreditCard::SetExpirationMonth(int16_t value) { record::Assign(*this, CreditCardTable::ExpirationMonth, value); }
void CreditCard::SetExpirationYear(int16_t value) { record::Assign(*this, CreditCardTable::ExpirationYear, value); }
void CreditCard::SetNameOnCard(const std::string& value) { record::Assign(*this, CreditCardTable::NameOnCard, value); }
void CreditCard::SetAddress(const std::string& value) { record::Assign(*this, CreditCardTable::Address, value); }
void CreditCard::SetPostalCode(const std::string& value) { record::Assign(*this, CreditCardTable::PostalCode, value); }

// AuthCode and the object state do not count: a card that holds nothing but an AuthCode is still
// empty.
bool CreditCard::IsEmpty() const {
  return cardNumber_.empty() && expirationMonth_ == 0 && expirationYear_ == 0 && nameOnCard_.empty() &&
         address_.empty() && postalCode_.empty();
}

// The rule goes unread because all six fields carry the same one. New stays New however many
// fields are set, while Clean becomes Dirty at the first.
void CreditCard::Admit(const SetterRule&) {
  if (objectState_ != foObjectStateNew) objectState_ = foObjectStateDirty;
}

namespace {

// Built on the first call and then shared by ParseRet and CheckCard, so a row is checked against
// the same children it is read with.
const record::Parser<CreditCard>& CardParser() {
  static const record::Parser<CreditCard> parser(CreditCardTable::Children, {}, "CreditCard");
  return parser;
}

}  // namespace

void CreditCard::ParseRet(const RowNode& element) {
  CardParser().Read(*this, element);
  // Set after the read, so that Clean replaces whatever state the card had; the next setter call
  // then counts as a change.
  objectState_ = foObjectStateClean;
}

void CreditCard::ToXML(xmlBldr& builder) const { record::Write(CreditCardTable::Children, *this, builder); }

// Because the setters do the work, a New card stays New, but a Clean one ends Dirty. The source's
// AuthCode and state are left behind.
void CreditCard::CopyFrom(const CreditCard& source) {
  SetAddress(source.address_);
  SetCardNumber(source.cardNumber_);
  SetExpirationMonth(source.expirationMonth_);
  SetExpirationYear(source.expirationYear_);
  SetNameOnCard(source.nameOnCard_);
  SetPostalCode(source.postalCode_);
}

namespace {

void ReadCard(CreditCard& card, const RowNode& element) { card.ParseRet(element); }
void CopyCard(CreditCard& to, const CreditCard& from) { to.CopyFrom(from); }
// The expiry month and year are numbers, which a card's row may not hold.
void CheckCard(const RowNode& element) { CardParser().Check(element); }

}  // namespace

const record::PartKind CreditCard::kPartKind =
    record::PartKindOf<CreditCard, &ReadCard, &CopyCard>().CheckedBy(&CheckCard);

const automation::MemberTable* CreditCard::Members() const noexcept {
  using namespace automation;
  using T = CreditCardTable;
  // clang-format off
  static const MemberTable table("CreditCard", {
      Get<&CreditCard::AuthCode>("AuthCode"),
      Let<&CreditCard::SetAuthCode>("AuthCode"),
      Get<&CreditCard::ObjectState>("ObjectState"),
      record::PropertyGetFirst<&T::CardNumber>(),
      record::PropertyGetFirst<&T::ExpirationMonth>(),
      record::PropertyGetFirst<&T::ExpirationYear>(),
      record::PropertyGetFirst<&T::NameOnCard>(),
      record::PropertyGetFirst<&T::Address>(),
      record::PropertyGetFirst<&T::PostalCode>(),
      Method<&CreditCard::IsEmpty>("IsEmpty"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
