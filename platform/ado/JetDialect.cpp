/*
 * Rewrites two Jet forms at the start of a statement and returns any other text unchanged. Small
 * readers move a shared position over the leading words, and the result is pieced together from
 * the parts around what was dropped.
 */
#include "platform/ado/Backend.h"

#include <cctype>

#include "platform/automation/Text.h"

namespace pellamor::ado {
namespace {

// Reads the word at `at` (after blanks) when it is `word`, without regard to
// case; at moves past it.
bool TakeWord(std::string_view sql, size_t& at, std::string_view word) {
  // Works on a copy, so that at stays where it was when the word does not match.
  size_t start = at;
  while (start < sql.size() && std::isspace(static_cast<unsigned char>(sql[start])) != 0) ++start;
  if (!automation::EqualsNoCase(sql.substr(start, word.size()), word)) return false;
  const size_t end = start + word.size();
  // Keeps "SELECTED" from passing as "SELECT". A mark such as "*" has no such boundary, so "*FROM"
  // still yields the "*".
  if (end < sql.size() && std::isalnum(static_cast<unsigned char>(sql[end])) != 0 &&
      std::isalnum(static_cast<unsigned char>(word.back())) != 0)
    return false;
  at = end;
  return true;
}

std::string_view TakeNumber(std::string_view sql, size_t& at) {
  while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at])) != 0) ++at;
  const size_t start = at;
  while (at < sql.size() && std::isdigit(static_cast<unsigned char>(sql[at])) != 0) ++at;
  return sql.substr(start, at - start);
}

// sql without its trailing blanks and ";", which a LIMIT goes before.
std::string_view WithoutEnd(std::string_view sql) {
  while (!sql.empty() && (sql.back() == ';' || std::isspace(static_cast<unsigned char>(sql.back())) != 0))
    sql.remove_suffix(1);
  return sql;
}

}  // namespace

std::string FromJetDialect(std::string_view sql) {
  size_t at = 0;
  if (TakeWord(sql, at, "SELECT")) {
    const size_t afterSelect = at;
    if (TakeWord(sql, at, "TOP")) {
      const std::string_view count = TakeNumber(sql, at);
      // "SELECT TOP 5 * FROM t;" becomes "SELECT * FROM t LIMIT 5". Without digits, TOP may be a
      // column's name, and the statement stays as it is.
      if (!count.empty())
        return std::string(sql.substr(0, afterSelect)) + std::string(WithoutEnd(sql.substr(at))) + " LIMIT " +
               std::string(count);
    }
    return std::string(sql);
  }
  at = 0;
  if (TakeWord(sql, at, "DELETE")) {
    const size_t afterDelete = at;
    // Both words must follow: "DELETE * FROM t" becomes "DELETE FROM t", while a plain "DELETE
    // FROM t" fails at the "*" and is returned below.
    if (TakeWord(sql, at, "*") && TakeWord(sql, at, "FROM"))
      return std::string(sql.substr(0, afterDelete)) + " FROM" + std::string(sql.substr(at));
  }
  return std::string(sql);
}

}  // namespace pellamor::ado
