// Custom fields: definitions (DataExtDef) and values (DataExt) on list
// records and on the company.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

// Sends request XML for custom fields to the product and compares either the whole response text
// or the parts an XPath picks from it. The fixture defines two fields under OwnerID 0 before every
// test, while tests that need a private field define one of their own under this GUID. Refusals
// come in two shapes: a well-formed request that cannot be carried out returns a status code such
// as 3100, 3120 or 3140, while a value or target in a bad form makes Send raise MalformedRequest.
// Requests within a test build on one another, so their order matters.
constexpr const char* kGuid = "{4F1C1D2A-8B7E-4E55-9C21-6A0B3D9E7F10}";

class CustomFieldsTest : public KnownCompanyTest {
protected:
  CustomFieldsTest() {
    // Region is text on two record types and Visits an integer on one, so the tests can tell a
    // value refused for its form from a field refused for its record type. The response is not
    // checked here: a definition that failed would show only in the tests' own expectations.
    Send("<DataExtDefAddRq><DataExtDefAdd><OwnerID>0</OwnerID><DataExtName>Region</DataExtName>"
         "<DataExtType>STR255TYPE</DataExtType><AssignToObject>Customer</AssignToObject>"
         "<AssignToObject>Vendor</AssignToObject></DataExtDefAdd></DataExtDefAddRq>"
         "<DataExtDefAddRq><DataExtDefAdd><OwnerID>0</OwnerID><DataExtName>Visits</DataExtName>"
         "<DataExtType>INTTYPE</DataExtType><AssignToObject>Customer</AssignToObject>"
         "</DataExtDefAdd></DataExtDefAddRq>");
  }

  // Meant for a single request, because the result is one string while the path matches the
  // statusCode of every response. Requests that raise return no code and are checked with
  // RaisesError instead.
  std::string StatusOf(std::string_view messages) { return Find(Send(messages), "//@statusCode"); }

  // The arguments go into the XML unescaped, so a value holding & or < would break the request.
  // The target is the XML that names the record: a list type with a ListObjRef, or a transaction
  // type with a TxnID. OwnerID is fixed at 0, so messages for private fields are built by hand.
  static std::string ValueAdd(std::string_view field, std::string_view target, std::string_view value) {
    return "<DataExtAddRq><DataExtAdd><OwnerID>0</OwnerID><DataExtName>" + std::string(field) +
           "</DataExtName>" + std::string(target) + "<DataExtValue>" + std::string(value) +
           "</DataExtValue></DataExtAdd></DataExtAddRq>";
  }
};

constexpr const char* kAcme =
    "<ListDataExtType>Customer</ListDataExtType><ListObjRef><FullName>Acme</FullName></ListObjRef>";

