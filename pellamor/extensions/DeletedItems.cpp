/*
 * Queries the company file for deleted records and keeps the answers as a list addressed by
 * position from 1. A query first sorts the object type into a class, which selects the list or the
 * transaction message and the type names to ask for, then sends the request and parses each
 * returned record into an item. Each query replaces the members and errors of the one before,
 * while the error list and the request builder are created on first use and reused.
 */
#include "pellamor/extensions/DeletedItems.h"

#include "pellamor/core/DomElements.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

constexpr std::string_view kDeletedItems = "DeletedItems";

// What a query does with an object type.
enum class TypeClass : uint8_t { List, AllNames, Transaction, Refused };

// Works on the bare codes, and whatever neither range test names is refused: 37, 45 to 47, 53, 54,
// negative codes and those above 55. A new object type stays refused until its code is added to
// one of the two tests.
TypeClass ClassOf(int32_t type) {
  if (type == 0) return TypeClass::AllNames;
  if ((type >= 1 && type <= 21) || type == 24 || type == 25 || type == 26 || type == 28 || type == 30 ||
      type == 31 || type == 49 || type == 55)
    return TypeClass::List;
  if (type == 22 || type == 23 || type == 27 || type == 29 || (type >= 32 && type <= 36) ||
      (type >= 38 && type <= 44) || type == 48 || type == 50 || type == 51 || type == 52)
    return TypeClass::Transaction;
  return TypeClass::Refused;
}

// The bill payments are named after their two kinds.
int32_t DeletedTypeOf(const std::string& text) {
  if (text == "BillPaymentCheck" || text == "BillPaymentCreditCard") return foObjectTypeBillPayment;
  return EnumFromKey(text, foeObjectType);
}

// The names of the deleted types that a query of the object type asks for.
std::vector<std::string> DeletedTypeNames(TypeClass kind, int32_t type) {
  if (kind == TypeClass::AllNames) return {"Customer", "Employee", "OtherName", "Vendor"};
  // The counterpart of DeletedTypeOf: one query asks for both names, and records answered under
  // either come back as the single bill payment type.
  if (type == foObjectTypeBillPayment) return {"BillPaymentCheck", "BillPaymentCreditCard"};
  return {EnumToXMLTag(type, foeObjectType)};
}

}  // namespace

// ---- DeletedItem ----

void DeletedItem::ParseRet(const xmldom::Node& element) {
  // List and transaction records share the same fields, so a ListID or a TxnID lands in
  // listOrTxnId_, and a FullName or a RefNumber in fullNameOrRefNumber_. An element that is absent
  // leaves its field at the default of a new item.
  for (const xmldom::Node& child : element.ChildElements()) {
    const std::string name = child.BaseName();
    if (name == "ListDelType" || name == "TxnDelType")
      type_ = static_cast<foEnumListObjectType>(DeletedTypeOf(child.Text()));
    else if (name == "ListID" || name == "TxnID")
      listOrTxnId_ = child.Text();
    else if (name == "TimeCreated")
      timeCreated_ = ModConvertDtypes::XMLToDate(child.Text());
    else if (name == "TimeDeleted")
      timeDeleted_ = ModConvertDtypes::XMLToDate(child.Text());
    else if (name == "FullName" || name == "RefNumber")
      fullNameOrRefNumber_ = child.Text();
    else
      ReportUnknownField("DeletedItem", "Unknown Field: " + name);
  }
}

// Only getters are listed, so clients can read a deleted record but not change it.
const automation::MemberTable* DeletedItem::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("DeletedItem", {
      Get<&DeletedItem::DeletedObjectType>("DeletedObjectType"),
      Get<&DeletedItem::ListOrTxnId>("ListOrTxnId"),
      Get<&DeletedItem::TimeCreated>("TimeCreated"),
      Get<&DeletedItem::TimeDeleted>("TimeDeleted"),
      Get<&DeletedItem::FullNameOrRefNumber>("FullNameOrRefNumber"),
  });
  // clang-format on
  return &table;
}

// ---- DeletedItems ----

DeletedItems::DeletedItems() = default;

// Defined here, where pmErrors and xmlBldr are complete types; the header only declares them
// forward.
DeletedItems::~DeletedItems() = default;

