#include "pellamor/extensions/GenericReaders.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/base/Interfaces.h"
#include "pellamor/base/ListCollection.h"
#include "pellamor/base/Lists.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/CharacterData.h"
#include "platform/xml/Windows1252.h"

namespace pellamor {

using automation::Bounds;
using automation::Ref;
using automation::Variant;

namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr int32_t kCustomSlots = 7;

// ---- The text scan ----

// A search text of three parts ("</", a name, ">").
std::string Joined(std::string_view before, std::string_view name, std::string_view after) {
  std::string joined;
  joined.reserve(before.size() + name.size() + after.size());
  joined.append(before).append(name).append(after);
  return joined;
}

// The element name of a tag ("<CustomerRet>", "<CustomerRet a=\"1\">").
std::string_view NameOf(std::string_view tag) {
  const size_t from = tag.starts_with("</") ? 2 : 1;
  const size_t to = tag.find_first_of(" \t\r\n/>", from);
  return tag.substr(from, (to == kNone ? tag.size() : to) - from);
}

// One element of the text: its start tag, name and content (up to the
// first end tag of its name), and where the text goes on after it.
struct Element {
  std::string_view tag;
  std::string_view name;
  std::string_view content;
  size_t next = 0;
  bool selfClosed = false;
};

// The element whose start tag begins at `at`; nothing when its start tag or
// its end tag is missing.
std::optional<Element> ElementAt(std::string_view text, size_t at) {
  const size_t close = text.find('>', at);
  if (close == kNone) return std::nullopt;
  Element element;
  element.tag = text.substr(at, close - at + 1);
  element.name = NameOf(element.tag);
  if (element.tag.ends_with("/>")) {
    element.next = close + 1;
    element.selfClosed = true;
    return element;
  }
  const std::string end = Joined("</", element.name, ">");
  const size_t endAt = text.find(end, close + 1);
  if (endAt == kNone) return std::nullopt;
  element.content = text.substr(close + 1, endAt - close - 1);
  element.next = endAt + end.size();
  return element;
}

// Why the scan cannot read a response, for EntryReader::ReadResponse.
struct UnreadableResponse {
  std::string reason;
};

// A value as the text holds it, its references decoded; a reference to a
// character XML does not allow makes the whole response unreadable, as it
// does for the DOM.
std::string ValueOf(std::string_view content) {
  if (content.find('&') == kNone) return std::string(content);
  std::optional<std::string> value = xmldom::DecodeCharacterData(content);
  if (!value) throw UnreadableResponse{"Invalid character reference"};
  return std::move(*value);
}

// The value of the first element named `name` inside content; nothing when
// there is none.
std::optional<std::string> FirstInside(std::string_view content, std::string_view name) {
  const std::string start = Joined("<", name, ">");
  const size_t at = content.find(start);
  if (at == kNone) return std::nullopt;
  const std::optional<Element> element = ElementAt(content, at);
  if (!element) return std::nullopt;
  return ValueOf(element->content);
}

// Calls visit for each element directly inside content, in order; a nested
// block is passed over whole, and the walk ends at an element without end tag.
template <class Visit> void ForEachChild(std::string_view content, Visit&& visit) {
  for (size_t at = content.find('<'); at != kNone; at = content.find('<', at)) {
    const std::optional<Element> child = ElementAt(content, at);
    if (!child) return;
    visit(*child);
    at = child->next;
  }
}

// The response element of a stem: the text from its start tag to its end
// tag; nothing when the response holds none.
std::optional<std::string_view> ResponseElement(std::string_view text, std::string_view stem) {
  const size_t at = text.find(Joined("<", stem, "QueryRs"));
  if (at == kNone) return std::nullopt;
  const size_t end = text.find(Joined("</", stem, "QueryRs>"), at);
  return text.substr(at, end == kNone ? kNone : end - at);
}

// The first start tag inside the response element; nothing for an empty one.
size_t FirstRecordAt(std::string_view response) {
  const size_t close = response.find('>');
  if (close == kNone || response[close - 1] == '/') return kNone;
  const size_t at = response.find('<', close + 1);
  return at == kNone || response.substr(at).starts_with("</") ? kNone : at;
}

// An attribute of a start tag, its references decoded; empty when absent.
std::string AttributeOf(std::string_view tag, std::string_view name) {
  const std::string start = Joined(" ", name, "=\"");
  const size_t at = tag.find(start);
  if (at == kNone) return {};
  const size_t from = at + start.size();
  return ValueOf(tag.substr(from, tag.find('"', from) - from));
}

// ---- The fields ----

// What a field code reads from a record and asks the product for.
struct FieldRow {
  int32_t code;
  std::string_view element;  // read straight from the record; empty when read otherwise
  std::array<std::string_view, 4> asked;
  bool reference = false;    // the full name inside the element
};

// clang-format off
constexpr FieldRow kFields[] = {
    {foFldFullName, "FullName", {"FullName"}},
    {foFldListId, "ListID", {"ListID"}},
    {foFldItemSalesDesc, "", {"SalesDesc", "ItemDesc", "SalesOrPurchase", "SalesAndPurchase"}},
    {foFldIsActive, "IsActive", {"IsActive"}},
    {foFldName, "Name", {"Name"}},
    {foFldCustCompanyName, "CompanyName", {"CompanyName"}},
    {foFldCustSalutation, "Salutation", {"Salutation"}},
    {foFldCustFirstName, "FirstName", {"FirstName"}},
    {foFldCustLastName, "LastName", {"LastName"}},
    {foFldCustPhone, "Phone", {"Phone"}},
    {foFldCustAltPhone, "AltPhone", {"AltPhone"}},
    {foFldCustFax, "Fax", {"Fax"}},
    {foFldCustEmail, "Email", {"Email"}},
    {foFldCustContact, "Contact", {"Contact"}},
    {foFldCustAltContact, "AltContact", {"AltContact"}},
    {foFldCustType, "CustomerTypeRef", {"CustomerTypeRef"}, true},
    {foFldCustSalesRep, "SalesRepRef", {"SalesRepRef"}, true},
    {foFldCustBalance, "Balance", {"Balance"}},
    {foFldCustTotalBalance, "TotalBalance", {"TotalBalance"}},
    {foFldCustResaleNumber, "ResaleNumber", {"ResaleNumber"}},
    {foFldCustAccountNumber, "AccountNumber", {"AccountNumber"}},
    {foFldItemOnHand, "QuantityOnHand", {"QuantityOnHand"}},
    {foFldItemOnSalesOrder, "QuantityOnSalesOrder", {"QuantityOnSalesOrder"}},
    {foFldItemOnOrder, "QuantityOnOrder", {"QuantityOnOrder"}},
    {foFldItemPrice, "", {"SalesPrice", "SalesOrPurchase", "SalesAndPurchase"}},
};
// clang-format on

const FieldRow* RowOf(int32_t code) {
  const auto* row = std::find_if(std::begin(kFields), std::end(kFields), [&](const FieldRow& r) { return r.code == code; });
  return row == std::end(kFields) ? nullptr : row;
}

bool IsCustomField(int32_t code) { return code >= foFldCustom1 && code <= foFldCustom7; }

// The list whose public custom fields are assigned to an object type.
foEnumListObjectType FieldOwnerOf(foEnumListType list) {
  switch (list) {
    case foListCustomers:
      return foObjectTypeCustomer;
    case foListVendors:
      return foObjectTypeVendor;
    case foListItems:
      return foObjectTypeItem;
    default:
      return foEnumListObjectType{};
  }
}

// An item's value where its kind keeps it: as an element of its own, or
// inside its SalesAndPurchase or SalesOrPurchase block; nothing for any
// other child.
std::optional<std::string> BlockValue(const Element& child, std::string_view own, std::string_view inPurchase,
                                      std::string_view inSales) {
  if (child.name == own) return ValueOf(child.content);
  if (child.name == "SalesAndPurchase") return FirstInside(child.content, inPurchase).value_or("");
  if (child.name == "SalesOrPurchase") return FirstInside(child.content, inSales).value_or("");
  return std::nullopt;
}

std::optional<std::string> DescriptionOf(const Element& child) {
  if (child.name == "ItemDesc") return ValueOf(child.content);
  return BlockValue(child, "SalesDesc", "SalesDesc", "Desc");
}

// A price, or a block's price; a SalesOrPurchase block without one gives
// its percentage.
std::optional<std::string> PriceOf(const Element& child) {
  if (child.name == "SalesOrPurchase" && !FirstInside(child.content, "Price")) {
    const std::optional<std::string> percent = FirstInside(child.content, "PricePercent");
    return percent ? *percent + "%" : std::string();
  }
  return BlockValue(child, "SalesPrice", "SalesPrice", "Price");
}

}  // namespace

