/*
 * Holds what record collections share: membership calls pass straight to the member set, while
 * validation, saving and loading hand that same set to helper objects built anew for each call.
 * Validation reports into the one errors object made at construction, and saving writes through a
 * builder that is kept between calls. Loading swaps in a whole new member set and then tells the
 * derived kind through a hook.
 */
#include "pellamor/base/RecordCollection.h"

#include <vector>

#include "pellamor/base/SaveFiles.h"
#include "pellamor/base/ValidationPass.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Object;
using automation::Ref;
using automation::Variant;

// Members initialise in the header's declaration order, so type_ is not yet bound when members_ is
// built; the name therefore comes from the parameter.
RecordCollection::RecordCollection(const RecordType& type, const Keys& keys, SavedRecords savedRecords,
                                   MemberSet::IdentifierOf identifier)
    : keys_(keys),
      members_(type.name, keys_, identifier),
      errors_(automation::New<pmErrors>()),
      type_(type),
      savedRecords_(savedRecords) {}

RecordCollection::~RecordCollection() = default;

// ---- Membership ----

Ref<Record> RecordCollection::Item(const Variant& vntIndexKey) const { return members_.Item(vntIndexKey); }

bool RecordCollection::ItemExists(const Variant& vntIndexKey) const { return members_.ItemExists(vntIndexKey); }

Ref<Object> RecordCollection::NewEnum() const {
  // The vector is a copy, so removing members during a script's loop does not change what the loop
  // visits.
  return automation::MakeEnumerator(std::vector<Variant>(members_.begin(), members_.end()));
}

void RecordCollection::Remove(const Variant& vntIndexKey) { members_.Remove(vntIndexKey); }

Ref<pmErrors> RecordCollection::Errors() const { return errors_; }

// ---- Settings ----

void RecordCollection::SetIncludeDataExtensions(bool value) {
  RequireVersion(FwXML(2));
  includeDataExtensions_ = value;
}

xmlBldr& RecordCollection::Builder() {
  // builder_ stays empty until the first call, so derived code that reads it directly must allow
  // for that.
  if (!builder_) builder_ = automation::New<xmlBldr>();
  return *builder_;
}

void RecordCollection::RequireMaster() const {
  if (!isMaster_) throw errors::MasterOnly.Error(type_.name);
}

// ---- Upkeep ----

bool RecordCollection::Validate() {
  // The same object is emptied and refilled, so a reference obtained earlier through Errors shows
  // the new results.
  errors_->Clear();
  return ValidationPass(members_, *errors_).AllMembers();
}

SaveFiles RecordCollection::SaveFilesOfType() const {
  return SaveFiles(type_, keys_, savedRecords_, members_.Identifier());
}

int32_t RecordCollection::SaveToXml(const std::string& FilePath) {
  return SaveFilesOfType().Save(members_, Builder(), {xmlSaveStart_, xmlSaveEnd_}, FilePath);
}

Ref<Object> RecordCollection::LoadFromXml(const std::string& FilePath) {
  // A throw from Load skips both the assignment and the hook below.
  members_ = SaveFilesOfType().Load(FilePath, SavedRowLoading());
  MembersLoaded();
  return nullptr;
}

// ---- The member runs ----

automation::MemberLine RecordCollection::SaveFileMembers() {
  using namespace automation;
  // clang-format off
  static constexpr Member members[] = {
      Method<&RecordCollection::SaveToXml>("SaveToXml"),
      Method<&RecordCollection::LoadFromXml>("LoadFromXml"),
      Get<&RecordCollection::XMLSaveStart>("XMLSaveStart"),
      Let<&RecordCollection::SetXMLSaveStart>("XMLSaveStart"),
      Get<&RecordCollection::XMLSaveEnd>("XMLSaveEnd"),
      Let<&RecordCollection::SetXMLSaveEnd>("XMLSaveEnd"),
  };
  // clang-format on
  return members;
}

}  // namespace pellamor