TEST_F(CustomFieldsTest, DefinitionsAreAddedQueriedChangedAndDeleted) {
  // The spaces around the equals sign are legal XML; the response repeats the attribute without
  // them. The later requests carry no requestID, and neither do their responses.
  EXPECT_EQ(Send(std::string("<DataExtDefAddRq requestID = \"1\"><DataExtDefAdd><OwnerID>") + kGuid +
                 "</OwnerID><DataExtName>fwtdLockTimeStamp</DataExtName><DataExtType>STR255TYPE"
                 "</DataExtType><AssignToObject>Company</AssignToObject></DataExtDefAdd>"
                 "</DataExtDefAddRq>"),
            "<DataExtDefAddRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" "
            "statusMessage=\"Status OK\">"
            "<DataExtDefRet>"
            "<OwnerID>{4F1C1D2A-8B7E-4E55-9C21-6A0B3D9E7F10}</OwnerID>"
            "<DataExtName>fwtdLockTimeStamp</DataExtName>"
            "<DataExtType>STR255TYPE</DataExtType>"
            "<AssignToObject>Company</AssignToObject>"
            "</DataExtDefRet>"
            "</DataExtDefAddRs>");
  EXPECT_EQ(Send("<DataExtDefQueryRq><OwnerID>0</OwnerID></DataExtDefQueryRq>"),
            "<DataExtDefQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
            "<DataExtDefRet><OwnerID>0</OwnerID><DataExtName>Region</DataExtName><DataExtType>"
            "STR255TYPE</DataExtType><AssignToObject>Customer</AssignToObject><AssignToObject>Vendor"
            "</AssignToObject></DataExtDefRet>"
            "<DataExtDefRet><OwnerID>0</OwnerID><DataExtName>Visits</DataExtName><DataExtType>"
            "INTTYPE</DataExtType><AssignToObject>Customer</AssignToObject></DataExtDefRet>"
            "</DataExtDefQueryRs>");
  // Two AssignToObject filters widen the result, since a field assigned to either type matches.
  // Region comes in through Vendor and fwtdLockTimeStamp through Company, while Visits, assigned
  // to Customer alone, stays out.
  const std::string assigned = Send("<DataExtDefQueryRq><AssignToObject>Vendor</AssignToObject>"
                                    "<AssignToObject>Company</AssignToObject></DataExtDefQueryRq>");
  EXPECT_EQ(Count(assigned, "//DataExtDefRet"), 2);
  EXPECT_EQ(Find(assigned, "//DataExtDefRet[1]/DataExtName"), "Region");
  EXPECT_EQ(Find(assigned, "//DataExtDefRet[2]/DataExtName"), "fwtdLockTimeStamp");
  // Without a filter the fields of both owners come back: two from the constructor and the one
  // added above.
  EXPECT_EQ(Count(Send("<DataExtDefQueryRq></DataExtDefQueryRq>"), "//DataExtDefRet"), 3);

  // The name "region" finds the field defined as Region, so the lookup ignores case. One request
  // renames and reassigns together: Customer and Vendor, plus Employee, minus Vendor, leaves
  // Customer and Employee.
  EXPECT_EQ(Send("<DataExtDefModRq><DataExtDefMod><OwnerID>0</OwnerID><DataExtName>region"
                 "</DataExtName><DataExtNewName>Area</DataExtNewName><AssignToObject>Employee"
                 "</AssignToObject><RemoveFromObject>Vendor</RemoveFromObject></DataExtDefMod>"
                 "</DataExtDefModRq>"),
            "<DataExtDefModRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
            "<DataExtDefRet><OwnerID>0</OwnerID><DataExtName>Area</DataExtName><DataExtType>"
            "STR255TYPE</DataExtType><AssignToObject>Customer</AssignToObject><AssignToObject>"
            "Employee</AssignToObject></DataExtDefRet>"
            "</DataExtDefModRs>");
  // TimeDeleted is compared to the second, so this expectation relies on the product's clock
  // standing at that instant.
  EXPECT_EQ(Send("<DataExtDefDelRq><OwnerID>0</OwnerID><DataExtName>Visits</DataExtName>"
                 "</DataExtDefDelRq>"),
            "<DataExtDefDelRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
            "<DataExtDefDelRet><OwnerID>0</OwnerID><DataExtName>Visits</DataExtName><TimeDeleted>"
            "2024-03-14T09:26:53</TimeDeleted></DataExtDefDelRet>"
            "</DataExtDefDelRs>");
  // Area is the one left: Visits has been deleted, and the field under the GUID lies outside the
  // OwnerID filter.
  EXPECT_EQ(Count(Send("<DataExtDefQueryRq><OwnerID>0</OwnerID></DataExtDefQueryRq>"),
                  "//DataExtDefRet"),
            1);
}

TEST_F(CustomFieldsTest, DefinitionsRefuseTakenAndUnknownNames) {
  // REGION collides with Region because the check for taken names ignores case too. The message
  // quotes the name as it was sent, not as it is stored.
  EXPECT_EQ(Send("<DataExtDefAddRq><DataExtDefAdd><OwnerID>0</OwnerID><DataExtName>REGION"
                 "</DataExtName><DataExtType>INTTYPE</DataExtType></DataExtDefAdd></DataExtDefAddRq>"),
            "<DataExtDefAddRs statusCode=\"3100\" statusSeverity=\"Error\" statusMessage=\"The name "
            "&quot;REGION&quot; of the list element is already in use.\"></DataExtDefAddRs>");
  // The same name is free under another owner, and the definition is accepted although it assigns
  // the field to no object.
  EXPECT_EQ(StatusOf(std::string("<DataExtDefAddRq><DataExtDefAdd><OwnerID>") + kGuid +
                     "</OwnerID><DataExtName>Region</DataExtName><DataExtType>INTTYPE</DataExtType>"
                     "</DataExtDefAdd></DataExtDefAddRq>"),
            "0")
      << "each owner has names of its own";
  // A rename is held to the same rule as an add: Visits cannot become Region while that owner
  // already has a Region.
  EXPECT_EQ(StatusOf("<DataExtDefModRq><DataExtDefMod><OwnerID>0</OwnerID><DataExtName>Visits"
                     "</DataExtName><DataExtNewName>Region</DataExtNewName></DataExtDefMod>"
                     "</DataExtDefModRq>"),
            "3100");
  // Colour was never defined, so the lookup fails before there is anything to change; the deletion
  // below gets the same code.
  EXPECT_EQ(StatusOf("<DataExtDefModRq><DataExtDefMod><OwnerID>0</OwnerID><DataExtName>Colour"
                     "</DataExtName></DataExtDefMod></DataExtDefModRq>"),
            "3120");
  EXPECT_EQ(StatusOf("<DataExtDefDelRq><OwnerID>0</OwnerID><DataExtName>Colour</DataExtName>"
                     "</DataExtDefDelRq>"),
            "3120");
  // A query that matches nothing answers with status 1, unlike a change or deletion of an unknown
  // field, which gets 3120.
  EXPECT_EQ(StatusOf("<DataExtDefQueryRq><OwnerID>{NOBODY}</OwnerID></DataExtDefQueryRq>"), "1");
}

