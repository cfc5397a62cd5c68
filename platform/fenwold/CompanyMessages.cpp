// The queries about the product and the company as a whole: host, company,
// preferences and company activity.
#include "platform/fenwold/Messages.h"

namespace pellamor::fenwold {
namespace {

constexpr Version k2_0 = MakeVersion(2, 0);

// The first child of any kind ends in Unexpected, so a query that takes no arguments cannot carry
// one that goes unnoticed.
void RequireEmpty(const pugi::xml_node& message) {
  if (pugi::xml_node child = message.first_child()) Unexpected(child);
}

}  // namespace

Status AnswerHostQuery(MessageContext& message) {
  RequireEmpty(message.in);
  const HostSettings& host = message.request.host;
  pugi::xml_node ret = message.out.append_child("HostRet");
  AppendText(ret, "ProductName", host.productName);
  AppendText(ret, "MajorVersion", std::to_string(host.majorVersion));
  AppendText(ret, "MinorVersion", std::to_string(host.minorVersion));
  AppendText(ret, "Country", host.country);
  // The tag repeats in the reply, once for each version the host names.
  for (const std::string& version : host.VersionTexts())
    AppendText(ret, "SupportedFWXMLVersion", version);
  AppendText(ret, "IsAutomaticLogin", "false");
  AppendText(ret, "FWFileMode", message.request.fileMode);
  return Success();
}

// Adds custom field values to the stored company record for the owners that the query names. With
// no OwnerID the list stays empty, and AppendCustomFieldValues then adds nothing.
Status AnswerCompanyQuery(MessageContext& message) {
  std::vector<std::string> owners;
  for (pugi::xml_node child : message.in.children()) {
    if (std::string_view(child.name()) != "OwnerID") Unexpected(child);
    RequireVersion(message, child, k2_0);
    owners.push_back(LeafText(child));
  }
  RequestContext& request = message.request;
  pugi::xml_node ret = AppendStored(message.out, request.file.CompanyRet(), "Company");
  // The company's own values are stored under an empty record ID, so the empty text here is the
  // key that finds them, not an argument left out.
  AppendCustomFieldValues(request.file.Db(), ret, "", owners);
  return Success();
}

Status AnswerPreferencesQuery(MessageContext& message) {
  RequireEmpty(message.in);
  AppendStored(message.out, message.request.file.PreferencesRet(), "Preferences");
  return Success();
}

Status AnswerCompanyActivityQuery(MessageContext& message) {
  RequireEmpty(message.in);
  const CompanyActivity activity = message.request.file.Activity();
  pugi::xml_node ret = message.out.append_child("CompanyActivityRet");
  // A time that the file does not hold leaves its element out of the reply instead of sending it
  // empty.
  if (activity.lastRestoreTime) AppendText(ret, "LastRestoreTime", *activity.lastRestoreTime);
  if (activity.lastCondenseTime) AppendText(ret, "LastCondenseTime", *activity.lastCondenseTime);
  return Success();
}

}  // namespace pellamor::fenwold
