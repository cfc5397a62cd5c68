// The automatic numbering's second session against the simulated product,
// every processor recording what it was sent: when setting a numbering flag
// opens the second session (and when it does not), and the two steps of a
// numbered commit, which journal entries show as well as any type whether the
// product numbers it or not: the add through the second session at fwXML 2.1,
// the session put back on every way out, and the modify the second step
// writes (which a journal entry, kept as added, refuses).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SecondSession.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace {

using automation::ComError;
using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::RecordingProcessor;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each request a processor was sent since it had taken `before` calls, as
// "<first message> <requestID> @<envelope version>".
std::vector<std::string> SentSince(const RecordingProcessor& processor, size_t before = 0) {
  static const std::regex version("ZEZ ([^/]*)//EN");
  static const std::regex message("<FWXMLMsgsRq[^>]*><(\\w+)(?: requestID = \"(\\d+)\")?");
  std::vector<std::string> sent;
  for (size_t call = before; call < processor.Calls().size(); ++call) {
    if (processor.Calls()[call].method != "ProcessRequest") continue;
    const std::string& text = processor.Calls()[call].arguments.back();
    std::smatch named, versioned;
    std::regex_search(text, named, message);
    std::regex_search(text, versioned, version);
    sent.push_back(named[1].str() + " " + named[2].str() + " @" + versioned[1].str());
  }
  return sent;
}

// What the numbering swaps, as the session holds it.
struct SessionValues {
  Ref<automation::Object> processor;
  std::string ticket;
  Currency versionNumber;
  std::string versionText;
  bool operator==(const SessionValues&) const = default;
};

SessionValues SessionNow() {
  const SessionState& session = Session();
  return {session.requestProcessor, session.ticket, session.fwXMLVersionNumber, session.fwXMLVersion};
}

class NumberingAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override { fenwold::WriteSampleCompany(CompanyFile(), {.customers = 1}); }

  // Connects to a product that speaks fwXML up to the last of `versions`,
  // in the edition of `prefix`.
  void ConnectSpeaking(std::vector<std::string> versions, std::string prefix = {}) {
    fenwold::HostSettings host;
    host.fwxmlVersions = std::move(versions);
    host.edition = std::move(prefix);
    if (!host.edition.empty()) host.country = host.edition;
    faults_->OverrideHost(host);
    connection->Connect("", "Numbering tests", fwOpenModeDontCare);
    Session().errorMode = false;
    master = TypedCollections(connection->Company()).JournalEntries();
  }

  // A balanced entry, New, at the end of the master.
  Ref<JournalEntry> AddRentEntry() {
    const Ref<JournalEntry> entry =
        master->Add({.TxnDate = Date::FromParts(2024, 5, 31), .RefNumber = "", .Memo = "May rent"});
    entry->Lines()->Add({.Account = "Rent", .Amount = Currency::Parse("1250"), .IsDebit = true});
    entry->Lines()->Add({.Account = "Checking", .Amount = Currency::Parse("1250"), .IsDebit = false});
    return entry;
  }

  static Ref<RecordingProcessor> Second() { return Session().secondRequestProcessor.As<RecordingProcessor>(); }

  const std::vector<std::string> k40 = {"1.0", "1.1", "2.0", "2.1", "3.0", "4.0"};
  Ref<JournalEntries> master;
};

// ---- Setting a flag ----

TEST_F(NumberingAgainstProduct, TheFlagOpensTheSecondSessionOnlyAboveFwXml21) {
  const struct {
    std::vector<std::string> versions;
    bool opens;
  } cases[] = {
      {{"1.0", "1.1", "2.0"}, false},
      {{"1.0", "1.1", "2.0", "2.1"}, false},
      {{"1.0", "1.1", "2.0", "2.1", "3.0"}, true},
  };
  for (const auto& c : cases) {
    ConnectSpeaking(c.versions);
    const size_t created = RecordingProcessor::Created().size();

    master->SetNumbersNewMembers(true);

    EXPECT_EQ(master->NumbersNewMembers(), c.opens) << c.versions.back();
    EXPECT_EQ(RecordingProcessor::Created().size(), created + (c.opens ? 1 : 0)) << c.versions.back();
    ASSERT_EQ(Session().secondRequestProcessor != nullptr, c.opens) << c.versions.back();
    if (c.opens) {
      EXPECT_EQ(Second()->ProgId(), test_support::kProcessor1);
      EXPECT_THAT(Second()->Methods(), ElementsAre("OpenConnection", "BeginSession"));
      EXPECT_EQ(Second()->Calls()[0].arguments, (std::vector<std::string>{"", "Numbering tests"}));
      EXPECT_EQ(Second()->Calls()[1].arguments, (std::vector<std::string>{"", "2"}));
      EXPECT_FALSE(Session().secondTicket.empty());
      connection->CloseConnection();
    }
  }
}

