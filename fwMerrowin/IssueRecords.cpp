/*
 * Gives the issue records their by-name interface and fills the collection of differing fields.
 * Each record class answers Members() with a table that ties a member's name to its typed get and
 * let or set, so a caller that knows only names reaches the same variables as C++ code does. A
 * conflict's differences enter through clsConflictItems::Add, which builds a clsConflictItem and
 * appends it, and come back through Item, Count or the enumerator. The tables hold no record data;
 * that stays in each object.
 */
#include "fwMerrowin/IssueRecords.h"

#include "fwMerrowin/CollectionItems.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/Dispatch.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
using automation::Ref;
using automation::Variant;

// Forwards the index unchanged to the shared helper, which gives nothing instead of an error when
// there is no such item, so callers must test the result. Remove, by contrast, raises.
Ref<clsConflictItem> clsConflictItems::Item(const Variant& IndexOrKey) const {
  return ItemOrNothing<clsConflictItem>(*items_, IndexOrKey);
}

// Stores the four texts as given: it neither compares the two values nor looks for an earlier
// entry. Adding the same field twice therefore gives two items and a Count of 2, with the first
// still at index 1.
Ref<clsConflictItem> clsConflictItems::Add(const std::string& OLField, const std::string& OLValue,
                                           const std::string& FWField, const std::string& FWValue) {
  if (!items_) Clear();
  const auto item = automation::New<clsConflictItem>();
  item->SetOutlookField(OLField);
  item->SetOutlookValue(OLValue);
  item->SetFenwoldField(FWField);
  item->SetFenwoldValue(FWValue);
  // Appended without a key, so position is the item's only handle. The collection and the caller
  // share one object: a value changed through the returned reference also changes in the
  // collection.
  items_->Add(Variant(Ref<automation::Object>(item)));
  return item;
}

// The table is a function-local static, built on the first call and then shared by all issues, so
// the returned pointer stays valid after an issue is gone. Issue and RootFolder hold objects and
// pair Get with Set; the other members hold plain values and use Let.
const automation::MemberTable* clsIssue::Members() const noexcept {
  using namespace automation;
  using C = clsIssue;
  // clang-format off
  static const MemberTable table("clsIssue", {
      Get<&C::IssueType>("IssueType"), Let<&C::SetIssueType>("IssueType"),
      Get<&C::Issue>("Issue"), Set<&C::SetIssue>("Issue"),
      Get<&C::IsResolved>("IsResolved"), Let<&C::SetIsResolved>("IsResolved"),
      Get<&C::IsIgnored>("IsIgnored"), Let<&C::SetIsIgnored>("IsIgnored"),
      Get<&C::IsAddressed>("IsAddressed"), Let<&C::SetIsAddressed>("IsAddressed"),
      Get<&C::Name>("Name"), Let<&C::SetName>("Name"),
      Get<&C::RootFolder>("RootFolder"), Set<&C::SetRootFolder>("RootFolder"),
  });
  // clang-format on
  return &table;
}

const automation::MemberTable* clsErrorObj::Members() const noexcept {
  using namespace automation;
  using C = clsErrorObj;
  // clang-format off
  static const MemberTable table("clsErrorObj", {
      Get<&C::Name>("Name"), Let<&C::SetName>("Name"),
      Get<&C::Contact>("Contact"), Let<&C::SetContact>("Contact"),
      Get<&C::ErrorType>("ErrorType"), Let<&C::SetErrorType>("ErrorType"),
      Get<&C::ActionType>("ActionType"), Let<&C::SetActionType>("ActionType"),
      Get<&C::EntityType>("EntityType"), Let<&C::SetEntityType>("EntityType"),
      Get<&C::ErrorDescription>("ErrorDescription"), Let<&C::SetErrorDescription>("ErrorDescription"),
      Get<&C::ErrorField>("ErrorField"), Let<&C::SetErrorField>("ErrorField"),
  });
  // clang-format on
  return &table;
}

// The engine looks these members up by the quoted names, so renaming a string here breaks its
// reading of a conflict even though the C++ still compiles.
const automation::MemberTable* clsConflictObj::Members() const noexcept {
  using namespace automation;
  using C = clsConflictObj;
  // clang-format off
  static const MemberTable table("clsConflictObj", {
      Get<&C::OutlookEntryID>("OutlookEntryID"), Let<&C::SetOutlookEntryID>("OutlookEntryID"),
      Get<&C::FenwoldObject>("FenwoldObject"), Set<&C::SetFenwoldObject>("FenwoldObject"),
      Get<&C::Mappings>("Mappings"), Set<&C::SetMappings>("Mappings"),
      Get<&C::ConflictItems>("ConflictItems"), Set<&C::SetConflictItems>("ConflictItems"),
      Get<&C::EntType>("EntType"), Let<&C::SetEntType>("EntType"),
      Get<&C::EntityName>("EntityName"), Let<&C::SetEntityName>("EntityName"),
      Get<&C::ListID>("ListID"), Let<&C::SetListID>("ListID"),
      Get<&C::IsDupe>("IsDupe"), Let<&C::SetIsDupe>("IsDupe"),
      Get<&C::Name>("Name"), Let<&C::SetName>("Name"),
  });
  // clang-format on
  return &table;
}

const automation::MemberTable* clsConflictItem::Members() const noexcept {
  using namespace automation;
  using C = clsConflictItem;
  // clang-format off
  static const MemberTable table("clsConflictItem", {
      Get<&C::FenwoldValue>("FenwoldValue"), Let<&C::SetFenwoldValue>("FenwoldValue"),
      Get<&C::FenwoldField>("FenwoldField"), Let<&C::SetFenwoldField>("FenwoldField"),
      Get<&C::OutlookValue>("OutlookValue"), Let<&C::SetOutlookValue>("OutlookValue"),
      Get<&C::OutlookField>("OutlookField"), Let<&C::SetOutlookField>("OutlookField"),
  });
  // clang-format on
  return &table;
}

// Besides its methods, the collection marks Item as the default member and NewEnum as the
// enumerator. These two marks set them apart from ordinary named members, so they must stay on
// these entries.
const automation::MemberTable* clsConflictItems::Members() const noexcept {
  using namespace automation;
  using C = clsConflictItems;
  // clang-format off
  static const MemberTable table("clsConflictItems", {
      Method<&C::Clear>("Clear"),
      Default(Method<&C::Item>("Item")),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Method<&C::Remove>("Remove"),
      Method<&C::Add>("Add"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::kantrell
