// The collections of the classification lists: classes, customer messages,
// customer, job and vendor types, ship methods and payment methods.
//
// Each is the collection engine with a policy of its own; they share the
// engine's settings for a list the library only adds to (a lookup and the
// status queries carry requestID "1" and no MaxReturned, a Dirty member stops
// the commit with "Modify not allowed", a refused record keeps the product's
// own message), their queries by name range, name match and modification
// date, and, for the hierarchical lists, linking children to their parents
// after an Add and after every load. Where they differ (the Add's arguments,
// whether Add clears Errors, which builder a commit writes in) stands in
// each collection's policy, in ClassificationLists.cpp. The payroll items
// (PayrollItems.h) are lists of the same kind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pellamor/base/ListCollection.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "platform/automation/Export.h"

namespace pellamor {

// Add's store of the active flag through the record's library-internal
// setter; a missing flag is True.
PELLAMOR_API void ApplyIsActiveArgument(ListRecord& record, const automation::Variant& IsActive);

// A typed Add's optional argument as the late-bound Add receives it.
template <class T> automation::Variant ArgumentOf(const std::optional<T>& value) {
  return value ? automation::Variant(*value) : automation::Variant::Missing();
}

// What every list of this family does alike, as the policy values their
// policies name: a lookup and the status queries carry requestID "1" and no
// MaxReturned, a Dirty member stops the commit, a refused record keeps the
// product's own message.
inline constexpr Writes kPlainListWrites{.mode = Writes::Mode::AddOnly, .modifyRefused = &errors::ModifyNotAllowed};
inline constexpr Queries kPlainListQueries{.dialect = Queries::Dialect::Whole};
inline constexpr Refusals kPlainListRefusals{.field = "Fenwold: ", .cutAfter = "Fenwold error message: "};
// The plain lists that commit in the builder their queries use.
inline constexpr CommitStyle kOwnBuilder{.builder = CommitStyle::Builder::Own};

// Its queries are the engine's; GetAll and GetActive limit nothing, the
// product answers every record.
class PELLAMOR_API ClassificationList : public ListCollection {
protected:
  explicit ClassificationList(const ListPolicy& policy);
  ~ClassificationList() override;

  automation::Ref<ListRecord> AddOf(std::optional<std::string> Name, std::optional<bool> IsActive,
                                    std::optional<std::string> ParentFullName = {});
};

// A list whose records nest: a member joins its parent's Children when Add
// makes it, and every load links the whole list.
class PELLAMOR_API HierarchicalClassificationList : public ClassificationList {
protected:
  using ClassificationList::ClassificationList;

  void OnMemberAdded(ListRecord& record) override;
  void OnMembersLoaded() override;
};

// A hierarchical list of records R: Add takes a name, the active flag and
// the parent's full name.
template <class R> class HierarchicalListOf : public HierarchicalClassificationList {
public:
  automation::Ref<R> Item(const automation::Variant& vntIndexKey) const {
    return ListCollection::Item(vntIndexKey).template As<R>();
  }
  // A New record under its full name; master collection only.
  automation::Ref<R> Add(std::optional<std::string> Name = {}, std::optional<bool> IsActive = {},
                         std::optional<std::string> ParentFullName = {}) {
    return AddOf(std::move(Name), IsActive, std::move(ParentFullName)).template As<R>();
  }

protected:
  using HierarchicalClassificationList::HierarchicalClassificationList;
};

// A flat list of records R: Add takes a name and the active flag.
template <class R> class FlatListOf : public ClassificationList {
public:
  automation::Ref<R> Item(const automation::Variant& vntIndexKey) const {
    return ListCollection::Item(vntIndexKey).template As<R>();
  }
  // A New record under its name; master collection only.
  automation::Ref<R> Add(std::optional<std::string> Name = {}, std::optional<bool> IsActive = {}) {
    return AddOf(std::move(Name), IsActive).template As<R>();
  }

protected:
  using ClassificationList::ClassificationList;
};

class PELLAMOR_API Classes : public HierarchicalListOf<Class> {
public:
  Classes();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API CustomerTypes : public HierarchicalListOf<CustomerType> {
public:
  CustomerTypes();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API JobTypes : public HierarchicalListOf<JobType> {
public:
  JobTypes();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API VendorTypes : public HierarchicalListOf<VendorType> {
public:
  VendorTypes();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API ShipMethods : public FlatListOf<ShipMethod> {
public:
  ShipMethods();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API PaymentMethods : public FlatListOf<PaymentMethod> {
public:
  PaymentMethods();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API CustomerMessages : public FlatListOf<CustomerMessage> {
public:
  CustomerMessages();
  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