TEST_F(NumberingAgainstProduct, SettingItTwiceOrOnTwoCollectionsOpensOneSecondSession) {
  ConnectSpeaking(k40);
  const size_t created = RecordingProcessor::Created().size();
  const auto another = New<JournalEntries>();

  master->SetNumbersNewMembers(true);
  master->SetNumbersNewMembers(true);
  another->SetNumbersNewMembers(true);

  EXPECT_EQ(RecordingProcessor::Created().size(), created + 1);
  EXPECT_THAT(Second()->Methods(), ElementsAre("OpenConnection", "BeginSession"));
  EXPECT_TRUE(another->NumbersNewMembers());
  another->SetNumbersNewMembers(false);
  EXPECT_FALSE(another->NumbersNewMembers());
  EXPECT_TRUE(Session().secondRequestProcessor) << "False closes nothing";
}

// A processor made before the failure stays the thread's: the next True
// takes it as it is.
TEST_F(NumberingAgainstProduct, AFailedOpeningReachesTheSetterAndLeavesTheFlagFalse) {
  ConnectSpeaking(k40);
  faults_->RefuseSessions("the file is in single-user mode");
  const size_t created = RecordingProcessor::Created().size();

  try {
    master->SetNumbersNewMembers(true);
    ADD_FAILURE() << "no error";
  } catch (const ComError& failure) {
    EXPECT_EQ(failure.Number(), fenwold::processor_errors::SessionRefused);
  }
  EXPECT_FALSE(master->NumbersNewMembers());
  ASSERT_TRUE(Second());
  EXPECT_TRUE(Session().secondTicket.empty());

  faults_->Clear();
  master->SetNumbersNewMembers(true);
  EXPECT_TRUE(master->NumbersNewMembers());
  EXPECT_EQ(RecordingProcessor::Created().size(), created + 1);
  EXPECT_THAT(Second()->Methods(), ElementsAre("OpenConnection", "BeginSession"));

  connection->CloseConnection();
  EXPECT_FALSE(Session().secondRequestProcessor) << "the kept processor goes with the connection";
}

TEST(NumberingVersion, TheVersionTextKeepsACountryPrefix) {
  EXPECT_EQ(NumberingVersionText("4.0"), "2.1");
  EXPECT_EQ(NumberingVersionText("13.0"), "2.1");
  EXPECT_EQ(NumberingVersionText("CA3.0"), "CA2.0");
  EXPECT_EQ(NumberingVersionText("UK2.0"), "UK2.0");
}

// ---- The two steps ----

// The add goes through the second session at 2.1 under the member's position,
// and the member reads what the product stored; the second step writes the
// modify, which a journal entry refuses, with the session already back.
TEST_F(NumberingAgainstProduct, ANewMemberIsAddedThroughTheSecondSessionAtFwXml21) {
  const struct {
    const char* edition;
    const char* envelope;
  } cases[] = {{"", "2.1"}, {"CA", "CA2.0"}};
  for (const auto& c : cases) {
    ConnectSpeaking(k40, c.edition);
    master->SetNumbersNewMembers(true);
    AddRentEntry();
    const Ref<JournalEntry> entry = AddRentEntry();
    const SessionValues before = SessionNow();
    const size_t mainCalls = SessionProcessor()->Calls().size();

    try {
      master->Commit(entry);
      ADD_FAILURE() << c.envelope << ": the modify of a journal entry was written";
    } catch (const ComError& failure) {
      EXPECT_EQ(failure.Number(), errors::ModRqNotSupported.number) << c.envelope;
    }

    EXPECT_THAT(SentSince(*Second(), 2), ElementsAre(std::string("JournalEntryAddRq 2 @") + c.envelope));
    EXPECT_THAT(SentSince(*SessionProcessor(), mainCalls), IsEmpty()) << c.envelope;
    EXPECT_FALSE(entry->TxnId().starts_with("JournalEntry")) << c.envelope;
    EXPECT_FALSE(entry->EditSequence().empty()) << c.envelope;
    EXPECT_EQ(entry->StoredState(), foObjectStateDirty) << c.envelope;
    EXPECT_TRUE(SessionNow() == before) << c.envelope;
    connection->CloseConnection();
  }
}

