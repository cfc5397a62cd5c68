// What an order counts as taken stays right whatever is made from it:
// random sequences (a fixed seed per case) of sales orders and purchase
// orders; invoices made from sales orders, with lines of their own beside;
// item receipts and bills made from purchase orders, whole or by one line;
// bills made from item receipts; cuts of any document's lines; deletions and
// voids of documents and of orders; and steps the product must refuse (a
// receipt a bill took in cut or deleted, an order in use deleted, a line of
// no order received). After every step each order line's Invoiced or
// ReceivedQuantity must equal the sum of the quantities of the live document
// lines made from it, as this test's own model of the sequence has them,
// and no answer may show what a line was made from.
//
// A few seeds run with the tests. PELLAMOR_MADE_FROM_SEEDS and
// PELLAMOR_MADE_FROM_STEPS ask for more: a long run is 40 seeds of 300 steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace made_from_property {
namespace {

uint32_t FromEnvironment(const char* name, uint32_t otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : otherwise;
}
const uint32_t kSeeds = FromEnvironment("PELLAMOR_MADE_FROM_SEEDS", 3);
const int kSteps = static_cast<int>(FromEnvironment("PELLAMOR_MADE_FROM_STEPS", 25));

constexpr const char* kItems[] = {"Bolts", "Repairs"};

std::string AddOf(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}

// A whole quantity as an answer writes it ("4.00"); 0 for none.
int QuantityOf(const pugi::xml_node& line, const char* tag) {
  const std::string text = line.child_value(tag);
  return text.empty() ? 0 : static_cast<int>(std::lround(std::stod(text)));
}

// An order's line as the model has it.
struct OrderLine {
  std::string lineId;
  int ordered = 0;
};

struct Order {
  std::string type;  // "SalesOrder", "PurchaseOrder"
  std::string txnId;
  std::vector<OrderLine> lines;
};

// A document's item line: its quantity and the order line it was made from
// (none for a line of its own or one a bill took in from a receipt).
struct DocumentLine {
  std::string lineId;
  int quantity = 0;
  std::string orderId;
  std::string orderLineId;
};

struct Document {
  std::string type;  // "Invoice", "ItemReceipt", "Bill"
  std::string txnId;
  std::vector<DocumentLine> lines;
  std::set<std::string> madeFrom;  // the orders and receipts it lists
};

class MadeFromPropertyTest : public SalesCompanyTest, public ::testing::WithParamInterface<uint32_t> {
protected:
  MadeFromPropertyTest() : random_(GetParam()) {
    const std::string answer =
        Send("<AccountAddRq><AccountAdd><Name>Payables</Name><AccountType>AccountsPayable</AccountType>"
             "</AccountAdd></AccountAddRq>");
    EXPECT_EQ(Find(answer, "//@statusCode"), "0") << answer;
  }

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  template <class T> T& AnyOf(std::vector<T>& among) {
    return among[static_cast<size_t>(Between(0, static_cast<int>(among.size()) - 1))];
  }

  // ---- The model ----

  // What the model says an order's line counts as taken.
  int TakenOf(const std::string& orderId, const std::string& lineId) const {
    int taken = 0;
    for (const auto& [txnId, document] : documents_)
      for (const DocumentLine& line : document.lines)
        if (line.orderId == orderId && line.orderLineId == lineId) taken += line.quantity;
    return taken;
  }

  // The order's lines a document made from it takes, each for what is open.
  std::vector<std::pair<const OrderLine*, int>> OpenLines(const Order& order) const {
    std::vector<std::pair<const OrderLine*, int>> open;
    for (const OrderLine& line : order.lines)
      if (const int left = line.ordered - TakenOf(order.txnId, line.lineId); left > 0) open.emplace_back(&line, left);
    return open;
  }

  // Whether a live document lists txnId as made from it.
  bool IsInUse(const std::string& txnId) const {
    for (const auto& [id, document] : documents_)
      if (document.madeFrom.contains(txnId)) return true;
    return false;
  }

