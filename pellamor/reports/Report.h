// A report of the accounting product, as a client runs it: choose it with
// BaseReport, set the period, the filters and the layout, and Refresh; then
// read ColumnHeaders and ReportRows.
//
// Refresh turns the settings into one report query (the text SaveToXml
// gives, which is also the saved form of a report definition that
// LoadFromXml reads back), sends it on the thread's session, and reads the
// answer into the response model with every row's indent level.
//
// The report keeps its settings between calls, and some of what one call
// does stays for the next, on purpose, as clients have come to rely on it:
// - SaveToXml (and so every Refresh) zeroes the three counts and empties
//   ReportRows before anything else, even when it then fails.
// - The defaults that SaveToXml fills in (SummarizeColumnsBy and
//   SummarizeRowsBy of the custom reports, the twelve columns of a custom
//   detail report) stay in the settings as if the client had set them.
// - ColumnHeaders.UserSet outlives a refresh, and a refresh leaves the
//   response's columns in ColumnHeaders: the next request of a detail-kind
//   report asks for exactly those columns (and fails with 0x800403EF when
//   one of them was a column of a type the product called unsupported).
// - When the product answers 3151 (it cannot make the report so), Refresh
//   asks once more without ReturnRows (when the message names it) or
//   without Basis, and the setting stays cleared for later requests.
// - Title and Subtitle keep their values when a response lacks them.
//
// New reports start with every number at 0, every flag off, every text
// empty and both dates at the zero date; ColumnHeaders, ReportRows and
// Filters are created empty on first use, and again after a client set one
// to nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/ReportEnumTypes.h"
#include "pellamor/reports/ReportModel.h"
#include "pellamor/reports/rptFilters.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"
#include "platform/xml/Dom.h"

namespace pellamor {

class rptDescriptor;
class xmlBldr;

class PELLAMOR_API Report final : public LibraryObject {
public:
  Report();
  ~Report() override;

  // ---- What the last response said ----
  std::string Title() const { return title_; }
  void SetTitle(std::string value) { title_ = std::move(value); }
  std::string Subtitle() const { return subtitle_; }
  void SetSubtitle(std::string value) { subtitle_ = std::move(value); }
  int32_t MaxRows() const noexcept { return maxRows_; }
  void SetMaxRows(int32_t value) noexcept { maxRows_ = value; }
  int32_t MaxColumns() const noexcept { return maxColumns_; }
  void SetMaxColumns(int32_t value) noexcept { maxColumns_ = value; }
  int32_t ColumnTitleRows() const noexcept { return columnTitleRows_; }
  void SetColumnTitleRows(int32_t value) noexcept { columnTitleRows_ = value; }
  automation::Ref<rptColumnHeaders> ColumnHeaders();
  void SetColumnHeaders(const automation::Ref<rptColumnHeaders>& value) { columnHeaders_ = value; }
  automation::Ref<rptRows> ReportRows();
  void SetReportRows(const automation::Ref<rptRows>& value) { reportRows_ = value; }

