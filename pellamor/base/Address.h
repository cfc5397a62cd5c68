// A postal address, owned by the record that carries it (a customer's bill-to
// and ship-to address, a vendor's address, the company's three addresses).
//
// The owner creates it with itself, lets it read itself from the address
// aggregate of a response, opens and closes the aggregate of a request and
// lets it write its children in between, and folds its validation into its
// own. The address knows nothing of its owner.
//
// Its eight texts stand in one block (PackedTexts), and the client's UserData
// in one of its own once set: a customer's address read from a response
// takes two blocks, sized to what it holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pellamor/base/PackedTexts.h"
#include "pellamor/base/RecordPart.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

class pmErrors;
class RowNode;
class xmlBldr;
struct SetterRule;

class PELLAMOR_API Address : public LibraryObject {
public:
  Address();

  foEnumObjectState ObjectState() const noexcept { return objectState_; }
  automation::Ref<pmErrors> Errors() const;
  void SetUserData(const automation::Variant& value);
  automation::Variant UserData() const { return userData_ ? *userData_ : automation::Variant(); }
  // True when every field but Line4 is empty.
  bool IsEmpty() const;

  // Each setter turns an address that is not New into Dirty, then stores the
  // value unchecked. Line4 needs fwXML 2.0 to be read or set.
  std::string Line1() const { return std::string(texts_.At(kLine1)); }
  void SetLine1(const std::string& value);
  std::string Line2() const { return std::string(texts_.At(kLine2)); }
  void SetLine2(const std::string& value);
  std::string Line3() const { return std::string(texts_.At(kLine3)); }
  void SetLine3(const std::string& value);
  std::string Line4() const;
  void SetLine4(const std::string& value);
  std::string City() const { return std::string(texts_.At(kCity)); }
  void SetCity(const std::string& value);
  std::string State() const { return std::string(texts_.At(kState)); }
  void SetState(const std::string& value);
  std::string PostalCode() const { return std::string(texts_.At(kPostalCode)); }
  void SetPostalCode(const std::string& value);
  std::string Country() const { return std::string(texts_.At(kCountry)); }
  void SetCountry(const std::string& value);

  // Empties Errors and checks the lengths of a New or Dirty address, one
  // entry per field that is too long; a Clean address passes at once. A line
  // that starts with a line feed loses it first, for good.
  bool Validate();
  // Copies the fields into ToAddress through its setters (Line4 only from
  // fwXML 2.0 on); state, errors and UserData stay.
  void CopyAddress(const automation::Ref<Address>& ToAddress) const;

  // ---- Library-internal ----

  void SetObjectState(foEnumObjectState value) noexcept { objectState_ = value; }
  // Reads the children of an address aggregate; the address ends Clean. A
  // client's DOM element is read as the row of its text. A text whose element
  // the aggregate does not give stays as it stood.
  int32_t FromDom(const RowNode& element);
  // Whether reading the aggregate into an address made afresh gives this
  // one: the same texts, and no UserData or Errors besides.
  bool ReadsAlike(const RowNode& aggregate) const;
  int32_t FromDom(const xmldom::Node& element);
  // Writes the eight children of the aggregate, empty ones too; the state
  // element is "County" in the Australian edition, "Province" in the other
  // editions outside the US, "State" in the US.
  PELLAMOR_LOCAL int32_t ToXML(xmlBldr& builder) const;
  // The setter rule of a field, applied to the state before it is stored.
  void Admit(const SetterRule& rule);

  const automation::MemberTable* Members() const noexcept override;

  // The address as a part of a record's table (Field::Part).
  static const record::PartKind kPartKind;

private:
  friend struct AddressTable;
  friend struct AddressTexts;

  // Where each text stands among the texts.
  enum Text : uint8_t { kLine1, kLine2, kLine3, kLine4, kCity, kState, kPostalCode, kCountry, kTexts };

  foEnumObjectState objectState_ = foObjectStateNew;
  mutable automation::Ref<pmErrors> errors_;
  std::unique_ptr<automation::Variant> userData_;  // made when first set
  PackedTexts<kTexts> texts_;
};

}  // namespace pellamor
