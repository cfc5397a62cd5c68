// The member lines of the items made of other items: a group, an inventory
// assembly and a sales-tax group each hold an ordered, unkeyed collection of
// lines, each a reference to a member item and a quantity.
//
// The collection knows nothing of its owner. An owner hands its item type to
// WriteLine, which chooses the form of the line (an assembly's component
// line, or a group line for any other owner); the reader takes either form
// whatever the owner.
#pragma once

#include <cstdint>
#include <vector>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "platform/automation/Collection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class pmErrors;
class RowNode;
class xmlBldr;

// One member line; always New, and nothing changes that.
class PELLAMOR_API itemGroupLine : public LibraryObject {
public:
  itemGroupLine();

  foEnumObjectState ObjectState() const noexcept { return foObjectStateNew; }
  // Made on first read; nothing in the library enters errors here.
  automation::Ref<pmErrors> Errors() const;
  void SetUserData(const automation::Variant& value) { userData_ = value; }
  automation::Variant UserData() const { return userData_; }
  automation::Currency Quantity() const noexcept { return quantity_; }
  void SetQuantity(automation::Currency value) noexcept {
    NoteSharedChange();
    quantity_ = value;
  }
  // The line's reference itself, the same object for the life of the line.
  automation::Ref<pmListObjectRef> ItemRef() const { return itemRef_; }
  // The member's full name; setting it keeps the reference's ListID.
  std::string Item() const { return itemRef_->FullName(); }
  void SetItem(const std::string& value) { itemRef_->SetFullName(value); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~itemGroupLine() override;

private:
  automation::Currency quantity_;
  automation::Ref<pmListObjectRef> itemRef_;
  automation::Variant userData_;
  mutable automation::Ref<pmErrors> errors_;
};

class PELLAMOR_API itemGroupLines : public LibraryObject {
public:
  itemGroupLines();

  // A new line of that quantity and member, appended.
  automation::Ref<itemGroupLine> Add(automation::Currency Quantity, const std::string& ItemRef);
  // Whether Item would find a line; never raises. Lines have no keys.
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // The line at a position from 1; any other index raises.
  automation::Ref<itemGroupLine> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return lines_->Count(); }
  automation::Ref<automation::Object> NewEnum() const;
  // Empties the line's errors; it checks nothing.
  bool Validate(const automation::Ref<itemGroupLine>& cItemGroupLine) const;
  // The later lines move up by one.
  void Remove(const automation::Variant& vntIndexKey);

  // ---- Library-internal ----

  // A new line read from one line element of a response, not appended.
  static automation::Ref<itemGroupLine> LineFromRow(const RowNode& element);
  // Raises what LineFromRow raises for the element, and makes nothing.
  static void CheckLineRow(const RowNode& element);
  // The new Count.
  int32_t AppendLine(const automation::Ref<itemGroupLine>& line);
  // Writes one line in the form of its owner's kind; always 0.
  PELLAMOR_LOCAL static int32_t WriteLine(const itemGroupLine& line, xmlBldr& builder, fwEnumItemType owner);
  void RemoveAll();
  // The lines in their order, for the owners that walk them.
  std::vector<automation::Ref<itemGroupLine>> Lines() const;

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~itemGroupLines() override;

private:
  automation::Ref<automation::Collection> lines_;
};

}  // namespace pellamor
