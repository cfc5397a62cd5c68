// The tables that every item class shares: the frame's fields (identity,
// stamps, name, active flag, parent, sublevel, the full name as read,
// UserData), the saved form's opening, the custom-field reader and the
// checks of the name and the parent. Included by the item classes' .cpp
// files only.
#pragma once

#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ItemRecord.h"
#include "platform/automation/Export.h"

namespace pellamor {

template <class R> struct ItemFrameTable : record::Table<R> {
  using Base = record::Table<R>;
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
  using Base::Sublevel;
  using Base::UserData;

  // Clients read the name; the library stores it as it is.
  static constexpr Field Name = Field::Property(Keys::Name, Base::OwnName, SetterRule::Plain());
  static constexpr Field FullNameAsRead = Field::Value("FullName", &R::fullNameAsRead_);
  static constexpr Field Parent = Field::Reference({}, "ParentRef", &R::parent_, foListItems).AsParent();

  // The saved form's opening in every class, and its close.
  // clang-format off
  static constexpr Step SavedStamps[] = {
      Always(ListID), Always(TimeCreated), Always(TimeModified), Always(EditSequence), Always(Name),
  };
  // clang-format on
  static constexpr Step UserDataSaved = UnlessEmpty(UserData);
  static constexpr Step ModIdentity[] = {Always(ListID), Always(EditSequence)};

  static void ReadDataExtRet(R& record, const RowNode& element) { ParseDataExtRet(record, element); }
  // The first step of a modify body: below fwXML `major`.0 it raises before anything is written.
  template <int major> static void RequireModifyVersion(const R&, xmlBldr&) { RequireVersion(FwXML(major)); }
  template <int major> static constexpr Step ModifyFrom = Base::Write(&RequireModifyVersion<major>);
  static constexpr Reader DataExtRet =
      Base::Reads("DataExtRet", &ReadDataExtRet).CheckedBy(&CheckCustomFieldsOf<R::kType>);

  static constexpr Check NameCheck = Check::Name(Name, 31, errors::NameTooLong);
  // A reference that must resolve (or, when it may be empty, resolve once it
  // names a record), entered under its label with its refusal.
  template <const Field* Reference, const std::string_view* Label, bool mayBeEmpty, const LibraryError* Refusal>
  static void CheckReference(R& item) {
    pmListObjectRef& ref = record::RefOf(item, *Reference);
    if (!(mayBeEmpty ? IsRefEmptyOrValid(ref) : IsRefValid(ref))) item.Errors()->Add(*Refusal, std::string(*Label));
  }
  // The modify body of a kind the product only adds: nothing is written.
  template <const LibraryError* Refusal>
  static constexpr Step ModifyRefused[] = {Base::template Refuses<Refusal>()};
  // A parent the list cannot find is entered by ResolveParent; a parent of
  // another kind is entered here.
  static void CheckParent(R& record) {
    if (record.Parent().empty()) return;
    const automation::Ref<pmItem> parent = ResolveParent(record, foListItems).template As<pmItem>();
    if (parent && parent->ItemType() != record.ItemType())
      record.Errors()->Add(errors::ParentItemTypeMismatch, "Parent");
  }
};

}  // namespace pellamor

#include "platform/automation/Dispatch.h"

namespace pellamor::item_members {

using automation::Get;
inline constexpr automation::Member CustomFields = Get<&ItemRecord::CustomFields>("CustomFields");
inline constexpr automation::Member ApplicationFields = Get<&ItemRecord::ApplicationFields>("ApplicationFields");
inline constexpr automation::Member SaveDataExtensions =
    automation::Method<&ItemRecord::SaveDataExtensions>("SaveDataExtensions");
inline constexpr automation::Member ItemType = Get<&ItemRecord::ItemType>("ItemType");
inline constexpr automation::Member IsActive = Get<&ItemRecord::IsActive>("IsActive");
inline constexpr automation::Member Children = Get<&ItemRecord::Children>("Children");
// Parent to Sublevel, as every class with parents lists them.
inline constexpr automation::Member Hierarchy[] = {record::members::Parent, Children, record::members::FullName,
                                                   record::members::Sublevel};
// CustomFields to ItemType, which every class's interface opens with.
inline constexpr automation::Member Opening[] = {CustomFields, ApplicationFields, SaveDataExtensions,
                                                 record::members::ObjectState, ItemType};

}  // namespace pellamor::item_members
