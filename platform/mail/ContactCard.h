// A contact's properties by name, read from and written to its vCard.
//
// The card itself is the contact's only state: a property is read from the
// vCard property that holds it and written back into that same property, so
// the parameters, groups and properties that we do not map stay exactly as
// the program that wrote them left them. Where vCard has no property for
// ours (File As, Referred By, the manager and the assistant) we use X-
// properties; the spouse and the children are RELATED with a TYPE.
//
// Telephones are told apart by their TYPE set (ignoring "voice" and "pref",
// which other programs add freely); the e-mail addresses by their rank: the
// first is written as its card's version marks the preferred one (PREF=1 in
// vCard 4.0, the TYPE "pref" in 3.0 and 2.1) and read in either form, the
// second and third have PREF 2 and 3, and an address with neither fills the
// first free one. Line breaks read back as CR LF, the
// form in which the mail client hands text out, whatever line end the writer
// used.
#pragma once

#include <string_view>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"
#include "platform/mail/VCard.h"

namespace pellamor::mail {

// The vCard version of the cards this layer makes: a card without a VERSION
// is written in it.
inline constexpr std::string_view kWrittenVCardVersion = "4.0";

// OlSensitivity.
enum OlSensitivity : int32_t { olNormal = 0, olPersonal = 1, olPrivate = 2, olConfidential = 3 };

// Every property name that the mapping knows, in table order.
inline constexpr size_t kContactPropertyCount = 44;
PELLAMOR_API const std::vector<std::string_view>& ContactPropertyNames();
// The table's spelling of name (compared without regard to case); empty
// when the mapping does not know it.
PELLAMOR_API std::string_view ContactPropertyName(std::string_view name);

// Text for every property but Sensitivity, which is an OlSensitivity.
// Error 438 for a name that the mapping does not know; error 5, naming the
// property, for text that is not UTF-8, which leaves the card as it was.
PELLAMOR_API automation::Variant GetContactProperty(const VCard& card, std::string_view name);
PELLAMOR_API void SetContactProperty(VCard& card, std::string_view name, const automation::Variant& value);

}  // namespace pellamor::mail