  // ---- Reading the product ----

  pugi::xml_document Read(std::string_view type, const std::string& txnId) {
    const std::string answer =
        Send(Wrapped(std::string(type) + "QueryRq",
                     Wrapped("TxnID", txnId) + "<IncludeLineItems>true</IncludeLineItems>"
                                               "<IncludeLinkedTxns>true</IncludeLinkedTxns>"));
    EXPECT_EQ(answer.find("madeFrom"), std::string::npos) << answer;
    return FirstRet(answer);
  }

  static std::string LineTag(std::string_view type) {
    if (type == "Invoice") return "InvoiceLine";
    if (type == "SalesOrder") return "SalesOrderLine";
    if (type == "PurchaseOrder") return "PurchaseOrderLine";
    return "ItemLine";
  }

  // The item lines of an answered Ret, in order.
  static std::vector<pugi::xml_node> LinesOf(const pugi::xml_node& ret, std::string_view type) {
    const std::string tag = LineTag(type) + "Ret";
    std::vector<pugi::xml_node> lines;
    for (pugi::xml_node line : ret.children(tag.c_str())) lines.push_back(line);
    return lines;
  }

  // Sends an add; its Ret when the product kept it, else it must have refused.
  std::optional<pugi::xml_document> Added(std::string_view type, const std::string& content) {
    const std::string answer = Send(AddOf(type, content));
    EXPECT_EQ(answer.find("madeFrom"), std::string::npos) << answer;
    if (Find(answer, "//@statusCode") != "0") return std::nullopt;
    return FirstRet(answer);
  }

  // ---- Steps ----

  void AddOrder(std::string_view type) {
    const bool sales = type == "SalesOrder";
    std::string content = sales ? Named("CustomerRef", "Acme") : Named("VendorRef", "Ironbridge Supply");
    const int count = Between(1, 3);
    std::vector<int> quantities;
    for (int i = 0; i < count; ++i) {
      quantities.push_back(Between(1, 9));
      content += Wrapped(LineTag(type) + "Add", Named("ItemRef", kItems[Between(0, 1)]) +
                                                    Wrapped("Quantity", std::to_string(quantities.back())));
    }
    const auto ret = Added(type, content);
    ASSERT_TRUE(ret);
    Order order{std::string(type), ret->document_element().child_value("TxnID"), {}};
    const std::vector<pugi::xml_node> lines = LinesOf(ret->document_element(), type);
    ASSERT_EQ(lines.size(), quantities.size());
    for (size_t i = 0; i < lines.size(); ++i) order.lines.push_back({lines[i].child_value("TxnLineID"), quantities[i]});
    orders_.push_back(order);
  }

  // A document made from an order whole (LinkToTxnID), an invoice with a
  // line of its own before what the order brings, sometimes.
  void MakeFromOrder(std::string_view type, Order& order) {
    const bool invoice = type == "Invoice";
    std::string content = invoice ? Named("CustomerRef", "Acme") : Named("VendorRef", "Ironbridge Supply");
    content += Wrapped("LinkToTxnID", order.txnId);
    int ownQuantity = 0;
    if (invoice && Between(0, 1) == 1) {
      ownQuantity = Between(1, 5);
      content += Wrapped("InvoiceLineAdd", Named("ItemRef", kItems[Between(0, 1)]) +
                                               Wrapped("Quantity", std::to_string(ownQuantity)));
    }
    const auto open = OpenLines(order);
    if (open.empty() && ownQuantity == 0) return;
    const auto ret = Added(type, content);
    ASSERT_TRUE(ret) << "a document made from an open order";
    Document document{std::string(type), ret->document_element().child_value("TxnID"), {}, {order.txnId}};
    const std::vector<pugi::xml_node> lines = LinesOf(ret->document_element(), type);
    ASSERT_EQ(lines.size(), open.size() + (ownQuantity > 0 ? 1 : 0));
    size_t at = 0;
    if (ownQuantity > 0) document.lines.push_back({lines[at++].child_value("TxnLineID"), ownQuantity, {}, {}});
    for (const auto& [orderLine, quantity] : open) {
      EXPECT_EQ(QuantityOf(lines[at], "Quantity"), quantity);
      document.lines.push_back({lines[at++].child_value("TxnLineID"), quantity, order.txnId, orderLine->lineId});
    }
    documents_[document.txnId] = document;
  }

