// The table that the records of the small lists share: their identity, name
// and active flag, the opening of their saved form, the modify they refuse
// and the check of their name, instantiated with the few values in which the
// classes differ (a ClassificationShape). The classification records
// (ClassificationRecords.cpp), the payroll items (PayrollItems.cpp) and the
// tax codes and templates (ReadOnlyLists.cpp) build their tables on it.
#pragma once

#include <span>

#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ClassificationRecords.h"

namespace pellamor {

// What one class of the family says beyond the shared tables.
struct ClassificationShape {
  foEnumListType list{};  // of its collection, and of a hierarchical record's parent
  size_t longestName = 31;
  const LibraryError* nameTooLong = &errors::NameTooLong;
  // Library-internal for every class but the customer message, whose public
  // setter stores without touching the state.
  SetterRule nameRule = SetterRule::WhileNew();
  record::Presence nameInAdd = record::Presence::Always;
  record::Form activeAdded = record::Form::Flag;  // "1"/"0" or "true"/"false" in the add body
  record::Form activeSaved = record::Form::Flag;  // and in the saved form
  // The product has no modify request for these lists.
  const LibraryError* modifyRefusal = &errors::ModifyNotAllowed;
  // Clients read the EditSequence (a wage item only saves it).
  bool editSequenceIsPublic = true;
};

template <class R, const ClassificationShape& S> struct ClassificationFields : record::Table<R> {
  using Base = record::Table<R>;
  using Field = record::Field<R>;
  using Step = record::Step<R>;
  using Reader = record::Reader<R>;
  using Check = record::Check<R>;
  using Base::Always;
  using Base::UnlessEmpty;

  static constexpr Field ListID = Field::Property("ListID", &R::listID_);
  static constexpr Field TimeCreated = Field::Property("TimeCreated", &R::timeCreated_);
  static constexpr Field TimeModified = Field::Property("TimeModified", &R::timeModified_);
  static constexpr Field EditSequence = S.editSequenceIsPublic ? Field::Property("EditSequence", &R::editSequence_)
                                                               : Field::Value("EditSequence", &R::editSequence_);
  static constexpr Field Name = Field::Property("Name", &R::name_, S.nameRule);
  static constexpr Field IsActive = Field::Property("IsActive", &R::isActive_);
  static constexpr Field UserData = Field::Value("UserData", &R::userData_);

  // The saved form's opening, in every class.
  static constexpr Step SavedIdentity[] = {
      Always(ListID), Always(TimeCreated), Always(TimeModified), Always(EditSequence), Always(Name),
  };
  static constexpr Step NameInAdd = Step{&Name, S.nameInAdd};
  static constexpr Step ActiveInAdd = Always(IsActive).As(S.activeAdded);
  static constexpr Step ActiveSaved = Always(IsActive).As(S.activeSaved);
  static constexpr Step UserDataSaved = UnlessEmpty(UserData);

  // XMLModify writes nothing and refuses.
  static void RefuseModify(const R& record, xmlBldr&) { RaiseLibError(record.ClassName(), *S.modifyRefusal); }
  static constexpr Step ModBody[] = {Base::Write(&RefuseModify)};
  // Every element the class reads is one its saved form writes.
  static constexpr std::span<const Reader> AlsoReads{};
  static constexpr Check NameCheck = Check::Name(Name, S.longestName, *S.nameTooLong);
};

}  // namespace pellamor
