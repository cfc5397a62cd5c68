// The issues of the current run: an ordered collection reached by 1-based
// index. It adds no key, so an issue is found by its position only.
#pragma once

#include <cstdint>
#include <string>

#include "fwMerrowin/AddinTypes.h"
#include "fwMerrowin/IssueRecords.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::kantrell {

class PELLAMOR_API clsIssues : public automation::Object {
public:
  const automation::MemberTable* Members() const noexcept override;

  void Clear() { issues_ = automation::New<automation::Collection>(); }
  // Nothing when there is no such issue.
  automation::Ref<clsIssue> Item(const automation::Variant& IndexOrKey) const;
  int32_t Count() const noexcept { return issues_->Count(); }
  // The collection's enumerator, offered as a property: clients walk the
  // issues by index.
  automation::Ref<automation::Object> NewEnum() const { return issues_->NewEnum(); }
  // Raises the collection's error for an unknown index.
  void Remove(const automation::Variant& IndexOrKey) { issues_->Remove(IndexOrKey); }
  // The issues in that state; 0 for another value. The counts are 16-bit:
  // past 32767 they raise Overflow.
  int16_t GetCount(ktGetIssueType IssueGetType) const;
  int16_t GetUnaddressedCount() const { return GetCount(ktUnaddressed); }
  int16_t GetUnresolvedCount() const { return GetCount(ktUnresolved); }

  // Appends an issue and returns it. A conflict that is no duplicate is
  // compared field by field first; when every field agrees it is taken out
  // again and its link is marked clean on both sides, but still returned. A
  // conflict whose comparison could not finish stays, whatever it found.
  // Raises what reading the payload's members by name raises.
  automation::Ref<clsIssue> Add(const automation::Ref<automation::Object>& Issue, ktIssueType IssueType,
                                const std::string& Name,
                                const automation::Ref<mail::MAPIFolder>& RootFolder = nullptr);

private:
  automation::Ref<automation::Collection> issues_ = automation::New<automation::Collection>();
};

}  // namespace pellamor::kantrell
