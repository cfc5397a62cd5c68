// The sales tax codes of the company file: codes of at most three
// characters, each saying whether an amount is taxable, and their flat
// collection keyed by the code.
//
// Codes are added and deleted but never modified: the record has no public
// setter of company data, and Add alone gives a new one its values.
#pragma once

#include <string>

#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

struct SalesTaxCodeTable;

class PELLAMOR_API SalesTaxCode : public FlatClassificationRecord {
public:
  static constexpr RecordType kType{"SalesTaxCode", foObjectTypeSalesTaxCode, foListSalesTaxCodes,
                                    &NewRecord<SalesTaxCode>};
  SalesTaxCode();

  bool IsTaxable() const noexcept { return isTaxable_; }
  const std::string& Description() const noexcept { return description_; }
  // The times as clients read them: the general date text, not fwXML's.
  std::string TimeCreatedText() const;
  std::string TimeModifiedText() const;
  // An empty collection, the same one on every call: the list is flat.
  automation::Ref<automation::Object> Children() const;

  // ---- Library-internal: Add's stores ----

  void SetDescription(const std::string& value) {
    BodiesChanged();
    description_ = value;
  }
  void SetIsTaxable(bool value) noexcept {
    BodiesChanged();
    isTaxable_ = value;
  }

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct SalesTaxCodeTable;

  automation::Ref<automation::Object> pmListObject_Children() const override { return Children(); }

  std::string description_;
  bool isTaxable_ = false;
  mutable automation::Ref<automation::Object> children_;
};

// Add's arguments, in the interface's order.
#define PELLAMOR_SALES_TAX_CODE_ADD(X) \
  X(std::string, Name) X(std::string, Description) X(bool, IsTaxable) X(bool, IsActive)
PELLAMOR_NAMED_ARGUMENTS(SalesTaxCodeAdd, PELLAMOR_SALES_TAX_CODE_ADD);

// Add: a New code under its name; master collection only. Nothing is sent
// before Commit.
class PELLAMOR_API SalesTaxCodes : public ListOf<SalesTaxCode, SalesTaxCodeAdd> {
public:
  SalesTaxCodes();

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
