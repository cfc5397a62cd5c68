// The payment terms of the company file: standard terms (due a number of
// days after the posting date) and date-driven terms (due on a day of the
// month), each a record class of its own, and the one collection that holds
// both under one key space, their names.
//
// Both records answer pmTerm, through which invoices and bills compute their
// due and discount dates. Terms are added and deleted but never modified, so
// every value a client sets can be set only while the record is New, and no
// term ever becomes Dirty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

struct StandardTermTable;
struct DateDrivenTermTable;
struct ClassificationShape;
template <class R, const ClassificationShape& S> struct TermFields;

// What both kinds of terms hold besides their own rules: the name, the
// active flag and the discount percent (2 means 2 %).
class PELLAMOR_API TermRecord : public FlatClassificationRecord, public pmTerm {
public:
  automation::Currency DiscountPercent() const noexcept { return discountPercent_; }
  // The product's word for the kind ("StandardTerms"), which names the
  // record's errors.
  std::string_view RecordWord() const override;

  const automation::MemberTable* Members() const noexcept override = 0;

protected:
  TermRecord(const RecordType& type, const RecordTables& tables);

  template <class R, const ClassificationShape& S> friend struct TermFields;

  automation::Currency pmTerm_DiscountPercent() const override { return discountPercent_; }

  automation::Currency discountPercent_;
};

class PELLAMOR_API StandardTerm : public TermRecord {
public:
  static constexpr RecordType kType{"StandardTerms", foObjectTypeStandardTerms, foListTerms,
                                    &NewRecord<StandardTerm>};
  StandardTerm();

  // The days are texts to clients: the decimal text of the number; a Let
  // reads its text as a 16-bit number (error 13 or 6 when it is none).
  std::string DueDays() const { return std::to_string(dueDays_); }
  void SetDueDays(const std::string& value);
  std::string DiscountDays() const { return std::to_string(discountDays_); }
  void SetDiscountDays(const std::string& value);
  // The posting date plus DueDays days; the time of day stays.
  automation::Date CalculateDueDate(automation::Date PostDate) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct StandardTermTable;

  bool pmTerm_IsDateDriven() const override { return false; }
  automation::Date pmTerm_CalculateDueDate(automation::Date PostDate) const override {
    return CalculateDueDate(PostDate);
  }
  // The posting date plus DiscountDays days; no date when DiscountDays is 0.
  automation::Date pmTerm_CalculateDiscountDate(automation::Date PostDate) const override;

  int16_t dueDays_ = 0;
  int16_t discountDays_ = 0;
};

// Due on DayOfMonthDue of the posting month, or of the next month when the
// posting date lies more than DueNextMonthDays days after that month's due
// day. A day beyond a month's end carries into the next month (the 31st of
// April is 1 May) and day 0 is the previous month's last day, as the
// calendar functions of the platform count them.
//
// The discount date is DiscountDayOfMonth of the month that the due date
// falls in by the rule above, and never later than the due date: terms
// "10th, discount to the 5th" posted on 20 March (moved to April) give the
// discount until 5 April, and a discount day past the due day gives the due
// date itself. So a discount date never lies in a month before the one the
// payment is due in, and never after the payment is due.
class PELLAMOR_API DateDrivenTerm : public TermRecord {
public:
  static constexpr RecordType kType{"DateDrivenTerms", foObjectTypeDateDrivenTerms, foListTerms,
                                    &NewRecord<DateDrivenTerm>};
  DateDrivenTerm();

  int16_t DayOfMonthDue() const noexcept { return dayOfMonthDue_; }
  int16_t DueNextMonthDays() const noexcept { return dueNextMonthDays_; }
  int16_t DiscountDayOfMonth() const noexcept { return discountDayOfMonth_; }
  // A due date in December 9999 that moves on lies beyond the calendar:
  // error 5, as the platform's date functions raise it.
  automation::Date CalculateDueDate(automation::Date PostDate) const;

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct DateDrivenTermTable;

  // The year and month (1 to 12) the payment falls due in.
  struct DueMonth {
    int year;
    int month;
  };
  DueMonth DueMonthOf(automation::Date PostDate) const;

  bool pmTerm_IsDateDriven() const override { return true; }
  automation::Date pmTerm_CalculateDueDate(automation::Date PostDate) const override {
    return CalculateDueDate(PostDate);
  }
  automation::Date pmTerm_CalculateDiscountDate(automation::Date PostDate) const override;