  // ---- Settings ----
  // The product shows the report itself; Refresh then reads nothing back.
  bool DisplayReport() const noexcept { return displayReport_; }
  void SetDisplayReport(bool value) noexcept { displayReport_ = value; }
  // Budget reports: the fiscal year, 0 meaning 2003.
  int16_t BudgetFiscalYear() const noexcept { return budgetFiscalYear_; }
  void SetBudgetFiscalYear(int16_t value) noexcept { budgetFiscalYear_ = value; }
  fwEnumReportBudgetCriterion BudgetCriterion() const noexcept { return budgetCriterion_; }
  void SetBudgetCriterion(fwEnumReportBudgetCriterion value) noexcept { budgetCriterion_ = value; }
  fwEnumReportBudgetSummarizeColsBy BudgetSummarizeColumnsBy() const noexcept { return budgetColumnsBy_; }
  void SetBudgetSummarizeColumnsBy(fwEnumReportBudgetSummarizeColsBy value) noexcept { budgetColumnsBy_ = value; }
  fwEnumReportBudgetSummarizeRowsBy BudgetSummarizeRowsBy() const noexcept { return budgetRowsBy_; }
  void SetBudgetSummarizeRowsBy(fwEnumReportBudgetSummarizeRowsBy value) noexcept { budgetRowsBy_ = value; }
  // The report, a code of the report table; 0 is refused when the request
  // is built.
  fwEnumReports BaseReport() const noexcept { return baseReport_; }
  void SetBaseReport(fwEnumReports value) noexcept { baseReport_ = value; }
  automation::Date StartDate() const noexcept { return startDate_; }
  void SetStartDate(automation::Date value) noexcept { startDate_ = value; }
  automation::Date EndDate() const noexcept { return endDate_; }
  void SetEndDate(automation::Date value) noexcept { endDate_ = value; }
  automation::Ref<rptFilters> Filters();
  void SetFilters(const automation::Ref<rptFilters>& value) { filters_ = value; }
  fwEnumReportColSortFields SummarizeRowsBy() const noexcept { return summarizeRowsBy_; }
  void SetSummarizeRowsBy(fwEnumReportColSortFields value) noexcept { summarizeRowsBy_ = value; }
  bool InUseAccountsOnly() const noexcept { return inUseAccountsOnly_; }
  void SetInUseAccountsOnly(bool value) noexcept { inUseAccountsOnly_ = value; }
  bool BalanceAsOfReportEndDate() const noexcept { return balanceAsOfReportEndDate_; }
  void SetBalanceAsOfReportEndDate(bool value) noexcept { balanceAsOfReportEndDate_ = value; }
  fwEnumReportColSortFields SummarizeColumnsBy() const noexcept { return summarizeColumnsBy_; }
  void SetSummarizeColumnsBy(fwEnumReportColSortFields value) noexcept { summarizeColumnsBy_ = value; }
  bool IncludeSubColumns() const noexcept { return includeSubColumns_; }
  void SetIncludeSubColumns(bool value) noexcept { includeSubColumns_ = value; }
  fwEnumReportCalendar ReportCalendar() const noexcept { return reportCalendar_; }
  void SetReportCalendar(fwEnumReportCalendar value) noexcept { reportCalendar_ = value; }
  fwEnumReportReturnRowCol ReturnRows() const noexcept { return returnRows_; }
  void SetReturnRows(fwEnumReportReturnRowCol value) noexcept { returnRows_ = value; }
  fwEnumReportReturnRowCol ReturnColumns() const noexcept { return returnColumns_; }
  void SetReturnColumns(fwEnumReportReturnRowCol value) noexcept { returnColumns_ = value; }
  // Both need fwXML 3.0 (0x800403ED below it, nothing stored).
  fwEnumReportDetailLevelFilter DetailLevelFilter() const noexcept { return detailLevelFilter_; }
  void SetDetailLevelFilter(fwEnumReportDetailLevelFilter value);
  fwEnumReportPostingStatusFilter PostingStatusFilter() const noexcept { return postingStatusFilter_; }
  void SetPostingStatusFilter(fwEnumReportPostingStatusFilter value);
  // "Cash", "Accrual" or empty. Cash and accrual are taken in any case and
  // stored so; the empty text and "None" store the empty text; anything
  // else is 0x80040A2A and Basis keeps its value.
  std::string Basis() const { return basis_; }
  void SetBasis(const std::string& value);
  // Setting a macro also sets StartDate and EndDate to the period it names
  // today (platform/system/DateMacros.h); "All", "Custom" (25) and values
  // outside the table leave them. The request carries the macro, or for 25
  // the two dates.
  fwEnumReportDateMacro DateMacro() const noexcept { return dateMacro_; }
  void SetDateMacro(fwEnumReportDateMacro value);

