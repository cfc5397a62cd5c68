// The tables of the classification records: one for the fields they all
// share, one for the flat shape and one for the hierarchical shape, each
// instantiated with the few values in which the classes differ.
#include "pellamor/lists/ClassificationRecords.h"

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ClassificationTables.h"
#include "pellamor/lists/Fields.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Member;
using automation::MemberTable;
using automation::Ref;
using record::Form;
using record::Presence;

// Adds the parent, the full name and the sublevel to the fields all classification records share.
// S is a reference known at compile time, so a class's differences are settled when the table is
// instantiated and no record carries its shape. ValueHome::Store makes the values live in the
// record's store rather than in members.
template <class R, const ClassificationShape& S>
struct HierarchicalClassificationTable : ClassificationFields<R, S, record::ValueHome::Store> {
  using F = ClassificationFields<R, S, record::ValueHome::Store>;
  using Field = typename F::Field;
  using Keys = typename F::Keys;
  using Step = typename F::Step;
  using Check = typename F::Check;

  // The FullName element as last read; the saved form writes it back, and
  // FullName itself always comes from the parent and the name.
  static constexpr Field FullName = Field::Value("FullName", record::kStored<std::string>);
  // The list type is the record class's own, so a parent is always looked for in the list the
  // record itself belongs to.
  static constexpr Field Parent =
      Field::Reference({}, "ParentRef", record::kStored<pmListObjectRef>, R::kType.listType).AsParent();

  // An add sends the name, the flag and the parent by name. Full name and sublevel stand only in
  // RetForm, the wider form, so a new record does not send them.
  static constexpr Step AddBody[] = {F::NameInAdd, F::ActiveInAdd, F::ByName(Parent)};
  // clang-format off
  static constexpr Step RetForm[] = {
      F::Steps(F::SavedIdentity), F::Always(FullName), F::ActiveSaved,
      F::ByName(Parent),          F::Always(F::Sublevel), F::UserDataSaved,
  };
  // clang-format on

  // Whatever the name check found; ResolveParent enters its failure itself.
  static void CheckParent(R& record) {
    // An empty parent name means a record at the top of its list, so there is nothing to resolve
    // and no lookup is made.
    if (!record::FullNameIn(record, Parent).empty()) ResolveParent(record, R::kType.listType);
  }
  static constexpr Check Checks[] = {F::NameCheck, Check::Rule(&CheckParent)};
};

namespace {

// A shape is passed to the tables as a template argument by reference, so it must be a constant
// with static storage. What a shape does not name keeps the default of ClassificationShape.
constexpr ClassificationShape kClassShape{.activeSaved = Form::FlagWord,
                                          .modifyRefusal = &errors::XMLModifyNotAllowed};
// Unlike the other three hierarchical shapes, leaves activeSaved at its default, so its active
// flag is not saved as a FlagWord.
constexpr ClassificationShape kCustomerTypeShape{.modifyRefusal = &errors::XMLModifyNotAllowed};
constexpr ClassificationShape kJobTypeShape{.activeSaved = Form::FlagWord,
                                            .modifyRefusal = &errors::XMLModifyNotAllowed};
constexpr ClassificationShape kVendorTypeShape{.activeSaved = Form::FlagWord,
                                               .modifyRefusal = &errors::XMLModifyNotAllowed};
constexpr ClassificationShape kShipMethodShape{};
// The only shape with name rules of its own: a separate length limit and error, a plain setter
// rule in place of the default one, and a name that is left out of the add body when it is empty.
constexpr ClassificationShape kCustomerMessageShape{.longestName = 101,
                                                    .nameTooLong = &errors::CustomerMessageTooLong,
                                                    .nameRule = SetterRule::Plain(),
                                                    .nameInAdd = Presence::UnlessEmpty};
constexpr ClassificationShape kPaymentMethodShape{};

// ---- The interfaces' members ----

namespace members = record::members;

// Taken from the flat base, so the one entry serves both tails, as the hierarchical records
// inherit IsActive.
constexpr Member kIsActive = automation::Get<&FlatClassificationRecord::IsActive>("IsActive");
constexpr Member kChildren = automation::Get<&HierarchicalClassificationRecord::Children>("Children");

// clang-format off
constexpr Member kHierarchyTail[] = {
    kIsActive,       members::TimeCreated, members::TimeModified, members::EditSequence, members::Parent,
    kChildren,       members::FullName,    members::Sublevel,     members::Validate,
};
// Lacks Parent, Children and Sublevel, which a flat record has no values for, but keeps FullName.
constexpr Member kFlatTail[] = {
    kIsActive, members::TimeCreated, members::TimeModified, members::EditSequence, members::FullName, members::Validate,
};
// clang-format on

// The customer, job and vendor types answer alike.
MemberTable TypeMembers(std::string_view className) {
  // Identity comes before UserData here, while Class lists them the other way round and so cannot
  // use this helper. The result is returned by value, and each caller keeps it in a static of its
  // own.
  return MemberTable(className, {members::ObjectState, members::Identity, members::UserData, kHierarchyTail});
}

}  // namespace

