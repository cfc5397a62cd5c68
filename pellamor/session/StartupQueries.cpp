// The three requests every connect ends with: the host query (which product,
// which fwXML version, which edition), the company query (the session's
// Company) and the preferences query (the company's preferences).
#include "pellamor/session/FWConnection.h"

#include <string>
#include <string_view>

#include "pellamor/base/Company.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ResponseReading.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Variant.h"
#include "platform/automation/VbConvert.h"
#include "platform/xml/Dom.h"

namespace pellamor {

using automation::Ref;

namespace {

// Fenwold Pro 2002 is the oldest product the library speaks to.
constexpr int16_t kOldestMajorVersion = 10;

// Non-US editions put a two-letter country prefix before every version text.
// Only the Australian flag differs between them; the Canadian edition leaves
// it as it was.
enum class AustralianFlag { Off, On, Unchanged };

struct Edition {
  std::string_view prefix;
  AustralianFlag australian;
};

// clang-format off
constexpr Edition kEditions[] = {
    {"CA", AustralianFlag::Unchanged},
    {"UK", AustralianFlag::Off},
    {"OZ", AustralianFlag::On},
    {"AU", AustralianFlag::On},
};
// clang-format on

const Edition* EditionOf(std::string_view version) {
  for (const Edition& edition : kEditions)
    if (version.starts_with(edition.prefix)) return &edition;
  return nullptr;
}

// Sets the edition flags and the version number from the version text, which
// keeps its prefix for the envelope. A text that is no number once its prefix
// is gone fails the connect.
void ApplyVersion(SessionState& session, std::string_view version) {
  const Edition* edition = EditionOf(version);
  session.nonUSEdition = edition != nullptr;
  if (!edition) {
    session.australianEdition = false;
  } else if (edition->australian != AustralianFlag::Unchanged) {
    session.australianEdition = edition->australian == AustralianFlag::On;
  }
  const std::string_view number = edition ? version.substr(edition->prefix.size()) : version;
  session.fwXMLVersionNumber = automation::Currency::Parse(number);
}

// The first record of the first response: what the host and preferences
// queries read.
xmldom::Node FirstResponseRecord(const xmldom::Document& response) {
  return FWConnection::FirstResponseElement(response).FirstChild();
}

}  // namespace

xmldom::Node FWConnection::FirstResponseElement(const xmldom::Document& response) {
  return response.ChildNodes().Item(1).FirstChild().FirstChild();
}

// Its status is not looked at: a response without a host record fails when
// ReadHostRet reads it.
void FWConnection::HostQuery() {
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  ReadHostRet(FirstResponseRecord(builder->QueryFullTableExecute("HostQueryRq", 0)));
  if (automation::Variant(majorVersionText_).ToInteger() < kOldestMajorVersion)
    throw errors::ProductTooOld.Error("Pellamor");
  SessionState& session = Session();
  session.fwXMLVersion = fwXMLVersion_;
  ApplyVersion(session, fwXMLVersion_);
}

// Fields whose element is missing keep what this object had. The product
// lists every version it speaks, oldest first, so the last one stays.
int32_t FWConnection::ReadHostRet(const xmldom::Node& element) {
  const xmldom::NodeList children = element.ChildNodes();
  for (int32_t i = 0; i < children.Length(); ++i) {
    const xmldom::Node child = children.Item(i);
    if (child.NodeType() != xmldom::DomNodeType::Element) continue;
    const std::string name = child.BaseName();
    if (name == "ProductName")
      productName_ = child.Text();
    else if (name == "MajorVersion")
      majorVersionText_ = child.Text();
    else if (name == "MinorVersion")
      minorVersionText_ = child.Text();
    else if (name == "SupportedFWXMLVersion")
      fwXMLVersion_ = child.Text();
    else if (name == "Country")
      country_ = child.Text();
    else if (name == "IsAutomaticLogin")
      isAutomaticLogin_ = automation::TextToBool(child.Text());
    else if (name == "FWFileMode")
      fwFileMode_ = child.Text();
    else
      ReportUnknownField("HostQueryRS", std::string("Unknown Field: ") += name);
  }
  return 0;
}

// Never fails the connect. The new Company is created while the session
// still holds the previous one, and becomes the session's before it reads,
// so that what it reads can reach it through the session. When the query
// fails before that, the session is left without a company: one of an
// earlier file must not pass for this file's.
void FWConnection::CompanyQuery() {
  SessionState& session = Session();
  Ref<pellamor::Company> company;
  try {
    const Ref<xmlBldr> builder = automation::New<xmlBldr>();
    builder->NewClear();
    builder->OpenAggregateOnly("CompanyQueryRq");
    if (!session.dataExtOwnerGUID.empty()) builder->CreateElement("OwnerID", session.dataExtOwnerGUID);
    builder->EndAggregate();
    const xmldom::Document response = builder->NewSendRequest();
    if (builder->ErrNumber() != 0) {
      session.company = nullptr;
      return;
    }
    company = automation::New<pellamor::Company>();
    session.company = company;
    company->FromDom(FirstResponseElement(response));
  } catch (const automation::ComError&) {
    // A company that began reading stays, as far as it got.
    if (!company) session.company = nullptr;
  }
}

// fwXML 1.0 has no preferences. A response with an error status holds no
// record and is skipped.
void FWConnection::PreferencesQuery() {
  const SessionState& session = Session();
  if (session.fwXMLVersionNumber <= FwXML(1)) return;
  const Ref<xmlBldr> builder = automation::New<xmlBldr>();
  const xmldom::Document response = builder->QueryFullTableExecute("PreferencesQueryRq", 0);
  const Ref<pellamor::Company> company = session.company.As<pellamor::Company>();
  if (!company) return;
  if (const xmldom::Node record = FirstResponseRecord(response)) company->Preferences()->FromDom(record);
}

}  // namespace pellamor
