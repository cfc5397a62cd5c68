// The values of custom fields: one field's value on one record
// (DataExtension), and the values of one record with their commit
// (DataExtensions).
//
// Every list and transaction record holds two value collections: its public
// fields (owner "0", CustomFields) and the fields of the application whose
// GUID the session registered (ApplicationFields); the company holds its own
// application values (CompanyApplicationFields). A value keeps what was read
// beside what it holds now, and its state follows from the two: Clean while
// they are equal, else New or Dirty as the value came to be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmBase.h"
#include "platform/automation/Export.h"
#include "platform/automation/KeyedCollection.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class pmErrors;
class DataExtensionDefinition;

class PELLAMOR_API DataExtension : public pmBase {
public:
  DataExtension();

  std::string TxnLineId() const { return txnLineId_; }
  void SetTxnLineId(const std::string& value) { txnLineId_ = value; }
  automation::Variant UserData() const { return userData_; }
  void SetUserData(const automation::Variant& value) { userData_ = value; }
  // Clean while the value equals the value as read; else New or Dirty by
  // the value's own state.
  foEnumObjectState ObjectState() const;
  void SetObjectState(foEnumObjectState value) noexcept { state_ = value; }
  automation::Ref<pmErrors> Errors() const;
  std::string ListOrTxnId() const { return listOrTxnId_; }
  void SetListOrTxnId(const std::string& value) { listOrTxnId_ = value; }
  std::string Name() const { return name_; }
  fwEnumDataExtDataType DataType() const noexcept { return static_cast<fwEnumDataExtDataType>(dataType_); }
  void SetDataType(fwEnumDataExtDataType value) noexcept { dataType_ = value; }
  automation::Variant Value() const { return value_; }
  // A value that is not New becomes Dirty; then the value is stored in its
  // data type's form (a value that does not convert keeps the old one).
  void SetValue(const automation::Variant& value);
  // The same for a text read in its data type's form.
  void SetValueAsString(const std::string& value);
  // Reads a DataExtRet element and leaves the value Clean.
  automation::Variant FromDom(const xmldom::Node& obj);

  // ---- Library-internal ----

  void SetOwnerType(foEnumListObjectType value) noexcept { ownerType_ = value; }
  void SetOwnerId(const std::string& value) { ownerId_ = value; }
  void SetName(const std::string& value) { name_ = value; }
  void SetOriginalValueAsString(const std::string& value);
  // Reads the answer of a request the product accepted: the element it
  // holds, if any, and whether the company file now holds a value at all.
  void ReadAcceptance(const xmldom::Node& answered);
  // The request of a value that reports New (an add) or Dirty (a modify, or
  // a delete when it holds its type's empty value); false when it wrote none.
  PELLAMOR_LOCAL bool WriteRequest(xmlBldr& builder, int32_t position);

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~DataExtension() override;

  PELLAMOR_LOCAL int32_t pmBase_XMLInsert(const automation::Ref<xmlBldr>& cxmlbldr) override;
  PELLAMOR_LOCAL int32_t pmBase_XMLModify(const automation::Ref<xmlBldr>& cxmlbldr) override;
  foEnumListObjectType pmBase_ObjectType() const override;
  automation::Variant pmBase_FromDom(const xmldom::Node& obj) override;

private:
  enum class Request : uint8_t { Add, Modify, Delete };

  bool HoldsEmptyValue() const;
  PELLAMOR_LOCAL void WriteElement(xmlBldr& builder, Request request) const;
  PELLAMOR_LOCAL void WriteOwner(xmlBldr& builder) const;

  std::string txnLineId_;
  automation::Variant userData_;
  foEnumObjectState state_ = foObjectStateNew;
  automation::Variant value_;
  automation::Variant valueAsRead_;
  std::string ownerId_;
  foEnumListObjectType ownerType_{};
  std::string name_;
  int32_t dataType_ = 0;
  std::string listOrTxnId_;
  mutable automation::Ref<pmErrors> errors_;
};

class PELLAMOR_API DataExtensions : public LibraryObject {
public:
  DataExtensions();

  // The item kinds are kept as items (45).
  void SetOwnerType(foEnumListObjectType value);
  std::string ListOrTxnId() const { return listOrTxnId_; }
  void SetListOrTxnId(const std::string& value) { listOrTxnId_ = value; }
  // "0" for the public fields; any other text for an application's.
  void SetOwnerId(const std::string& value) { ownerId_ = value; }
  foEnumObjectState ObjectState() const noexcept { return foObjectStateNew; }
  automation::Ref<pmErrors> Errors() const;
  // A new value of the collection's owner under Name, data type 0.
  automation::Ref<DataExtension> Add(const std::string& Name);
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // The value under a name or at a position; a name not held yet becomes a
  // value of the field the company defines under it (a public field unknown
  // to the company becomes a text value; an application field must be
  // defined and assigned to the owner's type, or nothing is added).
  automation::Ref<DataExtension> Item(const automation::Variant& vntIndexKey);
  // Each value of `from` set on the value of the same name here, made as
  // Item makes it where there is none.
  void TakeValuesOf(const DataExtensions& from);
  void Clear() noexcept { values_.Clear(); }
  int32_t Count() const noexcept { return static_cast<int32_t>(values_.Count()); }
  automation::Ref<automation::Object> NewEnum() const;
  // One request of adds, modifies and deletes for the values that changed;
  // the number of entries in Errors.
  int32_t Commit(const std::string& ListOrTxnId, std::optional<std::string> TxnLineId = std::nullopt);
  bool Validate();

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~DataExtensions() override;

private:
  const automation::Ref<DataExtension>* Held(const automation::Variant& vntIndexKey) const;
  automation::Ref<DataExtension> AddDefined(const std::string& name);
  void ReadAnswer(const xmldom::Node& response);

  automation::KeyedCollection<automation::Ref<DataExtension>> values_{"DataExtensions"};
  foEnumListObjectType ownerType_{};
  std::string listOrTxnId_;
  std::string ownerId_;
  mutable automation::Ref<pmErrors> errors_;
};

}  // namespace pellamor
