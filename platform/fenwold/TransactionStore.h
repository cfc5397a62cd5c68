// The transactions of a company file, of every type the product keeps: each
// kept as its Ret element, lines included, in one table. The columns beside
// the element (type, number, date, reference number, modification time) are
// read from it when it is saved, so the element stays the one truth.
#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/fenwold/RecordTypes.h"
#include "platform/fenwold/SqliteNames.h"

namespace pellamor::fenwold {

struct RequestContext;

class PELLAMOR_API TransactionStore {
public:
  explicit TransactionStore(Database& db) : db_(db) {}

  // The transaction's Ret element, parsed into doc; nothing when the file
  // holds no transaction of that type and TxnID.
  std::optional<pugi::xml_node> Load(std::string_view type, std::string_view txnId, pugi::xml_document& doc);
  // As Load, for a transaction a message names: the message fails when there is none.
  pugi::xml_node Require(std::string_view type, std::string_view txnId, pugi::xml_document& doc);
  // The stored Ret texts of every transaction of the type, by date and number.
  std::vector<std::string> All(std::string_view type);
  // The stored Ret texts of the transactions named, in the order named; a
  // TxnID of none fails the message.
  std::vector<std::string> Named(std::string_view type, const std::vector<std::string>& txnIds);

  // Adds or replaces the transaction whose Ret element is ret; whether it
  // was voided stays as it was.
  void Save(std::string_view type, const pugi::xml_node& ret);
  // Whether the transaction was voided: a state of its own, which only
  // MarkVoided sets, whatever its Ret holds. A voided transaction posts
  // nothing, and what its void took back is not taken back again.
  bool IsVoided(std::string_view txnId);
  void MarkVoided(std::string_view txnId);
  void Remove(std::string_view txnId);
  int64_t NextTxnNumber(std::string_view type);
  // The highest reference number of the type's transactions that is a whole
  // number (digits alone, at most 2147483647); 0 when none is.
  int64_t HighestRefNumber(std::string_view type);

private:
  Database& db_;
};

// Opens the Ret element of a new transaction in doc with the identity
// elements the product gives it: TxnID, times, edit sequence and number.
PELLAMOR_API pugi::xml_node OpenTransactionRet(RequestContext& request, pugi::xml_document& doc,
                                               std::string_view type);
// A changed transaction gets a new edit sequence and modification time.
PELLAMOR_API void Touch(RequestContext& request, pugi::xml_node ret);
// The elements of a modify request that name the transaction it changes.
PELLAMOR_API bool IsModIdentity(std::string_view tag);
// The transaction that a modify request input names by its TxnID and
// EditSequence, which it must give, loaded into doc; the message fails when
// there is none, or when the transaction has changed since that edit sequence.
PELLAMOR_API pugi::xml_node RequireUnchanged(RequestContext& request, std::string_view type,
                                             const pugi::xml_node& input, pugi::xml_document& doc);
// Opens the Ret element of a modified transaction in doc: the identity
// elements of stored, touched.
PELLAMOR_API pugi::xml_node OpenModifiedRet(RequestContext& request, pugi::xml_document& doc,
                                            const pugi::xml_node& stored);
// Sets the header element tag of ret to text, in its place among the header
// fields; an empty text removes it.
PELLAMOR_API void SetHeader(pugi::xml_node ret, std::span<const FieldSpec> header, std::string_view tag,
                            const std::string& text);
// Puts a copy of value (a reference or an address) in ret as the header
// element tag, in its place among the header fields.
PELLAMOR_API void InsertHeader(pugi::xml_node ret, std::span<const FieldSpec> header, std::string_view tag,
                               const pugi::xml_node& value);

}  // namespace pellamor::fenwold