// Whatever the first step raises reaches the caller as the builder raises a
// failed send, and the session is put back before it does.
TEST_F(NumberingAgainstProduct, AFailedSendOfTheAddPutsTheSessionBack) {
  ConnectSpeaking(k40);
  master->SetNumbersNewMembers(true);
  const Ref<JournalEntry> entry = AddRentEntry();
  const SessionValues before = SessionNow();
  Second()->FailRequestHolding("JournalEntryAddRq");

  try {
    master->Commit(entry);
    ADD_FAILURE() << "no error";
  } catch (const ComError& failure) {
    EXPECT_EQ(failure.Number(), fenwold::processor_errors::CompanyFileFailure);
    EXPECT_EQ(failure.Source(), "XMLBldr");
    EXPECT_EQ(failure.Description(), "The file is busy.");
  }
  EXPECT_TRUE(SessionNow() == before);
  EXPECT_EQ(entry->ObjectState(), foObjectStateNew);
}

// A refused add leaves the member New, sends no modify, and the session is
// back before ErrorMode raises.
TEST_F(NumberingAgainstProduct, ARefusedAddSendsNoModifyWithErrorModeOnAndOff) {
  ConnectSpeaking(k40);
  master->SetNumbersNewMembers(true);
  for (const bool errorMode : {false, true}) {
    const Ref<JournalEntry> entry = AddRentEntry();
    const SessionValues before = SessionNow();
    const size_t mainCalls = SessionProcessor()->Calls().size();
    const size_t secondCalls = Second()->Calls().size();
    faults_->ForceStatus("JournalEntryAddRq", 3100, "The name is taken.");
    Session().errorMode = errorMode;

    try {
      EXPECT_EQ(master->Commit(entry), 1);
      EXPECT_FALSE(errorMode) << "no error";
    } catch (const ComError& failure) {
      EXPECT_TRUE(errorMode) << failure.Description();
      EXPECT_EQ(failure.Number(), errors::CommitErrors.number);
    }

    EXPECT_EQ(master->Errors()->Count(), 1) << errorMode;
    EXPECT_EQ(entry->ObjectState(), foObjectStateNew) << errorMode;
    EXPECT_THAT(SentSince(*Second(), secondCalls), ElementsAre("JournalEntryAddRq 1 @2.1")) << errorMode;
    EXPECT_THAT(SentSince(*SessionProcessor(), mainCalls), IsEmpty()) << errorMode;
    EXPECT_TRUE(SessionNow() == before) << errorMode;
    master->Clear();
  }
}

// Only a New member takes the two steps: a stored one is committed as usual,
// and a commit of every member goes through the session's own.
TEST_F(NumberingAgainstProduct, StoredMembersAndACommitOfAllAreCommittedAsUsual) {
  ConnectSpeaking(k40);
  master->SetNumbersNewMembers(true);
  const Ref<JournalEntry> entry = AddRentEntry();
  const size_t mainCalls = SessionProcessor()->Calls().size();

  EXPECT_EQ(master->Commit(), 0);
  EXPECT_EQ(master->Commit(entry), 0);

  EXPECT_THAT(SentSince(*SessionProcessor(), mainCalls), ElementsAre("JournalEntryAddRq 1 @4.0"));
  EXPECT_THAT(SentSince(*Second()), IsEmpty());
  EXPECT_EQ(entry->ObjectState(), foObjectStateClean);
}

// ---- Invoices ----

// The sample company's invoices are numbered 1001 to 1008; the master
// invoices number through the second session, switched on late-bound.
class InvoiceNumbering : public NumberingAgainstProduct {
protected:
  void SetUp() override {
    NumberingAgainstProduct::SetUp();
    ConnectSpeaking(k40);
    invoices = TypedCollections(connection->Company()).Invoices();
    const auto stored = New<Invoices>();
    stored->GetAll({.IncludeLineItems = false, .MaxReturned = 1});
    customer = stored->Item(Variant(1))->Customer();
    automation::PutProperty(*invoices, "AutoGenerateInvoiceNumbers", Variant(true));
  }

  Ref<Invoice> AddInvoice() {
    const Ref<Invoice> invoice = invoices->Add({.Customer = customer});
    invoice->ItemLines()->Add({.Item = "Consulting", .Quantity = Currency::Parse("3")});
    return invoice;
  }

  Ref<Invoices> invoices;
  std::string customer;
};

