/*
 * Turns report filters into request aggregates and reads them back from a parsed definition. Every
 * access to a list or inner filter goes through a getter that creates it if absent, so the writers
 * and resets need no null checks. rptFilters passes one builder to its five filters in turn, and
 * each decides for itself whether it has anything to write. The name filters share one writer and
 * one reader, which the typed ones extend by overriding WriteTo and ReadTypeElement. The Members
 * tables publish the properties and methods to automation clients by name.
 */
#include "pellamor/reports/rptFilters.h"

#include <string>

#include "pellamor/base/pmIdList.h"
#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::New;
using automation::Ref;
using automation::Variant;

namespace {

// A property that is created empty on first use and after a client set it
// to nothing.
template <class T> Ref<T>& Created(Ref<T>& slot) {
  // The slot is taken by reference, so the new object stays in the member and later calls return
  // the same one.
  if (!slot) slot = New<T>();
  return slot;
}

// Positions start at 1, so the loop runs up to and including Count; an empty list writes nothing.
void WriteEach(xmlBldr& builder, pmIdList& list, const std::string& tag) {
  for (int32_t at = 1; at <= list.Count(); ++at) builder.CreateElement(tag, list.Item(Variant(at)));
}

}  // namespace

// ---- Names and identifiers ----

Ref<pmIdList> rptNameFilter::ListIds() { return Created(listIds_); }

Ref<pmIdList> rptNameFilter::FullNames() { return Created(fullNames_); }

// The lists are emptied in place, not replaced, so a list the client handed in through a setter is
// itself cleared.
void rptNameFilter::Reset() {
  FullNames()->Clear();
  ListIds()->Clear();
  withChildren_ = false;
}

void rptNameFilter::WriteTo(xmlBldr& builder) {
  // These references outlive the temporary Refs they come from because the members still hold both
  // lists.
  pmIdList& names = *FullNames();
  pmIdList& ids = *ListIds();
  if (names.Count() == 0 && ids.Count() == 0) return;
  // Each list is counted on its own: with children, one name plus one identifier passes, while two
  // names throw. The test comes before the aggregate is opened, so a refusal leaves the builder
  // untouched.
  if (withChildren_ && (names.Count() > 1 || ids.Count() > 1)) throw errors::OneNameWithChildren.Error("Pellamor");
  builder.OpenAggregateOnly(std::string(aggregate_));
  WriteEach(builder, names, withChildren_ ? "FullNameWithChildren" : "FullName");
  WriteEach(builder, ids, withChildren_ ? "ListIDWithChildren" : "ListID");
  builder.EndAggregate(aggregate_);
}

// Entries are appended in document order, so reading twice into the same filter doubles them; call
// Reset first for a fresh start.
void rptNameFilter::FromDom(const xmldom::Node& obj) {
  for (const xmldom::Node& child : obj.ChildElements()) {
    const std::string_view name = child.ElementBaseName();
    if (name == "ListID") {
      ListIds()->Add(child.Text());
    } else if (name == "FullName") {
      FullNames()->Add(child.Text());
    } else if (name == "ListIDWithChildren") {
      ListIds()->Add(child.Text());
      // Nothing in this loop turns the flag off again: a plain ListID read afterwards is also
      // written as ListIDWithChildren.
      withChildren_ = true;
    } else if (name == "FullNameWithChildren") {
      FullNames()->Add(child.Text());
      withChildren_ = true;
    } else {
      // The result is ignored, since an element that no override recognises is simply skipped.
      ReadTypeElement(child);
    }
  }
}

// ---- Typed filters ----

void rptTypedFilter::Reset() {
  rptNameFilter::Reset();
  typeFilter_ = 0;
}

// The type is tested first, so the name lists are neither written nor checked while it is set: two
// names with children raise no error here.
void rptTypedFilter::WriteTo(xmlBldr& builder) {
  if (typeFilter_ == 0) {
    rptNameFilter::WriteTo(builder);
    return;
  }
  // The text is looked up before the aggregate is opened, so a lookup that throws leaves no
  // half-written aggregate.
  const std::string text = EnumToXMLTag(typeFilter_, typeTable_);
  builder.OpenAggregateOnly(std::string(Aggregate()));
  builder.CreateElement(std::string(typeElement_), text);
  builder.EndAggregate(Aggregate());
}

