// The six interfaces that tie the library's records and collections together,
// and the object state that every record carries.
//
//   pmBase        every record that can be written into a request (declared
//                 with the builder, in pellamor/core/pmBase.h, which calls it)
//   pmListObject  every list record (customers, vendors, accounts, items, ...)
//   pmList        every list collection
//   pmItem        the twelve item records
//   pmItemTax     the sales-tax item and the sales-tax group
//   pmTerm        standard and date-driven terms
//
// Library code that handles a record or collection without knowing its class
// goes through these and nothing else: the builder writes record bodies
// through pmBase, the reference resolution reaches lists through pmList, the
// company validates its lists through pmList, the lines use items and terms
// through pmItem, pmItemTax and pmTerm.
//
// How an interface is implemented. Each interface member is a public,
// non-virtual function that forwards to a protected virtual hook named after
// the interface and the member: pmList::Item calls pmList_Item. A class
// overrides the hooks of the interfaces it implements and keeps its own
// members under their own names, as the object model's classes did with
// "Implements": Customers has its own Item, which returns a Customer, and
// answers pmList.Item through pmList_Item. The hooks' own bodies return the
// empty value of each result (0, False, empty text, Nothing) and change
// nothing: that is all an interface class does when a client creates one.
//
// The members stand in slot order; other components bind to that order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmBase.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

class pmErrors;
class xmlBldr;

// Object states (foEnumObjectState):
//   New    created here or loaded from a save file; a commit adds it
//   Clean  as last read from the company file; a commit skips it
//   Dirty  read from the company file and changed since; a commit modifies it
// A record starts New; its response reader leaves it Clean; a setter whose
// minimum fwXML version the session reaches turns Clean into Dirty, and a
// setter refused for its version changes neither value nor state; a New
// record passes every gate.

class PELLAMOR_API pmListObject : public virtual LibraryObject {
public:
  foEnumListObjectType ObjectType() const { return pmListObject_ObjectType(); }
  std::string ListID() const { return pmListObject_ListID(); }
  std::string Name() const { return pmListObject_Name(); }
  // The record's key in its list: always its full name.
  std::string CollectionKey() const { return pmListObject_CollectionKey(); }
  automation::Ref<pmErrors> Errors() const;
  bool SupportsChildren() const { return pmListObject_SupportsChildren(); }
  std::string Parent() const { return pmListObject_Parent(); }
  // References to the record's direct children (typed pmListObjectRefs once
  // references exist).
  automation::Ref<automation::Object> Children() const { return pmListObject_Children(); }
  std::string FullName() const { return pmListObject_FullName(); }
  int16_t Sublevel() const { return pmListObject_Sublevel(); }
  foEnumObjectState ObjectState() const { return pmListObject_ObjectState(); }
  int32_t FromDom(const xmldom::Node& obj) { return pmListObject_FromDom(obj); }
  // Clears Errors, checks a record that is not Clean and gathers one entry
  // per failed check; True when Errors stays empty.
  bool Validate() { return pmListObject_Validate(); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  virtual foEnumListObjectType pmListObject_ObjectType() const;
  virtual std::string pmListObject_ListID() const;
  virtual std::string pmListObject_Name() const;
  virtual std::string pmListObject_CollectionKey() const;
  virtual automation::Ref<pmErrors> pmListObject_Errors() const;
  virtual bool pmListObject_SupportsChildren() const;
  virtual std::string pmListObject_Parent() const;
  virtual automation::Ref<automation::Object> pmListObject_Children() const;
  virtual std::string pmListObject_FullName() const;
  virtual int16_t pmListObject_Sublevel() const;
  virtual foEnumObjectState pmListObject_ObjectState() const;
  virtual int32_t pmListObject_FromDom(const xmldom::Node& obj);
  virtual bool pmListObject_Validate();
};

class PELLAMOR_API pmList : public virtual LibraryObject {
public:
  foEnumListType ListType() const { return pmList_ListType(); }
  automation::Ref<automation::Object> NewEnum() const { return pmList_NewEnum(); }
  // The record at a position (from 1) or under a key; the collection's
  // missing-element error when there is none.
  automation::Ref<pmListObject> Item(const automation::Variant& vKey) const { return pmList_Item(vKey); }
  automation::Ref<pmErrors> Errors() const;
  // Whether Item would find a record; never raises.
  bool ItemExists(const automation::Variant& vntIndexKey) const { return pmList_ItemExists(vntIndexKey); }
  int32_t Count() const { return pmList_Count(); }
  void Remove(const automation::Variant& vntIndexKey) { pmList_Remove(vntIndexKey); }
  void Clear() { pmList_Clear(); }
  // Commits every New and Dirty record; the number of entries in Errors afterwards.
  int32_t Commit() { return pmList_Commit(); }
  bool Validate() { return pmList_Validate(); }
  int32_t GetActive(std::optional<int32_t> MaxReturned = std::nullopt,
                    std::optional<std::string> sMDBPath = std::nullopt) {
    return pmList_GetActive(MaxReturned.value_or(0), sMDBPath.value_or(""));
  }
  int32_t GetAll(std::optional<int32_t> MaxReturned = std::nullopt,
                 std::optional<std::string> sMDBPath = std::nullopt) {
    return pmList_GetAll(MaxReturned.value_or(0), sMDBPath.value_or(""));
  }
  // Nothing for an empty argument; a held record without a request;
  // otherwise one query, the record it finds added and returned.
  automation::Ref<pmListObject> GetByFullName(const std::string& sFullName) { return pmList_GetByFullName(sFullName); }
  automation::Ref<pmListObject> GetByListID(const std::string& sListID) { return pmList_GetByListID(sListID); }

