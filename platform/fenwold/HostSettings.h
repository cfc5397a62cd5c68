// What the installed product says about itself in its host record.
#pragma once

#include <string>
#include <vector>

#include "platform/automation/Export.h"

namespace pellamor::fenwold {

struct PELLAMOR_API HostSettings {
  std::string productName = "Fenwold Pro 2005";
  int majorVersion = 13;
  int minorVersion = 0;
  // The fwXML versions the product speaks, oldest first, without prefix.
  std::vector<std::string> fwxmlVersions = {"1.0", "1.1", "2.0", "2.1", "3.0", "4.0"};
  // The country edition: empty for the United States edition, otherwise the
  // prefix that the edition puts before every version text ("CA", "UK",
  // "AU" or "OZ").
  std::string edition;
  std::string country = "US";

  // The supported versions as the edition writes them ("CA2.0").
  std::vector<std::string> VersionTexts() const {
    std::vector<std::string> texts;
    for (const std::string& version : fwxmlVersions) texts.push_back(edition + version);
    return texts;
  }
};

}  // namespace pellamor::fenwold
