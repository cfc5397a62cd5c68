#include "pellamor/base/CustomFieldResponses.h"

#include <string>

#include "pellamor/base/RowNode.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/ResponseReading.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor {

namespace {

// The value collection that an OwnerID names on its owner; the public one is
// asked for by name unless the owner handed it over.
automation::Ref<automation::Object> CustomFieldValuesOf(automation::Object& owner, const std::string& ownerId,
                                                        automation::Object* publicValues) {
  automation::Arguments none;
  if (ownerId == "0")
    return publicValues ? automation::Ref<automation::Object>(publicValues)
                        : automation::Invoke(owner, "CustomFields", none).ToObject();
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

// The children come in fwXML's order (OwnerID, DataExtName, DataExtType,
// DataExtValue): each value goes under the name and into the collection that
// valuesOf gives for the OwnerID read before it.
template <class Element, class ValuesOf> void ReadDataExtRet(const Element& Node, const ValuesOf& valuesOf) {
  automation::Ref<automation::Object> values;
  std::string name;
  for (const Element& child : Node.ChildElements()) {
    const std::string_view field = child.ElementBaseName();
    if (field == "OwnerID")
      values = valuesOf(child.Text());
    else if (field == "DataExtName")
      name = child.Text();
    else if (field == "DataExtValue")
      StoreReadValue(values, name, child.Text());
    else if (field != "DataExtType")
      ReportUnknownField("DataExtRet", "Unknown Field: " + std::string(field));
  }
}

template <class Element>
void ReadDataExtRet(automation::Object& Owner, const Element& Node, automation::Object* publicValues) {
  ReadDataExtRet(Node, [&](const std::string& ownerId) { return CustomFieldValuesOf(Owner, ownerId, publicValues); });
}

}  // namespace

void ParseDataExtRet(automation::Object& Owner, const xmldom::Node& Node) { ReadDataExtRet(Owner, Node, nullptr); }

void ParseDataExtRet(automation::Object& Owner, const xmldom::Node& Node, automation::Object& publicValues) {
  ReadDataExtRet(Owner, Node, &publicValues);
}

void ParseDataExtRet(automation::Object& Owner, const RowNode& Node) { ReadDataExtRet(Owner, Node, nullptr); }

void ParseDataExtRet(automation::Object& Owner, const RowNode& Node, automation::Object& publicValues) {
  ReadDataExtRet(Owner, Node, &publicValues);
}

void CheckDataExtRet(const RowNode& Node, const ScratchValues& scratchValuesOf) {
  ReadDataExtRet(Node, scratchValuesOf);
}

}  // namespace pellamor
