/*
 * Builds a report query from a report's settings, sends it, and reads the answer back into
 * headers, rows and counts. The request side runs from SaveToXml through WriteRequestBody, which
 * picks the budget, detail or summary writer by the kind of the report's descriptor. The answer
 * side runs from Refresh through FromDom and ReadReport, and the indent levels are worked out
 * last. Saved definitions take a third path, from LoadFromXml through FromDomString to
 * ReadDefinition, and end in the same fields that the writers read. The writers and the answer
 * reader both change those fields, so one call can shape the next request.
 */
#include "pellamor/reports/Report.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "pellamor/core/DocumentVariant.h"
#include "pellamor/core/DomElements.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/VersionGates.h"
#include "pellamor/core/rptDescriptor.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/reports/ReportIndent.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"
#include "platform/automation/VbConvert.h"
#include "platform/processor/Statuses.h"
#include "platform/system/DateMacros.h"

namespace pellamor {

using automation::New;
using automation::Ref;
using automation::Variant;

namespace {

// The request kinds by the descriptor's ReportType (1 to 10); any other
// type has no kind name and takes the summary layout.
constexpr std::array<std::string_view, 10> RequestKinds = {
    "Aging", "BudgetSummary", "CustomSummary", "CustomDetail", "GeneralSummary",
    "GeneralDetail", "Job", "Time", "PayrollDetail", "PayrollSummary",
};

// Types count from 1 and the array from 0: type 3 reads index 2, "CustomSummary". Type 0 or 11
// gives an empty name, so the callers build a tag without a prefix.
std::string KindOf(fwEnumReportType type) {
  if (type < 1 || type > static_cast<int32_t>(RequestKinds.size())) return {};
  return std::string(RequestKinds[static_cast<size_t>(type) - 1]);
}

// Decides between WriteDetailLayout and WriteSummaryLayout. The custom summary kind counts as
// detail here, so it can carry IncludeColumn elements and does not send ReturnRows, ReturnCols or
// a calendar.
bool IsDetailKind(fwEnumReportType type) {
  return type == ReportTypeAging || type == ReportTypeCustomSummary || type == ReportTypeCustomDetail ||
         type == ReportTypeGeneralDetail || type == ReportTypePayrollDetail;
}

// The kinds whose requests take no basis.
bool TakesBasis(fwEnumReportType type) {
  // False for aging, job and the two payroll kinds. WriteRequestBody then drops a stored basis
  // without an error, and the setting itself stays.
  return type != ReportTypeAging && type != ReportTypeJob && type != ReportTypePayrollDetail &&
         type != ReportTypePayrollSummary;
}

// The columns a custom detail report asks for until someone chose others.
constexpr std::array<fwEnumReportFields, 12> DefaultCustomDetailColumns = {
    fwFldTxnType, fwFldDate,    fwFldTxnNumber,     fwFldName,          fwFldMemo,  fwFldAccount,
    fwFldClass,   fwFldClearedStatus, fwFldSplitAccount, fwFldDebit, fwFldCredit, fwFldOpenBalance,
};

// The fixed texts of ReturnRows and ReturnCols; nothing for other values.
const char* ReturnText(fwEnumReportReturnRowCol value) {
  // Null tells WriteSummaryLayout to leave the element out altogether, so a value outside these
  // three never reaches the request as text.
  switch (value) {
  case fwReportReturnActiveOnly: return "ActiveOnly";
  case fwReportReturnNonZero: return "NonZero";
  case fwReportReturnAll: return "All";
  default: return nullptr;
  }
}

// The descriptor's request tag: its fwXML value where it has one, else its
// name without blanks.
std::string RequestTag(const rptDescriptor& descriptor) {
  const std::string tag = descriptor.XMLTag();
  return tag.empty() ? descriptor.CollectionKey() : tag;
}

// The report's row of the report table; a code outside it is the table's
// own index error.
Ref<rptDescriptor> DescriptorOf(fwEnumReports code) {
  return EnumTable(foeReport).Item(Variant(static_cast<int32_t>(code))).As<rptDescriptor>();
}

// The reports whose rows nest by the full names of their records; every
// other report nests by its totals.
bool NestsByRowPath(fwEnumReports report) {
  return report == fwRptCheckDetail || report == fwRptJournal || report == fwRptTxnListByCustomer ||
         report == fwRptTxnListByDate || report == fwRptTxnListByVendor;
}

int32_t DecimalCount(const std::string& text) { return automation::CLng(automation::TextToDouble(text)); }

constexpr std::string_view ReportsSource = "Pellamor:Reports";

// Never returns, so callers need no path after it. The reason becomes part of the message of the
// one error number used for answers that cannot be read.
[[noreturn]] void RaiseUnreadable(const std::string& reason) {
  throw automation::ComError(errors::ResponseUnreadable.number, std::string(ReportsSource),
                             errors::ResponseUnreadable.Describe(reason));
}

// An answer of another kind than the request's (a list's, another report
// kind's) holds no report: read as one, it would be an empty report.
void RequireAnswerTo(const xmldom::Node& answer, const std::string& expected) {
  // The comparison is exact, case included: a request of kind Job accepts JobReportQueryRs and
  // nothing else.
  const std::string_view name = answer.ElementBaseName();
  if (name != expected) RaiseUnreadable("it answers with " + std::string(name) + ", not " + expected);
}

}  // namespace

// Constructor and destructor are defined here because the header only declares xmlBldr, and this
// is where the type behind builder_ is complete.
Report::Report() = default;
Report::~Report() = default;

// The code here goes through this accessor, and through the two below, instead of touching the
// field: the field is null until first use and again after a client has set it to nothing.
Ref<rptColumnHeaders> Report::ColumnHeaders() {
  if (!columnHeaders_) columnHeaders_ = New<rptColumnHeaders>();
  return columnHeaders_;
}

Ref<rptRows> Report::ReportRows() {
  if (!reportRows_) reportRows_ = New<rptRows>();
  return reportRows_;
}

Ref<rptFilters> Report::Filters() {
  if (!filters_) filters_ = New<rptFilters>();
  return filters_;
}

// The version check comes before the assignment, so a session that is too old raises and leaves
// the earlier value in place.
void Report::SetDetailLevelFilter(fwEnumReportDetailLevelFilter value) {
  RequireVersion(FwXML(3));
  detailLevelFilter_ = value;
}

void Report::SetPostingStatusFilter(fwEnumReportPostingStatusFilter value) {
  RequireVersion(FwXML(3));
  postingStatusFilter_ = value;
}

// Only the two real bases are compared without regard to case: "cash" is stored as "Cash", while
// "None" must be spelled just so. ReadReport passes the basis named in an answer through here too,
// so a refresh can replace the client's setting, and an unknown basis in an answer raises.
void Report::SetBasis(const std::string& value) {
  if (automation::EqualsNoCase(value, "Cash"))
    basis_ = "Cash";
  else if (automation::EqualsNoCase(value, "Accrual"))
    basis_ = "Accrual";
  else if (value.empty() || value == "None")
    basis_.clear();
  else
    throw errors::InvalidReportBasis.Error("pellamor");
}

void Report::SetDateMacro(fwEnumReportDateMacro value) {
  dateMacro_ = value;
  // The dates are worked out once, at the time of this call. A report kept past midnight still
  // shows the old dates, while its request goes on naming the macro.
  if (const auto period = winsys::ReportDatePeriod(value, winsys::Today())) {
    startDate_ = period->start;
    endDate_ = period->end;
  }
}

// ---- The request ----

std::string Report::SaveToXml() {
  maxRows_ = 0;
  maxColumns_ = 0;
  columnTitleRows_ = 0;
  ReportRows()->Clear();
  // Code 0 is caught before the table lookup and gets its own error. Any other code that the table
  // lacks raises from DescriptorOf on the next line.
  if (baseReport_ == 0) throw errors::InvalidBaseReport.Error();
  const Ref<rptDescriptor> descriptor = DescriptorOf(baseReport_);
  // A descriptor of type 5 gives GeneralSummaryReportQueryRq. Refresh builds the name of the
  // answer it expects from the same kind, ending in Rs, so the two must change together.
  const std::string request = KindOf(descriptor->ReportType()) + "ReportQueryRq";
  // The text is built in a builder of its own, so a client can call SaveToXml without disturbing
  // builder_, which Refresh sends with.
  const Ref<xmlBldr> builder = New<xmlBldr>();
  builder->OpenAggregateOnly(request);
  WriteRequestBody(*builder, *descriptor);
  builder->EndAggregate(request);
  return builder->GetXML();
}

void Report::WriteRequestBody(xmlBldr& builder, const rptDescriptor& descriptor) {
  const fwEnumReportType type = descriptor.ReportType();
  const std::string kind = KindOf(type);
  // The kind names the element and the descriptor's tag is its content. ReadDefinitionElement
  // recognises this element again by its ending, which is how a saved request finds its report.
  builder.CreateElement(kind + "ReportType", RequestTag(descriptor));
  if (displayReport_) builder.CreateElement("DisplayReport", "1");
  if (type == ReportTypeBudget) {
    WriteBudget(builder);
    return;
  }
  WritePeriod(builder, descriptor);
  Filters()->WriteTo(builder);
  // Reading a saved definition stores this filter without a version check, so the session is
  // tested again here. Below 3.0 the element is left out and nothing is raised.
  const bool reachesThree = SessionReaches(FwXML(3));
  if (reachesThree && detailLevelFilter_ != 0)
    builder.CreateElement("ReportDetailLevelFilter", EnumToXMLTag(detailLevelFilter_, foeReportDetailLevelFilterEnum));
  if (IsDetailKind(type))
    WriteDetailLayout(builder, type);
  else
    WriteSummaryLayout(builder);
  // The basis needs a session of at least 2.1 and a kind that takes one. If either is lacking the
  // request goes out without it, and basis_ is kept for later requests.
  if (SessionReaches(FwXML(2, 1)) && !basis_.empty() && TakesBasis(type)) builder.CreateElement("ReportBasis", basis_);
}

// A budget request carries its year and criteria and nothing else: no
// period, filter, layout or basis.
void Report::WriteBudget(xmlBldr& builder) {
  builder.CreateElement("FiscalYear", budgetFiscalYear_ == 0 ? "2003" : std::to_string(budgetFiscalYear_));
  // The budget settings are written by their descriptions, unlike the enumerations of the other
  // layouts, which are written by their XML tags. A value of 0 means not chosen and writes no
  // element.
  if (budgetCriterion_ != 0)
    builder.CreateElement("BudgetCriterion", EnumToDescription(budgetCriterion_, foeReportBudgetCriterion));
  if (budgetColumnsBy_ != 0)
    builder.CreateElement("SummarizeBudgetColumnsBy",
                          EnumToDescription(budgetColumnsBy_, foeReportBudgetSumColsByEnum));
  if (budgetRowsBy_ != 0)
    builder.CreateElement("SummarizeBudgetRowsBy", EnumToDescription(budgetRowsBy_, foeReportBudgetSumRowsByEnum));
}

void Report::WritePeriod(xmlBldr& builder, const rptDescriptor& descriptor) {
  // The macro decides whether a period is sent at all. A client that sets StartDate and EndDate
  // but leaves the macro at 0 sends no period; the two dates count only under DateMacroCustom.
  if (descriptor.NoDateAllowed() || dateMacro_ <= 0) return;
  if (dateMacro_ == DateMacroCustom) {
    builder.OpenAggregateOnly("ReportPeriod");
    builder.CreateElement("FromReportDate", ModConvertDtypes::DateToXML(startDate_));
    builder.CreateElement("ToReportDate", ModConvertDtypes::DateToXML(endDate_));
    builder.EndAggregate("ReportPeriod");
    return;
  }
  builder.CreateElement("ReportDateMacro", EnumToXMLTag(dateMacro_, foeReportDateMacro));
}

// Fills in the defaults of the two custom kinds first and writes afterwards, so each test for 0
// below already sees the default. The posting status needs a session of 3.0, for the same reason
// as the detail level filter.
void Report::WriteDetailLayout(xmlBldr& builder, fwEnumReportType type) {
  if (SessionReaches(FwXML(3)) && postingStatusFilter_ != 0)
    builder.CreateElement("ReportPostingStatusFilter",
                          EnumToXMLTag(postingStatusFilter_, foeReportPostingStatusFilter));
  // The two custom kinds get different defaults. A new custom summary report sends both elements,
  // columns by total only and rows by income statement; a new custom detail report sends only the
  // rows element, by total only. The other detail kinds send neither until a client chooses.
  if (summarizeColumnsBy_ == 0 && type == ReportTypeCustomSummary) summarizeColumnsBy_ = fwRptColSortTotalOnly;
  if (summarizeColumnsBy_ != 0)
    builder.CreateElement("SummarizeColumnsBy", EnumToXMLTag(summarizeColumnsBy_, foeReportColSortFields));
  if (summarizeRowsBy_ == 0 && type == ReportTypeCustomDetail) summarizeRowsBy_ = fwRptColSortTotalOnly;
  if (summarizeRowsBy_ == 0 && type == ReportTypeCustomSummary) summarizeRowsBy_ = fwRptColSortIncomeStatement;
  if (summarizeRowsBy_ != 0)
    builder.CreateElement("SummarizeRowsBy", EnumToXMLTag(summarizeRowsBy_, foeReportColSortFields));

  // The reference outlives the temporary Ref that ColumnHeaders returns, because columnHeaders_
  // goes on owning the object.
  rptColumnHeaders& headers = *ColumnHeaders();
  // The second test of UserSet relies on Add having marked the headers as chosen, so the defaults
  // are written in the same pass. Headers that a client has already chosen are left alone.
  if (!headers.UserSet() && type == ReportTypeCustomDetail)
    for (const fwEnumReportFields field : DefaultCustomDetailColumns) headers.Add(field);
  // Blank columns are stepped over: a list of twelve headers with one blank among them sends
  // eleven IncludeColumn elements.
  if (headers.UserSet())
    for (const rptColumnHeader* header : headers.Headers())
      if (header->Field() != fwFldBlank)
        builder.CreateElement("IncludeColumn", EnumToXMLTag(header->Field(), foeReportField));

  // Both flags are written only when on. Leaving the element out stands for off, and a loaded
  // definition without it comes back as off too.
  if (inUseAccountsOnly_) builder.CreateElement("IncludeAccounts", "InUse");
  if (balanceAsOfReportEndDate_) builder.CreateElement("ReportOpenBalanceAsOf", "ReportEndDate");
}

// Settings that belong to the detail layout, such as chosen columns or the posting status, are
// passed over here without an error and stay on the report.
void Report::WriteSummaryLayout(xmlBldr& builder) {
  if (summarizeColumnsBy_ != 0)
    builder.CreateElement("SummarizeColumnsBy", EnumToXMLTag(summarizeColumnsBy_, foeReportColSortFields));
  if (includeSubColumns_) builder.CreateElement("IncludeSubcolumns", "true");
  if (reportCalendar_ != 0) builder.CreateElement("ReportCalendar", EnumToXMLTag(reportCalendar_, foeReportCalendar));
  if (const char* rows = ReturnText(returnRows_)) builder.CreateElement("ReturnRows", rows);
  if (const char* columns = ReturnText(returnColumns_)) builder.CreateElement("ReturnCols", columns);
}

// ---- Refresh ----

xmldom::Document Report::SendRequest() {
  // The builder is a member so that Refresh can still ask it for the error number and message
  // after a send that brought no answer.
  if (!builder_) builder_ = New<xmlBldr>();
  const std::string request = SaveToXml();
  // The same builder serves every send, and one Refresh can send twice, so it is cleared before
  // each request text goes in.
  builder_->NewClear();
  builder_->InsertRawXML(request);
  return builder_->NewSendRequest();
}

// The status is read by attribute name and decoded, so a message with "&"
// reads as the product wrote it.
int32_t Report::Refresh() {
  // Limits the loop to two requests. Each pass builds the request anew from the settings, which is
  // how a setting cleared below takes effect on the second.
  bool retried = false;
  for (;;) {
    const xmldom::Document response = SendRequest();
    // The response is not looked at in this case, not even its status. ReportRows is empty and the
    // counts are 0 by now, because SaveToXml has cleared them.
    if (displayReport_) return 0;
    xmldom::Node answer = FirstResponseElement(response);
    if (!answer) throw automation::ComError(builder_->ErrNumber(), std::string(ReportsSource), builder_->ErrMsg());
    // The kind is checked before the status, so an answer of the wrong kind is reported as
    // unreadable even when it carries an error status of its own.
    RequireAnswerTo(answer, KindOf(DescriptorOf(baseReport_)->ReportType()) + "ReportQueryRs");
    const Answer status = AnswerOf(answer);
    if (status.status == 0) {
      // An answer with status 0 but no children is a success with no rows: the counts stay at the
      // 0 that SaveToXml left, and the headers are not touched because FromDom is not called.
      if (answer.HasChildNodes()) FromDom(answer);
      ComputeIndentLevels();
      return 0;
    }
    // Only the first such status leads to a retry. A second one falls through to the throw below,
    // with the product's message from the second answer.
    if (status.status == processor::status::ReportCannotBeMade && !retried) {
      retried = true;
      if (status.message.find("ReturnRows") != std::string::npos)
        returnRows_ = fwEnumReportReturnRowCol{};
      else
        basis_.clear();
      continue;
    }
    throw automation::ComError(status.status, std::string(ReportsSource), status.message);
  }
}

// Works on all rows together, so it must run after the last row is read. FromDom does not call it;
// a client that reads a response by itself calls it afterwards.
void Report::ComputeIndentLevels() {
  const std::vector<rptRow*> rows = ReportRows()->Rows();
  if (NestsByRowPath(baseReport_))
    IndentByRowPath(rows);
  else
    IndentByTotals(rows);
}

// ---- Reading a response ----

void Report::FromDom(xmldom::Node& obj) {
  // The headers are emptied before the test for children, so even an empty response costs the
  // report its old columns. Rows are not emptied here: in Refresh, SaveToXml has done that
  // already.
  ColumnHeaders()->Reset();
  if (!obj.HasChildNodes()) return;
  obj = obj.FirstChild();
  ReadReport(obj);
}

void Report::ReadReport(const xmldom::Node& report) {
  // Kept apart from maxRows_ so that a missing NumRows differs from a stated 0, and so that
  // NumRows may stand before or after ReportData: the two are compared only once the loop is over.
  std::optional<int32_t> statedRows;
  // Counts the rows of this response alone, since FromDom appends. With 5 rows already in the
  // collection and 3 in the answer, a NumRows of 3 matches although the collection then holds 8.
  int32_t rowsRead = 0;
  for (const xmldom::Node& child : report.ChildElements()) {
    const std::string_view name = child.ElementBaseName();
    if (name == "ReportTitle") {
      title_ = child.Text();
    } else if (name == "ReportSubtitle") {
      subtitle_ = child.Text();
    } else if (name == "ReportBasis") {
      SetBasis(child.Text());
    } else if (name == "NumRows") {
      statedRows = DecimalCount(child.Text());
    } else if (name == "NumColumns") {
      maxColumns_ = DecimalCount(child.Text());
    } else if (name == "NumColTitleRows") {
      columnTitleRows_ = DecimalCount(child.Text());
    } else if (name == "ColDesc") {
      // The header is added with field 0 first and then fills itself from the element.
      ColumnHeaders()->AddNew(fwEnumReportFields{})->FromDom(child);
    } else if (name == "ReportData") {
      rptRows& rows = *ReportRows();
      for (const xmldom::Node& rowElement : child.ChildElements()) {
        const Ref<rptRow> row = rows.Add();
        row->FromDom(rowElement);
        // Set straight after the row is added, so the index is the row's place counted from 1: the
        // first row of an empty collection gets 1, and one added after 5 others gets 6.
        row->SetCollectionIndex(rows.Count());
        ++rowsRead;
      }
    }
  }
  // A client walks the rows from 1 to MaxRows: a count that is not the
  // rows' would send it past them, or stop it short.
  if (!statedRows) return;
  // By the time this raises, the title, headers and rows of the response are already on the
  // report; only maxRows_ still has its earlier value.
  if (*statedRows != rowsRead)
    RaiseUnreadable("its NumRows says " + std::to_string(*statedRows) + ", its ReportData holds " +
                    std::to_string(rowsRead) + " rows");
  maxRows_ = *statedRows;
}

// ---- Saved definitions ----

namespace {

// The definition a document holds: its document element, or, where that is
// a whole request, the one report query of the request's message set;
// nothing where the request holds none, or more than one.
xmldom::Node DefinitionIn(const xmldom::Document& document) {
  const xmldom::Node root = document.DocumentElement();
  // A missing root is handed back as it is, for LoadFromXml to refuse. A root of any other name
  // counts as the definition; if it has children but names no report, FromDomString refuses it.
  if (!root || root.ElementBaseName() != "FWXML") return root;
  const xmldom::Node messages = root.Child("FWXMLMsgsRq");
  if (!messages) return {};
  xmldom::Node definition;
  for (const xmldom::Node& message : messages.ChildElements()) {
    if (!message.ElementBaseName().ends_with("ReportQueryRq")) continue;
    // A message set with one list query and one JobReportQueryRq gives the latter. With two report
    // queries there is no telling which is meant, so the result is nothing.
    if (definition) return {};
    definition = message;
  }
  return definition;
}

}  // namespace

// A text written by any XML writer may begin with a declaration or a
// comment, so the definition is the document element, wherever it stands.
// A definition without children clears the filters and nothing else.
Variant Report::LoadFromXml(const std::string& XMLString) {
  xmldom::Document document = xmldom::Document::New();
  // The result of the parse is not tested here: a text that does not parse leaves no document
  // element, and the test for a definition below catches that.
  document.LoadXml(XMLString);
  const xmldom::Node definition = DefinitionIn(document);
  if (!definition) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "Report");
  // FromDomString returns at once for an element without children, so the filters have to be
  // cleared here.
  if (!definition.HasChildNodes()) Filters()->Clear();
  FromDomString(definition);
  return Variant();
}

