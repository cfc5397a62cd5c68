// The reports, their model and filters, and what every part needs
// (pellamor/connection.h).
#pragma once

#include "pellamor/connection.h"

#include "pellamor/reports/Report.h"
#include "pellamor/reports/ReportModel.h"
#include "pellamor/reports/rptFilters.h"
