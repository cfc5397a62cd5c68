// The names of the company file's four name lists read together: customers
// with their jobs, employees, other names and vendors, each record of its
// own class, side by side under its full name. It queries, looks up,
// deletes, validates and keeps save files; it never adds or modifies, so its
// Commit sends nothing and refuses every member with a change to send: a New
// one ("Insert not allowed"), a Dirty one, and a Clean one whose own parts
// changed: a customer's or vendor's address, an employee's address, earnings
// lines or accruals ("Modify not allowed"). Such a change cannot go through
// this list any more than a Dirty record's can, and a commit that returned
// success would drop it; it is committed through the member's own list
// (Customers, Vendors, Employees, OtherNames).
//
// The master collection is the session's cache of names. A lookup by name
// or by ListID keeps the record it read, and a later lookup of the same name
// or ListID returns that very record without asking the product again,
// whatever has changed in the company file since; only a list query,
// LoadFromXml, Clear or Remove takes the kept records out. The contact sync
// relies on this: it looks up the customer or vendor behind each stored
// ListID, and must get the same object every time. A caller that needs the
// company file's present state asks a collection of its own, or clears the
// master first.
//
// Its kinds of name are fwEnumEntityType (customer 1, employee 2, other
// name 3, vendor 4), the type library's own; the contact sync's kinds of
// linked record are another enumeration with other numbers, and the two are
// never converted into each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/base/ListCollection.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API Entities : public ListCollection {
public:
  Entities();

  // Deletes the name of kind EntityType, found by its ListID, in the company
  // file: the lookup reads it first (a failed lookup leaves its error in
  // Errors and deletes all the same); a kind outside 1 to 4 raises
  // 0x800403EF from "Pellamor" before anything is sent, a refusal 0x80040402
  // with the product's message. With bRemove (the default) a held record goes too.
  int32_t Delete(const std::string& ListID, fwEnumEntityType EntityType, std::optional<bool> bRemove = {});

  // ---- Library-internal ----

  // The kind (fwEnumEntityType) of the record read last; 0 before the
  // first. A lookup answered from the members leaves it as it is.
  int32_t LastEntityType() const noexcept { return lastEntityType_; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Entities() override;

private:
  int32_t lastEntityType_ = 0;
};

}  // namespace pellamor
