/*
 * Reads and checks the parts of a request for the message handlers, and appends the elements that
 * answers have in common. Input is turned down in two ways: an element or text of the wrong form
 * goes through Refuse, which throws MalformedRequest, while a well-formed value that cannot be
 * taken, such as an amount out of range or a reference to no record, throws MessageFailed with its
 * status. The filter readers walk the children of their element and pass each one they do not know
 * to Unexpected, so nothing is skipped silently.
 */
#include "platform/fenwold/Messages.h"

#include "platform/automation/Text.h"
#include "platform/system/Clock.h"

namespace pellamor::fenwold {
namespace {

// A node that is no element has no useful name and reads as "text", as in "text in NameFilter";
// the parent is left out when it is the document itself.
std::string Describe(const pugi::xml_node& element) {
  const pugi::xml_node parent = element.parent();
  std::string where = element.type() == pugi::node_element ? std::string(element.name()) : "text";
  if (parent && parent.type() == pugi::node_element) where += std::string(" in ") + parent.name();
  return where;
}

}  // namespace

automation::Date RequestContext::Now() const { return winsys::CurrentClock().Now(); }

std::optional<winsys::DateSpan> RequestContext::SpanOfDateMacro(std::string_view macro) const {
  return winsys::SpanOfDateMacro(macro, Now(), file.FirstMonthOfFiscalYear());
}

void Unexpected(const pugi::xml_node& element) {
  Refuse("Fenwold does not expect " + Describe(element) + ".");
}

void Refuse(std::string reason) { throw MalformedRequest(std::move(reason)); }

std::string LeafText(const pugi::xml_node& element) {
  // Child elements are refused first because text() would pass over them and lose what they hold.
  for (pugi::xml_node child : element.children())
    if (child.type() == pugi::node_element) Unexpected(child);
  return element.text().get();
}

std::optional<int64_t> ReadAmount(std::string_view field, std::string_view text, int decimals) {
  // The decimals are checked before parsing, so too fine an amount gets its own status. Text that
  // looks like an amount yet does not parse is then out of range, and only other text yields
  // nothing, which the caller must handle.
  if (HasMoreDecimalsThan(text, decimals)) throw MessageFailed(AmountTooFine(field, text, decimals));
  if (const auto amount = ParseAmount(text)) return amount;
  if (IsAmountText(text)) throw MessageFailed(AmountOutOfRange(field));
  return std::nullopt;
}

void RequireLength(std::string_view field, std::string_view text) {
  const size_t longest = LongestText(field);
  if (automation::CharCount(text) > longest) throw MessageFailed(TextTooLong(field, longest));
}

std::string ReadDateBound(const pugi::xml_node& element, bool upper) {
  const std::string text = LeafText(element);
  if (text == "None") return {};
  const auto date = ParseDateTime(text);
  if (!date) Refuse("\"" + text + "\" is not a valid " + element.name() + ".");
  // Ten characters are a date without a time: as an upper bound 2024-03-05 becomes
  // 2024-03-05T23:59:59, while a lower bound or a text with a time keeps the moment parsed.
  return upper && text.size() == 10 ? FormatDate(*date) + "T23:59:59" : FormatDateTime(*date);
}

// A bound that is absent leaves from or to as the caller passed it, and of a repeated bound the
// last one counts.
void ReadDateFilter(const pugi::xml_node& filter, std::string_view kind, std::string& from, std::string& to) {
  for (pugi::xml_node bound : filter.children()) {
    const std::string_view tag = bound.name();
    if (tag == "From" + std::string(kind) + "Date")
      from = ReadDateBound(bound, false);
    else if (tag == "To" + std::string(kind) + "Date")
      to = ReadDateBound(bound, true);
    else
      Unexpected(bound);
  }
}

NameMatch ReadMatchCriterion(const pugi::xml_node& element) {
  const std::string text = LeafText(element);
  if (text == "StartsWith") return NameMatch::StartsWith;
  if (text == "Contains") return NameMatch::Contains;
  if (text == "EndsWith") return NameMatch::EndsWith;
  Refuse("\"" + text + "\" is not a valid MatchCriterion.");
}

std::pair<std::string, std::string> ReadTextRange(const pugi::xml_node& filter, std::string_view fromTag,
                                                  std::string_view toTag) {
  std::pair<std::string, std::string> range;
  for (pugi::xml_node bound : filter.children()) {
    const std::string_view tag = bound.name();
    if (tag == fromTag)
      range.first = LeafText(bound);
    else if (tag == toTag)
      range.second = LeafText(bound);
    else
      Unexpected(bound);
  }
  return range;
}

pugi::xml_node OnlyChild(const pugi::xml_node& parent, std::string_view tag) {
  pugi::xml_node found;
  for (pugi::xml_node child : parent.children()) {
    // Once found is set, a second child is refused even when it has the right tag.
    if (found || std::string_view(child.name()) != tag) Unexpected(child);
    found = child;
  }
  if (!found) Refuse(std::string(parent.name()) + " needs a " + std::string(tag) + ".");
  return found;
}

void RequireVersion(const MessageContext& message, const pugi::xml_node& element, Version since) {
  if (message.request.version < since)
    Refuse(Describe(element) + " is not part of the request's fwXML version.");
}

ReferenceName ReadReferenceName(const pugi::xml_node& element) {
  ReferenceName name;
  for (pugi::xml_node child : element.children()) {
    const std::string_view tag = child.name();
    // A second ListID or FullName is refused once the first held text; the two may come in either
    // order.
    if (tag == "ListID" && name.listId.empty())
      name.listId = LeafText(child);
    else if (tag == "FullName" && name.fullName.empty())
      name.fullName = LeafText(child);
    else
      Unexpected(child);
  }
  return name;
}

StoredRecord RequireReference(RecordStore& records, std::string_view target, const ReferenceName& name,
                              std::string_view in) {
  if (auto record = records.ByReference(ResolveTarget(target), name.listId, name.fullName)) return *record;
  throw MessageFailed(InvalidReference(target, name.Shown(), in));
}

pugi::xml_node AppendText(pugi::xml_node parent, std::string_view tag, std::string_view text) {
  // pugixml needs null-terminated text, which a string_view does not promise, hence the copies.
  pugi::xml_node element = parent.append_child(std::string(tag).c_str());
  element.text() = std::string(text).c_str();
  return element;
}

Status AnswerDeletions(MessageContext& message, const std::vector<DeletedRecord>& deletions,
                       const DeletedRetNames& names) {
  for (const DeletedRecord& deletion : deletions) {
    pugi::xml_node ret = message.out.append_child(names.ret);
    AppendText(ret, names.type, deletion.type);
    AppendText(ret, names.id, deletion.listId);
    AppendText(ret, "TimeCreated", deletion.timeCreated);
    AppendText(ret, "TimeDeleted", deletion.timeDeleted);
    if (names.emptyNameShown || !deletion.fullName.empty()) AppendText(ret, names.name, deletion.fullName);
  }
  return deletions.empty() ? NothingFound() : Success();
}

pugi::xml_node AppendReference(pugi::xml_node parent, std::string_view tag, const StoredRecord& to) {
  pugi::xml_node reference = parent.append_child(std::string(tag).c_str());
  AppendText(reference, "ListID", to.listId);
  AppendText(reference, "FullName", to.fullName);
  return reference;
}

pugi::xml_node AppendStored(pugi::xml_node parent, std::string_view ret, std::string_view name) {
  // Remembering the last child tells a text that parsed but added nothing from one that added an
  // element; otherwise an earlier sibling would be returned as the record.
  const pugi::xml_node before = parent.last_child();
  if (!parent.append_buffer(ret.data(), ret.size(), pugi::parse_default, pugi::encoding_utf8) ||
      parent.last_child() == before || parent.last_child().type() != pugi::node_element)
    throw MessageFailed(RecordDamaged(name));
  return parent.last_child();
}

}  // namespace pellamor::fenwold