// ---- EntryReader ----

EntryReader::EntryReader(foFields defaultField) : fields_(1, 1) { fields_(1) = defaultField; }

EntryReader::~EntryReader() = default;

Ref<pmErrors> EntryReader::Errors() const {
  if (!errors_) errors_ = automation::New<pmErrors>();
  return errors_;
}

int32_t EntryReader::Columns() const { return fields_.Dimensions() == 0 ? 0 : fields_.UBound(); }

void EntryReader::ReadStatus(std::string_view response, std::string_view responseTag) {
  const size_t at = response.find(responseTag);
  if (at == kNone) return;
  const std::string_view tag = response.substr(at, response.find('>', at) - at + 1);
  int32_t status = 0;
  const std::string code = AttributeOf(tag, "statusCode");
  std::from_chars(code.data(), code.data() + code.size(), status);
  if (status != 0 && status != 1) Errors()->Add(status, "", AttributeOf(tag, "statusMessage"));
}

void EntryReader::ReadResponse(const std::function<void()>& read) {
  try {
    read();
  } catch (const UnreadableResponse& unreadable) {
    Dimension(0);
    Errors()->Add(errors::ResponseUnreadable.number, "", errors::ResponseUnreadable.Describe(unreadable.reason));
  }
}

void EntryReader::Dimension(int32_t records) {
  count_ = records;
  values_ = automation::BoundedArray<std::string>(
      std::vector<Bounds>{Bounds{1, Columns()}, records > 0 ? Bounds{1, records} : Bounds{0, 0}});
}