Ref<pmErrors> DeletedItems::Errors() const {
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

xmlBldr& DeletedItems::Builder() {
  // One builder serves all queries of this object, which is why GetByDateSpan clears it before
  // writing.
  if (!builder_) builder_ = automation::New<xmlBldr>();
  return *builder_;
}

bool DeletedItems::ItemExists(const Variant& vntIndexKey) const {
  // Positions are the only keys, so text is turned down before any conversion, even "2". With
  // three members, 1 to 3 exist and 0 and 4 do not.
  if (vntIndexKey.Type() == automation::VarType::String) return false;
  const int32_t position = vntIndexKey.ToLong();
  return position >= 1 && position <= Count();
}

Ref<DeletedItem> DeletedItems::Item(const Variant& vntIndexKey) const {
  if (!ItemExists(vntIndexKey)) throw automation::RuntimeError(automation::errors::SubscriptOutOfRange, "DeletedItems");
  return members_[static_cast<size_t>(vntIndexKey.ToLong() - 1)];
}

// The members are copied into a separate vector, so a Clear or a new query during a client's loop
// does not disturb the enumeration already running.
Ref<automation::Object> DeletedItems::NewEnum() const {
  return automation::MakeEnumerator(std::vector<Variant>(members_.begin(), members_.end()));
}

// A list type, or the four name lists, asks with ListDeletedQueryRq; a
// transaction type with TxnDeletedQueryRq (the bill payments by their two
// kinds), so that every query sends a message. A status other than 0 (1 is
// no match) is the product's refusal and goes into Errors, so that a
// refused query is not taken for an empty list.
int32_t DeletedItems::GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const DeletedQuery& given) {
  // Going through Errors() also creates the list if need be, which lets the code below use errors_
  // directly.
  Errors()->Clear();
  xmlBldr& builder = Builder();
  builder.NewClear();
  // Emptied before the type is checked, so a refused type leaves no members of an earlier query
  // behind.
  members_.clear();
  const int32_t type = given.ObjectType.value_or(foEnumListObjectType{});
  const TypeClass kind = ClassOf(type);
  if (kind == TypeClass::Refused) throw errors::UnsupportedObjectType.Error(kDeletedItems);
  const std::string query = kind == TypeClass::Transaction ? "TxnDeletedQueryRq" : "ListDeletedQueryRq";
  const std::string typeTag = kind == TypeClass::Transaction ? "TxnDelType" : "ListDelType";
  builder.OpenAggregateOnly(query);
  for (const std::string& name : DeletedTypeNames(kind, type)) builder.CreateElement(typeTag, name);
  // The filter is opened only when a date is given, so no empty aggregate is sent. With a from
  // date alone it holds just FromDeletedDate, and with two zero dates it is left out altogether.
  if (!FromDate.IsZero() || !ToDate.IsZero()) {
    builder.OpenAggregateOnly("DeletedDateRangeFilter");
    if (!FromDate.IsZero()) builder.CreateElement("FromDeletedDate", ModConvertDtypes::DateToXML(FromDate));
    if (!ToDate.IsZero()) builder.CreateElement("ToDeletedDate", ModConvertDtypes::DateToXML(ToDate));
    builder.EndAggregate("DeletedDateRangeFilter");
  }
  builder.EndAggregate(std::string_view(query));
  const xmldom::Document response = builder.NewSendRequest();
  if (builder.ErrNumber() != 0) errors_->Add(builder.ErrNumber(), "", builder.ErrMsg());
  // The outer loop takes the answers in the message set and the inner one their records; an answer
  // without child elements adds no member.
  for (const xmldom::Node& answer : MessagesOf(response).ChildElements()) {
    for (const xmldom::Node& ret : answer.ChildElements()) {
      const Ref<DeletedItem> item = automation::New<DeletedItem>();
      item->ParseRet(ret);
      members_.push_back(item);
    }
  }
  return Count();
}

int32_t DeletedItems::GetAll(const DeletedQuery& given) {
  // Two default dates count as zero dates, so the query carries no date filter.
  return GetByDateSpan(automation::Date(), automation::Date(), given);
}

// Item is the default member, so a client may write the position straight after the object, and
// NewEnum is marked as the enumerator that serves a For Each loop.
const automation::MemberTable* DeletedItems::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("DeletedItems", {
      Get<&DeletedItems::Errors>("Errors"),
      Get<&DeletedItems::ItemExists>("ItemExists"),
      Default(Method<&DeletedItems::Item>("Item")),
      Get<&DeletedItems::Count>("Count"),
      EnumeratorMember(Get<&DeletedItems::NewEnum>("NewEnum")),
      Method<&DeletedItems::Clear>("Clear"),
      Method<&DeletedItems::GetByDateSpan>("GetByDateSpan"),
      Method<&DeletedItems::GetAll>("GetAll"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
