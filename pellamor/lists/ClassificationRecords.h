// The records of the company's small classification lists: classes,
// customer, job and vendor types (hierarchical), and ship methods, customer
// messages and payment methods (flat).
//
// Each is a name, an active flag and the identity every list record holds;
// the hierarchical ones also know their parent (by full name) and their
// children (references the collection fills when it links a load or an add).
// The product has no modify request for these lists, so nothing a client
// does makes one of them Dirty: the library sets name, flag and parent only
// while the record is New, and UserData (and a customer message's Name,
// which is never sent) change the local value alone.
//
// The classes of one shape share their tables (ClassificationRecords.cpp,
// on ClassificationTables.h); each class says only its codes, its limits and
// its interface's order.
#pragma once

#include <string>

#include "pellamor/base/Record.h"
#include "platform/automation/Export.h"

namespace pellamor {

class pmListObjectRef;
class pmListObjectRefs;
struct ClassificationShape;
template <class R, const ClassificationShape& S, record::ValueHome home> struct ClassificationFields;

// Where a classification record's own values stand in its class's table,
// for the classes that keep them in the record's store.
struct ClassificationValues {
  const record::FieldInfo* isActive;
  const record::FieldInfo* parent;  // null in a flat list
};

// A record of a classification list without hierarchy. The classification
// lists' own classes keep their values in the record's store; the classes
// that share this base and still keep members (accounts, terms, sales tax
// codes, payroll items) hold them here until they move. Record's own values
// sit here for both; a class of the store leaves them unused.
class PELLAMOR_API FlatClassificationRecord : public RecordOfMembers {
public:
  bool IsActive() const;

  // ---- Library-internal ----

  // Add's store: only while the record is New (0x800403EA otherwise).
  void SetIsActive(bool value);

protected:
  // A class whose values are members.
  FlatClassificationRecord(const RecordType& type, const RecordTables& tables);
  // A class whose values are in the store, at these fields of its table.
  FlatClassificationRecord(const RecordType& type, const RecordTables& tables, const ClassificationValues& values);

  template <class R, const ClassificationShape& S, record::ValueHome> friend struct ClassificationFields;

  const ClassificationValues* fields_ = nullptr;  // null for a class whose values are members
  bool isActive_ = true;
};

// A record of a classification list whose entries nest: its full name is
// its parent's full name, ":" and its name.
class PELLAMOR_API HierarchicalClassificationRecord : public FlatClassificationRecord {
public:
  std::string Parent() const override;
  // References to the records directly below, keyed by their full names.
  automation::Ref<pmListObjectRefs> Children() const;

  // ---- Library-internal ----

  // Names the parent by full name; its ListID stays as it was.
  void SetParent(const std::string& FullName);

protected:
  // The parent is a record of the type's list.
  HierarchicalClassificationRecord(const RecordType& type, const RecordTables& tables);
  HierarchicalClassificationRecord(const RecordType& type, const RecordTables& tables,
                                   const ClassificationValues& values);

  bool pmListObject_SupportsChildren() const override { return true; }
  automation::Ref<automation::Object> pmListObject_Children() const override;

  // The parent reference, the store's or the member.
  pmListObjectRef& ParentRef() const;

  automation::Ref<pmListObjectRef> parent_;  // in a class whose values are members
  automation::Ref<pmListObjectRefs> children_;
};

class PELLAMOR_API Class : public HierarchicalClassificationRecord {
public:
  static constexpr RecordType kType{"Class", foObjectTypeClass, foListClasses, &NewRecord<Class>};
  Class();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API CustomerType : public HierarchicalClassificationRecord {
public:
  static constexpr RecordType kType{"CustomerType", foObjectTypeCustomerType, foListCustomerTypes,
                                    &NewRecord<CustomerType>};
  CustomerType();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API JobType : public HierarchicalClassificationRecord {
public:
  static constexpr RecordType kType{"JobType", foObjectTypeJobType, foListJobTypes, &NewRecord<JobType>};
  JobType();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API VendorType : public HierarchicalClassificationRecord {
public:
  static constexpr RecordType kType{"VendorType", foObjectTypeVendorType, foListVendorTypes, &NewRecord<VendorType>};
  VendorType();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API ShipMethod : public FlatClassificationRecord {
public:
  static constexpr RecordType kType{"ShipMethod", foObjectTypeShipMethod, foListShipMethods, &NewRecord<ShipMethod>};
  ShipMethod();
  const automation::MemberTable* Members() const noexcept override;
};

// Its Name is the message text, which clients may change locally.
class PELLAMOR_API CustomerMessage : public FlatClassificationRecord {
public:
  static constexpr RecordType kType{"CustomerMsg", foObjectTypeCustomerMessage, foListCustomerMessages,
                                    &NewRecord<CustomerMessage>};
  CustomerMessage();
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API PaymentMethod : public FlatClassificationRecord {
public:
  static constexpr RecordType kType{"PaymentMethod", foObjectTypePaymentMethod, foListPaymentMethods,
                                    &NewRecord<PaymentMethod>};
  PaymentMethod();
  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