// ---- ListEntries ----

// One response of GetByActiveStatus read into the texts.
class ListEntries::Scan {
public:
  Scan(ListEntries& entries, std::string_view text) : entries_(entries), text_(text) {
    // A later position with the same custom-field code takes its slot over.
    if (entries_.includeCustomFields_)
      for (int32_t column = 1; column <= entries_.Columns(); ++column)
        if (IsCustomField(entries_.fields_(column))) slotColumns_[entries_.fields_(column) - foFldCustom1] = column;
  }

  void Run() {
    const std::vector<Element> records = Records();
    entries_.Dimension(static_cast<int32_t>(records.size()));
    for (size_t row = 0; row < records.size(); ++row)
      ForEachChild(records[row].content, [&](const Element& child) { Offer(records[row], child, row + 1); });
  }

private:
  bool ForItems() const { return entries_.listType_ == foListItems; }

  // Items are of many kinds, so every element of the response is a record;
  // any other list's records all bear the first one's tag.
  std::vector<Element> Records() const {
    std::vector<Element> records;
    const std::optional<std::string_view> response = ResponseElement(text_, entries_.Stem());
    if (!response) return records;
    size_t at = FirstRecordAt(*response);
    std::string_view firstTag;
    while (at != kNone) {
      const std::optional<Element> record = ElementAt(*response, at);
      if (!record) break;
      if (firstTag.empty()) firstTag = record->tag;
      if (!record->selfClosed) records.push_back(*record);
      at = ForItems() ? response->find('<', record->next) : response->find(firstTag, record->next);
    }
    return records;
  }