// The definition is read into a report of its own first, so that a value
// that names nothing, or a definition that names no report, raises before
// anything of this report has changed.
void Report::FromDomString(const xmldom::Node& obj) {
  if (!obj.HasChildNodes()) return;
  const Ref<Report> trial = automation::New<Report>();
  trial->ReadDefinition(obj);
  if (trial->baseReport_ == 0) throw errors::InvalidBaseReport.Error();
  // Reads the definition a second time instead of taking over the trial's objects, so a client
  // that already holds this report's Filters or ColumnHeaders sees the new definition in them.
  ReadDefinition(obj);
}

void Report::ReadDefinition(const xmldom::Node& definition) {
  // The reset has to come first: the column elements add to their collection, and without it the
  // loaded columns would join the old ones.
  ResetDefinitionSettings();
  for (const xmldom::Node& child : definition.ChildElements()) ReadDefinitionElement(child);
}

// Every setting a definition can carry goes back to what a new report has,
// so a loaded definition keeps nothing of the report it replaced.
void Report::ResetDefinitionSettings() {
  // Covers settings only; title, subtitle, counts and rows belong to the last response and stay. A
  // setting newly added to the definition readers needs a line here, with the same start value as
  // in the header.
  Filters()->Clear();
  // Clear and not the Reset that FromDom uses: Reset keeps UserSet, and a definition without
  // columns would then not get the default ones.
  ColumnHeaders()->Clear();
  displayReport_ = false;
  budgetFiscalYear_ = 0;
  budgetCriterion_ = {};
  budgetColumnsBy_ = {};
  budgetRowsBy_ = {};
  baseReport_ = {};
  startDate_ = automation::Date();
  endDate_ = automation::Date();
  dateMacro_ = {};
  summarizeRowsBy_ = {};
  summarizeColumnsBy_ = {};
  inUseAccountsOnly_ = false;
  balanceAsOfReportEndDate_ = false;
  includeSubColumns_ = false;
  reportCalendar_ = {};
  returnRows_ = {};
  returnColumns_ = {};
  detailLevelFilter_ = {};
  postingStatusFilter_ = {};
  basis_.clear();
}

