// Checks and credit-card charges and credits: their adds and modifies. Each
// has a header (TransactionTypes), then its expense lines, then its item
// lines, item group lines among them with the member lines the product
// writes from the group. Its Amount is the sum of its lines, which the
// product computes; a request never gives it.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/fenwold/FieldReader.h"
#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

// A modify that gives lines of a set replaces the lines of that set.
enum class LineSet { Expense, Item };

struct LineForm {
  std::string_view stem;  // "ExpenseLine": ExpenseLineAdd, ExpenseLineMod, ExpenseLineRet
  LineSet set;
  std::span<const FieldSpec> (*fields)();
  std::string_view named;  // the reference a new line must give
};

constexpr LineForm kLineForms[] = {
    {"ExpenseLine", LineSet::Expense, &ExpenseLineFields, "AccountRef"},
    {"ItemLine", LineSet::Item, &ItemLineFields, "ItemRef"},
    {"ItemGroupLine", LineSet::Item, &ItemGroupLineFields, "ItemGroupRef"},
};

constexpr std::string_view kNewLine = "-1";

std::string Suffixed(std::string_view stem, std::string_view suffix) { return std::string(stem) + std::string(suffix); }

// The form of a line element of an add (inMod false) or modify request.
const LineForm* LineFormOf(std::string_view tag, bool inMod) {
  for (const LineForm& form : kLineForms)
    if (tag == Suffixed(form.stem, inMod ? "Mod" : "Add")) return &form;
  return nullptr;
}

// Cost times quantity, in ten-thousandths; beyond what the product stores
// fails the message.
int64_t Extended(int64_t cost, int64_t quantity) {
  int64_t product = 0;
  if (__builtin_mul_overflow(cost, quantity, &product)) throw MessageFailed(AmountOutOfRange("Amount"));
  const int64_t half = product < 0 ? -5'000 : 5'000;
  return (product + half) / 10'000;
}

int64_t Sum(int64_t a, int64_t b, std::string_view field) {
  const auto sum = AddAmounts(a, b);
  if (!sum) throw MessageFailed(AmountOutOfRange(field));
  return *sum;
}

// The amount a line element (or, where it gives none, the stored line) holds in tag.
std::optional<int64_t> AmountIn(const pugi::xml_node& given, const pugi::xml_node& stored, const char* tag) {
  const pugi::xml_node element = given.child(tag);
  const std::string text = element ? LeafText(element) : std::string(stored.child_value(tag));
  return text.empty() ? std::nullopt : ParseAmount(text);
}

// What an item costs the company: its purchase cost, else its one price.
int64_t CostOfItem(const StoredRecord& item) {
  const pugi::xml_document doc = ParseStored(item);
  for (const char* path : {".//PurchaseCost", ".//SalesOrPurchase/Price"})
    if (const pugi::xml_node cost = doc.select_node(path).node()) return ParseAmount(cost.child_value()).value_or(0);
  return 0;
}

// Writes the lines of a check or card transaction being added or modified,
// each as its Ret element with a TxnLineID of its own, references resolved.
class LineWriter {
public:
  LineWriter(MessageContext& message, std::string_view type, bool inMod, const pugi::xml_node& stored)
      : message_(message), type_(type), inMod_(inMod), stored_(stored) {}

  void Write(const LineForm& form, const pugi::xml_node& line, pugi::xml_node out) {
    pugi::xml_node storedLine;
    std::string txnLineId;
    if (inMod_) {
      txnLineId = RequiredText(line, "TxnLineID");
      if (txnLineId != kNewLine) storedLine = StoredLine(form, txnLineId);
    }
    if (!storedLine) {
      if (!line.child(std::string(form.named).c_str()))
        Refuse(std::string(line.name()) + " needs a " + std::string(form.named) + ".");
      txnLineId = message_.request.file.NewListId(message_.request.Now());
    }
    pugi::xml_node ret = out.append_child(Suffixed(form.stem, "Ret").c_str());
    AppendText(ret, "TxnLineID", txnLineId);
    const ComputedFields computed = Computed(form, line, storedLine);
    FieldReader(message_, type_, inMod_).Assemble(form.fields(), line, storedLine, ret, computed,
                                                  [](std::string_view tag) { return tag == "TxnLineID"; });
    if (form.stem == "ItemGroupLine") WriteMembers(line, storedLine, ret);
  }

private:
  pugi::xml_node StoredLine(const LineForm& form, const std::string& txnLineId) const {
    const std::string tag = Suffixed(form.stem, "Ret");
    for (pugi::xml_node line : stored_.children(tag.c_str()))
      if (txnLineId == line.child_value("TxnLineID")) return line;
    throw MessageFailed(InvalidReference("TxnLineID", txnLineId, type_));
  }

