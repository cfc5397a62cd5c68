/*
 * Builds five pages of the settings wizard and places their controls. Each page works in two
 * steps: the constructor creates the controls on the panel it is given, then LayOut passes one
 * table of rows to the shared kantrell::LayOut. A row names a control and its box, in most cases
 * with a text and sometimes a style. A null text marks a label whose wording the design leaves
 * open, such as a company name or a count. The pages share no state, only the title and footer
 * boxes, the footer caption and a colour defined at the top.
 */
#include "fwMerrowin/wizard/ConfigWizardPages.h"

#include "fwMerrowin/wizard/FormLayout.h"

namespace pellamor::kantrell {
namespace {

// The settings wizard's titles sit higher than the synchronisation wizard's.
constexpr Box kTitleBox{12, 8, 500, 24};
// The footer sits on the same line on every page that uses it, below the lowest row of any table
// here, which ends at 326 + 20 = 346 on ChangesPage. The name starts at 134, just right of the
// caption's edge at 12 + 120 = 132. ConfirmPage has no footer, as it shows the company in its
// body.
constexpr Box kFooterCaption{12, 370, 120, 20};
constexpr Box kFooterName{134, 370, 380, 20};
constexpr const char* kSelectedCompany = "Selected Company:";
constexpr forms::Color kDarkRed = forms::Rgb(192, 0, 0);

}  // namespace

// The company labels of the five pages share the names lblCompanyCaption and lblCompanyName and
// differ by index. The index is not the page number: this page 0 uses 1, while page 1 uses 0, so a
// new page needs an index not yet taken.
ConfirmPage::ConfirmPage(forms::Frame& panel)
    : lblConfirmTitle(panel, "lblConfirmTitle"),
      lblConfirmText(panel, "lblConfirmText"),
      lblSelectedHeading(panel, "lblSelectedHeading"),
      lblCompanyCaption1(panel, "lblCompanyCaption", 1),
      lblCompanyName1(panel, "lblCompanyName", 1),
      lblFileCaption(panel, "lblFileCaption"),
      lblCompanyPath(panel, "lblCompanyPath") {}

void ConfirmPage::LayOut() {
  // The namespace is spelled out because inside the member function the plain name LayOut finds
  // the member itself, which takes no arguments and hides the shared function.
  kantrell::LayOut({
      {lblConfirmTitle, "Confirm Fenwold Company File for Import", kTitleBox, kPageTitle},
      {lblConfirmText,
       "Please confirm that this company file is the one you want to view and "
       "modify. Fenwold Tandera will then "
       "proceed to re-import the contacts of the company file specified "
       "below.\r\rTo make changes to the "
       "synchronization settings of a different company file, click Cancel "
       "then open the company file within "
       "Fenwold you want to edit.",
       {12, 40, 504, 96}},
      {lblSelectedHeading, "Selected Company", {12, 150, 300, 20}, kSectionHeading},
      {lblCompanyCaption1, "Company Name:", {12, 176, 120, 20}},
      {lblCompanyName1, nullptr, {134, 176, 380, 20}},
      {lblFileCaption, "File Name:", {12, 200, 120, 20}},
      {lblCompanyPath, nullptr, {134, 200, 380, 20}},
  });
}

// The check boxes are created on fraContacts, not on the panel, so the frame has to be declared
// before them in the struct: members are built in declaration order. The indexes 0, 1 and 2 are
// the values of EntitySelect, through which Ticked picks a box, so the two change together.
ChoosePage::ChoosePage(forms::Frame& panel)
    : lblChooseTitle(panel, "lblChooseTitle"),
      lblChooseText(panel, "lblChooseText"),
      fraContacts(panel, "fraContacts"),
      chkEntitySelect(fraContacts, "chkEntitySelect", {0, 1, 2}),
      lblImportant(panel, "lblImportant"),
      lblDeselectWarning(panel, "lblDeselectWarning"),
      lblCompanyCaption0(panel, "lblCompanyCaption", 0),
      lblCompanyName0(panel, "lblCompanyName", 0) {}

void ChoosePage::LayOut() {
  // The check boxes' positions count from the frame's corner: the last one ends at 68 + 20 = 88,
  // inside the frame's height of 96. Include Jobs is indented by 20 to stand under Customers.
  kantrell::LayOut({
      {lblChooseTitle, "Choosing Contact Types", kTitleBox, kPageTitle},
      {lblChooseText,
       "Choose the Contact Types you want to synchronize.\rYour selections "
       "will create sub-folders under the "
       "Contacts folder in Outlook.\rIf you are unsure of which contacts to "
       "choose, we recommend you include both "
       "Customers and Vendors.  You can change these selections later.",
       {12, 40, 504, 80}},
      {fraContacts, "Contacts", {12, 128, 240, 96}},
      {chkEntitySelect[kSelectCustomers], "Customers", {12, 20, 200, 20}},
      {chkEntitySelect[kSelectJobs], "Include Jobs", {32, 44, 200, 20}},
      {chkEntitySelect[kSelectVendors], "Vendors", {12, 68, 200, 20}},
      {lblImportant, "Important:", {12, 236, 80, 20}, {.bold = true, .color = kDarkRed}},
      {lblDeselectWarning,
       "If you deselect a currently selected Contact Type, Fenwold Tandera "
       "will delete that folder and all of its "
       "contents from Outlook.",
       {96, 236, 420, 36}},
      {lblCompanyCaption0, kSelectedCompany, kFooterCaption},
      {lblCompanyName0, nullptr, kFooterName},
  });
}

// The six folder labels form one array but serve two groups, 0 to 2 under lblConfirm 0 and 3 to 5
// under lblConfirm 1. Code that fills the second group has to start at index 3.
ChangesPage::ChangesPage(forms::Frame& panel)
    : lblChangesTitle(panel, "lblChangesTitle"),
      lblChangesText(panel, "lblChangesText"),
      Picture9(panel, "Picture9"),
      Picture10(panel, "Picture10"),
      lblConfirm(panel, "lblConfirm", {0, 1}),
      lblWarnFolder(panel, "lblWarnFolder", {0, 1, 2, 3, 4, 5}),
      lblClickBack(panel, "lblClickBack"),
      lblAreYouSure(panel, "lblAreYouSure"),
      lblCompanyCaption5(panel, "lblCompanyCaption", 5),
      lblCompanyName5(panel, "lblCompanyName", 5) {}

void ChangesPage::LayOut() {
  // The second group repeats the first 120 lower: the picture moves from 72 to 192, the heading
  // from 70 to 190 and the first folder line from 94 to 214. Lines within a group are 22 apart, so
  // a fourth one, at 160, would still clear the second heading.
  kantrell::LayOut({
      {lblChangesTitle, "Important!", kTitleBox, kPageTitle},
      {lblChangesText,
       "Fenwold Tandera is about to apply your changes and synchronize all "
       "contacts.",
       {12, 40, 504, 20}},
      {Picture9, {12, 72, 16, 16}},
      {Picture10, {12, 192, 16, 16}},
      {lblConfirm[0], nullptr, {36, 70, 480, 20}},
      {lblConfirm[1], nullptr, {36, 190, 480, 20}},
      {lblWarnFolder[0], nullptr, {52, 94, 460, 20}},
      {lblWarnFolder[1], nullptr, {52, 116, 460, 20}},
      {lblWarnFolder[2], nullptr, {52, 138, 460, 20}},
      {lblWarnFolder[3], nullptr, {52, 214, 460, 20}},
      {lblWarnFolder[4], nullptr, {52, 236, 460, 20}},
      {lblWarnFolder[5], nullptr, {52, 258, 460, 20}},
      {lblClickBack, "Click Back to change your configuration settings.", {12, 300, 504, 20}},
      {lblAreYouSure, nullptr, {12, 326, 500, 20}},
      {lblCompanyCaption5, kSelectedCompany, kFooterCaption},
      {lblCompanyName5, nullptr, kFooterName},
  });
}

// Index 0 and index 1 of the three arrays belong together: a contact label, its progress bar and
// its percentage make one block, so an update uses the same index in all three.
ImportPage::ImportPage(forms::Frame& panel)
    : lblStatus(panel, "lblStatus"),
      lblContact(panel, "lblContact", {0, 1}),
      ARProgressBar1(panel, "ARProgressBar1", {0, 1}),
      lblPercent(panel, "lblPercent", {0, 1}),
      lblDeletedMsg(panel, "lblDeletedMsg"),
      lblCompanyCaption3(panel, "lblCompanyCaption", 3),
      lblCompanyName3(panel, "lblCompanyName", 3) {}

// Run this before the import reports anything: it sets the opening status text and hides
// lblDeletedMsg, so a later call would hide that message again.
void ImportPage::LayOut() {
  kantrell::LayOut({
      {lblStatus, "Connecting to Fenwold...", kTitleBox, kPageTitle},
      {lblContact[0], nullptr, {12, 60, 300, 20}},
      {ARProgressBar1[0], {12, 84, 420, 20}},
      {lblPercent[0], nullptr, {444, 84, 60, 20}},
      {lblContact[1], nullptr, {12, 130, 300, 20}},
      {ARProgressBar1[1], {12, 154, 420, 20}},
      {lblPercent[1], nullptr, {444, 154, 60, 20}},
      {lblDeletedMsg, "Folders were successfully removed.  Click Close to exit.", {12, 220, 504, 20}},
      {lblCompanyCaption3, kSelectedCompany, kFooterCaption},
      {lblCompanyName3, nullptr, kFooterName},
  });
  // Shown only when the changes removed folders and no import ran.
  lblDeletedMsg.SetVisible(false);
}

FinishPage::FinishPage(forms::Frame& panel)
    : lblFinishTitle(panel, "lblFinishTitle"),
      lblFinishText(panel, "lblFinishText"),
      lblFenwoldBand(panel, "lblFenwoldBand"),
      lblOutlookBand(panel, "lblOutlookBand"),
      lblCountText(panel, "lblCountText", {0, 1, 2, 3}),
      lblFoldersText(panel, "lblFoldersText"),
      lblFolderCreated(panel, "lblFolderCreated", {0, 1}),
      lblCheckNow(panel, "lblCheckNow"),
      lblEmergencySync(panel, "lblEmergencySync"),
      lblCompanyCaption2(panel, "lblCompanyCaption", 2),
      lblCompanyName2(panel, "lblCompanyName", 2) {}

// The four counts fill two columns by index: 0 and 1 stand under the Fenwold heading at 12, 2 and
// 3 under the Outlook heading at 280. Index 2 is therefore the top of the right column, level with
// index 0, and not a third line.
void FinishPage::LayOut() {
  kantrell::LayOut({
      {lblFinishTitle, "Configuration Complete", kTitleBox, kPageTitle},
      {lblFinishText, "Changes were applied and contacts were successfully imported.", {12, 40, 504, 20}},
      {lblFenwoldBand, "Fenwold", {12, 72, 200, 20}, {.bold = true, .color = kHeadingGreen}},
      {lblOutlookBand, "Outlook", {280, 72, 200, 20}, {.bold = true, .color = forms::Rgb(255, 128, 0)}},
      {lblCountText[0], nullptr, {12, 96, 240, 20}},
      {lblCountText[1], nullptr, {12, 116, 240, 20}},
      {lblCountText[2], nullptr, {280, 96, 240, 20}},
      {lblCountText[3], nullptr, {280, 116, 240, 20}},
      {lblFoldersText,
       "The following Outlook contact folders have been modified or created "
       "for you:",
       {12, 150, 504, 20}},
      {lblFolderCreated[0], nullptr, {32, 174, 480, 20}},
      {lblFolderCreated[1], nullptr, {32, 194, 480, 20}},
      {lblCheckNow, "- Check your Outlook contacts now to view the changes.", {12, 222, 504, 20}},
      {lblEmergencySync,
       "We recommend that you synchronize any updated data in Fenwold.",
       {12, 250, 504, 20},
       {.color = kDarkRed}},
      {lblCompanyCaption2, kSelectedCompany, kFooterCaption},
      {lblCompanyName2, nullptr, kFooterName},
  });
}

}  // namespace pellamor::kantrell
