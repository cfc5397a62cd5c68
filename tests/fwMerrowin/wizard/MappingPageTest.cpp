// The field-mapping page: its rows and defaults, the in-use rule between
// partner rows, the restore of a refused choice, and what it stores.
#include "fwMerrowin/wizard/MappingPage.h"

#include <gtest/gtest.h>

#include "platform/automation/Object.h"
#include "platform/forms/Form.h"
#include "tests/platform/forms/FormsTestSupport.h"

namespace pellamor::kantrell {
namespace {

// Puts a customer and a vendor mapping page on one bare form and works them through their
// controls, as a user or a wizard would. Both pages sit in the same frame and share one loading
// flag, so raising it quiets them both. The form fills the choices and sets the defaults when it
// loads; each test then changes rows and reads back their text, the message boxes counted by
// Refusals, or a settings object. The panel and the flag are declared ahead of the pages because
// members are built in that order and the pages take both.
struct MappingControls {
  forms::Form& form;
  forms::Frame panel{form, "panel"};
  bool loading = false;
  MappingPage customers{panel, kCustomerMapping, MappingWizard::kSetup, loading};
  MappingPage vendors{panel, kVendorMapping, MappingWizard::kSettings, loading};
};

class MappingForm : public forms::FormWith<MappingControls> {
public:
  explicit MappingForm(forms::Desktop& desktop) : FormWith(desktop, "frmMapping") {}

protected:
  void OnLoad() override {
    // The choices go in before the defaults. The flag is up only around SetDefaults, so whatever a
    // test sets afterwards counts as a choice and comes under the in-use rule.
    for (MappingPage* page : {&UI().customers, &UI().vendors}) {
      page->FillChoices();
      UI().loading = true;
      page->SetDefaults();
      UI().loading = false;
    }
  }
};

class MappingPageTest : public ::testing::Test {
protected:
  MappingPage& Page(MappingType type) { return type == kCustomerMapping ? form.UI().customers : form.UI().vendors; }
  // Counts the message boxes shown since the fixture was built, so a test with several steps must
  // compare against an earlier count.
  size_t Refusals() const { return desktop.display.MessageBoxes().size(); }