// ---- Construction ----

FlatClassificationRecord::FlatClassificationRecord(const RecordType& type, const RecordTables& tables)
    : RecordOfMembers(type, NewRecordKey::FullName, tables) {}

// Keeps only the address of values, which must outlive the record; the classes below pass
// constants of static storage. A set fields_ is what tells every accessor to use the store instead
// of the members.
FlatClassificationRecord::FlatClassificationRecord(const RecordType& type, const RecordTables& tables,
                                                   const ClassificationValues& values)
    : RecordOfMembers(type, NewRecordKey::FullName, tables), fields_(&values) {}

// In a class of the store, isActive_ keeps its initial true and means nothing, so code that needs
// the flag must come through here.
bool FlatClassificationRecord::IsActive() const { return fields_ ? StoredAs<bool>(*fields_->isActive) : isActive_; }

void FlatClassificationRecord::SetIsActive(bool value) {
  // Admits the change before either home is written, so a call refused because the record is no
  // longer New leaves the flag as it was.
  Admit(SetterRule::WhileNew());
  if (fields_)
    StoreValue(*fields_->isActive, value);
  else
    isActive_ = value;
}

HierarchicalClassificationRecord::HierarchicalClassificationRecord(const RecordType& type, const RecordTables& tables)
    : FlatClassificationRecord(type, tables),
      parent_(NewListObjectRef(type.listType)),
      children_(automation::New<pmListObjectRefs>()) {
  // The member's counterpart of AsParent on the table's Parent field, which marks the reference of
  // a class that uses the store.
  parent_->SetIsParentRef(true);
}

// Leaves parent_ null, as the reference lives in the store; only children_ is a member in both
// kinds of class. The values given must name a parent field, because ParentRef follows that
// pointer without a test.
HierarchicalClassificationRecord::HierarchicalClassificationRecord(const RecordType& type, const RecordTables& tables,
                                                                   const ClassificationValues& values)
    : FlatClassificationRecord(type, tables, values), children_(automation::New<pmListObjectRefs>()) {}

// The one place that decides where the parent is held. Reading parent_ directly would meet a null
// reference in a class of the store. The reference returned can be changed even though the method
// is const, and SetParent relies on that.
pmListObjectRef& HierarchicalClassificationRecord::ParentRef() const {
  return fields_ ? *StoredAs<Ref<pmListObjectRef>>(*fields_->parent) : *parent_;
}

std::string HierarchicalClassificationRecord::Parent() const { return ParentRef().FullName(); }

// The reference is named anew in place; a store learns of the change.
void HierarchicalClassificationRecord::SetParent(const std::string& FullName) {
  ParentRef().SetFullName(FullName);
  // SetFullName changes the object behind the reference and passes the store by, so the store has
  // to be told separately that the field now has a value. A class with members has no store to
  // tell.
  if (fields_) ValueSet(*fields_->parent);
}

Ref<pmListObjectRefs> HierarchicalClassificationRecord::Children() const { return children_; }

// Hands out the same collection as Children, typed as a plain object for code that knows only the
// general list interface.
Ref<automation::Object> HierarchicalClassificationRecord::pmListObject_Children() const { return children_; }

// Each pair of class and shape instantiates its own table, so two classes never share one even
// when their shapes are equal.
template <class R, const ClassificationShape& S> const RecordTables& HierarchicalTables() {
  return record::TablesOf<R, HierarchicalClassificationTable<R, S>>();
}
template <class R, const ClassificationShape& S> const RecordTables& FlatTables() {
  return record::TablesOf<R, FlatClassificationTable<R, S>>();
}
// Points at fields of the very table HierarchicalTables builds for the same R and S. Naming a
// different pair in a constructor would make the accessors look up fields of another class's
// table.
template <class R, const ClassificationShape& S>
constexpr ClassificationValues kHierarchicalValues{&HierarchicalClassificationTable<R, S>::IsActive,
                                                   &HierarchicalClassificationTable<R, S>::Parent};