  std::string& Cell(int32_t column, size_t row) { return entries_.values_(column, static_cast<int32_t>(row)); }

  // The child goes to the columns in order until one takes it for good.
  void Offer(const Element& record, const Element& child, size_t row) {
    for (int32_t column = 1; column <= entries_.Columns(); ++column) {
      const int32_t code = entries_.fields_(column);
      if (code == foFldItemSalesDesc) {
        if (auto value = DescriptionOf(child)) Cell(column, row) = std::move(*value);
      } else if (code == foFldItemPrice) {
        if (auto value = PriceOf(child)) Cell(column, row) = std::move(*value);
      } else if (code == foFldItemType) {
        Cell(column, row) = ItemKindOf(record.name);
      } else if (code == foFldFullName && ForItems()) {
        if (child.name == "FullName" || child.name == "Name") Cell(column, row) = ValueOf(child.content);
      } else if (IsCustomField(code)) {
        if (child.name != "DataExtRet") continue;
        TakeCustomValue(child, row);
        return;
      } else if (const FieldRow* field = RowOf(code); field && !field->element.empty() && child.name == field->element) {
        Cell(column, row) = field->reference ? FirstInside(child.content, "FullName").value_or("") : ValueOf(child.content);
        return;
      }
    }
  }

  // "ItemServiceRet" is a Service.
  static std::string ItemKindOf(std::string_view recordName) {
    return recordName.size() > 7 ? std::string(recordName.substr(4, recordName.size() - 7)) : std::string();
  }

  void TakeCustomValue(const Element& child, size_t row) {
    const std::optional<std::string> name = FirstInside(child.content, "DataExtName");
    if (!name) return;
    for (int32_t slot = 0; slot < kCustomSlots; ++slot)
      if (slotColumns_[slot] != 0 && entries_.customFieldNames_[slot] == *name)
        Cell(slotColumns_[slot], row) = FirstInside(child.content, "DataExtValue").value_or("");
  }

  ListEntries& entries_;
  std::string_view text_;
  std::array<int32_t, kCustomSlots> slotColumns_{};
};

ListEntries::ListEntries() : EntryReader(foFldFullName) {}

ListEntries::~ListEntries() = default;

// The list type's description names its messages; the blanks some
// descriptions hold ("Customer Type") are left out.
std::string ListEntries::Stem() const {
  std::string stem = EnumToDescription(listType_, foeListType);
  std::erase(stem, ' ');
  return stem;
}

// From fwXML 4.0 on, only the elements of the chosen fields, and the public
// custom fields when a column wants them; below, whole records.
std::string ListEntries::Request(fwEnumActiveStatus status, int32_t maxReturned) {
  const std::string stem = Stem();
  const std::string statusText = EnumToDescription(status, foeActiveStatus);
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  if (!SessionReaches(FwXML(4)))
    return builder->XMLQuerySingleExecute(stem + "QueryRq", statusText, "ActiveStatus", maxReturned,
                                          foObjectTypeCustomer);
  const std::string query = stem + "QueryRq";
  builder->OpenAggregateOnly(query);
  if (maxReturned > 0) builder->CreateElement("MaxReturned", std::to_string(maxReturned));
  builder->CreateElement("ActiveStatus", statusText);
  for (int32_t column = 1; column <= Columns(); ++column) {
    const int32_t code = fields_(column);
    if (code == foFldItemType) continue;
    if (IsCustomField(code)) {
      includeCustomFields_ = true;
      continue;
    }
    const FieldRow* field = code == foFldTxnId ? nullptr : RowOf(code);
    if (!field) {
      builder->CreateElement("IncludeRetElement", "");
      continue;
    }
    for (const std::string_view asked : field->asked)
      if (!asked.empty()) builder->CreateElement("IncludeRetElement", std::string(asked));
    if (code == foFldFullName && listType_ == foListItems) builder->CreateElement("IncludeRetElement", "Name");
  }
  if (includeCustomFields_) {
    LoadCustomFieldNames();
    builder->CreateElement("IncludeRetElement", "DataExtRet");
    builder->CreateElement("OwnerID", "0");
  }
  builder->EndAggregate(query);
  return builder->XMLSendToFW();
}