  // A receipt or a bill of part of one line of a purchase order, by its
  // LinkToTxn; or of a line the order does not hold, which is refused.
  void ReceiveOneLine(std::string_view type, Order& order) {
    const OrderLine& line = AnyOf(order.lines);
    const bool bogus = Between(0, 5) == 0;
    const int quantity = Between(1, 4);
    const std::string lineId = bogus ? "no-such-line" : line.lineId;
    const auto ret = Added(type, Named("VendorRef", "Ironbridge Supply") +
                                     Wrapped("ItemLineAdd", Wrapped("Quantity", std::to_string(quantity)) +
                                                                Wrapped("LinkToTxn", Wrapped("TxnID", order.txnId) +
                                                                                         Wrapped("TxnLineID", lineId))));
    EXPECT_EQ(ret.has_value(), !bogus);
    if (!ret) return;
    const std::vector<pugi::xml_node> lines = LinesOf(ret->document_element(), type);
    ASSERT_EQ(lines.size(), 1u);
    Document document{std::string(type), ret->document_element().child_value("TxnID"), {}, {order.txnId}};
    document.lines.push_back({lines[0].child_value("TxnLineID"), quantity, order.txnId, line.lineId});
    documents_[document.txnId] = document;
  }

  // A bill made from an item receipt takes in its lines, made from nothing.
  void BillReceipt(const Document& receipt) {
    const auto ret = Added("Bill", Named("VendorRef", "Ironbridge Supply") + Wrapped("LinkToTxnID", receipt.txnId));
    ASSERT_TRUE(ret);
    Document bill{"Bill", ret->document_element().child_value("TxnID"), {}, {receipt.txnId}};
    for (const pugi::xml_node line : LinesOf(ret->document_element(), "Bill"))
      bill.lines.push_back({line.child_value("TxnLineID"), QuantityOf(line, "Quantity"), {}, {}});
    EXPECT_EQ(bill.lines.size(), receipt.lines.size());
    documents_[bill.txnId] = bill;
  }

  // One line of a document cut (or raised) to a new quantity, its others
  // sent again as they are. A receipt a bill took in refuses a change.
  void Cut(Document& document) {
    if (document.lines.empty()) return;
    const pugi::xml_document read = Read(document.type, document.txnId);
    const pugi::xml_node ret = read.document_element();
    DocumentLine& cut = AnyOf(document.lines);
    const int quantity = Between(0, cut.quantity + 2);
    const std::string tag = LineTag(document.type) + "Mod";
    std::string lines;
    for (const DocumentLine& line : document.lines)
      lines += Wrapped(tag, Wrapped("TxnLineID", line.lineId) +
                                (&line == &cut ? Wrapped("Quantity", std::to_string(quantity)) : std::string()));
    const std::string answer =
        Send(Wrapped(document.type + "ModRq",
                     Wrapped(document.type + "Mod", Wrapped("TxnID", document.txnId) +
                                                        Wrapped("EditSequence", ret.child_value("EditSequence")) +
                                                        lines)));
    EXPECT_EQ(answer.find("madeFrom"), std::string::npos) << answer;
    const bool refused = document.type == "ItemReceipt" && IsInUse(document.txnId) && quantity != cut.quantity;
    EXPECT_EQ(Find(answer, "//@statusCode"), refused ? std::to_string(status::InUse) : "0") << answer;
    if (!refused) cut.quantity = quantity;
  }

