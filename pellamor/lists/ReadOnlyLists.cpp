// The tax codes' and templates' tables, on those of the classification
// records, and their collections, on the engine with a read-only policy.
#include "pellamor/lists/ReadOnlyLists.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/ClassificationTables.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Member;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;
using record::Form;
using namespace list_members;

namespace {

// The product has no modify for them; the tax code writes its flag as
// "true"/"false".
constexpr ClassificationShape kTaxCodeShape{
    .activeAdded = Form::FlagWord, .activeSaved = Form::FlagWord, .modifyRefusal = &errors::XMLModifyNotSupported};
constexpr ClassificationShape kTemplateShape{.modifyRefusal = &errors::XMLModifyNotSupported};

}  // namespace

// The add body serves only clients that call XMLInsert: no operation of the
// library adds a tax code.
struct TaxCodeTable : ClassificationFields<TaxCode, kTaxCodeShape> {
  using F = ClassificationFields<TaxCode, kTaxCodeShape>;

  static constexpr Field Desc = Field::Value("Desc", &TaxCode::desc_);

  static constexpr Step AddBody[] = {F::NameInAdd, F::ActiveInAdd, Always(Desc)};
  static constexpr Step RetForm[] = {Steps(F::SavedIdentity), F::ActiveSaved, Always(Desc), F::UserDataSaved};
  static constexpr std::span<const Check> Checks{};
};

struct TemplateTable : ClassificationFields<Template, kTemplateShape> {
  using F = ClassificationFields<Template, kTemplateShape>;

  // "Credit Memo" and "CreditMemo" alike; a text in no row is the
  // invalid-enumeration-string error.
  static constexpr Field AppliesTo =
      Field::Property(Keys::AppliesTo, &Template::appliesTo_).Element("TemplateType").Codes(foeTxnType);

  static constexpr std::span<const Step> AddBody = EmptyXMLBody;
  static constexpr std::span<const Step> RetForm = EmptyXMLBody;
  // clang-format off
  static constexpr Reader AlsoReads[] = {
      Reads(F::ListID), Reads(F::TimeCreated), Reads(F::TimeModified), Reads(F::EditSequence),
      Reads(F::Name),   Reads(F::IsActive),    Reads(AppliesTo),       Reads(F::UserData),
  };
  // clang-format on
  static constexpr std::span<const Check> Checks{};
};

namespace {

namespace members = record::members;

// Neither list has a list type of its own.

// Templates pass over a second record of a name, in any letter case, so
// that the ones after it still load; tax codes refuse it.
constexpr ListPolicy kTaxCodesPolicy{.type = TaxCode::kType,
                                     .writes = {.mode = Writes::Mode::ReadOnly},
                                     .deletes = Deletes::WithoutLookup};
constexpr ListPolicy kTemplatesPolicy{.type = Template::kType,
                                      .writes = {.mode = Writes::Mode::ReadOnly},
                                      .keys = {.taken = Keys::Taken::KeepsFirst},
                                      .deletes = Deletes::WithoutLookup};

// The members of a record, in slot order around what a class adds after Name.
// clang-format off
constexpr Member kRecordHead[] = {
    members::ObjectState,
    automation::Get<&FlatClassificationRecord::IsActive>("IsActive"),
    members::Errors,
    members::UserData.pair[0],
    members::UserData.pair[1],
    members::ListID,
    automation::Get<&ReadOnlyListRecord::TimeCreatedText>("TimeCreated"),
    automation::Get<&ReadOnlyListRecord::TimeModifiedText>("TimeModified"),
    members::EditSequence,
    members::Name,
};
// clang-format on
constexpr Member kRecordTail[] = {members::CollectionKey, members::FullName, members::Validate};

// The members of a collection, item and newEnum marked as the class marks them.
MemberTable CollectionMembers(std::string_view className, Member item, Member newEnum) {
  return MemberTable(className, {item, kDelete, kErrors, kItemExists, kCount, newEnum, kRemove, kClear,
                                 automation::Method<&ReadOnlyList::GetAll>("GetAll")});
}

}  // namespace

// ---- The records ----

std::string ReadOnlyListRecord::TimeCreatedText() const { return Variant(TimeCreated()).ToString(); }

std::string ReadOnlyListRecord::TimeModifiedText() const { return Variant(TimeModified()).ToString(); }

TaxCode::TaxCode() : ReadOnlyListRecord(kType, record::TablesOf<TaxCode, TaxCodeTable>()) {}

Template::Template() : ReadOnlyListRecord(kType, record::TablesOf<Template, TemplateTable>()) {}

bool Template::ValidateUnder(const BodyState&) {
  Errors()->Clear();
  return false;
}

const MemberTable* TaxCode::Members() const noexcept {
  static const MemberTable table("TaxCode", {kRecordHead, kRecordTail});
  return &table;
}

const MemberTable* Template::Members() const noexcept {
  // clang-format off
  static const MemberTable table("Template",
                                 {kRecordHead, automation::Get<&Template::AppliesTo>("AppliesTo"), kRecordTail});
  // clang-format on
  return &table;
}

// ---- The collections ----

int32_t ReadOnlyList::GetAll(const ExportQuery& given) {
  return QueryList({}, given.sMDBPath.value_or(""), QueryLoad::ClearFirst, true);
}

int32_t ReadOnlyList::pmList_GetActive(int32_t, const std::string& sMDBPath) { return GetAll({.sMDBPath = sMDBPath}); }

int32_t ReadOnlyList::pmList_GetAll(int32_t, const std::string& sMDBPath) { return GetAll({.sMDBPath = sMDBPath}); }

Ref<pmListObject> ReadOnlyList::pmList_GetByFullName(const std::string&) { return nullptr; }

Ref<pmListObject> ReadOnlyList::pmList_GetByListID(const std::string&) { return nullptr; }

TaxCodes::TaxCodes() : ListOf(kTaxCodesPolicy) {}

Templates::Templates() : ListOf(kTemplatesPolicy) {}

const MemberTable* TaxCodes::Members() const noexcept {
  static const MemberTable table = CollectionMembers("TaxCodes", automation::Method<&ListCollection::Item>("Item"),
                                                     automation::Get<&ListCollection::NewEnum>("NewEnum"));
  return &table;
}

const MemberTable* Templates::Members() const noexcept {
  static const MemberTable table = CollectionMembers("Templates", kItem, kNewEnum);
  return &table;
}

}  // namespace pellamor