void Report::ReadDefinitionElement(const xmldom::Node& element) {
  // An element whose name matches no branch is passed over in silence, while a value that its
  // enumeration does not know raises. That raise happens on the trial report in FromDomString,
  // before this report is touched.
  const std::string_view name = element.ElementBaseName();
  const std::string text = element.Text();
  // The two helpers are tried first and say by their result whether the element was theirs, so an
  // element is handled once.
  if (ReadBudgetElement(name, text) || ReadOutputElement(name, text)) return;
  rptFilters& filters = *Filters();
  if (name == "ReportDateMacro") {
    SetDateMacro(static_cast<fwEnumReportDateMacro>(EnumFromKey(text, foeReportDateMacro)));
  } else if (name.ends_with("ReportType") &&
             std::find(RequestKinds.begin(), RequestKinds.end(), name.substr(0, name.size() - 10)) !=
                 RequestKinds.end()) {
    // The ten letters of "ReportType" are cut from the name and the rest must be a known kind:
    // AgingReportType has 15 letters and leaves "Aging". A bare ReportType leaves an empty text
    // and is passed over.
    baseReport_ = static_cast<fwEnumReports>(EnumFromXMLTag(text, foeReport));
  } else if (name == "ReportPeriod") {
    startDate_ = ModConvertDtypes::XMLToDate(element.ChildText("FromReportDate"));
    endDate_ = ModConvertDtypes::XMLToDate(element.ChildText("ToReportDate"));
    // Custom names no period of its own, so the two dates just read stay. Without this call the
    // macro would remain 0 and WritePeriod would send no dates.
    SetDateMacro(DateMacroCustom);
  } else if (name == "ReportAccountFilter") {
    filters.AccountFilter()->FromDom(element);
  } else if (name == "ReportEntityFilter") {
    filters.EntityFilter()->FromDom(element);
  } else if (name == "ReportItemFilter") {
    filters.ItemFilter()->FromDom(element);
  } else if (name == "ReportClassFilter") {
    filters.ClassFilter()->FromDom(element);
  } else if (name == "ReportTxnTypeFilter") {
    filters.TxnTypes()->FromDom(element);
  } else if (name == "SummarizeRowsBy") {
    summarizeRowsBy_ = static_cast<fwEnumReportColSortFields>(EnumFromKey(text, foeReportColSortFields));
  } else if (name == "SummarizeColumnsBy") {
    summarizeColumnsBy_ = static_cast<fwEnumReportColSortFields>(EnumFromKey(text, foeReportColSortFields));
  } else if (name == "IncludeColumn") {
    ColumnHeaders()->Add(static_cast<fwEnumReportFields>(EnumFromKey(text, foeReportField)));
  } else if (name == "IncludeAccounts") {
    // Any text other than "All" turns the flag on, not just the "InUse" that the writer gives. The
    // opening balance flag below works the same way with "Today".
    inUseAccountsOnly_ = text != "All";
  } else if (name == "ReportOpenBalanceAsOf") {
    balanceAsOfReportEndDate_ = text != "Today";
  } else if (name == "ReportBasis") {
    basis_ = text;  // as it stands: a saved definition skips the setter's check
  } else if (name == "ReportPostingStatusFilter") {
    postingStatusFilter_ =
        static_cast<fwEnumReportPostingStatusFilter>(EnumFromKey(text, foeReportPostingStatusFilter));
  }
}

