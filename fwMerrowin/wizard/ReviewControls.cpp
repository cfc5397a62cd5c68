/*
 * Creates the controls of three wizard pages on the panels handed in, and sets their captions,
 * looks and places from tables. Construction ties each control to its panel or frame by name;
 * LayOut then gives it its design, and ReviewControls::LayOut does so for all three pages. Only
 * the fixed design is set here: captions given as nullptr, the grids' rows, the list of the combo
 * box and the nodes of the tree are left to the code that drives the pages.
 */
#include "fwMerrowin/wizard/ReviewControls.h"

#include <tuple>

#include "fwMerrowin/wizard/FormLayout.h"

namespace pellamor::kantrell {
CategoriesPage::CategoriesPage(forms::Frame& panel)
    : lblCategoriesHeading(panel, "lblCategoriesHeading"),
      lblCategoriesText(panel, "lblCategoriesText"),
      Spread1(panel, "Spread1"),
      lblSelectList(panel, "lblSelectList"),
      cboTypeApply(panel, "cboTypeApply"),
      cmdTypeApply(panel, "cmdTypeApply") {}

void CategoriesPage::LayOut() {
  kantrell::LayOut({
      {lblCategoriesHeading, "Select Categories for Fenwold", kPageTitleBox, kPageTitle},
      {lblCategoriesText,
       "These names from Outlook do not have a Fenwold entity associated with "
       "them.  Some names have been "
       "automatically assigned categories based on similar information.",
       {12, 40, 516, 44}},
      {Spread1, {12, 88, 516, 222}},
      {lblSelectList, "Select list for contact:", {12, 322, 150, 20}},
      {cboTypeApply, {164, 318, 160, 22}},
      {cmdTypeApply, "Apply", {332, 316, 76, 26}},
  });
  // The last column's number doubles as the column count, 6, so a new column has to go before
  // kEntryIDColumn in the enum. The count is set before the headings and widths that address those
  // columns.
  Spread1.SetMaxCols(kEntryIDColumn);
  const std::tuple<int32_t, const char*, double> columns[] = {{kCategoryColumn, "Category", 13.0},
                                                              {kCompanyColumn, "Company", 14.0},
                                                              {kFileAsColumn, "File As", 13.0},
                                                              {kEmailColumn, "Email", kEmailWidth},
                                                              {kPhoneColumn, "Phone", 11.0}};
  for (const auto& [col, heading, width] : columns) {
    Spread1.SetColHeading(col, heading);
    Spread1.SetColWidth(col, width);
  }
  Spread1.SetOperationMode(forms::GridMode::ExtendedSelect);
  // Width 0 keeps the entry id column in the grid but out of sight.
  Spread1.SetColWidth(kEntryIDColumn, 0);
}

// Members are built in the order of their declaration, not of this list, so fraConflict and
// fraDupe must stay declared ahead of the controls that take them as their container.
IssuesPage::IssuesPage(forms::Frame& panel)
    : lblIssuesHeading(panel, "lblIssuesHeading"),
      lblIssuesText(panel, "lblIssuesText"),
      lblIssueCtrCaption(panel, "lblIssueCtrCaption"),
      lblIssueCtr(panel, "lblIssueCtr"),
      lblRecordType(panel, "lblRecordType"),
      lblIssueName(panel, "lblIssueName"),
      fraConflict(panel, "fraConflict"),
      lblFenwoldField(fraConflict, "lblFenwoldField"),
      lblOutlookField(fraConflict, "lblOutlookField"),
      vaSpread3(fraConflict, "vaSpread3"),
      cmdFWWins(fraConflict, "cmdFWWins"),
      cmdOLWins(fraConflict, "cmdOLWins"),
      fraDupe(panel, "fraDupe"),
      lblDupeText(fraDupe, "lblDupeText"),
      lblDupeName(fraDupe, "lblDupeName"),
      txtDupe(fraDupe, "txtDupe"),
      cmdModifyDupe(fraDupe, "cmdModifyDupe"),
      lblIgnoreNote(panel, "lblIgnoreNote"),
      Command2(panel, "Command2"),
      issuesFooter(panel, 5) {}

void IssuesPage::LayOut() {
  // Controls inside the two frames are placed relative to their frame, so 0, 0 is the frame's own
  // corner. Both frames have the same box and would cover each other if shown together; which one
  // is visible is not decided here. They end at 120 + 176 = 296, four pixels above the note at
  // 300.
  kantrell::LayOut({
      {lblIssuesHeading, "Resolve Contact Record Conflicts", kPageTitleBox, kPageTitle},
      {lblIssuesText,
       "There in a conflict in the following record.  To resolve this conflict "
       "select one of the options below.",
       {12, 40, 516, 32}},
      {lblIssueCtrCaption, "Number of conflicts: ", {12, 76, 130, 18}},
      {lblIssueCtr, nullptr, {142, 76, 60, 18}},
      {lblRecordType, nullptr, {12, 98, 130, 18}, kBold},
      {lblIssueName, nullptr, {144, 98, 380, 18}},
      {fraConflict, {12, 120, 516, 176}},
      {fraDupe, {12, 120, 516, 176}},
      {lblFenwoldField, "Fenwold Field", {0, 0, 240, 18}, kBold},
      {lblOutlookField, "Outlook Contacts Field", {246, 0, 250, 18}, kBold},
      {vaSpread3, {0, 20, 516, 120}},
      {cmdFWWins, "This is Correct", {70, 146, 110, 26}},
      {cmdOLWins, "This is Correct", {330, 146, 110, 26}},
      {lblDupeText,
       "You are attempting to add this contact to Fenwold however a contact by "
       "this name already exists.  Please "
       "modify the name below or click Ignore This Conflict if you would like "
       "to address this at a later date.",
       {0, 0, 516, 48}},
      {lblDupeName, "Name:", {0, 62, 50, 20}},
      {txtDupe, {52, 58, 300, 22}},
      {cmdModifyDupe, "Save", {360, 56, 76, 26}},
      {lblIgnoreNote,
       "To address this at a later date, select \"Ignore This Conflict.\"  "
       "Update the information in one application "
       "and re-synchronize.",
       {12, 300, 350, 48}},
      {Command2, "Ignore This Conflict", {380, 304, 148, 26}},
  });
  // Field names in columns 1 and 3, under the two headings; values in 2 and 4.
  for (int32_t col = 1; col <= 4; ++col) vaSpread3.SetColWidth(col, col % 2 == 1 ? 15 : 20);
  issuesFooter.LayOut();
}

AcceptPage::AcceptPage(forms::Frame& panel)
    : lblAcceptHeading(panel, "lblAcceptHeading"),
      lblAcceptText(panel, "lblAcceptText"),
      lblFullList(panel, "lblFullList"),
      TreeView1(panel, "TreeView1"),
      acceptFooter(panel, 4) {}

// The tree fills the page from 96 down to 96 + 264 = 360. The footer is not a row of the table; it
// has a LayOut of its own, called last.
void AcceptPage::LayOut() {
  kantrell::LayOut({
      {lblAcceptHeading, "Accept Changes", kPageTitleBox, kPageTitle},
      {lblAcceptText,
       "Some changes will be made to Outlook and Fenwold.  Click on the arrow "
       "to expand and view the contacts. ",
       {12, 40, 516, 32}},
      {lblFullList, "Full List", {12, 76, 200, 18}},
      {TreeView1, {12, 96, 516, 264}},
  });
  acceptFooter.LayOut();
}

// The base names are required: a plain LayOut() here would call this function again without end.
// This member also hides the three it calls, which would otherwise make a call on the whole object
// ambiguous.
void ReviewControls::LayOut() {
  CategoriesPage::LayOut();
  IssuesPage::LayOut();
  AcceptPage::LayOut();
}

}  // namespace pellamor::kantrell