  // The values the product gives a line: an item line's amount from its
  // cost and quantity when it gives none, a group line's total and print
  // flag from its group.
  ComputedFields Computed(const LineForm& form, const pugi::xml_node& line, const pugi::xml_node& stored) {
    ComputedFields computed;
    if (form.stem == "ItemLine" && !line.child("Amount") &&
        (!stored || line.child("Cost") || line.child("Quantity"))) {
      const int64_t cost = AmountIn(line, stored, "Cost").value_or(0);
      computed["Amount"] = FormatAmount(Extended(cost, AmountIn(line, stored, "Quantity").value_or(10'000)));
    }
    if (form.stem == "ItemGroupLine" && Regrouped(line, stored)) {
      group_ = GroupOf(line, stored);
      const pugi::xml_node group = group_.document_element();
      const pugi::xml_node printed = group.child("IsPrintItemsInGroup");
      computed["IsPrintItemsInGroup"] = printed ? printed.child_value() : "false";
      members_ = Members(group, AmountIn(line, stored, "Quantity").value_or(10'000));
      int64_t total = 0;
      for (pugi::xml_node member : members_.document_element().children())
        total = Sum(total, ParseAmount(member.child_value("Amount")).value_or(0), "TotalAmount");
      computed["TotalAmount"] = FormatAmount(total);
    }
    return computed;
  }

  // Whether a group line's members follow anew from its group: a new line,
  // or one whose group or quantity changes.
  static bool Regrouped(const pugi::xml_node& line, const pugi::xml_node& stored) {
    return !stored || line.child("ItemGroupRef") || line.child("Quantity");
  }

  pugi::xml_document GroupOf(const pugi::xml_node& line, const pugi::xml_node& stored) {
    const pugi::xml_node given = line.child("ItemGroupRef");
    const ReferenceName name = given ? ReadReferenceName(given) : ReadReferenceName(stored.child("ItemGroupRef"));
    return ParseStored(RequireReference(message_.request.records, "ItemGroup", name, type_));
  }

  // The member lines of a group line of quantity: one per item of the group,
  // that many times the item's quantity in the group, at the item's cost.
  pugi::xml_document Members(const pugi::xml_node& group, int64_t quantity) {
    pugi::xml_document members;
    pugi::xml_node list = members.append_child("Members");
    for (pugi::xml_node part : group.children("ItemGroupLine")) {
      const StoredRecord item = RequireReference(message_.request.records, kItemGroup,
                                                 ReadReferenceName(part.child("ItemRef")), type_);
      const int64_t count = Extended(ParseAmount(part.child_value("Quantity")).value_or(10'000), quantity);
      const int64_t cost = CostOfItem(item);
      pugi::xml_node member = list.append_child("ItemLineRet");
      AppendText(member, "TxnLineID", message_.request.file.NewListId(message_.request.Now()));
      AppendReference(member, "ItemRef", item);
      AppendText(member, "Quantity", FormatAmount(count));
      AppendText(member, "Cost", FormatAmount(cost));
      AppendText(member, "Amount", FormatAmount(Extended(cost, count)));
    }
    return members;
  }

  void WriteMembers(const pugi::xml_node& line, const pugi::xml_node& stored, pugi::xml_node ret) {
    if (!Regrouped(line, stored)) {
      for (pugi::xml_node member : stored.children("ItemLineRet")) ret.append_copy(member);
      return;
    }
    for (pugi::xml_node member : members_.document_element().children()) ret.append_copy(member);
  }

  MessageContext& message_;
  std::string_view type_;
  bool inMod_;
  pugi::xml_node stored_;
  pugi::xml_document group_;
  pugi::xml_document members_;
};

bool IsLineOfSet(const pugi::xml_node& element, LineSet set, std::string_view suffix) {
  for (const LineForm& form : kLineForms)
    if (form.set == set && element.name() == Suffixed(form.stem, suffix)) return true;
  return false;
}

// The lines of the transaction as the request leaves them, expense lines
// first: in an add, the lines it gives; in a modify, for each set, the lines
// it gives when it gives any, else the stored ones.
pugi::xml_document WriteLines(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                              const pugi::xml_node& stored, bool inMod) {
  pugi::xml_document doc;
  pugi::xml_node lines = doc.append_child("Lines");
  LineWriter writer(message, type.name, inMod, stored);
  for (const LineSet set : {LineSet::Expense, LineSet::Item}) {
    bool given = false;
    for (pugi::xml_node element : input.children()) {
      const LineForm* form = LineFormOf(element.name(), inMod);
      if (!form || form->set != set) continue;
      writer.Write(*form, element, lines);
      given = true;
    }
    if (!given)
      for (pugi::xml_node line : stored.children())
        if (IsLineOfSet(line, set, "Ret")) lines.append_copy(line);
  }
  return doc;
}

int64_t TotalOf(const pugi::xml_node& lines) {
  int64_t total = 0;
  for (pugi::xml_node line : lines.children()) {
    const char* tag = line.child("TotalAmount") ? "TotalAmount" : "Amount";
    total = Sum(total, ParseAmount(line.child_value(tag)).value_or(0), "Amount");
  }
  return total;
}

// Fails the message when the account is not of the type's kind: a check is
// written from a bank account, a card transaction on a credit-card account.
void RequireAccountType(RequestContext& request, const TransactionType& type, const pugi::xml_node& ret) {
  const pugi::xml_node account = ret.child("AccountRef");
  if (!account) Refuse(std::string(type.name) + " needs an AccountRef.");
  const auto record = request.records.ById(account.child_value("ListID"));
  const auto accountType = [](const StoredRecord& account) {
    return std::string(ParseStored(account).document_element().child_value("AccountType"));
  };
  if (!record || accountType(*record) != type.accountType)
    throw MessageFailed(InvalidReference("Account", account.child_value("FullName"), type.name));
}

// The ListIDs of every record the transaction names.
std::vector<std::string> NamedRecords(const pugi::xml_node& ret) {
  std::set<std::string> ids;
  for (const pugi::xpath_node reference : ret.select_nodes(".//*[ListID]"))
    ids.insert(reference.node().child_value("ListID"));
  return {ids.begin(), ids.end()};
}

// Writes the header and the lines of an add or modify into ret, after its
// identity elements, and keeps the transaction.
Status WriteAndKeep(MessageContext& message, const TransactionType& type, const pugi::xml_node& input,
                    const pugi::xml_node& stored, pugi::xml_node ret, bool inMod) {
  RequestContext& request = message.request;
  const pugi::xml_document lines = WriteLines(message, type, input, stored, inMod);
  ComputedFields computed{{"Amount", FormatAmount(TotalOf(lines.document_element()))}};
  if (!inMod) {
    computed["TxnDate"] = FormatDate(request.Now());
    computed["IsToBePrinted"] = "false";
  }
  const auto isIdentityOrLine = [&](std::string_view tag) {
    return (inMod && IsModIdentity(tag)) || LineFormOf(tag, inMod) != nullptr;
  };
  FieldReader(message, type.name, inMod).Assemble(type.header, input, stored, ret, computed, isIdentityOrLine);
  RequireAccountType(request, type, ret);
  for (pugi::xml_node line : lines.document_element().children()) ret.append_copy(line);

  const std::string txnId = ret.child_value("TxnID");
  request.transactions.Save(type.name, ret);
  request.records.Remove(txnId);
  request.records.AddReferences(txnId, NamedRecords(ret));
  message.out.append_copy(ret);
  return Success();
}

}  // namespace

Status AnswerBankingAdd(MessageContext& message) {
  const TransactionType& type = TransactionTypeOfMessage(message.in.name());
  const pugi::xml_node input = OnlyChild(message.in, Suffixed(type.name, "Add"));
  RequestContext& request = message.request;
  if (!request.file.MayUse(type.name)) return PermissionDenied();
  pugi::xml_document doc;
  const pugi::xml_node ret = OpenTransactionRet(request, doc, type.name);
  return WriteAndKeep(message, type, input, {}, ret, false);
}

Status AnswerBankingMod(MessageContext& message) {
  const TransactionType& type = TransactionTypeOfMessage(message.in.name());
  const pugi::xml_node input = OnlyChild(message.in, Suffixed(type.name, "Mod"));
  RequestContext& request = message.request;
  if (!request.file.MayUse(type.name)) return PermissionDenied();
  pugi::xml_document storedDoc;
  const pugi::xml_node stored = RequireUnchanged(request, type.name, input, storedDoc);
  pugi::xml_document doc;
  const pugi::xml_node ret = OpenModifiedRet(request, doc, stored);
  return WriteAndKeep(message, type, input, stored, ret, true);
}

}  // namespace pellamor::fenwold