// The null parent is right only for flat records, whose code never asks for one.
template <class R, const ClassificationShape& S>
constexpr ClassificationValues kFlatValues{&FlatClassificationTable<R, S>::IsActive, nullptr};

// The type, the tables and the values must all name the same class and shape; the constructors
// below repeat this pattern.
Class::Class()
    : HierarchicalClassificationRecord(kType, HierarchicalTables<Class, kClassShape>(),
                                       kHierarchicalValues<Class, kClassShape>) {}
CustomerType::CustomerType()
    : HierarchicalClassificationRecord(kType, HierarchicalTables<CustomerType, kCustomerTypeShape>(),
                                       kHierarchicalValues<CustomerType, kCustomerTypeShape>) {}
JobType::JobType()
    : HierarchicalClassificationRecord(kType, HierarchicalTables<JobType, kJobTypeShape>(),
                                       kHierarchicalValues<JobType, kJobTypeShape>) {}
VendorType::VendorType()
    : HierarchicalClassificationRecord(kType, HierarchicalTables<VendorType, kVendorTypeShape>(),
                                       kHierarchicalValues<VendorType, kVendorTypeShape>) {}
ShipMethod::ShipMethod()
    : FlatClassificationRecord(kType, FlatTables<ShipMethod, kShipMethodShape>(),
                               kFlatValues<ShipMethod, kShipMethodShape>) {}
CustomerMessage::CustomerMessage()
    : FlatClassificationRecord(kType, FlatTables<CustomerMessage, kCustomerMessageShape>(),
                               kFlatValues<CustomerMessage, kCustomerMessageShape>) {}
PaymentMethod::PaymentMethod()
    : FlatClassificationRecord(kType, FlatTables<PaymentMethod, kPaymentMethodShape>(),
                               kFlatValues<PaymentMethod, kPaymentMethodShape>) {}

// ---- Late-bound members, in slot order ----

const MemberTable* Class::Members() const noexcept {
  // clang-format off
  static const MemberTable table("Class",
                                 {members::ObjectState, members::UserData, members::Identity, kHierarchyTail});
  // clang-format on
  return &table;
}

// The table is built on the first call and then shared by all records of the class, so the pointer
// returned stays good for the life of the program.
const MemberTable* CustomerType::Members() const noexcept {
  static const MemberTable table = TypeMembers("CustomerType");
  return &table;
}

const MemberTable* JobType::Members() const noexcept {
  static const MemberTable table = TypeMembers("JobType");
  return &table;
}

const MemberTable* VendorType::Members() const noexcept {
  static const MemberTable table = TypeMembers("VendorType");
  return &table;
}

// Its CollectionKey is a method, not a property.
const MemberTable* ShipMethod::Members() const noexcept {
  // clang-format off
  static const MemberTable table(
      "ShipMethod", {members::ObjectState, members::ListID, members::Name,
                     automation::Method<&Record::CollectionKey>("CollectionKey"), members::Errors,
                     members::UserData, kFlatTail});
  // clang-format on
  return &table;
}

// Builds its Name entries from its own table rather than from the shared members: a Let, so that
// clients can change the text, and a Get that is also the default member. T must name the same
// shape as the constructor, or the entries would refer to a field of a different table.
const MemberTable* CustomerMessage::Members() const noexcept {
  using T = FlatClassificationTable<CustomerMessage, kCustomerMessageShape>;
  // clang-format off
  static const MemberTable table(
      "CustomerMessage", {members::ObjectState, members::ListID, record::Let<&T::Name>(),
                          automation::Default(record::Get<&T::Name>()), members::CollectionKey, members::Errors,
                          members::UserData, kFlatTail});
  // clang-format on
  return &table;
}

// Opens like the customer, job and vendor types but ends in the flat tail, so TypeMembers does not
// fit it.
const MemberTable* PaymentMethod::Members() const noexcept {
  // clang-format off
  static const MemberTable table("PaymentMethod",
                                 {members::ObjectState, members::Identity, members::UserData, kFlatTail});
  // clang-format on
  return &table;
}

}  // namespace pellamor
