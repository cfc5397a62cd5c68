#include "pellamor/core/pmErrors.h"

#include <vector>

#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"
#include "platform/processor/Statuses.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

// The entries' store, whose errors name this collection.
Ref<automation::Collection> NewEntries() { return automation::New<automation::Collection>("pmErrors"); }

}  // namespace

const automation::MemberTable* pmError::Members() const noexcept {
  using namespace automation;
  static const MemberTable table("pmError", {
      Get<&pmError::Key>("Key"),
      Get<&pmError::Number>("Number"),
      Get<&pmError::Field>("Field"),
      Get<&pmError::Description>("Description"),
      Method<&pmError::CollectionKey>("CollectionKey"),
  });
  return &table;
}

pmErrors::pmErrors() : entries_(NewEntries()) {}

pmErrors::~pmErrors() = default;

// Enumerators take a snapshot of the entries, so keeping an empty collection
// is the same to a client as replacing it, and costs nothing on the many
// calls that clear an empty one.
void pmErrors::Clear() {
  if (entries_->Count() != 0) entries_ = NewEntries();
}

Ref<pmError> pmErrors::Add(int32_t Code, const std::string& sField, const std::string& sMsg) {
  Ref<pmError> error = automation::New<pmError>();
  error->SetNumber(Code);
  error->SetField(sField);
  error->SetDescription(sMsg);
  entries_->Add(Variant(error));
  return error;
}

Ref<pmError> pmErrors::Add(const LibraryError& error, const std::string& sField) {
  return Add(error.number, sField, std::string(error.message));
}

Ref<pmError> pmErrors::Item(const Variant& vntIndexKey) const {
  return entries_->Item(vntIndexKey).AsObject().As<pmError>();
}

int32_t pmErrors::Count() const noexcept { return entries_->Count(); }

Ref<automation::Object> pmErrors::NewEnum() const {
  return automation::MakeEnumerator(std::vector<Variant>(entries_->begin(), entries_->end()));
}

int32_t pmErrors::AddObject(Ref<pmError>& oNew) {
  if (!oNew) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "pmErrors");
  entries_->Add(Variant(oNew), Variant(oNew->CollectionKey()));
  return Count();
}

void pmErrors::Remove(const Variant& vntIndexKey) { entries_->Remove(vntIndexKey); }

const automation::MemberTable* pmErrors::Members() const noexcept {
  using namespace automation;
  using AddByCode = Ref<pmError> (pmErrors::*)(int32_t, const std::string&, const std::string&);
  static const MemberTable table("pmErrors", {
      Method<&pmErrors::Clear>("Clear"),
      Method<static_cast<AddByCode>(&pmErrors::Add)>("Add"),
      Default(Method<&pmErrors::Item>("Item")),
      Get<&pmErrors::Count>("Count"),
      EnumeratorMember(Get<&pmErrors::NewEnum>("NewEnum")),
      Method<&pmErrors::AddObject>("AddObject"),
      Method<&pmErrors::Remove>("Remove"),
  });
  return &table;
}

void EnterRefusal(pmErrors& collection, pmErrors& record, const std::string& key, int32_t status,
                  const std::string& message, const std::string& field) {
  collection.Add(errors::CommitFailed, key);
  if (status == processor::status::NameInUse)
    record.Add(errors::NameExists, "Name");
  else
    record.Add(errors::ProductRefused.number, field, message);
}

}  // namespace pellamor
