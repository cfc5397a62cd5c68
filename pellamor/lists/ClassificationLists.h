// The collections of the classification lists: classes, customer messages,
// customer, job and vendor types, ship methods and payment methods.
//
// Each is the collection engine with a policy of its own; they share the
// engine's settings for a list the library only adds to (a lookup and the
// status queries carry requestID "1" and no MaxReturned, a Dirty member stops
// the commit with "Modify not allowed", a refused record keeps the product's
// own message), their queries by name range, name match and modification
// date, and, for the hierarchical lists, linking children to their parents
// after an Add and after every load (Hierarchy::ParentLinked). Where they
// differ (the Add's arguments, whether Add clears Errors, which builder a
// commit writes in) stands in each collection's policy, in
// ClassificationLists.cpp. The payroll items (PayrollItems.h) are lists of
// the same kind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pellamor/base/ListCollection.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's store of the active flag through the record's library-internal
// setter; a missing flag is True.
PELLAMOR_API void ApplyIsActiveArgument(Record& record, const automation::Variant& IsActive);

// What every list of this family does alike, as the policy values their
// policies name: a lookup and the status queries carry requestID "1" and no
// MaxReturned, a Dirty member stops the commit, a refused record keeps the
// product's own message.
inline constexpr Writes kPlainListWrites{.mode = Writes::Mode::AddOnly, .modifyRefused = &errors::ModifyNotAllowed};
inline constexpr Queries kPlainListQueries{.dialect = Queries::Dialect::Whole};
inline constexpr Refusals kPlainListRefusals{.field = "Fenwold: ", .cutAfter = "Fenwold error message: "};
// The plain lists that commit in the builder their queries use.
inline constexpr CommitStyle kOwnBuilder{.builder = CommitStyle::Builder::Own};

// A hierarchical list's typed Add: a name, the active flag and the parent's
// full name; a flat list's: a name and the active flag.
#define PELLAMOR_HIERARCHICAL_ADD(X) X(std::string, Name) X(bool, IsActive) X(std::string, ParentFullName)
PELLAMOR_NAMED_ARGUMENTS(HierarchicalAdd, PELLAMOR_HIERARCHICAL_ADD);
#define PELLAMOR_FLAT_ADD(X) X(std::string, Name) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(FlatAdd, PELLAMOR_FLAT_ADD);

class PELLAMOR_API Classes : public ListOf<Class, HierarchicalAdd> {
public:
  Classes();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API CustomerTypes : public ListOf<CustomerType, HierarchicalAdd> {
public:
  CustomerTypes();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API JobTypes : public ListOf<JobType, HierarchicalAdd> {
public:
  JobTypes();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API VendorTypes : public ListOf<VendorType, HierarchicalAdd> {
public:
  VendorTypes();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API ShipMethods : public ListOf<ShipMethod, FlatAdd> {
public:
  ShipMethods();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API PaymentMethods : public ListOf<PaymentMethod, FlatAdd> {
public:
  PaymentMethods();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API CustomerMessages : public ListOf<CustomerMessage, FlatAdd> {
public:
  CustomerMessages();
  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
