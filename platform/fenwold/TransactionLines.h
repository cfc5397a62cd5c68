// The item lines that several transaction families share: a check's item
// and expense lines and an invoice's lines are written by one writer, which
// learns a family's line elements and prices from its LineFamily.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {

// A modify that gives lines of a set replaces the lines of that set.
enum class LineSet { Expense, Item };

// What the product computes for a line: an account line nothing, an item
// line its amount from its price and quantity, a group line its members.
enum class LineKind { Account, Item, Group };

struct LineForm {
  std::string_view stem;  // "ExpenseLine": ExpenseLineAdd, ExpenseLineMod, ExpenseLineRet
  LineSet set;
  LineKind kind;
  std::span<const FieldSpec> (*fields)();
  std::string_view named;  // the reference a new line must give
};

// The lines of one family of transactions.
struct LineFamily {
  std::span<const LineForm> forms;
  std::string_view memberTag;  // the Ret element of a group's member line
  const char* priceTag;        // an item line's price per unit: "Cost", "Rate"
  int64_t (*priceOf)(const StoredRecord& item);  // an item's price, for a group's members
  // Whether an item line that gives neither price nor amount is priced by
  // its item (an invoice line), or left at zero (a check's).
  bool pricesFromItem;
  // An item's price as a percentage, when it is priced by one: a group's
  // member of that item takes that share of the member before it.
  std::optional<int64_t> (*percentOf)(const StoredRecord& item) = nullptr;
  // Whether a new item line may name no item and give only its description:
  // a line of text, as a sales form has.
  bool takesTextLines = false;
};

// The expense lines and item lines of checks, card charges and credits,
// bills, vendor credits and item receipts, their items priced at their cost.
const LineFamily& ExpenseAndItemLines();
// What an item costs the company: its purchase cost, else its one price.
int64_t CostOfItem(const StoredRecord& item);
// What a customer pays for an item: its sales price, else its one price.
int64_t SalesPriceOfItem(const StoredRecord& item);

// Fails the message when the account that ret's account reference
// (type.accountRef) names is missing or not of the type's kind: a check is
// written from a bank account, a bill owed on an accounts-payable account.
void RequireAccountType(RequestContext& request, const TransactionType& type, const pugi::xml_node& ret);

// The form of a line element of an add (inMod false) or modify request.
const LineForm* LineFormOf(const LineFamily& family, std::string_view tag, bool inMod);

// The lines of the transaction as the request leaves them, a set after the
// other: in an add, the lines it gives; in a modify, for each set, the lines
// it gives when it gives any, else the stored ones. Each is a Ret element with
// a TxnLineID of its own, references resolved, under the returned document's
// element. A line keeps the source its stored line kept, and a new line takes
// the one sources gives its element.
pugi::xml_document WriteLines(MessageContext& message, const LineFamily& family, std::string_view type,
                              const pugi::xml_node& input, const pugi::xml_node& stored, bool inMod,
                              const LineSources& sources = {});

// Whether a sale's line names a subtotal item: its amount sums the lines
// above it, and neither the sale's total nor the books count it again.
bool IsSubtotalLine(RequestContext& request, const pugi::xml_node& line);

// The sum of the amounts of lines (a group line's TotalAmount).
int64_t TotalOf(const pugi::xml_node& lines);
// The value, to the cent, of quantity (negative: taken out) of an item's
// stock at its average cost: the share of the stock's value, all of it for
// the whole quantity; with none in stock, at averageCost, the item's last.
int64_t ValueAtAverageCost(const StockLevel& stock, int64_t quantity, int64_t averageCost);
// What taking quantity out of stock costs: its share of the stock's value;
// the whole value when it takes all there is. What is taken beyond the
// quantity on hand (sold short) costs nothing until it is bought.
int64_t CostOfTaking(const StockLevel& stock, int64_t quantity);
// How many of quantity units coming into stock fill what was sold short:
// the stock's quantity below zero, at most quantity.
int64_t SoldShort(const StockLevel& stock, int64_t quantity);

// The number a new transaction of the type takes when it gives none: one
// above the highest number among the company's transactions of the type, the
// first being 1.
std::string NextRefNumber(RequestContext& request, std::string_view type);
// The version numbering came with: 2.1 in the United States edition, the
// first version after 2.0; the other editions number from their 2.0, which
// speaks what the United States 2.1 does.
Version NumberingVersion(const RequestContext& request);

// Loads into doc the transaction txnId that a request of type `in` links to,
// which must be of one of types, and answers its type; another fails the
// message.
std::string_view LoadLinkedTransaction(RequestContext& request, std::span<const std::string_view> types,
                                       const std::string& txnId, std::string_view in, pugi::xml_document& doc);

// Lists in ret the transaction whose Ret element is other as linked to it,
// after its other links and before its lines: linkType "AMTTYPE" for an
// amount other applied to it, "QUANTYPE" for quantities one took from the
// other, and amount, as the product lists them.
void LinkTransaction(pugi::xml_node ret, const pugi::xml_node& other, std::string_view linkType, int64_t amount);

// Keeps the transaction whose Ret element is ret, notes every record it
// names, and answers it.
void KeepTransaction(MessageContext& message, std::string_view type, const pugi::xml_node& ret);

// Writes the header and the lines of an add (stored empty, inMod false) or
// modify into ret, after its identity elements, and keeps the transaction.
using TransactionWriter = Status (*)(MessageContext& message, const TransactionType& type,
                                     const pugi::xml_node& input, const pugi::xml_node& stored, pugi::xml_node ret,
                                     bool inMod);
// The add and the modify of a transaction type that write is the family's
// writer of: the message's name gives the type.
Status AnswerTransactionAdd(MessageContext& message, TransactionWriter write);
Status AnswerTransactionMod(MessageContext& message, TransactionWriter write);

}  // namespace pellamor::fenwold