// The elements of a budget request; false for any other element.
bool Report::ReadBudgetElement(std::string_view name, const std::string& text) {
  // A year left at 0 does not survive saving as 0: WriteBudget writes it as 2003, and loading that
  // text stores 2003.
  if (name == "FiscalYear")
    budgetFiscalYear_ = automation::CInt(automation::TextToDouble(text));
  else if (name == "BudgetCriterion")
    budgetCriterion_ = static_cast<fwEnumReportBudgetCriterion>(EnumFromKey(text, foeReportBudgetCriterion));
  else if (name == "SummarizeBudgetColumnsBy")
    budgetColumnsBy_ =
        static_cast<fwEnumReportBudgetSummarizeColsBy>(EnumFromKey(text, foeReportBudgetSumColsByEnum));
  else if (name == "SummarizeBudgetRowsBy")
    budgetRowsBy_ = static_cast<fwEnumReportBudgetSummarizeRowsBy>(EnumFromKey(text, foeReportBudgetSumRowsByEnum));
  else
    return false;
  return true;
}

// The elements that shape what the product returns or shows; false for any
// other element. The detail-level filter is read without its setter's
// version check, as the posting-status filter is.
bool Report::ReadOutputElement(std::string_view name, const std::string& text) {
  // A definition saved with this flag on also sets how the loaded report runs: its next Refresh
  // returns without reading any rows.
  if (name == "DisplayReport")
    displayReport_ = automation::TextToBool(text);
  else if (name == "IncludeSubcolumns")
    includeSubColumns_ = automation::TextToBool(text);
  else if (name == "ReportCalendar")
    reportCalendar_ = static_cast<fwEnumReportCalendar>(EnumFromKey(text, foeReportCalendar));
  else if (name == "ReportDetailLevelFilter")
    detailLevelFilter_ =
        static_cast<fwEnumReportDetailLevelFilter>(EnumFromKey(text, foeReportDetailLevelFilterEnum));
  else if (name == "ReturnRows")
    returnRows_ = static_cast<fwEnumReportReturnRowCol>(EnumFromKey(text, foeReportRowColReturn));
  else if (name == "ReturnCols")
    returnColumns_ = static_cast<fwEnumReportReturnRowCol>(EnumFromKey(text, foeReportRowColReturn));
  else
    return false;
  return true;
}