// The product numbers the add it gets through the second session; the modify
// through the session's own holds the TxnID and EditSequence that the add
// returned (the product takes no other), and the invoice ends as the company
// file holds it.
TEST_F(InvoiceNumbering, ANewInvoiceIsNumberedThroughTheSecondSessionAndModifiedThroughTheFirst) {
  EXPECT_TRUE(automation::Invoke(invoices, "AutoGenerateInvoiceNumbers").ToBool());
  AddInvoice();
  const Ref<Invoice> invoice = AddInvoice();
  const SessionValues before = SessionNow();
  const size_t mainCalls = SessionProcessor()->Calls().size();

  EXPECT_EQ(invoices->Commit(invoice), 0);

  EXPECT_THAT(SentSince(*Second(), 2), ElementsAre("InvoiceAddRq 2 @2.1"));
  EXPECT_THAT(SentSince(*SessionProcessor(), mainCalls), ElementsAre("InvoiceModRq 2 @4.0"));
  EXPECT_THAT(SessionProcessor()->Requests().back(), HasSubstr("<TxnID>" + invoice->TxnId() + "</TxnID>"));
  EXPECT_EQ(invoice->RefNumber(), "1009");
  EXPECT_EQ(invoice->ObjectState(), foObjectStateClean);
  EXPECT_TRUE(SessionNow() == before);

  const Ref<Invoice> stored = New<Invoices>()->GetByTxnID(invoice->TxnId());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->RefNumber(), "1009");
  EXPECT_EQ(stored->EditSequence(), invoice->EditSequence()) << "the member read the modify's answer";
}

// Another edition's numbering names its 2.0 in the envelope, which the
// product numbers from, and the modify goes at the session's own version.
TEST_F(InvoiceNumbering, AnotherEditionIsNumberedThroughItsTwoZero) {
  connection->CloseConnection();
  ConnectSpeaking(k40, "CA");
  invoices = TypedCollections(connection->Company()).Invoices();
  invoices->SetAutoGenerateInvoiceNumbers(true);
  const Ref<Invoice> invoice = AddInvoice();
  const size_t mainCalls = SessionProcessor()->Calls().size();

  EXPECT_EQ(invoices->Commit(invoice), 0);

  EXPECT_THAT(SentSince(*Second(), 2), ElementsAre("InvoiceAddRq 1 @CA2.0"));
  EXPECT_THAT(SentSince(*SessionProcessor(), mainCalls), ElementsAre("InvoiceModRq 1 @CA4.0"));
  EXPECT_EQ(invoice->RefNumber(), "1009");
}

// A refused add leaves the invoice New and unnumbered, sends no modify, and
// the session's own processor, ticket and version are back.
TEST_F(InvoiceNumbering, ARefusedAddRestoresTheSessionAndSendsNoModify) {
  const Ref<Invoice> invoice = AddInvoice();
  const SessionValues before = SessionNow();
  const size_t mainCalls = SessionProcessor()->Calls().size();
  faults_->ForceStatus("InvoiceAddRq", 3100, "The number is taken.");

  EXPECT_EQ(invoices->Commit(invoice), 1);

  EXPECT_THAT(SentSince(*Second(), 2), ElementsAre("InvoiceAddRq 1 @2.1"));
  EXPECT_THAT(SentSince(*SessionProcessor(), mainCalls), IsEmpty());
  EXPECT_EQ(invoice->ObjectState(), foObjectStateNew);
  EXPECT_EQ(invoice->RefNumber(), "");
  EXPECT_TRUE(SessionNow() == before);

  EXPECT_EQ(invoices->Commit(invoice), 0) << "the next commit numbers it";
  EXPECT_EQ(invoice->RefNumber(), "1009");
}

// A purchase order is numbered as an invoice is: the product numbers the add
// it gets through the second session (its orders' numbers so far are no
// whole numbers, so it starts at 1), and the modify goes through the
// session's own.
TEST_F(NumberingAgainstProduct, ANewPurchaseOrderIsNumberedThroughTheSecondSession) {
  ConnectSpeaking(k40);
  const Ref<PurchaseOrders> orders = TypedCollections(connection->Company()).PurchaseOrders();
  automation::PutProperty(*orders, "AutoGeneratePONumbers", Variant(true));
  EXPECT_TRUE(orders->AutoGeneratePONumbers());
  const auto stored = New<PurchaseOrders>();
  stored->GetAll({.IncludeLineItems = false, .MaxReturned = 1});
  const Ref<PurchaseOrder> order = orders->Add({.Vendor = stored->Item(Variant(1))->Vendor()});
  order->ItemLines()->Add({.Item = "Paper Ream", .Quantity = Currency::Parse("2")});
  const SessionValues before = SessionNow();
  const size_t mainCalls = SessionProcessor()->Calls().size();

  EXPECT_EQ(orders->Commit(order), 0);

  EXPECT_THAT(SentSince(*Second(), 2), ElementsAre("PurchaseOrderAddRq 1 @2.1"));
  EXPECT_THAT(SentSince(*SessionProcessor(), mainCalls), ElementsAre("PurchaseOrderModRq 1 @4.0"));
  EXPECT_EQ(order->RefNumber(), "1");
  EXPECT_EQ(order->ObjectState(), foObjectStateClean);
  EXPECT_TRUE(SessionNow() == before);
  const Ref<PurchaseOrder> read = New<PurchaseOrders>()->GetByTxnID(order->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RefNumber(), "1");
}

}  // namespace
}  // namespace pellamor