// Uses the same table as WriteTo, so a written type reads back to its code. If the element occurs
// twice, the last one wins.
bool rptTypedFilter::ReadTypeElement(const xmldom::Node& child) {
  if (child.ElementBaseName() != typeElement_) return false;
  typeFilter_ = EnumFromKey(child.Text(), typeTable_);
  return true;
}

// The base classes keep these names as string views, so they must be literals or other text that
// outlives the filter.
rptAccountFilter::rptAccountFilter() noexcept
    : rptTypedFilter("ReportAccountFilter", "AccountTypeFilter", foeReportAccountFilters) {}

rptEntityFilter::rptEntityFilter() noexcept
    : rptTypedFilter("ReportEntityFilter", "EntityTypeFilter", foeEntityType) {}

rptItemFilter::rptItemFilter() noexcept : rptTypedFilter("ReportItemFilter", "ItemTypeFilter", foeItemType) {}

// Without a type element, this filter keeps the inherited ReadTypeElement, which recognises
// nothing.
rptClassFilter::rptClassFilter() noexcept : rptNameFilter("ReportClassFilter") {}

// The three typed filters share one interface: TypeFilter, ListIds,
// FullNames, WithChildren, FromDom.
// clang-format off
#define PELLAMOR_TYPED_FILTER_MEMBERS(Class)                                       \
  const automation::MemberTable* Class::Members() const noexcept {                 \
    using namespace automation;                                                    \
    static const MemberTable table(#Class, {                                       \
        Get<&Class::TypeFilter>("TypeFilter"),                                     \
        Let<&Class::SetTypeFilter>("TypeFilter"),                                  \
        Get<&Class::ListIds>("ListIds"),                                           \
        Set<&Class::SetListIds>("ListIds"),                                        \
        Get<&Class::FullNames>("FullNames"),                                       \
        Set<&Class::SetFullNames>("FullNames"),                                    \
        Get<&Class::WithChildren>("WithChildren"),                                 \
        Let<&Class::SetWithChildren>("WithChildren"),                              \
        Method<&Class::FromDom>("FromDom"),                                        \
    });                                                                            \
    return &table;                                                                 \
  }
// clang-format on
PELLAMOR_TYPED_FILTER_MEMBERS(rptAccountFilter)
PELLAMOR_TYPED_FILTER_MEMBERS(rptEntityFilter)
PELLAMOR_TYPED_FILTER_MEMBERS(rptItemFilter)
#undef PELLAMOR_TYPED_FILTER_MEMBERS

const automation::MemberTable* rptClassFilter::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("rptClassFilter", {
      Get<&rptClassFilter::ListIds>("ListIds"),
      Set<&rptClassFilter::SetListIds>("ListIds"),
      Get<&rptClassFilter::FullNames>("FullNames"),
      Set<&rptClassFilter::SetFullNames>("FullNames"),
      Get<&rptClassFilter::WithChildren>("WithChildren"),
      Let<&rptClassFilter::SetWithChildren>("WithChildren"),
      Method<&rptClassFilter::FromDom>("FromDom"),
  });
  // clang-format on
  return &table;
}

// ---- Transaction types ----

size_t rptTxnTypeFilter::IndexOf(const Variant& position) const {
  const int32_t at = position.ToLong();
  // With three codes, position 3 gives index 2, while 0 and 4 throw. The test against 1 must stay:
  // 0 would pass the size test and then wrap around in the subtraction.
  if (at < 1 || static_cast<size_t>(at) > codes_.size())
    throw automation::RuntimeError(automation::errors::SubscriptOutOfRange, "rptTxnTypeFilter");
  return static_cast<size_t>(at) - 1;
}

fwEnumTxnType rptTxnTypeFilter::Item(const Variant& vntIndexKey) const { return codes_[IndexOf(vntIndexKey)]; }

