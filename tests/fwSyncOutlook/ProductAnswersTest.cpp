// What the engine asks of the company file, sent as the engine's library
// sends it and answered by the simulated product: the permission probe, the
// deleted lists, the bulk and batch queries by list ID, the date span of
// changes on the product's clock, the entity query, and the refusals the
// passes tell apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::veltrane {
namespace {

// The texts of every element called tag in a response, in order.
std::vector<std::string> TextsOf(const std::string& response, const std::string& tag) {
  std::vector<std::string> texts;
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  for (size_t at = response.find(open); at != std::string::npos; at = response.find(open, at + 1)) {
    const size_t from = at + open.size();
    texts.push_back(response.substr(from, response.find(close, from) - from));
  }
  return texts;
}

// The statusCode attribute of the first answer.
std::string StatusOf(const std::string& response) {
  const size_t at = response.find("statusCode=\"");
  if (at == std::string::npos) return {};
  return response.substr(at + 12, response.find('"', at + 12) - at - 12);
}

class ProductAnswers : public test_support::EngineProductTest {};

TEST_F(ProductAnswers, ThePermissionProbeCanBeRefusedForOneListAlone) {
  AddCustomer("Acme");
  AddVendor("Ironbridge Supply");
  const std::string probe = "<MaxReturned>1</MaxReturned><ActiveStatus>ActiveOnly</ActiveStatus>";
  faults->ForceStatus("CustomerQueryRq", 3260, "Insufficient permission level to perform this action.");
  EXPECT_EQ(StatusOf(Send("<CustomerQueryRq>" + probe + "</CustomerQueryRq>")), "3260");
  const std::string vendors = Send("<VendorQueryRq>" + probe + "</VendorQueryRq>");
  EXPECT_EQ(StatusOf(vendors), "0");
  EXPECT_EQ(TextsOf(vendors, "Name"), (std::vector<std::string>{"Ironbridge Supply"}));
  // The refusal holds for one request.
  EXPECT_EQ(StatusOf(Send("<CustomerQueryRq>" + probe + "</CustomerQueryRq>")), "0");
}

TEST_F(ProductAnswers, DeletedRecordsAreListedByTypeWithTheirListIDs) {
  const std::string acme = AddCustomer("Acme");
  AddCustomer("Bolt");
  const std::string supply = AddVendor("Ironbridge Supply");
  Send("<ListDelRq><ListDelType>Customer</ListDelType><ListID>" + acme + "</ListID></ListDelRq>"
       "<ListDelRq><ListDelType>Vendor</ListDelType><ListID>" + supply + "</ListID></ListDelRq>");
  const std::string deleted = Send(
      "<ListDeletedQueryRq><ListDelType>Customer</ListDelType><ListDelType>Employee</ListDelType>"
      "<ListDelType>OtherName</ListDelType><ListDelType>Vendor</ListDelType></ListDeletedQueryRq>");
  EXPECT_EQ(StatusOf(deleted), "0");
  EXPECT_EQ(TextsOf(deleted, "ListDelType"), (std::vector<std::string>{"Customer", "Vendor"}));
  EXPECT_EQ(TextsOf(deleted, "ListID"), (std::vector<std::string>{acme, supply}));
}

TEST_F(ProductAnswers, ActiveIDsComeInOneRequestWithOnlyTheElementsAskedFor) {
  const std::string acme = AddCustomer("Acme");
  const std::string job = AddCustomer("Harbour Job", "Acme");
  Send("<CustomerAddRq><CustomerAdd><Name>Bolt</Name><IsActive>0</IsActive></CustomerAdd></CustomerAddRq>");
  const std::string ids = Send(
      "<CustomerQueryRq><ActiveStatus>ActiveOnly</ActiveStatus><IncludeRetElement>ListID</IncludeRetElement>"
      "<IncludeRetElement>FullName</IncludeRetElement></CustomerQueryRq>");
  EXPECT_EQ(TextsOf(ids, "ListID"), (std::vector<std::string>{acme, job}));
  EXPECT_EQ(TextsOf(ids, "FullName"), (std::vector<std::string>{"Acme", "Acme:Harbour Job"}));
  EXPECT_TRUE(TextsOf(ids, "EditSequence").empty());
  EXPECT_TRUE(TextsOf(ids, "Name").empty());

  const std::string supply = AddVendor("Ironbridge Supply");
  const std::string vendorIDs = Send(
      "<VendorQueryRq><ActiveStatus>ActiveOnly</ActiveStatus><IncludeRetElement>ListID</IncludeRetElement>"
      "<IncludeRetElement>Name</IncludeRetElement></VendorQueryRq>");
  EXPECT_EQ(TextsOf(vendorIDs, "ListID"), (std::vector<std::string>{supply}));
  EXPECT_EQ(TextsOf(vendorIDs, "Name"), (std::vector<std::string>{"Ironbridge Supply"}));

  // A batch of list IDs is answered whole, in one response, inactive ones too.
  const std::string bolt = ListIDIn(Send("<CustomerQueryRq><FullName>Bolt</FullName></CustomerQueryRq>"));
  const std::string batch = Send("<CustomerQueryRq><ListID>" + bolt + "</ListID><ListID>" + acme +
                                 "</ListID><OwnerID>0</OwnerID></CustomerQueryRq>");
  EXPECT_EQ(StatusOf(batch), "0");
  EXPECT_EQ(TextsOf(batch, "FullName").size(), 2u);
}

TEST_F(ProductAnswers, ADateSpanFindsWhatChangedInItOnTheProductsClock) {
  AddCustomer("Acme");
  AdvanceMinutes(60);
  const std::string job = AddCustomer("Harbour Job", "Acme");
  Send("<CustomerAddRq><CustomerAdd><Name>Bolt</Name><IsActive>0</IsActive></CustomerAdd></CustomerAddRq>");
  AdvanceMinutes(60);
  AddCustomer("Zebra");
  // 10:00 to 10:59 local: the job and the inactive customer.
  const std::string span = Send(
      "<CustomerQueryRq><ActiveStatus>All</ActiveStatus><FromModifiedDate>2026-03-02T09:30:00</FromModifiedDate>"
      "<ToModifiedDate>2026-03-02T10:30:00</ToModifiedDate></CustomerQueryRq>");
  EXPECT_EQ(TextsOf(span, "Name"), (std::vector<std::string>{"Harbour Job", "Bolt"}));
  EXPECT_EQ(TextsOf(span, "TimeModified")[0].substr(0, 19), "2026-03-02T10:00:00");
}

// What the passes tell apart: a list ID the file does not hold (status 1
// for a query that found nothing), a duplicate name, a stale edit sequence.
TEST_F(ProductAnswers, NotFoundDuplicateAndStaleAreDistinctStatuses) {
  const std::string acme = AddCustomer("Acme");
  EXPECT_EQ(StatusOf(Send("<CustomerQueryRq><ListID>80000999-1</ListID></CustomerQueryRq>")), "1")
      << Send("<CustomerQueryRq><ListID>80000999-1</ListID></CustomerQueryRq>");
  EXPECT_EQ(StatusOf(Send("<EntityQueryRq><ListID>" + acme + "</ListID></EntityQueryRq>")), "0");
  EXPECT_EQ(StatusOf(Send("<CustomerAddRq><CustomerAdd><Name>Acme</Name></CustomerAdd></CustomerAddRq>")), "3100");
  EXPECT_EQ(StatusOf(Send("<CustomerModRq><CustomerMod><ListID>" + acme +
                          "</ListID><EditSequence>stale</EditSequence><Phone>1</Phone></CustomerMod></CustomerModRq>")),
            "3200");
  EXPECT_EQ(StatusOf(Send("<CustomerModRq><CustomerMod><ListID>80000999-1</ListID><EditSequence>1</EditSequence>"
                          "<Phone>1</Phone></CustomerMod></CustomerModRq>")),
            "3120");
}

}  // namespace
}  // namespace pellamor::veltrane