// The public custom fields assigned to the list's records, in the company's
// order; the first seven fill the slots, the others are left out.
void ListEntries::LoadCustomFieldNames() {
  for (std::string& name : customFieldNames_) name.clear();
  const foEnumListObjectType owner = FieldOwnerOf(listType_);
  if (!Session().company) throw errors::NoSession.Error();
  const Ref<DataExtensionDefinitions> definitions =
      automation::Invoke(Session().company, "CustomFields").ToObject().As<DataExtensionDefinitions>();
  int32_t slot = 0;
  for (int32_t at = 1; definitions && at <= definitions->Count() && slot < kCustomSlots; ++at) {
    const Ref<DataExtensionDefinition> definition = definitions->Item(Variant(at));
    const std::vector<int32_t>& assigned = definition->AssignedTos()->Codes();
    if (owner != foEnumListObjectType{} && std::find(assigned.begin(), assigned.end(), owner) != assigned.end())
      customFieldNames_[slot++] = definition->Name();
  }
}

int32_t ListEntries::GetByActiveStatus(fwEnumActiveStatus ActiveStatus, const LimitQuery& given) {
  if (listType_ == foEnumListType{}) throw errors::ListTypeNotSet.Error("ListEntries");
  Errors()->Clear();
  const std::string response = Request(ActiveStatus, given.MaxReturned.value_or(0));
  ReadResponse([&] {
    ReadStatus(response, Joined("<", Stem(), "QueryRs"));
    Scan(*this, response).Run();
  });
  return 0;
}

Ref<pmListObject> ListEntries::GetFirst(const LimitQuery& given) {
  Errors()->Clear();
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  const std::string response = builder->XMLQuerySingleExecute(Stem() + "QueryRq", "All", "ActiveStatus",
                                                              given.MaxReturned.value_or(0), foObjectTypeCustomer);
  records_ = xmldom::Document::New();
  ReadResponse([&] {
    ReadStatus(response, Joined("<", Stem(), "QueryRs"));
    if (!records_.LoadXml(xmldom::DecodeWindows1252References(response)))
      throw UnreadableResponse{RefusalOf(records_.ParseError())};
  });
  count_ = 0;
  for ([[maybe_unused]] const xmldom::Node& record : FirstResponseElement(records_).ChildElements()) ++count_;
  position_ = 0;
  return GetNext();
}

// Each record is read by its own list's record class: a vendor as a Vendor.
Ref<pmListObject> ListEntries::GetNext() {
  if (position_ >= count_) return nullptr;
  Ref<ListCollection> list;
  if (const Ref<Company> company = Session().company.As<Company>()) {
    const Ref<Lists> lists = company->Lists();
    for (int32_t at = 1; !list && at <= lists->Count(); ++at) {
      const Ref<pmList> entry = lists->Item(Variant(at));
      if (entry->ListType() == listType_) list = entry.As<ListCollection>();
    }
  }
  if (!list) throw errors::UnsupportedObjectType.Error("ListEntries");
  xmldom::Node node = FirstResponseElement(records_).Child();
  for (int32_t at = 0; at < position_; ++at) node = node.NextElement();
  const Ref<Record> record = list->RecordFrom(node);
  ++position_;
  return record;
}

