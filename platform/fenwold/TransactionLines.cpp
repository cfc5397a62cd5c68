/*
 * Turns the lines of an added or modified transaction into Ret elements, and runs the adds and
 * modifies around them. An add or modify message is matched to its transaction type, a Ret is
 * opened, and a writer passed in by the caller fills it; a writer can use WriteLines for the lines
 * and KeepTransaction to save, post and answer. A modify then compares the stored transaction with
 * the new one and fails the message if something others rely on has changed. Amounts, prices and
 * quantities are integers in ten-thousandths, so 10'000 stands for a quantity of one. XML nodes
 * are only handles, so each document must outlive the nodes taken from it.
 */
#include "platform/fenwold/TransactionLines.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "platform/fenwold/FieldReader.h"

namespace pellamor::fenwold {
namespace {

// The TxnLineID a modify gives for a line that is not on the stored transaction yet; the line then
// gets a fresh ID, as in an add.
constexpr std::string_view kNewLine = "-1";

std::string Suffixed(std::string_view stem, std::string_view suffix) { return std::string(stem) + std::string(suffix); }

// The amount a line element (or, where it gives none, the stored line) holds in tag.
std::optional<int64_t> AmountIn(const pugi::xml_node& given, const pugi::xml_node& stored, const char* tag) {
  // An element that is present but empty still hides the stored value and yields nothing. With no
  // stored line, child_value gives an empty text, so the result is nothing as well.
  const pugi::xml_node element = given.child(tag);
  const std::string text = element ? LeafText(element) : std::string(stored.child_value(tag));
  return text.empty() ? std::nullopt : ParseAmount(text);
}

// Writes the lines of a transaction being added or modified, each as its
// Ret element with a TxnLineID of its own, references resolved.
class LineWriter {
public:
  // The message, family and sources are held by reference and must outlive the writer. On an add,
  // stored is a null node.
  LineWriter(MessageContext& message, const LineFamily& family, std::string_view type, bool inMod,
             const pugi::xml_node& stored, const LineSources& sources)
      : message_(message), family_(family), type_(type), inMod_(inMod), stored_(stored), sources_(sources) {}

  // Writes one line and appends it to out. The order matters: Computed has to run before
  // WriteMembers, because it fills members_ for a group line whose members are made anew.
  void Write(const LineForm& form, const pugi::xml_node& line, pugi::xml_node out) {
    pugi::xml_node storedLine;
    std::string txnLineId;
    if (inMod_) {
      txnLineId = RequiredText(line, "TxnLineID");
      // For a new line storedLine stays null, and from here on that null node is what marks the
      // line as new, in a modify as in an add.
      if (txnLineId != kNewLine) storedLine = StoredLine(form, txnLineId);
    }
    if (!storedLine) {
      // Only a new line has to name its item, account or group. A line matched to a stored one may
      // leave the reference out.
      if (!line.child(std::string(form.named).c_str()) && !IsTextLine(form, line))
        Refuse(std::string(line.name()) + " needs a " + std::string(form.named) + ".");
      // Replaces the "-1" of a new line in a modify, so that the marker never reaches the Ret.
      txnLineId = message_.request.file.NewListId(message_.request.Now());
    }
    pugi::xml_node ret = out.append_child(Suffixed(form.stem, "Ret").c_str());
    KeepSource(line, storedLine, ret);
    AppendText(ret, "TxnLineID", txnLineId);
    const ComputedFields computed = Computed(form, line, storedLine);
    FieldReader(message_, type_, inMod_).Assemble(form.fields(), line, storedLine, ret, computed,
                                                  [](std::string_view tag) { return tag == "TxnLineID"; });
    if (form.kind == LineKind::Group) WriteMembers(line, storedLine, ret);
  }

private:
  // A stored line carries over the source it already has, and sources_ is not consulted for it.
  // For a new line the source is looked up by the input node itself, so the map must be keyed by
  // nodes of the same input document.
  void KeepSource(const pugi::xml_node& line, const pugi::xml_node& storedLine, pugi::xml_node ret) const {
    if (storedLine) return CarryLineSource(storedLine, ret);
    if (const auto source = sources_.find(line); source != sources_.end()) KeepLineSource(ret, source->second);
  }

