// The sales reps of the company file: at most five initials, an active flag
// and the name record (an employee, a vendor or an other name) the rep
// stands for; and their flat collection, keyed by the initials.
//
// Everywhere in the library a rep is known by its initials: its FullName,
// CollectionKey and Initial all give them. Reps are added and deleted,
// never modified: the initials and the entity can be set only while New.
#pragma once

#include <string>

#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

class pmListObjectRef;
struct SalesRepTable;

class PELLAMOR_API SalesRep : public FlatClassificationRecord {
public:
  static constexpr RecordType kType{"SalesRep", foObjectTypeSalesRep, foListSalesRep, &NewRecord<SalesRep>};
  SalesRep();

  std::string Initial() const { return Name(); }
  // The full name of the name record the rep stands for.
  std::string Entity() const;

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct SalesRepTable;

  // A rep has no name of its own: its initials are its full name.
  std::string pmListObject_Name() const override { return {}; }

  // Made on first use, owned by the record and never replaced.
  automation::Ref<pmListObjectRef> entity_;
};

// Add's arguments, in the interface's order.
#define PELLAMOR_SALES_REP_ADD(X) X(std::string, Initial) X(bool, IsActive) X(std::string, EntityFullName)
PELLAMOR_NAMED_ARGUMENTS(SalesRepAdd, PELLAMOR_SALES_REP_ADD);

// Add: a New rep under its initials; master collection only. Nothing is
// validated or sent before Commit.
class PELLAMOR_API SalesReps : public ListOf<SalesRep, SalesRepAdd> {
public:
  SalesReps();

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
