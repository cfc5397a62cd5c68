// What a synchronisation run leaves for the user: an issue (clsIssue) and its
// payload, a record that failed (clsErrorObj) or a contact and a record that
// disagree (clsConflictObj) with the fields that differ (clsConflictItem).
// Every member of these records is a public variable: its get returns and its
// let stores the value unchanged. The engine reads a conflict by its members'
// names. The classes of the objects they hold are included whole: a let takes
// its value by value.
//
// A conflict holds its differing fields in clsConflictItems, an ordered
// collection reached by 1-based index. It adds no key, so an item is found by
// its position only.
#pragma once

#include <cstdint>
#include <string>

#include "fwMerrowin/AddinTypes.h"
#include "fwSyncDataShare/PublicVariable.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/EngineTypes.h"
#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {

class clsConflictItems;

class PELLAMOR_API clsIssue : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  OMBRISE_PUBLIC_VARIABLE(ktIssueType, IssueType);
  // The payload: clsErrorObj for ktError, clsConflictObj for a conflict or a duplicate.
  OMBRISE_PUBLIC_VARIABLE(automation::Ref<automation::Object>, Issue);
  // Needs no more work; a new error issue is resolved, any other not.
  OMBRISE_PUBLIC_VARIABLE(bool, IsResolved);
  OMBRISE_PUBLIC_VARIABLE(bool, IsIgnored);
  OMBRISE_PUBLIC_VARIABLE(bool, IsAddressed);
  OMBRISE_PUBLIC_VARIABLE(std::string, Name);
  OMBRISE_PUBLIC_VARIABLE(automation::Ref<mail::MAPIFolder>, RootFolder);
};

class PELLAMOR_API clsErrorObj : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  OMBRISE_PUBLIC_VARIABLE(std::string, Name);
  OMBRISE_PUBLIC_VARIABLE(automation::Ref<mail::ContactItem>, Contact);
  OMBRISE_PUBLIC_VARIABLE(veltrane::fwSyncErrType, ErrorType);
  OMBRISE_PUBLIC_VARIABLE(veltrane::fwSyncActionType, ActionType);
  OMBRISE_PUBLIC_VARIABLE(veltrane::fwEntType, EntityType);
  OMBRISE_PUBLIC_VARIABLE(std::string, ErrorDescription);
  OMBRISE_PUBLIC_VARIABLE(std::string, ErrorField);
};

class PELLAMOR_API clsConflictObj : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  OMBRISE_PUBLIC_VARIABLE(std::string, OutlookEntryID);
  // The Customer or Vendor; a duplicate found in the mail client alone has none.
  OMBRISE_PUBLIC_VARIABLE(automation::Ref<automation::Object>, FenwoldObject);
  // The company file's settings with their field maps.
  OMBRISE_PUBLIC_VARIABLE(automation::Ref<ombrise::fwDatabase>, Mappings);
  OMBRISE_PUBLIC_VARIABLE(automation::Ref<clsConflictItems>, ConflictItems);
  // fwCust for a customer; any other value is a vendor.
  OMBRISE_PUBLIC_VARIABLE(veltrane::fwEntType, EntType);
  OMBRISE_PUBLIC_VARIABLE(std::string, EntityName);
  OMBRISE_PUBLIC_VARIABLE(std::string, ListID);
  OMBRISE_PUBLIC_VARIABLE(bool, IsDupe);
  OMBRISE_PUBLIC_VARIABLE(std::string, Name);
};

// One field on which a contact and its record differ, both values as read.
class PELLAMOR_API clsConflictItem : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  OMBRISE_PUBLIC_VARIABLE(std::string, FenwoldValue);
  OMBRISE_PUBLIC_VARIABLE(std::string, FenwoldField);
  OMBRISE_PUBLIC_VARIABLE(std::string, OutlookValue);
  OMBRISE_PUBLIC_VARIABLE(std::string, OutlookField);
};

class PELLAMOR_API clsConflictItems : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  void Clear() { items_ = automation::New<automation::Collection>(); }
  // Nothing when there is no such item.
  automation::Ref<clsConflictItem> Item(const automation::Variant& IndexOrKey) const;
  int32_t Count() const noexcept { return items_->Count(); }
  automation::Ref<automation::Object> NewEnum() const { return items_->NewEnum(); }
  // Raises the collection's error for an unknown index.
  void Remove(const automation::Variant& IndexOrKey) { items_->Remove(IndexOrKey); }
  automation::Ref<clsConflictItem> Add(const std::string& OLField, const std::string& OLValue,
                                       const std::string& FWField, const std::string& FWValue);

private:
  automation::Ref<automation::Collection> items_ = automation::New<automation::Collection>();
};

}  // namespace pellamor::kantrell
