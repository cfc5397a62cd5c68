// Checks a call of pellamor-report by the report program's own rules, which
// need nothing of the library: scripts/report builds it (a few steps) and
// tells a wrong call with it before it builds the library.
//
//   pellamor-report-call ARGUMENT...
//
// Prints what is wrong with the call and exits with 2, or prints nothing and
// exits with 0.
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "examples/report/ReportCall.h"

int main(int argc, char** argv) {
  const auto read = pellamor::examples::ReadReportCall(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* misuse = std::get_if<std::string>(&read)) {
    std::cout << *misuse << "\n";
    return 2;
  }
  return 0;
}
