#include "pellamor/extensions/CustomFieldValues.h"

#include <utility>

#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Currency;
using automation::Object;
using automation::Ref;
using automation::Variant;

namespace {

constexpr std::string_view kDataExt = "DataExt";
// The text of a value's product message that everything before it is cut to.
constexpr std::string_view kProductMessage = "Fenwold error message: ";
// An owner type under which every field is the record's, whatever it is
// assigned to.
constexpr int32_t kAnyOwnerType = -1;

// What each data type does with a value: how a client's value is stored, how
// a text is read, which value stands for "none", and how it is written.
struct DataTypeForm {
  Variant (*store)(const Variant& value);
  Variant (*read)(const std::string& text);
  Variant empty;
  std::string (*write)(const Variant& value);
};

Variant AsLong(const Variant& value) { return Variant(value.ToLong()); }
Variant AsCurrency(const Variant& value) { return Variant(value.ToCurrency()); }
Variant AsSingle(const Variant& value) { return Variant(value.ToSingle()); }
Variant AsDate(const Variant& value) { return Variant(value.ToDate()); }
Variant AsText(const Variant& value) { return Variant(value.ToString()); }

Variant LongOf(const std::string& text) { return Variant(Variant(text).ToLong()); }
Variant AmountOf(const std::string& text) {
  std::string copy = text;
  return Variant(ModConvertDtypes::StrToCurrency(copy));
}
Variant CurrencyOf(const std::string& text) { return Variant(Variant(text).ToCurrency()); }
Variant DateOf(const std::string& text) { return Variant(ModConvertDtypes::XMLToDate(text)); }
Variant TextOf(const std::string& text) { return Variant(text); }

std::string LongText(const Variant& value) { return value.ToString(); }
std::string AmountText(const Variant& value) { return ModConvertDtypes::AmountToXML(value.ToCurrency()); }
std::string PriceText(const Variant& value) { return ModConvertDtypes::PriceToXML(value.ToCurrency()); }
std::string QuantityText(const Variant& value) { return ModConvertDtypes::QuantityToXML(value.ToCurrency()); }
std::string DateText(const Variant& value) { return ModConvertDtypes::DateToXML(value.ToDate()); }
std::string PlainText(const Variant& value) { return value.ToString(); }

// By data type, from 1 (INTTYPE) to 8 (STR1024TYPE).
const DataTypeForm& FormOf(int32_t dataType) {
  static const DataTypeForm kForms[] = {
      {&AsLong, &LongOf, Variant(int32_t{0}), &LongText},                // INTTYPE
      {&AsCurrency, &AmountOf, Variant(Currency()), &AmountText},        // AMTTYPE
      {&AsCurrency, &CurrencyOf, Variant(Currency()), &PriceText},       // PRICETYPE
      {&AsCurrency, &CurrencyOf, Variant(Currency()), &QuantityText},    // QUANTYPE
      {&AsSingle, &CurrencyOf, Variant(Currency()), &PriceText},         // PERCENTTYPE
      {&AsDate, &DateOf, Variant(automation::Date()), &DateText},        // DATETIMETYPE
      {&AsText, &TextOf, Variant(std::string()), &PlainText},            // STR255TYPE
      {&AsText, &TextOf, Variant(std::string()), &PlainText},            // STR1024TYPE
  };
  if (dataType < 1 || dataType > 8)
    RaiseLibError(kDataExt, errors::UnknownDataType.Describe(std::to_string(dataType)));
  return kForms[dataType - 1];
}

// The owners whose values name their record by a list identifier.
bool IsListOwner(foEnumListObjectType type) {
  switch (type) {
    case foObjectTypeAccount:
    case foObjectTypeCustomer:
    case foObjectTypeVendor:
    case foObjectTypeOtherName:
    case foObjectTypeEmployee:
    case foObjectTypeItem:
      return true;
    default:
      return false;
  }
}

// The item kinds, whose values are the items'.
bool IsItemKind(int32_t type) { return (type >= 3 && type <= 12) || type == 49 || type == 61; }

// The definitions of the session company: its public fields or the
// application's.
Ref<DataExtensionDefinitions> CompanyDefinitions(bool publicFields) {
  if (!Session().company) throw errors::NoSession.Error();
  return automation::Invoke(Session().company, publicFields ? "CustomFields" : "ApplicationFields")
      .ToObject()
      .As<DataExtensionDefinitions>();
}

bool AssignedTo(const DataExtensionDefinition& definition, foEnumListObjectType ownerType) {
  if (ownerType == kAnyOwnerType) return true;
  for (const int32_t code : definition.AssignedTos()->Codes())
    if (code == ownerType) return true;
  return false;
}

}  // namespace

