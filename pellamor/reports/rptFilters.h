// The filters of a report request: which accounts, names, items, classes
// and transaction types a report covers. The client fills them; the report
// writes each filter that holds something into its request, and reads them
// back from a saved definition. They send nothing and never check a name
// against the company file.
//
// The lists, and the filters inside rptFilters, are created empty on first
// use, and again on the next use after a client set one to nothing.
// WithChildren is one flag for both lists of a filter: once a saved
// definition sets it, every name and identifier of that filter is written
// with its children the next time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pellamor/base/pmIdList.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/ReportEnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/xml/Dom.h"

namespace pellamor {

class xmlBldr;

// The full names and list identifiers of a filter, and its WithChildren.
class PELLAMOR_API rptNameFilter : public LibraryObject {
public:
  automation::Ref<pmIdList> ListIds();
  void SetListIds(const automation::Ref<pmIdList>& value) { listIds_ = value; }
  automation::Ref<pmIdList> FullNames();
  void SetFullNames(const automation::Ref<pmIdList>& value) { fullNames_ = value; }
  bool WithChildren() const noexcept { return withChildren_; }
  void SetWithChildren(bool value) noexcept { withChildren_ = value; }

  // Reads a filter aggregate of a saved request into the lists, without
  // emptying them first: FullName and ListID, and their WithChildren forms,
  // which also set WithChildren. Other children are passed over.
  void FromDom(const xmldom::Node& obj);

  // Empties both lists and sets WithChildren (and a type filter) off.
  virtual void Reset();
  // Writes the filter's aggregate when it holds anything. With children,
  // a second name or identifier is refused (0x80040640) before anything is
  // written.
  PELLAMOR_LOCAL virtual void WriteTo(xmlBldr& builder);

protected:
  explicit rptNameFilter(std::string_view aggregate) noexcept : aggregate_(aggregate) {}
  // A child that only a typed filter knows; false when it is none.
  virtual bool ReadTypeElement(const xmldom::Node&) { return false; }
  std::string_view Aggregate() const noexcept { return aggregate_; }

private:
  std::string_view aggregate_;
  automation::Ref<pmIdList> listIds_;
  automation::Ref<pmIdList> fullNames_;
  bool withChildren_ = false;
};

// A name filter that a type can stand in for: when TypeFilter is not 0 the
// request carries the type alone, whatever the lists hold.
class PELLAMOR_API rptTypedFilter : public rptNameFilter {
public:
  void Reset() override;
  PELLAMOR_LOCAL void WriteTo(xmlBldr& builder) override;

protected:
  rptTypedFilter(std::string_view aggregate, std::string_view typeElement, foEnumerationType typeTable) noexcept
      : rptNameFilter(aggregate), typeElement_(typeElement), typeTable_(typeTable) {}
  bool ReadTypeElement(const xmldom::Node& child) override;

  int32_t typeFilter_ = 0;

private:
  std::string_view typeElement_;
  foEnumerationType typeTable_;
};

// The accounts. TypeFilter is declared with the account types, but its
// value is a code of the report account filters: 9 is the bank accounts.
class PELLAMOR_API rptAccountFilter final : public rptTypedFilter {
public:
  rptAccountFilter() noexcept;
  fwEnumAccountType TypeFilter() const noexcept { return static_cast<fwEnumAccountType>(typeFilter_); }
  void SetTypeFilter(fwEnumAccountType value) noexcept { typeFilter_ = value; }
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API rptEntityFilter final : public rptTypedFilter {
public:
  rptEntityFilter() noexcept;
  fwEnumEntityType TypeFilter() const noexcept { return static_cast<fwEnumEntityType>(typeFilter_); }
  void SetTypeFilter(fwEnumEntityType value) noexcept { typeFilter_ = value; }
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API rptItemFilter final : public rptTypedFilter {
public:
  rptItemFilter() noexcept;
  fwEnumItemType TypeFilter() const noexcept { return static_cast<fwEnumItemType>(typeFilter_); }
  void SetTypeFilter(fwEnumItemType value) noexcept { typeFilter_ = value; }
  const automation::MemberTable* Members() const noexcept override;
};

class PELLAMOR_API rptClassFilter final : public rptNameFilter {
public:
  rptClassFilter() noexcept;
  const automation::MemberTable* Members() const noexcept override;
};

// Transaction types, in the order added, without keys; codes are not checked
// until they are written.
class PELLAMOR_API rptTxnTypeFilter final : public LibraryObject {
public:
  void Clear() noexcept { codes_.clear(); }
  void Add(fwEnumTxnType TxnType) { codes_.push_back(TxnType); }
  // The code at a position from 1; error 9 outside the list.
  fwEnumTxnType Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(codes_.size()); }
  void Remove(const automation::Variant& vntIndexKey);
  // Appends the code of each TxnTypeFilter child (0x800403F0 for a text that
  // names none); other children are passed over.
  void FromDom(const xmldom::Node& obj);

  PELLAMOR_LOCAL void WriteTo(xmlBldr& builder) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  size_t IndexOf(const automation::Variant& position) const;

  std::vector<fwEnumTxnType> codes_;
};

class PELLAMOR_API rptFilters final : public LibraryObject {
public:
  automation::Ref<rptAccountFilter> AccountFilter();
  void SetAccountFilter(const automation::Ref<rptAccountFilter>& value) { account_ = value; }
  automation::Ref<rptEntityFilter> EntityFilter();
  void SetEntityFilter(const automation::Ref<rptEntityFilter>& value) { entity_ = value; }
  automation::Ref<rptItemFilter> ItemFilter();
  void SetItemFilter(const automation::Ref<rptItemFilter>& value) { item_ = value; }
  automation::Ref<rptTxnTypeFilter> TxnTypes();
  void SetTxnTypes(const automation::Ref<rptTxnTypeFilter>& value) { txnTypes_ = value; }
  automation::Ref<rptClassFilter> ClassFilter();
  void SetClassFilter(const automation::Ref<rptClassFilter>& value) { class_ = value; }
  // Empties every filter, creating those not yet there.
  void Clear();

  // Writes the filters that hold anything: accounts, names, items, classes,
  // transaction types.
  PELLAMOR_LOCAL void WriteTo(xmlBldr& builder);

  const automation::MemberTable* Members() const noexcept override;

private:
  automation::Ref<rptAccountFilter> account_;
  automation::Ref<rptEntityFilter> entity_;
  automation::Ref<rptItemFilter> item_;
  automation::Ref<rptTxnTypeFilter> txnTypes_;
  automation::Ref<rptClassFilter> class_;
};

}  // namespace pellamor
