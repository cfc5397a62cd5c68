/*
 * Builds and runs one field-mapping page, for customers or for vendors, from a single table. A row
 * number means the same throughout: it indexes MappingRows, the label and combo arrays and
 * accepted_, and it is what PartnerRow takes. The constructor lays the controls out and hooks
 * their events; FillChoices supplies the lists, and SetDefaults or LoadFrom the values. A changed
 * row reaches RowChanged, which either puts back the last accepted value or records the new one
 * and calls Accepted. The wizard's loading flag, held by reference, switches off both the in-use
 * check and the Accepted call.
 */
#include "fwMerrowin/wizard/MappingPage.h"

#include <initializer_list>

#include "fwMerrowin/wizard/FormLayout.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"

namespace pellamor::kantrell {
namespace {

using forms::Rgb;
using ombrise::fwDatabase;

// The choice lists are offered in this order, after kNotMapped. The rows of MappingRows keep spans
// into them, so they need static storage. Rows 3 and 4 share the phone list, 5 and 6 the contact
// list, 9 and 10 the address list.
constexpr const char* kCompanyFields[] = {"Company", "Department"};
constexpr const char* kEmailFields[] = {"Email", "Email 2", "Email 3"};
constexpr const char* kPhoneFields[] = {"Business Phone", "Business Phone 2", "Mobile Phone", "Other Phone",
                                        "Primary Phone"};
constexpr const char* kContactFields[] = {"Assistant's Name", "Children", "Spouse", "Manager's Name", "Referred By"};
constexpr const char* kFaxFields[] = {"Business Fax Number", "Home Fax Number", "Other Fax Number"};
constexpr const char* kNotesFields[] = {"Body"};
constexpr const char* kAddressFields[] = {"Business Address", "Home Address", "Other Address"};

// Entry 0 is the default that StoreDefaultMappings, SetDefaults and ShowsDefaults use, so a new
// order here can change the default. The vendors' list differs only in that entry.
constexpr const char* kCustomerOrders[] = {"Customer Name",
                                           "Last, First Middle",
                                           "First Middle Last",
                                           "Company Name",
                                           "Last, First Middle (Company Name)",
                                           "Company (Last, First Middle)"};
constexpr const char* kVendorOrders[] = {"Vendor Name",
                                         "Last, First Middle",
                                         "First Middle Last",
                                         "Company Name",
                                         "Last, First Middle (Company Name)",
                                         "Company (Last, First Middle)"};

constexpr forms::Color kFocusBack = Rgb(240, 240, 240);
constexpr forms::Color kWhite = Rgb(255, 255, 255);
// The system colours the rows are drawn in: window text, and button shadow
// for a row that feeds no field.
constexpr forms::Color kWindowText = Rgb(0, 0, 0);
constexpr forms::Color kButtonShadow = Rgb(128, 128, 128);

std::initializer_list<int32_t> RowIndexes(MappingType type) {
  // Static, because an initializer_list does not own its elements: a local one would leave the
  // caller with a dangling list. The indexes must run from 0 to MappingRowCount less 1, since the
  // page's loops address the control arrays by them.
  static constexpr std::initializer_list<int32_t> customer{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  static constexpr std::initializer_list<int32_t> vendor{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  return type == kCustomerMapping ? customer : vendor;
}

const char* ControlName(MappingType type, const char* customer, const char* vendor) {
  return type == kCustomerMapping ? customer : vendor;
}

struct PageTexts {
  const char* instructions;
  const char* customerNote;
  const char* vendorNote;
};

const PageTexts& TextsOf(MappingWizard wizard) {
  static const PageTexts setup{
      "Field mapping lets you specify which information from Fenwold displays in which field in Outlook.  For each "
      "Fenwold field, choose the Outlook field you want that data to display in.  When you click an Outlook contacts "
      "field name, you see the list of choices.",
      "Choose how you want your customers sorted in Outlook.  If you are unsure, use the default choice.  You can "
      "change it later.",
      "Choose how you want your vendors sorted in Outlook.  If you are unsure, use the default choice.  You can "
      "change it later."};
  static const PageTexts settings{
      "For each Fenwold field, choose the Outlook field you want that data to display in.  Click an Outlook contacts "
      "field name, to view the list of choices.",
      "Choose how you want your customers sorted in Outlook. ", "Choose how you want your vendors sorted in Outlook.  "};
  return wizard == MappingWizard::kSetup ? setup : settings;
}

}  // namespace

// Row 0 has null member pointers, and row 10 has a null vendor label and null vendor pointers.
// Calling through a null member pointer is undefined, so the loops that store or read settings
// start at 1 and stop at the type's row count: rows 1 to 10 for customers, 1 to 9 for vendors.
const std::array<MappingRow, kCustomerMappingRows>& MappingRows() {
  using F = fwDatabase;
  static const std::array<MappingRow, kCustomerMappingRows> rows{{
      {kFullNameField, kFullNameField, {}, kFullNameField, nullptr, nullptr, nullptr, nullptr},
      {"Company", "Company", kCompanyFields, "Company", &F::SetCustCompanyMap, &F::CustCompanyMap,
       &F::SetVendCompanyMap, &F::VendCompanyMap},
      {"Email Address", "Email Address", kEmailFields, "Email", &F::SetCustEmailMap, &F::CustEmailMap,
       &F::SetVendEmailMap, &F::VendEmailMap},
      {"Phone", "Phone", kPhoneFields, "Business Phone", &F::SetCustPhoneMap, &F::CustPhoneMap, &F::SetVendPhoneMap,
       &F::VendPhoneMap},
      {"Alt Phone", "Alt Phone", kPhoneFields, "Mobile Phone", &F::SetCustAltPhoneMap, &F::CustAltPhoneMap,
       &F::SetVendAltPhoneMap, &F::VendAltPhoneMap},
      {"Contact", "Contact", kContactFields, "Manager's Name", &F::SetCustContactMap, &F::CustContactMap,
       &F::SetVendContactMap, &F::VendContactMap},
      {"Alt Contact", "Alt Contact", kContactFields, "Assistant's Name", &F::SetCustAltContactMap,
       &F::CustAltContactMap, &F::SetVendAltContactMap, &F::VendAltContactMap},
      {"Fax", "Fax", kFaxFields, "Business Fax Number", &F::SetCustFaxMap, &F::CustFaxMap, &F::SetVendFaxMap,
       &F::VendFaxMap},
      {"Notes", "Notes", kNotesFields, "Body", &F::SetCustNotesMap, &F::CustNotesMap, &F::SetVendNotesMap,
       &F::VendNotesMap},
      {"Bill To Address", "Vendor Address", kAddressFields, "Business Address", &F::SetCustBillToMap,
       &F::CustBillToMap, &F::SetVendAddressMap, &F::VendAddressMap},
      {"Ship To Address", nullptr, kAddressFields, "Other Address", &F::SetCustShipToMap, &F::CustShipToMap, nullptr,
       nullptr},
  }};
  return rows;
}

std::span<const char* const> DisplayOrders(MappingType type) {
  return type == kCustomerMapping ? std::span<const char* const>(kCustomerOrders)
                                  : std::span<const char* const>(kVendorOrders);
}

int32_t MappingRowCount(MappingType type) {
  return type == kCustomerMapping ? kCustomerMappingRows : kVendorMappingRows;
}

void StoreDefaultMappings(ombrise::fwDatabase& settings) {
  // Row 0, the name, is stored nowhere.
  const auto& rows = MappingRows();
  // Nothing checks the partner rule here, so the table's defaults must themselves differ within a
  // pair, as "Business Phone" and "Mobile Phone" do in rows 3 and 4.
  for (int32_t row = 1; row < kCustomerMappingRows; ++row) (settings.*rows[row].setCustomer)(rows[row].defaultValue);
  for (int32_t row = 1; row < kVendorMappingRows; ++row) (settings.*rows[row].setVendor)(rows[row].defaultValue);
  settings.SetCustFileAs(DisplayOrders(kCustomerMapping)[0]);
  settings.SetVendFileAs(DisplayOrders(kVendorMapping)[0]);
}

// Partners are two rows that draw on the same choice list. The pairs must stay symmetric, or a
// clash would be noticed from one side only. Vendors have no row 10, so their row 9 stands alone;
// without the type test MapFieldInUse would ask for a combo the vendor page does not have.
int32_t PartnerRow(MappingType type, int32_t row) {
  switch (row) {
    case 3: return 4;
    case 4: return 3;
    case 5: return 6;
    case 6: return 5;
    case 9: return type == kCustomerMapping ? 10 : -1;
    case 10: return type == kCustomerMapping ? 9 : -1;
    default: return -1;
  }
}

MappingPage::MappingPage(forms::Frame& panel, MappingType type, MappingWizard wizard, const bool& loading)
    : lblTitle(panel, "lblMapTitle"),
      lblPart(panel, ControlName(type, "lblPart1", "lblPart2")),
      lblInstructions(panel, "lblMapInstructions"),
      lblGroup(panel, "lblMapGroup"),
      lblFenwoldHead(panel, "lblFenwoldHead"),
      lblOutlookHead(panel, "lblOutlookHead"),
      lblField(panel, ControlName(type, "lblCustField", "lblVendField"), RowIndexes(type)),
      fpMap(panel, ControlName(type, "fpCustMap", "fpVendMap"), RowIndexes(type)),
      lblDisplayOrder(panel, "lblDisplayOrder"),
      lblDisplayNote(panel, "lblDisplayNote"),
      fpFileAs(panel, ControlName(type, "fpCustFileAs", "fpVendFileAs")),
      lblRestore(panel, ControlName(type, "lblCustRestore", "lblVendRestore")),
      lblImportant(panel, "lblImportant"),
      lblWarning(panel, "lblMapWarning"),
      type_(type),
      loading_(loading) {
  LayOut(wizard);
  // The handlers capture this and references to the combos, so the page must stay at its address
  // as long as events can arrive. Row 0 gets none, as its text is fixed.
  for (int32_t row = 1; row < MappingRowCount(type); ++row) {
    forms::ListCombo& combo = fpMap[row];
    combo.GotFocus = [&combo] { combo.SetBackColor(kFocusBack); };
    combo.LostFocus = [&combo] { combo.SetBackColor(kWhite); };
    // An opened list is drawn in window text even when the row is grey; Recolour sets the row's
    // colour again when the choice changes.
    combo.DropDown = [&combo] { combo.SetForeColor(kWindowText); };
    combo.Change = [this, row] { RowChanged(row); };
    combo.SelChange = [this, row] { Recolour(row); };
  }
  // The display order has no partner row, so there is nothing to check. Accepted is tested when
  // the event comes, so the wizard may set it after construction.
  fpFileAs.Change = [this] {
    if (Accepted && !loading_) Accepted();
  };
}

void MappingPage::LayOut(MappingWizard wizard) {
  const bool customers = type_ == kCustomerMapping;
  const PageTexts& texts = TextsOf(wizard);
  constexpr Look kGreenHeading{.bold = true, .color = kHeadingGreen};
  // The qualified name is needed: inside the class, plain LayOut means this member, which hides
  // the free function.
  kantrell::LayOut({
      {lblTitle, customers ? "Mapping Customer Fields" : "Mapping Vendor Fields", {12, 12, 260, 22}, kGreenHeading},
      {lblPart, customers ? "(Part 1 of 2)" : "(Part 2 of 2)", {280, 12, 120, 22}, kGreenHeading},
      {lblInstructions, texts.instructions, {12, 36, 516, 60}},
      {lblGroup, customers ? "Customer Fields" : "Vendor Fields", {12, 98, 200, 18}, kBold},
      {lblFenwoldHead, "Fenwold Field", {12, 116, 160, 18}},
      {lblOutlookHead, "Outlook Contacts Field", {174, 116, 176, 18}},
      {lblDisplayOrder, "Display Order", {358, 98, 170, 18}, kGreenHeading},
      {lblDisplayNote, customers ? texts.customerNote : texts.vendorNote, {358, 116, 170, 90}},
      {fpFileAs, {358, 210, 170, 22}},
      {lblRestore, "Restore Defaults", {358, 240, 170, 18}, {.color = Rgb(0, 0, 192)}},
      {lblImportant, "Important:", {12, 368, 80, 18}, {.color = Rgb(192, 0, 0)}},
      {lblWarning,
       customers ? "Any mapping changes you make will require Tandera to re-import all current Customer records from "
                   "Fenwold to Outlook."
                 : "Any mapping changes you make will require Tandera to re-import all current Vendor records from "
                   "Fenwold to Outlook.",
       {92, 368, 436, 32}},
  });
  const auto& rows = MappingRows();
  // Rows lie 21 pixels apart from 136 down: row 10 starts at 136 + 10 * 21 = 346 and ends at 367,
  // just above the warning at 368. One more row would run into it.
  for (int32_t row = 0; row < MappingRowCount(type_); ++row) {
    kantrell::LayOut({
        {lblField[row], customers ? rows[row].customerLabel : rows[row].vendorLabel, {12, 136 + row * 21, 160, 21},
         {.color = Rgb(128, 128, 128)}},
        {fpMap[row], {174, 136 + row * 21, 176, 21}},
    });
  }
  lblRestore.SetMousePointer(forms::Pointer::Hand);
  // The warning belongs to the settings wizard, whose mapping changes re-import.
  const bool settingsWizard = wizard == MappingWizard::kSettings;
  lblImportant.SetVisible(settingsWizard);
  lblWarning.SetVisible(settingsWizard);
}

// Items are appended and no list is cleared first. Row 0 gets no choices.
void MappingPage::FillChoices() {
  const auto& rows = MappingRows();
  for (int32_t row = 1; row < MappingRowCount(type_); ++row) {
    fpMap[row].AddItem(kNotMapped);
    for (const char* choice : rows[row].choices) fpMap[row].AddItem(choice);
  }
  for (const char* order : DisplayOrders(type_)) fpFileAs.AddItem(order);
}

void MappingPage::SetDefaults() {
  const auto& rows = MappingRows();
  for (int32_t row = 0; row < MappingRowCount(type_); ++row) {
    // The accepted value is set before the text, so if SetText raises a Change that is refused,
    // the row falls back on the new default and not on its old value.
    accepted_[row] = rows[row].defaultValue;
    fpMap[row].SetText(rows[row].defaultValue);
  }
  fpFileAs.SetText(DisplayOrders(type_)[0]);
}

bool MappingPage::ShowsDefaults() const {
  const auto& rows = MappingRows();
  for (int32_t row = 1; row < MappingRowCount(type_); ++row)
    if (fpMap[row].Text() != rows[row].defaultValue) return false;
  return fpFileAs.Text() == DisplayOrders(type_)[0];
}

// Saves what the combos show, not accepted_, and does not repeat the partner check.
void MappingPage::SaveTo(fwDatabase& settings) const {
  const auto& rows = MappingRows();
  const bool customers = type_ == kCustomerMapping;
  for (int32_t row = 1; row < MappingRowCount(type_); ++row)
    (settings.*(customers ? rows[row].setCustomer : rows[row].setVendor))(fpMap[row].Text());
  if (customers)
    settings.SetCustFileAs(fpFileAs.Text());
  else
    settings.SetVendFileAs(fpFileAs.Text());
}

void MappingPage::LoadFrom(const fwDatabase& settings) {
  const auto& rows = MappingRows();
  const bool customers = type_ == kCustomerMapping;
  fpMap[0].SetText(kFullNameField);
  for (int32_t row = 1; row < MappingRowCount(type_); ++row) {
    // The stored value also becomes the one a later refused choice falls back on.
    accepted_[row] = (settings.*(customers ? rows[row].customer : rows[row].vendor))();
    fpMap[row].SetText(accepted_[row]);
  }
  fpFileAs.SetText(customers ? settings.CustFileAs() : settings.VendFileAs());
}

// Partner rows may both show kNotMapped, since that claims no Outlook field. With row 4 on "Mobile
// Phone", the same text in row 3 gives true; a row without a partner, such as 7, gives false
// whatever it shows.
bool MappingPage::MapFieldInUse(int32_t row) const {
  if (loading_) return false;
  const std::string& value = fpMap[row].Text();
  if (value == kNotMapped) return false;
  const int32_t partner = PartnerRow(type_, row);
  return partner >= 0 && fpMap[partner].Text() == value;
}

void MappingPage::Recolour(int32_t row) {
  fpMap[row].SetForeColor(fpMap[row].Text() == kNotMapped ? kButtonShadow : kWindowText);
}

// Recolour stands before the guard so that a restored text gets its colour too. Say row 3 was
// accepted as "Business Phone" and row 4 holds "Mobile Phone": choosing "Mobile Phone" in row 3
// brings the message and sets row 3 back to "Business Phone".
void MappingPage::RowChanged(int32_t row) {
  Recolour(row);
  if (restoring_) return;
  if (MapFieldInUse(row)) {
    fpMap[row].OwnerForm().Owner().MsgBox("This field is already in use.  Please select another.", forms::vbExclamation,
                                          "Error");
    // If SetText raises Change, control comes back into this method; the flag ends that inner call
    // after the recolouring, so there is no second check or message.
    restoring_ = true;
    fpMap[row].SetText(accepted_[row]);
    restoring_ = false;
    return;
  }
  // Recorded even while the wizard is loading, so a later refusal has a value to return to; only
  // the Accepted call is left out then.
  accepted_[row] = fpMap[row].Text();
  if (Accepted && !loading_) Accepted();
}

}  // namespace pellamor::kantrell