// ---- DataExtension ----

DataExtension::DataExtension() = default;

DataExtension::~DataExtension() = default;

foEnumObjectState DataExtension::ObjectState() const {
  if (automation::Equals(value_, valueAsRead_)) return foObjectStateClean;
  return state_ == foObjectStateNew ? foObjectStateNew : foObjectStateDirty;
}

Ref<pmErrors> DataExtension::Errors() const {
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

void DataExtension::SetValue(const Variant& value) {
  if (state_ != foObjectStateNew) state_ = foObjectStateDirty;
  value_ = FormOf(dataType_).store(value);
}

// A changed text is a change like any other, so that the commit sends it.
void DataExtension::SetValueAsString(const std::string& value) {
  if (state_ != foObjectStateNew) state_ = foObjectStateDirty;
  value_ = FormOf(dataType_).read(value);
}

void DataExtension::SetOriginalValueAsString(const std::string& value) {
  valueAsRead_ = FormOf(dataType_).read(value);
}

// The children come in fwXML's order, the type before the value it types.
Variant DataExtension::FromDom(const xmldom::Node& obj) {
  for (const xmldom::Node& child : obj.ChildElements()) {
    const std::string field = child.BaseName();
    if (field == "OwnerID") {
      ownerId_ = child.Text();
    } else if (field == "DataExtName") {
      name_ = child.Text();
    } else if (field == "DataExtType") {
      dataType_ = EnumFromKey(child.Text(), foeDataExtDataTypes);
    } else if (field == "DataExtValue") {
      value_ = FormOf(dataType_).read(child.Text());
      valueAsRead_ = value_;
    } else {
      ReportUnknownField(kDataExt, "Unknown Field: " + field);
    }
  }
  state_ = foObjectStateClean;
  return {};
}

// An answer without a value (that of a delete) says the company file holds
// none: the value as read is the type's empty value, and, as for a value
// never stored, the next one is added, since there is nothing to modify.
void DataExtension::ReadAcceptance(const xmldom::Node& answered) {
  const bool storedValue = answered && answered.Child("DataExtValue");
  if (answered) FromDom(answered);
  if (storedValue) return;
  valueAsRead_ = FormOf(dataType_).empty;
  state_ = foObjectStateNew;
}

bool DataExtension::HoldsEmptyValue() const { return automation::Equals(value_, FormOf(dataType_).empty); }

// The record the value belongs to: a list record by its ListID, the company
// by name, a transaction by its TxnID, and a line of it by its TxnLineID in
// every request: a line's value added without it would be the transaction's.
void DataExtension::WriteOwner(xmlBldr& builder) const {
  if (IsListOwner(ownerType_)) {
    builder.CreateElement("ListDataExtType", EnumToXMLTag(ownerType_, foeObjectType));
    builder.OpenAggregateOnly("ListObjRef");
    builder.CreateElement("ListID", listOrTxnId_);
    builder.EndAggregate();
  } else if (ownerType_ == foObjectTypeCompany) {
    builder.CreateElement("OtherDataExtType", "Company");
  } else {
    builder.CreateElement("TxnDataExtType", EnumToXMLTag(ownerType_, foeObjectType));
    builder.CreateElement("TxnID", listOrTxnId_);
    if (!txnLineId_.empty()) builder.CreateElement("TxnLineID", txnLineId_);
  }
}

void DataExtension::WriteElement(xmlBldr& builder, Request request) const {
  static constexpr std::string_view kElements[] = {"DataExtAdd", "DataExtMod", "DataExtDel"};
  const std::string element(kElements[static_cast<size_t>(request)]);
  builder.OpenAggregateOnly(element);
  builder.CreateElement("OwnerID", ownerId_);
  builder.CreateElement("DataExtName", name_);
  WriteOwner(builder);
  if (request != Request::Delete) builder.CreateElement("DataExtValue", FormOf(dataType_).write(value_));
  builder.EndAggregate(element);
}

bool DataExtension::WriteRequest(xmlBldr& builder, int32_t position) {
  const foEnumObjectState reported = ObjectState();
  if (reported == foObjectStateClean || state_ == foObjectStateClean) return false;
  const Request request = state_ == foObjectStateNew ? Request::Add
                          : HoldsEmptyValue()        ? Request::Delete
                                                     : Request::Modify;
  static constexpr std::string_view kRequests[] = {"DataExtAddRq", "DataExtModRq", "DataExtDelRq"};
  const std::string wrapper(kRequests[static_cast<size_t>(request)]);
  builder.OpenAggregate(wrapper, "requestID", std::to_string(position));
  WriteElement(builder, request);
  builder.EndAggregate(wrapper);
  return true;
}

int32_t DataExtension::pmBase_XMLInsert(const Ref<xmlBldr>& cxmlbldr) {
  WriteElement(*cxmlbldr, Request::Add);
  return 0;
}

int32_t DataExtension::pmBase_XMLModify(const Ref<xmlBldr>& cxmlbldr) {
  WriteElement(*cxmlbldr, HoldsEmptyValue() ? Request::Delete : Request::Modify);
  return 0;
}

foEnumListObjectType DataExtension::pmBase_ObjectType() const { return foObjectTypeDataExtension; }

Variant DataExtension::pmBase_FromDom(const xmldom::Node& obj) { return FromDom(obj); }

const automation::MemberTable* DataExtension::Members() const noexcept {
  using namespace automation;
  using V = DataExtension;
  // clang-format off
  static const MemberTable table("DataExtension", {
      Get<&V::TxnLineId>("TxnLineId"),
      Let<&V::SetTxnLineId>("TxnLineId"),
      Let<&V::SetUserData>("UserData"),
      Get<&V::UserData>("UserData"),
      Let<&V::SetObjectState>("ObjectState"),
      Get<&V::ObjectState>("ObjectState"),
      Get<&V::Errors>("Errors"),
      Get<&V::ListOrTxnId>("ListOrTxnId"),
      Let<&V::SetListOrTxnId>("ListOrTxnId"),
      Get<&V::Name>("Name"),
      Get<&V::DataType>("DataType"),
      Let<&V::SetDataType>("DataType"),
      Let<&V::SetValueAsString>("ValueAsString"),
      Get<&V::Value>("Value"),
      Let<&V::SetValue>("Value"),
      Method<&V::FromDom>("FromDom"),
      // Library-internal: the reader of responses stores what it read.
      Let<&V::SetOriginalValueAsString>("OriginalValueAsString"),
  });
  // clang-format on
  return &table;
}

// ---- DataExtensions ----

DataExtensions::DataExtensions() = default;

DataExtensions::~DataExtensions() = default;

void DataExtensions::SetOwnerType(foEnumListObjectType value) {
  ownerType_ = IsItemKind(value) ? foObjectTypeItem : value;
}

Ref<pmErrors> DataExtensions::Errors() const {
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

Ref<DataExtension> DataExtensions::Add(const std::string& Name) {
  const Ref<DataExtension> value = automation::New<DataExtension>();
  value->SetOwnerType(ownerType_);
  value->SetOwnerId(ownerId_);
  value->SetName(Name);
  values_.Add(value, Name);
  return value;
}

const Ref<DataExtension>* DataExtensions::Held(const Variant& vntIndexKey) const {
  if (vntIndexKey.Type() == automation::VarType::String) return values_.Find(vntIndexKey.AsString());
  if (!vntIndexKey.IsNumeric()) return nullptr;
  const int32_t position = vntIndexKey.ToLong();
  if (position < 1 || position > Count()) return nullptr;
  return &values_.Item(static_cast<size_t>(position));
}

bool DataExtensions::ItemExists(const Variant& vntIndexKey) const { return Held(vntIndexKey) != nullptr; }

// An application field is added only once the company defines it and
// assigns it to the owner's type, so that a value that is refused never
// stays behind to be taken unchecked.
Ref<DataExtension> DataExtensions::AddDefined(const std::string& name) {
  const bool publicFields = ownerId_ == "0";
  const Ref<DataExtensionDefinitions> definitions = CompanyDefinitions(publicFields);
  const Ref<DataExtensionDefinition> definition =
      definitions && definitions->ItemExists(Variant(name)) ? definitions->Item(Variant(name)) : nullptr;
  if (!publicFields && (!definition || !AssignedTo(*definition, ownerType_)))
    throw errors::DataExtNotDefined.Error("DataExtensions");
  const Ref<DataExtension> value = Add(name);
  value->SetDataType(definition ? definition->DataType() : fwDataExtTypeSTR255TYPE);
  if (publicFields && (ownerType_ == kAnyOwnerType || ownerType_ == foObjectTypeInvoice))
    value->SetObjectState(foObjectStateClean);
  return value;
}

Ref<DataExtension> DataExtensions::Item(const Variant& vntIndexKey) {
  if (const Ref<DataExtension>* held = Held(vntIndexKey)) return *held;
  if (vntIndexKey.Type() != automation::VarType::String) throw errors::InvalidDataExtIndex.Error(kDataExt);
  return AddDefined(vntIndexKey.AsString());
}

void DataExtensions::TakeValuesOf(const DataExtensions& from) {
  for (const Ref<DataExtension>& value : from.values_) Item(Variant(value->Name()))->SetValue(value->Value());
}

Ref<Object> DataExtensions::NewEnum() const {
  return automation::MakeEnumerator(std::vector<Variant>(values_.begin(), values_.end()));
}

// One answer, matched by its requestID to the value at that position.
void DataExtensions::ReadAnswer(const xmldom::Node& response) {
  const Answer answer = AnswerOf(response);
  if (!answer.requestID || *answer.requestID < 1 || *answer.requestID > Count()) return;
  const Ref<DataExtension>& value = values_.Item(static_cast<size_t>(*answer.requestID));
  if (answer.status == 0) {
    value->ReadAcceptance(response.Child());
    return;
  }
  EnterRefusal(*Errors(), *value->Errors(), value->Name(), answer.status, MessageAfter(answer.message, kProductMessage),
               "Fenwold: ");
}

int32_t DataExtensions::Commit(const std::string& ListOrTxnId, std::optional<std::string> TxnLineId) {
  Errors()->Clear();
  // Most records hold no value: they have nothing to send.
  if (values_.Count() == 0) return 0;
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  bool written = false;
  int32_t position = 0;
  for (const Ref<DataExtension>& value : values_) {
    if (value->ListOrTxnId().empty()) value->SetListOrTxnId(ListOrTxnId);
    value->SetTxnLineId(TxnLineId.value_or(""));
    value->SetOwnerType(ownerType_);
    value->Errors()->Clear();
    written = value->WriteRequest(*builder, ++position) || written;
  }
  if (written) {
    const xmldom::Document response = builder->NewSendRequest();
    for (const xmldom::Node& answer : MessagesOf(response).ChildElements()) ReadAnswer(answer);
  }
  if (Session().errorMode) {
    if (errors_->Count() > 0) throw errors::CommitErrors.Error(kDataExt);
    if (builder->ErrNumber() != 0)
      throw automation::ComError(builder->ErrNumber(), std::string(kDataExt), builder->ErrMsg());
  }
  return errors_->Count();
}

// A value has no rule of its own: every Errors is cleared.
bool DataExtensions::Validate() {
  Errors()->Clear();
  for (const Ref<DataExtension>& value : values_) value->Errors()->Clear();
  return true;
}

const automation::MemberTable* DataExtensions::Members() const noexcept {
  using namespace automation;
  using C = DataExtensions;
  // clang-format off
  static const MemberTable table("DataExtensions", {
      Let<&C::SetOwnerType>("OwnerType"),
      Get<&C::ListOrTxnId>("ListOrTxnId"),
      Let<&C::SetListOrTxnId>("ListOrTxnId"),
      Let<&C::SetOwnerId>("OwnerId"),
      Get<&C::ObjectState>("ObjectState"),
      Get<&C::Errors>("Errors"),
      Method<&C::Add>("Add"),
      Get<&C::ItemExists>("ItemExists"),
      Default(Method<&C::Item>("Item")),
      Method<&C::Clear>("Clear"),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Method<&C::Commit>("Commit"),
      Method<&C::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
