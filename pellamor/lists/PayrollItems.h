// The payroll items of the company file: the wage items that employees are
// paid under (hourly, salary, sick and vacation wages, bonuses and
// commissions), which the library reads, adds and saves, and the non-wage
// items (additions, deductions, company contributions, taxes and direct
// deposits), which it only reads.
//
// The product has no modify or delete for either list, so nothing a client
// does makes an item Dirty: a wage item takes its wage type and expense
// account only while it is New, and a non-wage item takes nothing. A wage
// item's expense account is found through the company's accounts when it is
// set, and the item keeps the reference, so that its add and its saved form
// both carry the account. Employees' earnings lines and time tracking name a
// wage item through the master PayrollItemWages, which the company registers
// in its Lists.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

class pmListObjectRef;
struct PayrollItemWageTable;
struct PayrollItemNonWageTable;

class PELLAMOR_API PayrollItemWage : public FlatClassificationRecord {
public:
  static constexpr RecordType kType{"PayrollItemWage", foObjectTypePayrollItemWage, foListPayrollItemWages,
                                    &NewRecord<PayrollItemWage>};
  PayrollItemWage();

  // 0 until a wage type is set or read.
  fwEnumWageType WageType() const noexcept { return static_cast<fwEnumWageType>(wageType_); }
  // The expense account's full name.
  std::string ExpenseAccount() const;
  // Only while the item is New (0x800403EA otherwise). The account must be
  // one the company's accounts hold or find by that full name; otherwise
  // 0x800407E3 is raised and the item keeps the account it had.
  void SetExpenseAccount(const std::string& value);

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct PayrollItemWageTable;

  int32_t wageType_ = 0;
  automation::Ref<pmListObjectRef> expenseAccount_;
};

// Read from the product only; its accounts are not in its saved form.
class PELLAMOR_API PayrollItemNonWage : public FlatClassificationRecord {
public:
  static constexpr RecordType kType{"PayrollItemNonWage", foObjectTypePayrollItemNonWage, foListPayrollItemWages,
                                    &NewRecord<PayrollItemNonWage>};
  PayrollItemNonWage();

  fwEnumNonWageType NonWageType() const noexcept { return static_cast<fwEnumNonWageType>(nonWageType_); }
  std::string ExpenseAccount() const;
  std::string LiabilityAccount() const;

  // True while Errors is empty; it clears and checks nothing, since nothing
  // of the library enters an error for a record it only reads.
  bool ValidateUnder(const BodyState& state) override;

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct PayrollItemNonWageTable;

  int32_t nonWageType_ = 0;
  automation::Ref<pmListObjectRef> expenseAccount_;
  automation::Ref<pmListObjectRef> liabilityAccount_;
};

// Where it differs from the classification lists: Add works on any
// instance (Commit still only on the master), it takes the expense account
// and the wage type, and a list without a delete has no Delete.
// Add's arguments after the name, in the interface's order.
#define PELLAMOR_PAYROLL_ITEM_WAGE_ADD(X) X(std::string, ExpenseAccount) X(fwEnumWageType, WageType)
PELLAMOR_NAMED_ARGUMENTS(PayrollItemWageAdd, PELLAMOR_PAYROLL_ITEM_WAGE_ADD);

class PELLAMOR_API PayrollItemWages : public ListOf<PayrollItemWage> {
public:
  PayrollItemWages();

  // A New item under its name; the account is set first, so an account that
  // does not resolve (an omitted one too) raises 0x800407E3 and adds nothing.
  automation::Ref<PayrollItemWage> Add(const std::string& Name, const PayrollItemWageAdd& given = {});

  const automation::MemberTable* Members() const noexcept override;
};

// The query family of the classification lists and nothing else: no add,
// commit, delete or save files. Its pmList answers to the wage items' list
// type.
class PELLAMOR_API PayrollItemNonWages : public ListOf<PayrollItemNonWage> {
public:
  PayrollItemNonWages();
  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
