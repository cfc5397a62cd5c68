// vCard text: the file format of the contact store.
//
// A small reader and writer of our own. The reader takes what contact
// managers actually write, vCard 2.1, 3.0 and 4.0: folded lines (CR LF or a
// bare LF, then a blank or a tab), quoted and bare parameters, the ^-escapes
// of 4.0 parameter values, quoted-printable values with soft line breaks, and
// a CHARSET other than UTF-8 (ISO-8859-1 and Windows-1252; in text without
// such a CHARSET, each byte that is no UTF-8 is read as Windows-1252 too, and
// the characters around it stay as they are, unless the text holds a
// sequence in UTF-8's form that is no character: an overlong form, a
// surrogate or a value beyond U+10FFFF makes the card unreadable). Values
// are kept as written (still escaped) so that a property we do not
// understand is written back as it came; only the transfer encodings are
// undone on reading, and the control characters other than the tab dropped
// from values (a name that holds one makes the card unreadable), so the
// card is
// written back as plain UTF-8 with the ENCODING and CHARSET parameters gone
// (a line break that quoted-printable carried is kept as the escape "\n",
// which every version reads, since a value is written on one line).
// The writer folds at 75 octets without splitting a character and ends lines
// with CR LF. Names are compared in upper case and written as the card
// spelled them.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Export.h"

namespace pellamor::mail {

struct PELLAMOR_API VCardParameter {
  std::string name;  // upper case
  std::vector<std::string> values;
  // The name as the card spelled it ("type"), written back so; empty for
  // a parameter made here.
  std::string spelling = {};
};

struct PELLAMOR_API VCardProperty {
  std::string group;  // "item1" of "item1.TEL"; empty when there is none
  std::string name;   // upper case
  std::vector<VCardParameter> parameters;
  std::string value;  // as written: escaped, in UTF-8
  // The name as the card spelled it ("X-ABLabel"), written back so; empty
  // for a property made here.
  std::string spelling = {};

  const VCardParameter* Parameter(std::string_view parameterName) const;
  // The TYPE values in lower case.
  std::set<std::string> Types() const;
  void SetParameter(std::string_view parameterName, std::vector<std::string> values);
};

struct PELLAMOR_API VCard {
  std::vector<VCardProperty> properties;  // BEGIN and END are left out

  VCardProperty* Find(std::string_view name);
  const VCardProperty* Find(std::string_view name) const;
};

// The cards in text, or nothing when text is not vCard: it must start (after
// blank lines) with BEGIN:VCARD, every card must end with END:VCARD, and
// every value must be readable.
PELLAMOR_API std::optional<std::vector<VCard>> ParseVCards(std::string_view text);

PELLAMOR_API std::string WriteVCard(const VCard& card);

// TEXT values: backslash, comma, semicolon and line breaks are escaped; a
// line break (CR LF, CR or LF) is written as \n and read back as LF.
PELLAMOR_API std::string EscapeText(std::string_view text);
PELLAMOR_API std::string UnescapeText(std::string_view escaped);

// A structured (N, ADR, ORG: separator ';') or list (CATEGORIES: ',') value:
// split at the separators that are not escaped, each part unescaped; and the
// reverse.
PELLAMOR_API std::vector<std::string> SplitValue(std::string_view escaped, char separator);
PELLAMOR_API std::string JoinValue(const std::vector<std::string>& parts, char separator);

}  // namespace pellamor::mail