  forms::test_support::ScriptedDesktop desktop;
  MappingForm form{desktop.desktop};
};

TEST_F(MappingPageTest, RowsStartFromTheDefaultsWithTheirChoices) {
  MappingPage& customers = Page(kCustomerMapping);
  // The index is the row number that the other tests use: 3 and 4 are the phones, 5 and 6 the
  // manager and assistant, 9 and 10 the addresses. The loop below reads one entry for each
  // customer row, so a new row needs a new entry here.
  const char* defaults[] = {"First / Middle / Last Name", "Company", "Email", "Business Phone", "Mobile Phone",
                            "Manager's Name", "Assistant's Name", "Business Fax Number", "Body",
                            "Business Address", "Other Address"};
  for (int32_t row = 0; row < kCustomerMappingRows; ++row) EXPECT_EQ(customers.fpMap[row].Text(), defaults[row]) << row;
  EXPECT_EQ(customers.fpMap[0].ListCount(), 0) << "the name row offers nothing";
  EXPECT_EQ(customers.fpMap[3].ListCount(), 6);
  EXPECT_EQ(customers.fpMap[3].List(0), "Not Mapped");
  EXPECT_EQ(customers.fpFileAs.Text(), "Customer Name");
  EXPECT_EQ(Page(kVendorMapping).fpFileAs.Text(), "Vendor Name");
  EXPECT_EQ(Page(kVendorMapping).lblField[9].Caption(), "Vendor Address");
  EXPECT_EQ(Page(kVendorMapping).fpMap.Count(), kVendorMappingRows);
  EXPECT_TRUE(customers.ShowsDefaults());
}

TEST_F(MappingPageTest, APartnerRowsValueIsRefusedAndTheRowKeepsItsLastAcceptedValue) {
  struct Case {
    MappingType type;
    int32_t row;
    const char* choice;
    bool refused;
  };
  // The cases share one form, so order matters. The refused ones come first, while the rows still
  // hold their defaults: row 4 asks for "Business Phone", which row 3 holds, and stays at "Mobile
  // Phone". The accepted ones at the end do change their rows.
  const Case cases[] = {
      {kCustomerMapping, 4, "Business Phone", true},   {kCustomerMapping, 3, "Mobile Phone", true},
      {kCustomerMapping, 6, "Manager's Name", true},   {kCustomerMapping, 5, "Assistant's Name", true},
      {kCustomerMapping, 10, "Business Address", true}, {kCustomerMapping, 9, "Other Address", true},
      {kVendorMapping, 9, "Home Address", false},      {kCustomerMapping, 4, "Not Mapped", false},
      {kCustomerMapping, 4, "Other Phone", false},     {kCustomerMapping, 2, "Email 2", false},
  };
  for (const Case& test : cases) {
    MappingPage& page = Page(test.type);
    page.fpMap[test.row].UserFocus();
    page.fpMap[test.row].UserDropDown();
    // Read after the list has opened, so it is the value that a refusal must bring back.
    const std::string before = page.fpMap[test.row].Text();
    const size_t refusals = Refusals();
    page.fpMap[test.row].SetText(test.choice);
    EXPECT_EQ(page.fpMap[test.row].Text(), test.refused ? before : test.choice) << test.row << " " << test.choice;
    EXPECT_EQ(Refusals(), refusals + (test.refused ? 1 : 0)) << test.row << " " << test.choice;
    page.fpMap[test.row].UserLeave();
  }
  EXPECT_EQ(desktop.display.MessageBoxes().front(),
            (forms::MessageBox{"This field is already in use.  Please select another.", forms::vbExclamation, "Error"}));
}

TEST_F(MappingPageTest, AKeyboardChangeToThePartnersValueIsRefusedOnce) {
  MappingPage& customers = Page(kCustomerMapping);
  customers.fpMap[3].SetText("Other Phone");  // accepted, no list opened
  customers.fpMap[4].SetText("Other Phone");  // refused: back to its own last value
  // Putting the old text back is itself a change of the row; the count of one shows that it sets
  // off no second message.
  EXPECT_EQ(Refusals(), 1u);
  EXPECT_EQ(customers.fpMap[4].Text(), "Mobile Phone");
  EXPECT_EQ(customers.fpMap[4].ForeColor(), forms::Rgb(0, 0, 0));
  customers.fpMap[4].SetText("Not Mapped");
  customers.fpMap[3].SetText("Not Mapped");
  EXPECT_EQ(Refusals(), 1u) << "Not Mapped is free in both rows";
  // An unmapped row turns grey, while the refused row above was back in black along with its old
  // value.
  EXPECT_EQ(customers.fpMap[3].ForeColor(), forms::Rgb(128, 128, 128));
}

TEST_F(MappingPageTest, RestoringTheDefaultsUnderTheLoadingFlagRefusesNothing) {
  MappingPage& customers = Page(kCustomerMapping);
  // Row 3 gives up "Business Phone" first, which leaves it free for row 4. In the opposite order
  // the second change would be a refusal.
  customers.fpMap[3].SetText("Other Phone");
  customers.fpMap[4].SetText("Business Phone");
  ASSERT_EQ(Refusals(), 0u);
  form.UI().loading = true;
  // The defaults want "Business Phone" in row 3 while row 4 may still hold it; without the flag
  // that passing clash could be refused and leave a row off its default.
  customers.SetDefaults();
  form.UI().loading = false;
  EXPECT_EQ(Refusals(), 0u);
  EXPECT_TRUE(customers.ShowsDefaults());
}

TEST_F(MappingPageTest, TheSettingsWizardsPageMarksAcceptedChangesAndLoadsQuietly) {
  MappingPage& vendors = Page(kVendorMapping);
  int32_t accepted = 0;
  vendors.Accepted = [&] { ++accepted; };
  auto settings = automation::New<ombrise::fwDatabase>();
  settings->SetVendPhoneMap("Other Phone");
  settings->SetVendAltPhoneMap("Other Phone");
  settings->SetVendFileAs("Company Name");
  form.UI().loading = true;
  vendors.LoadFrom(*settings);
  form.UI().loading = false;
  EXPECT_EQ(accepted, 0);
  EXPECT_EQ(Refusals(), 0u) << "stored equal phones load without a message";
  vendors.fpMap[2].SetText("Email 3");
  vendors.fpFileAs.SetText("First Middle Last");
  EXPECT_EQ(accepted, 2);
  EXPECT_TRUE(vendors.lblWarning.Visible());
  // The customer page was not touched here, so this shows that a change on one page leaves the
  // other's warning alone.
  EXPECT_FALSE(Page(kCustomerMapping).lblWarning.Visible());
}

TEST_F(MappingPageTest, SavingWritesEveryRowButTheName) {
  auto settings = automation::New<ombrise::fwDatabase>();
  Page(kCustomerMapping).fpMap[10].SetText("Home Address");
  // Both pages write to the same object, each to its own set of fields, so neither save disturbs
  // the other.
  Page(kCustomerMapping).SaveTo(*settings);
  Page(kVendorMapping).SaveTo(*settings);
  EXPECT_EQ(settings->CustCompanyMap(), "Company");
  EXPECT_EQ(settings->CustShipToMap(), "Home Address");
  EXPECT_EQ(settings->CustFileAs(), "Customer Name");
  EXPECT_EQ(settings->VendAddressMap(), "Business Address");
  EXPECT_EQ(settings->VendNotesMap(), "Body");
  EXPECT_EQ(settings->VendFileAs(), "Vendor Name");
  EXPECT_TRUE(settings->CustFullNameMap().empty());
}

}  // namespace
}  // namespace pellamor::kantrell
