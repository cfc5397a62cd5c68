// The manual match against the simulated product: the records it offers,
// the name it shows, and what "Create Match" and "Cancel" leave in the links.
#include "fwMerrowin/wizard/frmMatch.h"

#include "tests/fwMerrowin/wizard/WizardTestSupport.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::kantrell {
namespace {

using forms::ScriptedDisplay;

// Opens the match window on a contact's link and checks the link list afterwards. SetUp hands the
// session the in-memory links together with the connection, request processor and ticket of the
// base fixture. A test adds records to the simulated product, gives each an unmatched link,
// appends the contact's link last and passes that one to LoadMatchForm. The handler scripted for
// the window has to be registered before that call, since it runs inside it.
class MatchFormTest : public veltrane::test_support::EngineProductTest {
protected:
  void SetUp() override {
    EngineProductTest::SetUp();
    session.links = &links;
    session.connection = connection;
    session.reqPro = processor;
    session.ticket = ticket;
  }

  // A record's own link: it found no contact.
  RunLink& Unmatched(const std::string& listId, veltrane::fwEntType type) {
    // EntryID stays unset, which is how RemoveNewGhost later tells this link from a contact's link
    // with the same ListID. The returned reference holds only until the next link is added, as the
    // vector may move its elements.
    RunLink link;
    link.ListID = listId;
    link.EntType = type;
    link.ReturnType = veltrane::NoOutlookMatch;
    link.UserAction = veltrane::OutlookAdd;
    links.links.push_back(link);
    return links.links.back();
  }
  RunLink Contact() {
    RunLink contact;
    contact.EntryID = "contact-1";
    contact.CompanyName = "Harbour & Sons";
    contact.ReturnType = veltrane::NoFenwoldMatch;
    return contact;
  }

  forms::test_support::ScriptedDesktop desktop;
  test_support::MemoryLinks links;
  AddInSession session;
  frmMatch form{desktop.desktop, session};
};

TEST(UnmatchedNameTest, JoinsWhatTheContactHas) {
  struct Case {
    const char* company;
    const char* last;
    const char* first;
    const char* fileAs;
    const char* shown;
  };
  // FileAs is filled with "x" in the first seven cases to show that it stays out as long as the
  // company or either name is present. The person is joined first and the company put before it,
  // so "Acme", no last name and "Jo" give "Acme - Jo" without a stray comma.
  const Case cases[] = {{"Acme", "Smith", "Jo", "x", "Acme - Smith, Jo"}, {"Acme", "Smith", "", "x", "Acme - Smith"},
                        {"Acme", "", "Jo", "x", "Acme - Jo"},            {"Acme", "", "", "x", "Acme"},
                        {"", "Smith", "Jo", "x", "Smith, Jo"},           {"", "Smith", "", "x", "Smith"},
                        {"", "", "Jo", "x", "Jo"},                       {"", "", "", "Filed", "Filed"},
                        {"", "", "", "", " - Unnamed -"}};
  for (const Case& test : cases) {
    RunLink link;
    link.CompanyName = test.company;
    link.LastName = test.last;
    link.FirstName = test.first;
    link.FileAs = test.fileAs;
    EXPECT_EQ(UnmatchedName(link), test.shown);
  }
}

TEST_F(MatchFormTest, OffersTheUnmatchedRecordsAndMatchesTheChosenOne) {
  const std::string customer = AddCustomer("Anchor Bay");
  const std::string vendor = AddVendor("Beacon Supply");
  const std::string gone = AddCustomer("Gone Fishing");
  Unmatched(customer, veltrane::fwCust);
  Unmatched(gone, veltrane::fwCust);
  Unmatched(vendor, veltrane::fwVend);
  // The record goes after its link was made, so the list still names a customer that the company
  // file no longer has.
  Send("<ListDelRq><ListDelType>Customer</ListDelType><ListID>" + gone + "</ListID></ListDelRq>");
  links.links.push_back(Contact());
  std::vector<std::string> shown;
  desktop.display.WhenShownModally("frmMatch", [&](forms::Form& window) {
    shown = ScriptedDisplay::Shows(window);
    // The pick names the column first, then the row. The deleted customer is not offered, which
    // makes the vendor row 2 although its link is the third.
    form.UI().vaSpread1.UserPick(1, 2);
    ScriptedDisplay::Click(window, "Command1", 2);
  });

  form.LoadMatchForm(links.links.back());

  EXPECT_EQ(shown.at(3), "lblUnmatchedName: Harbour && Sons");
  // Looked up again because erasing the vendor's link shifts the later elements of the vector:
  // four links become three, and the contact's moves from index 3 to index 2.
  const RunLink& matched = links.links.back();
  EXPECT_EQ(matched.ListID, vendor);
  EXPECT_EQ(matched.EntType, veltrane::fwVend);
  EXPECT_EQ(matched.ReturnType, veltrane::LinkSuccess);
  ASSERT_EQ(links.links.size(), 3u) << "the vendor's own link is gone";
  EXPECT_EQ(links.links[0].ListID, customer);
  EXPECT_NE(std::ranges::find(desktop.log, "0 LoadMatchForm - Record no longer in the company file: " + gone),
            desktop.log.end());
  EXPECT_FALSE(form.Loaded());
}

TEST_F(MatchFormTest, WithoutUnmatchedRecordsItSaysSoAndShowsNothing) {
  links.links.push_back(Contact());
  form.LoadMatchForm(links.links.back());
  ASSERT_EQ(desktop.display.MessageBoxes().size(), 1u);
  EXPECT_EQ(desktop.display.MessageBoxes()[0].title, "Tandera");
  EXPECT_TRUE(links.links.back().ListID.empty());
  EXPECT_TRUE(desktop.display.Problems().empty());
}

TEST_F(MatchFormTest, TheTypeColumnNarrowsPastTenRowsAndCancelChangesNothing) {
  // Eleven is the first count past ten rows.
  for (int count = 1; count <= 11; ++count) Unmatched(AddCustomer("Customer " + std::to_string(count)), veltrane::fwCust);
  links.links.push_back(Contact());
  const auto before = links.links.size();
  double width = 0;
  desktop.display.WhenShownModally("frmMatch", [&](forms::Form& window) {
    // Read while the window is open, since the controls are only certain to be filled then; the
    // check follows after the call.
    width = form.UI().vaSpread1.ColWidth(4);
    EXPECT_EQ(form.UI().vaSpread1.Cell(1, 4).type, forms::CellType::StaticText);
    ScriptedDisplay::Click(window, "Command1", 1);
  });
  form.LoadMatchForm(links.links.back());
  EXPECT_EQ(width, 8.5);
  EXPECT_EQ(links.links.size(), before);
  EXPECT_TRUE(links.links.back().ListID.empty());
}

}  // namespace
}  // namespace pellamor::kantrell
