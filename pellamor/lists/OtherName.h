// An other name of the company file: a name that is no customer, vendor or
// employee (a fund, an owner's draw, a committee), keyed by its name.
//
// Its fields, request bodies, reader and validation are tables in
// OtherName.cpp, its address among them (a part, made on first use). Unlike the
// other name records, none of its setters asks for a fwXML version: every
// public Let on a loaded record stores its value and makes the record Dirty.
// Its public custom-field values have no property; the record keeps them, reads
// them from a response and saves them after its commit. A Clean other name
// whose address changed is sent as a modify, as a vendor is: a commit that
// dropped the change while it reported success would lose the client's edit.
#pragma once

#include "pellamor/base/RecordPart.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Address;

class PELLAMOR_API OtherName : public NameRecord {
public:
  static constexpr RecordType kType{"OtherName", foObjectTypeOtherName, foListOtherNames, &NewRecord<OtherName>};
  OtherName();

  // Made on first use, then kept.
  automation::Ref<::pellamor::Address> Address() const;

  // ---- Library-internal ----

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~OtherName() override;

private:
  record::PartSlot address_;
  friend struct OtherNameTable;
};

}  // namespace pellamor
