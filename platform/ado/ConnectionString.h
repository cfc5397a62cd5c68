// Connection strings as ADO and ODBC write them: "Key=Value;Key=Value", keys
// without regard to case, a value that holds a ";" or a quote written in
// double or single quotes (the quote doubled inside) or, for ODBC, in braces.
// Internal to the layer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellamor::ado {

class ConnectionString {
public:
  explicit ConnectionString(std::string_view text);

  // The value of the key's last mention; none when it is not there.
  std::optional<std::string> Find(std::string_view key) const;

  // The text as it was given, with every password (the values of PWD,
  // Password and their kin, in the string itself or in a value that is a
  // connection string of its own) written as asterisks: the form that a
  // message or a log quotes.
  std::string Masked() const;

private:
  std::string MaskedWithin(int nesting) const;

  struct Pair {
    std::string key;
    std::string value;
    // Where the value stands in the text, quotes included.
    size_t begin;
    size_t end;
  };

  std::string text_;
  std::vector<Pair> pairs_;
};

// value as a connection string holds it: as it is when nothing in it could
// be read as the string's own punctuation, else in double quotes.
std::string ConnectionStringValue(std::string_view value);

}  // namespace pellamor::ado