TEST_F(CustomFieldsTest, ValuesAreAddedChangedAndDeletedOnARecord) {
  // The response gives the field's type, which the request did not carry, but does not repeat
  // which record took the value.
  EXPECT_EQ(Send(ValueAdd("Region", kAcme, "Pacific Northwest")),
            "<DataExtAddRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
            "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Region</DataExtName><DataExtType>STR255TYPE"
            "</DataExtType><DataExtValue>Pacific Northwest</DataExtValue></DataExtRet>"
            "</DataExtAddRs>");
  // This add names the customer by ListID where the one before used the full name. The query that
  // follows shows both values on Acme, so the two forms reach the same record.
  Send(ValueAdd("Visits", "<ListDataExtType>Customer</ListDataExtType><ListObjRef><ListID>"
                          "80000006-1710408413</ListID></ListObjRef>",
                "12"));
  // The OwnerID in the query asks for the values of that owner's fields. They follow all of the
  // record's other elements, so kAcmeRetHead has to leave CustomerRet open for the closing tag
  // given here.
  EXPECT_EQ(Send("<CustomerQueryRq><FullName>Acme</FullName><OwnerID>0</OwnerID></CustomerQueryRq>"),
            "<CustomerQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">" +
                std::string(kAcmeRetHead) +
            "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Region</DataExtName><DataExtType>"
            "STR255TYPE</DataExtType><DataExtValue>Pacific Northwest</DataExtValue></DataExtRet>"
            "<DataExtRet><OwnerID>0</OwnerID><DataExtName>Visits</DataExtName><DataExtType>INTTYPE"
            "</DataExtType><DataExtValue>12</DataExtValue></DataExtRet>"
            "</CustomerRet>"
            "</CustomerQueryRs>");

  EXPECT_EQ(Find(Send(std::string("<DataExtModRq><DataExtMod><OwnerID>0</OwnerID><DataExtName>"
                                  "Visits</DataExtName>") +
                      kAcme + "<DataExtValue>13</DataExtValue></DataExtMod></DataExtModRq>"),
                 "//DataExtValue"),
            "13");
  // A deletion carries no DataExtValue, and its response names the list type without the record or
  // the value removed.
  EXPECT_EQ(Send(std::string("<DataExtDelRq><DataExtDel><OwnerID>0</OwnerID><DataExtName>Region"
                             "</DataExtName>") +
                 kAcme + "</DataExtDel></DataExtDelRq>"),
            "<DataExtDelRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
            "<DataExtDelRet><OwnerID>0</OwnerID><DataExtName>Region</DataExtName><ListDataExtType>"
            "Customer</ListDataExtType><TimeDeleted>2024-03-14T09:26:53</TimeDeleted>"
            "</DataExtDelRet></DataExtDelRs>");
  // One value of two is left, and it is the changed 13: the deletion took the named field's value
  // alone, and the change replaced 12 instead of adding a second value.
  const std::string left =
      Send("<CustomerQueryRq><FullName>Acme</FullName><OwnerID>0</OwnerID></CustomerQueryRq>");
  EXPECT_EQ(Count(left, "//DataExtRet"), 1);
  EXPECT_EQ(Find(left, "//DataExtRet/DataExtValue"), "13");
}

