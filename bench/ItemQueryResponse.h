// The product's answer to a query for every item, made up of every kind of
// item built so far, for the benchmarks that read items.
#pragma once

#include <string>

namespace pellamor::bench_support {

// The pieces the answer is made of, apart from the benchmarks' own names.
namespace item_response {

// The identity that every item's Ret element opens with.
inline void OpenRet(std::string& rets, const char* kind, int id, const std::string& name, const std::string& parent) {
  // Name and parent go into the text unescaped, so neither may hold markup characters such as & or
  // <. With id 7 the ListID is 7-1700000000.
  rets += "<";
  rets += kind;
  rets += "Ret><ListID>" + std::to_string(id) +
          "-1700000000</ListID><TimeCreated>2023-01-09T08:00:00</TimeCreated><TimeModified>2023-01-09T08:00:00"
          "</TimeModified><EditSequence>1700000000</EditSequence><Name>" + name + "</Name><FullName>" +
          (parent.empty() ? name : parent + ":" + name) + "</FullName><IsActive>true</IsActive>";
  // A child's FullName above is its parent's name, a colon and its own, as in "Service 3:Task 0".
  // Sublevel is 0 or 1, so a parent that itself had a parent would give a wrong depth.
  if (!parent.empty()) rets += "<ParentRef><FullName>" + parent + "</FullName></ParentRef>";
  rets += "<Sublevel>" + std::string(parent.empty() ? "0" : "1") + "</Sublevel>";
}

// Takes the same kind as the OpenRet before it, without the "Ret" suffix, or the elements won't
// match. The kind's own values are appended between the two calls.
inline void CloseRet(std::string& rets, const char* kind) {
  rets += "</";
  rets += kind;
  rets += "Ret>";
}

constexpr const char* kSalesOrPurchase =
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef><SalesOrPurchase><Desc>Work by the hour</Desc>"
    "<Price>95.00</Price><AccountRef><FullName>Sales:Retail</FullName></AccountRef></SalesOrPurchase>";
constexpr const char* kSalesAndPurchase =
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef><SalesAndPurchase><SalesDesc>Sold</SalesDesc>"
    "<SalesPrice>12.00</SalesPrice><IncomeAccountRef><FullName>Sales</FullName></IncomeAccountRef><PurchaseDesc>"
    "Bought</PurchaseDesc><PurchaseCost>7.00</PurchaseCost><ExpenseAccountRef><FullName>Office Supplies</FullName>"
    "</ExpenseAccountRef></SalesAndPurchase>";
// These values have no SalesAndPurchase element around them: they sit directly in the item's Ret,
// where ReadItemOf looks when that element is absent.
constexpr const char* kInventory =
    "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef><SalesDesc>A part</SalesDesc><SalesPrice>6.50"
    "</SalesPrice><IncomeAccountRef><FullName>Sales</FullName></IncomeAccountRef><PurchaseDesc>A part"
    "</PurchaseDesc><PurchaseCost>3.20</PurchaseCost><COGSAccountRef><FullName>Cost of Goods Sold</FullName>"
    "</COGSAccountRef><AssetAccountRef><FullName>Inventory Asset</FullName></AssetAccountRef><ReorderPoint>50"
    "</ReorderPoint><QuantityOnHand>240</QuantityOnHand><AverageCost>3.20</AverageCost><QuantityOnOrder>0"
    "</QuantityOnOrder>";

// Groups of ten: a service with three services below it, two inventory
// items, two non-inventory items, an other charge and a subtotal.
inline std::string ItemQueryResponse(int items) {
  std::string rets;
  int id = 0;
  // The count is checked only between groups, so it rounds up to whole tens: 25 items asked for
  // gives 30. Zero or less gives an answer with no items.
  for (int group = 0; id < items; ++group) {
    const std::string service = "Service " + std::to_string(group);
    // Raising id before use starts the ListIDs at 1 and keeps them unique across groups; group 0
    // takes 1 to 10.
    OpenRet(rets, "ItemService", ++id, service, "");
    rets += kSalesOrPurchase;
    CloseRet(rets, "ItemService");
    for (int child = 0; child < 3; ++child) {
      // Task names repeat in every group, so only the FullName and the ListID tell them apart.
      OpenRet(rets, "ItemService", ++id, "Task " + std::to_string(child), service);
      rets += kSalesAndPurchase;
      CloseRet(rets, "ItemService");
    }
    // The two kinds alternate: in group 0, parts take ids 5 and 7, supplies 6 and 8.
    for (int part = 0; part < 2; ++part) {
      OpenRet(rets, "ItemInventory", ++id, "Part " + std::to_string(group) + "." + std::to_string(part), "");
      rets += kInventory;
      CloseRet(rets, "ItemInventory");
      OpenRet(rets, "ItemNonInventory", ++id, "Supply " + std::to_string(group) + "." + std::to_string(part), "");
      rets += kSalesOrPurchase;
      CloseRet(rets, "ItemNonInventory");
    }
    OpenRet(rets, "ItemOtherCharge", ++id, "Charge " + std::to_string(group), "");
    rets += kSalesOrPurchase;
    CloseRet(rets, "ItemOtherCharge");
    OpenRet(rets, "ItemSubtotal", ++id, "Subtotal " + std::to_string(group), "");
    // A subtotal has no price or account, only this description.
    rets += "<ItemDesc>Subtotal</ItemDesc>";
    CloseRet(rets, "ItemSubtotal");
  }
  return "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><ItemQueryRs requestID=\"1\" statusCode=\"0\" "
         "statusSeverity=\"Info\" statusMessage=\"Status OK\">" +
         rets + "</ItemQueryRs></FWXMLMsgsRs></FWXML>";
}

}  // namespace item_response

using item_response::ItemQueryResponse;

}  // namespace pellamor::bench_support