  int16_t dayOfMonthDue_ = 0;
  int16_t dueNextMonthDays_ = 0;
  int16_t discountDayOfMonth_ = 0;
};

// Which kinds of terms a terms query reads or a delete names. No
// enumeration table holds it, so it stands here rather than among the
// library's tables.
enum fwEnumTermsType : int32_t {
  fwTerms = 0,  // both kinds
  fwStandardTerms = 1,
  fwDateDrivenTerms = 2,
};

// The typed constructors' arguments, each in the interface's order.
#define PELLAMOR_STANDARD_TERM_ADD(X)                                                               \
  X(std::string, Name) X(bool, IsActive) X(int16_t, DueDays) X(int16_t, DiscountDays)            \
  X(automation::Currency, DiscountPercent)
PELLAMOR_NAMED_ARGUMENTS(StandardTermAdd, PELLAMOR_STANDARD_TERM_ADD);
#define PELLAMOR_DATE_DRIVEN_TERM_ADD(X)                                                             \
  X(std::string, Name) X(int16_t, DayOfMonthDue) X(bool, IsActive) X(int16_t, DiscountDayOfMonth) \
  X(automation::Currency, DiscountPercent) X(int16_t, DueNextMonthDays)
PELLAMOR_NAMED_ARGUMENTS(DateDrivenTermAdd, PELLAMOR_DATE_DRIVEN_TERM_ADD);

// The queries' optional arguments: the kind asked for stands first, but for
// the date span's, where it stands last.
#define PELLAMOR_TERMS_QUERY(X) X(fwEnumTermsType, TermsType) X(int32_t, MaxReturned) X(std::string, sMDBPath)
PELLAMOR_NAMED_ARGUMENTS(TermsQuery, PELLAMOR_TERMS_QUERY);
#define PELLAMOR_TERMS_DATE_SPAN_QUERY(X) X(int32_t, MaxReturned) X(std::string, sMDBPath) X(fwEnumTermsType, TermsType)
PELLAMOR_NAMED_ARGUMENTS(TermsDateSpanQuery, PELLAMOR_TERMS_DATE_SPAN_QUERY);

// The terms list. A record's kind follows the element it is read from
// (StandardTermsRet, DateDrivenTermsRet); the typed queries read one kind or
// both, while a lookup by name or ListID always finds either kind.
class PELLAMOR_API Terms : public ListCollection {
public:
  Terms();
  ~Terms() override;

  automation::Ref<Record> Item(const automation::Variant& vntIndexKey) const {
    return ListCollection::Item(vntIndexKey);
  }
  // A New record under its name; master collection only. Nothing is sent
  // before Commit.
  automation::Ref<StandardTerm> AddStandard(const StandardTermAdd& given = {});
  automation::Ref<DateDrivenTerm> AddDateDriven(const DateDrivenTermAdd& given = {});
  // TermType names the kind the product deletes (fwStandardTerms or
  // fwDateDrivenTerms); any other raises 0x8004076C before anything is sent.
  int32_t Delete(const std::string& ListID, fwEnumTermsType TermType, std::optional<bool> bRemove = {});

  // The typed queries: a TermsType other than 0, 1 or 2 raises "Bad type in
  // GetByType" before anything is sent.
  int32_t GetAll(const TermsQuery& given = {});
  int32_t GetActive(const TermsQuery& given = {});
  int32_t GetByNameRange(const std::string& FromName, const std::string& ToName, const TermsQuery& given = {});
  int32_t GetByNameMatch(const std::string& MatchString, fwEnumMatchType MatchType, const TermsQuery& given = {});
  // TermsType narrows this query as it does the others.
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const TermsDateSpanQuery& given = {});

  // Library-internal: the Add of one kind, its arguments in slot order.
  automation::Ref<Record> AddOfKind(fwEnumTermsType kind, automation::ArgumentsView args);

  const automation::MemberTable* Members() const noexcept override;

private:
  class TypedQuery;

  // The stem and export name of the query being written: the kind's word.
  std::string QueryWord() const;

  // The kind the query being written reads; both kinds between queries.
  fwEnumTermsType queryType_ = fwTerms;
};

}  // namespace pellamor