TEST_F(CustomFieldsTest, ValuesRefuseWhatTheFieldOrRecordDoesNotAllow) {
  // Gives Acme the value that makes the next add a duplicate.
  Send(ValueAdd("Region", kAcme, "West"));
  // An add does not replace a value, even with a different one; a change goes through
  // DataExtModRq.
  EXPECT_EQ(StatusOf(ValueAdd("Region", kAcme, "East")), "3100") << "the value is there already";
  EXPECT_EQ(StatusOf(ValueAdd("Colour", kAcme, "Red")), "3120") << "no such field";
  EXPECT_EQ(Send(ValueAdd("Visits", "<ListDataExtType>Vendor</ListDataExtType><ListObjRef>"
                                    "<FullName>Ironbridge Supply</FullName></ListObjRef>",
                          "3")),
            "<DataExtAddRs statusCode=\"3140\" statusSeverity=\"Error\" statusMessage=\"There is an "
            "invalid reference to Fenwold custom field &quot;Visits&quot; in the Vendor.\">"
            "</DataExtAddRs>")
      << "the field is not assigned to vendors";
  // Region is assigned to customers, so here the missing record causes the refusal. It shares code
  // 3140 with a field that is not assigned to the record's type.
  EXPECT_EQ(StatusOf(ValueAdd("Region", "<ListDataExtType>Customer</ListDataExtType><ListObjRef>"
                                        "<FullName>Nobody</FullName></ListObjRef>",
                              "West")),
            "3140");
  // A transaction is named by its type and TxnID, without a ListObjRef. That form is accepted as
  // well-formed, so the refusal comes as a status code and not as MalformedRequest.
  EXPECT_EQ(StatusOf(ValueAdd("Region", "<TxnDataExtType>Invoice</TxnDataExtType><TxnID>1-1</TxnID>",
                              "West")),
            "3140");
}

// A public field shows on every record of its types: a change of its value
// is taken before the record holds one. A private field's value is added
// before it is changed.
TEST_F(CustomFieldsTest, APublicFieldTakesAChangeOfAValueItDoesNotHoldYet) {
  // Tier is assigned to Customer just as Visits is, so the different outcomes below come from the
  // owner and not from the record type.
  Send(std::string("<DataExtDefAddRq><DataExtDefAdd><OwnerID>") + kGuid +
       "</OwnerID><DataExtName>Tier</DataExtName><DataExtType>STR255TYPE</DataExtType>"
       "<AssignToObject>Customer</AssignToObject></DataExtDefAdd></DataExtDefAddRq>");
  const auto change = [](std::string_view owner, std::string_view field, std::string_view value) {
    return "<DataExtModRq><DataExtMod><OwnerID>" + std::string(owner) + "</OwnerID><DataExtName>" +
           std::string(field) + "</DataExtName>" + kAcme + "<DataExtValue>" + std::string(value) +
           "</DataExtValue></DataExtMod></DataExtModRq>";
  };
  EXPECT_EQ(StatusOf(change(kGuid, "Tier", "Gold")), "3120") << "no private value to change";
  // Acme holds no Visits value yet, so this change creates it and the next one replaces it. The
  // count of one DataExtRet further down shows that the second change stored no second value.
  EXPECT_EQ(Find(Send(change("0", "Visits", "1")), "//DataExtValue"), "1");
  EXPECT_EQ(Find(Send(change("0", "Visits", "2")), "//DataExtValue"), "2");
  const std::string read = Send("<CustomerQueryRq><FullName>Acme</FullName><OwnerID>0</OwnerID></CustomerQueryRq>");
  EXPECT_EQ(Count(read, "//DataExtRet"), 1);
  EXPECT_EQ(Find(read, "//DataExtRet/DataExtValue"), "2");
}

TEST_F(CustomFieldsTest, AValueMustBeInTheFormOfItsType) {
  // An INTTYPE value may not be a word, a fraction or empty. The call sits in a lambda so that the
  // matcher can run it and catch what Send raises.
  for (const char* value : {"twelve", "1.5", ""})
    EXPECT_THAT([&] { Send(ValueAdd("Visits", kAcme, value)); },
                RaisesError(processor_errors::MalformedRequest))
        << value;
  // The limit is inclusive: 256 characters raise and 255 are taken. The refused add must leave
  // nothing behind, because a stored value would make the second add a duplicate with status 3100.
  EXPECT_THAT([&] { Send(ValueAdd("Region", kAcme, std::string(256, 'x'))); },
              RaisesError(processor_errors::MalformedRequest));
  EXPECT_EQ(StatusOf(ValueAdd("Region", kAcme, std::string(255, 'x'))), "0");
}