  // A document or an order deleted or voided: refused while a document
  // lists it as made from it.
  void Remove(std::string type, std::string txnId) {
    const std::string kind = Between(0, 1) == 0 ? "Del" : "Void";
    const std::string message = "Txn" + kind;
    const std::string answer =
        Send(Wrapped(message + "Rq", Wrapped(message + "Type", type) + Wrapped("TxnID", txnId)));
    const bool refused = IsInUse(txnId);
    EXPECT_EQ(Find(answer, "//@statusCode"), refused ? std::to_string(status::InUse) : "0") << kind << " " << answer;
    if (refused) return;
    documents_.erase(txnId);
    std::erase_if(orders_, [&](const Order& order) { return order.txnId == txnId; });
  }

  std::vector<Document*> DocumentsOf(std::string_view type) {
    std::vector<Document*> found;
    for (auto& [txnId, document] : documents_)
      if (type.empty() || document.type == type) found.push_back(&document);
    return found;
  }

  std::vector<Order*> OrdersOf(std::string_view type) {
    std::vector<Order*> found;
    for (Order& order : orders_)
      if (order.type == type) found.push_back(&order);
    return found;
  }

  void Step() {
    const std::vector<Order*> sales = OrdersOf("SalesOrder");
    const std::vector<Order*> purchases = OrdersOf("PurchaseOrder");
    const std::vector<Document*> receipts = DocumentsOf("ItemReceipt");
    const std::vector<Document*> documents = DocumentsOf("");
    switch (Between(0, 9)) {
      case 0: return AddOrder("SalesOrder");
      case 1: return AddOrder("PurchaseOrder");
      case 2:
        if (!sales.empty()) return MakeFromOrder("Invoice", *sales[Between(0, int(sales.size()) - 1)]);
        return AddOrder("SalesOrder");
      case 3:
        if (!purchases.empty())
          return MakeFromOrder(Between(0, 1) ? "ItemReceipt" : "Bill", *purchases[Between(0, int(purchases.size()) - 1)]);
        return AddOrder("PurchaseOrder");
      case 4:
        if (!purchases.empty())
          return ReceiveOneLine(Between(0, 1) ? "ItemReceipt" : "Bill", *purchases[Between(0, int(purchases.size()) - 1)]);
        return;
      case 5:
        if (!receipts.empty()) return BillReceipt(*receipts[Between(0, int(receipts.size()) - 1)]);
        return;
      case 6:
      case 7:
        if (!documents.empty()) return Cut(*documents[Between(0, int(documents.size()) - 1)]);
        return;
      case 8:
        if (!documents.empty()) {
          const Document& document = *documents[Between(0, int(documents.size()) - 1)];
          return Remove(document.type, document.txnId);
        }
        return;
      default:
        if (!orders_.empty()) {
          const Order& order = AnyOf(orders_);
          return Remove(order.type, order.txnId);
        }
        return;
    }
  }

  // Every order line counts what the model says the live documents took of it.
  void ExpectOrdersCountWhatWasTaken(int step) {
    for (const Order& order : orders_) {
      const pugi::xml_document read = Read(order.type, order.txnId);
      const char* takenTag = order.type == "SalesOrder" ? "Invoiced" : "ReceivedQuantity";
      const std::vector<pugi::xml_node> lines = LinesOf(read.document_element(), order.type);
      ASSERT_EQ(lines.size(), order.lines.size());
      for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(QuantityOf(lines[i], takenTag), TakenOf(order.txnId, order.lines[i].lineId))
            << "seed " << GetParam() << " step " << step << " " << order.type << " line " << i + 1;
    }
  }

  std::mt19937 random_;
  std::vector<Order> orders_;
  std::map<std::string, Document> documents_;
};

TEST_P(MadeFromPropertyTest, EveryOrderLineCountsWhatTheDocumentLinesMadeFromItHold) {
  for (int step = 1; step <= kSteps && !HasFailure(); ++step) {
    Step();
    ExpectOrdersCountWhatWasTaken(step);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MadeFromPropertyTest, ::testing::Range(1u, 1u + kSeeds));

}  // namespace
}  // namespace made_from_property
}  // namespace pellamor::fenwold::test_support