  // Library-internal, called through the collection's own class: the commit's
  // all-members pass and member writer, and the keyed add without the master
  // test.
  bool AddRequests(const automation::Ref<xmlBldr>& oXmlBldr, bool bAsQueryRs) {
    return pmList_AddRequests(oXmlBldr, bAsQueryRs);
  }
  bool AddRequest(const automation::Ref<pmListObject>& o, const automation::Ref<xmlBldr>& oXmlBldr, bool bAsQueryRs,
                  int32_t iRequestID) {
    return pmList_AddRequest(o, oXmlBldr, bAsQueryRs, iRequestID);
  }
  int32_t AddObject(const automation::Ref<pmListObject>& o) { return pmList_AddObject(o); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  virtual foEnumListType pmList_ListType() const;
  virtual automation::Ref<automation::Object> pmList_NewEnum() const;
  virtual automation::Ref<pmListObject> pmList_Item(const automation::Variant& vKey) const;
  virtual automation::Ref<pmErrors> pmList_Errors() const;
  virtual bool pmList_ItemExists(const automation::Variant& vntIndexKey) const;
  virtual int32_t pmList_Count() const;
  virtual void pmList_Remove(const automation::Variant& vntIndexKey);
  virtual void pmList_Clear();
  virtual int32_t pmList_Commit();
  virtual bool pmList_Validate();
  virtual int32_t pmList_GetActive(int32_t MaxReturned, const std::string& sMDBPath);
  virtual int32_t pmList_GetAll(int32_t MaxReturned, const std::string& sMDBPath);
  virtual automation::Ref<pmListObject> pmList_GetByFullName(const std::string& sFullName);
  virtual automation::Ref<pmListObject> pmList_GetByListID(const std::string& sListID);
  PELLAMOR_LOCAL virtual bool pmList_AddRequests(const automation::Ref<xmlBldr>& oXmlBldr, bool bAsQueryRs);
  PELLAMOR_LOCAL virtual bool pmList_AddRequest(const automation::Ref<pmListObject>& o,
                                                const automation::Ref<xmlBldr>& oXmlBldr, bool bAsQueryRs,
                                                int32_t iRequestID);
  virtual int32_t pmList_AddObject(const automation::Ref<pmListObject>& o);
};

class PELLAMOR_API pmItem : public virtual LibraryObject {
public:
  std::string ListID() const { return pmItem_ListID(); }
  std::string Name() const { return pmItem_Name(); }
  fwEnumItemType ItemType() const { return pmItem_ItemType(); }
  std::string CollectionKey() const { return pmItem_CollectionKey(); }
  automation::Ref<pmErrors> Errors() const;
  // With separate sales and purchase information these read its sales or
  // purchase side; otherwise the item's single description, amount and
  // percent mark.
  std::string SalesDescription() const { return pmItem_SalesDescription(); }
  std::string PurchaseDescription() const { return pmItem_PurchaseDescription(); }
  bool SalesCostIsPercent() const { return pmItem_SalesCostIsPercent(); }
  bool PurchaseCostIsPercent() const { return pmItem_PurchaseCostIsPercent(); }
  automation::Currency SalesCost() const { return pmItem_SalesCost(); }
  automation::Currency PurchaseCost() const { return pmItem_PurchaseCost(); }
  std::string SalesTaxCode() const { return pmItem_SalesTaxCode(); }
  bool HasSalesAndPurchase() const { return pmItem_HasSalesAndPurchase(); }
  bool ContainsExpenseAccount() const { return pmItem_ContainsExpenseAccount(); }
  void SetObjectState(foEnumObjectState value) { pmItem_SetObjectState(value); }
  foEnumObjectState ObjectState() const { return pmItem_ObjectState(); }
  std::string Parent() const { return pmItem_Parent(); }
  automation::Ref<automation::Object> Children() const { return pmItem_Children(); }
  std::string FullName() const { return pmItem_FullName(); }
  int16_t Sublevel() const { return pmItem_Sublevel(); }
  bool SupportsChildren() const { return pmItem_SupportsChildren(); }
  int32_t FromDom(const xmldom::Node& obj) { return pmItem_FromDom(obj); }
  bool Validate() { return pmItem_Validate(); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  virtual std::string pmItem_ListID() const;
  virtual std::string pmItem_Name() const;
  virtual fwEnumItemType pmItem_ItemType() const;
  virtual std::string pmItem_CollectionKey() const;
  virtual automation::Ref<pmErrors> pmItem_Errors() const;
  virtual std::string pmItem_SalesDescription() const;
  virtual std::string pmItem_PurchaseDescription() const;
  virtual bool pmItem_SalesCostIsPercent() const;
  virtual bool pmItem_PurchaseCostIsPercent() const;
  virtual automation::Currency pmItem_SalesCost() const;
  virtual automation::Currency pmItem_PurchaseCost() const;
  virtual std::string pmItem_SalesTaxCode() const;
  virtual bool pmItem_HasSalesAndPurchase() const;
  virtual bool pmItem_ContainsExpenseAccount() const;
  virtual void pmItem_SetObjectState(foEnumObjectState value);
  virtual foEnumObjectState pmItem_ObjectState() const;
  virtual std::string pmItem_Parent() const;
  virtual automation::Ref<automation::Object> pmItem_Children() const;
  virtual std::string pmItem_FullName() const;
  virtual int16_t pmItem_Sublevel() const;
  virtual bool pmItem_SupportsChildren() const;
  virtual int32_t pmItem_FromDom(const xmldom::Node& obj);
  virtual bool pmItem_Validate();
};

class PELLAMOR_API pmItemTax : public virtual LibraryObject {
public:
  bool IsGroup() const { return pmItemTax_IsGroup(); }
  // Amount times TaxRate divided by 100.
  automation::Currency CalculateTax(automation::Currency Amount) const { return pmItemTax_CalculateTax(Amount); }
  // Whether TaxCode is the item's own name or, for a group, a member's.
  bool ContainsTax(const std::string& TaxCode) const { return pmItemTax_ContainsTax(TaxCode); }
  automation::Currency TaxRate() const { return pmItemTax_TaxRate(); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  virtual bool pmItemTax_IsGroup() const;
  virtual automation::Currency pmItemTax_CalculateTax(automation::Currency Amount) const;
  virtual bool pmItemTax_ContainsTax(const std::string& TaxCode) const;
  virtual automation::Currency pmItemTax_TaxRate() const;
};

class PELLAMOR_API pmTerm : public virtual LibraryObject {
public:
  bool IsDateDriven() const { return pmTerm_IsDateDriven(); }
  automation::Date CalculateDueDate(automation::Date PostDate) const { return pmTerm_CalculateDueDate(PostDate); }
  // The empty date when the terms give no discount.
  automation::Date CalculateDiscountDate(automation::Date PostDate) const {
    return pmTerm_CalculateDiscountDate(PostDate);
  }
  automation::Currency DiscountPercent() const { return pmTerm_DiscountPercent(); }

  const automation::MemberTable* Members() const noexcept override;

protected:
  virtual bool pmTerm_IsDateDriven() const;
  virtual automation::Date pmTerm_CalculateDueDate(automation::Date PostDate) const;
  virtual automation::Date pmTerm_CalculateDiscountDate(automation::Date PostDate) const;
  virtual automation::Currency pmTerm_DiscountPercent() const;
};

}  // namespace pellamor
