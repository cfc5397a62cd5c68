// A company whose master lists already hold some records, so that what looks
// a name up (a line's account, item, class or entity) finds it without
// asking the product.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/base/CompanyCollections.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"

namespace pellamor::bench_support {

// The records of the rets, added to the company's master collection.
template <class List> void Hold(Company& company, CompanyCollection collection, const std::vector<std::string>& rets) {
  const automation::Ref<List> list = company.Collection(collection).template As<List>();
  for (const std::string& ret : rets) {
    xmldom::Document document = xmldom::Document::New();
    if (!document.LoadXml(ret)) std::abort();
    list->KeyedAdd(list->RecordFrom(document.DocumentElement()));
  }
}

}  // namespace pellamor::bench_support