TEST_F(CustomFieldsTest, TheCompanyHoldsValuesOfItsOwn) {
  Send(std::string("<DataExtDefAddRq><DataExtDefAdd><OwnerID>") + kGuid +
       "</OwnerID><DataExtName>Lock</DataExtName><DataExtType>DATETIMETYPE</DataExtType>"
       "<AssignToObject>Company</AssignToObject></DataExtDefAdd></DataExtDefAddRq>");
  // The company is named by its type alone, with no reference to a record as list targets have.
  const std::string company = "<OtherDataExtType>Company</OtherDataExtType>";
  // The kind, Add, Mod or Del, completes all four tags, so "Del" gives DataExtDelRq around
  // DataExtDel. The value is the whole DataExtValue element, and is empty for a deletion.
  const auto message = [&](const char* kind, const std::string& value) {
    return std::string("<DataExt") + kind + "Rq><DataExt" + kind + "><OwnerID>" + kGuid +
           "</OwnerID><DataExtName>Lock</DataExtName>" + company + value + "</DataExt" + kind +
           "></DataExt" + kind + "Rq>";
  };
  EXPECT_EQ(StatusOf(message("Add", "<DataExtValue>2024-03-14T09:26:53</DataExtValue>")), "0");
  // A DATETIMETYPE value may be a date without a time, and the query below gives it back as sent,
  // with no time filled in.
  EXPECT_EQ(StatusOf(message("Mod", "<DataExtValue>2024-03-15</DataExtValue>")), "0");
  const std::string answer = Send(std::string("<CompanyQueryRq><OwnerID>") + kGuid + "</OwnerID></CompanyQueryRq>");
  EXPECT_EQ(Find(answer, "//DataExtRet/DataExtValue"), "2024-03-15");
  EXPECT_EQ(StatusOf(message("Del", "")), "0");
  EXPECT_EQ(Count(Send(std::string("<CompanyQueryRq><OwnerID>") + kGuid + "</OwnerID></CompanyQueryRq>"),
                  "//DataExtRet"),
            0);
  // Field, owner and date are ones the product accepts for the company, so the word Budget alone
  // causes the refusal.
  const std::string other = std::string("<DataExtAddRq><DataExtAdd><OwnerID>") + kGuid +
                            "</OwnerID><DataExtName>Lock</DataExtName><OtherDataExtType>Budget"
                            "</OtherDataExtType><DataExtValue>2024-03-15</DataExtValue>"
                            "</DataExtAdd></DataExtAddRq>";
  EXPECT_THAT([&] { Send(other); }, RaisesError(processor_errors::MalformedRequest))
      << "the company is the only owner besides list records and transactions";
}

TEST_F(CustomFieldsTest, ValuesGoWithTheirRecordTheirFieldOrTheirAssignment) {
  // Sets up one value for each way of losing it: Visits on Acme goes with its field, Region on the
  // vendor with the assignment, and Region on Zebra Café with the customer. Region on Acme is the
  // one that has to survive.
  Send(ValueAdd("Region", kAcme, "West") + ValueAdd("Visits", kAcme, "4") +
       ValueAdd("Region", "<ListDataExtType>Vendor</ListDataExtType><ListObjRef><FullName>"
                          "Ironbridge Supply</FullName></ListObjRef>",
                "North") +
       ValueAdd("Region", "<ListDataExtType>Customer</ListDataExtType><ListObjRef><FullName>"
                          "Zebra Café</FullName></ListObjRef>",
                "South"));
  Send("<DataExtDefDelRq><OwnerID>0</OwnerID><DataExtName>Visits</DataExtName></DataExtDefDelRq>"
       "<DataExtDefModRq><DataExtDefMod><OwnerID>0</OwnerID><DataExtName>Region</DataExtName>"
       "<RemoveFromObject>Vendor</RemoveFromObject></DataExtDefMod></DataExtDefModRq>"
       "<ListDelRq><ListDelType>Customer</ListDelType><ListID>80000009-1710408413</ListID>"
       "</ListDelRq>");
  // ActiveStatus All brings in inactive customers as well, so a value left behind on one of them
  // would be counted. The one expected is Acme's Region.
  EXPECT_EQ(Count(Send("<CustomerQueryRq><ActiveStatus>All</ActiveStatus><OwnerID>0</OwnerID>"
                       "</CustomerQueryRq>"),
                  "//DataExtRet"),
            1);
  EXPECT_EQ(Count(Send("<VendorQueryRq><OwnerID>0</OwnerID></VendorQueryRq>"), "//DataExtRet"), 0);
  // The deleted customer's name can be used again. Had the old value stayed tied to the name, the
  // add below would be refused as a duplicate with 3100.
  Send("<CustomerAddRq><CustomerAdd><Name>Zebra Café</Name></CustomerAdd></CustomerAddRq>");
  EXPECT_EQ(StatusOf(ValueAdd("Region", "<ListDataExtType>Customer</ListDataExtType><ListObjRef>"
                                        "<FullName>Zebra Café</FullName></ListObjRef>",
                              "East")),
            "0")
      << "a new record under an old name starts without values";
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
