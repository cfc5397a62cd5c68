// The links of one run as the synchronisation wizard lists them: what the
// engine found for each contact and record, and what the user decided. The
// add-in fills the collection from the engine's events and hands it back to
// the engine to apply, which reads it late-bound: the member names and the
// enumeration are what the engine relies on.
#pragma once

#include <cstdint>
#include <string>

#include "fwSyncDataShare/PublicVariable.h"
#include "fwSyncOutlook/EngineTypes.h"
#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::kantrell {

// One proposed or pending link between a contact and a customer or vendor.
// A plain record: every property reads and writes its value unchanged.
class PELLAMOR_API clsLink : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  OMBRISE_PUBLIC_VARIABLE(std::string, Name);
  // Empty while the contact has no record in the company file.
  OMBRISE_PUBLIC_VARIABLE(std::string, ListID);
  // Empty for a record without a contact.
  OMBRISE_PUBLIC_VARIABLE(std::string, EntryID);
  OMBRISE_PUBLIC_VARIABLE(veltrane::fwEntType, EntType);
  OMBRISE_PUBLIC_VARIABLE(veltrane::fwIDReturnType, ReturnType);
  OMBRISE_PUBLIC_VARIABLE(std::string, CompanyName);
  OMBRISE_PUBLIC_VARIABLE(std::string, LastName);
  OMBRISE_PUBLIC_VARIABLE(std::string, FirstName);
  OMBRISE_PUBLIC_VARIABLE(std::string, Salutation);
  OMBRISE_PUBLIC_VARIABLE(std::string, Phone);
  OMBRISE_PUBLIC_VARIABLE(std::string, AltPhone);
  OMBRISE_PUBLIC_VARIABLE(veltrane::fwActionType, StatusAction);
  // The contact's File As text; the name the link row takes.
  OMBRISE_PUBLIC_VARIABLE(std::string, FileAs);
  OMBRISE_PUBLIC_VARIABLE(std::string, Email);
  OMBRISE_PUBLIC_VARIABLE(veltrane::fwSyncActionType, UserAction);
  // Set by the apply run when it could not carry the link: the side whose
  // change waits for the next run (both when both changed); 0 otherwise.
  OMBRISE_PUBLIC_VARIABLE(veltrane::ktDirtyPlace, PendingSide);
};

// How GetName looks a link up.
enum tdGetLinkBy : int32_t { GetByListID = 1, GetByEntryID = 2 };

// The links of a run in the order they were added, from position 1.
class PELLAMOR_API clsLinks : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  void Clear();
  // True when a link has that return type; empty otherwise.
  automation::Variant TypeExists(veltrane::fwIDReturnType ReturnType) const;
  int16_t GetCount(veltrane::fwSyncActionType UserAction) const;
  // Nothing when there is no link at Index.
  automation::Ref<clsLink> Item(const automation::Variant& Index) const;
  int32_t Count() const noexcept { return links_->Count(); }
  automation::Ref<automation::Object> NewEnum() const { return links_->NewEnum(); }
  // Error 9 for a position that holds no link.
  void Remove(const automation::Variant& Index);
  // A new link of that name, every other property empty, at the end.
  automation::Ref<clsLink> Add(const std::string& LinkName);
  // The first link with that entry ID (GetByEntryID) or, for any other
  // value, that list ID; compared exactly. Nothing when none has it.
  automation::Ref<clsLink> GetName(const std::string& ID, tdGetLinkBy GetByValue) const;
  // Removes the first link of ListID ID that has no contact: the
  // placeholder a match made by hand replaces.
  automation::Variant RemoveNewGhost(const std::string& ID);

private:
  // Every link, in order, for the walks of the lookups.
  template <class Visit> bool AnyLink(Visit&& visit) const;

  automation::Ref<automation::Collection> links_ = automation::New<automation::Collection>("clsLinks");
};

}  // namespace pellamor::kantrell