const automation::MemberTable* ListEntries::Members() const noexcept {
  using namespace automation;
  using L = ListEntries;
  // clang-format off
  static const MemberTable table("ListEntries", {
      Get<&L::IncludeCustomFields>("IncludeCustomFields"),
      Let<&L::SetIncludeCustomFields>("IncludeCustomFields"),
      Get<&L::ListType>("ListType"),
      Let<&L::SetListType>("ListType"),
      Get<&EntryReader::Fields>("Fields"),
      Let<&EntryReader::SetFields>("Fields"),
      Get<&EntryReader::Count>("Count"),
      Get<&EntryReader::FieldValueStrings>("FieldValueStrings"),
      Method<&L::GetNext>("GetNext"),
      Method<&L::GetFirst>("GetFirst"),
      Method<&L::GetByActiveStatus>("GetByActiveStatus"),
      Get<&EntryReader::Errors>("Errors"),
  });
  // clang-format on
  return &table;
}

// ---- TxnEntries ----

namespace {

std::string FieldTag(int32_t code) {
  if (code != foFldTxnId) throw errors::NotSupportedByLibrary.Error("TxnEntries:FieldTag");
  return "TxnID";
}

}  // namespace

TxnEntries::TxnEntries() : EntryReader(foFldTxnId) {}

TxnEntries::~TxnEntries() = default;

void TxnEntries::SetTxnType(fwEnumTxnType value) {
  if (value != fwTxnInvoice) throw errors::NotSupportedByLibrary.Error("TxnEntries");
  txnType_ = value;
}

int32_t TxnEntries::GetAll(const LimitQuery& given) {
  if (txnType_ == fwEnumTxnType{}) throw errors::TxnTypeNotSet.Error("TxnEntries");
  Errors()->Clear();
  const std::string stem = EnumToDescription(txnType_, foeTxnType);
  const std::string query = stem + "QueryRq";
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  builder->NewClear();
  builder->OpenAggregateOnly(query);
  if (given.MaxReturned.value_or(0) > 0) builder->CreateElement("MaxReturned", std::to_string(*given.MaxReturned));
  if (SessionReaches(FwXML(4)))
    for (int32_t column = 1; column <= Columns(); ++column)
      builder->CreateElement("IncludeRetElement", FieldTag(fields_(column)));
  builder->EndAggregate(query);
  const std::string text = builder->XMLSendToFW();
  ReadResponse([&] {
    ReadStatus(text, Joined("<", stem, "QueryRs"));

    // Every element of the response is a record; the array is sized once.
    std::vector<Element> records;
    if (const std::optional<std::string_view> response = ResponseElement(text, stem)) {
      for (size_t at = FirstRecordAt(*response); at != kNone;) {
        const std::optional<Element> record = ElementAt(*response, at);
        if (!record) break;
        records.push_back(*record);
        at = response->find('<', record->next);
      }
    }
    Dimension(static_cast<int32_t>(records.size()));
    for (size_t row = 0; row < records.size(); ++row)
      for (int32_t column = 1; column <= Columns(); ++column)
        values_(column, static_cast<int32_t>(row + 1)) =
            FirstInside(records[row].content, FieldTag(fields_(column))).value_or("");
  });
  return 0;
}

const automation::MemberTable* TxnEntries::Members() const noexcept {
  using namespace automation;
  using T = TxnEntries;
  // clang-format off
  static const MemberTable table("TxnEntries", {
      Get<&T::TxnType>("TxnType"),
      Let<&T::SetTxnType>("TxnType"),
      Get<&EntryReader::Fields>("Fields"),
      Let<&EntryReader::SetFields>("Fields"),
      Get<&EntryReader::Count>("Count"),
      Get<&EntryReader::FieldValueStrings>("FieldValueStrings"),
      Method<&T::GetAll>("GetAll"),
      Get<&EntryReader::Errors>("Errors"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