  // An item line with a Desc may go without an item where the family allows it. The element's
  // presence is enough; its text is not looked at.
  bool IsTextLine(const LineForm& form, const pugi::xml_node& line) const {
    return family_.takesTextLines && form.kind == LineKind::Item && line.child("Desc");
  }

  // Looks only at direct children of the stored transaction that have this form's Ret tag. The ID
  // of a line of another form, or of a member inside a group line, is therefore not found and
  // fails the message.
  pugi::xml_node StoredLine(const LineForm& form, const std::string& txnLineId) const {
    const std::string tag = Suffixed(form.stem, "Ret");
    for (pugi::xml_node line : stored_.children(tag.c_str()))
      if (txnLineId == line.child_value("TxnLineID")) return line;
    throw MessageFailed(InvalidReference("TxnLineID", txnLineId, type_));
  }

  // The values the product gives a line: an item line's amount from its
  // price and quantity when it gives none (where the family prices from the
  // item, the item's price when the line gives no price either), a group
  // line's total and print flag from its group.
  ComputedFields Computed(const LineForm& form, const pugi::xml_node& line, const pugi::xml_node& stored) {
    ComputedFields computed;
    const char* priceTag = family_.priceTag;
    // An Amount the line gives is left alone. A stored line that changes neither price nor
    // quantity gets no new amount computed either.
    if (form.kind == LineKind::Item && !line.child("Amount") &&
        (!stored || line.child(priceTag) || line.child("Quantity"))) {
      // Price and quantity each fall back on the stored line. If the stored price is 4.00 and only
      // Quantity is given, as 3, the amount becomes 12.00.
      std::optional<int64_t> price = AmountIn(line, stored, priceTag);
      if (!price && family_.pricesFromItem && line.child("ItemRef")) {
        price = family_.priceOf(ItemOf(line.child("ItemRef")));
        // An item price of zero is not written as the line's price, but it still counts in the
        // amount, which comes out as zero.
        if (*price != 0) computed[priceTag] = FormatDecimals(*price);
      }
      // Without a price the amount is zero, and without a quantity the line counts as one: a price
      // of 12.50 alone gives 12.50.
      computed["Amount"] = FormatAmount(Extended(price.value_or(0), AmountIn(line, stored, "Quantity").value_or(10'000)));
    }
    if (form.kind == LineKind::Group && Regrouped(line, stored)) {
      // The parsed group is held in a member because the node taken from it on the next line is
      // only a handle into that document.
      group_ = GroupOf(line, stored);
      const pugi::xml_node group = group_.document_element();
      const pugi::xml_node printed = group.child("IsPrintItemsInGroup");
      computed["IsPrintItemsInGroup"] = printed ? printed.child_value() : "false";
      // The members are built here, before the group line's fields are written, because their
      // amounts make up its total. WriteMembers copies them afterwards.
      members_ = Members(group, AmountIn(line, stored, "Quantity").value_or(10'000));
      int64_t total = 0;
      for (pugi::xml_node member : members_.document_element().children())
        total = Sum(total, ParseAmount(member.child_value("Amount")).value_or(0), "TotalAmount");
      computed["TotalAmount"] = FormatAmount(total);
    }
    return computed;
  }

  StoredRecord ItemOf(const pugi::xml_node& reference) {
    return RequireReference(message_.request.records, kItemGroup, ReadReferenceName(reference), type_);
  }

  // Whether a group line's members follow anew from its group: a new line,
  // or one whose group or quantity changes.
  static bool Regrouped(const pugi::xml_node& line, const pugi::xml_node& stored) {
    // Computed and WriteMembers both ask this and must get the same answer, or WriteMembers would
    // copy members_ left from an earlier line. A modify of, say, only the description keeps the
    // stored members.
    return !stored || line.child("ItemGroupRef") || line.child("Quantity");
  }

  // When only the quantity changes, the line names no group, so the group is taken from the stored
  // line's reference.
  pugi::xml_document GroupOf(const pugi::xml_node& line, const pugi::xml_node& stored) {
    const pugi::xml_node given = line.child("ItemGroupRef");
    const ReferenceName name = given ? ReadReferenceName(given) : ReadReferenceName(stored.child("ItemGroupRef"));
    return ParseStored(RequireReference(message_.request.records, "ItemGroup", name, type_));
  }

  // The member lines of a group line of quantity: one per item of the group,
  // that many times the item's quantity in the group, at the item's price;
  // an item priced by a percentage takes that share of the member before it.
  pugi::xml_document Members(const pugi::xml_node& group, int64_t quantity) {
    pugi::xml_document members;
    pugi::xml_node list = members.append_child("Members");
    // The amount of the member written last. With members of 100.00, 10% and 10%, the amounts are
    // 100.00, 10.00 and 1.00, since each percentage applies to the member just before it and not
    // to a running total. A percentage in first place gives zero.
    int64_t before = 0;
    for (pugi::xml_node part : group.children("ItemGroupLine")) {
      const StoredRecord item = ItemOf(part.child("ItemRef"));
      // An item held twice in the group, on a group line of quantity 3, gives a count of 6. An
      // item without a quantity in the group counts as one.
      const int64_t count = Extended(ParseAmount(part.child_value("Quantity")).value_or(10'000), quantity);
      pugi::xml_node member = list.append_child(std::string(family_.memberTag).c_str());
      AppendText(member, "TxnLineID", message_.request.file.NewListId(message_.request.Now()));
      AppendReference(member, "ItemRef", item);
      AppendText(member, "Quantity", FormatDecimals(count));
      // A family may have no percentOf; each member is then priced per unit.
      const std::optional<int64_t> percent = family_.percentOf ? family_.percentOf(item) : std::nullopt;
      if (percent) {
        // The percentage goes under the price tag with "Percent" appended, in place of a price.
        // The member's Quantity is still written, but has no part in its amount.
        AppendText(member, Suffixed(family_.priceTag, "Percent").c_str(), FormatRate(*percent));
        before = PercentOf(before, *percent);
      } else {
        const int64_t price = family_.priceOf(item);
        AppendText(member, family_.priceTag, FormatDecimals(price));
        before = Extended(price, count);
      }
      AppendText(member, "Amount", FormatAmount(before));
    }
    return members;
  }

  // Members made anew come from members_ with new TxnLineIDs. Otherwise they are copied from the
  // stored group line and so keep the IDs they had.
  void WriteMembers(const pugi::xml_node& line, const pugi::xml_node& stored, pugi::xml_node ret) {
    const pugi::xml_node source = Regrouped(line, stored) ? members_.document_element() : stored;
    const std::string memberTag(family_.memberTag);
    for (pugi::xml_node member : source.children(memberTag.c_str())) ret.append_copy(member);
  }

  MessageContext& message_;
  const LineFamily& family_;
  std::string_view type_;
  bool inMod_;
  pugi::xml_node stored_;
  const LineSources& sources_;
  // Both documents belong to the group line being written: Computed replaces them for each line
  // that is regrouped, and they mean nothing for other lines.
  pugi::xml_document group_;
  pugi::xml_document members_;
};

bool IsLineOfSet(const LineFamily& family, const pugi::xml_node& element, LineSet set) {
  for (const LineForm& form : family.forms)
    if (form.set == set && element.name() == Suffixed(form.stem, "Ret")) return true;
  return false;
}

// The ListIDs of every record the transaction names.
std::vector<std::string> NamedRecords(const pugi::xml_node& ret) {
  // The set lists a record once however often it is named. The XPath takes elements at any depth
  // that have a ListID child, so references inside lines and group members are included.
  std::set<std::string> ids;
  for (const pugi::xpath_node reference : ret.select_nodes(".//*[ListID]"))
    ids.insert(reference.node().child_value("ListID"));
  return {ids.begin(), ids.end()};
}

// clang-format off
constexpr LineForm kExpenseAndItemForms[] = {
    {"ExpenseLine", LineSet::Expense, LineKind::Account, &ExpenseLineFields, "AccountRef"},
    {"ItemLine", LineSet::Item, LineKind::Item, &ItemLineFields, "ItemRef"},
    {"ItemGroupLine", LineSet::Item, LineKind::Group, &ItemGroupLineFields, "ItemGroupRef"},
};
// clang-format on

constexpr LineFamily kExpenseAndItemLines = {kExpenseAndItemForms, "ItemLineRet", "Cost", &CostOfItem, false};

}  // namespace

const LineFamily& ExpenseAndItemLines() { return kExpenseAndItemLines; }

// PurchaseCost comes before the price of an item that has a single price for buying and selling.
// The first element found decides: if its text is no amount the cost is zero, and the second path
// is not tried.
int64_t CostOfItem(const StoredRecord& item) {
  const pugi::xml_document doc = ParseStored(item);
  for (const char* path : {".//PurchaseCost", ".//SalesOrPurchase/Price"})
    if (const pugi::xml_node cost = doc.select_node(path).node()) return ParseAmount(cost.child_value()).value_or(0);
  return 0;
}

// Works as CostOfItem does, with SalesPrice tried first.
int64_t SalesPriceOfItem(const StoredRecord& item) {
  const pugi::xml_document doc = ParseStored(item);
  for (const char* path : {".//SalesPrice", ".//SalesOrPurchase/Price"})
    if (const pugi::xml_node price = doc.select_node(path).node())
      return ParseAmount(price.child_value()).value_or(0);
  return 0;
}

// Needs a ret whose references are resolved, since the account is looked up by ListID. An absent
// reference is refused as a fault of the request's form, while an unknown account or one of
// another type fails the message as an invalid reference.
void RequireAccountType(RequestContext& request, const TransactionType& type, const pugi::xml_node& ret) {
  const std::string tag(type.accountRef);
  const pugi::xml_node account = ret.child(tag.c_str());
  if (!account) Refuse(std::string(type.name) + " needs an " + tag + ".");
  const auto record = request.records.ById(account.child_value("ListID"));
  const auto accountType = [](const StoredRecord& account) {
    return std::string(ParseStored(account).document_element().child_value("AccountType"));
  };
  if (!record || accountType(*record) != type.accountType)
    throw MessageFailed(InvalidReference("Account", account.child_value("FullName"), type.name));
}

// The whole tag must match, with Add or Mod according to the message: "ItemLineAdd" finds the
// ItemLine form in an add and nothing in a modify. Null means the element is no line of this
// family. The result points into the family's own forms.
const LineForm* LineFormOf(const LineFamily& family, std::string_view tag, bool inMod) {
  for (const LineForm& form : family.forms)
    if (tag == Suffixed(form.stem, inMod ? "Mod" : "Add")) return &form;
  return nullptr;
}

pugi::xml_document WriteLines(MessageContext& message, const LineFamily& family, std::string_view type,
                              const pugi::xml_node& input, const pugi::xml_node& stored, bool inMod,
                              const LineSources& sources) {
  pugi::xml_document doc;
  pugi::xml_node lines = doc.append_child("Lines");
  LineWriter writer(message, family, type, inMod, stored, sources);
  // Expense lines always come out before item lines, whatever their order in the input; within a
  // set the input's order is kept.
  for (const LineSet set : {LineSet::Expense, LineSet::Item}) {
    bool given = false;
    for (pugi::xml_node element : input.children()) {
      const LineForm* form = LineFormOf(family, element.name(), inMod);
      if (!form || form->set != set) continue;
      writer.Write(*form, element, lines);
      given = true;
    }
    // A modify that gives no line of a set keeps that set's stored lines. Giving even one replaces
    // the set, so stored lines it leaves out are gone: with items A and B stored, a modify naming
    // only A drops B. On an add, stored has no children and nothing is copied.
    if (!given)
      for (pugi::xml_node line : stored.children())
        if (IsLineOfSet(family, line, set)) lines.append_copy(line);
  }
  return doc;
}

bool IsSubtotalLine(RequestContext& request, const pugi::xml_node& line) {
  const auto item = request.records.ById(line.child("ItemRef").child_value("ListID"));
  return item && item->type == "ItemSubtotal";
}

// Only the top level is summed. A group line counts by its TotalAmount, which already includes its
// members, so going into them would count them twice. A line without a readable amount counts as
// zero.
int64_t TotalOf(const pugi::xml_node& lines) {
  int64_t total = 0;
  for (pugi::xml_node line : lines.children()) {
    const char* tag = line.child("TotalAmount") ? "TotalAmount" : "Amount";
    total = Sum(total, ParseAmount(line.child_value(tag)).value_or(0), "Amount");
  }
  return total;
}

// The zero test comes first because the stock's quantity is the divisor below; averageCost is used
// only in that case. Taking exactly what is there returns the whole value, so no rounding
// remainder stays behind. Otherwise the value is shared in proportion: 1 out of 3 worth 10.00 is
// 3.33.
int64_t ValueAtAverageCost(const StockLevel& stock, int64_t quantity, int64_t averageCost) {
  if (stock.quantity == 0) return WholeCents(Extended(quantity, averageCost));
  if (quantity == stock.quantity) return stock.value;
  const auto value = DivideAmounts(Extended(stock.value, quantity), stock.quantity);
  if (!value) throw MessageFailed(AmountOutOfRange("Amount"));
  return WholeCents(*value);
}

// With 5 on hand worth 20.00, taking 2 costs 8.00, and taking 5 or 8 costs 20.00: what goes beyond
// the stock adds no cost here. The average cost passed on is zero because the stock is above zero
// at that point, so it is not used.
int64_t CostOfTaking(const StockLevel& stock, int64_t quantity) {
  if (stock.quantity <= 0 || quantity <= 0) return 0;
  if (quantity >= stock.quantity) return stock.value;
  return ValueAtAverageCost(stock, quantity, 0);
}

// The part of quantity that falls within a negative stock. At a stock of -3, a quantity of 5 gives
// 3 and a quantity of 2 gives 2; with stock at zero or above the result is zero.
int64_t SoldShort(const StockLevel& stock, int64_t quantity) {
  return stock.quantity < 0 && quantity > 0 ? std::min(quantity, -stock.quantity) : 0;
}

// Counts on from the highest number of this type, so gaps lower down are not filled.
std::string NextRefNumber(RequestContext& request, std::string_view type) {
  return std::to_string(request.transactions.HighestRefNumber(type) + 1);
}

// Only whether the host has an edition matters here, not which one.
Version NumberingVersion(const RequestContext& request) {
  return request.host.edition.empty() ? MakeVersion(2, 1) : MakeVersion(2, 0);
}

// The types are tried in the order given, and the first under which the ID loads wins, with doc
// then holding the transaction. The returned view is the one from types, so the text behind it
// must still be alive when it is used.
std::string_view LoadLinkedTransaction(RequestContext& request, std::span<const std::string_view> types,
                                       const std::string& txnId, std::string_view in, pugi::xml_document& doc) {
  for (const std::string_view type : types)
    if (request.transactions.Load(type, txnId, doc)) return type;
  throw MessageFailed(InvalidReference("TxnID", txnId, in));
}

void LinkTransaction(pugi::xml_node ret, const pugi::xml_node& other, std::string_view linkType, int64_t amount) {
  const auto isLine = [](const pugi::xml_node& child) {
    const std::string_view tag = child.name();
    return tag.ends_with("LineRet") || tag.ends_with("LineGroupRet");
  };
  // Links go before the first line, and several calls keep their order because each inserts
  // directly in front of that line. A transaction without lines gets the link at its end.
  const pugi::xml_node firstLine = ret.find_child(isLine);
  pugi::xml_node link = firstLine ? ret.insert_child_before("LinkedTxn", firstLine) : ret.append_child("LinkedTxn");
  std::string type = other.name();
  // "InvoiceRet" becomes "Invoice". The other node must be a Ret element: a name shorter than the
  // suffix would make the size wrap around.
  type.resize(type.size() - std::string_view("Ret").size());
  AppendText(link, "TxnID", other.child_value("TxnID"));
  AppendText(link, "TxnType", type);
  AppendText(link, "TxnDate", other.child_value("TxnDate"));
  if (*other.child_value("RefNumber")) AppendText(link, "RefNumber", other.child_value("RefNumber"));
  AppendText(link, "LinkType", linkType);
  AppendText(link, "Amount", FormatAmount(amount));
}

namespace {

// What receivables hold is what customers owe, what payables hold what the
// company owes its vendors: the A/R account a transaction names is one of
// receivables, its A/P account one of payables.
void RequireReceivablesAndPayables(RequestContext& request, std::string_view type, const pugi::xml_node& ret) {
  constexpr std::pair<const char*, std::string_view> kAccounts[] = {{"ARAccountRef", "AccountsReceivable"},
                                                                    {"APAccountRef", "AccountsPayable"}};
  // An account the transaction does not name is passed over. The type is looked up by ListID, so
  // references must be resolved before this runs.
  for (const auto& [tag, kind] : kAccounts) {
    const pugi::xml_node account = ret.child(tag);
    if (account && AccountTypeOf(request.records, account.child_value("ListID")) != kind)
      throw MessageFailed(InvalidReference("Account", account.child_value("FullName"), type));
  }
}

}  // namespace

// The account check comes before the save. The references are removed and added again, so a
// modified transaction no longer holds on to records it has stopped naming. Line sources are
// dropped only from the copy in the answer, after ret itself has been saved.
void KeepTransaction(MessageContext& message, std::string_view type, const pugi::xml_node& ret) {
  RequestContext& request = message.request;
  RequireReceivablesAndPayables(request, type, ret);
  const std::string txnId = ret.child_value("TxnID");
  request.transactions.Save(type, ret);
  PostTransaction(request, type, ret);
  request.records.Remove(txnId);
  request.records.AddReferences(txnId, NamedRecords(ret));
  DropLineSources(message.out.append_copy(ret));
}

Status AnswerTransactionAdd(MessageContext& message, TransactionWriter write) {
  const TransactionType& type = TransactionTypeOfMessage(message.in.name());
  const pugi::xml_node input = OnlyChild(message.in, Suffixed(type.name, "Add"));
  RequestContext& request = message.request;
  if (!request.file.MayUse(type.name)) return PermissionDenied();
  pugi::xml_document doc;
  const pugi::xml_node ret = OpenTransactionRet(request, doc, type.name);
  // The null stored node and the false tell the writer that this is an add. The document behind
  // ret lives in this function, so the writer must save the transaction before it returns.
  return write(message, type, input, {}, ret, false);
}

namespace {

// The text of every element of ret at the path, in order.
std::string TextAt(const pugi::xml_node& ret, const std::string& xpath) {
  // A path that finds nothing gives an empty text, so a field missing both before and after
  // compares as unchanged.
  std::string text;
  for (const pugi::xpath_node found : ret.select_nodes(xpath.c_str())) AppendXmlText(text, found.node());
  return text;
}

// A transaction that another counts against (an invoice paid, a credit used,
// a payment deposited) or that a document took in (a receipt billed) keeps
// what that one counts on: a modify that changed it fails, and everything it
// changed is undone. Naming the account it is already kept on changes
// nothing.
void RequireKeptWhileApplied(RequestContext& request, const TransactionType& type, const pugi::xml_node& stored,
                             const pugi::xml_node& ret) {
  const std::string txnId = stored.child_value("TxnID");
  if (type.keptWhileApplied.empty()) return;
  if (!request.ledger.IsCountedAgainst(txnId) && !IsTakenIn(type, stored)) return;
  const std::string accountPath = std::string(type.accountRef) + "/ListID";
  const auto kept = [&](const pugi::xml_node& node, const std::string& xpath) {
    // The account is compared by what AccountKeptOn gives for each side rather than by the text at
    // the path, so a reference newly written out does not count as a change by itself.
    return xpath == accountPath ? AccountKeptOn(request, type.name, node) : TextAt(node, xpath);
  };
  for (const std::string_view path : type.keptWhileApplied) {
    const std::string xpath(path);
    if (kept(stored, xpath) == kept(ret, xpath)) continue;
    const std::string_view ref = stored.child_value("RefNumber");
    // Names the first step of the path: "ARAccountRef/ListID" is reported as "ARAccountRef", and a
    // path without a slash is reported whole. A transaction without a RefNumber is named by its
    // TxnID.
    throw MessageFailed(InUse(type.name, ref.empty() ? std::string_view(txnId) : ref,
                              "changed in its " + xpath.substr(0, xpath.find('/'))));
  }
}

// The line of ret whose TxnLineID is lineId; none when it has gone.
pugi::xml_node LineOf(const pugi::xml_node& ret, const std::string& lineId) {
  // Searches at every depth, so a member inside a group line is found too.
  return ret.find_node([&](const pugi::xml_node& node) { return node.child_value("TxnLineID") == lineId; });
}

// A sales form keeps each payment line a deposit took as it was: the deposit
// holds its amount.
void RequireDepositedLinesKept(RequestContext& request, const TransactionType& type, const pugi::xml_node& stored,
                               const pugi::xml_node& ret) {
  for (const std::string& lineId : DepositedLines(request, type.name, stored)) {
    const pugi::xml_node before = LineOf(stored, lineId);
    const pugi::xml_node after = LineOf(ret, lineId);
    // A line that has gone fails just as a changed one does. Only its item and amount are
    // compared; its other fields may change.
    if (after && TextAt(before, "ItemRef/ListID | Amount") == TextAt(after, "ItemRef/ListID | Amount")) continue;
    const std::string_view ref = stored.child_value("RefNumber");
    throw MessageFailed(InUse(type.name, ref.empty() ? std::string_view(stored.child_value("TxnID")) : ref,
                              "changed in its deposited payment line " + lineId));
  }
}

// What a transaction another counts against leaves open: an invoice's
// balance, a bill's or a vendor credit's open amount, a credit memo's credit.
constexpr const char* kOpenAmounts[] = {"BalanceRemaining", "OpenAmount", "CreditRemaining"};

// A transaction that payments or credits were applied to cannot be cut
// below what they applied: it would leave a negative amount open, owed the
// other way. The payment is to be changed first.
void RequireNotBelowApplied(RequestContext& request, const TransactionType& type, const pugi::xml_node& ret) {
  const std::string txnId = ret.child_value("TxnID");
  for (const char* tag : kOpenAmounts) {
    // An absent tag counts as zero and passes. An invoice of 100.00 with 80.00 paid, cut to 70.00,
    // has a balance of -10.00 and fails.
    if (ParseAmount(ret.child_value(tag)).value_or(0) >= 0 || !request.ledger.IsCountedAgainst(txnId)) continue;
    const std::string_view ref = ret.child_value("RefNumber");
    throw MessageFailed(InUse(type.name, ref.empty() ? std::string_view(txnId) : ref,
                              "cut below what was applied to it"));
  }
}

}  // namespace

Status AnswerTransactionMod(MessageContext& message, TransactionWriter write) {
  const TransactionType& type = TransactionTypeOfMessage(message.in.name());
  const pugi::xml_node input = OnlyChild(message.in, Suffixed(type.name, "Mod"));
  RequestContext& request = message.request;
  if (!request.file.MayUse(type.name)) return PermissionDenied();
  pugi::xml_document storedDoc;
  const pugi::xml_node stored = RequireUnchanged(request, type.name, input, storedDoc);
  pugi::xml_document doc;
  const pugi::xml_node ret = OpenModifiedRet(request, doc, stored);
  // The writer may already have saved and posted when the checks below run. They rely on
  // MessageFailed undoing all the message did, and they must come after the writer because they
  // read the finished ret. Stored and new versions sit in separate documents so that both can be
  // compared. A warning still goes through the checks; an error returns at once.
  const Status status = write(message, type, input, stored, ret, true);
  if (status.IsError()) return status;
  RequireKeptWhileApplied(request, type, stored, ret);
  RequireDepositedLinesKept(request, type, stored, ret);
  RequireNotBelowApplied(request, type, ret);
  return status;
}

}  // namespace pellamor::fenwold
