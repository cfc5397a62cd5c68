// The tables that the records of the small lists share: the fields every
// one of them holds (identity, name, active flag, UserData), the saved
// form's opening, the modify they refuse and the name check, each shaped by
// the few values in which the classes differ; and the whole table of a flat
// classification record. Included by the record classes' .cpp files only.
#pragma once

#include <span>

#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/Fields.h"

namespace pellamor {

// What one class of the family says beyond the shared tables.
struct ClassificationShape {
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
};

// The classification lists' own classes keep their values in the record's
// store (`home`); the other classes that share these fields keep members.
template <class R, const ClassificationShape& S, record::ValueHome home = record::ValueHome::Members>
struct ClassificationFields : record::Table<R, home> {
  using Base = record::Table<R, home>;
  using Field = record::Field<R>;
  using Keys = Fields<R>;
  using Step = record::Step<R>;
  using Reader = record::Reader<R>;
  using Check = record::Check<R>;
  using Base::Always;
  using Base::UnlessEmpty;
  using Base::ListID;
  using Base::TimeCreated;
  using Base::TimeModified;
  using Base::EditSequence;
  using Base::UserData;

  static constexpr record::Storage<R> ActiveFlag() {
    if constexpr (home == record::ValueHome::Store)
      return record::StoredInitially(true);
    else
      return &R::isActive_;
  }
  static constexpr Field Name = Field::Property(Keys::Name, Base::OwnName, S.nameRule);
  static constexpr Field IsActive = Field::Property(Keys::IsActive, ActiveFlag());

  // The saved form's opening, in every class: the identity and its stamps,
  // then the name in the classes that write it.
  // clang-format off
  static constexpr Step SavedStamps[] = {
      Always(ListID), Always(TimeCreated), Always(TimeModified), Always(EditSequence),
  };
  // clang-format on
  static constexpr Step SavedIdentity[] = {Base::Steps(SavedStamps), Always(Name)};
  static constexpr Step NameInAdd = Step{&Name, S.nameInAdd};
  static constexpr Step ActiveInAdd = Always(IsActive).As(S.activeAdded);
  static constexpr Step ActiveSaved = Always(IsActive).As(S.activeSaved);
  static constexpr Step UserDataSaved = UnlessEmpty(UserData);

  // XMLModify writes nothing and refuses.
  static constexpr Step ModBody[] = {Base::template Refuses<S.modifyRefusal>()};
  // Every element the class reads is one its saved form writes.
  static constexpr std::span<const Reader> AlsoReads{};
  static constexpr Check NameCheck = Check::Name(Name, S.longestName, *S.nameTooLong);
};

template <class R, const ClassificationShape& S>
struct FlatClassificationTable : ClassificationFields<R, S, record::ValueHome::Store> {
  using F = ClassificationFields<R, S, record::ValueHome::Store>;
  using Step = typename F::Step;
  using Check = typename F::Check;

  static constexpr Step AddBody[] = {F::NameInAdd, F::ActiveInAdd};
  static constexpr Step RetForm[] = {F::Steps(F::SavedIdentity), F::ActiveSaved, F::UserDataSaved};
  static constexpr Check Checks[] = {F::NameCheck};
};

}  // namespace pellamor
