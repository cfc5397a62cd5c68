// A sample company to run the system on: a chart of accounts, classes, wage
// items, employees, vendors, other names and customers with jobs, with varied
// addresses, names written in many scripts, inactive records and custom
// fields, open bills and credits of some vendors, a year of checks and card
// charges, and, when asked, a year of income and expenses. Its records are built
// through the product's own requests, so it holds what the product itself
// would hold.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "platform/automation/Export.h"

namespace pellamor::fenwold {

struct PELLAMOR_API SampleCompanyOptions {
  // Customer records in all, jobs included.
  int customers = 300;
  // Employees, each with a payroll block; the last one is released.
  int employees = 12;
  // The same seed gives the same company.
  uint32_t seed = 20240314;
  // A year of income and expenses, posted as journal entries, for the
  // reports to show. Off by default: tests that count journal entries start
  // from none.
  bool postings = false;
  // Marked as the product's sample company, which the contact sync refuses
  // to work on; false writes the same records as a company of one's own.
  bool markedAsSample = true;
  // Told, as the customer records are written, how many are written so far.
  std::function<void(int written)> customersWritten = {};
};

// Writes a new sample company file at path, replacing any file there only
// once the new one is whole (it is written beside it as path.partial).
// Errors: DatabaseError when the file cannot be written; std::runtime_error
// when the product refuses a record (which would be a fault of the product).
PELLAMOR_API void WriteSampleCompany(const std::filesystem::path& path, const SampleCompanyOptions& options = {});

}  // namespace pellamor::fenwold