  // ---- Methods ----
  // The request element alone, without declaration or envelope; see the
  // class comment for what it changes on the report.
  std::string SaveToXml();
  // Sends the request and reads the answer; always 0, or raises. A status
  // other than 0 is raised with its number and message, from
  // "Pellamor:Reports", after the one retry on 3151. An answer of another
  // kind than the request's is error 0x80040405 (the response could not be
  // read), as FromDom's are.
  int32_t Refresh();
  // Reads a report query response element: empties the headers (UserSet
  // stays), then reads the element's first child, the report, which obj
  // refers to on return. Rows are appended to ReportRows; no indent levels.
  // MaxRows is the report's NumRows, which must count the rows of its
  // ReportData: a report that says otherwise is error 0x80040405.
  void FromDom(xmldom::Node& obj);
  // Reads a saved definition's request element into the settings: every
  // setting the element does not mention goes back to a new report's value
  // (an element without children changes nothing). A value that names
  // nothing raises 0x800403F0 and changes nothing.
  void FromDomString(const xmldom::Node& obj);
  // Parses a saved definition and reads its document element (a
  // declaration or comment may come before it), or the one report query of
  // a whole request; a text without one, such as a text that does not parse
  // or a request of no report query or of several, fails with error 91 and
  // changes nothing. A definition without children clears the filters and
  // nothing else. Returns the empty variant.
  automation::Variant LoadFromXml(const std::string& XMLString);

  // Sets every row's IndentLevel by the rule that the report's kind takes.
  void ComputeIndentLevels();

  const automation::MemberTable* Members() const noexcept override;

private:
  PELLAMOR_LOCAL void WriteRequestBody(xmlBldr& builder, const rptDescriptor& descriptor);
  PELLAMOR_LOCAL void WriteBudget(xmlBldr& builder);
  PELLAMOR_LOCAL void WritePeriod(xmlBldr& builder, const rptDescriptor& descriptor);
  PELLAMOR_LOCAL void WriteDetailLayout(xmlBldr& builder, fwEnumReportType kind);
  PELLAMOR_LOCAL void WriteSummaryLayout(xmlBldr& builder);
  void ReadReport(const xmldom::Node& report);
  // The settings back to a new report's, then each element of the definition.
  void ReadDefinition(const xmldom::Node& definition);
  void ResetDefinitionSettings();
  void ReadDefinitionElement(const xmldom::Node& element);
  bool ReadBudgetElement(std::string_view name, const std::string& text);
  bool ReadOutputElement(std::string_view name, const std::string& text);
  xmldom::Document SendRequest();

  std::string title_;
  std::string subtitle_;
  int32_t maxRows_ = 0;
  int32_t maxColumns_ = 0;
  int32_t columnTitleRows_ = 0;
  automation::Ref<rptColumnHeaders> columnHeaders_;
  automation::Ref<rptRows> reportRows_;
  bool displayReport_ = false;
  int16_t budgetFiscalYear_ = 0;
  fwEnumReportBudgetCriterion budgetCriterion_{};
  fwEnumReportBudgetSummarizeColsBy budgetColumnsBy_{};
  fwEnumReportBudgetSummarizeRowsBy budgetRowsBy_{};
  fwEnumReports baseReport_{};
  automation::Date startDate_;
  automation::Date endDate_;
  automation::Ref<rptFilters> filters_;
  fwEnumReportColSortFields summarizeRowsBy_{};
  bool inUseAccountsOnly_ = false;
  bool balanceAsOfReportEndDate_ = false;
  fwEnumReportColSortFields summarizeColumnsBy_{};
  bool includeSubColumns_ = false;
  fwEnumReportCalendar reportCalendar_{};
  fwEnumReportReturnRowCol returnRows_{};
  fwEnumReportReturnRowCol returnColumns_{};
  fwEnumReportDetailLevelFilter detailLevelFilter_{};
  fwEnumReportPostingStatusFilter postingStatusFilter_{};
  std::string basis_;
  fwEnumReportDateMacro dateMacro_{};
  // The builder every Refresh sends with, made on first use.
  automation::Ref<xmlBldr> builder_;
};

}  // namespace pellamor