// The table that gives automation clients the members by name. It is static, so it is built on the
// first call and shared by all reports. Get reads a property, Let assigns a value and Set an
// object, so a new property needs its entries here to be reached by name.
const automation::MemberTable* Report::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Report", {
      Get<&Report::Title>("Title"),
      Let<&Report::SetTitle>("Title"),
      Get<&Report::Subtitle>("Subtitle"),
      Let<&Report::SetSubtitle>("Subtitle"),
      Get<&Report::MaxRows>("MaxRows"),
      Let<&Report::SetMaxRows>("MaxRows"),
      Get<&Report::MaxColumns>("MaxColumns"),
      Let<&Report::SetMaxColumns>("MaxColumns"),
      Get<&Report::ColumnTitleRows>("ColumnTitleRows"),
      Let<&Report::SetColumnTitleRows>("ColumnTitleRows"),
      Get<&Report::ColumnHeaders>("ColumnHeaders"),
      Set<&Report::SetColumnHeaders>("ColumnHeaders"),
      Get<&Report::ReportRows>("ReportRows"),
      Set<&Report::SetReportRows>("ReportRows"),
      Get<&Report::DisplayReport>("DisplayReport"),
      Let<&Report::SetDisplayReport>("DisplayReport"),
      Get<&Report::BudgetFiscalYear>("BudgetFiscalYear"),
      Let<&Report::SetBudgetFiscalYear>("BudgetFiscalYear"),
      Get<&Report::BudgetCriterion>("BudgetCriterion"),
      Let<&Report::SetBudgetCriterion>("BudgetCriterion"),
      Get<&Report::BudgetSummarizeColumnsBy>("BudgetSummarizeColumnsBy"),
      Let<&Report::SetBudgetSummarizeColumnsBy>("BudgetSummarizeColumnsBy"),
      Get<&Report::BudgetSummarizeRowsBy>("BudgetSummarizeRowsBy"),
      Let<&Report::SetBudgetSummarizeRowsBy>("BudgetSummarizeRowsBy"),
      Get<&Report::BaseReport>("BaseReport"),
      Let<&Report::SetBaseReport>("BaseReport"),
      Get<&Report::StartDate>("StartDate"),
      Let<&Report::SetStartDate>("StartDate"),
      Get<&Report::EndDate>("EndDate"),
      Let<&Report::SetEndDate>("EndDate"),
      Get<&Report::Filters>("Filters"),
      Set<&Report::SetFilters>("Filters"),
      Get<&Report::SummarizeRowsBy>("SummarizeRowsBy"),
      Let<&Report::SetSummarizeRowsBy>("SummarizeRowsBy"),
      Get<&Report::InUseAccountsOnly>("InUseAccountsOnly"),
      Let<&Report::SetInUseAccountsOnly>("InUseAccountsOnly"),
      Get<&Report::BalanceAsOfReportEndDate>("BalanceAsOfReportEndDate"),
      Let<&Report::SetBalanceAsOfReportEndDate>("BalanceAsOfReportEndDate"),
      Get<&Report::SummarizeColumnsBy>("SummarizeColumnsBy"),
      Let<&Report::SetSummarizeColumnsBy>("SummarizeColumnsBy"),
      Get<&Report::IncludeSubColumns>("IncludeSubColumns"),
      Let<&Report::SetIncludeSubColumns>("IncludeSubColumns"),
      Get<&Report::ReportCalendar>("ReportCalendar"),
      Let<&Report::SetReportCalendar>("ReportCalendar"),
      Get<&Report::ReturnRows>("ReturnRows"),
      Let<&Report::SetReturnRows>("ReturnRows"),
      Get<&Report::ReturnColumns>("ReturnColumns"),
      Let<&Report::SetReturnColumns>("ReturnColumns"),
      Get<&Report::DetailLevelFilter>("DetailLevelFilter"),
      Let<&Report::SetDetailLevelFilter>("DetailLevelFilter"),
      Get<&Report::PostingStatusFilter>("PostingStatusFilter"),
      Let<&Report::SetPostingStatusFilter>("PostingStatusFilter"),
      Get<&Report::Basis>("Basis"),
      Let<&Report::SetBasis>("Basis"),
      Get<&Report::DateMacro>("DateMacro"),
      Let<&Report::SetDateMacro>("DateMacro"),
      Method<&Report::SaveToXml>("SaveToXml"),
      Method<&Report::Refresh>("Refresh"),
      Method<&Report::FromDom>("FromDom"),
      Method<&Report::FromDomString>("FromDomString"),
      Method<&Report::LoadFromXml>("LoadFromXml"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
