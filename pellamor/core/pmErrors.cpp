/*
 * Holds a record's errors in two forms: light entered rows, and pmError objects in a Collection.
 * Enter and EnterAll only append rows; the members that hand out or add objects, and Remove, first
 * call MakeEnteredObjects, which turns the rows into objects behind those already there. The rows
 * are therefore the newest errors whenever both forms exist, and the order of entry is kept.
 * LastingText supplies texts that such rows can share, and EnterRefusal splits one refusal between
 * a collection's errors and its record's.
 */
#include "pellamor/core/pmErrors.h"

#include <functional>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/automation/Collection.h"
#include "platform/automation/Dispatch.h"
#include "platform/processor/Statuses.h"
#include "platform/system/Memory.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

Ref<pmError> NewError(int32_t number, std::string field, std::string description) {
  Ref<pmError> error = automation::New<pmError>();
  error->SetNumber(number);
  error->SetField(std::move(field));
  error->SetDescription(std::move(description));
  return error;
}

}  // namespace

const automation::MemberTable* pmError::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("pmError", {
      Get<&pmError::Key>("Key"),
      Get<&pmError::Number>("Number"),
      Get<&pmError::Field>("Field"),
      Get<&pmError::Description>("Description"),
      Method<&pmError::CollectionKey>("CollectionKey"),
  });
  // clang-format on
  return &table;
}

pmErrors::pmErrors() = default;

pmErrors::~pmErrors() = default;

// Enumerators take a snapshot of the entries, and entries already handed out
// are held by their callers, so the store is emptied in place. Most records'
// Errors is empty when a validation clears it, and is left untouched.
void pmErrors::Clear() {
  if (Count() == 0) return;
  if (entries_) entries_->Clear();
  entered_.clear();
}

Ref<pmError> pmErrors::Add(int32_t Code, const std::string& sField, const std::string& sMsg) {
  // Rows entered earlier must become objects first, or this error would stand before them.
  MakeEnteredObjects();
  Ref<pmError> error = NewError(Code, sField, sMsg);
  Entries().Add(Variant(error));
  return error;
}

Ref<pmError> pmErrors::Add(const LibraryError& error, const std::string& sField) {
  return Add(error.number, sField, std::string(error.message));
}

void pmErrors::ReserveEntries(size_t count) { winsys::ReserveMapped(entered_, entered_.size() + count); }

// The field is this row's own text here; the null stands for the shared field that the overload
// below fills instead.
void pmErrors::Enter(int32_t Code, std::string sField, SharedText sMsg) {
  entered_.emplace_back(Code, std::move(sField), nullptr, std::move(sMsg));
}

void pmErrors::Enter(int32_t Code, SharedText sField, SharedText sMsg) {
  entered_.emplace_back(Code, std::string(), std::move(sField), std::move(sMsg));
}

Ref<pmErrors> pmErrors::HeldByMany(int32_t Code, SharedText sField, SharedText sMsg) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  errors->Enter(Code, std::move(sField), std::move(sMsg));
  errors->heldByMany_ = true;
  return errors;
}

// Errors held by many are entered ones alone: the copy's become objects of
// its own, never shared with another record's.
Ref<pmErrors> pmErrors::OwnCopy() const {
  // Neither entries_ nor the heldByMany_ mark is carried over, so only rows reach the copy.
  Ref<pmErrors> copy = automation::New<pmErrors>();
  copy->entered_ = entered_;
  return copy;
}

void pmErrors::EnterAll(const pmErrors& heldByMany) {
  // The rows are copied behind this collection's own; heldByMany must be another collection,
  // because a vector cannot insert a range of itself.
  entered_.insert(entered_.end(), heldByMany.entered_.begin(), heldByMany.entered_.end());
}

// The entries' store names this collection in its errors.
automation::Collection& pmErrors::Entries() const {
  if (!entries_) entries_ = automation::New<automation::Collection>("pmErrors");
  return *entries_;
}

void pmErrors::MakeEnteredObjects() const {
  // A row may give up its field by move and is then spent, so the clear must follow; its
  // description is dereferenced and must not be null.
  for (Entered& entered : entered_)
    Entries().Add(Variant(NewError(entered.number, std::move(entered).Field(), *entered.description)));
  entered_.clear();
}

Ref<pmError> pmErrors::Item(const Variant& vntIndexKey) const {
  MakeEnteredObjects();
  return Entries().Item(vntIndexKey).AsObject().As<pmError>();
}

int32_t pmErrors::Count() const noexcept {
  // Counting makes no objects: 2 objects and 3 rows give 5, and still 5 once the rows are
  // converted.
  return (entries_ ? entries_->Count() : 0) + static_cast<int32_t>(entered_.size());
}

Ref<automation::Object> pmErrors::NewEnum() const {
  MakeEnteredObjects();
  return automation::MakeEnumerator(std::vector<Variant>(Entries().begin(), Entries().end()));
}

int32_t pmErrors::AddObject(Ref<pmError>& oNew) {
  if (!oNew) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "pmErrors");
  MakeEnteredObjects();
  Entries().Add(Variant(oNew), Variant(oNew->CollectionKey()));
  return Count();
}

void pmErrors::Remove(const Variant& vntIndexKey) {
  // An index counts every error, so the rows must be in the store before it is looked up.
  MakeEnteredObjects();
  Entries().Remove(vntIndexKey);
}

const automation::MemberTable* pmErrors::Members() const noexcept {
  using namespace automation;
  using AddByCode = Ref<pmError> (pmErrors::*)(int32_t, const std::string&, const std::string&);
  // clang-format off
  static const MemberTable table("pmErrors", {
      Method<&pmErrors::Clear>("Clear"),
      Method<static_cast<AddByCode>(&pmErrors::Add)>("Add"),
      Default(Method<&pmErrors::Item>("Item")),
      Get<&pmErrors::Count>("Count"),
      EnumeratorMember(Get<&pmErrors::NewEnum>("NewEnum")),
      Method<&pmErrors::AddObject>("AddObject"),
      Method<&pmErrors::Remove>("Remove"),
  });
  // clang-format on
  return &table;
}

// Keeps one copy of each distinct text for the rest of the process. Set nodes never move, so a
// pointer handed out stays valid as more texts are added.
pmErrors::SharedText LastingText(std::string_view text) {
  static std::mutex guard;
  // Never destroyed: an entry that points into it may outlive every static.
  static auto* const texts = new std::set<std::string, std::less<>>();
  const std::lock_guard<std::mutex> held(guard);
  auto kept = texts->find(text);
  if (kept == texts->end()) kept = texts->emplace(text).first;
  // Aliases no owner: copying it counts nothing.
  return pmErrors::SharedText(pmErrors::SharedText(), &*kept);
}

void EnterRefusal(pmErrors& collection, pmErrors& record, const std::string& key, int32_t status,
                  const std::string& message, const std::string& field) {
  // The collection learns which key failed, the record why. For a name in use the product's
  // message and the passed field are dropped for the library's own.
  collection.Add(errors::CommitFailed, key);
  if (status == processor::status::NameInUse)
    record.Add(errors::NameExists, "Name");
  else
    record.Add(errors::ProductRefused.number, field, message);
}

}  // namespace pellamor
