// A sink of CustomersChanged that writes down, as full names, the customers
// each event hands over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"

namespace pellamor::test_support {

class CustomersChangedLog final : public CustomersEvents {
public:
  void CustomersChanged(const automation::Ref<Customers>& Custs) override {
    std::vector<std::string> names;
    for (int32_t at = 1; at <= Custs->Count(); ++at)
      names.push_back(Custs->Item(automation::Variant(at))->FullName());
    raised.push_back(names);
  }
  std::vector<std::vector<std::string>> raised;
};

}  // namespace pellamor::test_support
