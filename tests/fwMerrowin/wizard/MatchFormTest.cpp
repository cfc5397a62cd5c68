// The manual match against the simulated product: the records it offers,
// the name it shows, and what "Create Match" and "Cancel" leave in the links.
#include "fwMerrowin/wizard/frmMatch.h"

#include "tests/fwMerrowin/wizard/WizardTestSupport.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::kantrell {
namespace {

using forms::ScriptedDisplay;

class MatchFormTest : public veltrane::test_support::EngineProductTest {
protected:
  void SetUp() override {
    EngineProductTest::SetUp();
    state.FwConn = connection;
    state.ReqProcessor = processor;
    state.SessionTicket = ticket;
  }
  void TearDown() override {
    state.Reset();
    EngineProductTest::TearDown();
  }

  // A record's own link: it found no contact.
  void Unmatched(const std::string& listId, veltrane::fwEntType type) {
    const automation::Ref<clsLink> link = Links().Add(listId);
    link->SetListID(listId);
    link->SetEntType(type);
    link->SetReturnType(veltrane::NoOutlookMatch);
    link->SetUserAction(veltrane::OutlookAdd);
  }
  // The unmatched contact, added after the records.
  clsLink& Contact() {
    const automation::Ref<clsLink> contact = Links().Add("Harbour & Sons");
    contact->SetEntryID("contact-1");
    contact->SetCompanyName("Harbour & Sons");
    contact->SetReturnType(veltrane::NoFenwoldMatch);
    return *contact;
  }
  clsLink& Last() { return *Links().Item(automation::Variant(Links().Count())); }

  forms::test_support::ScriptedDesktop desktop;
  AddinState& state = ThreadAddinState();
  frmMatch form{desktop.desktop};
};

TEST(UnmatchedNameTest, JoinsWhatTheContactHas) {
  struct Case {
    const char* company;
    const char* last;
    const char* first;
    const char* fileAs;
    const char* shown;
  };
  const Case cases[] = {{"Acme", "Smith", "Jo", "x", "Acme - Smith, Jo"}, {"Acme", "Smith", "", "x", "Acme - Smith"},
                        {"Acme", "", "Jo", "x", "Acme - Jo"},            {"Acme", "", "", "x", "Acme"},
                        {"", "Smith", "Jo", "x", "Smith, Jo"},           {"", "Smith", "", "x", "Smith"},
                        {"", "", "Jo", "x", "Jo"},                       {"", "", "", "Filed", "Filed"},
                        {"", "", "", "", " - Unnamed -"}};
  for (const Case& test : cases) {
    const auto link = automation::New<clsLink>();
    link->SetCompanyName(test.company);
    link->SetLastName(test.last);
    link->SetFirstName(test.first);
    link->SetFileAs(test.fileAs);
    EXPECT_EQ(UnmatchedName(*link), test.shown);
  }
}

TEST_F(MatchFormTest, OffersTheUnmatchedRecordsAndMatchesTheChosenOne) {
  const std::string customer = AddCustomer("Anchor Bay");
  const std::string vendor = AddVendor("Beacon Supply");
  const std::string gone = AddCustomer("Gone Fishing");
  Unmatched(customer, veltrane::fwCust);
  Unmatched(gone, veltrane::fwCust);
  Unmatched(vendor, veltrane::fwVend);
  Send("<ListDelRq><ListDelType>Customer</ListDelType><ListID>" + gone + "</ListID></ListDelRq>");
  clsLink& contact = Contact();
  std::vector<std::string> shown;
  desktop.display.WhenShownModally("frmMatch", [&](forms::Form& window) {
    shown = ScriptedDisplay::Shows(window);
    form.UI().vaSpread1.UserPick(1, 2);
    ScriptedDisplay::Click(window, "Command1", 2);
  });

  form.LoadMatchForm(contact);

  EXPECT_EQ(shown.at(3), "lblUnmatchedName: Harbour && Sons");
  const clsLink& matched = Last();
  EXPECT_EQ(matched.ListID(), vendor);
  EXPECT_EQ(matched.EntType(), veltrane::fwVend);
  EXPECT_EQ(matched.ReturnType(), veltrane::LinkSuccess);
  ASSERT_EQ(Links().Count(), 3) << "the vendor's own link is gone";
  EXPECT_EQ(Links().Item(automation::Variant(1))->ListID(), customer);
  EXPECT_NE(std::ranges::find(desktop.log, "0 LoadMatchForm - Record no longer in the company file: " + gone),
            desktop.log.end());
  EXPECT_FALSE(form.Loaded());
}

TEST_F(MatchFormTest, WithoutUnmatchedRecordsItSaysSoAndShowsNothing) {
  form.LoadMatchForm(Contact());
  ASSERT_EQ(desktop.display.MessageBoxes().size(), 1u);
  EXPECT_EQ(desktop.display.MessageBoxes()[0].title, "Tandera");
  EXPECT_TRUE(Last().ListID().empty());
  EXPECT_TRUE(desktop.display.Problems().empty());
}

TEST_F(MatchFormTest, TheTypeColumnNarrowsPastTenRowsAndCancelChangesNothing) {
  for (int count = 1; count <= 11; ++count) Unmatched(AddCustomer("Customer " + std::to_string(count)), veltrane::fwCust);
  clsLink& contact = Contact();
  const int32_t before = Links().Count();
  double width = 0;
  desktop.display.WhenShownModally("frmMatch", [&](forms::Form& window) {
    width = form.UI().vaSpread1.ColWidth(4);
    EXPECT_EQ(form.UI().vaSpread1.Cell(1, 4).type, forms::CellType::StaticText);
    ScriptedDisplay::Click(window, "Command1", 1);
  });
  form.LoadMatchForm(contact);
  EXPECT_EQ(width, 8.5);
  EXPECT_EQ(Links().Count(), before);
  EXPECT_TRUE(Last().ListID().empty());
}

}  // namespace
}  // namespace pellamor::kantrell
