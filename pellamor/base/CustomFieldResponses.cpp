#include "pellamor/base/CustomFieldResponses.h"

#include <string>

#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/ResponseReading.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

namespace {

// The value collection that an OwnerID names on its owner.
automation::Ref<automation::Object> CustomFieldValuesOf(automation::Object& owner, const std::string& ownerId) {
  automation::Arguments none;
  if (ownerId == "0") return automation::Invoke(owner, "CustomFields", none).ToObject();
  const bool company = owner.Members() && owner.Members()->ClassName() == "Company";
  return automation::Invoke(owner, company ? "CompanyApplicationFields" : "ApplicationFields", none).ToObject();
}

// One value as it was read from the product: current, original and Clean.
void StoreReadValue(const automation::Ref<automation::Object>& values, const std::string& name,
                    const std::string& text) {
  const automation::Ref<automation::Object> entry = automation::Invoke(values, "Item", {name}).ToObject();
  automation::PutProperty(*entry, "ValueAsString", text);
  automation::PutProperty(*entry, "OriginalValueAsString", text);
  automation::PutProperty(*entry, "ObjectState", static_cast<int32_t>(foObjectStateClean));
}

}  // namespace

// The children come in fwXML's order (OwnerID, DataExtName, DataExtType,
// DataExtValue): each value goes under the name and into the collection read
// before it.
void ParseDataExtRet(automation::Object& Owner, const xmldom::Node& Node) {
  automation::Ref<automation::Object> values;
  std::string name;
  for (xmldom::Node child = Node.FirstChild(); child; child = child.NextSibling()) {
    const std::string field = child.BaseName();
    if (field == "OwnerID")
      values = CustomFieldValuesOf(Owner, child.Text());
    else if (field == "DataExtName")
      name = child.Text();
    else if (field == "DataExtValue")
      StoreReadValue(values, name, child.Text());
    else if (field != "DataExtType")
      ReportUnknownField("DataExtRet", "Unknown Field: " + field);
  }
}

}  // namespace pellamor