// Later codes move down one place: after removing position 2 of three, the old third is at 2. A
// loop that removes several should therefore run from the last position to the first.
void rptTxnTypeFilter::Remove(const Variant& vntIndexKey) {
  codes_.erase(codes_.begin() + static_cast<std::ptrdiff_t>(IndexOf(vntIndexKey)));
}

// Codes are appended one by one, so those read before a text that fails to convert stay in the
// list.
void rptTxnTypeFilter::FromDom(const xmldom::Node& obj) {
  for (const xmldom::Node& child : obj.ChildElements())
    if (child.ElementBaseName() == "TxnTypeFilter")
      codes_.push_back(static_cast<fwEnumTxnType>(EnumFromKey(child.Text(), foeTxnType)));
}

void rptTxnTypeFilter::WriteTo(xmlBldr& builder) const {
  if (codes_.empty()) return;
  builder.OpenAggregateOnly("ReportTxnTypeFilter");
  // Duplicates are not merged: a code added twice is written twice.
  for (const fwEnumTxnType code : codes_) builder.CreateElement("TxnTypeFilter", EnumToXMLTag(code, foeTxnType));
  builder.EndAggregate("ReportTxnTypeFilter");
}

// The table is built on the first call and shared by all objects of the class. Item is marked as
// the default member.
const automation::MemberTable* rptTxnTypeFilter::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("rptTxnTypeFilter", {
      Method<&rptTxnTypeFilter::Clear>("Clear"),
      Method<&rptTxnTypeFilter::Add>("Add"),
      Default(Method<&rptTxnTypeFilter::Item>("Item")),
      Get<&rptTxnTypeFilter::Count>("Count"),
      Method<&rptTxnTypeFilter::Remove>("Remove"),
      Method<&rptTxnTypeFilter::FromDom>("FromDom"),
  });
  // clang-format on
  return &table;
}

// ---- All five ----

Ref<rptAccountFilter> rptFilters::AccountFilter() { return Created(account_); }
Ref<rptEntityFilter> rptFilters::EntityFilter() { return Created(entity_); }
Ref<rptItemFilter> rptFilters::ItemFilter() { return Created(item_); }
Ref<rptTxnTypeFilter> rptFilters::TxnTypes() { return Created(txnTypes_); }
Ref<rptClassFilter> rptFilters::ClassFilter() { return Created(class_); }

// The filter objects themselves survive, so a client still holding one sees it emptied.
void rptFilters::Clear() {
  AccountFilter()->Reset();
  EntityFilter()->Reset();
  ItemFilter()->Reset();
  ClassFilter()->Reset();
  TxnTypes()->Clear();
}

// An error in one filter stops the ones after it, while aggregates already written stay in the
// builder: a refused item filter leaves the account and entity filters in place.
void rptFilters::WriteTo(xmlBldr& builder) {
  AccountFilter()->WriteTo(builder);
  EntityFilter()->WriteTo(builder);
  ItemFilter()->WriteTo(builder);
  ClassFilter()->WriteTo(builder);
  TxnTypes()->WriteTo(builder);
}

// WriteTo is left out of the table, so automation clients cannot call it by name.
const automation::MemberTable* rptFilters::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("rptFilters", {
      Get<&rptFilters::AccountFilter>("AccountFilter"),
      Set<&rptFilters::SetAccountFilter>("AccountFilter"),
      Get<&rptFilters::EntityFilter>("EntityFilter"),
      Set<&rptFilters::SetEntityFilter>("EntityFilter"),
      Get<&rptFilters::ItemFilter>("ItemFilter"),
      Set<&rptFilters::SetItemFilter>("ItemFilter"),
      Get<&rptFilters::TxnTypes>("TxnTypes"),
      Set<&rptFilters::SetTxnTypes>("TxnTypes"),
      Get<&rptFilters::ClassFilter>("ClassFilter"),
      Set<&rptFilters::SetClassFilter>("ClassFilter"),
      Method<&rptFilters::Clear>("Clear"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
